/*
 * Holds the custom data of one template row and hooks the object to its file: loading puts this
 * object in the parent file's detail slot, and releasing sets that slot to null.
 */
#include "catalog/objects/CorvexTemplateObjectInfo.h"

#include "catalog/objects/CorvexFileObject.h"

CorvexTemplateObjectInfo::CorvexTemplateObjectInfo()
    : DetailInfoCorvexObject(std::make_shared<Entity>())
{
}

CorvexTemplateObjectInfo::CorvexTemplateObjectInfo(corvex::EntityPtr entity)
    : DetailInfoCorvexObject(std::move(entity))
{
}

CorvexObjectPtr CorvexTemplateObjectInfo::copyObject() const
{
    auto copy = std::make_shared<CorvexTemplateObjectInfo>();
    copyColumnsTo(*copy, {Entity::kFileId, Entity::kCustomData});
    return copy;
}

void CorvexTemplateObjectInfo::loadDetailInfoOnParentCorvexObject()
{
    // A missing parent, or one that is not a file, makes the cast null, so the call does nothing.
    if (auto parent = std::dynamic_pointer_cast<CorvexFileObject>(parentCorvexObject()))
        parent->setFileDetailInfoObject(selfAs<CorvexTemplateObjectInfo>());
}

void CorvexTemplateObjectInfo::releaseDetailInfoOnParentCorvexObject()
{
    if (auto parent = std::dynamic_pointer_cast<CorvexFileObject>(parentCorvexObject()))
        parent->setFileDetailInfoObject(nullptr);
}
