#include "catalog/db/CorvexObjectRelation.h"

#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexObject.h"

CorvexObjectPtr CorvexObjectRelation::owner() const
{
    std::lock_guard guard(m_lock);
    return m_owner;
}

void CorvexObjectRelation::setOwner(const CorvexObjectPtr& owner)
{
    std::lock_guard guard(m_lock);
    m_owner = owner;
}

CorvexObjectList CorvexObjectRelation::members() const
{
    std::lock_guard guard(m_lock);
    return m_members;
}

void CorvexObjectRelation::setMembers(const CorvexObjectList& members)
{
    std::lock_guard guard(m_lock);
    m_members = members;
}

void CorvexObjectRelation::appendMembers(const CorvexObjectList& members)
{
    std::lock_guard guard(m_lock);
    for (const CorvexObjectPtr& m : members) {
        if (m)
            m_members.push_back(m);
    }
}

QString CorvexObjectRelation::dictionaryKey(const CorvexObject* owner)
{
    return UpdateCorvexObjects::objectKey(owner);
}
