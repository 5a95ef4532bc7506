// The persons of a work in their groups: "group1" the main persons, "group2" the sub persons,
// "default" all others. Two parallel lists (group identifier, person); a person belongs to
// one group only, and adding it again moves it to the end of the lists in its new group.
#pragma once

#include "templates/layoutinfo/PersonInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

class PersonGroupInfo {
public:
    static inline const QString kMainGroup = QStringLiteral("group1");
    static inline const QString kSubGroup = QStringLiteral("group2");
    static inline const QString kDefaultGroup = QStringLiteral("default");

    void addMainPerson(quint32 personId, quint32 weight = 0) { addPerson(kMainGroup, personId, weight); }
    void addSubPerson(quint32 personId, quint32 weight = 0) { addPerson(kSubGroup, personId, weight); }
    void addOtherPerson(quint32 personId, quint32 weight = 0) { addPerson(kDefaultGroup, personId, weight); }
    void removePersonInfo();
    // The first position holding the person, or -1.
    int isExistPerson(quint32 personId) const;

    const QStringList& personGroupIds() const { return m_groupIds; }
    const QList<PersonInfo>& personInfos() const { return m_persons; }

private:
    void addPerson(const QString& group, quint32 personId, quint32 weight);

    QStringList m_groupIds;
    QList<PersonInfo> m_persons;
};
