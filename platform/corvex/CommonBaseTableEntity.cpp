#include "platform/corvex/CommonBaseTableEntity.h"

namespace corvex {

CommonBaseTableEntity::CommonBaseTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    static_assert(10 == std::tuple_size_v<decltype(m_storage)>);
    attachStorage(m_storage.data());
}

CommonBaseTableEntity::CommonBaseTableEntity(std::vector<QVariant> values)
    : DataBaseEntity(*tableSpecForType(kType))
{
    attachStorage(m_storage.data());
    adoptValues(std::move(values));
}

std::shared_ptr<CommonBaseTableEntity> CommonBaseTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<CommonBaseTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
