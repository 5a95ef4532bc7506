// One period of an event master (object type 5). Its eventMasterId is written only by
// the master's relation operations.
#pragma once

#include "catalog/objects/AdvancedCorvexObject.h"
#include "platform/corvex/EventTableEntity.h"

// Holds the many side of the link: several periods can store the same master key, while each
// stores just one.
class CorvexEventObject : public AdvancedCorvexObject {
public:
    using Entity = corvex::EventTableEntity;

    CorvexEventObject();
    explicit CorvexEventObject(corvex::EntityPtr entity);

    int advancedCorvexObjectType() const override { return kCorvexEventObjectType; }
    CorvexObjectPtr copyObject() const override;
    QVariant primaryKey() const override { return eventId(); }
    // The key is written here, since eventId below has only a getter. eventMasterId has no setter
    // in this class either, so a period can't be moved to another master through it.
    void setPrimaryKey(const QVariant& key) override { setColumnValue(Entity::kType, Entity::kEventId, key); }

    CORVEX_OBJECT_GETTER(eventId, Entity, kEventId)
    CORVEX_OBJECT_GETTER(eventMasterId, Entity, kEventMasterId)
    CORVEX_OBJECT_PROPERTY(startDate, setStartDate, Entity, kStartDate)
    CORVEX_OBJECT_PROPERTY(endDate, setEndDate, Entity, kEndDate)

    int getEventMasterObject(CorvexObjectPtr* master) const;
};
