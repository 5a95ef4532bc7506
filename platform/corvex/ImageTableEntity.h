// The detail information of an image file, keyed by its fileId.
// Row of catalog table 7; column indexes as the enumeration below.
#pragma once

#include "platform/corvex/DataBaseEntity.h"

#include <array>

namespace corvex {

class ImageTableEntity : public DataBaseEntity {
public:
    static constexpr int kType = 7;
    enum Column {
        kFileId = 0,
        kSensingData = 1,
    };

    ImageTableEntity();
    static std::shared_ptr<ImageTableEntity> entityWithPrimaryKey(const QVariant& key);

    CORVEX_ENTITY_COLUMN(fileId, setFileId, kFileId)
    CORVEX_ENTITY_COLUMN(sensingData, setSensingData, kSensingData)

private:
    std::array<QVariant, 2> m_storage;
};

} // namespace corvex
