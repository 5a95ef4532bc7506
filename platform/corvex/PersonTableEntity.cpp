/*
 * Sets up a person row over its seven values and makes one from its key.
 */
#include "platform/corvex/PersonTableEntity.h"

namespace corvex {

PersonTableEntity::PersonTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    attachStorage(m_storage.data());
    Q_ASSERT(m_storage.size() == std::size_t(columnCount()));
}

std::shared_ptr<PersonTableEntity> PersonTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<PersonTableEntity>();
    // The other columns stay none until they are set.
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
