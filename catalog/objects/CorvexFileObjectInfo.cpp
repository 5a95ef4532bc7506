/*
 * Keeps the common detail information of a file on its own row and attaches it to, or detaches it
 * from, the parent file's holder. Both steps do nothing when the parent is missing or is not a
 * file.
 */
#include "catalog/objects/CorvexFileObjectInfo.h"

#include "catalog/objects/CorvexFileObject.h"

CorvexFileObjectInfo::CorvexFileObjectInfo()
    : DetailInfoCorvexObject(std::make_shared<Entity>())
{
}

CorvexFileObjectInfo::CorvexFileObjectInfo(corvex::EntityPtr entity)
    : DetailInfoCorvexObject(std::move(entity))
{
}

CorvexObjectPtr CorvexFileObjectInfo::copyObject() const
{
    auto copy = std::make_shared<CorvexFileObjectInfo>();
    copyColumnsTo(*copy, {Entity::kFileId, Entity::kPixelWidth, Entity::kPixelHeight, Entity::kKeyword, Entity::kComment, Entity::kFileCharacteristic1, Entity::kFileCharacteristic2, Entity::kPrintCount, Entity::kAuthor, Entity::kWorkName, Entity::kCopyrightType, Entity::kAttributeTypes, Entity::kBrowseCount});
    return copy;
}

void CorvexFileObjectInfo::loadDetailInfoOnParentCorvexObject()
{
    if (auto parent = std::dynamic_pointer_cast<CorvexFileObject>(parentCorvexObject()))
        parent->setFileObjectInfo(selfAs<CorvexFileObjectInfo>());
}

void CorvexFileObjectInfo::releaseDetailInfoOnParentCorvexObject()
{
    // Emptying the holder may drop the last strong reference to this object, so nothing here
    // touches a member afterwards.
    if (auto parent = std::dynamic_pointer_cast<CorvexFileObject>(parentCorvexObject()))
        parent->setFileObjectInfo(nullptr);
}
