#include "platform/corvex/FaceTableEntity.h"

namespace corvex {

FaceTableEntity::FaceTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    static_assert(4 == std::tuple_size_v<decltype(m_storage)>);
    attachStorage(m_storage.data());
}

FaceTableEntity::FaceTableEntity(std::vector<QVariant> values)
    : DataBaseEntity(*tableSpecForType(kType))
{
    attachStorage(m_storage.data());
    adoptValues(std::move(values));
}

std::shared_ptr<FaceTableEntity> FaceTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<FaceTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
