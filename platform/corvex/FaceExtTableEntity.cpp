/*
 * Sets up a face detail row and makes one from a face's key.
 */
#include "platform/corvex/FaceExtTableEntity.h"

namespace corvex {

FaceExtTableEntity::FaceExtTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    // Until this runs the base's value pointer is null, so no value may be read or set earlier.
    attachStorage(m_storage.data());
    Q_ASSERT(m_storage.size() == std::size_t(columnCount()));
}

std::shared_ptr<FaceExtTableEntity> FaceExtTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<FaceExtTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
