/*
 * Makes template rows that hold their values in their own fixed array, either blank or with the
 * key set.
 */
#include "platform/corvex/TemplateTableEntity.h"

namespace corvex {

TemplateTableEntity::TemplateTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    // Only a bare pointer is passed, so the array needs exactly one slot per column.
    attachStorage(m_storage.data());
    Q_ASSERT(m_storage.size() == std::size_t(columnCount()));
}

std::shared_ptr<TemplateTableEntity> TemplateTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<TemplateTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
