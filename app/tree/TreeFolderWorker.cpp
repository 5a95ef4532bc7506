#include "app/tree/TreeFolderWorker.h"

#include "catalog/db/CORVEXHelper.h"
#include "common/util/FileUtility.h"
#include "common/util/SafeFileOperations.h"
#include "shared/filedb/FileDBUtility.h"

#include <QFileInfo>
#include <QUuid>

namespace {

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

QString joined(const QString& folder, const QString& name)
{
    return folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
}

QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// A name beside the folder it stands in for, hidden from the tree meanwhile.
QString temporaryNameIn(const QString& folder, const QString& name)
{
    for (;;) {
        const QString candidate = QLatin1Char('.') + name.left(200) + QLatin1String(".lumeno-")
            + QUuid::createUuid().toString(QUuid::Id128).left(12);
        if (!QFileInfo::exists(joined(folder, candidate)))
            return candidate;
    }
}

// Puts source/name over destination/name: the copy (or the moved folder) first under a
// temporary name, then the old folder to the Trash, then the new one into its place, then the
// catalog.
QVariantMap replaceWith(const QString& source, const QString& destination, const QString& name, bool move)
{
    int err = 0;
    quint32 dbErr = 0;
    const QString temporary = temporaryNameIn(destination, name);
    const QString temporaryPath = joined(destination, temporary);
    const bool staged = move ? SafeFileOperations::moveItem(joined(source, name), temporaryPath, false, &err)
                             : SafeFileOperations::copyItem(joined(source, name), temporaryPath, false, &err);
    if (!staged)
        return TreeFolderWorker::result(false, FileUtility::errorCodeOfErrno(err), 0);
    // Undoing the staging: a moved folder goes back where it was, a copy is dropped.
    const auto unstage = [&] {
        if (move)
            SafeFileOperations::moveItem(temporaryPath, joined(source, name), false);
        else
            SafeFileOperations::removeItem(temporaryPath);
    };
    if (!FileDBUtility::directoryRecycle(destination, destination, name, &err, &dbErr)) {
        unstage();
        return TreeFolderWorker::result(false, err != 0 ? err : FileUtility::kErrPermission, dbErr);
    }
    if (!SafeFileOperations::moveItem(temporaryPath, joined(destination, name), false, &err)) {
        // The replaced folder is in the Trash and the new one is back where it was: nothing
        // is lost.
        const int code = FileUtility::errorCodeOfErrno(err);
        unstage();
        return TreeFolderWorker::result(false, code, dbErr);
    }
    quint32 catalogErr = 0;
    if (move)
        FileDBUtility::updateDBMove(source, destination, { name }, true, &catalogErr);
    else
        FileDBUtility::updateDBCopy(source, destination, { name }, true, &catalogErr);
    return TreeFolderWorker::result(true, 0, catalogErr != 0 ? catalogErr : dbErr);
}

} // namespace

QVariantMap TreeFolderWorker::result(bool ok, int err, quint32 dbErr)
{
    return { { key(kResultRetVal), ok }, { key(kResultErrno), err }, { key(kResultDBErrno), qlonglong(dbErr) } };
}

QVariantMap TreeFolderWorker::doWork(const QVariantMap& arguments, CORVEXHelper* helper)
{
    const int tag = arguments.value(key(kArgMenuItemTag)).toInt();
    const QString source = arguments.value(key(kArgSrcPath)).toString();
    const QString destination = arguments.value(key(kArgDstPath)).toString();
    const QString name = FileUtility::systemFilenameByDisplayFilename(arguments.value(key(kArgFolderName)).toString());
    int err = 0;
    quint32 dbErr = 0;
    switch (tag) {
    case kTagRename: {
        // The folder is renamed on disk already; its records follow it.
        if (!helper)
            return result(true, 0, 0);
        const QString oldName = FileUtility::systemFilenameByDisplayFilename(
            arguments.value(key(kArgOldFolderName)).toString());
        const QString newName = FileUtility::systemFilenameByDisplayFilename(
            arguments.value(key(kArgNewFolderName)).toString());
        dbErr = helper->renameDirectory(parentOf(source), oldName, newName);
        return result(true, 0, dbErr);
    }
    case kTagDelete: {
        const bool ok = FileDBUtility::directoryRecycle(source, destination, name, &err, &dbErr);
        return result(ok, err, dbErr);
    }
    case kTagPaste: {
        // A folder copied or moved onto the folder it lies in would replace itself.
        const QString realSource = QFileInfo(source).canonicalFilePath();
        if (realSource.isEmpty() || realSource == QFileInfo(destination).canonicalFilePath())
            return result(false, FileDBUtility::kErrInvalidArgument, 0);
        const bool move = arguments.value(key(kArgMove)).toBool();
        if (arguments.value(key(kArgDestroyDirectory)).toBool())
            return replaceWith(source, destination, name, move);
        const bool ok = move ? FileDBUtility::directoryMove(source, destination, name, &err, &dbErr)
                             : FileDBUtility::directoryCopy(source, destination, name, &err, &dbErr);
        return result(ok, err, dbErr);
    }
    case kTagDuplicate: {
        const bool ok = FileDBUtility::directoryDuplicate(source, destination, name, &err, &dbErr);
        return result(ok, err, dbErr);
    }
    default:
        return result(false, 0, 0);
    }
}
