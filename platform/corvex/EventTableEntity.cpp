#include "platform/corvex/EventTableEntity.h"

namespace corvex {

EventTableEntity::EventTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    static_assert(4 == std::tuple_size_v<decltype(m_storage)>);
    attachStorage(m_storage.data());
}

EventTableEntity::EventTableEntity(std::vector<QVariant> values)
    : DataBaseEntity(*tableSpecForType(kType))
{
    attachStorage(m_storage.data());
    adoptValues(std::move(values));
}

std::shared_ptr<EventTableEntity> EventTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<EventTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
