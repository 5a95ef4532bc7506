// The folder commands of the navigation tree's context menu and keys: New Folder, Rename (in
// place), Delete (to the Trash), Duplicate, Copy and Paste; on project and group nodes Rename,
// Delete and Duplicate go to the owning add-on through the host. Slow work runs on the worker
// of the progress window.
#include "app/tree/TreeViewController.h"

#include "app/tree/GlobalMenuOutlineView.h"
#include "app/tree/GlobalMenuPasteboard.h"
#include "app/tree/GlobalMenuTreeModel.h"
#include "app/tree/IGlobalMenuTreeHost.h"
#include "app/tree/TreeFolderWorker.h"
#include "app/tree/TreeNodeKinds.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/objects/CorvexObjectTypes.h"
#include "common/ui/MessageWindowController.h"
#include "common/util/FileUtility.h"
#include "common/util/GXHelper.h"
#include "common/util/SafeFileOperations.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace {

using treenode::isDirectory;
using treenode::isProject;
using treenode::tagOf;

QString str(const char* text)
{
    return QString::fromLatin1(text);
}

// Works on the text alone: “/a/b” gives “/a”, and “/a” gives “/”, as does a name without any
// slash. A slash at the end would count as a separator, so “/a/b/” gives “/a/b”.
QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? str("/") : path.left(slash);
}

// The root “/” has no leaf and gives an empty string, which is why the message methods fall back
// to the whole path for it.
QString leafOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The root already ends in a slash; without this case a child of it would come out as “//name”.
QString joined(const QString& folder, const QString& name)
{
    return folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
}

// The path with every link resolved, for "is it the same folder" questions; the path itself
// when it does not exist.
QString resolved(const QString& path)
{
    // canonicalFilePath is empty for a path that does not exist, and two missing paths would then
    // look equal; the cleaned path keeps them apart.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

// The owner's node id of a project or group node: its full name's second-last component.
QString groupTypeOf(const DirectoryInfo* node)
{
    // For the full name “x/T/n” this gives “T”. A name without a slash has no such component and
    // gives an empty string.
    return node->fullName().section(QLatin1Char('/'), -2, -2);
}

} // namespace

// --- Why a folder cannot go to the Trash --------------------------------------------------------

QString TreeViewController::trashRefusal(const QString& folder) const
{
    const QString name = leafOf(folder).isEmpty() ? folder : leafOf(folder);
    // A volume is turned away first, before its permissions are looked at, so that the user reads
    // the real reason.
    if (FileUtility::isVolumePath(folder))
        return localized("TreeView_TrashVolume", "“%1” is a volume: it cannot be moved to the Trash.").arg(name);
    int error = 0;
    // An empty string means the folder may go; menuDelete shows any other result and stops. The
    // false limits the question to the folder itself, while trashFailure passes true to have its
    // contents looked at as well.
    if (SafeFileOperations::isRemovable(folder, false, &error))
        return {};
    // The form with native separators is for the message; the checks below work on the plain path.
    const QString parent = QDir::toNativeSeparators(parentOf(folder));
    switch (error) {
    case EROFS:
        return localized("TreeView_TrashReadOnlyVolume",
                         "“%1” cannot be moved to the Trash: it lies on a volume that cannot be written to.")
            .arg(name);
    case EBUSY:
        return localized("TreeView_TrashMountPoint", "“%1” cannot be moved to the Trash: a volume is mounted there.")
            .arg(name);
    case EACCES:
    case EPERM:
        // Leaving a folder takes a change of that folder; moving a folder takes a change of
        // the folder itself (its way back up); a protected folder lets only owners remove.
        if (::access(QFile::encodeName(parentOf(folder)).constData(), W_OK | X_OK) != 0)
            return localized("TreeView_TrashParentLocked",
                             "“%1” cannot be moved to the Trash: you may not change the folder it is in, “%2”.")
                .arg(name, parent);
        // The parent was checked first because both codes can stem from it. With a writable
        // parent, EACCES points to the folder's own read-only state, and EPERM to a parent that
        // lets only owners remove entries.
        if (error == EACCES)
            return localized("TreeView_TrashReadOnly",
                             "“%1” cannot be moved to the Trash: it is read-only, and a folder moves only when it may "
                             "be changed.")
                .arg(name);
        return localized("TreeView_TrashProtected",
                         "“%1” cannot be moved to the Trash: it is protected, and only its owner may take it out of “%2”.")
            .arg(name, parent);
    default:
        // A code without its own text goes to trashFailure, which adds the system's description of
        // it.
        return trashFailure(folder, error);
    }
}

QString TreeViewController::renameRefusal(const QString& folder) const
{
    // The checks run in the same order as in trashRefusal, and an empty result again means that
    // nothing stands in the way.
    const QString name = leafOf(folder).isEmpty() ? folder : leafOf(folder);
    if (FileUtility::isVolumePath(folder))
        return localized("TreeView_RenameVolume", "“%1” is a volume: its name cannot be changed here.").arg(name);
    int error = 0;
    if (SafeFileOperations::isRenamable(folder, &error))
        return {};
    const QString parent = QDir::toNativeSeparators(parentOf(folder));
    switch (error) {
    case EROFS:
        return localized("TreeView_RenameReadOnlyVolume",
                         "“%1” cannot be renamed: it lies on a volume that cannot be written to.")
            .arg(name);
    case EBUSY:
        return localized("TreeView_RenameMountPoint", "“%1” cannot be renamed: a volume is mounted there.").arg(name);
    // Unlike in trashRefusal there is no case for a read-only folder. A rename changes the entry
    // in the parent and leaves the folder where it is, so once the parent is writable both codes
    // lead to the message about protection.
    case EACCES:
    case EPERM:
        if (::access(QFile::encodeName(parentOf(folder)).constData(), W_OK | X_OK) != 0)
            return localized("TreeView_RenameParentLocked",
                             "“%1” cannot be renamed: you may not change the folder it is in, “%2”.")
                .arg(name, parent);
        return localized("TreeView_RenameProtected",
                         "“%1” cannot be renamed: it is protected, and only its owner may rename it in “%2”.")
            .arg(name, parent);
    default:
        return localized("TreeView_RenameFailed", "“%1” cannot be renamed: %2.")
            .arg(name, QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString TreeViewController::trashFailure(const QString& folder, int code) const
{
    const QString name = leafOf(folder).isEmpty() ? folder : leafOf(folder);
    // The file utilities number a name too long as 63.
    const int error = code == FileUtility::kErrNameTooLong ? ENAMETOOLONG : code;
    // Only a denied access starts the look inside the folder. The message then gives the code
    // found there, in inside, because it describes the obstacle better than the code of the failed
    // move.
    int inside = 0;
    // A folder that goes to another volume's trash by a copy is removed only when all of it may be.
    if ((error == EACCES || error == EPERM) && !SafeFileOperations::isRemovable(folder, true, &inside))
        return localized("TreeView_TrashPartLocked",
                         "“%1” could not be moved to the Trash: a folder or file inside it may not be changed or "
                         "removed (%2).")
            .arg(name, QString::fromLocal8Bit(std::strerror(inside)));
    // Any other failure is described by its own code, after the conversion above, so that strerror
    // gets a number the system knows.
    return localized("TreeView_TrashFailed", "“%1” could not be moved to the Trash: %2.")
        .arg(name, QString::fromLocal8Bit(std::strerror(error)));
}

// --- New Folder --------------------------------------------------------------------------------

QString TreeViewController::newFolderRefusal(const QString& folder) const
{
    // Adding an entry to a folder takes the right to write to it and to pass through it, hence
    // both flags. An empty result means a folder may be made.
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0)
        return {};
    // errno still holds the reason that access left. A system call put between the two lines could
    // overwrite it.
    return newFolderFailure(folder, errno);
}

// Words both the early check in newFolderRefusal and a creation that fails later. A full disk
// shows up only in the second case, since access tests rights and not space.
QString TreeViewController::newFolderFailure(const QString& folder, int error) const
{
    const QString name = leafOf(folder).isEmpty() ? folder : leafOf(folder);
    switch (error) {
    case EROFS:
        return localized("TreeView_NewFolderReadOnlyVolume",
                         "No folder can be made in “%1”: it lies on a volume that cannot be written to.")
            .arg(name);
    case EACCES:
    case EPERM:
        return localized("TreeView_NewFolderLocked", "No folder can be made in “%1”: you may not change that folder.")
            .arg(name);
    // A used-up quota is reported like a full disk, because in both cases the user has to free
    // space.
    case ENOSPC:
    case EDQUOT:
        return localized("TreeView_NewFolderFull", "No folder can be made in “%1”: its disk is full.").arg(name);
    default:
        return localized("TreeView_NewFolderFailed", "No folder could be made in “%1”: %2.")
            .arg(name, QString::fromLocal8Bit(std::strerror(error)));
    }
}

void TreeViewController::menuNewFolder(const QAction* sender)
{
    // The index is persistent because the tree below this node is refreshed further down, and the
    // item is used again after that.
    const QPersistentModelIndex item(clickedOrSelectedItem(sender));
    const DirectoryInfoPtr node = m_model->nodePtrAt(item);
    if (!isDirectory(node.get()))
        return;
    const QString base = localized("TreeView_00006", "untitled folder");
    QString candidate = joined(node->fullName(), base);
    // exists follows links and says no for a link whose target is gone, yet such a link still
    // occupies the name, hence the second test. If “untitled folder” is taken the next tries are
    // “untitled folder2”, then “untitled folder3”.
    for (qint64 n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n) {
        // The counter is 64 bits wide, so it can pass INT_MAX without overflowing and the search
        // ends here.
        if (n > INT_MAX)
            return;
        candidate = joined(node->fullName(), base + QString::number(n));
    }
    if (const QString refusal = newFolderRefusal(node->fullName()); !refusal.isEmpty()) {
        m_host->showMessageText(refusal);
        return;
    }
    int err = 0;
    // Creation can still fail after the check above, for example on a full disk, so its own error
    // code is reported too.
    if (!FileUtility::createDirectoryAtPath(candidate, true, {}, &err)) {
        m_host->showMessageText(newFolderFailure(node->fullName(), err));
        return;
    }
    // The node's children are brought up to date before the selection below, which needs a row for
    // the new folder. An open node gets the expand notification again, a closed one is expanded.
    if (m_outline->isExpanded(item)) {
        postExpandNotification(item);
        collapseExpandedChildren(item);
    } else {
        expandNode(item);
    }
    // The selection must come before the rename: for the New Folder action menuRename edits the
    // current item, and without this step that would be the row selected before.
    selectPathFinderTree(candidate, true);
    menuRename(m_menuNewFolder);
    OptionalCorvexObjectList registered;
    // Without a helper the new folder is simply not registered here; the tree shows it all the
    // same.
    if (m_corvexHelper)
        m_corvexHelper->registerFileObjectsFromPaths({ candidate }, &registered);
    showHideHorizontalScroller();
}

// --- Rename ------------------------------------------------------------------------------------

void TreeViewController::menuRename(const QAction* sender)
{
    // Without a sender, as from a key, or right after New Folder, the current row is meant; any
    // other sender means the row that was clicked.
    const QModelIndex item = !sender || tagOf(sender) == TreeFolderWorker::kTagNewFolder ? currentItem() : QModelIndex(m_clickedItem);
    if (!item.isValid())
        return;
    // A folder whose name cannot change says why before anything is typed (F2 reaches here
    // whether or not the menu would offer it).
    if (const DirectoryInfo* node = m_model->nodeAt(item); isDirectory(node)) {
        if (const QString refusal = renameRefusal(node->fullName()); !refusal.isEmpty()) {
            m_host->showMessageText(refusal);
            return;
        }
    }
    // This just opens the editor. The new name arrives through editingWillEnd and is carried out
    // by editingDidEnd.
    m_outline->editColumn(item);
}

void TreeViewController::controlTextShouldBeginEditing(const QModelIndex&)
{
    // The old name is kept so that controlTextShouldEndEditing can put it back when the new one is
    // empty, invalid or refused.
    m_recoverDisplayName = m_outline->displayName();
    // Background registration waits while a name is edited; editingDidEnd resumes it.
    if (m_corvexHelper && !m_editingPausedRegistration) {
        m_corvexHelper->stopBackgroundRegistering();
        // The flag pairs one stop with one start, even if editing is reported as begun more than
        // once.
        m_editingPausedRegistration = true;
    }
}

// Nothing is renamed yet. The row and the text are put aside until editingDidEnd, so messages and
// the progress window do not open while the editor is still closing.
void TreeViewController::editingWillEnd(const QModelIndex& item, const QString& text)
{
    m_endedEditItem = item;
    m_endedEditText = text;
}

void TreeViewController::editingDidEnd()
{
    if (m_endedEditText) {
        // The stored edit is taken out and cleared before it is carried out. The rename can open
        // modal windows, and if editingDidEnd were entered again meanwhile, it would find nothing
        // left to do.
        const QPersistentModelIndex item = m_endedEditItem;
        const QString text = *m_endedEditText;
        m_endedEditItem = QPersistentModelIndex();
        m_endedEditText.reset();
        // If the row has gone in the meantime, the typed text is dropped.
        if (item.isValid())
            controlTextShouldEndEditing(item, text);
    }
    // Registration resumes after the rename has finished, and also when the edit ended without a
    // text. It therefore does not run while the folder is changing its name.
    if (m_editingPausedRegistration) {
        m_editingPausedRegistration = false;
        if (m_corvexHelper)
            m_corvexHelper->startBackgroundRegistering();
    }
}

void TreeViewController::controlTextShouldEndEditing(const QModelIndex& index, const QString& text)
{
    // Refreshing the parent below can move rows, so the item is held persistently. The node
    // pointer likewise keeps the node alive until its name is set at the end.
    const QPersistentModelIndex item(index);
    const DirectoryInfoPtr node = m_model->nodePtrAt(item);
    if (!node)
        return;
    const auto restore = [&] {
        node->setDisplayName(m_recoverDisplayName);
        m_model->nodeChanged(node.get());
    };
    // Used on nearly every way out: gives the keyboard focus back to the tree, unless the tree or
    // one of its children already has it, and updates the scroller.
    const auto finish = [&] {
        if (!m_outline->hasFocus() && !m_outline->isAncestorOf(QApplication::focusWidget()))
            m_outline->setFocus(Qt::OtherFocusReason);
        showHideHorizontalScroller();
    };
    // An empty text counts as giving up the edit, so the old name returns without a message.
    if (text.isEmpty()) {
        restore();
        finish();
        return;
    }
    if (isDirectory(node.get())) {
        // The typed text is checked before it is corrected, so a name that is not valid is
        // reported instead of being quietly changed.
        if (!FileUtility::isValidFileName(text)) {
            m_host->showMessage(kMessageInvalidFolderName);
            restore();
            finish();
            return;
        }
        const QString accepted = GXHelper::correctFolderName(text);
        const QString oldName = m_outline->displayName();
        // The corrected text is compared, not the typed one. An input that the correction turns
        // back into the old name therefore does not touch the disk.
        if (oldName == accepted) {
            restore();
            finish();
            return;
        }
        const QString folder = parentOf(node->fullName());
        int err = 0;
        // The folder is renamed on disk first; the tree and the worker follow only after that has
        // worked. On failure the tree still matches the disk, and putting back the displayed name
        // is enough.
        if (!FileUtility::renameFileAtPath(folder, oldName, accepted, &err)) {
            m_host->showMessage(err == FileUtility::kErrExists ? kMessageRenameExists : kMessageRenameFailed);
            m_host->updateFavoriteRate();
            restore();
            finish();
            return;
        }
        // Users see display names, while paths are made of system names, so both are translated
        // before the paths are joined.
        const QString oldPath = joined(folder, FileUtility::systemFilenameByDisplayFilename(oldName));
        const QString newPath = joined(folder, FileUtility::systemFilenameByDisplayFilename(accepted));
        // The selection and its path are noted before the parent is refreshed, because the refresh
        // can change the rows they are taken from.
        const QPersistentModelIndex parent(item.parent());
        const QPersistentModelIndex selected(currentItem());
        const DirectoryInfoPtr selectedNode = currentNode();
        const bool selectedIsSibling = selected.isValid() && selected.parent() == parent;
        const bool selectedBelow = selected.isValid() && parent.isValid() && isSubItem(selected, parent);
        const QString selectedPath = selectedNode ? selectedNode->fullName() : QString();
        if (parent.isValid())
            postExpandNotification(parent);
        if (selectedIsSibling) {
            // The renamed folder counts as its own sibling. When “/a/x” becomes “/a/y”, a selected
            // “/a/x” turns into “/a/y”, while a selected “/a/z” stays selected.
            selectPathFinderTree(selectedPath == oldPath ? newPath : selectedPath, true);
        } else if (selectedBelow) {
            // A selection deeper under the parent is not looked up again; it moves up to the
            // parent.
            selectNodeAtIndexPath(GlobalMenuTreeModel::indexPathOf(parent), true);
            collapseExpandedChildren(parent);
        }
        // The disk already carries the new name at this point, so the source path passed to the
        // worker is the one the folder had before.
        runModalWithObject({ { str(TreeFolderWorker::kArgMenuItemTag), TreeFolderWorker::kTagRename },
                             { str(TreeFolderWorker::kArgSrcPath), oldPath },
                             { str(TreeFolderWorker::kArgOldFolderName), oldName },
                             { str(TreeFolderWorker::kArgNewFolderName), accepted } });
        m_host->updateFavoriteRate();
        node->setDisplayName(accepted);
        finish();
        return;
    }
    // Projects and groups: the add-on decides the final name.
    QString accepted;
    StatusCode status = kStatusFailure;
    // The host has separate calls for the node that is the current one, here as in Delete and
    // Duplicate.
    const bool onView = item == QPersistentModelIndex(currentItem());
    // The operation numbers depend on the interface. Rename is 1 for project data but 0 for
    // thumbnail groups, and Delete in menuDelete is 0 and 1, the other way round, so the two must
    // not be mixed up.
    if (getActionInterface(node->addOnId()) == QLatin1String("IProjectData")) {
        const QList<int> path = GlobalMenuTreeModel::indexPathOf(item);
        status = onView ? m_host->operateProjectDataOnView(1, node->addOnId(), node->nodeId(), text, {}, path, &accepted)
                        : m_host->operateProjectData(1, node->addOnId(), node->nodeId(), text, {}, path, &accepted);
    } else {
        status = onView ? m_host->operateThumbnailGroupOnView(0, groupTypeOf(node.get()), node->nodeId(), node->addOnId(),
                                                              text, &accepted)
                        : m_host->operateThumbnailGroup(0, groupTypeOf(node.get()), node->nodeId(), node->addOnId(), text,
                                                        &accepted);
    }
    // Success alone is not enough: the name shown is the one the add-on hands back, and if that is
    // empty the old name returns.
    if (status == kStatusOK && !accepted.isEmpty()) {
        node->setDisplayName(accepted);
        m_model->nodeChanged(node.get());
    } else {
        restore();
    }
    finish();
}

// --- Delete ------------------------------------------------------------------------------------

void TreeViewController::menuDelete(const QAction* sender)
{
    const QPersistentModelIndex item(clickedOrSelectedItem(sender));
    const DirectoryInfoPtr node = m_model->nodePtrAt(item);
    if (!node)
        return;
    if (isDirectory(node.get())) {
        // The reason for a refusal is shown before the question, so the user is not asked to
        // confirm something that cannot happen.
        if (const QString refusal = trashRefusal(node->fullName()); !refusal.isEmpty()) {
            m_host->showMessageText(refusal);
            return;
        }
        // Any answer other than 1 leaves the folder alone.
        if (m_host->askToTrashFolder(leafOf(node->fullName())) != 1)
            return;
        const QString folder = parentOf(node->fullName());
        // The question may have stayed open for a while, so the parent is looked up again before
        // the worker starts.
        if (!QFileInfo(folder).isDir())
            return;
        // The worker gets the parent as source and destination, and the folder's name separately.
        const QVariantMap result = runModalWithObject({ { str(TreeFolderWorker::kArgMenuItemTag), TreeFolderWorker::kTagDelete },
                                                        { str(TreeFolderWorker::kArgSrcPath), folder },
                                                        { str(TreeFolderWorker::kArgDstPath), folder },
                                                        { str(TreeFolderWorker::kArgFolderName), leafOf(node->fullName()) } });
        if (!result.value(str(TreeFolderWorker::kResultRetVal)).toBool()) {
            const int error = result.value(str(TreeFolderWorker::kResultErrno)).toInt();
            // A failure that brought no error number is reported as an input/output error, since
            // strerror of 0 would describe a success.
            m_host->showMessageText(trashFailure(node->fullName(), error != 0 ? error : EIO));
            return;
        }
        // These positions are read before the parent is refreshed. Afterwards the deleted row is
        // gone and later siblings have moved up, so the old paths could no longer be worked out.
        const QPersistentModelIndex parent(item.parent());
        const QList<int> parentPath = GlobalMenuTreeModel::indexPathOf(parent);
        const QList<int> deletedPath = GlobalMenuTreeModel::indexPathOf(item);
        const QList<int> selectedPath = GlobalMenuTreeModel::indexPathOf(currentItem());
        const DirectoryInfoPtr selectedNode = currentNode();
        postExpandNotification(parent);
        updateDirectoryDisclosure(parent, false);
        collapseExpandedChildren(parent);
        QList<int> next;
        bool flag = false;
        nextSelectIndexPathByUpdate(&next, parentPath, deletedPath, selectedPath, selectedNode, &flag);
        // The folder shown went with it. Its row gone, the row selected instead may be the
        // current one already, and selecting it again would show nothing new.
        const bool shownWasTrashed = selectedPath == deletedPath || isSubIndexPath(selectedPath, deletedPath);
        // The value is compared after the selection. If it is the same, selecting caused no action
        // and the view would still show the trashed folder, so the action is started by hand; if
        // it has changed, a second start would repeat the work.
        const quint64 actions = m_selectionActions;
        if (!next.isEmpty())
            selectNodeAtIndexPath(next, flag);
        if (shownWasTrashed && m_selectionActions == actions)
            actionWithSelectedNode(currentNode());
    } else if (isProject(node.get())) {
        // For a project node the add-on does the deleting through the host. No question is asked
        // here, and the tree is left as it is if the host reports a failure.
        const bool onView = item == QPersistentModelIndex(currentItem());
        StatusCode status = kStatusFailure;
        if (getActionInterface(node->addOnId()) == QLatin1String("IProjectData")) {
            const QList<int> path = GlobalMenuTreeModel::indexPathOf(item);
            status = onView ? m_host->operateProjectDataOnView(0, node->addOnId(), node->nodeId(), {}, {}, path, nullptr)
                            : m_host->operateProjectData(0, node->addOnId(), node->nodeId(), {}, {}, path, nullptr);
        } else {
            status = onView ? m_host->operateThumbnailGroupOnView(1, groupTypeOf(node.get()), node->nodeId(),
                                                                  node->addOnId(), {}, nullptr)
                            : m_host->operateThumbnailGroup(1, groupTypeOf(node.get()), node->nodeId(), node->addOnId(),
                                                            {}, nullptr);
        }
        if (status != kStatusOK)
            return;
    } else {
        // Nodes that are neither folders nor projects are not deleted from here.
        return;
    }
    showHideHorizontalScroller();
}

// --- Duplicate, Copy, Paste --------------------------------------------------------------------

void TreeViewController::menuDuplicate(const QAction* sender)
{
    // A sender with any tag but Duplicate leaves the index invalid, so no node is found and
    // nothing happens.
    QModelIndex item;
    if (!sender)
        item = currentItem();
    else if (tagOf(sender) == TreeFolderWorker::kTagDuplicate)
        item = m_clickedItem;
    const DirectoryInfoPtr node = m_model->nodePtrAt(item);
    // Nodes that report isFinder are left out here. A folder is duplicated by pasting it into the
    // folder it already lies in, through folderCopyOrMove.
    if (!node || node->isFinder())
        return;
    const bool onView = QPersistentModelIndex(item) == QPersistentModelIndex(currentItem());
    const QList<int> path = GlobalMenuTreeModel::indexPathOf(item);
    // Operation 2 stands for Duplicate, and the index path tells the host which node is meant.
    const StatusCode status = onView ? m_host->operateProjectDataOnView(2, node->addOnId(), node->nodeId(), {}, {}, path, nullptr)
                                     : m_host->operateProjectData(2, node->addOnId(), node->nodeId(), {}, {}, path, nullptr);
    if (status == kStatusOK)
        showHideHorizontalScroller();
}

void TreeViewController::menuCopy(const QAction* sender)
{
    const DirectoryInfoPtr node = m_model->nodePtrAt(clickedOrSelectedItem(sender));
    if (!node)
        return;
    // The clipboard takes ownership of this object in setMimeData, so it must not be deleted here.
    auto* data = new QMimeData;
    data->setData(GlobalMenuPasteboard::kPasteboardType, QByteArray());
    // The clipboard receives the path and none of the folder's contents. A later paste therefore
    // copies the folder as it is then, and fails if it has been moved away.
    GlobalMenuPasteboard::writePathList(data, GlobalMenuPasteboard::kGlobalMenuClipType, { node->fullName() });
    QGuiApplication::clipboard()->setMimeData(data);
}

void TreeViewController::menuPaste(const QAction* sender)
{
    QModelIndex item = clickedOrSelectedItem(sender);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const std::optional<QStringList> folders = GlobalMenuPasteboard::readPathList(data, GlobalMenuPasteboard::kGlobalMenuClipType);
    // A folder copied in the tree is tried first, and just the first path of the list is used.
    if (folders && !folders->first().isEmpty()) {
        const QString source = folders->first();
        if (!canAccessFolder(source, 4, true))
            return;
        // The true asks for a copy: pasting from the clipboard does not move the source.
        folderCopyOrMove(source, item, true, false, sender);
        showHideHorizontalScroller();
        return;
    }
    if (GlobalMenuPasteboard::readPathList(data, GlobalMenuPasteboard::kFolderViewClipType)) {
        const DirectoryInfo* node = m_model->nodeAt(item);
        // Data copied in the folder view is passed on to the host with the path of the chosen
        // node, or an empty path if there is none.
        m_host->folderViewMenuPaste(node ? node->fullName() : QString());
    }
}

bool TreeViewController::folderCopyOrMove(const QString& source, const QModelIndex& index, bool copy, bool,
                                          const QAction*)
{
    const QPersistentModelIndex item(index);
    const DirectoryInfo* node = m_model->nodeAt(item);
    if (!node)
        return false;
    const QString target = node->fullName();
    if (!canAccessFolder(target, 2, true))
        return false;
    // Never into itself or below itself, also not by way of a link.
    const QString realSource = resolved(source);
    const QString realTarget = resolved(target);
    // Equal paths mean the folder itself. The added slash keeps neighbours apart: “/a/bc” starts
    // with “/a/b” but is not inside it.
    if (realTarget == realSource || realTarget.startsWith(realSource + QLatin1Char('/'))) {
        m_host->showMessage(kMessagePasteIntoItself);
        return false;
    }
    // Already in that folder: a copy is a duplicate, a move has nothing to do. Neither may
    // reach the replace below, which would put the only copy in the Trash.
    if (resolved(parentOf(source)) == realTarget) {
        // Here the duplicate reports its own errors, and its result becomes the result of the
        // paste.
        if (copy)
            return folderDuplicate(item, source);
        return false;
    }
    const QString name = leafOf(source);
    const QString existing = joined(target, name);
    bool replace = false;
    // As for a new folder, a link with a missing target also occupies the name and needs the
    // user's consent.
    if (QFileInfo::exists(existing) || QFileInfo(existing).isSymLink()) {
        if (m_host->showMessage(kMessageReplaceFolder) != 1)
            return false;
        replace = true;
    }
    // The source goes over as parent and name, so the worker can join the same name to the target.
    // The replace flag is true only after the user has agreed.
    const QVariantMap result = runModalWithObject({ { str(TreeFolderWorker::kArgMenuItemTag), TreeFolderWorker::kTagPaste },
                                                    { str(TreeFolderWorker::kArgSrcPath), parentOf(source) },
                                                    { str(TreeFolderWorker::kArgDstPath), target },
                                                    { str(TreeFolderWorker::kArgFolderName), name },
                                                    { str(TreeFolderWorker::kArgDestroyDirectory), replace },
                                                    { str(TreeFolderWorker::kArgMove), !copy } });
    if (!result.value(str(TreeFolderWorker::kResultRetVal)).toBool()) {
        const int err = result.value(str(TreeFolderWorker::kResultErrno)).toInt();
        // A failure without a number is not shown to the user here; the caller still learns of it
        // from the result.
        if (err != 0)
            m_host->showMessageWithSysErrno(err);
        return false;
    }
    updatePastedItem(item, target);
    return true;
}

bool TreeViewController::folderDuplicate(const QModelIndex& index, const QString& folderPath)
{
    const QPersistentModelIndex item(index);
    const QString folder = parentOf(folderPath);
    const auto listingError = [&] { return QFileInfo::exists(folder) ? FileUtility::kErrPermission : FileUtility::kErrNoSuchFile; };
    // The folder is listed before and after the work, because the name of the copy is not known
    // here: an entry that is new in the second listing is the proof that a copy was made.
    const std::optional<QStringList> before = GXHelper::contentsOfDirectoryAtPath(folder);
    if (!before) {
        m_host->showMessageWithSysErrno(listingError());
        return false;
    }
    const QVariantMap result = runModalWithObject({ { str(TreeFolderWorker::kArgMenuItemTag), TreeFolderWorker::kTagDuplicate },
                                                    { str(TreeFolderWorker::kArgSrcPath), folder },
                                                    { str(TreeFolderWorker::kArgDstPath), folder },
                                                    { str(TreeFolderWorker::kArgFolderName), leafOf(folderPath) } });
    if (!result.value(str(TreeFolderWorker::kResultRetVal)).toBool()) {
        m_host->showMessageWithSysErrno(result.value(str(TreeFolderWorker::kResultErrno)).toInt());
        return false;
    }
    const std::optional<QStringList> after = GXHelper::contentsOfDirectoryAtPath(folder);
    if (!after) {
        m_host->showMessageWithSysErrno(listingError());
        return false;
    }
    // The worker may report success without a new entry having appeared; that gets its own
    // message.
    if (GXHelper::indexOfUnArrayObjectString(*before, *after) == GXHelper::kNotFound) {
        m_host->showMessage(kMessageNoDuplicate);
        return false;
    }
    const DirectoryInfo* node = m_model->nodeAt(item);
    // The tree is refreshed with the node's own path; the folder on disk stands in if the node has
    // gone.
    updatePastedItem(item, node ? node->fullName() : folder);
    return true;
}

void TreeViewController::updatePastedItem(const QModelIndex& index, const QString& folderPath)
{
    const QPersistentModelIndex item(index);
    DirectoryInfo* node = m_model->nodeAt(item);
    if (!node)
        return;
    if (m_model->hasChildren(item)) {
        // A closed node that already has children keeps its arrow, so nothing on screen has to
        // change.
        if (!m_outline->isExpanded(item))
            return;
        // The selection is noted before the refresh, which can move the rows it refers to.
        const QList<int> selectedPath = GlobalMenuTreeModel::indexPathOf(currentItem());
        const DirectoryInfoPtr selectedNode = currentNode();
        postExpandNotification(item);
        QList<int> next;
        bool flag = false;
        // The deleted path is empty because a paste adds a folder and removes no row, unlike the
        // same call in menuDelete.
        nextSelectIndexPathByUpdate(&next, GlobalMenuTreeModel::indexPathOf(item), {}, selectedPath, selectedNode, &flag);
        if (!next.isEmpty()) {
            selectNodeAtIndexPath(next, flag);
            collapseExpandedChildren(item);
        }
        return;
    }
    // A node without children gets its expand arrow now if the folder holds a subfolder the tree
    // can show. It is not opened.
    if (isExistSupportedSubDirectory(folderPath)) {
        node->setIsLeaf(false);
        m_model->nodeChanged(node);
    }
}

// --- The worker --------------------------------------------------------------------------------

QVariantMap TreeViewController::runModalWithObject(const QVariantMap& arguments)
{
    MessageWindowController controller;
    controller.setTitle(QString(), localized("DiraVude_00170", "Processing..."), QString());
    controller.showIndicator(false);
    controller.showCancelButton(false);
    controller.setParentWindow(ModalWindowController::applicationMainWindow());
    // Blocks until the window closes. Meanwhile the window calls messageWindowDoWork on this
    // object with the same arguments, and the result comes back through the controller.
    controller.runModalWithDelegate(this, std::any(arguments));
    const std::any result = controller.resultObject();
    // The pointer form of any_cast gives null instead of throwing when no result, or one of
    // another type, was left.
    if (const QVariantMap* map = std::any_cast<QVariantMap>(&result))
        return *map;
    // Without a usable result the callers get a map of the usual form that says the work failed,
    // so they need no extra case.
    return TreeFolderWorker::result(false, 0, 0);
}

// Carries out the work for runModalWithObject. It runs on the window's worker, so it must not
// touch the tree or its widgets; everything it needs comes in the map, apart from the helper,
// which may be null.
void TreeViewController::messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args)
{
    // Arguments of another type become an empty map instead of an exception in the worker.
    const QVariantMap* arguments = std::any_cast<QVariantMap>(&args->argument());
    controller->setResultObject(TreeFolderWorker::doWork(arguments ? *arguments : QVariantMap(), m_corvexHelper));
}
