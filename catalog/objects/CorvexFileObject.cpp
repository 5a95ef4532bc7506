/*
 * Builds a file object on one base row and connects it to its details, faces and event masters.
 * Property reads and writes go straight to the row through the base class, while the two detail
 * holders live in this object under their own lock. The create methods build detail objects but
 * leave the holders alone; a detail object puts itself in when its load method runs on its parent.
 * Relation methods first need a valid key, since that key is what gets written into or compared
 * with the other rows.
 */
#include "catalog/objects/CorvexFileObject.h"

#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/CorvexUtilFactory.h"
#include "catalog/objects/CorvexUtilManager.h"
#include "platform/corvex/EventMasterTableEntity.h"
#include "platform/corvex/EventRelationTableEntity.h"
#include "platform/corvex/FaceTableEntity.h"

using corvex::EventMasterTableEntity;
using corvex::EventRelationTableEntity;
using corvex::FaceTableEntity;

CorvexFileObject::CorvexFileObject()
    : AdvancedCorvexObject(std::make_shared<Entity>())
{
}

CorvexFileObject::CorvexFileObject(corvex::EntityPtr entity)
    : AdvancedCorvexObject(std::move(entity))
{
}

CorvexFileObject::~CorvexFileObject() = default;

CorvexObjectPtr CorvexFileObject::copyObject() const
{
    // The copy starts on a fresh row, and the key column is in the list, so the copy of a valid
    // file carries the same key. Holders stay empty because only row columns are copied.
    auto copy = std::make_shared<CorvexFileObject>();
    copyColumnsTo(*copy, {Entity::kFileId, Entity::kTakenDateTime, Entity::kRating, Entity::kFileName, Entity::kFolderPath,
                          Entity::kFiletype, Entity::kFilesize, Entity::kCreateDateTime, Entity::kUpdateDateTime,
                          Entity::kFileState});
    return copy;
}

std::shared_ptr<CorvexFileObjectInfo> CorvexFileObject::fileObjectInfo() const
{
    // The shared_ptr is copied under the lock, so the caller's object stays alive even if another
    // thread replaces the holder right afterwards.
    std::lock_guard guard(m_holderLock);
    return m_fileObjectInfo;
}

void CorvexFileObject::setFileObjectInfo(std::shared_ptr<CorvexFileObjectInfo> info)
{
    std::unique_lock guard(m_holderLock);
    m_fileObjectInfo.swap(info);
    guard.unlock();
    // The old object (now in `info`) is released outside the lock.
}

std::shared_ptr<DetailInfoCorvexObject> CorvexFileObject::fileDetailInfoObject() const
{
    std::lock_guard guard(m_holderLock);
    return m_fileDetailInfoObject;
}

void CorvexFileObject::setFileDetailInfoObject(std::shared_ptr<DetailInfoCorvexObject> info)
{
    // Swaps under the lock and unlocks before returning, so the destructor of the previous detail
    // object cannot run while m_holderLock is held.
    std::unique_lock guard(m_holderLock);
    m_fileDetailInfoObject.swap(info);
    guard.unlock();
}

CorvexFileObject::ListingFields CorvexFileObject::listingFieldsOf(const CorvexObject& object)
{
    ListingFields fields;
    // The callback runs with the object's row lock held, and that mutex is not recursive. Code in
    // here must not call the object's own property getters or dbEntity(), which would take it
    // again.
    object.withDbEntity([&fields](const corvex::DataBaseEntity* row) {
        if (!row || row->entityType() != Entity::kType)
            return;
        row->withValues([&fields](const QVariant* values) {
            fields.isFile = true;
            fields.rating = values[Entity::kRating].toInt();
            fields.fileType = values[Entity::kFiletype];
            const QVariant& updated = values[Entity::kUpdateDateTime];
            // A value already stored as QDateTime is read in place, which skips the conversion.
            // Anything else goes through toDateTime(), which gives an invalid date for an empty
            // value.
            fields.updated = updated.metaType().id() == QMetaType::QDateTime
                                 ? *static_cast<const QDateTime*>(updated.constData())
                                 : updated.toDateTime();
        });
    });
    return fields;
}

int CorvexFileObject::detailInfoTypeForFileType(const QVariant& fileType)
{
    qint64 type;
    if (!corvexkey::toInt64(fileType, &type))
        return 0;
    // The low four bits alone choose the kind. A file type of 18 (0x12) gives 18 & 0xF = 2 and so
    // the movie kind, while 3 matches no case and gives 0.
    switch (type & 0xF) {
    case 1: return kCorvexImageInfoObjectType;
    case 2: return kCorvexMovieInfoObjectType;
    case 4: return kCorvexPdfInfoObjectType;
    case 5: return kCorvexTemplateInfoObjectType;
    default: return 0;
    }
}

std::shared_ptr<CorvexFileObjectInfo> CorvexFileObject::createFileObjectInfo()
{
    if (!isValid())
        return nullptr;
    // weak_from_this().lock() gives null when no shared_ptr owns this object, where
    // shared_from_this() would throw.
    auto self = std::dynamic_pointer_cast<AdvancedCorvexObject>(weak_from_this().lock());
    return std::dynamic_pointer_cast<CorvexFileObjectInfo>(
        CorvexUtilFactory::createDetailInfoCorvexObjectWithType(kCorvexFileInfoObjectType, self));
}

std::shared_ptr<DetailInfoCorvexObject> CorvexFileObject::createDetailInfoCorvexObject()
{
    if (!isValid())
        return nullptr;
    // A file type with no detail kind ends here with null, so the factory is never asked for type
    // 0.
    const int type = detailInfoType();
    if (type == 0)
        return nullptr;
    auto self = std::dynamic_pointer_cast<AdvancedCorvexObject>(weak_from_this().lock());
    return CorvexUtilFactory::createDetailInfoCorvexObjectWithType(type, self);
}

int CorvexFileObject::getFaceObjects(OptionalCorvexObjectList* faces) const
{
    return getTiedFaces(faces);
}

int CorvexFileObject::registerFaceObjects(const CorvexObjectList& faces, const ICorvexCancel* cancel)
{
    // Tying and untying share one path; the flag is true to tie the faces to this file and false
    // to untie them.
    return tieFaces(faces, FaceTableEntity::kFileId, true, cancel);
}

int CorvexFileObject::unregisterFaceObjects(const CorvexObjectList& faces, const ICorvexCancel* cancel)
{
    return tieFaces(faces, FaceTableEntity::kFileId, false, cancel);
}

int CorvexFileObject::getEventMasterObjects(OptionalCorvexObjectList* masters) const
{
    // Cleared before the validity check, so a caller that reuses its list does not see earlier
    // masters after a failure.
    if (masters)
        masters->reset();
    if (!isValid())
        return kCorvexUtilFailure;
    return CorvexUtilManager::getManyToManyRelationshipToCorvexObjects(masters, kCorvexEventMasterObjectType,
                                                                       kCorvexEventRelationType, this);
}

QVariant CorvexFileObject::foreignKeyToEntity(const corvex::EntityPtr& entity, int entityType) const
{
    if (entityType != EventRelationTableEntity::kType)
        return {};
    const QVariant file = entityColumn(entity, entityType, EventRelationTableEntity::kFileId);
    const QVariant master = entityColumn(entity, entityType, EventRelationTableEntity::kEventMasterId);
    // The relation row must name this file as well as a master. For a row with file 5 and master
    // 9, file 5 answers 9 and file 6 answers none.
    if (!master.isValid() || !corvexkey::equal(file, fileId()))
        return {};
    return master;
}

int CorvexFileObject::relationColumnOfObjectType(int objectType) const
{
    // Faces hold the file's key in their own row, so they have a column to name. Event masters are
    // reached through relation rows and therefore get -1 here.
    return objectType == kCorvexFaceObjectType ? FaceTableEntity::kFileId : -1;
}

bool CorvexFileObject::addRelationshipToEntity(const corvex::EntityPtr& entity, int entityType) const
{
    switch (entityType) {
    case FaceTableEntity::kType: return setEntityColumn(entity, entityType, FaceTableEntity::kFileId, fileId());
    case EventRelationTableEntity::kType:
        return setEntityColumn(entity, entityType, EventRelationTableEntity::kFileId, fileId());
    case EventMasterTableEntity::kType:
        return setEntityColumn(entity, entityType, EventMasterTableEntity::kPrimaryFileId, fileId());
    default: return false;
    }
}

bool CorvexFileObject::removeRelationshipToEntity(const corvex::EntityPtr& entity, int entityType) const
{
    // Clearing writes an empty value without comparing the old one to this file's key, so the
    // caller must pass a row that belongs to this file. Relation rows are not cleared and answer
    // false.
    switch (entityType) {
    case FaceTableEntity::kType: return setEntityColumn(entity, entityType, FaceTableEntity::kFileId, QVariant());
    case EventMasterTableEntity::kType:
        return setEntityColumn(entity, entityType, EventMasterTableEntity::kPrimaryFileId, QVariant());
    default: return false;
    }
}
