/*
 * Keeps the group and person lists the same length, so one index reads both.
 */
#include "templates/layoutinfo/PersonGroupInfo.h"

void PersonGroupInfo::addPerson(const QString& group, quint32 personId, quint32 weight)
{
    const int at = isExistPerson(personId);
    if (at >= 0) {
        // Dropping the same index from both lists keeps later persons paired with their own
        // groups.
        m_groupIds.removeAt(at);
        m_persons.removeAt(at);
    }
    m_groupIds.append(group);
    m_persons.append(PersonInfo(personId, weight));
}

void PersonGroupInfo::removePersonInfo()
{
    m_groupIds.clear();
    m_persons.clear();
}

int PersonGroupInfo::isExistPerson(quint32 personId) const
{
    for (int i = 0; i < m_persons.size(); ++i)
        if (m_persons[i].personId() == personId)
            return i;
    return -1;
}
