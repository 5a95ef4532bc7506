#include "platform/corvex/MovieTableEntity.h"

namespace corvex {

MovieTableEntity::MovieTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    static_assert(2 == std::tuple_size_v<decltype(m_storage)>);
    attachStorage(m_storage.data());
}

MovieTableEntity::MovieTableEntity(std::vector<QVariant> values)
    : DataBaseEntity(*tableSpecForType(kType))
{
    attachStorage(m_storage.data());
    adoptValues(std::move(values));
}

std::shared_ptr<MovieTableEntity> MovieTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<MovieTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
