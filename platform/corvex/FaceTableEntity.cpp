#include "platform/corvex/FaceTableEntity.h"

namespace corvex {

FaceTableEntity::FaceTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
}

std::shared_ptr<FaceTableEntity> FaceTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<FaceTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
