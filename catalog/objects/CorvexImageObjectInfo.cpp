/*
 * Keeps image details on their own row and places them in the parent file's type-specific holder.
 * That holder is shared with the other type-specific kinds, so loading this object replaces
 * whatever was there.
 */
#include "catalog/objects/CorvexImageObjectInfo.h"

#include "catalog/objects/CorvexFileObject.h"

CorvexImageObjectInfo::CorvexImageObjectInfo()
    : DetailInfoCorvexObject(std::make_shared<Entity>())
{
}

CorvexImageObjectInfo::CorvexImageObjectInfo(corvex::EntityPtr entity)
    : DetailInfoCorvexObject(std::move(entity))
{
}

CorvexObjectPtr CorvexImageObjectInfo::copyObject() const
{
    auto copy = std::make_shared<CorvexImageObjectInfo>();
    copyColumnsTo(*copy, {Entity::kFileId, Entity::kSensingData});
    return copy;
}

void CorvexImageObjectInfo::loadDetailInfoOnParentCorvexObject()
{
    if (auto parent = std::dynamic_pointer_cast<CorvexFileObject>(parentCorvexObject()))
        parent->setFileDetailInfoObject(selfAs<CorvexImageObjectInfo>());
}

void CorvexImageObjectInfo::releaseDetailInfoOnParentCorvexObject()
{
    // Empties the holder without checking that it still holds this object, so a detail object
    // loaded later is dropped too.
    if (auto parent = std::dynamic_pointer_cast<CorvexFileObject>(parentCorvexObject()))
        parent->setFileDetailInfoObject(nullptr);
}
