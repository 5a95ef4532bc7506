// The library folder scan: the walk of the managed folders at start-up, the reconciliation
// of the file records with what the walk found, the first-start sample, and the
// registration of files the system has just written.
#include "catalog/db/RegistrationService.h"

#include "catalog/db/FacadeSupport.h"

#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/objects/CorvexFileObject.h"
#include "platform/core/AddressSpace.h"
#include "platform/corvex/CommonBaseTableEntity.h"
#include "platform/corvex/DataBaseEntity.h"

#include <QSet>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Runs `work` on a thread of its own until join(), or at once where no thread can be had.
class Beside {
public:
    explicit Beside(const std::function<void()>& work)
    {
        try {
            m_thread = std::thread(work);
        } catch (const std::system_error&) {
            work();
        }
    }
    ~Beside() { join(); }
    Beside(const Beside&) = delete;
    Beside& operator=(const Beside&) = delete;
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::thread m_thread;
};

// Work of `count` items made in batches, in order, on threads of their own, ahead of the one
// thread that takes them batch by batch as they are ready. While the batch it takes next is
// not ready, the taking thread makes the next one nobody makes yet rather than wait (each
// batch, where no thread can be had).
class BatchesAhead {
public:
    struct Batch {
        CorvexObjectList records;
        std::vector<QString> paths;
    };
    using Make = std::function<void(std::size_t from, std::size_t to, Batch* into)>;

    BatchesAhead(std::size_t count, std::size_t threads, Make make)
        : m_count(count)
        , m_make(std::move(make))
        , m_batches((count + kPerBatch - 1) / kPerBatch)
        , m_ready(m_batches.size(), false)
    {
        // One batch is made by the thread that takes it.
        for (std::size_t i = 0; i < threads && i + 1 < m_batches.size(); ++i) {
            try {
                m_threads.emplace_back([this] {
                    while (makeOne()) {
                    }
                });
            } catch (const std::system_error&) {
                break;
            }
        }
        m_makers = m_threads.size();
    }
    ~BatchesAhead() { stop(); }
    BatchesAhead(const BatchesAhead&) = delete;
    BatchesAhead& operator=(const BatchesAhead&) = delete;

    // The next batch's records, false after the last.
    bool next(CorvexObjectList* records)
    {
        if (m_taken == m_batches.size())
            return false;
        const std::size_t b = m_taken++;
        std::unique_lock guard(m_lock);
        while (!m_ready[b]) {
            if (m_claimed < m_batches.size()) {
                // This one, or a later one.
                guard.unlock();
                makeOne();
                guard.lock();
            } else {
                m_madeOne.wait(guard);
            }
        }
        *records = m_batches[b].records;
        return true;
    }

    // Waits until every batch is made (where no thread makes them, making them): false when
    // the work was stopped before.
    bool waitForAll()
    {
        std::unique_lock guard(m_lock);
        while (m_done < m_batches.size() && !m_stopped) {
            if (m_makers == 0 && m_claimed < m_batches.size()) {
                guard.unlock();
                makeOne();
                guard.lock();
            } else {
                m_madeOne.wait(guard);
            }
        }
        return m_done == m_batches.size();
    }
    // Only once every batch is made.
    const std::vector<Batch>& batches() const { return m_batches; }
    void appendAll(CorvexObjectList* records, std::vector<QString>* paths) const
    {
        for (const Batch& batch : m_batches) {
            records->insert(records->end(), batch.records.begin(), batch.records.end());
            paths->insert(paths->end(), batch.paths.begin(), batch.paths.end());
        }
    }
    // No batch is begun after this; the ones begun are finished.
    void stop()
    {
        {
            std::lock_guard guard(m_lock);
            m_stopped = m_stopped || m_done < m_batches.size();
            m_claimed = m_batches.size();
        }
        m_madeOne.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
        m_threads.clear();
    }

private:
    static constexpr std::size_t kPerBatch = 4096;

    bool makeOne()
    {
        std::size_t b;
        {
            std::lock_guard guard(m_lock);
            if (m_claimed == m_batches.size())
                return false;
            b = m_claimed++;
        }
        // Each batch is its maker's alone until it is marked ready.
        m_make(b * kPerBatch, std::min(m_count, (b + 1) * kPerBatch), &m_batches[b]);
        {
            std::lock_guard guard(m_lock);
            m_ready[b] = true;
            ++m_done;
        }
        m_madeOne.notify_all();
        return true;
    }

    const std::size_t m_count;
    const Make m_make;
    std::vector<Batch> m_batches;
    std::vector<bool> m_ready;
    std::size_t m_claimed = 0;
    std::size_t m_done = 0;
    bool m_stopped = false;
    std::size_t m_taken = 0;
    std::size_t m_makers = 0;
    std::mutex m_lock;
    std::condition_variable m_madeOne;
    std::vector<std::thread> m_threads;
};

// Whether the walk found every file of `rows` as it was recorded (path, time and size) and
// nothing else: each record inside the library folders, none found unreadable before, no file
// without a record. Anything less is left to the reconciliation with the records themselves.
bool unchangedFiles(const LoadedFileRows& rows, const AttributeTable& found, const QStringList& folders,
                    qint64 premiumType)
{
    if (found.isEmpty())
        return false;
    std::vector<const AttributeEntry*> seen(rows.size(), nullptr);
    std::atomic<bool> changed{false};
    DBHelperUtility::runInParts(qsizetype(rows.size()), [&](qsizetype from, qsizetype to) {
        for (std::size_t i = std::size_t(from); i < std::size_t(to) && !changed.load(std::memory_order_relaxed); ++i) {
            // Downloaded materials live outside the library and keep their record.
            if (rows.type(i) == premiumType)
                continue;
            const auto at = rows.state(i) == -10 || !DBHelperUtility::isPathInFolder(folders, rows.path(i))
                ? found.constEnd()
                : found.constFind(rows.hash(i));
            if (at == found.constEnd())
                changed = true;
            else
                seen[i] = &at.value();
        }
    });
    if (changed.load())
        return false;
    // Two records may have been found as one file.
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    if (!seen.empty() && !seen.front())
        seen.erase(seen.begin());
    return qsizetype(seen.size()) == found.size();
}

// The path a record made of the file at `path` (its last slash at `slash`) reads back, its
// folder and name joined, as the path table keys it; null where the record has no path.
// Mostly the walk's own string.
QString recordPathOf(const QString& path, qsizetype slash)
{
    if (slash + 1 >= path.size())
        return QString();
    if (slash > 0 && path[slash - 1] != QLatin1Char('/'))
        return path;
    const QString folder = slash <= 0 ? QStringLiteral("/") : path.left(slash);
    return DBHelperUtility::filePathInFolder(folder, path.mid(slash + 1));
}

} // namespace

RegistrationService::RegistrationService(CatalogContext& context, Domains domains)
    : CatalogService(context)
    , m_domains(std::move(domains))
    , m_tableLock(context.tableLock())
    , m_fileHashTable(context.fileHashTable())
    , m_attrHashTable(context.attrHashTable())
    , m_pathTablePending(context.pathTablePending())
    , m_pathTableFromLoad(context.pathTableFromLoad())
    , m_pathTableReady(context.pathTableReady())
{
}

void RegistrationService::registerBaseInfo()
{
    const QVariantMap options{{QStringLiteral("dataCount"), kFirstStartDataCount}};
    baseInfoRegisterEx(&options);
}

void RegistrationService::baseInfoRegisterEx(const QVariantMap* options)
{
    baseInfoRegister();
    if (options && !m_baseScanCancel.load())
        firstStartSample(options->value(QStringLiteral("dataCount")).toInt());
}

void RegistrationService::baseInfoRegister()
{
    m_domains.clearLastScanError();
    // The walk needs only the folders, so it runs beside the end of the catalog's load, which
    // takes about as long.
    AttributeTable scan;
    AttributeTable attributes;
    const QStringList folders = managedFolders();
    const QStringList movieTypes = movieFileExtensions();
    DBHelperUtility::forgetMountedVolumes();
    Beside walk([&] {
        if (!folders.isEmpty())
            DBHelperUtility::getFileFullPathWithFolder(folders, nullptr, movieTypes, &scan, &attributes,
                                                       &m_baseScanCancel);
    });
    // A next start of an unchanged library is told from the file rows as the load read them,
    // while their objects are still being made: nothing to reconcile, and the path table the
    // load makes is the records' table.
    if (std::optional<LoadedFileRows> rows = context().takeLoadedFileRows()) {
        walk.join();
        if (!m_baseScanCancel.load() && unchangedFiles(*rows, scan, folders, kPremiumFileType)) {
            bool kept = false;
            {
                std::unique_lock guard(m_tableLock);
                // Only while the lookups wait for this scan (writers wait for it too) and
                // nothing has written a file record since the rows were read.
                kept = m_pathTablePending && context().keepPathTableOfLoad(*rows);
                if (kept) {
                    m_attrHashTable = attributes;
                    m_pathTablePending = false;
                }
            }
            if (kept) {
                m_pathTableReady.notify_all();
                m_lastScanChanged = false;
                m_baseInfoRegisteredComplete = true;
                return;
            }
        }
    }
    // The records, and the load's path table of them, are whole.
    waitForCatalogLoad();
    bool lookupsWait = false;
    bool loadedTable = false;
    {
        std::unique_lock guard(m_tableLock);
        m_attrHashTable.clear();
        // Beside the window, lookups made while the folders are walked answer from the
        // records as they were loaded (the load's table, else one made now); the reconciled
        // table replaces them at the end.
        loadedTable = std::exchange(m_pathTableFromLoad, false);
        lookupsWait = m_pathTablePending;
        if (!lookupsWait || !loadedTable)
            m_fileHashTable.clear();
        if (lookupsWait && !loadedTable) {
            OptionalCorvexObjectList loaded;
            if (CorvexUtilWrapper::getObjects(&loaded, kCorvexFileObjectType) == kCatalogSuccess && loaded)
                setFileObjectHashTable(*loaded, &m_fileHashTable);
        }
        m_pathTablePending = false;
        context().pathTableReplaced();
    }
    if (lookupsWait)
        m_pathTableReady.notify_all();
    walk.join();
    // A walk cut short would take the files it did not reach for gone.
    if (m_baseScanCancel.load())
        return;
    {
        std::unique_lock guard(m_tableLock);
        m_attrHashTable = attributes;
    }
    // Writers wait for the scan, so the load's table kept for the lookups is still the table
    // of the records unless the scan changes them.
    FileHashTable table;
    bool unchanged = false;
    baseInfoUpdate(&scan, nullptr, &table, attributes, nullptr, lookupsWait && loadedTable ? &unchanged : nullptr);
    if (!unchanged) {
        std::unique_lock guard(m_tableLock);
        m_fileHashTable.swap(table);
        context().pathTableReplaced();
    }
    m_baseInfoRegisteredComplete = true;
}

void RegistrationService::createHashTableWithFolderPath(const QStringList& folders, const QStringList* extensions,
                                                 AttributeTable* margeTable, AttributeTable* attrTable)
{
    if (folders.isEmpty() || !margeTable)
        return;
    DBHelperUtility::getFileFullPathWithFolder(folders, extensions, movieFileExtensions(), margeTable, attrTable);
}

void RegistrationService::createHashTableWithFileNames(const QStringList& fileNames, const QStringList* extensions,
                                                const FileStatTable& tempAttrs, AttributeTable* margeTable,
                                                AttributeTable* attrTable)
{
    if (fileNames.isEmpty() || !margeTable)
        return;
    DBHelperUtility::setFileMargeTable(fileNames, QString(), extensions, movieFileExtensions(), tempAttrs, margeTable,
                                       attrTable);
}

bool RegistrationService::checkCannotAccessFile(const CorvexObjectPtr& file, const QString& hash, AttributeTable* table)
{
    if (stateOf(file.get()) == -10)
        return true;
    if (table)
        table->remove(hash);
    return false;
}

std::shared_ptr<CorvexFileObject> RegistrationService::setFileObjectWithPath(const QString& hash,
                                                                      const AttributeTable& attrTable)
{
    const auto it = attrTable.constFind(hash);
    return it == attrTable.constEnd() ? nullptr : newFileObject(*it, movieFileExtensions());
}

// The folder strings of the records one thread makes, one string a folder.
class RegistrationService::FolderStrings {
public:
    QString of(QStringView folder)
    {
        if (const auto it = m_strings.constFind(folder); it != m_strings.cend())
            return it.value();
        const QString made = folder.toString();
        // The key views the value's own text, which stays where it is while the value holds it.
        m_strings.insert(QStringView(made), made);
        return made;
    }

private:
    QHash<QStringView, QString> m_strings;
};

std::shared_ptr<CorvexFileObject> RegistrationService::newFileObject(const AttributeEntry& entry,
                                                                     const QStringList& movieTypes,
                                                                     FolderStrings* folders, corvex::WriteBatch* batch,
                                                                     QString* recordPath)
{
    const QString& path = entry.path;
    if (path.isEmpty())
        return nullptr;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (recordPath)
        *recordPath = recordPathOf(path, slash);
    const QString folder = slash <= 0 ? QStringLiteral("/")
        : folders                     ? folders->of(QStringView(path).left(slash))
                                      : path.left(slash);
    const QString name = path.mid(slash + 1);
    const int kind = DBHelperUtility::getCorvexFileType(path, movieTypes);
    return newFileObject(folder, name, kind, entry.attr ? &*entry.attr : nullptr, batch);
}

RegistrationService::RecordFields RegistrationService::recordFieldsOf(const CorvexObject* object)
{
    using Row = corvex::CommonBaseTableEntity;
    RecordFields fields;
    const corvex::EntityPtr entity = dynamic_cast<const CorvexFileObject*>(object) ? object->dbEntity() : nullptr;
    if (!entity || entity->entityType() != Row::kType)
        return fields;
    // One hold of the record's lock for every field.
    entity->withValues([&](const QVariant* values) {
        fields.path = DBHelperUtility::filePathInFolder(values[Row::kFolderPath], values[Row::kFileName]);
        fields.type = facade::intOf(values[Row::kFiletype]);
        fields.state = facade::intOf(values[Row::kFileState]);
        fields.updated = values[Row::kUpdateDateTime];
        fields.size = values[Row::kFilesize];
    });
    return fields;
}

void RegistrationService::setFileObjectHashTable(const CorvexObjectList& files, FileHashTable* hashTable)
{
    if (files.empty() || !hashTable)
        return;
    // The keys are made side by side; the table is filled in the list's order.
    std::vector<QString> keys(files.size());
    DBHelperUtility::runInParts(qsizetype(files.size()), [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const QString path = getFilePathWithObject(files[size_t(i)].get());
            if (!path.isEmpty())
                keys[size_t(i)] = DBHelperUtility::createUppercaseFileHashString(path);
        }
    });
    hashTable->reserve(hashTable->size() + qsizetype(files.size()));
    for (size_t i = 0; i < files.size(); ++i) {
        if (!keys[i].isNull())
            hashTable->insert(keys[i], files[i]);
    }
}

void RegistrationService::baseInfoUpdate(AttributeTable* scan, AttributeTable* added, FileHashTable* hashTable,
                                  const AttributeTable& attrTable, UpdateCorvexObjects* updates,
                                  bool* unchangedTable)
{
    if (unchangedTable)
        *unchangedTable = false;
    if (!hashTable)
        return;
    OptionalCorvexObjectList all;
    const bool listed = CorvexUtilWrapper::getObjects(&all, kCorvexFileObjectType) == kCatalogSuccess;
    CorvexObjectList removals;
    CorvexObjectList reexamine;
    // The paths of the records the full scan keeps, which the path table is made of again.
    std::vector<QString> keptPaths;
    const QStringList folders = managedFolders();
    const bool haveScan = scan && !scan->isEmpty();
    const bool haveAdded = added && !added->isEmpty();
    if (listed && all && haveScan) {
        // Each record is judged on its own, side by side (a library holds tens of thousands);
        // what follows from the judgements is applied in the catalog's order.
        enum Verdict : quint8 { kKeep, kRemove, kFound, kReexamine, kChanged };
        std::vector<Verdict> verdicts(all->size(), kKeep);
        // The scan's entry each record was found as (read only until the verdicts are in).
        std::vector<const AttributeEntry*> foundAs(all->size(), nullptr);
        keptPaths.resize(all->size());
        const QStringList removableRoots = DBHelperUtility::removableMediaRoots();
        const auto removable = [&removableRoots](const QString& path) {
            // Only a path below one of the roots asks the mounted volumes.
            for (const QString& root : removableRoots) {
                if (path.size() > root.size() && path.startsWith(root) && path[root.size()] == QLatin1Char('/'))
                    return DBHelperUtility::isRemovaleMediaFile(path);
            }
            return false;
        };
        const AttributeTable& found = *scan;
        DBHelperUtility::runInParts(qsizetype(all->size()), [&](qsizetype from, qsizetype to) {
            for (qsizetype i = from; i < to; ++i) {
                RecordFields record = recordFieldsOf((*all)[size_t(i)].get());
                if (record.path.isEmpty())
                    continue;
                // Downloaded materials live outside the library and keep their record.
                if (record.type == kPremiumFileType) {
                    keptPaths[size_t(i)] = std::move(record.path);
                    continue;
                }
                Verdict& verdict = verdicts[size_t(i)];
                if (!DBHelperUtility::isPathInFolder(folders, record.path)) {
                    verdict = kRemove;
                    continue;
                }
                const QString hash = DBHelperUtility::createFileHashString(record.path, record.updated, record.size);
                if (const auto at = found.constFind(hash); at != found.constEnd()) {
                    // Found unreadable once: examined again in place rather than replaced, so
                    // its rating, faces and events stay (a file on removable media stays as it is).
                    verdict = record.state == -10 && !removable(record.path) ? kReexamine : kFound;
                    foundAs[size_t(i)] = &at.value();
                } else if (DBHelperUtility::isFileExist(record.path)) {
                    // Rewritten in place: the scan holds it under its new time or size.
                    verdict = kChanged;
                } else if (!removable(record.path)) {
                    verdict = kRemove;
                }
                if (verdict != kRemove)
                    keptPaths[size_t(i)] = std::move(record.path);
            }
        });
        // A file rewritten in place keeps its record (its faces, rating and events) and is
        // examined and sensed again; only one the scan does not hold is removed.
        if (std::find(verdicts.begin(), verdicts.end(), kChanged) != verdicts.end()) {
            QHash<QString, const AttributeEntry*> byPath;
            byPath.reserve(found.size());
            for (auto it = found.cbegin(); it != found.cend(); ++it)
                byPath.insert(it.value().path, &it.value());
            for (size_t i = 0; i < verdicts.size(); ++i) {
                if (verdicts[i] != kChanged)
                    continue;
                const AttributeEntry* entry = byPath.value(keptPaths[i], nullptr);
                if (!entry || !entry->attr) {
                    verdicts[i] = kRemove;
                    keptPaths[i] = QString();
                    continue;
                }
                auto* file = static_cast<CorvexFileObject*>((*all)[i].get());
                CorvexFileObjectExtension::setFileSizeEx(*file, QVariant::fromValue(qint64(entry->attr->size)), updates);
                CorvexFileObjectExtension::setUpdateDateTimeEx(
                    *file, QVariant(QDateTime::fromSecsSinceEpoch(entry->attr->mtime, Qt::UTC)), updates);
                foundAs[i] = entry;
            }
        }
        std::vector<const AttributeEntry*> known;
        known.reserve(verdicts.size());
        for (size_t i = 0; i < verdicts.size(); ++i) {
            switch (verdicts[i]) {
            case kKeep: break;
            case kRemove: removals.push_back((*all)[i]); break;
            case kChanged:
            case kReexamine: reexamine.push_back((*all)[i]); [[fallthrough]];
            case kFound: known.push_back(foundAs[i]); break;
            }
        }
        // What stays in the scan table is the files without a record. Two records may have
        // been found as one entry; a next start finds nearly every entry, and one removal at a
        // time would be the slowest step of the scan.
        std::sort(known.begin(), known.end());
        known.erase(std::unique(known.begin(), known.end()), known.end());
        if (qsizetype(known.size()) == scan->size()) {
            scan->clear();
        } else if (!known.empty()) {
            AttributeTable unknown;
            unknown.reserve(scan->size() - qsizetype(known.size()));
            for (auto it = scan->cbegin(); it != scan->cend(); ++it) {
                if (!std::binary_search(known.begin(), known.end(), &it.value()))
                    unknown.insert(it.key(), it.value());
            }
            scan->swap(unknown);
        }
    } else if (listed && all) {
        for (const CorvexObjectPtr& object : *all) {
            auto* file = dynamic_cast<CorvexFileObject*>(object.get());
            const QString path = getFilePathWithObject(file);
            if (!file || path.isEmpty())
                continue;
            // Downloaded materials live outside the library and keep their record.
            if (facade::intOf(file->fileType()) == kPremiumFileType)
                continue;
            if (!haveAdded) {
                if (DBHelperUtility::isFileExist(path)) {
                    if (!DBHelperUtility::isPathInFolder(folders, path))
                        removals.push_back(object);
                } else if (!DBHelperUtility::isRemovaleMediaFile(path)) {
                    removals.push_back(object);
                }
            }
        }
    }
    CorvexObjectList created;
    // Each new record's path as the path table keys it (null: not in the table).
    std::vector<QString> createdPaths;
    bool removed = true;
    // What the catalog holds after a full scan: the records kept, whose paths the judgement
    // read, and the new ones (nothing else writes while the scan runs).
    const bool keptAndNew = scan && listed && all && haveScan;
    const auto addNewRecords = [](FileHashTable* table, const CorvexObjectList& records, const std::vector<QString>& paths) {
        for (size_t i = 0; i < records.size(); ++i) {
            if (!paths[i].isNull())
                table->insert(paths[i], records[i]);
        }
    };
    const auto addKeptRecords = [&](FileHashTable* table) {
        for (size_t i = 0; i < keptPaths.size(); ++i) {
            if (!keptPaths[i].isNull())
                table->insert(DBHelperUtility::createUppercaseFileHashString(keptPaths[i]), (*all)[i]);
        }
    };
    FileHashTable madeBeside;
    bool tableMadeBeside = false;
    if (listed) {
        if (!removals.empty())
            removed = unregisterFileObjects(removals, updates) == kCatalogSuccess;
        if (!removed)
            setLastRegistrationError(
                QStringLiteral("The records of %1 files that left the library could not be removed").arg(removals.size()),
                scan != nullptr);
        if (removed) {
            if (!reexamine.empty()) {
                for (const CorvexObjectPtr& o : reexamine)
                    CorvexFileObjectExtension::setFileStateEx(*static_cast<CorvexFileObject*>(o.get()),
                                                              QVariant::fromValue(qint64(0)), updates);
                CorvexUtilWrapper::updateObjects(reexamine, kCorvexFileObjectType, updates);
            }
            // The files without a record, in the tables' order: the scan's, then the given files'.
            std::vector<const AttributeEntry*> entries;
            std::size_t newFiles = 0;
            for (const AttributeTable* table : {static_cast<const AttributeTable*>(scan), static_cast<const AttributeTable*>(added)}) {
                if (!table)
                    continue;
                entries.reserve(entries.size() + std::size_t(table->size()));
                // The walk's two tables are often one.
                const bool same = table->isSharedWith(attrTable);
                for (auto it = table->cbegin(); it != table->cend(); ++it) {
                    const auto at = same ? it : attrTable.constFind(it.key());
                    entries.push_back(at == attrTable.constEnd() ? nullptr : &*at);
                    if (entries.back() && !entries.back()->path.isEmpty())
                        ++newFiles;
                }
            }
            if (newFiles > 0) {
                // A first start makes every record. They are made in batches ahead of the write,
                // which takes each batch as it is made and makes one itself where it would wait.
                // The making thread and the writing one are as many as malloc has arenas: with a
                // second maker the three waited for the arenas' locks (each record is three
                // allocations), and under load the making came out slower, not faster.
                const QStringList movieTypes = movieFileExtensions();
                BatchesAhead made(entries.size(), std::size_t(std::max(1, platform::AddressSpace::kMallocArenas - 1)),
                                  [&](std::size_t from, std::size_t to, BatchesAhead::Batch* into) {
                    FolderStrings folders;
                    corvex::WriteBatch batch;
                    into->records.reserve(to - from);
                    into->paths.reserve(to - from);
                    QString path;
                    for (std::size_t i = from; i < to; ++i) {
                        if (!entries[i])
                            continue;
                        if (CorvexObjectPtr file = newFileObject(*entries[i], movieTypes, &folders, &batch, &path)) {
                            into->records.push_back(std::move(file));
                            into->paths.push_back(std::move(path));
                        }
                    }
                });
                quint32 stored = kCatalogFailure;
                {
                    // The path table is made of the walk's paths beside the write once every
                    // record is made; it reads none of what the write touches but the objects' counts.
                    std::optional<Beside> table;
                    if (keptAndNew) {
                        table.emplace([&] {
                            if (!made.waitForAll())
                                return;
                            madeBeside.reserve(qsizetype(keptPaths.size() + entries.size()));
                            addKeptRecords(&madeBeside);
                            for (const BatchesAhead::Batch& batch : made.batches())
                                addNewRecords(&madeBeside, batch.records, batch.paths);
                        });
                    }
                    stored = writeTogether([&] {
                        quint32 rc = CorvexUtilWrapper::addObjectsInBatches(
                            [&](CorvexObjectList* batch) { return made.next(batch); }, kCorvexFileObjectType, updates);
                        if (rc == kCatalogSuccess)
                            made.appendAll(&created, &createdPaths);
                        // The rows the add wrote hold every value of the new records; written a
                        // second time they would not change. Only a change set that is to name
                        // them as written as well takes the second write.
                        if (rc == kCatalogSuccess && updates)
                            rc = CorvexUtilWrapper::updateObjects(created, kCorvexFileObjectType, updates);
                        return rc;
                    });
                    // After a failed write nothing more is made.
                    made.stop();
                    tableMadeBeside = keptAndNew;
                }
                if (stored != kCatalogSuccess) {
                    setLastRegistrationError(QStringLiteral("The records of %1 new files could not be stored")
                                                 .arg(newFiles),
                                             scan != nullptr);
                    created.clear();
                    createdPaths.clear();
                    // It holds the records that were not stored.
                    madeBeside = FileHashTable();
                    tableMadeBeside = false;
                }
            }
        }
    }
    if (scan) {
        m_lastScanChanged = listed && (!removals.empty() || !reexamine.empty() || !created.empty());
        hashTable->clear();
        if (keptAndNew && removed && unchangedTable && !m_lastScanChanged) {
            *unchangedTable = true;
        } else if (keptAndNew && removed) {
            if (tableMadeBeside) {
                hashTable->swap(madeBeside);
            } else {
                hashTable->reserve(qsizetype(keptPaths.size() + created.size()));
                addKeptRecords(hashTable);
                addNewRecords(hashTable, created, createdPaths);
            }
        } else {
            OptionalCorvexObjectList again;
            if (CorvexUtilWrapper::getObjects(&again, kCorvexFileObjectType) == kCatalogSuccess && again && !again->empty())
                setFileObjectHashTable(*again, hashTable);
        }
    } else if (added) {
        addNewRecords(hashTable, created, createdPaths);
    }
}

void RegistrationService::firstStartSample(int dataCount)
{
    if (dataCount <= 0)
        return;
    OptionalCorvexObjectList all;
    if (CorvexUtilWrapper::getObjects(&all, kCorvexFileObjectType) != kCatalogSuccess || !all || all->empty())
        return;
    for (const CorvexObjectPtr& f : *all) {
        if (stateOf(f.get()) != 0)
            return;
    }
    // The catalog's list in record order, so that the sample is the same from run to run.
    CorvexObjectList files = *all;
    std::sort(files.begin(), files.end(), [](const CorvexObjectPtr& a, const CorvexObjectPtr& b) {
        qint64 x = 0, y = 0;
        corvexkey::toInt64(a->primaryKey(), &x);
        corvexkey::toInt64(b->primaryKey(), &y);
        return x < y;
    });
    const std::size_t total = files.size();
    const std::size_t step = std::size_t(dataCount) > total ? 1 : total / std::size_t(dataCount);
    CorvexObjectList sample;
    for (std::size_t i = 0; i < total && sample.size() < std::size_t(dataCount); i += step)
        sample.push_back(files[i]);
    registDetailInfos(sample, kDetailUnitCount, nullptr, nullptr);
}

quint32 RegistrationService::registerFileObjectsFromPathArray(const QStringList& paths, CorvexObjectList* files)
{
    if (paths.isEmpty() || !files)
        return kCatalogFailure;
    files->clear();
    FileStatTable status;
    for (const QString& p : paths) {
        if (status.contains(p))
            continue;
        if (const std::optional<FileStat> st = DBHelperUtility::getFileStat(p))
            status.insert(p, *st);
    }
    AttributeTable given;
    AttributeTable attributes;
    createHashTableWithFileNames(paths, nullptr, status, &given, &attributes);
    // A path that has a record keeps it: a second record of one file would lose one of the
    // two, with what the user gave it, at the next scan.
    bool anyKnown = false;
    for (auto it = given.begin(); it != given.end();) {
        CorvexObjectPtr existing;
        getFileObjectFromPath(it->path, &existing);
        if (existing) {
            anyKnown = true;
            it = given.erase(it);
        } else {
            ++it;
        }
    }
    {
        std::unique_lock guard(m_tableLock);
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
            m_attrHashTable.insert(it.key(), it.value());
    }
    if (given.isEmpty() && !anyKnown)
        return kCatalogSuccess;
    auto updates = std::make_shared<UpdateCorvexObjects>();
    if (!given.isEmpty()) {
        FileHashTable table;
        baseInfoUpdate(nullptr, &given, &table, attributes, updates.get());
        std::unique_lock guard(m_tableLock);
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            m_fileHashTable.insert(it.key(), it.value());
            context().pathTableInserted(it.key(), it.value());
        }
    }
    OptionalCorvexObjectList leading;
    quint32 result = getFileObjectsFromPaths(paths, false, &leading);
    if (result == kCatalogSuccess && leading && !leading->empty())
        registDetailInfos(*leading, int(leading->size()), nullptr, updates.get());
    OptionalCorvexObjectList kept;
    result = getFileObjectsFromPathsKeepArraySize(paths, true, true, &kept);
    if (result == kCatalogSuccess && kept && !kept->empty())
        *files = *kept;
    UpdateCorvexObjects::dbUpdateNotification(QString::fromLatin1(UpdateCorvexObjects::kUpdateObjects),
                                              QString::fromLatin1(UpdateCorvexObjects::kUpdateObjectsState),
                                              QString::fromLatin1(UpdateCorvexObjects::kUpdateAnyObjects), updates);
    return result;
}

quint32 RegistrationService::registerFileObjectsFromPaths(const QStringList& paths, OptionalCorvexObjectList* files)
{
    if (!files)
        return kCatalogFailure;
    files->reset();
    QStringList managed;
    for (const QString& p : paths) {
        if (isManagedPath(p))
            managed.append(p);
    }
    if (managed.isEmpty())
        return kCatalogSuccess;
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    CorvexObjectList registered;
    const quint32 result = registerFileObjectsFromPathArray(managed, &registered);
    if (!registered.empty())
        *files = registered;
    startRegistering();
    return result;
}

quint32 RegistrationService::getImageFileObjects(OptionalCorvexObjectList* files)
{
    if (!files)
        return kCatalogFailure;
    OptionalCorvexObjectList found;
    const quint32 result = CorvexUtilWrapper::getObjectsWithQuery(
        kCorvexFileObjectType, QStringLiteral("fileType"), QStringLiteral("=="), QVariant::fromValue(qint32(1)),
        CorvexUtilWrapper::kPropInt, &found);
    if (result == kCatalogSuccess && found && !found->empty())
        *files = std::move(found);
    return result;
}
