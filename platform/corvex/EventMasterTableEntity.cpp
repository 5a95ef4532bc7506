/*
 * Connects an event master row to its column storage and makes rows that hold only a key.
 */
#include "platform/corvex/EventMasterTableEntity.h"

namespace corvex {

EventMasterTableEntity::EventMasterTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    // Done in the body because m_storage does not exist yet while the base constructor runs.
    attachStorage(m_storage.data());
    Q_ASSERT(m_storage.size() == std::size_t(columnCount()));
}

std::shared_ptr<EventMasterTableEntity> EventMasterTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<EventMasterTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
