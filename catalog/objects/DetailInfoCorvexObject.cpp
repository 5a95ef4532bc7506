#include "catalog/objects/DetailInfoCorvexObject.h"

#include "catalog/objects/AdvancedCorvexObject.h"

std::shared_ptr<AdvancedCorvexObject> DetailInfoCorvexObject::parentCorvexObject() const
{
    std::lock_guard guard(m_parentLock);
    return m_parent.lock();
}

void DetailInfoCorvexObject::setParentCorvexObject(const std::shared_ptr<AdvancedCorvexObject>& parent)
{
    std::lock_guard guard(m_parentLock);
    m_parent = parent;
}

int DetailInfoCorvexObject::detailInfoType() const
{
    return 0;
}

void DetailInfoCorvexObject::loadDetailInfoOnParentCorvexObject()
{
}

void DetailInfoCorvexObject::releaseDetailInfoOnParentCorvexObject()
{
}
