/*
 * Sets up a movie detail row and makes one from its file's key.
 */
#include "platform/corvex/MovieTableEntity.h"

namespace corvex {

MovieTableEntity::MovieTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    // The base keeps a bare pointer into this object's array, which holds because rows cannot be
    // copied.
    attachStorage(m_storage.data());
    Q_ASSERT(m_storage.size() == std::size_t(columnCount()));
}

std::shared_ptr<MovieTableEntity> MovieTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<MovieTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
