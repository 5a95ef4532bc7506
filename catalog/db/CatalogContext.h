// What the catalog's domain services share: the connection to the catalog (one a process),
// the in-memory path and attribute tables and the detail-information lock, the write gate,
// the announcement of change sets, and the first values of new records.
//
// The write gate: a writing operation stops a running registration pass before it touches
// the catalog (`stopRegisteringSyncWithTime`) and lets registration go on afterwards
// (`startRegistering`). Both go to the registration control `RegistrationThread` installs
// while it lives; with none installed no pass can run, so nothing is stopped.
//
// The whole check of the file: `open` makes it before the catalog counts as open; after
// `openConnection` (the load aside) every write waits for its verdict, which `checkAside`
// asks for on a thread of its own once the start has shown what it shows first (the first
// write makes the check itself when none began), so that the start does not wait for a read
// of the whole file and nothing is written to a damaged one.
//
// Threads: `open`, `openConnection`, `loadAside`, `checkAside` and `close` on the main thread
// while no service call runs (the load itself runs on a thread of its own); `setRegistrationControl`
// before the first service call and after the last. The gate, `announce` and the
// tables (under `tableLock`) may be used on any thread. The gate's stop waits for the
// running pass, which takes the table and detail-information locks: never call it while
// holding either.
#pragma once

#include "catalog/db/CatalogResult.h"
#include "catalog/db/DBHelperUtility.h"
#include "catalog/db/DeleteCorvexObjectsRelation.h"
#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexObjectTypes.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <thread>
#include <vector>

class CorvexFaceObject;
// The file records as the start-up scan first compares them, read before the records'
// objects are made: of each its file hash string (path, time and size, as the walk makes
// them), how much of it is the path, its type and state. The strings stand one after the
// other in one text: a library of 100,000 files is two allocations, not 100,000.
class LoadedFileRows {
public:
    // Of a record without folder or name nothing is kept.
    void append(const QVariant& folder, const QVariant& name, const QVariant& updated, const QVariant& size,
                qint64 type, qint64 state);
    std::size_t size() const { return m_rows.size(); }
    // The hash string of row `i`, valid while this lives (no copy of it is made).
    QString hash(std::size_t i) const
    {
        return QString::fromRawData(m_text.constData() + m_rows[i].at, m_rows[i].length);
    }
    QStringView path(std::size_t i) const { return QStringView(m_text).mid(m_rows[i].at, m_rows[i].pathLength); }
    qint64 type(std::size_t i) const { return m_rows[i].type; }
    qint64 state(std::size_t i) const { return m_rows[i].state; }
    // CorvexUtilManager::fileRowWrites when they were read.
    quint64 writesBefore = 0;

private:
    struct Row {
        qsizetype at;
        qsizetype length;
        qsizetype pathLength;
        qint64 type;
        qint64 state;
    };
    QString m_text;
    std::vector<Row> m_rows;
};

class CatalogContext {
public:
    using FileHashTable = QHash<QString, CorvexObjectPtr>;

    // A registration pass's cancel word: its thread's state, which the pass's steps watch.
    using CancelWord = std::atomic<quint32>;
    enum ThreadState : quint32 { kThreadIdle = 0, kThreadRunning = 1, kThreadStopRequested = 2 };

    // Start delay of registration after a writing operation, in ticks.
    static constexpr qint32 kWriteDelayTicks = 5;
    // The name of the ignore person (stored as it stands, never translated).
    static constexpr const char* kIgnorePersonName = "Unregistered";

    // The registration thread's side of the write gate.
    struct RegistrationControl {
        // Sets the start delay and stops a running pass, waiting for it.
        std::function<bool(qint32 ticks)> stopSync;
        // Lets registration start again after its delay.
        std::function<void()> start;
    };

    CatalogContext() = default;
    ~CatalogContext();
    CatalogContext(const CatalogContext&) = delete;
    CatalogContext& operator=(const CatalogContext&) = delete;

    // ---- The connection -------------------------------------------------------------------
    // Opens and loads the catalog at `path`; `onLoaded` runs after a good load, before the
    // catalog counts as open. The first failing code; why it failed stays for the user.
    quint32 open(const QString& path, const std::function<void()>& onLoaded = {});
    // The same in two steps, for a load on another thread: the connection (its notice kept),
    // then, after the load, the verdict with why it failed.
    quint32 openConnection(const QString& path);
    void finishOpening(quint32 result, const QString& path);
    // After a good `openConnection`: loads the records on a thread of its own, which holds the
    // object layer's caches and the detail lock until they are whole (whoever reads or writes
    // them meanwhile waits at their locks), and returns once it holds them. After a good load,
    // on that thread, `afterLoad` runs and `makePathTable` makes the path table of the records
    // as loaded (lookups wait for it); then the verdict (`finishOpening`).
    void loadAside(const QString& path, const std::function<void()>& afterLoad,
                   const std::function<void(const CorvexObjectList& loaded, FileHashTable* table)>& makePathTable);
    // Waits for a load under way; returns at once on the loading thread itself.
    void waitForLoad() const;
    // For tests: with `hold`, a load aside stops once it has handed over the file rows, until
    // someone waits for the load; `heldLoads` is how many are stopped there now.
    static void holdLoadsAfterFileRows(bool hold);
    static int heldLoads();
    // The file records as the load aside read them first, before it makes their objects
    // (waits for that read, not for the objects); once a load, none after a failed read or
    // with no load aside. They are the records for as long as the load holds the caches.
    std::optional<LoadedFileRows> takeLoadedFileRows();
    // Under `tableLock` held exclusively, by a start-up scan that found `rows` unchanged: the
    // path table the load makes, or made, is the table of the records, kept as the scan's own.
    // False once the records were written after `rows` were read, or the table is no longer
    // the load's.
    bool keepPathTableOfLoad(const LoadedFileRows& rows);
    // After a load aside: the whole check of the file on a thread of its own (damage found
    // stops the writes and is told), unless a write made it already. Once.
    void checkAside();
    void close();
    bool isOpen() const { return m_open.load(); }
    QString openError() const;
    // What the opening had to give up (the last changes of a damaged journal); empty when
    // nothing was lost.
    QString openNotice() const;

    // ---- The write gate -------------------------------------------------------------------
    void setRegistrationControl(RegistrationControl control);
    bool stopRegisteringSyncWithTime(qint32 ticks);
    void startRegistering();

    // ---- The path and attribute tables ----------------------------------------------------
    std::shared_mutex& tableLock() const { return m_tableLock; }
    // Under `tableLock`.
    FileHashTable& fileHashTable() { return m_fileHashTable; }
    AttributeTable& attrHashTable() { return m_attrHashTable; }
    // Lookups wait while the scan makes the path table of the loaded records, and while the
    // load makes its own; under `tableLock`. The table is the load's until a scan begins.
    bool& pathTablePending() { return m_pathTablePending; }
    bool& pathTableLoading() { return m_pathTableLoading; }
    bool& pathTableFromLoad() { return m_pathTableFromLoad; }
    std::condition_variable_any& pathTableReady() const { return m_pathTableReady; }
    // The records of the path table in the folder `prefix` (a folder with its trailing '/')
    // by file name: a folder's listing takes its records in one look-up. A folder's entry is
    // made from the table at its first listing and kept with the table; under `tableLock`
    // (shared is enough).
    QHash<QString, CorvexObjectPtr> recordsInFolder(const QString& prefix) const;
    // Under `tableLock` held exclusively, after the path table changed: a whole new table (the
    // index is made again at its next use), one key put in or taken out (kept in step).
    void pathTableReplaced();
    void pathTableInserted(const QString& key, const CorvexObjectPtr& file);
    void pathTableRemoved(const QString& key);
    // Notes a file's status under its hash string.
    void noteFileAttributes(const QString& hash, const AttributeEntry& entry);

    // Held by loads of detail information and by the writes they must not see half done.
    std::recursive_mutex& detailInfoLock() { return m_detailInfoLock; }
    // Loads and lets go the detail information of `objects` (nothing to do without them),
    // under that lock.
    quint32 loadDetailInfoObjects(const CorvexObjectList* objects, int type);
    quint32 releaseDetailInfoObjects(const CorvexObjectList* objects, int type);

    // ---- Change sets ----------------------------------------------------------------------
    // Posts "update objects" with the state value and the change set.
    static void announce(const char* state, const UpdateCorvexObjectsPtr& updates);
    // The short form of a writing operation: a change set of its own for `call` (the long
    // form), announced with the state value when the call succeeds.
    template <typename Call>
    static quint32 withOwnChangeSet(const char* state, Call&& call)
    {
        auto updates = std::make_shared<UpdateCorvexObjects>();
        const quint32 result = call(updates.get());
        if (result == kCatalogSuccess)
            announce(state, updates);
        return result;
    }

    // ---- New records ----------------------------------------------------------------------
    // A file record's full path; empty for none or a record without folder or name.
    static QString filePathOf(const CorvexObject* file);
    static CorvexObjectPtr createEventObject(UpdateCorvexObjects* updates);
    static CorvexObjectPtr createEventMasterObject(UpdateCorvexObjects* updates);
    static CorvexObjectPtr createFaceObject(UpdateCorvexObjects* updates);
    static CorvexObjectPtr createFaceObjectInfo(CorvexFaceObject* face, UpdateCorvexObjects* updates);
    static CorvexObjectPtr createPersonObject(UpdateCorvexObjects* updates);
    // Stores each object under the key of its id (types 1 to 5); later ones replace earlier.
    static void setObjects(CorvexObjectDictionary* dictionary, int objectType, const CorvexObjectList& objects);

private:
    mutable std::mutex m_openLock;
    QString m_openError;
    QString m_openNotice;
    std::atomic<bool> m_open{false};
    // The load under way on a thread of its own.
    mutable std::mutex m_loadLock;
    mutable std::condition_variable m_loaded;
    bool m_loading = false; // under m_loadLock
    mutable bool m_loadAwaited = false; // under m_loadLock
    // The check asked for by checkAside, joined at close.
    std::thread m_checker;

    RegistrationControl m_control;

    mutable std::shared_mutex m_tableLock;
    FileHashTable m_fileHashTable;
    AttributeTable m_attrHashTable;
    bool m_pathTablePending = false;
    bool m_pathTableLoading = false;
    bool m_pathTableFromLoad = false;
    bool m_pathTableKeptByScan = false;
    // The file rows the load aside read, until the scan takes them.
    std::mutex m_loadedRowsLock;
    std::condition_variable m_loadedRowsRead;
    bool m_loadedRowsPending = false;
    std::optional<LoadedFileRows> m_loadedRows;
    mutable std::condition_variable_any m_pathTableReady;
    // The path table's records by folder prefix and file name, for the folders listed since
    // the table was made (a start's first listing would wait for all the others); a folder
    // not in it is read from the table when it is listed. Its lock beside the table's:
    // lookups under the shared lock make it.
    mutable std::mutex m_folderIndexLock;
    mutable QHash<QString, QHash<QString, CorvexObjectPtr>> m_folderIndex;

    std::recursive_mutex m_detailInfoLock;
};
