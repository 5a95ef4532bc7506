/*
 * Implements a person's links to faces. The face lists go through the shared tie helpers, which
 * write the person's key into the personId column of face rows, while the primary face goes
 * through CorvexUtilManager and the person's own primaryFaceId column. The last three methods tell
 * the relation code which column to use and fill or clear it on a row it hands in.
 */
#include "catalog/objects/CorvexPersonObject.h"

#include "catalog/objects/CorvexUtilManager.h"
#include "platform/corvex/FaceTableEntity.h"

using corvex::FaceTableEntity;

CorvexPersonObject::CorvexPersonObject()
    : AdvancedCorvexObject(std::make_shared<Entity>())
{
}

CorvexPersonObject::CorvexPersonObject(corvex::EntityPtr entity)
    : AdvancedCorvexObject(std::move(entity))
{
}

CorvexObjectPtr CorvexPersonObject::copyObject() const
{
    // The copy starts from a new row, so later edits do not reach this object. The key is copied
    // too, so the copy counts as keyed.
    auto copy = std::make_shared<CorvexPersonObject>();
    copyColumnsTo(*copy, {Entity::kPersonId, Entity::kPersonName, Entity::kRelationshipType, Entity::kBirthday,
                          Entity::kPrimaryFaceId, Entity::kPersonState, Entity::kLibraryIds});
    return copy;
}

int CorvexPersonObject::getFaceObjects(OptionalCorvexObjectList* faces) const
{
    return getTiedFaces(faces);
}

int CorvexPersonObject::registerFaceObjects(const CorvexObjectList& faces, const ICorvexCancel* cancel)
{
    return tieFaces(faces, FaceTableEntity::kPersonId, true, cancel);
}

int CorvexPersonObject::unregisterFaceObjects(const CorvexObjectList& faces, const ICorvexCancel* cancel)
{
    return tieFaces(faces, FaceTableEntity::kPersonId, false, cancel);
}

int CorvexPersonObject::getPrimaryFaceObject(CorvexObjectPtr* face) const
{
    // Cleared before the first test, so a caller never sees an old face after a failure.
    if (face)
        face->reset();
    if (!isValid())
        return kCorvexUtilFailure;
    return CorvexUtilManager::getOneToOneRelationshipToCorvexObject(face, kCorvexFaceObjectType,
                                                                    columnValue(Entity::kType, Entity::kPrimaryFaceId));
}

int CorvexPersonObject::registerPrimaryFaceObject(const CorvexObjectPtr& face)
{
    // Both sides need a key: the link is the face's key stored in the person's row.
    if (!isValid() || !face || !face->isValid())
        return kCorvexUtilFailure;
    return CorvexUtilManager::connectOneToOneRelationshipToCorvexObject(this, Entity::kType, {Entity::kPrimaryFaceId},
                                                                        face.get());
}

int CorvexPersonObject::unregisterPrimaryFaceObject()
{
    if (!isValid())
        return kCorvexUtilFailure;
    CorvexObjectPtr face;
    getPrimaryFaceObject(&face);
    // With no primary face there is nothing to undo, which counts as success.
    if (!face)
        return kCorvexUtilSuccess;
    return CorvexUtilManager::disconnectOneToOneRelationshipToCorvexObject(this, Entity::kType, {Entity::kPrimaryFaceId},
                                                                           face.get());
}

int CorvexPersonObject::relationColumnOfObjectType(int objectType) const
{
    // Faces are the one kind tied by a column here; -1 says there is no such column.
    return objectType == kCorvexFaceObjectType ? FaceTableEntity::kPersonId : -1;
}

bool CorvexPersonObject::addRelationshipToEntity(const corvex::EntityPtr& entity, int entityType) const
{
    // False refuses the relation for a table other than the face table and leaves the row as it
    // was.
    if (entityType != FaceTableEntity::kType)
        return false;
    return setEntityColumn(entity, entityType, FaceTableEntity::kPersonId, personId());
}

bool CorvexPersonObject::removeRelationshipToEntity(const corvex::EntityPtr& entity, int entityType) const
{
    if (entityType != FaceTableEntity::kType)
        return false;
    // An invalid QVariant empties the column, so the face row belongs to no person.
    return setEntityColumn(entity, entityType, FaceTableEntity::kPersonId, QVariant());
}
