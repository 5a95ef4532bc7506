// The detail information of a movie file (object type 8), held in the file's `fileDetailInfoObject`.
// Its key is its main object's key.
#pragma once

#include "catalog/objects/DetailInfoCorvexObject.h"
#include "platform/corvex/MovieTableEntity.h"

class CorvexMovieObjectInfo : public DetailInfoCorvexObject {
public:
    using Entity = corvex::MovieTableEntity;

    CorvexMovieObjectInfo();
    explicit CorvexMovieObjectInfo(corvex::EntityPtr entity);

    int detailInfoType() const override { return kCorvexMovieInfoObjectType; }
    CorvexObjectPtr copyObject() const override;
    QVariant primaryKey() const override { return columnValue(Entity::kType, Entity::kFileId); }
    void setPrimaryKey(const QVariant& key) override { setColumnValue(Entity::kType, Entity::kFileId, key); }
    void loadDetailInfoOnParentCorvexObject() override;
    void releaseDetailInfoOnParentCorvexObject() override;

    CORVEX_OBJECT_GETTER(fileId, Entity, kFileId)
    CORVEX_OBJECT_PROPERTY(playTime, setPlayTime, Entity, kPlayTime)
};
