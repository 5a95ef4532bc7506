#include "platform/corvex/EventRelationTableEntity.h"

namespace corvex {

EventRelationTableEntity::EventRelationTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    static_assert(3 == std::tuple_size_v<decltype(m_storage)>);
    attachStorage(m_storage.data());
}

EventRelationTableEntity::EventRelationTableEntity(std::vector<QVariant> values)
    : DataBaseEntity(*tableSpecForType(kType))
{
    attachStorage(m_storage.data());
    adoptValues(std::move(values));
}

std::shared_ptr<EventRelationTableEntity> EventRelationTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<EventRelationTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
