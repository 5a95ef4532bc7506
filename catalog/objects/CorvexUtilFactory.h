// Makes catalog objects from engine rows, and rows of a table from a key.
#pragma once

#include "catalog/objects/CorvexObjectTypes.h"
#include "platform/corvex/DataBaseEntity.h"

class AdvancedCorvexObject;
class DetailInfoCorvexObject;

class CorvexUtilFactory {
public:
    CorvexUtilFactory() = delete;

    // A new object of the class for the row's table (types 1-10 and 12) wrapping the row;
    // none for any other row (the relation table 100 included).
    static CorvexObjectPtr createCorvexObjectWithEntity(const corvex::EntityPtr& entity);
    // A new row of table `type` (1-10, 12, 100) holding a copy of `key`; none for another type.
    static corvex::EntityPtr createEntityWithType(int type, const QVariant& key);
    // A detail object of the row, its parent set to `parent`; none when the parent has no key
    // or the row is not of a detail table.
    static std::shared_ptr<DetailInfoCorvexObject> createDetailInfoCorvexObjectWithEntity(
        const corvex::EntityPtr& entity, const std::shared_ptr<AdvancedCorvexObject>& parent);
    // A detail object of a new row of `type` keyed with the parent's key.
    static std::shared_ptr<DetailInfoCorvexObject> createDetailInfoCorvexObjectWithType(
        int type, const std::shared_ptr<AdvancedCorvexObject>& parent);
};
