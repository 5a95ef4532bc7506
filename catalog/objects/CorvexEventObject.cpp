/*
 * Creates and copies event periods, and finds a period's master by looking up the master key
 * stored in the period's own row.
 */
#include "catalog/objects/CorvexEventObject.h"

#include "catalog/objects/CorvexUtilManager.h"

CorvexEventObject::CorvexEventObject()
    : AdvancedCorvexObject(std::make_shared<Entity>())
{
}

CorvexEventObject::CorvexEventObject(corvex::EntityPtr entity)
    : AdvancedCorvexObject(std::move(entity))
{
}

CorvexObjectPtr CorvexEventObject::copyObject() const
{
    auto copy = std::make_shared<CorvexEventObject>();
    // The master's key is left out, so the copy has the same key and dates but no link to a
    // master.
    copyColumnsTo(*copy, {Entity::kEventId, Entity::kStartDate, Entity::kEndDate});
    return copy;
}

int CorvexEventObject::getEventMasterObject(CorvexObjectPtr* master) const
{
    if (master)
        master->reset();
    if (!isValid())
        return kCorvexUtilFailure;
    return CorvexUtilManager::getOneToOneRelationshipToCorvexObject(master, kCorvexEventMasterObjectType, eventMasterId());
}
