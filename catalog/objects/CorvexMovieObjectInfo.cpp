/*
 * Keeps a movie's play time on its own row and places itself in the parent file's type-specific
 * holder. Without a file as parent, loading and releasing change nothing.
 */
#include "catalog/objects/CorvexMovieObjectInfo.h"

#include "catalog/objects/CorvexFileObject.h"

CorvexMovieObjectInfo::CorvexMovieObjectInfo()
    : DetailInfoCorvexObject(std::make_shared<Entity>())
{
}

CorvexMovieObjectInfo::CorvexMovieObjectInfo(corvex::EntityPtr entity)
    : DetailInfoCorvexObject(std::move(entity))
{
}

CorvexObjectPtr CorvexMovieObjectInfo::copyObject() const
{
    auto copy = std::make_shared<CorvexMovieObjectInfo>();
    copyColumnsTo(*copy, {Entity::kFileId, Entity::kPlayTime});
    return copy;
}

void CorvexMovieObjectInfo::loadDetailInfoOnParentCorvexObject()
{
    if (auto parent = std::dynamic_pointer_cast<CorvexFileObject>(parentCorvexObject()))
        parent->setFileDetailInfoObject(selfAs<CorvexMovieObjectInfo>());
}

void CorvexMovieObjectInfo::releaseDetailInfoOnParentCorvexObject()
{
    // Clears the shared type-specific holder whatever it holds now; the common information in the
    // other holder stays.
    if (auto parent = std::dynamic_pointer_cast<CorvexFileObject>(parentCorvexObject()))
        parent->setFileDetailInfoObject(nullptr);
}
