/*
 * Builds rows of the files table: the constructor gives the base class the layout and then the
 * value array, and the factory sets just the key.
 */
#include "platform/corvex/CommonBaseTableEntity.h"

namespace corvex {

CommonBaseTableEntity::CommonBaseTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    attachStorage(m_storage.data());
    Q_ASSERT(m_storage.size() == std::size_t(columnCount()));
}

std::shared_ptr<CommonBaseTableEntity> CommonBaseTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<CommonBaseTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
