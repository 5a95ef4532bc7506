/*
 * Copies faces, holds their loaded information and finds the person and file each belongs to. The
 * two lookups use keys stored in the face's own row and fail when the face is not valid. The held
 * information is shared between threads under a lock. The last two methods serve the opposite
 * link, where a person's row names its primary face.
 */
#include "catalog/objects/CorvexFaceObject.h"

#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexUtilFactory.h"
#include "catalog/objects/CorvexUtilManager.h"
#include "platform/corvex/PersonTableEntity.h"

using corvex::PersonTableEntity;

CorvexFaceObject::CorvexFaceObject()
    : AdvancedCorvexObject(std::make_shared<Entity>())
{
}

CorvexFaceObject::CorvexFaceObject(corvex::EntityPtr entity)
    : AdvancedCorvexObject(std::move(entity))
{
}

CorvexFaceObject::~CorvexFaceObject() = default;

CorvexObjectPtr CorvexFaceObject::copyObject() const
{
    auto copy = std::make_shared<CorvexFaceObject>();
    // The file and person keys are copied, so the copy keeps both links. The held face information
    // is not taken along.
    copyColumnsTo(*copy, {Entity::kFaceId, Entity::kFileId, Entity::kPersonId, Entity::kLibraryIds});
    return copy;
}

std::shared_ptr<CorvexFaceObjectInfo> CorvexFaceObject::faceObjectInfo() const
{
    // The pointer is copied under the lock, so the caller's information stays alive even if the
    // holder is replaced right after.
    std::lock_guard guard(m_holderLock);
    return m_faceObjectInfo;
}

void CorvexFaceObject::setFaceObjectInfo(std::shared_ptr<CorvexFaceObjectInfo> info)
{
    std::unique_lock guard(m_holderLock);
    // Swapping moves the old information into the parameter, which is destroyed only after the
    // unlock. Its destructor therefore never runs while this lock is held.
    m_faceObjectInfo.swap(info);
    guard.unlock();
}

std::shared_ptr<CorvexFaceObjectInfo> CorvexFaceObject::createFaceObjectInfo()
{
    if (!isValid())
        return nullptr;
    // The new information needs a shared pointer to its face. If no shared_ptr owns this object,
    // lock gives null and so does the cast.
    auto self = std::dynamic_pointer_cast<AdvancedCorvexObject>(weak_from_this().lock());
    return std::dynamic_pointer_cast<CorvexFaceObjectInfo>(
        CorvexUtilFactory::createDetailInfoCorvexObjectWithType(kCorvexFaceInfoObjectType, self));
}

int CorvexFaceObject::getPersonObject(CorvexObjectPtr* person) const
{
    if (person)
        person->reset();
    if (!isValid())
        return kCorvexUtilFailure;
    return CorvexUtilManager::getOneToOneRelationshipToCorvexObject(person, kCorvexPersonObjectType, personId());
}

int CorvexFaceObject::getFileObject(CorvexObjectPtr* file) const
{
    if (file)
        file->reset();
    if (!isValid())
        return kCorvexUtilFailure;
    return CorvexUtilManager::getOneToOneRelationshipToCorvexObject(file, kCorvexFileObjectType, fileId());
}

bool CorvexFaceObject::addRelationshipToEntity(const corvex::EntityPtr& entity, int entityType) const
{
    if (entityType != PersonTableEntity::kType)
        return false;
    // Makes this face the person's primary face; the face's own personId is not changed.
    return setEntityColumn(entity, entityType, PersonTableEntity::kPrimaryFaceId, faceId());
}

bool CorvexFaceObject::removeRelationshipToEntity(const corvex::EntityPtr& entity, int entityType) const
{
    if (entityType != PersonTableEntity::kType)
        return false;
    return setEntityColumn(entity, entityType, PersonTableEntity::kPrimaryFaceId, QVariant());
}
