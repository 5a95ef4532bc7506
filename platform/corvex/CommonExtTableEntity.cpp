#include "platform/corvex/CommonExtTableEntity.h"

namespace corvex {

CommonExtTableEntity::CommonExtTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
}

std::shared_ptr<CommonExtTableEntity> CommonExtTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<CommonExtTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
