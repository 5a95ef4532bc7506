/*
 * Sets up a face row over its four values and makes one from its key.
 */
#include "platform/corvex/FaceTableEntity.h"

namespace corvex {

FaceTableEntity::FaceTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    attachStorage(m_storage.data());
    Q_ASSERT(m_storage.size() == std::size_t(columnCount()));
}

std::shared_ptr<FaceTableEntity> FaceTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<FaceTableEntity>();
    // An ordinary write: it takes the row's lock and moves the key column's write count.
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
