#include "platform/corvex/EventMasterTableEntity.h"

namespace corvex {

EventMasterTableEntity::EventMasterTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
}

std::shared_ptr<EventMasterTableEntity> EventMasterTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<EventMasterTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
