// A face found in or drawn on a file.
// Row of catalog table 3; column indexes as the enumeration below.
#pragma once

#include "platform/corvex/DataBaseEntity.h"

#include <array>

namespace corvex {

class FaceTableEntity : public DataBaseEntity {
public:
    static constexpr int kType = 3;
    enum Column {
        kFaceId = 0,
        kFileId = 1,
        kPersonId = 2,
        kLibraryIds = 3,
    };

    FaceTableEntity();
    static std::shared_ptr<FaceTableEntity> entityWithPrimaryKey(const QVariant& key);

    CORVEX_ENTITY_COLUMN(faceId, setFaceId, kFaceId)
    CORVEX_ENTITY_COLUMN(fileId, setFileId, kFileId)
    CORVEX_ENTITY_COLUMN(personId, setPersonId, kPersonId)
    CORVEX_ENTITY_COLUMN(libraryIds, setLibraryIds, kLibraryIds)

private:
    std::array<QVariant, 4> m_storage;
};

} // namespace corvex
