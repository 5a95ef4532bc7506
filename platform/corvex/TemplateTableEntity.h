// The detail information of a template file, keyed by its fileId.
// Row of catalog table 10; column indexes as the enumeration below.
#pragma once

#include "platform/corvex/DataBaseEntity.h"

#include <array>

namespace corvex {

class TemplateTableEntity : public DataBaseEntity {
public:
    static constexpr int kType = 10;
    enum Column {
        kFileId = 0,
        kCustomData = 1,
    };

    TemplateTableEntity();
    static std::shared_ptr<TemplateTableEntity> entityWithPrimaryKey(const QVariant& key);

    CORVEX_ENTITY_COLUMN(fileId, setFileId, kFileId)
    CORVEX_ENTITY_COLUMN(customData, setCustomData, kCustomData)

private:
    std::array<QVariant, 2> m_storage;
};

} // namespace corvex
