/*
 * Stores a face's thumbnail path and sensing data apart from the face, and places itself into or
 * takes itself out of the parent's holder.
 */
#include "catalog/objects/CorvexFaceObjectInfo.h"

#include "catalog/objects/CorvexFaceObject.h"

CorvexFaceObjectInfo::CorvexFaceObjectInfo()
    : DetailInfoCorvexObject(std::make_shared<Entity>())
{
}

CorvexFaceObjectInfo::CorvexFaceObjectInfo(corvex::EntityPtr entity)
    : DetailInfoCorvexObject(std::move(entity))
{
}

CorvexObjectPtr CorvexFaceObjectInfo::copyObject() const
{
    auto copy = std::make_shared<CorvexFaceObjectInfo>();
    copyColumnsTo(*copy, {Entity::kFaceId, Entity::kFaceThumbnailFilePath, Entity::kFaceSensingData});
    return copy;
}

void CorvexFaceObjectInfo::loadDetailInfoOnParentCorvexObject()
{
    // A missing parent, or one that is not a face, makes the cast give null, and then nothing is
    // stored.
    if (auto parent = std::dynamic_pointer_cast<CorvexFaceObject>(parentCorvexObject()))
        parent->setFaceObjectInfo(selfAs<CorvexFaceObjectInfo>());
}

void CorvexFaceObjectInfo::releaseDetailInfoOnParentCorvexObject()
{
    // Empties the holder whichever information object it has at that moment, without checking that
    // it is this one.
    if (auto parent = std::dynamic_pointer_cast<CorvexFaceObject>(parentCorvexObject()))
        parent->setFaceObjectInfo(nullptr);
}
