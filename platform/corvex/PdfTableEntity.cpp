#include "platform/corvex/PdfTableEntity.h"

namespace corvex {

PdfTableEntity::PdfTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    static_assert(3 == std::tuple_size_v<decltype(m_storage)>);
    attachStorage(m_storage.data());
}

PdfTableEntity::PdfTableEntity(std::vector<QVariant> values)
    : DataBaseEntity(*tableSpecForType(kType))
{
    attachStorage(m_storage.data());
    adoptValues(std::move(values));
}

std::shared_ptr<PdfTableEntity> PdfTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<PdfTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
