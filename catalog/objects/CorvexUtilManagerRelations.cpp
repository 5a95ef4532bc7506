// Relations of the manager: one-to-one and one-to-many through a foreign-key column on one
// side, many-to-many through the event relation rows. Reads come from the caches; writes go
// to the engine first and are mirrored into the cached rows only when the engine took them.
#include "catalog/objects/CorvexUtilManager.h"

#include "catalog/objects/CorvexUtilFactory.h"
#include "catalog/objects/CorvexUtilManagerState.h"

#include <QSet>

using namespace corvexmanager;

namespace {

// The one-to-many write, over plain object pointers so that one-to-one writes can pass the
// object itself.
int writeForeignKeys(const std::vector<const CorvexObject*>& objects, int entityType, const corvex::ColumnIndexes& columns,
                     const CorvexObject* origin, const corvex::CorvexEventWaitHandle* wait, bool connect)
{
    if (!isOpen() || !origin)
        return kCorvexUtilFailure;
    auto relate = [&](const corvex::EntityPtr& row) {
        return connect ? origin->addRelationshipToEntity(row, entityType) : origin->removeRelationshipToEntity(row, entityType);
    };
    corvex::EntityList rows;
    for (const CorvexObject* o : objects) {
        corvex::EntityPtr row = CorvexUtilFactory::createEntityWithType(entityType, o->primaryKey());
        if (!row || !relate(row))
            return kCorvexUtilFailure;
        rows.push_back(std::move(row));
    }
    if (rows.empty())
        return kCorvexUtilSuccess;
    // Only the foreign-key columns are written: other unsaved changes of the objects stay unsaved.
    if (int rc = updateEntities(rows, entityType, &columns, wait); rc != kCorvexUtilSuccess)
        return rc;
    for (const CorvexObject* o : objects) {
        if (!relate(o->dbEntity()))
            return kCorvexUtilFailure;
    }
    return kCorvexUtilSuccess;
}

std::vector<const CorvexObject*> pointersOf(const CorvexObjectList& objects)
{
    std::vector<const CorvexObject*> out;
    out.reserve(objects.size());
    for (const CorvexObjectPtr& o : objects) {
        if (o)
            out.push_back(o.get());
    }
    return out;
}

} // namespace

int CorvexUtilManager::getOneToOneRelationshipToCorvexObject(CorvexObjectPtr* object, int objectType, const QVariant& key)
{
    if (object)
        object->reset();
    if (!isOpen())
        return kCorvexUtilFailure;
    if (!key.isValid())
        return kCorvexUtilSuccess;
    CorvexObjectCache* cache = masterDictionaryForObjectType(objectType);
    qint64 k;
    if (!cache || !corvexkey::toInt64(key, &k))
        return kCorvexUtilFailure;
    std::lock_guard guard(*masterSyncObjectForEntityType(objectType));
    const auto it = cache->objects().constFind(k);
    if (it == cache->objects().cend())
        return kCorvexUtilFailure;
    if (object)
        *object = it.value();
    return kCorvexUtilSuccess;
}

int CorvexUtilManager::connectOneToOneRelationshipToCorvexObject(const CorvexObject* object, int entityType,
                                                                 const corvex::ColumnIndexes& columns,
                                                                 const CorvexObject* origin)
{
    std::lock_guard write(state().writeLock);
    if (!object)
        return kCorvexUtilFailure;
    return writeForeignKeys({object}, entityType, columns, origin, nullptr, true);
}

int CorvexUtilManager::disconnectOneToOneRelationshipToCorvexObject(const CorvexObject* object, int entityType,
                                                                    const corvex::ColumnIndexes& columns,
                                                                    const CorvexObject* origin)
{
    std::lock_guard write(state().writeLock);
    if (!object)
        return kCorvexUtilFailure;
    return writeForeignKeys({object}, entityType, columns, origin, nullptr, false);
}

int CorvexUtilManager::getCorvexObjectsWithObjectType(OptionalCorvexObjectList* objects, int objectType,
                                                      const CorvexObjectList& candidates, const CorvexObject* origin,
                                                      bool hasRelationship)
{
    if (objects)
        objects->reset();
    if (!isOpen() || !origin)
        return kCorvexUtilFailure;
    CorvexObjectList out;
    for (const CorvexObjectPtr& c : candidates) {
        if (c && c->isValid() && origin->hasRelationshipToCorvexObject(c.get(), objectType) == hasRelationship)
            out.push_back(c);
    }
    if (objects)
        *objects = std::move(out);
    return kCorvexUtilSuccess;
}

int CorvexUtilManager::getOneToManyRelationshipToCorvexObjects(OptionalCorvexObjectList* objects, int objectType,
                                                               const CorvexObject* origin)
{
    if (objects)
        objects->reset();
    if (!isOpen())
        return kCorvexUtilFailure;
    CorvexObjectCache* cache = masterDictionaryForObjectType(objectType);
    if (!cache || !origin)
        return kCorvexUtilFailure;
    // The objects whose column holds the origin's key, from the cache's index: the same
    // objects, in the same order, as the candidate filter over the whole cache would give.
    const int column = origin->relationColumnOfObjectType(objectType);
    qint64 key;
    CorvexObjectList out;
    std::lock_guard guard(*masterSyncObjectForEntityType(objectType));
    if (column >= 0 && corvexkey::toInt64(origin->primaryKey(), &key))
        out = cache->objectsWithColumnValue(column, key);
    if (objects)
        *objects = std::move(out);
    return kCorvexUtilSuccess;
}

int CorvexUtilManager::connectOneToManyRelationshipToCorvexObjects(const CorvexObjectList* objects, int entityType,
                                                                   const corvex::ColumnIndexes& columns,
                                                                   const CorvexObject* origin, const ICorvexCancel* cancel)
{
    std::lock_guard write(state().writeLock);
    if (!objects)
        return kCorvexUtilFailure;
    return writeForeignKeys(pointersOf(*objects), entityType, columns, origin, waitHandleOf(cancel), true);
}

int CorvexUtilManager::disconnectOneToManyRelationshipToCorvexObjects(const CorvexObjectList* objects, int entityType,
                                                                      const corvex::ColumnIndexes& columns,
                                                                      const CorvexObject* origin,
                                                                      const ICorvexCancel* cancel)
{
    std::lock_guard write(state().writeLock);
    if (!objects)
        return kCorvexUtilFailure;
    return writeForeignKeys(pointersOf(*objects), entityType, columns, origin, waitHandleOf(cancel), false);
}

int CorvexUtilManager::getManyToManyRelationalEntities(QHash<qint64, corvex::EntityPtr>* index,
                                                       const corvex::EntityList& entities, const CorvexObject* origin)
{
    QHash<qint64, corvex::EntityPtr> out;
    if (origin) {
        for (const corvex::EntityPtr& row : entities) {
            if (!row)
                continue;
            qint64 key;
            if (corvexkey::toInt64(origin->foreignKeyToEntity(row, row->entityType()), &key))
                out.insert(key, row);
        }
    }
    if (index)
        index->swap(out);
    return kCorvexUtilSuccess;
}

int CorvexUtilManager::getManyToManyRelationshipToCorvexObjects(OptionalCorvexObjectList* objects, int objectType,
                                                                int relationType, const CorvexObject* origin)
{
    if (objects)
        objects->reset();
    if (!isOpen() || !origin)
        return kCorvexUtilFailure;
    corvex::EntityList* relations = masterListForEntityType(relationType);
    CorvexObjectCache* cache = masterDictionaryForObjectType(objectType);
    if (!relations || !cache)
        return kCorvexUtilFailure;
    std::lock_guard relationGuard(*masterSyncObjectForEntityType(relationType));
    std::lock_guard kindGuard(*masterSyncObjectForEntityType(objectType));
    CorvexObjectList out;
    for (const corvex::EntityPtr& row : *relations) {
        qint64 key;
        if (!corvexkey::toInt64(origin->foreignKeyToEntity(row, row->entityType()), &key))
            continue;
        // A row whose object is no longer cached (removed meanwhile) is passed over.
        const auto it = cache->objects().constFind(key);
        if (it != cache->objects().cend())
            out.push_back(it.value());
    }
    if (objects)
        *objects = std::move(out);
    return kCorvexUtilSuccess;
}

int CorvexUtilManager::connectManyToManyRelationshipToCorvexObjects(const CorvexObjectList* objects, int,
                                                                    int relationType, const CorvexObject* origin,
                                                                    const ICorvexCancel* cancel)
{
    std::lock_guard write(state().writeLock);
    if (!isOpen() || !objects || !origin)
        return kCorvexUtilFailure;
    corvex::EntityList* relations = masterListForEntityType(relationType);
    if (!relations)
        return kCorvexUtilFailure;
    std::lock_guard relationGuard(*masterSyncObjectForEntityType(relationType));
    QHash<qint64, corvex::EntityPtr> index;
    getManyToManyRelationalEntities(&index, *relations, origin);

    QVariant max;
    if (int rc = getMaxPrimaryKey(&max, relationType); rc != kCorvexUtilSuccess)
        return rc;
    qint64 next = 0;
    corvexkey::toInt64(max, &next);

    corvex::EntityList added;
    QSet<qint64> linked;
    for (const CorvexObjectPtr& o : *objects) {
        qint64 key;
        if (!o || !o->isValid() || !corvexkey::toInt64(o->primaryKey(), &key))
            continue;
        // Linked already, or named twice in this call: one link is enough.
        if (index.contains(key) || linked.contains(key))
            continue;
        corvex::EntityPtr row = CorvexUtilFactory::createEntityWithType(relationType, QVariant(qlonglong(++next)));
        if (!row || !o->addRelationshipToEntity(row, relationType) || !origin->addRelationshipToEntity(row, relationType))
            return kCorvexUtilFailure;
        linked.insert(key);
        added.push_back(std::move(row));
    }
    if (added.empty())
        return kCorvexUtilSuccess;
    if (int rc = addEntities(added, relationType, waitHandleOf(cancel)); rc != kCorvexUtilSuccess)
        return rc;
    relations->insert(relations->end(), added.begin(), added.end());
    return kCorvexUtilSuccess;
}

int CorvexUtilManager::disconnectManyToManyRelationshipToCorvexObjects(const CorvexObjectList* objects, int,
                                                                       int relationType, const CorvexObject* origin,
                                                                       const ICorvexCancel* cancel)
{
    std::lock_guard write(state().writeLock);
    if (!isOpen() || !objects || !origin)
        return kCorvexUtilFailure;
    corvex::EntityList* relations = masterListForEntityType(relationType);
    if (!relations)
        return kCorvexUtilFailure;
    std::lock_guard relationGuard(*masterSyncObjectForEntityType(relationType));
    QHash<qint64, corvex::EntityPtr> index;
    getManyToManyRelationalEntities(&index, *relations, origin);
    corvex::EntityList doomed;
    QSet<const corvex::DataBaseEntity*> doomedRows;
    for (const CorvexObjectPtr& o : *objects) {
        qint64 key;
        if (!o || !corvexkey::toInt64(o->primaryKey(), &key))
            continue;
        const auto it = index.constFind(key);
        if (it != index.cend() && !doomedRows.contains(it.value().get())) {
            doomedRows.insert(it.value().get());
            doomed.push_back(it.value());
        }
    }
    if (doomed.empty())
        return kCorvexUtilSuccess;
    if (int rc = removeEntities(doomed, relationType, waitHandleOf(cancel)); rc != kCorvexUtilSuccess)
        return rc;
    std::erase_if(*relations, [&](const corvex::EntityPtr& row) { return doomedRows.contains(row.get()); });
    return kCorvexUtilSuccess;
}
