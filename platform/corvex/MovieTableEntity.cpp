#include "platform/corvex/MovieTableEntity.h"

namespace corvex {

MovieTableEntity::MovieTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
}

std::shared_ptr<MovieTableEntity> MovieTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<MovieTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
