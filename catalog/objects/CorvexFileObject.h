// A file of the catalog (object type 1) over its base record. It holds its detail
// information once loaded: the common file information and the one detail object that
// its file type chooses. It links to its faces (their fileId), to event masters through
// relation rows, and is the primary file of event masters.
#pragma once

#include "catalog/objects/AdvancedCorvexObject.h"
#include "platform/corvex/CommonBaseTableEntity.h"

#include <QDateTime>

class CorvexFileObjectInfo;
class DetailInfoCorvexObject;
class ICorvexCancel;

class CorvexFileObject : public AdvancedCorvexObject {
public:
    using Entity = corvex::CommonBaseTableEntity;

    // An empty row of its own table: no key, not valid.
    CorvexFileObject();
    explicit CorvexFileObject(corvex::EntityPtr entity);
    ~CorvexFileObject() override;

    int advancedCorvexObjectType() const override { return kCorvexFileObjectType; }
    CorvexObjectPtr copyObject() const override;
    QVariant primaryKey() const override { return fileId(); }
    void setPrimaryKey(const QVariant& key) override { setColumnValue(Entity::kType, Entity::kFileId, key); }

    CORVEX_OBJECT_GETTER(fileId, Entity, kFileId)
    CORVEX_OBJECT_PROPERTY(takenDateTime, setTakenDateTime, Entity, kTakenDateTime)
    CORVEX_OBJECT_PROPERTY(rating, setRating, Entity, kRating)
    CORVEX_OBJECT_PROPERTY(fileName, setFileName, Entity, kFileName)
    CORVEX_OBJECT_PROPERTY(folderPath, setFolderPath, Entity, kFolderPath)
    CORVEX_OBJECT_PROPERTY(fileType, setFileType, Entity, kFiletype)
    CORVEX_OBJECT_PROPERTY(fileSize, setFileSize, Entity, kFilesize)
    CORVEX_OBJECT_PROPERTY(createDateTime, setCreateDateTime, Entity, kCreateDateTime)
    CORVEX_OBJECT_PROPERTY(updateDateTime, setUpdateDateTime, Entity, kUpdateDateTime)
    CORVEX_OBJECT_PROPERTY(fileState, setFileState, Entity, kFileState)

    // What a folder listing shows and sorts by, read under one hold of the row as plain values
    // (a listing of 50,000 files spent a third of its time copying these out one QVariant at a time).
    struct ListingFields {
        // The object has a file row: the rest was read from it.
        bool isFile = false;
        int rating = 0;
        QVariant fileType;
        QDateTime updated;
    };
    // None (0, empty values) without a file row. Of any object, whose row is looked at for
    // its kind: a folder's thousands of records are read without a cast of each.
    ListingFields listingFields() const { return listingFieldsOf(*this); }
    static ListingFields listingFieldsOf(const CorvexObject& object);

    // Detail holders: strong references, empty until loaded or set.
    std::shared_ptr<CorvexFileObjectInfo> fileObjectInfo() const;
    void setFileObjectInfo(std::shared_ptr<CorvexFileObjectInfo> info);
    std::shared_ptr<DetailInfoCorvexObject> fileDetailInfoObject() const;
    void setFileDetailInfoObject(std::shared_ptr<DetailInfoCorvexObject> info);

    // The detail kind that `fileType` AND 0xF chooses: 7 image, 8 movie, 9 PDF, 10
    // template; 0 for any other value.
    static int detailInfoTypeForFileType(const QVariant& fileType);
    int detailInfoType() const { return detailInfoTypeForFileType(fileType()); }

    // New detail information for a new record (not put into a holder); none unless valid.
    std::shared_ptr<CorvexFileObjectInfo> createFileObjectInfo();
    std::shared_ptr<DetailInfoCorvexObject> createDetailInfoCorvexObject();

    // Relations; each answers -20001 with out none when this file is not valid.
    int getFaceObjects(OptionalCorvexObjectList* faces) const;
    int registerFaceObjects(const CorvexObjectList& faces, const ICorvexCancel* cancel = nullptr);
    int unregisterFaceObjects(const CorvexObjectList& faces, const ICorvexCancel* cancel = nullptr);
    int getEventMasterObjects(OptionalCorvexObjectList* masters) const;

    QVariant foreignKeyToEntity(const corvex::EntityPtr& entity, int entityType) const override;
    int relationColumnOfObjectType(int objectType) const override;
    bool addRelationshipToEntity(const corvex::EntityPtr& entity, int entityType) const override;
    bool removeRelationshipToEntity(const corvex::EntityPtr& entity, int entityType) const override;

private:
    mutable std::mutex m_holderLock;
    std::shared_ptr<CorvexFileObjectInfo> m_fileObjectInfo;
    std::shared_ptr<DetailInfoCorvexObject> m_fileDetailInfoObject;
};
