#include "platform/corvex/TemplateTableEntity.h"

namespace corvex {

TemplateTableEntity::TemplateTableEntity()
    : DataBaseEntity(*tableSpecForType(kType))
{
}

std::shared_ptr<TemplateTableEntity> TemplateTableEntity::entityWithPrimaryKey(const QVariant& key)
{
    auto entity = std::make_shared<TemplateTableEntity>();
    entity->setValue(entity->tableSpec().keyIndex, key);
    return entity;
}

} // namespace corvex
