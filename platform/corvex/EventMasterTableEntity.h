// An event master: a named event with its kind and colours.
// Row of catalog table 4; column indexes as the enumeration below.
#pragma once

#include "platform/corvex/DataBaseEntity.h"

#include <array>

namespace corvex {

class EventMasterTableEntity : public DataBaseEntity {
public:
    static constexpr int kType = 4;
    enum Column {
        kEventMasterId = 0,
        kEventType = 1,
        kEventSubType = 2,
        kEventName = 3,
        kPrimaryFileId = 4,
        kCustomData = 5,
    };

    EventMasterTableEntity();
    static std::shared_ptr<EventMasterTableEntity> entityWithPrimaryKey(const QVariant& key);

    CORVEX_ENTITY_COLUMN(eventMasterId, setEventMasterId, kEventMasterId)
    CORVEX_ENTITY_COLUMN(eventType, setEventType, kEventType)
    CORVEX_ENTITY_COLUMN(eventSubType, setEventSubType, kEventSubType)
    CORVEX_ENTITY_COLUMN(eventName, setEventName, kEventName)
    CORVEX_ENTITY_COLUMN(primaryFileId, setPrimaryFileId, kPrimaryFileId)
    CORVEX_ENTITY_COLUMN(customData, setCustomData, kCustomData)

private:
    std::array<QVariant, 6> m_storage;
};

} // namespace corvex
