/*
 * Sets up an event period row over its own storage and makes one from its key.
 */
#include "platform/corvex/EventTableEntity.h"

namespace corvex {

EventTableEntity::EventTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    attachStorage(m_storage.data());
    Q_ASSERT(m_storage.size() == std::size_t(columnCount()));
}

std::shared_ptr<EventTableEntity> EventTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<EventTableEntity>();
    // The key's position comes from the spec, so it is not repeated here.
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
