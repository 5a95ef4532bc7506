// The detail information of a face (object type 12), held in the face's `faceObjectInfo`.
// Its key is its main object's key.
#pragma once

#include "catalog/objects/DetailInfoCorvexObject.h"
#include "platform/corvex/FaceExtTableEntity.h"

// One row of extra data per face, keyed by the face's id: the information of face 9 also has key
// 9.
class CorvexFaceObjectInfo : public DetailInfoCorvexObject {
public:
    using Entity = corvex::FaceExtTableEntity;

    CorvexFaceObjectInfo();
    explicit CorvexFaceObjectInfo(corvex::EntityPtr entity);

    int detailInfoType() const override { return kCorvexFaceInfoObjectType; }
    CorvexObjectPtr copyObject() const override;
    QVariant primaryKey() const override { return columnValue(Entity::kType, Entity::kFaceId); }
    // Has to be given the key of the face it describes, since no other column here links the two.
    void setPrimaryKey(const QVariant& key) override { setColumnValue(Entity::kType, Entity::kFaceId, key); }
    // Needs the parent to be a face; otherwise both of these calls do nothing.
    void loadDetailInfoOnParentCorvexObject() override;
    void releaseDetailInfoOnParentCorvexObject() override;

    CORVEX_OBJECT_GETTER(faceId, Entity, kFaceId)
    CORVEX_OBJECT_PROPERTY(faceThumbnailFilePath, setFaceThumbnailFilePath, Entity, kFaceThumbnailFilePath)
    CORVEX_OBJECT_PROPERTY(faceSensingData, setFaceSensingData, Entity, kFaceSensingData)
};
