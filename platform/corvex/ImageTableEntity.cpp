#include "platform/corvex/ImageTableEntity.h"

namespace corvex {

ImageTableEntity::ImageTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
}

std::shared_ptr<ImageTableEntity> ImageTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<ImageTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
