#include "platform/corvex/PersonTableEntity.h"

namespace corvex {

PersonTableEntity::PersonTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
}

std::shared_ptr<PersonTableEntity> PersonTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<PersonTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
