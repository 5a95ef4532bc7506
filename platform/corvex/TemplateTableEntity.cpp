#include "platform/corvex/TemplateTableEntity.h"

namespace corvex {

TemplateTableEntity::TemplateTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
    static_assert(2 == std::tuple_size_v<decltype(m_storage)>);
    attachStorage(m_storage.data());
}

TemplateTableEntity::TemplateTableEntity(std::vector<QVariant> values)
    : DataBaseEntity(*tableSpecForType(kType))
{
    attachStorage(m_storage.data());
    adoptValues(std::move(values));
}

std::shared_ptr<TemplateTableEntity> TemplateTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<TemplateTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
