/*
 * Lists the faces tied to a record and ties or unties faces, leaving the database work to
 * CorvexUtilManager. Tying and untying first narrow the given faces to those whose state would
 * change, then pass only these on with the face table's column.
 */
#include "catalog/objects/AdvancedCorvexObject.h"

#include "catalog/objects/CorvexUtilManager.h"
#include "platform/corvex/FaceTableEntity.h"

int AdvancedCorvexObject::advancedCorvexObjectType() const
{
    return 0;
}

int AdvancedCorvexObject::getTiedFaces(OptionalCorvexObjectList* faces) const
{
    // Cleared before the validity check, so a failed call leaves no earlier list behind.
    if (faces)
        faces->reset();
    if (!isValid())
        return kCorvexUtilFailure;
    return CorvexUtilManager::getOneToManyRelationshipToCorvexObjects(faces, kCorvexFaceObjectType, this);
}

int AdvancedCorvexObject::tieFaces(const CorvexObjectList& faces, int faceColumn, bool tie, const ICorvexCancel* cancel)
{
    if (!isValid())
        return kCorvexUtilFailure;
    // Only the faces not yet tied are tied, only the tied ones untied.
    OptionalCorvexObjectList todo;
    // The last argument picks the present state to keep: tie = true passes false and so selects
    // the faces not yet tied.
    const int rc = CorvexUtilManager::getCorvexObjectsWithObjectType(&todo, kCorvexFaceObjectType, faces, this, !tie);
    if (rc != kCorvexUtilSuccess)
        return rc;
    return tie ? CorvexUtilManager::connectOneToManyRelationshipToCorvexObjects(
                     &*todo, corvex::FaceTableEntity::kType, {faceColumn}, this, cancel)
               : CorvexUtilManager::disconnectOneToManyRelationshipToCorvexObjects(
                     &*todo, corvex::FaceTableEntity::kType, {faceColumn}, this, cancel);
}
