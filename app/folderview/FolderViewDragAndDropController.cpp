/*
 * Passes a drag of files from the grid to a folder, with the payload on the pasteboard as the
 * state shared between the steps. draggingViewWillDrag writes the selected paths and the
 * operations on offer, and canExecuteDrop settles on one operation for a node and stores it as the
 * accepted entry. executeDrop acts on that entry alone, so it fails unless canExecuteDrop has
 * accepted the drop before it. draggingViewDidDrop reads the same entry to decide whether the grid
 * must be refreshed. File errors met while copying or moving are shown through the folder view.
 */
#include "app/folderview/FolderViewDragAndDropController.h"

#include "app/folderview/FolderViewController.h"
#include "app/tree/GlobalMenuPasteboard.h"

#include "catalog/db/CORVEXHelper.h"
#include "common/util/FileUtility.h"
#include "shared/filedb/FileDBUtility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>

#include <cerrno>

namespace {

QString str(const char* text)
{
    return QString::fromLatin1(text);
}

// The same file, reached by any path: its folder and name resolve to the same item.
bool isSameFile(const QString& source, const QString& target)
{
    const QFileInfo a(source);
    const QFileInfo b(target);
    if (!b.exists())
        return false;
    // Canonical paths have symbolic links and dot parts resolved, and are empty for a file that
    // does not exist, so a missing source never matches.
    const QString ca = a.canonicalFilePath();
    return !ca.isEmpty() && ca == b.canonicalFilePath();
}

// Every file lies in the folder already.
bool allIn(const QStringList& paths, const QString& folder)
{
    // Only the folder part of each path is resolved below, not the file itself: a link lying in
    // the folder counts as in it, wherever it points. An empty list or an unresolvable folder
    // gives false.
    const QString target = QFileInfo(folder).canonicalFilePath();
    for (const QString& path : paths) {
        if (target.isEmpty() || QFileInfo(QFileInfo(path).path()).canonicalFilePath() != target)
            return false;
    }
    return !paths.isEmpty();
}

} // namespace

FolderViewDragAndDropController::FolderViewDragAndDropController(FolderViewController& folderView)
    : m_folderView(folderView)
    // The calendar's event files too: a move there takes the files out of the event as well.
    , m_dropOKList { str("FOLDERVIEW"), str("PROJECT"), str("SCAN"), str("PHOTOSHARING"), str("MOVIECAPTURE"), str("EVENT") }
{
}

// The Option key matters for CopyOrMove only: flags 0x80000 give Copy, flags 0 give Move. A plain
// Move on offer matches no case and is refused.
QString FolderViewDragAndDropController::fixOperation(const QString& operation, quint32 modifierFlags)
{
    if (operation == QLatin1String("Copy") || operation == QLatin1String("RenameCopy"))
        return operation;
    if (operation == QLatin1String("CopyOrMove"))
        return (modifierFlags & kOptionKeyMask) ? str("Copy") : str("Move");
    return {};
}

// The -1 does not reach canExecuteDrop's unsigned result, since it passes on only Copy, RenameCopy
// or Move from fixOperation and stops at an empty string first.
int FolderViewDragAndDropController::fixDragOperation(const QString& operation)
{
    if (operation == QLatin1String("Copy") || operation == QLatin1String("RenameCopy"))
        return int(kDragOperationCopy);
    if (operation == QLatin1String("Move"))
        return int(kDragOperationMove);
    return -1;
}

StatusCode FolderViewDragAndDropController::draggingViewWillDrag(QWidget*, QMimeData* pasteboard)
{
    if (!pasteboard)
        return kStatusInvalidArgument;
    const QStringList paths = m_folderView.selectingImagePathArray();
    if (paths.isEmpty())
        return kStatusFailure;
    // The folder of the first path decides for the whole selection. A move takes files out of
    // their folder, so without write permission there only a copy is offered.
    const bool writable = FileUtility::hasPermission(QFileInfo(paths.first()).path(), 2);
    const QVariantMap entry { { str(GlobalMenuPasteboard::kType), str(GlobalMenuPasteboard::kTypePathList) },
                              { str(GlobalMenuPasteboard::kContent), paths },
                              { str(GlobalMenuPasteboard::kOperation), writable ? str("CopyOrMove") : str("Copy") } };
    GlobalMenuPasteboard::writePayload(pasteboard, { { str(GlobalMenuPasteboard::kSource), str("FOLDERVIEW") },
                                                     { str(GlobalMenuPasteboard::kTypeInfoList), QVariantList { entry } } });
    // Reading the payload back confirms that the drop side will be able to parse what was just
    // written.
    return GlobalMenuPasteboard::readPayload(pasteboard) ? kStatusOK : kStatusFailure;
}

StatusCode FolderViewDragAndDropController::canExecuteDrop(const QMimeData* pasteboard, quint32 modifierFlags,
                                                           const QVariantMap& nodeInfo, quint32* dragOperation)
{
    if (!pasteboard || !dragOperation)
        return kStatusInvalidArgument;
    *dragOperation = kDragOperationNone;
    // A node without a path is no drop target, which is an answer and not an error: the status is
    // OK and the operation stays none.
    const QVariant fullPath = nodeInfo.value(str("FullPath"));
    if (!fullPath.isValid() || fullPath.isNull() || fullPath.toString().isEmpty())
        return kStatusOK;
    std::optional<QVariantMap> payload = GlobalMenuPasteboard::readPayload(pasteboard);
    if (!payload)
        return kStatusFailure;
    // The pasteboard may still hold the entry accepted for another node or other modifiers. It is
    // dropped first, and the refusals below write the payload back without it, so that executeDrop
    // finds nothing to act on.
    payload->remove(str(GlobalMenuPasteboard::kAcceptTypeInfo));
    // The accepted entry is written back for the drop; the tree hands over a pasteboard of
    // this process that it lets its handlers write to.
    auto* writable = const_cast<QMimeData*>(pasteboard);
    if (!m_dropOKList.contains(payload->value(str(GlobalMenuPasteboard::kSource)).toString())) {
        GlobalMenuPasteboard::writePayload(writable, *payload);
        return kStatusFailure;
    }
    // The first path list entry decides. Entries of other types are passed over, but a path list
    // whose operation is refused ends the search.
    for (const QVariant& value : payload->value(str(GlobalMenuPasteboard::kTypeInfoList)).toList()) {
        QVariantMap entry = value.toMap();
        if (entry.value(str(GlobalMenuPasteboard::kType)).toString() != QLatin1String(GlobalMenuPasteboard::kTypePathList))
            continue;
        QString accepted = fixOperation(entry.value(str(GlobalMenuPasteboard::kOperation)).toString(), modifierFlags);
        if (accepted.isEmpty())
            break;
        // An event's files moved onto the folder they lie in would stay where they are and yet
        // leave the event: nothing moves, so it is no move.
        if (accepted == QLatin1String("Move") && payload->value(str(GlobalMenuPasteboard::kSource)).toString() == QLatin1String("EVENT")
            && allIn(entry.value(str(GlobalMenuPasteboard::kContent)).toStringList(), fullPath.toString()))
            accepted = str("Copy");
        *dragOperation = quint32(fixDragOperation(accepted));
        // The entry is a copy: the type info list keeps its CopyOrMove, so a later call with other
        // modifiers can decide afresh. With Option released, Copy (1) becomes Move (16).
        entry.insert(str(GlobalMenuPasteboard::kOperation), accepted);
        payload->insert(str(GlobalMenuPasteboard::kAcceptTypeInfo), entry);
        GlobalMenuPasteboard::writePayload(writable, *payload);
        return kStatusOK;
    }
    GlobalMenuPasteboard::writePayload(writable, *payload);
    return kStatusFailure;
}

StatusCode FolderViewDragAndDropController::executeDrop(const QMimeData* pasteboard, const QVariantMap& nodeInfo, QWidget*)
{
    if (!pasteboard)
        return kStatusInvalidArgument;
    const QString destination = nodeInfo.value(str("FullPath")).toString();
    // Both folders are checked before any file is touched. The third argument lets the folder view
    // show an alert, which canExecuteDrop does not ask for.
    if (!m_folderView.canAccessFolder(destination, 2, true))
        return kStatusFailure;
    const std::optional<QVariantMap> payload = GlobalMenuPasteboard::readPayload(pasteboard);
    if (!payload)
        return kStatusFailure;
    // A missing accepted entry turns into an empty map and then an empty path list, which is
    // refused below.
    const QVariantMap accepted = payload->value(str(GlobalMenuPasteboard::kAcceptTypeInfo)).toMap();
    const QStringList content = accepted.value(str(GlobalMenuPasteboard::kContent)).toStringList();
    if (content.isEmpty())
        return kStatusFailure;
    if (!m_folderView.canAccessFolder(QFileInfo(content.first()).path(), 4, true))
        return kStatusFailure;
    const QString operation = accepted.value(str(GlobalMenuPasteboard::kOperation)).toString();
    bool ok = false;
    if (operation == QLatin1String("Copy"))
        ok = fileCopyOrMove(content, destination, true);
    else if (operation == QLatin1String("Move"))
        ok = fileCopyOrMove(content, destination, false);
    else if (operation == QLatin1String("RenameCopy"))
        ok = fileRenameCopy(content, destination);
    else
        return kStatusFailure;
    return ok ? kStatusOK : kStatusFailure;
}

StatusCode FolderViewDragAndDropController::draggingViewDidDrop(QWidget*, QMimeData* pasteboard, const QVariantMap&,
                                                                bool)
{
    const std::optional<QVariantMap> payload = pasteboard ? GlobalMenuPasteboard::readPayload(pasteboard) : std::nullopt;
    // The accepted entry is the mark of a drop that was agreed to; without it there is nothing to
    // follow up.
    if (!payload || !payload->contains(str(GlobalMenuPasteboard::kAcceptTypeInfo)))
        return kStatusFailure;
    const QVariantMap accepted = payload->value(str(GlobalMenuPasteboard::kAcceptTypeInfo)).toMap();
    // A move that failed part way (a volume that filled up) has still taken the photos before
    // the failure out of this folder.
    if (accepted.value(str(GlobalMenuPasteboard::kOperation)).toString() == QLatin1String("Move"))
        m_folderView.updateFolderView();
    return kStatusOK;
}

// Files are handled one by one and the first failure ends the run. Nothing is rolled back: if the
// third of five fails, the first two stay copied or moved.
bool FolderViewDragAndDropController::fileCopyOrMove(const QStringList& sources, const QString& destination, bool copy)
{
    bool conflictHandled = false;
    for (const QString& path : sources) {
        const QFileInfo file(path);
        const QString source = file.path();
        const QString name = file.fileName();
        const QString target = QDir(destination).filePath(name);
        // Dropping a file into the folder that holds it changes nothing; replacing it by itself
        // would delete the only copy.
        if (isSameFile(path, target))
            continue;
        int error = 0;
        quint32 dbError = 0;
        if (QFileInfo::exists(target)) {
            // The question is asked at the first conflict only, and a yes covers the later ones.
            // Any other answer ends the whole run, not just this file.
            if (!conflictHandled) {
                if (m_folderView.showMessage(FolderViewController::kMessageReplace) != 1)
                    return false;
                conflictHandled = true;
            }
            // The replaced file goes to the Trash, so a failing copy or move loses nothing.
            if (!FileDBUtility::fileRecycle(destination, destination, name, &error, &dbError)) {
                // A failure that left no error number is reported as EIO, so that the message
                // never speaks of error 0.
                m_folderView.showMessageWithSysErrno(error ? error : EIO);
                return false;
            }
        }
        const bool ok = copy ? FileDBUtility::fileCopy(source, destination, name, &error, &dbError)
                             : FileDBUtility::fileMove(source, destination, name, &error, &dbError);
        if (!ok) {
            m_folderView.showMessageWithSysErrno(error ? error : EIO);
            return false;
        }
    }
    return true;
}

// Unlike fileCopyOrMove this asks nothing and replaces nothing, as each file gets a target path of
// its own. It too stops at the first failure and keeps the copies already made.
bool FolderViewDragAndDropController::fileRenameCopy(const QStringList& sources, const QString& destination)
{
    for (const QString& path : sources) {
        const QString target = FileUtility::uniqueFilePathFrom(QDir(destination).filePath(QFileInfo(path).fileName()));
        int error = 0;
        // The limit is in UTF-8 bytes, not characters: 400 characters of three bytes each make
        // 1200 and are refused before any copying.
        if (target.toUtf8().size() >= 1024) {
            error = kErrPathTooLong;
        } else if (!QFile::copy(path, target)) {
            // QFile::copy answers only true or false, so the cause is worked out afterwards: an
            // unreadable source or an unwritable folder gives EACCES, anything else EIO.
            error = !QFileInfo(path).isReadable() || !QFileInfo(destination).isWritable() ? EACCES : EIO;
        } else if (CORVEXHelper* catalog = CORVEXHelper::existingInstance();
                   catalog && catalog->isCatalogOpen() && catalog->isManagedPath(path)) {
            // Reached only once the file itself has been copied, and only for a source the open
            // catalog manages.
            catalog->copyFile(path, target);
        }
        if (error != 0) {
            m_folderView.showMessageWithSysErrno(error);
            return false;
        }
    }
    return true;
}
