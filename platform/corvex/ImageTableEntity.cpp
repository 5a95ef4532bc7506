#include "platform/corvex/ImageTableEntity.h"

namespace corvex {

ImageTableEntity::ImageTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    static_assert(2 == std::tuple_size_v<decltype(m_storage)>);
    attachStorage(m_storage.data());
}

ImageTableEntity::ImageTableEntity(std::vector<QVariant> values)
    : DataBaseEntity(*tableSpecForType(kType))
{
    attachStorage(m_storage.data());
    adoptValues(std::move(values));
}

std::shared_ptr<ImageTableEntity> ImageTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<ImageTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
