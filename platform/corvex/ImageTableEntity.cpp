/*
 * Sets up an image detail row and makes one from its file's key.
 */
#include "platform/corvex/ImageTableEntity.h"

namespace corvex {

// Table 7 must be known to tableSpecForType(), whose result is dereferenced at once.
ImageTableEntity::ImageTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    attachStorage(m_storage.data());
    Q_ASSERT(m_storage.size() == std::size_t(columnCount()));
}

std::shared_ptr<ImageTableEntity> ImageTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<ImageTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
