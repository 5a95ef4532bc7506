/*
 * Builds rows of the file_info table: the constructor gives the base class the layout and then the
 * value array, and the factory sets just the key.
 */
#include "platform/corvex/CommonExtTableEntity.h"

namespace corvex {

CommonExtTableEntity::CommonExtTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    attachStorage(m_storage.data());
    Q_ASSERT(m_storage.size() == std::size_t(columnCount()));
}

std::shared_ptr<CommonExtTableEntity> CommonExtTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<CommonExtTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
