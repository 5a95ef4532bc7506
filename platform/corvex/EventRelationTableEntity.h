// One link between a file and an event master, with a key of its own.
// Row of catalog table 100; column indexes as the enumeration below.
#pragma once

#include "platform/corvex/DataBaseEntity.h"

#include <array>

namespace corvex {

class EventRelationTableEntity : public DataBaseEntity {
public:
    static constexpr int kType = 100;
    enum Column {
        kRelationId = 0,
        kFileId = 1,
        kEventMasterId = 2,
    };

    EventRelationTableEntity();
    static std::shared_ptr<EventRelationTableEntity> entityWithPrimaryKey(const QVariant& key);

    CORVEX_ENTITY_COLUMN(relationId, setRelationId, kRelationId)
    CORVEX_ENTITY_COLUMN(fileId, setFileId, kFileId)
    CORVEX_ENTITY_COLUMN(eventMasterId, setEventMasterId, kEventMasterId)

private:
    std::array<QVariant, 3> m_storage;
};

} // namespace corvex
