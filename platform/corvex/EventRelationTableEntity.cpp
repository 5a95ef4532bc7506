#include "platform/corvex/EventRelationTableEntity.h"

namespace corvex {

EventRelationTableEntity::EventRelationTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
}

std::shared_ptr<EventRelationTableEntity> EventRelationTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<EventRelationTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
