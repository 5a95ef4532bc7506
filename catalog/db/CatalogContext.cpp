// The catalog connection, the write gate, the shared tables and the first values of new
// records (written through the recording setters, so that they stand in the change set of
// the running operation).
#include "catalog/db/CatalogContext.h"

#include "catalog/db/CorvexEventMasterObjectExtension.h"
#include "catalog/db/CorvexEventObjectExtension.h"
#include "catalog/db/CorvexFaceObjectExtension.h"
#include "catalog/db/CorvexFaceObjectInfoExtension.h"
#include "catalog/db/CorvexPersonObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/FacadeSupport.h"
#include "catalog/objects/CorvexEventMasterObject.h"
#include "catalog/objects/CorvexEventObject.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "platform/corvex/CommonBaseTableEntity.h"

#include <atomic>
#include <future>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// Set on the thread that loads the catalog: it does not wait for itself.
thread_local bool t_onCatalogLoader = false;

std::atomic<bool> s_holdLoads{false};
std::atomic<int> s_heldLoads{0};

} // namespace

void LoadedFileRows::append(const QVariant& folder, const QVariant& name, const QVariant& updated,
                            const QVariant& size, qint64 type, qint64 state)
{
    const qsizetype at = m_text.size();
    const qsizetype pathLength = DBHelperUtility::appendFileHashString(&m_text, folder, name, updated, size);
    if (pathLength > 0)
        m_rows.push_back({at, m_text.size() - at, pathLength, type, state});
}

CatalogContext::~CatalogContext()
{
    if (m_checker.joinable())
        m_checker.join();
}

quint32 CatalogContext::open(const QString& path, const std::function<void()>& onLoaded)
{
    quint32 result = openConnection(path);
    if (result == kCatalogSuccess)
        result = CorvexUtilWrapper::loadObjects();
    // Damage that the load did not meet: the catalog opens as far as it can be read, takes no
    // more writes, and says so.
    if (result == kCatalogSuccess)
        CorvexUtilWrapper::checkIntegrity();
    if (result == kCatalogSuccess && onLoaded)
        onLoaded();
    finishOpening(result, path);
    return result;
}

quint32 CatalogContext::openConnection(const QString& path)
{
    const quint32 result = CorvexUtilWrapper::openDBWithImagePath(path);
    // Nothing is written before the file is known whole (a damaged one is left as it is).
    if (result == kCatalogSuccess)
        CorvexUtilWrapper::holdWritesUntilChecked();
    std::lock_guard guard(m_openLock);
    m_openNotice = CorvexUtilWrapper::openNotice();
    return result;
}

void CatalogContext::finishOpening(quint32 result, const QString& path)
{
    {
        std::lock_guard guard(m_openLock);
        m_open = result == kCatalogSuccess;
        m_openError = result == kCatalogSuccess ? QString() : CorvexUtilWrapper::lastErrorMessage();
        if (result != kCatalogSuccess && m_openError.isEmpty())
            m_openError = QStringLiteral("The catalog %1 could not be opened.").arg(path);
    }
    // Under the lock: a waiter that then destroys the context cannot do so before this is done.
    std::lock_guard guard(m_loadLock);
    m_loading = false;
    m_loaded.notify_all();
}

void CatalogContext::loadAside(const QString& dbPath, const std::function<void()>& afterLoad,
                               const std::function<void(const CorvexObjectList&, FileHashTable*)>& makePathTable)
{
    {
        std::lock_guard guard(m_loadLock);
        m_loading = true;
        m_loadAwaited = false;
    }
    {
        std::unique_lock tables(m_tableLock);
        m_pathTableLoading = true;
        m_pathTableKeptByScan = false;
    }
    {
        std::lock_guard rows(m_loadedRowsLock);
        m_loadedRowsPending = true;
        m_loadedRows.reset();
    }
    // The loader holds the object layer's caches from before this returns until they are
    // whole: whoever reads or writes them meanwhile waits at their locks.
    std::promise<void> held;
    std::future<void> holding = held.get_future();
    const auto load = [this, dbPath, afterLoad, makePathTable](std::promise<void>* caches) {
        const bool outer = std::exchange(t_onCatalogLoader, true);
        quint32 result;
        {
            FileHashTable table; // the one replaced goes away outside every lock
            std::unique_lock tables(m_tableLock, std::defer_lock);
            std::lock_guard detail(m_detailInfoLock);
            struct Hold {
                Hold() { CorvexUtilWrapper::holdCaches(); }
                ~Hold() { CorvexUtilWrapper::releaseCaches(); }
            } hold;
            if (caches)
                caches->set_value();
            // First the file records in one read of the few columns the start-up scan
            // compares, for the scan: an unchanged library is told from them while the
            // records' objects are still being made. The load's own read gives the verdict.
            using Row = corvex::CommonBaseTableEntity;
            LoadedFileRows rows;
            rows.writesBefore = CorvexUtilWrapper::fileRowWrites();
            corvex::RowTap tap;
            tap.columns = {Row::kFileName, Row::kFolderPath, Row::kFiletype, Row::kFilesize, Row::kUpdateDateTime,
                           Row::kFileState};
            tap.row = [&rows](const QVariant* v) {
                rows.append(v[1], v[0], v[4], v[3], facade::intOf(v[2]), facade::intOf(v[5]));
            };
            // Counted as held before the rows go: a scan they tell may end at once.
            bool heldForTests = false;
            tap.done = [this, &rows, &heldForTests] {
                if (s_holdLoads.load()) {
                    heldForTests = true;
                    ++s_heldLoads;
                }
                std::lock_guard guard(m_loadedRowsLock);
                m_loadedRows = std::move(rows);
                m_loadedRowsPending = false;
                m_loadedRowsRead.notify_all();
            };
            // The rows' values are made beside the load of the objects, which needs nothing of
            // them: only the stepping is on the first screen's way.
            tap.aside = true;
            CorvexUtilWrapper::visitAllRows(kCorvexFileObjectType, tap);
            if (s_holdLoads.load())
                tap.join();
            if (heldForTests) {
                std::unique_lock guard(m_loadLock);
                m_loaded.wait(guard, [this] { return m_loadAwaited; });
                --s_heldLoads;
            }
            // The whole check comes later (checkAside), off the start's way; a write of
            // `afterLoad` makes it first.
            result = CorvexUtilWrapper::loadObjects();
            tap.join();
            {
                // A read that failed hands over nothing.
                std::lock_guard guard(m_loadedRowsLock);
                if (result != kCatalogSuccess)
                    m_loadedRows.reset();
                m_loadedRowsPending = false;
                m_loadedRowsRead.notify_all();
            }
            if (result == kCatalogSuccess && afterLoad)
                afterLoad();
            OptionalCorvexObjectList loaded;
            if (result == kCatalogSuccess && makePathTable
                && CorvexUtilWrapper::getObjects(&loaded, kCorvexFileObjectType) == kCatalogSuccess && loaded)
                makePathTable(*loaded, &table);
            tables.lock();
            if (result == kCatalogSuccess) {
                m_fileHashTable.swap(table);
                pathTableReplaced();
                // Kept by a scan that ended first, it is that scan's table already.
                m_pathTableFromLoad = !m_pathTableKeptByScan;
            }
            m_pathTableKeptByScan = false;
            m_pathTableLoading = false;
        }
        m_pathTableReady.notify_all();
        finishOpening(result, dbPath);
        t_onCatalogLoader = outer;
    };
    try {
        // Detached: its stack goes with its end, not when someone comes to join it. Nothing
        // of the context is touched after finishOpening lets the waiters go.
        std::thread(load, &held).detach();
    } catch (const std::system_error&) {
        load(nullptr);
        return;
    }
    holding.wait();
}

void CatalogContext::waitForLoad() const
{
    if (t_onCatalogLoader)
        return;
    std::unique_lock guard(m_loadLock);
    if (!m_loadAwaited) {
        m_loadAwaited = true;
        m_loaded.notify_all();
    }
    m_loaded.wait(guard, [this] { return !m_loading; });
}

void CatalogContext::holdLoadsAfterFileRows(bool hold)
{
    s_holdLoads = hold;
}

int CatalogContext::heldLoads()
{
    return s_heldLoads.load();
}

std::optional<LoadedFileRows> CatalogContext::takeLoadedFileRows()
{
    if (t_onCatalogLoader)
        return std::nullopt;
    std::unique_lock guard(m_loadedRowsLock);
    m_loadedRowsRead.wait(guard, [this] { return !m_loadedRowsPending; });
    return std::exchange(m_loadedRows, std::nullopt);
}

bool CatalogContext::keepPathTableOfLoad(const LoadedFileRows& rows)
{
    // The load itself writes no file record once it has read them.
    if (rows.writesBefore != CorvexUtilWrapper::fileRowWrites())
        return false;
    if (m_pathTableLoading) {
        m_pathTableKeptByScan = true;
        return true;
    }
    if (!m_pathTableFromLoad)
        return false;
    m_pathTableFromLoad = false;
    return true;
}

void CatalogContext::checkAside()
{
    waitForLoad();
    if (m_checker.joinable() || !isOpen())
        return;
    try {
        m_checker = std::thread([] { CorvexUtilWrapper::checkHeldWrites(); });
    } catch (const std::system_error&) {
        // No thread to spare: the first write makes the check.
    }
}

void CatalogContext::close()
{
    if (m_checker.joinable())
        m_checker.join();
    CorvexUtilWrapper::closeDB();
    m_open = false;
}

QString CatalogContext::openError() const
{
    std::lock_guard guard(m_openLock);
    return m_openError;
}

QString CatalogContext::openNotice() const
{
    std::lock_guard guard(m_openLock);
    return m_openNotice;
}

void CatalogContext::setRegistrationControl(RegistrationControl control)
{
    m_control = std::move(control);
}

bool CatalogContext::stopRegisteringSyncWithTime(qint32 ticks)
{
    return m_control.stopSync ? m_control.stopSync(ticks) : true;
}

void CatalogContext::startRegistering()
{
    if (m_control.start)
        m_control.start();
}

quint32 CatalogContext::loadDetailInfoObjects(const CorvexObjectList* objects, int type)
{
    return objects ? CorvexUtilWrapper::loadDetailInfoObjects(*objects, type, m_detailInfoLock) : kCatalogSuccess;
}

quint32 CatalogContext::releaseDetailInfoObjects(const CorvexObjectList* objects, int type)
{
    return objects ? CorvexUtilWrapper::releaseDetailInfoObjects(*objects, type, m_detailInfoLock) : kCatalogSuccess;
}

void CatalogContext::noteFileAttributes(const QString& hash, const AttributeEntry& entry)
{
    std::unique_lock guard(m_tableLock);
    m_attrHashTable.insert(hash, entry);
}

void CatalogContext::announce(const char* state, const UpdateCorvexObjectsPtr& updates)
{
    UpdateCorvexObjects::dbUpdateNotification(QString::fromLatin1(UpdateCorvexObjects::kUpdateObjects),
                                              QString::fromLatin1(UpdateCorvexObjects::kUpdateObjectsState),
                                              QString::fromLatin1(state), updates);
}

QString CatalogContext::filePathOf(const CorvexObject* object)
{
    using Row = corvex::CommonBaseTableEntity;
    const auto* file = dynamic_cast<const CorvexFileObject*>(object);
    const corvex::EntityPtr entity = file ? file->dbEntity() : nullptr;
    if (!entity || entity->entityType() != Row::kType)
        return QString();
    return entity->withValues([](const QVariant* values) {
        return DBHelperUtility::filePathInFolder(values[Row::kFolderPath], values[Row::kFileName]);
    });
}

CorvexObjectPtr CatalogContext::createEventObject(UpdateCorvexObjects* updates)
{
    auto event = std::make_shared<CorvexEventObject>();
    CorvexEventObjectExtension::setStartDateEx(*event, DBHelperUtility::initDate(), updates);
    CorvexEventObjectExtension::setEndDateEx(*event, DBHelperUtility::initDate(), updates);
    return event;
}

CorvexObjectPtr CatalogContext::createEventMasterObject(UpdateCorvexObjects* updates)
{
    auto master = std::make_shared<CorvexEventMasterObject>();
    using Ext = CorvexEventMasterObjectExtension;
    Ext::setEventSubTypeEx(*master, QVariant::fromValue(qint64(0)), updates);
    Ext::setEventTypeEx(*master, QVariant::fromValue(qint64(0)), updates);
    Ext::setEventNameEx(*master, QStringLiteral(""), updates);
    Ext::setCustomDataEx(*master, QVariant(), updates);
    return master;
}

CorvexObjectPtr CatalogContext::createFaceObject(UpdateCorvexObjects* updates)
{
    auto face = std::make_shared<CorvexFaceObject>();
    CorvexFaceObjectExtension::setFaceLibraryIds(*face, -1, -1, updates);
    return face;
}

CorvexObjectPtr CatalogContext::createFaceObjectInfo(CorvexFaceObject* face, UpdateCorvexObjects* updates)
{
    if (!face)
        return nullptr;
    auto info = CorvexFaceObjectExtension::createFaceObjectInfoEx(*face, updates);
    if (!info)
        return nullptr;
    CorvexFaceObjectInfoExtension::setFaceSensingDataEx(*info, QVariant(), updates);
    CorvexFaceObjectInfoExtension::setFaceThumbnailFilePathEx(*info, QVariant(), updates);
    return info;
}

CorvexObjectPtr CatalogContext::createPersonObject(UpdateCorvexObjects* updates)
{
    auto person = std::make_shared<CorvexPersonObject>();
    using Ext = CorvexPersonObjectExtension;
    Ext::setPersonNameEx(*person, QStringLiteral(""), updates);
    Ext::setRelationshipTypeEx(*person, QVariant::fromValue(qint64(0)), updates);
    Ext::setBirthdayEx(*person, DBHelperUtility::initDate(), updates);
    Ext::setPersonStateEx(*person, QVariant::fromValue(qint64(1)), updates);
    Ext::setLibraryIdsEx(*person, QVariant(), updates);
    return person;
}

using facade::as;

void CatalogContext::setObjects(CorvexObjectDictionary* dictionary, int objectType, const CorvexObjectList& objects)
{
    if (!dictionary || objectType < kCorvexFileObjectType || objectType > kCorvexEventObjectType)
        return;
    for (const CorvexObjectPtr& o : objects) {
        if (!o)
            continue;
        QVariant id;
        switch (objectType) {
        case kCorvexFileObjectType:
            if (auto f = as<CorvexFileObject>(o))
                id = f->fileId();
            break;
        case kCorvexPersonObjectType:
            if (auto p = as<CorvexPersonObject>(o))
                id = p->personId();
            break;
        case kCorvexFaceObjectType:
            if (auto f = as<CorvexFaceObject>(o))
                id = f->faceId();
            break;
        case kCorvexEventMasterObjectType:
            if (auto m = as<CorvexEventMasterObject>(o))
                id = m->eventMasterId();
            break;
        default:
            if (auto e = as<CorvexEventObject>(o))
                id = e->eventId();
            break;
        }
        const QString key = UpdateCorvexObjects::dictionaryKey(id);
        if (!key.isNull())
            dictionary->insert(key, o);
    }
}

namespace {

// A path table key (the file's path) split after its last '/'.
qsizetype nameStartOf(const QString& key)
{
    return key.lastIndexOf(QLatin1Char('/')) + 1;
}

} // namespace

QHash<QString, CorvexObjectPtr> CatalogContext::recordsInFolder(const QString& prefix) const
{
    std::lock_guard guard(m_folderIndexLock);
    if (const auto known = m_folderIndex.constFind(prefix); known != m_folderIndex.constEnd())
        return *known;
    QHash<QString, CorvexObjectPtr> names;
    const qsizetype start = prefix.size();
    if (start > 0 && prefix.endsWith(QLatin1Char('/'))) {
        for (auto it = m_fileHashTable.cbegin(); it != m_fileHashTable.cend(); ++it) {
            const QString& key = it.key();
            if (key.size() > start && it.value() && nameStartOf(key) == start && key.startsWith(prefix))
                names.insert(key.mid(start), it.value());
        }
    }
    m_folderIndex.insert(prefix, names);
    return names;
}

void CatalogContext::pathTableReplaced()
{
    std::lock_guard guard(m_folderIndexLock);
    m_folderIndex.clear();
}

void CatalogContext::pathTableInserted(const QString& key, const CorvexObjectPtr& file)
{
    std::lock_guard guard(m_folderIndexLock);
    const qsizetype start = nameStartOf(key);
    // A folder not listed yet is read from the table when it is.
    const auto folder = start == 0 ? m_folderIndex.end() : m_folderIndex.find(key.left(start));
    if (folder == m_folderIndex.end())
        return;
    if (file)
        folder->insert(key.mid(start), file);
    else
        folder->remove(key.mid(start));
}

void CatalogContext::pathTableRemoved(const QString& key)
{
    pathTableInserted(key, nullptr);
}
