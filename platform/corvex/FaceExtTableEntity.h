// The detail information of a face, keyed by its faceId.
// Row of catalog table 12; column indexes as the enumeration below.
#pragma once

#include "platform/corvex/DataBaseEntity.h"

#include <array>

namespace corvex {

class FaceExtTableEntity : public DataBaseEntity {
public:
    static constexpr int kType = 12;
    enum Column {
        kFaceId = 0,
        kFaceThumbnailFilePath = 1,
        kFaceSensingData = 2,
    };

    FaceExtTableEntity();
    static std::shared_ptr<FaceExtTableEntity> entityWithPrimaryKey(const QVariant& key);

    CORVEX_ENTITY_COLUMN(faceId, setFaceId, kFaceId)
    CORVEX_ENTITY_COLUMN(faceThumbnailFilePath, setFaceThumbnailFilePath, kFaceThumbnailFilePath)
    CORVEX_ENTITY_COLUMN(faceSensingData, setFaceSensingData, kFaceSensingData)

private:
    std::array<QVariant, 3> m_storage;
};

} // namespace corvex
