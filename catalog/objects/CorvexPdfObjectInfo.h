// The detail information of a PDF file (object type 9), held in the file's `fileDetailInfoObject`.
// Its key is its main object's key.
#pragma once

#include "catalog/objects/DetailInfoCorvexObject.h"
#include "platform/corvex/PdfTableEntity.h"

class CorvexPdfObjectInfo : public DetailInfoCorvexObject {
public:
    using Entity = corvex::PdfTableEntity;

    CorvexPdfObjectInfo();
    explicit CorvexPdfObjectInfo(corvex::EntityPtr entity);

    int detailInfoType() const override { return kCorvexPdfInfoObjectType; }
    CorvexObjectPtr copyObject() const override;
    QVariant primaryKey() const override { return columnValue(Entity::kType, Entity::kFileId); }
    void setPrimaryKey(const QVariant& key) override { setColumnValue(Entity::kType, Entity::kFileId, key); }
    void loadDetailInfoOnParentCorvexObject() override;
    void releaseDetailInfoOnParentCorvexObject() override;

    CORVEX_OBJECT_GETTER(fileId, Entity, kFileId)
    CORVEX_OBJECT_PROPERTY(passwordType, setPasswordType, Entity, kPdfPasswordType)
    CORVEX_OBJECT_PROPERTY(pageCount, setPageCount, Entity, kPdfPageCount)
};
