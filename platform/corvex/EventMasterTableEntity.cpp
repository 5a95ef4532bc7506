#include "platform/corvex/EventMasterTableEntity.h"

namespace corvex {

EventMasterTableEntity::EventMasterTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    static_assert(6 == std::tuple_size_v<decltype(m_storage)>);
    attachStorage(m_storage.data());
}

EventMasterTableEntity::EventMasterTableEntity(std::vector<QVariant> values)
    : DataBaseEntity(*tableSpecForType(kType))
{
    attachStorage(m_storage.data());
    adoptValues(std::move(values));
}

std::shared_ptr<EventMasterTableEntity> EventMasterTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<EventMasterTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
