#include "platform/corvex/FaceExtTableEntity.h"

namespace corvex {

FaceExtTableEntity::FaceExtTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    static_assert(3 == std::tuple_size_v<decltype(m_storage)>);
    attachStorage(m_storage.data());
}

FaceExtTableEntity::FaceExtTableEntity(std::vector<QVariant> values)
    : DataBaseEntity(*tableSpecForType(kType))
{
    attachStorage(m_storage.data());
    adoptValues(std::move(values));
}

std::shared_ptr<FaceExtTableEntity> FaceExtTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<FaceExtTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
