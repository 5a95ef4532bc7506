/*
 * Sets up a PDF detail row and makes one from its file's key.
 */
#include "platform/corvex/PdfTableEntity.h"

namespace corvex {

PdfTableEntity::PdfTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    attachStorage(m_storage.data());
    Q_ASSERT(m_storage.size() == std::size_t(columnCount()));
}

std::shared_ptr<PdfTableEntity> PdfTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    // make_shared puts the row, its value array and the reference counts in one allocation.
    auto entity = std::make_shared<PdfTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
