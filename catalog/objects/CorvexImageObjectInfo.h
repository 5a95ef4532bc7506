// The detail information of an image file (object type 7), held in the file's `fileDetailInfoObject`.
// Its key is its main object's key.
#pragma once

#include "catalog/objects/DetailInfoCorvexObject.h"
#include "platform/corvex/ImageTableEntity.h"

class CorvexImageObjectInfo : public DetailInfoCorvexObject {
public:
    using Entity = corvex::ImageTableEntity;

    CorvexImageObjectInfo();
    explicit CorvexImageObjectInfo(corvex::EntityPtr entity);

    int detailInfoType() const override { return kCorvexImageInfoObjectType; }
    CorvexObjectPtr copyObject() const override;
    QVariant primaryKey() const override { return columnValue(Entity::kType, Entity::kFileId); }
    void setPrimaryKey(const QVariant& key) override { setColumnValue(Entity::kType, Entity::kFileId, key); }
    void loadDetailInfoOnParentCorvexObject() override;
    void releaseDetailInfoOnParentCorvexObject() override;

    CORVEX_OBJECT_GETTER(fileId, Entity, kFileId)
    CORVEX_OBJECT_PROPERTY(sensingData, setSensingData, Entity, kSensingData)
};
