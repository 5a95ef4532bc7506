/*
 * Connects an event master to its periods, its primary file and its member files, each by a
 * different kind of link. Public operations check that the master is valid and then hand the work
 * to CorvexUtilManager. The overrides at the end describe the links in terms of tables and
 * columns: which column holds the master's key, and how to write, clear or read it in a given
 * entity.
 */
#include "catalog/objects/CorvexEventMasterObject.h"

#include "catalog/objects/CorvexUtilManager.h"
#include "platform/corvex/EventRelationTableEntity.h"
#include "platform/corvex/EventTableEntity.h"

using corvex::EventRelationTableEntity;
using corvex::EventTableEntity;

CorvexEventMasterObject::CorvexEventMasterObject()
    : AdvancedCorvexObject(std::make_shared<Entity>())
{
}

CorvexEventMasterObject::CorvexEventMasterObject(corvex::EntityPtr entity)
    : AdvancedCorvexObject(std::move(entity))
{
}

CorvexObjectPtr CorvexEventMasterObject::copyObject() const
{
    auto copy = std::make_shared<CorvexEventMasterObject>();
    // The primary file id is not among the copied columns. The copy has the same key as this
    // master but does not carry its primary file.
    copyColumnsTo(*copy, {Entity::kEventMasterId, Entity::kEventSubType, Entity::kEventType, Entity::kEventName,
                          Entity::kCustomData});
    return copy;
}

int CorvexEventMasterObject::getEventObjects(OptionalCorvexObjectList* events) const
{
    if (events)
        events->reset();
    if (!isValid())
        return kCorvexUtilFailure;
    return CorvexUtilManager::getOneToManyRelationshipToCorvexObjects(events, kCorvexEventObjectType, this);
}

int CorvexEventMasterObject::registerEventObjects(const CorvexObjectList& events, const ICorvexCancel* cancel)
{
    if (!isValid())
        return kCorvexUtilFailure;
    OptionalCorvexObjectList todo;
    // The final false selects the periods not yet tied to this master, so registering one twice
    // does not write it again.
    const int rc = CorvexUtilManager::getCorvexObjectsWithObjectType(&todo, kCorvexEventObjectType, events, this, false);
    if (rc != kCorvexUtilSuccess)
        return rc;
    // The link is stored in the period's row, not the master's, which is why the event table and
    // its master column are named here.
    return CorvexUtilManager::connectOneToManyRelationshipToCorvexObjects(
        &*todo, EventTableEntity::kType, {EventTableEntity::kEventMasterId}, this, cancel);
}

int CorvexEventMasterObject::unregisterEventObjects(const CorvexObjectList& events, const ICorvexCancel* cancel)
{
    if (!isValid())
        return kCorvexUtilFailure;
    OptionalCorvexObjectList todo;
    // True selects the periods tied to this master now. Periods of another master in the list are
    // dropped and keep their link.
    const int rc = CorvexUtilManager::getCorvexObjectsWithObjectType(&todo, kCorvexEventObjectType, events, this, true);
    if (rc != kCorvexUtilSuccess)
        return rc;
    return CorvexUtilManager::disconnectOneToManyRelationshipToCorvexObjects(
        &*todo, EventTableEntity::kType, {EventTableEntity::kEventMasterId}, this, cancel);
}

int CorvexEventMasterObject::getPrimaryFileObject(CorvexObjectPtr* file) const
{
    if (file)
        file->reset();
    if (!isValid())
        return kCorvexUtilFailure;
    // The primary file is named by a column of the master's own row, so its key is read here and
    // looked up as a file.
    return CorvexUtilManager::getOneToOneRelationshipToCorvexObject(file, kCorvexFileObjectType,
                                                                    columnValue(Entity::kType, Entity::kPrimaryFileId));
}

int CorvexEventMasterObject::registerPrimaryFileObject(const CorvexObjectPtr& file)
{
    // The null test has to come before file->isValid(), which would otherwise be called through an
    // empty pointer.
    if (!isValid() || !file || !file->isValid())
        return kCorvexUtilFailure;
    return CorvexUtilManager::connectOneToOneRelationshipToCorvexObject(this, Entity::kType, {Entity::kPrimaryFileId},
                                                                        file.get());
}

int CorvexEventMasterObject::unregisterPrimaryFileObject()
{
    if (!isValid())
        return kCorvexUtilFailure;
    CorvexObjectPtr file;
    getPrimaryFileObject(&file);
    // With no primary file there is nothing to unlink, and that counts as success.
    if (!file)
        return kCorvexUtilSuccess;
    return CorvexUtilManager::disconnectOneToOneRelationshipToCorvexObject(this, Entity::kType, {Entity::kPrimaryFileId},
                                                                           file.get());
}

int CorvexEventMasterObject::getFileObjects(OptionalCorvexObjectList* files) const
{
    if (files)
        files->reset();
    if (!isValid())
        return kCorvexUtilFailure;
    return CorvexUtilManager::getManyToManyRelationshipToCorvexObjects(files, kCorvexFileObjectType,
                                                                       kCorvexEventRelationType, this);
}

int CorvexEventMasterObject::registerFileObjects(const CorvexObjectList& files, const ICorvexCancel* cancel)
{
    if (!isValid())
        return kCorvexUtilFailure;
    // Unlike the periods, the caller's list goes on unfiltered. Each link is a relation row of its
    // own, so no column of the file is named.
    return CorvexUtilManager::connectManyToManyRelationshipToCorvexObjects(&files, kCorvexFileObjectType,
                                                                           kCorvexEventRelationType, this, cancel);
}

int CorvexEventMasterObject::unregisterFileObjects(const CorvexObjectList& files, const ICorvexCancel* cancel)
{
    if (!isValid())
        return kCorvexUtilFailure;
    return CorvexUtilManager::disconnectManyToManyRelationshipToCorvexObjects(&files, kCorvexFileObjectType,
                                                                              kCorvexEventRelationType, this, cancel);
}

// Reads the file's key out of a relation row that belongs to this master. For a master with key 7,
// a row (master 7, file 42) gives 42, while a row of master 8 gives an invalid QVariant, as does
// any other table.
QVariant CorvexEventMasterObject::foreignKeyToEntity(const corvex::EntityPtr& entity, int entityType) const
{
    if (entityType != EventRelationTableEntity::kType)
        return {};
    const QVariant master = entityColumn(entity, entityType, EventRelationTableEntity::kEventMasterId);
    const QVariant file = entityColumn(entity, entityType, EventRelationTableEntity::kFileId);
    if (!file.isValid() || !corvexkey::equal(master, eventMasterId()))
        return {};
    return file;
}

// Only periods carry the master's key in a column of their own. For other types, files included,
// -1 says that there is no such column.
int CorvexEventMasterObject::relationColumnOfObjectType(int objectType) const
{
    return objectType == kCorvexEventObjectType ? EventTableEntity::kEventMasterId : -1;
}

// Writes this master's key into a period or a relation row. In a relation row this fills only the
// master's side; the file's column is not touched here.
bool CorvexEventMasterObject::addRelationshipToEntity(const corvex::EntityPtr& entity, int entityType) const
{
    switch (entityType) {
    case EventTableEntity::kType:
        return setEntityColumn(entity, entityType, EventTableEntity::kEventMasterId, eventMasterId());
    case EventRelationTableEntity::kType:
        return setEntityColumn(entity, entityType, EventRelationTableEntity::kEventMasterId, eventMasterId());
    default: return false;
    }
}

// Clears the master column of a period by writing an invalid QVariant. Relation rows are refused,
// although addRelationshipToEntity accepts them.
bool CorvexEventMasterObject::removeRelationshipToEntity(const corvex::EntityPtr& entity, int entityType) const
{
    if (entityType != EventTableEntity::kType)
        return false;
    return setEntityColumn(entity, entityType, EventTableEntity::kEventMasterId, QVariant());
}
