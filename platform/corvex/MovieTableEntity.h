// The detail information of a movie file, keyed by its fileId.
// Row of catalog table 8; column indexes as the enumeration below.
#pragma once

#include "platform/corvex/DataBaseEntity.h"

#include <array>

namespace corvex {

class MovieTableEntity : public DataBaseEntity {
public:
    static constexpr int kType = 8;
    enum Column {
        kFileId = 0,
        kPlayTime = 1,
    };

    MovieTableEntity();
    static std::shared_ptr<MovieTableEntity> entityWithPrimaryKey(const QVariant& key);

    CORVEX_ENTITY_COLUMN(fileId, setFileId, kFileId)
    CORVEX_ENTITY_COLUMN(playTime, setPlayTime, kPlayTime)

private:
    std::array<QVariant, 2> m_storage;
};

} // namespace corvex
