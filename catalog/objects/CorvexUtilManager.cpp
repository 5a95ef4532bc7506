/*
 * Keeps the main catalog objects (types 1 to 5) and the event relation rows in memory in step with
 * the engine's tables, behind one process-wide state. Calls reach the engine through thin wrappers
 * that turn its results into CorvexUtilResult codes and record the last error. Adding and removing
 * main objects takes writeLock, then the kind's lock, writes the engine's rows and changes the
 * cache after that succeeded. Detail kinds have no cache here. The manager is opened first and
 * loaded next; after a failed group of writes the caches are read back from the engine.
 */
#include "catalog/objects/CorvexUtilManager.h"

#include "catalog/objects/CorvexCancel.h"
#include "catalog/objects/CorvexUtilFactory.h"
#include "catalog/objects/CorvexUtilManagerState.h"
#include "platform/core/WorkInParts.h"

#include <QSet>

#include <atomic>
#include <iterator>
#include <utility>
#include <vector>

using namespace corvexmanager;

namespace {
// The caches made to agree with the engine's rows again (defined below).
int resyncCaches();
} // namespace

namespace corvexmanager {

State& state()
{
    // Made on first use, which the language guarantees to happen once even with several threads.
    static State s;
    return s;
}

// Gives the cache of a main kind and null for the rest, so null is how callers learn that a type
// is not cached. The cache may be read or changed only under the lock that
// masterSyncObjectForEntityType gives for the same type.
CorvexObjectCache* masterDictionaryForObjectType(int type)
{
    State& s = state();
    switch (type) {
    case kCorvexFileObjectType: return &s.files;
    case kCorvexPersonObjectType: return &s.persons;
    case kCorvexFaceObjectType: return &s.faces;
    case kCorvexEventMasterObjectType: return &s.eventMasters;
    case kCorvexEventObjectType: return &s.events;
    default: return nullptr;
    }
}

// Covers the five cached kinds and the relation list. Several callers use the lock without a null
// test once they know the type has a cache, so a kind added to masterDictionaryForObjectType needs
// a lock here too.
std::recursive_mutex* masterSyncObjectForEntityType(int type)
{
    State& s = state();
    switch (type) {
    case kCorvexFileObjectType: return &s.fileLock;
    case kCorvexPersonObjectType: return &s.personLock;
    case kCorvexFaceObjectType: return &s.faceLock;
    case kCorvexEventMasterObjectType: return &s.eventMasterLock;
    case kCorvexEventObjectType: return &s.eventLock;
    case kCorvexEventRelationType: return &s.eventRelationLock;
    default: return nullptr;
    }
}

corvex::EntityList* masterListForEntityType(int type)
{
    // Relations are kept as plain rows in a list, not as objects in a keyed cache.
    return type == kCorvexEventRelationType ? &state().eventRelations : nullptr;
}

// Hands out a shared copy of the pointer. A call that holds it keeps the connection object alive
// even when closeManager drops the state's own pointer on another thread meanwhile.
std::shared_ptr<corvex::DataBaseConnection> connection()
{
    State& s = state();
    std::lock_guard guard(s.connectionLock);
    return s.connection;
}

bool isOpen()
{
    return state().isOpen.load();
}

const corvex::CorvexEventWaitHandle* waitHandleOf(const ICorvexCancel* cancel)
{
    // The cast gives null both for no cancel object and for another implementation of the
    // interface; the engine call then runs without a wait handle and cannot be cancelled.
    const auto* own = dynamic_cast<const CorvexCancel*>(cancel);
    return own ? own->eventHandle() : nullptr;
}

// Folds the engine's codes into three: OK becomes success, a cancel (-10007) becomes -20002 and
// everything else, positive codes included, becomes -20001. Callers that want to keep a
// non-negative engine answer must test for it before they come here.
int mapResult(int engineResult, const std::shared_ptr<corvex::DataBaseConnection>& conn)
{
    if (engineResult == corvex::kCorvexOK)
        return kCorvexUtilSuccess;
    if (conn) {
        State& s = state();
        // Copied right after the failing call, before another engine call can replace it. A
        // success leaves the recorded error alone, so lastEngineError can still tell of an earlier
        // failure.
        const corvex::CorvexError error = conn->lastError();
        std::lock_guard guard(s.connectionLock);
        s.lastError = error;
    }
    return engineResult == corvex::kCorvexCancelled ? kCorvexUtilCancelled : kCorvexUtilFailure;
}

namespace {

// Records an error of its own, as there is no connection to ask for one.
int noConnection()
{
    State& s = state();
    std::lock_guard guard(s.connectionLock);
    s.lastError = {corvex::kCorvexNotOpen, QStringLiteral("No catalog database is open.")};
    return kCorvexUtilFailure;
}

} // namespace

int getMaxPrimaryKey(QVariant* out, int type)
{
    auto conn = connection();
    if (!conn)
        return noConnection();
    return mapResult(conn->getMaxData(out, type, -1), conn);
}

int getEntities(corvex::EntityList* out, int type, const corvex::CorvexEventWaitHandle* wait)
{
    auto conn = connection();
    if (!conn)
        return noConnection();
    return mapResult(conn->getAllEntities(out, type, nullptr, wait), conn);
}

int getEntitiesByPrimaryKeys(corvex::EntityList* out, int type, const corvex::EntityList& keys,
                             const corvex::CorvexEventWaitHandle* wait)
{
    auto conn = connection();
    if (!conn)
        return noConnection();
    // The keys come as rows of the same table; the engine has to be told which of their columns to
    // match on.
    int keyIndex = 0;
    if (int rc = conn->getPrimaryColumnIndex(&keyIndex, type); rc != corvex::kCorvexOK)
        return mapResult(rc, conn);
    return mapResult(conn->getEntities(out, type, nullptr, keys, keyIndex, wait), conn);
}

// Every write of the file table, counted as it is asked for (CorvexUtilManager::fileRowWrites).
std::atomic<quint64> s_fileRowWrites{0};

// Called before the connection test and before the outcome is known, so the count also rises for
// writes that fail. An unchanged count therefore means that no write of the file table was asked
// for through these wrappers, while a higher one does not prove a change.
void countWrite(int type)
{
    if (type == kCorvexFileObjectType)
        ++s_fileRowWrites;
}

int addEntities(const corvex::EntityList& entities, int type, const corvex::CorvexEventWaitHandle* wait)
{
    countWrite(type);
    auto conn = connection();
    if (!conn)
        return noConnection();
    return mapResult(conn->addEntities(entities, type, wait), conn);
}

int removeEntities(const corvex::EntityList& entities, int type, const corvex::CorvexEventWaitHandle* wait)
{
    countWrite(type);
    auto conn = connection();
    if (!conn)
        return noConnection();
    return mapResult(conn->removeEntities(entities, type, wait), conn);
}

int updateEntities(const corvex::EntityList& entities, int type, const corvex::ColumnIndexes* columns,
                   const corvex::CorvexEventWaitHandle* wait)
{
    countWrite(type);
    auto conn = connection();
    if (!conn)
        return noConnection();
    const int rc = conn->updateEntities(entities, type, columns, wait);
    if (rc == corvex::kCorvexOK)
        return mapResult(rc, conn);
    // The error is recorded before the caches are read back, since that reading makes engine calls
    // of its own.
    const int failed = mapResult(rc, conn);
    // The objects took the values before the engine refused them: they go back to what is
    // stored. A group of writes does this once for all when it fails; a write its caller
    // cancelled keeps them, for the caller to write again.
    if (failed != kCorvexUtilCancelled && state().groupDepth == 0)
        ::resyncCaches();
    return failed;
}

corvex::EntityList entitiesOf(const CorvexObjectList& objects)
{
    // Null objects are dropped but objects without a key stay. The list can be shorter than the
    // input, so its positions must not be matched with those of `objects`.
    corvex::EntityList rows;
    rows.reserve(objects.size());
    for (const CorvexObjectPtr& o : objects) {
        if (o)
            rows.push_back(o->dbEntity());
    }
    return rows;
}

// Used for updates and removals, which find their row by key: an object that has none was never
// stored and is left out without an error.
corvex::EntityList keyedEntitiesOf(const CorvexObjectList& objects)
{
    corvex::EntityList rows;
    rows.reserve(objects.size());
    for (const CorvexObjectPtr& o : objects) {
        if (o && o->isValid())
            rows.push_back(o->dbEntity());
    }
    return rows;
}

} // namespace corvexmanager

namespace {

bool isMainKind(int type)
{
    // Relies on the main types being the unbroken run 1 to 5, as do the loops that count from the
    // file type to the event type.
    return type >= kCorvexFileObjectType && type <= kCorvexEventObjectType;
}

bool isDetailKind(int type)
{
    // The detail types are 6 to 10 and 12; 11 is no type of this layer.
    return (type >= kCorvexFileInfoObjectType && type <= kCorvexTemplateInfoObjectType) || type == kCorvexFaceInfoObjectType;
}

qint64 integerOr0(const QVariant& v)
{
    // No value, or one that is not a whole number, counts as 0. The largest key of an empty table
    // thus becomes 0 and the first new key 1.
    qint64 n = 0;
    return corvexkey::toInt64(v, &n) ? n : 0;
}

// Detail rows keyed like a new main object can only be left over from a removed one whose
// key is now given again; they must not attach to the new object, so they go first.
int purgeLeftoverDetailRows(int type, qint64 firstKey, const CorvexObjectList& objects,
                            const corvex::CorvexEventWaitHandle* wait)
{
    static const int kFileDetails[] = {kCorvexFileInfoObjectType, kCorvexImageInfoObjectType, kCorvexMovieInfoObjectType,
                                       kCorvexPdfInfoObjectType, kCorvexTemplateInfoObjectType};
    static const int kFaceDetails[] = {kCorvexFaceInfoObjectType};
    // Persons, event masters and events have no detail tables, so the span stays empty for them
    // and the loop does nothing.
    std::span<const int> details;
    if (type == kCorvexFileObjectType)
        details = kFileDetails;
    else if (type == kCorvexFaceObjectType)
        details = kFaceDetails;
    for (int detail : details) {
        QVariant max;
        if (int rc = getMaxPrimaryKey(&max, detail); rc != kCorvexUtilSuccess)
            return rc;
        // A cheap way out for the usual case. If the new keys start at 42 and the largest detail
        // key is 41, no leftover can match; if it is 45, rows with the new objects' keys are
        // removed.
        if (integerOr0(max) < firstKey)
            continue;
        corvex::EntityList rows;
        for (const CorvexObjectPtr& o : objects) {
            // The objects must have their new keys by now, as the rows to remove are made from
            // them.
            if (o)
                rows.push_back(CorvexUtilFactory::createEntityWithType(detail, o->primaryKey()));
        }
        if (int rc = removeEntities(rows, detail, wait); rc != kCorvexUtilSuccess)
            return rc;
    }
    return kCorvexUtilSuccess;
}

// Swaps the given containers with the cached ones. Empty containers clear the caches, loaded ones
// replace them, and either way the old contents end up with the caller. Their destructors then run
// after the locks are released, which matters when a large library's objects go away.
void clearCaches(ObjectDictionary* files, ObjectDictionary* persons, ObjectDictionary* faces,
                 ObjectDictionary* masters, ObjectDictionary* events, corvex::EntityList* relations)
{
    State& s = state();
    // The relation lock first, then one kind's lock at a time.
    std::lock_guard relationGuard(s.eventRelationLock);
    s.eventRelations.swap(*relations);
    const std::pair<int, ObjectDictionary*> kinds[] = {{kCorvexFileObjectType, files},
                                                       {kCorvexPersonObjectType, persons},
                                                       {kCorvexFaceObjectType, faces},
                                                       {kCorvexEventMasterObjectType, masters},
                                                       {kCorvexEventObjectType, events}};
    for (const auto& [type, dict] : kinds) {
        // The kinds are changed one after another, so a reader on another thread can meet a new
        // file cache beside an old person cache. A caller that needs all of them to agree uses
        // holdCaches.
        std::lock_guard guard(*masterSyncObjectForEntityType(type));
        masterDictionaryForObjectType(type)->swap(*dict);
    }
}

} // namespace

int CorvexUtilManager::openManagerWithPath(const QString& imageDatabasePath)
{
    State& s = state();
    std::lock_guard life(s.lifeLock);
    // An open manager is not switched to another path; it has to be closed first.
    if (s.isOpen)
        return kCorvexUtilFailure;
    auto conn = std::make_shared<corvex::DataBaseConnection>();
    {
        std::lock_guard guard(s.connectionLock);
        s.connection = conn;
    }
    const int rc = conn->openConnectionWithPath(imageDatabasePath);
    // Only negative codes stop the opening; a non-negative answer other than OK still opens the
    // manager.
    if (rc < 0)
        return mapResult(rc, conn);
    ObjectDictionary files, persons, faces, masters, events;
    corvex::EntityList relations;
    // Opening just empties the caches. The rows are read by loadAdvancedCorvexObjects, which has
    // to be called afterwards.
    clearCaches(&files, &persons, &faces, &masters, &events, &relations);
    s.isOpen = true;
    return kCorvexUtilSuccess;
}

void CorvexUtilManager::closeManager()
{
    State& s = state();
    std::lock_guard life(s.lifeLock);
    // Lowered first, so calls that begin from here on are refused while the connection is being
    // taken away.
    s.isOpen = false;
    std::shared_ptr<corvex::DataBaseConnection> conn;
    {
        std::lock_guard guard(s.connectionLock);
        // Taken out under the lock but closed outside it, so other threads can still ask for the
        // connection or the last error, and get null for the connection, while the closing runs.
        conn.swap(s.connection);
    }
    if (conn)
        conn->closeConnection();
    ObjectDictionary files, persons, faces, masters, events;
    corvex::EntityList relations;
    clearCaches(&files, &persons, &faces, &masters, &events, &relations);
    // The old caches go away here, outside every lock.
}

int CorvexUtilManager::executeVacuumWithPath(const QString& databasePath)
{
    // Held for the whole run, so no write that goes through this lock can overlap it.
    std::lock_guard write(state().writeLock);
    if (!isOpen())
        return kCorvexUtilFailure;
    auto conn = connection();
    if (!conn)
        return kCorvexUtilFailure;
    const int rc = conn->executeVacuumWithPath(databasePath);
    // A non-negative engine answer goes back unchanged, because mapResult would turn a positive
    // one into a failure.
    if (rc >= 0)
        return rc;
    return mapResult(rc, conn);
}

int CorvexUtilManager::checkIntegrity()
{
    auto conn = connection();
    if (!conn)
        return kCorvexUtilFailure;
    // As with the vacuum, a non-negative result is the engine's own and is not mapped to a
    // CorvexUtilResult.
    const int rc = conn->checkIntegrity();
    return rc >= 0 ? rc : mapResult(rc, conn);
}

void CorvexUtilManager::holdWritesUntilChecked()
{
    // Does nothing when no connection is there; there is no result to tell the caller so.
    if (const auto conn = connection())
        conn->holdWritesUntilChecked();
}

int CorvexUtilManager::checkHeldWrites()
{
    auto conn = connection();
    if (!conn)
        return kCorvexUtilFailure;
    const int rc = conn->checkHeldWrites();
    return rc >= 0 ? rc : mapResult(rc, conn);
}

QString CorvexUtilManager::openNotice()
{
    const auto conn = connection();
    return conn ? conn->openNotice() : QString();
}

corvex::CorvexError CorvexUtilManager::lastEngineError()
{
    State& s = state();
    std::lock_guard guard(s.connectionLock);
    return s.lastError;
}

// Reads a whole table into a dictionary of new objects. The given dictionary is touched only after
// the rows were read, so a failure or a cancel leaves it as it was; on success its old contents
// are replaced, not added to.
int CorvexUtilManager::createCorvexObjectDictionary(QHash<qint64, CorvexObjectPtr>* dictionary, int entityType,
                                                    const corvex::CorvexEventWaitHandle* wait)
{
    corvex::EntityList rows;
    if (int rc = getEntities(&rows, entityType, wait); rc != kCorvexUtilSuccess)
        return rc;
    // The key of every main kind is its row's key column: read once, from the fresh row. A
    // large library's objects are made on a few threads (each costs processor time of its own,
    // see the engine's long reads), and put in the dictionary in row order.
    std::vector<qint64> keys(rows.size());
    std::vector<CorvexObjectPtr> objects(rows.size());
    // Each part writes only the slots of its own index range, and both vectors have their full
    // size beforehand, so the threads need no lock. A row without a whole-number key leaves its
    // slot null.
    const auto make = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const corvex::EntityPtr& row = rows[i];
            if (row && corvexkey::toInt64(row->primaryKeyValue(), &keys[i]))
                objects[i] = CorvexUtilFactory::createCorvexObjectWithEntity(row);
        }
    };
    platform::runInParts(rows.size(), 32768, 4, make);
    QHash<qint64, CorvexObjectPtr> dict;
    dict.reserve(qsizetype(rows.size()));
    // Done on one thread, as QHash does not allow writing from several. If two rows had one key,
    // the later row would win.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (objects[i])
            dict.insert(keys[i], std::move(objects[i]));
    }
    if (dictionary)
        dictionary->swap(dict);
    return kCorvexUtilSuccess;
}

// Takes the write lock, the relation lock and the five kind locks together, so the caches stand
// still and agree until releaseCaches. std::lock backs off and tries again rather than wait while
// holding some, so it cannot deadlock with a thread that takes them in another order.
void CorvexUtilManager::holdCaches()
{
    State& s = state();
    std::lock(s.writeLock, s.eventRelationLock, s.fileLock, s.personLock, s.faceLock, s.eventMasterLock, s.eventLock);
}

// Must be called once for each holdCaches, on the same thread, since a mutex may be unlocked only
// by the thread that owns it.
void CorvexUtilManager::releaseCaches()
{
    State& s = state();
    s.eventLock.unlock();
    s.eventMasterLock.unlock();
    s.faceLock.unlock();
    s.personLock.unlock();
    s.fileLock.unlock();
    s.eventRelationLock.unlock();
    s.writeLock.unlock();
}

quint64 CorvexUtilManager::fileRowWrites()
{
    return s_fileRowWrites.load();
}

int CorvexUtilManager::visitAllRows(int objectType, const corvex::RowTap& tap)
{
    // Main kinds only. The rows come straight from the engine and not from the caches, so this
    // works without loading first.
    if (!isMainKind(objectType))
        return kCorvexUtilFailure;
    auto conn = connection();
    if (!conn)
        return noConnection();
    return mapResult(conn->visitAllRows(objectType, tap, nullptr), conn);
}

// Builds five new dictionaries and the relation list on the side and swaps them in at the end. A
// failure or a cancel halfway returns early and leaves the caches as they were. The objects are
// new ones: pointers taken before a reload no longer belong to the cache.
int CorvexUtilManager::loadAdvancedCorvexObjects(const ICorvexCancel* cancel)
{
    if (!isOpen())
        return kCorvexUtilFailure;
    State& s = state();
    std::lock_guard life(s.lifeLock);
    const corvex::CorvexEventWaitHandle* wait = waitHandleOf(cancel);
    ObjectDictionary dicts[5];
    // Type 1 goes to slot 0 and type 5 to slot 4; the swap below relies on that order.
    for (int type = kCorvexFileObjectType; type <= kCorvexEventObjectType; ++type) {
        if (int rc = createCorvexObjectDictionary(&dicts[type - 1], type, wait); rc != kCorvexUtilSuccess)
            return rc;
    }
    corvex::EntityList relations;
    if (int rc = getEntities(&relations, kCorvexEventRelationType, wait); rc != kCorvexUtilSuccess)
        return rc;
    clearCaches(&dicts[0], &dicts[1], &dicts[2], &dicts[3], &dicts[4], &relations);
    return kCorvexUtilSuccess;
}

// Hands out the cached objects themselves, in the hash's own order. The list shares ownership, so
// it stays usable after the lock is gone, though the objects can change or leave the cache
// meanwhile. A closed manager gives none; a type without a cache gives an empty list and success.
int CorvexUtilManager::getAdvancedCorvexObjects(OptionalCorvexObjectList* objects, int objectType)
{
    if (objects)
        objects->reset();
    if (!isOpen())
        return kCorvexUtilFailure;
    CorvexObjectList list;
    if (CorvexObjectCache* cache = masterDictionaryForObjectType(objectType)) {
        // Taken under the kind's lock: another thread may be adding to the cache.
        std::lock_guard guard(*masterSyncObjectForEntityType(objectType));
        const ObjectDictionary& dict = cache->objects();
        list.reserve(std::size_t(dict.size()));
        for (auto it = dict.cbegin(); it != dict.cend(); ++it)
            list.push_back(it.value());
    }
    if (objects)
        *objects = std::move(list);
    return kCorvexUtilSuccess;
}

// Like getAdvancedCorvexObjects but without a shared pointer copy for each object. The kind's lock
// is held while `visit` runs, and that is what keeps the plain pointers alive: they must not be
// kept after it returns, and `visit` must not wait for a thread that needs this lock.
int CorvexUtilManager::visitAdvancedCorvexObjects(int objectType,
                                                  const std::function<void(const std::vector<CorvexObject*>&)>& visit)
{
    if (!isOpen())
        return kCorvexUtilFailure;
    std::vector<CorvexObject*> list;
    CorvexObjectCache* cache = masterDictionaryForObjectType(objectType);
    if (!cache) {
        // A type without a cache is still visited once, with an empty list, so the callback can
        // count on being called when the result is success.
        visit(list);
        return kCorvexUtilSuccess;
    }
    std::lock_guard guard(*masterSyncObjectForEntityType(objectType));
    const ObjectDictionary& dict = cache->objects();
    list.reserve(std::size_t(dict.size()));
    for (auto it = dict.cbegin(); it != dict.cend(); ++it)
        list.push_back(it.value().get());
    visit(list);
    return kCorvexUtilSuccess;
}

int CorvexUtilManager::addCorvexObjects(const CorvexObjectList& objects, int objectType, const ICorvexCancel* cancel)
{
    std::lock_guard write(state().writeLock);
    if (!isOpen())
        return kCorvexUtilFailure;
    const corvex::CorvexEventWaitHandle* wait = waitHandleOf(cancel);
    // Main objects get new keys and enter the cache, while detail objects are keyed like their
    // main object and have no cache.
    if (isMainKind(objectType))
        return addAdvancedCorvexObjects(objects, objectType, wait);
    if (isDetailKind(objectType))
        return addDetailInfoCorvexObjects(objects, objectType, wait);
    return kCorvexUtilFailure;
}

int CorvexUtilManager::addAdvancedCorvexObjects(const CorvexObjectList& objects, int entityType,
                                                const corvex::CorvexEventWaitHandle* wait)
{
    bool given = false;
    // Feeds the whole list as a single batch. It is copied because the batch loop moves the
    // pointers out, and the caller's list has to stay whole.
    return addAdvancedCorvexObjectsInBatches(
        [&](CorvexObjectList* batch) {
            if (std::exchange(given, true))
                return false;
            *batch = objects;
            return true;
        },
        entityType, wait);
}

// `next` fills the empty list it is given and returns false when there is nothing more; a list
// filled in the call that returns false is ignored. It runs under the write lock and the kind's
// lock, so it must not wait for a thread that needs either. An empty batch with true simply asks
// again.
int CorvexUtilManager::addCorvexObjectsInBatches(const std::function<bool(CorvexObjectList*)>& next, int objectType)
{
    std::lock_guard write(state().writeLock);
    if (!isOpen() || !isMainKind(objectType))
        return kCorvexUtilFailure;
    return addAdvancedCorvexObjectsInBatches(next, objectType, nullptr);
}

// For each batch: leave out null and keyed objects, give the rest keys, write their rows. When the
// batches end, the written objects enter the cache together. `added` and `keys` run in parallel,
// entry i of one belonging to entry i of the other, so they must grow by the same count.
int CorvexUtilManager::addAdvancedCorvexObjectsInBatches(const std::function<bool(CorvexObjectList*)>& next,
                                                         int entityType, const corvex::CorvexEventWaitHandle* wait)
{
    CorvexObjectCache* dict = masterDictionaryForObjectType(entityType);
    std::recursive_mutex* lock = masterSyncObjectForEntityType(entityType);
    const corvex::TableSpec* spec = corvex::tableSpecForType(entityType);
    if (!dict || !lock || !spec)
        return kCorvexUtilFailure;
    int result = kCorvexUtilSuccess;
    // Key assignment, engine adds and cache insert under the one lock: keys stay unique. The
    // cache takes the objects once all are written.
    std::lock_guard guard(*lock);
    CorvexObjectList added;
    std::vector<qint64> keys;
    CorvexObjectList batch;
    while (next(&batch)) {
        // Each object's row is taken once, for its key's test, its new key and the engine: a
        // first start adds a hundred thousand, and every read of a property takes two locks.
        CorvexObjectList kept;
        corvex::EntityList rows;
        kept.reserve(batch.size());
        rows.reserve(batch.size());
        for (CorvexObjectPtr& o : batch) {
            if (!o)
                continue;
            corvex::EntityPtr row = o->dbEntity();
            // A row of the kind's table has its key in the key column (the object's isValid()).
            const bool valid = row && row->entityType() == entityType
                ? row->withValues([&](const QVariant* values) { return values[spec->keyIndex].isValid(); })
                : o->isValid();
            // A key means the object is stored already. It is passed over while the others are
            // still added, and the final result is then Skipped instead of Success, even if
            // nothing was left to add.
            if (valid) {
                result = kCorvexUtilSkipped;
                continue;
            }
            kept.push_back(std::move(o));
            rows.push_back(std::move(row));
        }
        // The kept pointers were moved out; this drops the skipped ones, so `next` starts from an
        // empty list.
        batch.clear();
        if (kept.empty())
            continue;
        qint64 first = 0;
        if (int rc = addWithNewKeys(kept, rows, entityType, wait, &first); rc != kCorvexUtilSuccess)
            return rc;
        // Repeats the numbering of addWithNewKeys: with first = 42, three objects have 42, 43 and
        // 44. The next batch reads the largest key again after these rows were written and goes on
        // from 45.
        for (std::size_t i = 0; i < kept.size(); ++i)
            keys.push_back(first + qint64(i));
        if (added.empty())
            added.swap(kept);
        else
            std::move(kept.begin(), kept.end(), std::back_inserter(added));
    }
    // Reserved for the old and new objects together, so the inserts do not make the hash grow
    // again and again.
    dict->reserve(dict->objects().size() + qsizetype(added.size()));
    for (std::size_t i = 0; i < added.size(); ++i)
        dict->insert(keys[i], std::move(added[i]));
    return result;
}

// Numbers the objects from the table's largest key plus one, clears leftover detail rows and
// writes the rows. `objects` and `rows` must match by position and hold no null object. The caller
// must keep others from adding to the table meanwhile, or two adds could read the same largest
// key.
int CorvexUtilManager::addWithNewKeys(const CorvexObjectList& objects, const corvex::EntityList& rows, int entityType,
                                      const corvex::CorvexEventWaitHandle* wait, qint64* first)
{
    QVariant max;
    if (int rc = getMaxPrimaryKey(&max, entityType); rc != kCorvexUtilSuccess)
        return rc;
    *first = integerOr0(max) + 1;
    const corvex::TableSpec* spec = corvex::tableSpecForType(entityType);
    {
        // The key column's write count moves once for all: the objects are in no cache yet.
        corvex::WriteBatch batch;
        qint64 next = *first;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // A row of the kind's table takes its key in the key column (the object's setPrimaryKey).
            if (spec && rows[i] && rows[i]->entityType() == entityType)
                rows[i]->setValue(spec->keyIndex, QVariant(qlonglong(next)), &batch);
            else
                objects[i]->setPrimaryKey(QVariant(qlonglong(next)));
            ++next;
        }
    }
    // Has to stand between the two steps around it: it needs the keys just given, and it must be
    // done before the new main rows exist that old details could attach to.
    if (int rc = purgeLeftoverDetailRows(entityType, *first, objects, wait); rc != kCorvexUtilSuccess)
        return rc;
    return addEntities(rows, entityType, wait);
}

// Writes rows without touching a cache. With autoIncrement the objects get new keys, whatever they
// held before; without it the rows go to the engine as they are, so their keys must be set
// already.
int CorvexUtilManager::addCorvexObjectsWithEntityType(const CorvexObjectList& objects, int entityType,
                                                      const corvex::CorvexEventWaitHandle* wait, bool autoIncrement)
{
    if (objects.empty())
        return kCorvexUtilSuccess;
    if (autoIncrement) {
        CorvexObjectList given;
        corvex::EntityList rows;
        for (const CorvexObjectPtr& o : objects) {
            // Nulls are dropped from both lists in one step, which keeps the positions matched as
            // addWithNewKeys requires.
            if (o) {
                given.push_back(o);
                rows.push_back(o->dbEntity());
            }
        }
        qint64 first = 0;
        return addWithNewKeys(given, rows, entityType, wait, &first);
    }
    return addEntities(entitiesOf(objects), entityType, wait);
}

int CorvexUtilManager::removeCorvexObjects(const CorvexObjectList& objects, int objectType, const ICorvexCancel* cancel)
{
    return removeCorvexObjects(objects, objectType, false, cancel);
}

// With detailScope, the detail rows of files or faces are removed along with them; for other types
// the flag changes nothing.
int CorvexUtilManager::removeCorvexObjects(const CorvexObjectList& objects, int objectType, bool detailScope,
                                           const ICorvexCancel* cancel)
{
    std::lock_guard write(state().writeLock);
    if (!isOpen())
        return kCorvexUtilFailure;
    const corvex::CorvexEventWaitHandle* wait = waitHandleOf(cancel);
    // Details go first: if their removal fails, the main rows are still there and no detail is
    // left without its owner.
    if (detailScope && objectType == kCorvexFileObjectType) {
        if (int rc = removeFileObjectInfosOnFileObjects(objects, wait); rc != kCorvexUtilSuccess)
            return rc;
    } else if (detailScope && objectType == kCorvexFaceObjectType) {
        if (int rc = removeFaceObjectInfoOnFaceObjects(objects, wait); rc != kCorvexUtilSuccess)
            return rc;
    }
    if (isMainKind(objectType))
        return removeAdvancedCorvexObjects(objects, objectType, wait);
    if (isDetailKind(objectType))
        return removeDetailInfoCorvexObjects(objects, objectType, wait);
    return kCorvexUtilFailure;
}

int CorvexUtilManager::removeAdvancedCorvexObjects(const CorvexObjectList& objects, int entityType,
                                                   const corvex::CorvexEventWaitHandle* wait)
{
    CorvexObjectCache* dict = masterDictionaryForObjectType(entityType);
    std::recursive_mutex* lock = masterSyncObjectForEntityType(entityType);
    if (!dict || !lock)
        return kCorvexUtilFailure;
    std::lock_guard guard(*lock);
    // The engine comes first and the cache follows only on success, so an object whose row could
    // not be removed stays cached. The kind's lock is held over both steps, so other threads do
    // not see the cache between them.
    if (int rc = removeCorvexObjectsWithEntityType(objects, entityType, wait); rc != kCorvexUtilSuccess)
        return rc;
    for (const CorvexObjectPtr& o : objects) {
        qint64 key;
        if (o && corvexkey::toInt64(o->primaryKey(), &key))
            dict->remove(key);
    }
    return kCorvexUtilSuccess;
}

int CorvexUtilManager::removeCorvexObjectsWithEntityType(const CorvexObjectList& objects, int entityType,
                                                         const corvex::CorvexEventWaitHandle* wait)
{
    // An object without a key has no row to remove.
    const corvex::EntityList rows = keyedEntitiesOf(objects);
    // A list with no keyed object is success without an engine call.
    if (rows.empty())
        return kCorvexUtilSuccess;
    return removeEntities(rows, entityType, wait);
}

int CorvexUtilManager::updateCorvexObjects(const CorvexObjectList& objects, int objectType, const ICorvexCancel* cancel)
{
    std::lock_guard write(state().writeLock);
    if (!isOpen())
        return kCorvexUtilFailure;
    // Refuses relation rows and unknown types, which updateCorvexObjectsWithEntityType does not
    // check itself.
    if (!isMainKind(objectType) && !isDetailKind(objectType))
        return kCorvexUtilFailure;
    // No cache work is needed on success: cached objects are changed in place and carry the new
    // values already.
    return updateCorvexObjectsWithEntityType(objects, objectType, waitHandleOf(cancel));
}

// Stores detail objects whether or not their rows exist: the missing rows are added first, then
// the remaining objects are written as updates. With keys 7 and 8 and a stored row for 8, object 7
// is added and object 8 updated. Objects without a key are left out of the update.
int CorvexUtilManager::addOrUpdateDetailInfoCorvexObjects(const CorvexObjectList& objects, int objectType,
                                                          const ICorvexCancel* cancel)
{
    std::lock_guard write(state().writeLock);
    if (!isOpen() || !isDetailKind(objectType))
        return kCorvexUtilFailure;
    const corvex::CorvexEventWaitHandle* wait = waitHandleOf(cancel);
    CorvexObjectList fresh;
    if (int rc = addMissingDetailRows(objects, objectType, wait, &fresh); rc != kCorvexUtilSuccess)
        return rc;
    // By key: of two objects with one key, the update would have left the added one's values.
    QSet<qint64> added;
    for (const CorvexObjectPtr& o : fresh)
        added.insert(integerOr0(o->primaryKey()));
    CorvexObjectList stored;
    for (const CorvexObjectPtr& o : objects) {
        qint64 key;
        if (o && corvexkey::toInt64(o->primaryKey(), &key) && !added.contains(key))
            stored.push_back(o);
    }
    return updateCorvexObjectsWithEntityType(stored, objectType, wait);
}

namespace {

// The caches and the relation list made to agree with the engine's rows: kept objects take
// their stored values, objects without a row leave, rows without an object get a new one.
int resyncCaches()
{
    State& s = state();
    // Everything is read before anything is changed, so a failed read leaves the caches and the
    // relation list alone.
    corvex::EntityList rows[5], relations;
    for (int type = kCorvexFileObjectType; type <= kCorvexEventObjectType; ++type) {
        if (int rc = getEntities(&rows[type - 1], type, nullptr); rc != kCorvexUtilSuccess)
            return rc;
    }
    if (int rc = getEntities(&relations, kCorvexEventRelationType, nullptr); rc != kCorvexUtilSuccess)
        return rc;
    {
        std::lock_guard relationGuard(s.eventRelationLock);
        s.eventRelations.swap(relations);
    }
    for (int type = kCorvexFileObjectType; type <= kCorvexEventObjectType; ++type) {
        // Starts as the stored rows by key; what is still in it after the pass over the cache are
        // the rows that have no object yet.
        QHash<qint64, corvex::EntityPtr> stored;
        for (const corvex::EntityPtr& row : rows[type - 1]) {
            qint64 key;
            if (row && corvexkey::toInt64(row->primaryKeyValue(), &key))
                stored.insert(key, row);
        }
        std::lock_guard guard(*masterSyncObjectForEntityType(type));
        CorvexObjectCache* dict = masterDictionaryForObjectType(type);
        // With keys 1, 2 and 3 cached and 2, 3 and 4 stored, object 1 leaves, 2 and 3 take their
        // stored values, and 4 is left over for the loop below.
        dict->removeIf([&](qint64 key, const CorvexObjectPtr& object) {
            const corvex::EntityPtr row = stored.take(key);
            if (!row)
                return true;
            // The values are set on the existing object instead of replacing it, so pointers held
            // elsewhere show the stored values too.
            object->dbEntity()->setValues(row->values());
            return false;
        });
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            if (CorvexObjectPtr object = CorvexUtilFactory::createCorvexObjectWithEntity(it.value()))
                dict->insert(it.key(), std::move(object));
        }
    }
    return kCorvexUtilSuccess;
}

} // namespace

// Runs `body` as one engine transaction under the write lock. The calls inside take that lock
// again on the same thread, so it has to be recursive. The body must answer Success for its writes
// to stay; any other answer fails the group, Skipped included, though it is a kind of success
// elsewhere.
int CorvexUtilManager::runInOneTransaction(const std::function<int()>& body, bool redoable)
{
    if (!isOpen() || !body)
        return kCorvexUtilFailure;
    State& s = state();
    std::lock_guard write(s.writeLock);
    auto conn = connection();
    if (!conn)
        return noConnection();
    int answer = kCorvexUtilSuccess;
    auto run = [&] {
        // Kept outside the lambda, because the engine sees only OK or error and the body's exact
        // code would be lost.
        answer = body();
        return answer == kCorvexUtilSuccess ? int(corvex::kCorvexOK) : int(corvex::kCorvexError);
    };
    // The depth needs no lock of its own here, as it is read and changed under the write lock.
    // `redoable` counts for the outermost group only.
    if (s.groupDepth > 0) {
        // Joins the outer group, which decides for both.
        ++s.groupDepth;
        const int rc = conn->runInOneTransaction(QStringLiteral("Writing catalog changes together"), run);
        --s.groupDepth;
        // An inner group does not read the caches back; the outer one does so once if it fails.
        return answer != kCorvexUtilSuccess ? answer : mapResult(rc, conn);
    }
    // While this is not 0, a failed update inside the group leaves the caches to the code below.
    s.groupDepth = 1;
    const int rc = conn->runInOneTransaction(QStringLiteral("Writing catalog changes together"), run, redoable);
    s.groupDepth = 0;
    if (rc == corvex::kCorvexOK)
        return kCorvexUtilSuccess;
    // Mapped before the reading back, so that the group's own error is recorded first.
    const int failed = mapResult(rc, conn);
    // The caches may hold what the engine has just taken back.
    resyncCaches();
    // The body's code wins over the engine's general one: a body that was cancelled gives
    // Cancelled here, although the engine was told of a plain error. If the body succeeded and the
    // engine still failed, the engine's result is returned.
    return answer != kCorvexUtilSuccess ? answer : failed;
}

int CorvexUtilManager::updateCorvexObjectsWithEntityType(const CorvexObjectList& objects, int entityType,
                                                         const corvex::CorvexEventWaitHandle* wait)
{
    const corvex::EntityList rows = keyedEntitiesOf(objects);
    if (rows.empty())
        return kCorvexUtilSuccess;
    // No column list is given, so the choice of columns is left to the engine call.
    return updateEntities(rows, entityType, nullptr, wait);
}

// Splits candidates by whether the engine has a row with their key. With candidates 3, 5 and 9 and
// rows for 3 and 9, `exist` gives 3 and 9, and its opposite gives 5. Candidates that are null or
// have no whole-number key appear in neither answer. On failure `out` stays none, which differs
// from an empty answer.
int CorvexUtilManager::getCorvexObjectsWithEntityType(OptionalCorvexObjectList* out, int entityType,
                                                      const CorvexObjectList& candidates, bool exist,
                                                      const corvex::CorvexEventWaitHandle* wait)
{
    if (out)
        out->reset();
    auto conn = connection();
    if (!conn)
        return kCorvexUtilFailure;
    int keyIndex = 0;
    if (int rc = conn->getPrimaryColumnIndex(&keyIndex, entityType); rc != corvex::kCorvexOK)
        return mapResult(rc, conn);

    corvex::EntityList rows;
    QHash<qint64, CorvexObjectPtr> byKey;
    for (const CorvexObjectPtr& c : candidates) {
        qint64 key;
        if (!c || !corvexkey::toInt64(c->primaryKey(), &key))
            continue;
        rows.push_back(c->dbEntity());
        // Of several candidates with one key the last is kept, so a missing key is reported once.
        byKey.insert(key, c);
    }
    // Only the key is needed to tell whether a row exists, so the other columns are not asked for.
    const corvex::ColumnIndexes keyOnly{keyIndex};
    corvex::EntityList found;
    const int rc = mapResult(conn->getEntities(&found, entityType, &keyOnly, rows, keyIndex, wait), conn);
    if (rc != kCorvexUtilSuccess)
        return rc;
    CorvexObjectList result;
    if (exist) {
        // The answer holds the caller's own objects, not new ones made from the rows, in the order
        // the engine found them.
        for (const corvex::EntityPtr& row : found) {
            const auto it = byKey.constFind(integerOr0(row->primaryKeyValue()));
            if (it != byKey.cend())
                result.push_back(it.value());
        }
    } else {
        // What remains after the found keys are struck out is missing from the table; it comes in
        // the hash's order, not the candidates'.
        for (const corvex::EntityPtr& row : found)
            byKey.remove(integerOr0(row->primaryKeyValue()));
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
            result.push_back(it.value());
    }
    if (out)
        *out = std::move(result);
    return rc;
}

std::shared_ptr<ICorvexCancel> CorvexUtilManager::createICorvexCancel()
{
    // This is the class that waitHandleOf recognises; a cancel object of another class would not
    // stop an engine call.
    return std::make_shared<CorvexCancel>();
}

void CorvexUtilManager::releaseICorvexCancel(std::shared_ptr<ICorvexCancel>& cancel)
{
    // Drops the caller's share and nulls its pointer; the object lives on while someone else holds
    // it.
    cancel.reset();
}

// Reads the row from the engine, past the caches, and wraps it in a new object. Changes to that
// object do not show in the cached one with the same key. A missing row is success with a null
// object, so the caller has to test both.
int CorvexUtilManager::getCorvexObject(CorvexObjectPtr* object, int entityType, const QVariant& key)
{
    if (object)
        object->reset();
    if (!isOpen())
        return kCorvexUtilFailure;
    // No row can be made for an unknown type, which is how such a type is refused here.
    const corvex::EntityPtr probe = CorvexUtilFactory::createEntityWithType(entityType, key);
    if (!probe)
        return kCorvexUtilFailure;
    corvex::EntityList rows;
    if (int rc = getEntitiesByPrimaryKeys(&rows, entityType, {probe}, nullptr); rc != kCorvexUtilSuccess)
        return rc;
    if (object && !rows.empty())
        *object = CorvexUtilFactory::createCorvexObjectWithEntity(rows.front());
    return kCorvexUtilSuccess;
}

// Writes the object's row as it stands: no key is given and the cache does not learn of it, unlike
// addCorvexObjects. The caller sets the key beforehand and picks the type that fits the row.
int CorvexUtilManager::addCorvexObject(const CorvexObjectPtr& object, int entityType)
{
    std::lock_guard write(state().writeLock);
    if (!isOpen() || !object)
        return kCorvexUtilFailure;
    return addEntities({object->dbEntity()}, entityType, nullptr);
}

int CorvexUtilManager::removeCorvexObject(const CorvexObjectPtr& object, int entityType)
{
    std::lock_guard write(state().writeLock);
    if (!isOpen() || !object)
        return kCorvexUtilFailure;
    // Removes the engine's row alone; a cached object with this key stays in its cache.
    return removeEntities({object->dbEntity()}, entityType, nullptr);
}

int CorvexUtilManager::updateCorvexObject(const CorvexObjectPtr& object, int entityType)
{
    std::lock_guard write(state().writeLock);
    if (!isOpen() || !object)
        return kCorvexUtilFailure;
    // A failure outside a group, other than a cancel, makes updateEntities read the caches back
    // from the engine.
    return updateEntities({object->dbEntity()}, entityType, nullptr, nullptr);
}
