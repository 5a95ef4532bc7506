#include "platform/corvex/PersonTableEntity.h"

namespace corvex {

PersonTableEntity::PersonTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    static_assert(7 == std::tuple_size_v<decltype(m_storage)>);
    attachStorage(m_storage.data());
}

PersonTableEntity::PersonTableEntity(std::vector<QVariant> values)
    : DataBaseEntity(*tableSpecForType(kType))
{
    attachStorage(m_storage.data());
    adoptValues(std::move(values));
}

std::shared_ptr<PersonTableEntity> PersonTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<PersonTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
