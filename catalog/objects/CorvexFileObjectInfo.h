// The common detail information of a file (object type 6), held in the file's `fileObjectInfo`.
// Its key is its main object's key.
#pragma once

#include "catalog/objects/DetailInfoCorvexObject.h"
#include "platform/corvex/CommonExtTableEntity.h"

// The accessors check the row's table type through the base class. On a row of another table the
// getters answer an empty QVariant and the setters change nothing.
class CorvexFileObjectInfo : public DetailInfoCorvexObject {
public:
    using Entity = corvex::CommonExtTableEntity;

    CorvexFileObjectInfo();
    // The row's type is not checked here. A row of another table leaves the object without a key,
    // so isValid() is false.
    explicit CorvexFileObjectInfo(corvex::EntityPtr entity);

    // Fixed for this class and independent of the file type, unlike the kind that
    // CorvexFileObject::detailInfoType() chooses.
    int detailInfoType() const override { return kCorvexFileInfoObjectType; }
    CorvexObjectPtr copyObject() const override;
    // isValid() rests on this value, so the object counts as valid as soon as the file id column
    // is set.
    QVariant primaryKey() const override { return columnValue(Entity::kType, Entity::kFileId); }
    void setPrimaryKey(const QVariant& key) override { setColumnValue(Entity::kType, Entity::kFileId, key); }
    void loadDetailInfoOnParentCorvexObject() override;
    void releaseDetailInfoOnParentCorvexObject() override;

    // Read-only by name: the file id is the key and is changed through setPrimaryKey().
    CORVEX_OBJECT_GETTER(fileId, Entity, kFileId)
    CORVEX_OBJECT_PROPERTY(pixelWidth, setPixelWidth, Entity, kPixelWidth)
    CORVEX_OBJECT_PROPERTY(pixelHeight, setPixelHeight, Entity, kPixelHeight)
    CORVEX_OBJECT_PROPERTY(keyword, setKeyword, Entity, kKeyword)
    CORVEX_OBJECT_PROPERTY(comment, setComment, Entity, kComment)
    CORVEX_OBJECT_PROPERTY(fileCharacteristic1, setFileCharacteristic1, Entity, kFileCharacteristic1)
    CORVEX_OBJECT_PROPERTY(fileCharacteristic2, setFileCharacteristic2, Entity, kFileCharacteristic2)
    CORVEX_OBJECT_PROPERTY(printCount, setPrintCount, Entity, kPrintCount)
    CORVEX_OBJECT_PROPERTY(author, setAuthor, Entity, kAuthor)
    CORVEX_OBJECT_PROPERTY(workName, setWorkName, Entity, kWorkName)
    CORVEX_OBJECT_PROPERTY(copyrightType, setCopyrightType, Entity, kCopyrightType)
    CORVEX_OBJECT_PROPERTY(attributeTypes, setAttributeTypes, Entity, kAttributeTypes)
    CORVEX_OBJECT_PROPERTY(browseCount, setBrowseCount, Entity, kBrowseCount)
};
