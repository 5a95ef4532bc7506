#include "platform/corvex/CommonBaseTableEntity.h"

namespace corvex {

CommonBaseTableEntity::CommonBaseTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
}

std::shared_ptr<CommonBaseTableEntity> CommonBaseTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<CommonBaseTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
