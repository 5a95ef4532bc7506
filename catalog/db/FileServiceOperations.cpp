// Keeping the catalog in step after files or folders were deleted, copied, moved or renamed
// on disk. Only paths inside the library count: a moved or renamed file keeps its record
// (id, rating, detail information, faces, events); a file that leaves the library loses its
// record; one that enters, or a copy, gets a new record registered from the disk at once.
// Nothing here touches a file.
#include "catalog/db/FileService.h"

#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/FacadeSupport.h"
#include "catalog/db/FileOperationInfo.h"
#include "catalog/objects/CorvexFileObject.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

using facade::as;
using facade::joinPath;

namespace {

// Both paths are stored as given. Trailing slashes are not removed here but in getChildFileInfos,
// when a folder pair is expanded into file pairs.
std::shared_ptr<FileOperationInfo> pair(const QString& source, const QString& destination)
{
    auto info = std::make_shared<FileOperationInfo>();
    info->setSourcePath(source);
    info->setDestinationPath(destination);
    return info;
}

// A slash at the very start, or no slash at all, gives the root: "/p/a.jpg" gives "/p", while
// "/a.jpg" and a bare "a.jpg" both give "/".
QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// Without a slash lastIndexOf gives -1, so mid(0) returns the whole text; a path that ends in a
// slash gives an empty name.
QString nameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The loop stops at one character so that the root survives: "/p//" becomes "/p", but "/" stays
// "/". An empty path stays empty.
QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// The seconds are read as UTC, so the same file time gives the same date whatever the time zone of
// the machine.
QDateTime dateOfSeconds(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// The file pairs below every folder pair; the last failure of a folder is returned, the
// other folders still count.
quint32 childFileInfosOf(FileService& helper, const FileOperationInfoList& folders, FileOperationInfoList* files)
{
    quint32 remembered = kCatalogSuccess;
    for (const auto& info : folders) {
        if (!info)
            continue;
        // Must be a fresh value for each folder: getChildFileInfos leaves it unset when it finds
        // nothing, and a value kept from the folder before would add that folder's pairs a second
        // time.
        std::optional<FileOperationInfoList> found;
        const quint32 r = helper.getChildFileInfos(*info, &found);
        if (r != kCatalogSuccess)
            remembered = r;
        if (found)
            files->insert(files->end(), found->begin(), found->end());
    }
    return remembered;
}

} // namespace

// Works from the catalog's records and never looks at the disk, so it still finds the files of a
// folder that is already gone; deleteDirectories depends on that. All file records are fetched and
// filtered here, so the cost grows with the catalog and not with the folder. The output stays
// untouched on failure and when the catalog has no files; otherwise it is set, possibly to an
// empty list.
quint32 FileService::getChildFiles(const QString& folderPath, OptionalCorvexObjectList* files)
{
    if (folderPath.isEmpty() || !files)
        return kCatalogFailure;
    OptionalCorvexObjectList all;
    const quint32 result = CorvexUtilWrapper::getObjects(&all, kCorvexFileObjectType);
    if (result != kCatalogSuccess || !all || all->empty())
        return result;
    const QString folder = withoutTrailingSlash(folderPath);
    // The closing slash keeps sibling folders apart: "/p/a/" matches "/p/a/b" but not "/p/ab". The
    // root already ends in a slash, and a second one would match nothing.
    const QString prefix = folder == QLatin1String("/") ? folder : folder + QLatin1Char('/');
    CorvexObjectList below;
    for (const CorvexObjectPtr& f : *all) {
        // The stored folder is trimmed the same way as the one asked for, so that the test for
        // equality holds with or without a slash at the end.
        const QString path = withoutTrailingSlash(as<CorvexFileObject>(f)->folderPath().toString());
        if (path == folder || path.startsWith(prefix))
            below.push_back(f);
    }
    *files = std::move(below);
    return kCatalogSuccess;
}

// Lists the files that are on disk below the destination and works out from each where it came
// from, so the copy or move must be finished before this is called. When no file qualifies it
// returns success and leaves the output unset.
quint32 FileService::getChildFileInfos(const FileOperationInfo& folders, std::optional<FileOperationInfoList>* infos)
{
    if (!infos)
        return kCatalogFailure;
    const QString source = withoutTrailingSlash(folders.sourcePath());
    const QString destination = withoutTrailingSlash(folders.destinationPath());
    if (source.isEmpty() || destination.isEmpty())
        return kCatalogFailure;
    const QStringList movies = movieFileExtensions();
    // Asked once for the whole folder, so that a source outside the library costs no record lookup
    // per file.
    const bool sourceManaged = isManagedPath(source + QLatin1Char('/'));
    FileOperationInfoList pairs;
    QDirIterator it(destination, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        // The one extra character skips the slash: with the destination "/p/new", the entry
        // "/p/new/x/a.jpg" leaves "x/a.jpg", and the source "/p/old" then gives "/p/old/x/a.jpg".
        const QString relative = entry.mid(destination.size() + 1);
        QString from = source + QLatin1Char('/') + relative;
        if (sourceManaged) {
            CorvexObjectPtr record;
            getFileObjectFromPath(from, &record);
            // A file with a record is named by the path the catalog holds for it, not by the one
            // put together from the destination.
            if (record)
                from = getFilePathWithObject(record.get());
        }
        const QString to = destination + QLatin1Char('/') + relative;
        int type = 0;
        // A file the path check refuses gets no pair; the rest of the folder goes on and the
        // result stays success.
        if (DBHelperUtility::isInvalidPath(to, false, movies, &type, nullptr))
            continue;
        pairs.push_back(pair(from, to));
    }
    if (!pairs.empty())
        *infos = std::move(pairs);
    return kCatalogSuccess;
}

// ---- Deleting -----------------------------------------------------------------------------

quint32 FileService::deleteFiles(const QStringList& paths, UpdateCorvexObjects* updates)
{
    // Paths outside the library are dropped without an error, and a list with none inside it
    // counts as success. The remaining ones are unregistered in one call.
    const facade::ChangeSet set(updates);
    QStringList managed;
    for (const QString& p : paths) {
        if (isManagedPath(p))
            managed.append(p);
    }
    const quint32 result = managed.isEmpty() ? kCatalogSuccess : unregisterFileObjectsFromPaths(managed, set.get());
    // An own change set is announced whatever the result, even when no path was managed.
    if (set.isOwn())
        announce(UpdateCorvexObjects::kUpdateAnyObjects, set.own());
    return result;
}

quint32 FileService::deleteFiles(const QStringList& paths)
{
    // Returns before a change set is made, so an empty list causes no announcement from here.
    if (paths.isEmpty())
        return kCatalogSuccess;
    return withOwnChangeSet(UpdateCorvexObjects::kUpdateFileObjects,
                            [&](UpdateCorvexObjects* updates) { return deleteFiles(paths, updates); });
}

quint32 FileService::deleteDirectories(const QStringList& paths, UpdateCorvexObjects* updates)
{
    if (paths.isEmpty())
        return kCatalogSuccess;
    const facade::ChangeSet set(updates);
    // The records of all folders are gathered before the first is unregistered, so a folder that
    // cannot be listed leaves every record in place.
    CorvexObjectList gathered;
    quint32 result = kCatalogSuccess;
    for (const QString& folder : paths) {
        if (!isManagedPath(folder))
            continue;
        OptionalCorvexObjectList below;
        result = getChildFiles(folder, &below);
        // Leaves the loop with the failure still in the result, which also skips the unregistering
        // below.
        if (result != kCatalogSuccess)
            break;
        if (below)
            gathered.insert(gathered.end(), below->begin(), below->end());
    }
    if (result == kCatalogSuccess && !gathered.empty())
        result = unregisterFileObjects(gathered, set.get());
    if (set.isOwn())
        announce(UpdateCorvexObjects::kUpdateFileObjects, set.own());
    return result;
}

quint32 FileService::deleteDirectories(const QStringList& paths)
{
    if (paths.isEmpty())
        return kCatalogSuccess;
    return withOwnChangeSet(UpdateCorvexObjects::kUpdateFileObjects,
                            [&](UpdateCorvexObjects* updates) { return deleteDirectories(paths, updates); });
}

// ---- Copying ------------------------------------------------------------------------------

quint32 FileService::copyFiles(const FileOperationInfoList& infos, UpdateCorvexObjects* updates)
{
    // Only destinations matter: a copy that comes from outside the library is registered just like
    // one made within it, and the source's record is not looked up.
    QStringList destinations;
    for (const auto& info : infos) {
        if (info && isManagedPath(info->destinationPath()))
            destinations.append(info->destinationPath());
    }
    if (destinations.isEmpty())
        return kCatalogSuccess;
    // The registration announces what it registered itself; the copy's own change set
    // stays empty.
    OptionalCorvexObjectList registered;
    const quint32 result = registerFileObjectsFromPaths(destinations, &registered);
    if (!updates)
        announce(UpdateCorvexObjects::kUpdateFileObjects, std::make_shared<UpdateCorvexObjects>());
    return result;
}

quint32 FileService::copyFiles(const FileOperationInfoList& infos)
{
    return withOwnChangeSet(UpdateCorvexObjects::kUpdateFileObjects,
                            [&](UpdateCorvexObjects* updates) { return copyFiles(infos, updates); });
}

quint32 FileService::copyFile(const QString& sourcePath, const QString& destPath, UpdateCorvexObjects* updates)
{
    // An empty source is accepted, because copyFiles reads only the destination.
    if (destPath.isEmpty())
        return kCatalogFailure;
    const facade::ChangeSet set(updates);
    const quint32 result = copyFiles({pair(sourcePath, destPath)}, set.get());
    // An own set is announced only after success here, unlike in the move methods, which announce
    // after a failure too.
    if (set.isOwn() && result == kCatalogSuccess)
        announce(UpdateCorvexObjects::kUpdateFileObjects, set.own());
    return result;
}

quint32 FileService::copyFile(const QString& sourcePath, const QString& destPath)
{
    if (destPath.isEmpty())
        return kCatalogFailure;
    return withOwnChangeSet(UpdateCorvexObjects::kUpdateFileObjects,
                            [&](UpdateCorvexObjects* updates) { return copyFile(sourcePath, destPath, updates); });
}

quint32 FileService::copyDirectories(const FileOperationInfoList& infos, UpdateCorvexObjects* updates)
{
    const facade::ChangeSet set(updates);
    FileOperationInfoList files;
    const quint32 remembered = childFileInfosOf(*this, infos, &files);
    // A folder's failure is returned only when no folder gave a file. As soon as there is one
    // pair, the result of copyFiles takes its place.
    const quint32 result = files.empty() ? remembered : copyFiles(files, set.get());
    if (set.isOwn() && result == kCatalogSuccess)
        announce(UpdateCorvexObjects::kUpdateFileObjects, set.own());
    return result;
}

quint32 FileService::copyDirectories(const FileOperationInfoList& infos)
{
    return withOwnChangeSet(UpdateCorvexObjects::kUpdateFileObjects,
                            [&](UpdateCorvexObjects* updates) { return copyDirectories(infos, updates); });
}

quint32 FileService::copyDirectory(const QString& sourceFolder, const QString& destFolder)
{
    // The source is required here, though copyFiles ignores it, because getChildFileInfos fails on
    // an empty source folder and would then list no files.
    if (sourceFolder.isEmpty() || destFolder.isEmpty())
        return kCatalogFailure;
    return copyDirectories({pair(sourceFolder, destFolder)});
}

// ---- Moving and renaming --------------------------------------------------------------------

quint32 FileService::moveFiles(const FileOperationInfoList& infos, UpdateCorvexObjects* updates)
{
    if (infos.empty())
        return kCatalogSuccess;
    // Paired with startRegistering at the end of the method. A return added between the two must
    // restart the registering as well.
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    const facade::ChangeSet set(updates);
    const QStringList movies = movieFileExtensions();
    // What a record held before the move. The setters change the record in memory before the
    // database is written, so these values are needed to put it back if the write fails.
    struct Moved {
        std::shared_ptr<CorvexFileObject> file;
        QString oldPath;
        QString newPath;
        QVariant folder, name, created, updated;
    };
    std::vector<Moved> moved;
    QStringList leaving, arriving;
    // Sorts the pairs into three groups. A record with a managed destination is moved and keeps
    // its identity; a record whose destination lies outside is leaving; a managed destination
    // without a record is arriving, for example "/out/a.jpg" moved into the library. A pair with
    // neither is ignored.
    for (const auto& info : infos) {
        if (!info)
            continue;
        const QString source = info->sourcePath();
        const QString destination = info->destinationPath();
        CorvexObjectPtr record;
        if (!source.isEmpty())
            getFileObjectFromPath(source, &record);
        const bool destinationManaged = isManagedPath(destination);
        const auto file = as<CorvexFileObject>(record);
        if (file && destinationManaged) {
            int type = 0;
            // A refused destination puts the pair in none of the groups: its record is not
            // changed, unregistered or registered again.
            if (DBHelperUtility::isInvalidPath(destination, false, movies, &type, nullptr))
                continue;
            // May be empty if the file's status cannot be read. The path is still changed then,
            // but the dates stay as they were and no attribute entry is made.
            const std::optional<FileStat> stat = DBHelperUtility::getFileStat(destination);
            // Has to be filled before the setters below run, since the old path, folder, name and
            // dates are all taken from the record itself.
            Moved m{file, getFilePathWithObject(file.get()), destination, file->folderPath(), file->fileName(),
                    file->createDateTime(), file->updateDateTime()};
            removeHashEntry(DBHelperUtility::createUppercaseFileHashString(m.oldPath));
            using Ext = CorvexFileObjectExtension;
            if (stat) {
                const QDateTime modified = dateOfSeconds(stat->mtime), changed = dateOfSeconds(stat->ctime);
                // The earlier of the two times becomes the creation date: with a modification at
                // 1000 and a status change at 2000 it is 1000.
                Ext::setCreateDateTimeEx(*file, changed < modified ? changed : modified, set.get());
                Ext::setUpdateDateTimeEx(*file, modified, set.get());
                // Guards only the insert into the attribute table. The lock ends with this block
                // and is not held while setHashEntry runs.
                std::unique_lock guard(m_tableLock);
                m_attrHashTable.insert(DBHelperUtility::createFileHashString(destination, *stat),
                                       AttributeEntry{destination, stat});
            }
            Ext::setFolderPathEx(*file, parentOf(destination), set.get());
            // A move that also renames takes the new name; an equal name writes nothing.
            Ext::setFileNameEx(*file, nameOf(destination), set.get());
            // Done before the database write, so the record is already found by its new path; the
            // failure branch below takes this back.
            setHashEntry(DBHelperUtility::createUppercaseFileHashString(destination), file);
            moved.push_back(std::move(m));
        } else if (file) {
            leaving.append(source);
        } else if (destinationManaged) {
            arriving.append(destination);
        }
    }
    quint32 result = kCatalogSuccess;
    if (!moved.empty()) {
        CorvexObjectList records;
        for (const Moved& m : moved)
            records.push_back(m.file);
        // All moved records go into one update, and its single result decides for all of them: on
        // failure each one is put back.
        result = CorvexUtilWrapper::updateObjects(records, kCorvexFileObjectType, set.get());
        if (result != kCatalogSuccess) {
            // The records keep what is stored, and stay findable by it.
            for (const Moved& m : moved) {
                // The plain setters do not take the change set, unlike the Ex ones above, so
                // putting a value back is not recorded as another change.
                m.file->setFolderPath(m.folder);
                m.file->setFileName(m.name);
                m.file->setCreateDateTime(m.created);
                m.file->setUpdateDateTime(m.updated);
                // The new entry goes first, then the old one is set. If both paths give the same
                // hash, as with a rename that changes only the case of letters, the other order
                // would remove the entry just restored.
                removeHashEntry(DBHelperUtility::createUppercaseFileHashString(m.newPath));
                setHashEntry(DBHelperUtility::createUppercaseFileHashString(m.oldPath), m.file);
            }
        }
    }
    // Runs only once the moved records are stored, and the arriving files follow only if this
    // worked too, so the first failure ends the sequence and is the one returned. Neither call is
    // handed the change set, which therefore holds the changes of the moved records only.
    if (result == kCatalogSuccess && !leaving.isEmpty())
        result = unregisterFileObjectsFromPaths(leaving);
    if (result == kCatalogSuccess && !arriving.isEmpty()) {
        OptionalCorvexObjectList registered;
        result = registerFileObjectsFromPaths(arriving, &registered);
    }
    // Announced after a failure as well.
    if (set.isOwn())
        announce(UpdateCorvexObjects::kUpdateFileObjects, set.own());
    startRegistering();
    return result;
}

quint32 FileService::moveFiles(const FileOperationInfoList& infos)
{
    if (infos.empty())
        return kCatalogSuccess;
    return withOwnChangeSet(UpdateCorvexObjects::kUpdateFileObjects,
                            [&](UpdateCorvexObjects* updates) { return moveFiles(infos, updates); });
}

quint32 FileService::moveFile(const QString& sourcePath, const QString& destPath, UpdateCorvexObjects* updates)
{
    // moveFiles would take an empty source as a file entering the library; here it is refused.
    if (sourcePath.isEmpty() || destPath.isEmpty())
        return kCatalogFailure;
    const facade::ChangeSet set(updates);
    const quint32 result = moveFiles({pair(sourcePath, destPath)}, set.get());
    if (set.isOwn())
        announce(UpdateCorvexObjects::kUpdateFileObjects, set.own());
    return result;
}

quint32 FileService::moveFile(const QString& sourcePath, const QString& destPath)
{
    if (sourcePath.isEmpty() || destPath.isEmpty())
        return kCatalogFailure;
    return withOwnChangeSet(UpdateCorvexObjects::kUpdateFileObjects,
                            [&](UpdateCorvexObjects* updates) { return moveFile(sourcePath, destPath, updates); });
}

quint32 FileService::moveDirectories(const FileOperationInfoList& infos, UpdateCorvexObjects* updates)
{
    const facade::ChangeSet set(updates);
    FileOperationInfoList files;
    // The pairs are read from the destination folders, so the folders must already have been moved
    // on disk.
    const quint32 remembered = childFileInfosOf(*this, infos, &files);
    // With no pairs there is nothing to announce, and a failure met while listing is returned.
    // With pairs, that failure gives way to the result of moveFiles.
    if (files.empty())
        return remembered;
    const quint32 result = moveFiles(files, set.get());
    if (set.isOwn())
        announce(UpdateCorvexObjects::kUpdateFileObjects, set.own());
    return result;
}

quint32 FileService::moveDirectories(const FileOperationInfoList& infos)
{
    return withOwnChangeSet(UpdateCorvexObjects::kUpdateFileObjects,
                            [&](UpdateCorvexObjects* updates) { return moveDirectories(infos, updates); });
}

quint32 FileService::moveDirectory(const QString& sourceFolder, const QString& destFolder,
                                   UpdateCorvexObjects* updates)
{
    if (sourceFolder.isEmpty() || destFolder.isEmpty())
        return kCatalogFailure;
    const facade::ChangeSet set(updates);
    const quint32 result = moveDirectories({pair(sourceFolder, destFolder)}, set.get());
    if (set.isOwn())
        announce(UpdateCorvexObjects::kUpdateFileObjects, set.own());
    return result;
}

quint32 FileService::moveDirectory(const QString& sourceFolder, const QString& destFolder)
{
    if (sourceFolder.isEmpty() || destFolder.isEmpty())
        return kCatalogFailure;
    return withOwnChangeSet(UpdateCorvexObjects::kUpdateFileObjects,
                            [&](UpdateCorvexObjects* updates) { return moveDirectory(sourceFolder, destFolder, updates); });
}

quint32 FileService::renameFile(const QString& folder, const QString& oldName, const QString& newName,
                                UpdateCorvexObjects* updates)
{
    // Checked before the registering is stopped, so that this return needs no restart.
    if (folder.isEmpty() || !facade::isValidFileName(oldName) || !facade::isValidFileName(newName))
        return kCatalogFailure;
    stopRegisteringSyncWithTime(kWriteDelayTicks);
    const facade::ChangeSet set(updates);
    const QString oldPath = joinPath(folder, oldName);
    CorvexObjectPtr record;
    if (isManagedPath(oldPath))
        getFileObjectFromPath(oldPath, &record);
    // A file without a record, or one outside the library, has nothing to rename in the catalog
    // and counts as success.
    const quint32 result = record ? setFileName(record, newName, set.get()) : kCatalogSuccess;
    if (set.isOwn())
        announce(UpdateCorvexObjects::kUpdateAnyObjects, set.own());
    startRegistering();
    return result;
}

quint32 FileService::renameFile(const QString& folder, const QString& oldName, const QString& newName)
{
    // Catches only empty arguments, before a change set is made; the names themselves are checked
    // by the overload called below.
    if (folder.isEmpty() || oldName.isEmpty() || newName.isEmpty())
        return kCatalogFailure;
    return withOwnChangeSet(UpdateCorvexObjects::kUpdateFileObjects,
                            [&](UpdateCorvexObjects* updates) { return renameFile(folder, oldName, newName, updates); });
}

quint32 FileService::renameDirectory(const QString& parent, const QString& oldName, const QString& newName,
                                     UpdateCorvexObjects* updates)
{
    if (parent.isEmpty() || !facade::isValidFileName(oldName) || !facade::isValidFileName(newName))
        return kCatalogFailure;
    // Each file record holds its own folder path, so renaming a folder is a move of every file
    // below it: "/p/old/x/a.jpg" becomes "/p/new/x/a.jpg". The folder must already have its new
    // name on disk, because that is where the files are listed.
    return moveDirectory(joinPath(parent, oldName), joinPath(parent, newName), updates);
}

quint32 FileService::renameDirectory(const QString& parent, const QString& oldName, const QString& newName)
{
    if (parent.isEmpty() || oldName.isEmpty() || newName.isEmpty())
        return kCatalogFailure;
    return withOwnChangeSet(UpdateCorvexObjects::kUpdateFileObjects,
                            [&](UpdateCorvexObjects* updates) { return renameDirectory(parent, oldName, newName, updates); });
}
