#include "platform/corvex/CommonExtTableEntity.h"

namespace corvex {

CommonExtTableEntity::CommonExtTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    static_assert(13 == std::tuple_size_v<decltype(m_storage)>);
    attachStorage(m_storage.data());
}

CommonExtTableEntity::CommonExtTableEntity(std::vector<QVariant> values)
    : DataBaseEntity(*tableSpecForType(kType))
{
    attachStorage(m_storage.data());
    adoptValues(std::move(values));
}

std::shared_ptr<CommonExtTableEntity> CommonExtTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<CommonExtTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
