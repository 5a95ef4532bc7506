/*
 * Sets up a link row over its own array of three values and makes one from its key.
 */
#include "platform/corvex/EventRelationTableEntity.h"

namespace corvex {

EventRelationTableEntity::EventRelationTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    attachStorage(m_storage.data());
    // The array length is fixed in the header; this ties it to the table's spec.
    Q_ASSERT(m_storage.size() == std::size_t(columnCount()));
}

std::shared_ptr<EventRelationTableEntity> EventRelationTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<EventRelationTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
