/*
 * Holds the catalog person and reads its id afresh on each call.
 */
#include "addons/person/data/PersonViewDataItem.h"

#include "addons/person/data/PersonRecords.h"

PersonViewDataItem::PersonViewDataItem(const CorvexObjectPtr& person)
    : m_person(person)
{
}

qint64 PersonViewDataItem::personId() const
{
    return PersonRecords::personIdOf(m_person);
}
