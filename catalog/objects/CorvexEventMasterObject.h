// An event master of the catalog (object type 4): a named event. It links to its periods
// (their eventMasterId), to its primary file (its own primaryFileId column) and to its
// member files through relation rows.
#pragma once

#include "catalog/objects/AdvancedCorvexObject.h"
#include "platform/corvex/EventMasterTableEntity.h"

class ICorvexCancel;

// Adds no data members of its own: column values live in the entity handed to the base, and the
// relation getters ask CorvexUtilManager on each call.
class CorvexEventMasterObject : public AdvancedCorvexObject {
public:
    using Entity = corvex::EventMasterTableEntity;

    CorvexEventMasterObject();
    // Wraps an existing entity, while the default constructor makes a new one.
    explicit CorvexEventMasterObject(corvex::EntityPtr entity);

    int advancedCorvexObjectType() const override { return kCorvexEventMasterObjectType; }
    CorvexObjectPtr copyObject() const override;
    QVariant primaryKey() const override { return eventMasterId(); }
    void setPrimaryKey(const QVariant& key) override { setColumnValue(Entity::kType, Entity::kEventMasterId, key); }

    // Has a getter only; the key is written through setPrimaryKey.
    CORVEX_OBJECT_GETTER(eventMasterId, Entity, kEventMasterId)
    CORVEX_OBJECT_PROPERTY(eventType, setEventType, Entity, kEventType)
    CORVEX_OBJECT_PROPERTY(eventSubType, setEventSubType, Entity, kEventSubType)
    CORVEX_OBJECT_PROPERTY(eventName, setEventName, Entity, kEventName)
    CORVEX_OBJECT_PROPERTY(customData, setCustomData, Entity, kCustomData)

    int getEventObjects(OptionalCorvexObjectList* events) const;
    // Periods already tied to this master are skipped. The cancel handle is optional and is passed
    // on to the manager.
    int registerEventObjects(const CorvexObjectList& events, const ICorvexCancel* cancel = nullptr);
    int unregisterEventObjects(const CorvexObjectList& events, const ICorvexCancel* cancel = nullptr);
    int getPrimaryFileObject(CorvexObjectPtr* file) const;
    // Fails for a null or invalid file, and writes the link into this master's own column.
    int registerPrimaryFileObject(const CorvexObjectPtr& file);
    // Succeeds without doing anything when no primary file is found.
    int unregisterPrimaryFileObject();
    int getFileObjects(OptionalCorvexObjectList* files) const;
    int registerFileObjects(const CorvexObjectList& files, const ICorvexCancel* cancel = nullptr);
    int unregisterFileObjects(const CorvexObjectList& files, const ICorvexCancel* cancel = nullptr);

    // Answers an invalid QVariant unless the entity is a relation row naming this master.
    QVariant foreignKeyToEntity(const corvex::EntityPtr& entity, int entityType) const override;
    int relationColumnOfObjectType(int objectType) const override;
    bool addRelationshipToEntity(const corvex::EntityPtr& entity, int entityType) const override;
    // Handles periods only and answers false for other tables.
    bool removeRelationshipToEntity(const corvex::EntityPtr& entity, int entityType) const override;
};
