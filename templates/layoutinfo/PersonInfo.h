// One person of a layout's person groups: the catalog's person identifier and the weight the
// layout engine gives the person (0: none written).
#pragma once

#include <QtGlobal>

class PersonInfo {
public:
    PersonInfo() = default;
    PersonInfo(quint32 personId, quint32 weight) : m_personId(personId), m_weight(weight) {}
    static PersonInfo initWithData(quint32 personId, quint32 weight) { return PersonInfo(personId, weight); }

    quint32 personId() const { return m_personId; }
    quint32 weight() const { return m_weight; }
    bool operator==(const PersonInfo&) const = default;

private:
    quint32 m_personId = 0;
    quint32 m_weight = 0;
};
