// The detail information of a template file (object type 10), held in the file's `fileDetailInfoObject`.
// Its key is its main object's key.
#pragma once

#include "catalog/objects/DetailInfoCorvexObject.h"
#include "platform/corvex/TemplateTableEntity.h"

class CorvexTemplateObjectInfo : public DetailInfoCorvexObject {
public:
    using Entity = corvex::TemplateTableEntity;

    CorvexTemplateObjectInfo();
    explicit CorvexTemplateObjectInfo(corvex::EntityPtr entity);

    int detailInfoType() const override { return kCorvexTemplateInfoObjectType; }
    CorvexObjectPtr copyObject() const override;
    QVariant primaryKey() const override { return columnValue(Entity::kType, Entity::kFileId); }
    void setPrimaryKey(const QVariant& key) override { setColumnValue(Entity::kType, Entity::kFileId, key); }
    void loadDetailInfoOnParentCorvexObject() override;
    void releaseDetailInfoOnParentCorvexObject() override;

    CORVEX_OBJECT_GETTER(fileId, Entity, kFileId)
    CORVEX_OBJECT_PROPERTY(customData, setCustomData, Entity, kCustomData)
};
