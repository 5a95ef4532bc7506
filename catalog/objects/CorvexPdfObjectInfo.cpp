/*
 * Holds the detail values of one PDF row and hooks the object to its file: loading puts this
 * object in the parent file's detail slot, and releasing sets that slot to null.
 */
#include "catalog/objects/CorvexPdfObjectInfo.h"

#include "catalog/objects/CorvexFileObject.h"

CorvexPdfObjectInfo::CorvexPdfObjectInfo()
    : DetailInfoCorvexObject(std::make_shared<Entity>())
{
}

CorvexPdfObjectInfo::CorvexPdfObjectInfo(corvex::EntityPtr entity)
    : DetailInfoCorvexObject(std::move(entity))
{
}

CorvexObjectPtr CorvexPdfObjectInfo::copyObject() const
{
    auto copy = std::make_shared<CorvexPdfObjectInfo>();
    copyColumnsTo(*copy, {Entity::kFileId, Entity::kPdfPasswordType, Entity::kPdfPageCount});
    return copy;
}

void CorvexPdfObjectInfo::loadDetailInfoOnParentCorvexObject()
{
    // With no parent, or a parent that is not a file, the cast gives null and nothing is done.
    if (auto parent = std::dynamic_pointer_cast<CorvexFileObject>(parentCorvexObject()))
        parent->setFileDetailInfoObject(selfAs<CorvexPdfObjectInfo>());
}

void CorvexPdfObjectInfo::releaseDetailInfoOnParentCorvexObject()
{
    if (auto parent = std::dynamic_pointer_cast<CorvexFileObject>(parentCorvexObject()))
        parent->setFileDetailInfoObject(nullptr);
}
