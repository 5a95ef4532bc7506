// File lookup by path: paths become file records through the path table, never through a
// catalog query; a path is catalogued exactly when the table holds it.
#include "catalog/db/FileService.h"

#include "catalog/db/CorvexUtilWrapper.h"

// The tables, lock, flags and condition are references into the context, so the context must
// outlive this service.
FileService::FileService(CatalogContext& context, Domains domains)
    : CatalogService(context)
    , m_domains(std::move(domains))
    , m_tableLock(context.tableLock())
    , m_fileHashTable(context.fileHashTable())
    , m_attrHashTable(context.attrHashTable())
    , m_pathTablePending(context.pathTablePending())
    , m_pathTableLoading(context.pathTableLoading())
    , m_pathTableReady(context.pathTableReady())
{
}

quint32 FileService::getFileObjects(OptionalCorvexObjectList* files)
{
    // A null output is accepted as success here, whereas the path lookups below answer it with
    // failure.
    if (!files)
        return kCatalogSuccess;
    files->reset();
    OptionalCorvexObjectList all;
    const quint32 result = CorvexUtilWrapper::getObjects(&all, kCorvexFileObjectType);
    // An empty result leaves the output as nullopt, so a caller never receives an empty list.
    if (result == kCatalogSuccess && all && !all->empty())
        *files = std::move(all);
    return result;
}

quint32 FileService::getFileObjectFromPath(const QString& path, CorvexObjectPtr* file) const
{
    if (path.isEmpty() || !file)
        return kCatalogFailure;
    file->reset();
    std::shared_lock guard(m_tableLock);
    // Waiting releases the shared lock, so a writer can take it and finish the table; the flags
    // are checked again with the lock held.
    m_pathTableReady.wait(guard, [this] { return !m_pathTablePending && !m_pathTableLoading; });
    *file = m_fileHashTable.value(DBHelperUtility::createUppercaseFileHashString(path));
    // A path without a record is success too, with a null pointer in the output: callers must test
    // the pointer as well as the result.
    return kCatalogSuccess;
}

// With paths A, B, C and no record for B, ignoreError with keepSize gives A, null, C; ignoreError
// alone gives A, C; without ignoreError the result is just A, whatever keepSize says.
quint32 FileService::getFileObjectsFromPathsKeepArraySize(const QStringList& paths, bool ignoreError, bool keepSize,
                                                          OptionalCorvexObjectList* files) const
{
    if (!files)
        return kCatalogFailure;
    files->reset();
    CorvexObjectList found;
    {
        // One lock spans the walk, so all paths are answered from the same state of the table.
        std::shared_lock guard(m_tableLock);
        m_pathTableReady.wait(guard, [this] { return !m_pathTablePending && !m_pathTableLoading; });
        for (const QString& path : paths) {
            const CorvexObjectPtr file = m_fileHashTable.value(DBHelperUtility::createUppercaseFileHashString(path));
            if (file) {
                found.push_back(file);
            } else if (ignoreError) {
                if (keepSize)
                    found.push_back(nullptr);
            } else {
                break;
            }
        }
    }
    // Nulls kept for keepSize count as entries, so even a list of nothing but nulls is handed out.
    // The output stays nullopt only when nothing was pushed.
    if (!found.empty())
        *files = std::move(found);
    return kCatalogSuccess;
}

quint32 FileService::getFileObjectsInFolder(const QString& folder, QHash<QString, CorvexObjectPtr>* byName) const
{
    if (!byName)
        return kCatalogFailure;
    byName->clear();
    if (folder.isEmpty())
        return kCatalogSuccess;
    // "/a/b" and "/a/b/" both become "/a/b/", which also keeps a sibling such as "/a/bc" from
    // sharing the prefix.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    std::shared_lock guard(m_tableLock);
    m_pathTableReady.wait(guard, [this] { return !m_pathTablePending && !m_pathTableLoading; });
    *byName = context().recordsInFolder(prefix);
    return kCatalogSuccess;
}

quint32 FileService::getFileObjectsFromPaths(const QStringList& paths, bool ignoreError,
                                             OptionalCorvexObjectList* files) const
{
    return getFileObjectsFromPathsKeepArraySize(paths, ignoreError, false, files);
}

bool FileService::isManagedPath(const QString& path) const
{
    return !path.isEmpty() && DBHelperUtility::isPathInFolder(managedFolders(), path);
}

quint32 FileService::unregisterFileObjectsFromPaths(const QStringList& paths, UpdateCorvexObjects* updates)
{
    OptionalCorvexObjectList found;
    // Errors are ignored, so paths without a record are skipped and the remaining files are still
    // unregistered.
    const quint32 lookup = getFileObjectsFromPaths(paths, true, &found);
    if (lookup != kCatalogSuccess)
        return lookup;
    if (!found || found->empty())
        return kCatalogSuccess;
    // With a change set from the caller nothing is announced here; that is left to the caller.
    if (updates)
        return unregisterFileObjects(*found, updates);
    auto own = std::make_shared<UpdateCorvexObjects>();
    const quint32 result = unregisterFileObjects(*found, own.get());
    UpdateCorvexObjects::dbUpdateNotification(QString::fromLatin1(UpdateCorvexObjects::kUpdateObjects),
                                              QString::fromLatin1(UpdateCorvexObjects::kUpdateObjectsState),
                                              QString::fromLatin1(UpdateCorvexObjects::kUpdateFileObjects), own);
    return result;
}

quint32 FileService::unregisterFileObjectsFromPaths(const QStringList& paths)
{
    auto updates = std::make_shared<UpdateCorvexObjects>();
    // Passing a change set keeps the long form from announcing its own, so there is at most one
    // announcement, made below when files were really removed.
    const quint32 result = unregisterFileObjectsFromPaths(paths, updates.get());
    if (result == kCatalogSuccess && !updates->removeFiles().empty())
        UpdateCorvexObjects::dbUpdateNotification(QString::fromLatin1(UpdateCorvexObjects::kUpdateObjects),
                                                  QString::fromLatin1(UpdateCorvexObjects::kUpdateObjectsState),
                                                  QString::fromLatin1(UpdateCorvexObjects::kUpdateFileObjects),
                                                  updates);
    return result;
}

// ---- Tables -----------------------------------------------------------------------------

FileService::FileHashTable FileService::fileHashTable() const
{
    std::shared_lock guard(m_tableLock);
    m_pathTableReady.wait(guard, [this] { return !m_pathTablePending && !m_pathTableLoading; });
    // Copied while the lock is held, so the caller can walk the result without locking.
    return m_fileHashTable;
}

AttributeTable FileService::attrHashTable() const
{
    std::shared_lock guard(m_tableLock);
    return m_attrHashTable;
}

void FileService::setHashEntry(const QString& key, const CorvexObjectPtr& file)
{
    if (key.isNull() || !file)
        return;
    // A start-up scan under way puts its own table in place at its end.
    waitForBaseInfoRegistration();
    // Taken only after the wait: a scan that needs this lock to put its table in place could not
    // finish while it was held here.
    std::unique_lock guard(m_tableLock);
    m_fileHashTable.insert(key, file);
    // Told under the same exclusive lock as the insert, so no reader holding the shared lock comes
    // between the two steps.
    context().pathTableInserted(key, file);
}

void FileService::removeHashEntry(const QString& key)
{
    if (key.isNull())
        return;
    // Without this wait, a scan ending later could bring the removed key back with its own table.
    waitForBaseInfoRegistration();
    std::unique_lock guard(m_tableLock);
    m_fileHashTable.remove(key);
    context().pathTableRemoved(key);
}
