// One period of an event master.
// Row of catalog table 5; column indexes as the enumeration below.
#pragma once

#include "platform/corvex/DataBaseEntity.h"

#include <array>

namespace corvex {

class EventTableEntity : public DataBaseEntity {
public:
    static constexpr int kType = 5;
    enum Column {
        kEventId = 0,
        kEventMasterId = 1,
        kStartDate = 2,
        kEndDate = 3,
    };

    EventTableEntity();
    static std::shared_ptr<EventTableEntity> entityWithPrimaryKey(const QVariant& key);

    CORVEX_ENTITY_COLUMN(eventId, setEventId, kEventId)
    CORVEX_ENTITY_COLUMN(eventMasterId, setEventMasterId, kEventMasterId)
    CORVEX_ENTITY_COLUMN(startDate, setStartDate, kStartDate)
    CORVEX_ENTITY_COLUMN(endDate, setEndDate, kEndDate)

private:
    std::array<QVariant, 4> m_storage;
};

} // namespace corvex
