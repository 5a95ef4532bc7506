/*
 * Turns engine rows into catalog objects by the row's table type, which is the object type as
 * well. Detail objects are built on the same path: a row is made or given, wrapped in its class,
 * checked to be a detail kind and then tied to its parent. A null result at one step passes
 * through the next ones, so callers test just the final pointer.
 */
#include "catalog/objects/CorvexUtilFactory.h"

#include "catalog/objects/CorvexEventMasterObject.h"
#include "catalog/objects/CorvexEventObject.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFaceObjectInfo.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/CorvexImageObjectInfo.h"
#include "catalog/objects/CorvexMovieObjectInfo.h"
#include "catalog/objects/CorvexPdfObjectInfo.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "catalog/objects/CorvexTemplateObjectInfo.h"

CorvexObjectPtr CorvexUtilFactory::createCorvexObjectWithEntity(const corvex::EntityPtr& entity)
{
    if (!entity)
        return nullptr;
    // The relation type 100 falls to the default: its rows are kept as plain rows and have no
    // object class. A new object type needs a case here, or its rows load as nothing.
    switch (entity->entityType()) {
    case kCorvexFileObjectType: return std::make_shared<CorvexFileObject>(entity);
    case kCorvexPersonObjectType: return std::make_shared<CorvexPersonObject>(entity);
    case kCorvexFaceObjectType: return std::make_shared<CorvexFaceObject>(entity);
    case kCorvexEventMasterObjectType: return std::make_shared<CorvexEventMasterObject>(entity);
    case kCorvexEventObjectType: return std::make_shared<CorvexEventObject>(entity);
    case kCorvexFileInfoObjectType: return std::make_shared<CorvexFileObjectInfo>(entity);
    case kCorvexImageInfoObjectType: return std::make_shared<CorvexImageObjectInfo>(entity);
    case kCorvexMovieInfoObjectType: return std::make_shared<CorvexMovieObjectInfo>(entity);
    case kCorvexPdfInfoObjectType: return std::make_shared<CorvexPdfObjectInfo>(entity);
    case kCorvexTemplateInfoObjectType: return std::make_shared<CorvexTemplateObjectInfo>(entity);
    case kCorvexFaceInfoObjectType: return std::make_shared<CorvexFaceObjectInfo>(entity);
    default: return nullptr;
    }
}

corvex::EntityPtr CorvexUtilFactory::createEntityWithType(int type, const QVariant& key)
{
    // QVariant copies are values: the row gets its own copy of the key.
    return corvex::DataBaseEntity::createWithPrimaryKey(type, key);
}

std::shared_ptr<DetailInfoCorvexObject> CorvexUtilFactory::createDetailInfoCorvexObjectWithEntity(
    const corvex::EntityPtr& entity, const std::shared_ptr<AdvancedCorvexObject>& parent)
{
    // A detail row shares its parent's key, so a parent without one cannot own details.
    if (!parent || !parent->isValid())
        return nullptr;
    // The cast rejects main kinds: a face row, for example, becomes a CorvexFaceObject, which is
    // no detail object, and the answer is null.
    auto detail = std::dynamic_pointer_cast<DetailInfoCorvexObject>(createCorvexObjectWithEntity(entity));
    if (detail)
        detail->setParentCorvexObject(parent);
    return detail;
}

std::shared_ptr<DetailInfoCorvexObject> CorvexUtilFactory::createDetailInfoCorvexObjectWithType(
    int type, const std::shared_ptr<AdvancedCorvexObject>& parent)
{
    if (!parent || !parent->isValid())
        return nullptr;
    // For a file with key 42 and type 9 this makes a PDF row keyed 42 and wraps it.
    return createDetailInfoCorvexObjectWithEntity(createEntityWithType(type, parent->primaryKey()), parent);
}
