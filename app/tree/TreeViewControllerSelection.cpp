// Selection in the navigation tree: the selection action, the first selection after launch,
// restoring a refused switch, selecting a folder by path, the next-selection rules, the queued
// selection and the node operations that add-ons ask for.
#include "app/tree/TreeViewController.h"

#include "app/addon/AddOnData.h"
#include "app/addon/AddOnManager.h"
#include "app/settings/DiraVudeSettings.h"
#include "app/tree/FolderNodeBuilder.h"
#include "app/tree/GlobalMenuOutlineView.h"
#include "app/tree/GlobalMenuTreeModel.h"
#include "app/tree/IGlobalMenuTreeHost.h"
#include "app/tree/SystemVolumes.h"

#include "common/contract/ActionControl.h"
#include "common/contract/AddOnMainBasic.h"
#include "common/contract/IDiraVudeGlobalMenuNodeInfo.h"
#include "common/settings/GXFolderPath.h"
#include "common/util/GXHelper.h"

#include "platform/core/NotificationCenter.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTimer>

namespace {

QString str(const char* text)
{
    return QString::fromLatin1(text);
}

bool exists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

// The path without its last `count` components.
QString strippedPath(const QString& path, int count)
{
    QString result = path;
    // Stripping 2 from "/a/b/c" cuts at index 4, giving "/a/b", then at index 2, giving "/a".
    // Stripping 3 finds the slash at index 0 and stops at "/", however many components are still
    // to go. A path without a slash gives an empty string.
    for (int i = 0; i < count; ++i) {
        const qsizetype slash = result.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return slash == 0 ? str("/") : QString();
        result = result.left(slash);
    }
    return result;
}

} // namespace

// --- The selection action --------------------------------------------------------------------

void TreeViewController::actionWithSelectedNode(const DirectoryInfoPtr& node)
{
    if (!node)
        return;
    // Counted before the checks below, so a switch that is then refused counts as well.
    ++m_selectionActions;
    m_host->destroyLiaisonView();
    const QString type = node->nodeType();
    if (type == QLatin1String(DirectoryInfo::kNodeTypeRootDirectory) || type == QLatin1String(DirectoryInfo::kNodeTypeDirectory)) {
        // Two questions must be passed before the folder is shown: whether it can be read, with
        // alerts on, and whether the present screen may go. A no to either puts the saved
        // selection back with its action suppressed, so the refusal does not start another switch.
        if (!m_host->canAccessFolder(node->fullName(), 4, true)) {
            restoreSelectionNodePerform(false);
            return;
        }
        // The screen shown is always asked, whatever was selected before: a screen opened
        // over a folder (PDF Edit, a work's editor) with unsaved work would otherwise go
        // without a word. The folder view itself is no add-on screen and is never asked.
        if (!m_host->canDestroyDisplayingAddOnView()) {
            restoreSelectionNodePerform(false);
            return;
        }
        // Read before displayThumbnailImage posts its notification, so the answer describes the
        // screen as it was when the folder was selected.
        const bool bringBack = isFolderViewCovered();
        displayThumbnailImage(node);
        // Another screen lies over the folder view. A fresh stack entry is filled from the host's
        // folder view parts, pushed, and then used to switch menu, right view and control view, so
        // that the three match what the stack records.
        if (bringBack) {
            m_host->clearSelectionFolderView();
            auto entry = std::make_shared<ViewStackEntry>();
            entry->viewType = ViewStackEntry::kFolderView;
            entry->rightView = m_host->folderViewFrame();
            entry->controlView = m_host->folderViewControlView();
            entry->menu = m_host->folderViewMenu();
            m_host->appendStackRightViewInfo(entry);
            m_host->changeMenu(entry->menu);
            m_host->changeRightView(entry->rightView, ViewStackEntry::kFolderView);
            m_host->changeControlView(entry->controlView);
            // A waiting launch request is carried out once the folder view is back in place, not
            // before.
            if (m_host->confirmWaitingLaunchRequest())
                m_host->execreLaunchOption();
            return;
        }
        // The folder view was in front already, so there is nothing to push; a detail view open
        // inside it is closed to let the new folder's contents show.
        if (m_host->isFolderViewShowingDetailView())
            m_host->endProcessDetailView();
        return;
    }
    if (type == QLatin1String(DirectoryInfo::kNodeTypeAddOn)) {
        // An add-on node is started through its own action control with an empty id, while a
        // project node below is started by its add-on's id without a control. Either failure
        // returns the selection to the saved node.
        if (m_host->loadAndExecAddOn(QString(), node->actionControl(), 0, nullptr) != kStatusOK)
            restoreSelectionNodePerform(false);
        return;
    }
    if (type == QLatin1String(DirectoryInfo::kNodeTypeProject)) {
        if (m_host->loadAndExecAddOn(node->addOnId(), nullptr, 1, nullptr) != kStatusOK)
            restoreSelectionNodePerform(false);
        return;
    }
    // Any other node type starts nothing; its path is still announced, so the folder view follows
    // the selection.
    displayThumbnailImage(node);
}

// An empty stack counts as covered, which makes the first folder selected push the folder view.
// Otherwise the first entry marked as displaying decides, an unset mark counting as not
// displaying. With no displaying entry the answer is false.
bool TreeViewController::isFolderViewCovered() const
{
    const QList<ViewStackEntryPtr> stack = m_host->stackRightViewInfoArray();
    if (stack.isEmpty())
        return true;
    for (const ViewStackEntryPtr& entry : stack) {
        if (entry && entry->isDisplaying.value_or(false))
            return entry->rightView != m_host->folderViewFrame();
    }
    return false;
}

// Runs the selection action for a folder that is already selected, where selecting it again would
// bring no change and so no action. True means that the action was run, not that the folder view
// came back: the displayed screen may have refused to go.
bool TreeViewController::showSelectedFolderAgain()
{
    const DirectoryInfoPtr node = currentNode();
    const QString type = node ? node->nodeType() : QString();
    if ((type != QLatin1String(DirectoryInfo::kNodeTypeRootDirectory) && type != QLatin1String(DirectoryInfo::kNodeTypeDirectory))
        || !isFolderViewCovered())
        return false;
    actionWithSelectedNode(node);
    return true;
}

// A missing node or an empty path is announced as the literal "DirEmpty", so observers must not
// take FolderPath for a real path without checking. The scroll to the origin comes after the
// notification, when its observers have been told of the new folder.
void TreeViewController::displayThumbnailImage(const DirectoryInfoPtr& node)
{
    const QString path = node && !node->fullName().isEmpty() ? node->fullName() : str("DirEmpty");
    platform::NotificationCenter::defaultCenter().postNotification(str("Notification_FolderSelectDidChange"), nullptr,
                                                                   { { str("FolderPath"), path } });
    m_host->scrollFolderViewToOrigin();
}

// --- Primitives ------------------------------------------------------------------------------

bool TreeViewController::selectNodeAtIndexPath(const QList<int>& indexPath, bool executeSelectionDidChange)
{
    // A path that leads nowhere or to an unselectable row gives false and leaves the selection as
    // it was.
    const QModelIndex item = itemAtIndexPath(indexPath);
    if (!item.isValid() || !(m_model->flags(item) & Qt::ItemIsSelectable))
        return false;
    // The selection model sends its signals from within setCurrentIndex, so the flag has to be
    // down around that call and no longer. Asking for the action does not raise the flag: if a
    // caller has already lowered it, the action stays suppressed.
    const bool saved = m_bDoSelectionDidChange;
    if (!executeSelectionDidChange)
        m_bDoSelectionDidChange = false;
    // The action set off by the selection may change the model. A persistent index follows the row
    // through such changes and turns invalid if the row is removed, which is then reported as
    // false.
    const QPersistentModelIndex keep(item);
    m_outline->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!executeSelectionDidChange)
        m_bDoSelectionDidChange = saved;
    // The selection was made, even when its action then put it back elsewhere.
    return keep.isValid();
}

// Clears the selection without running its action. False means either that nothing was selected or
// that a current row remains afterwards.
bool TreeViewController::removeCurrentNodeSelection()
{
    if (!currentItem().isValid())
        return false;
    const bool saved = m_bDoSelectionDidChange;
    m_bDoSelectionDidChange = false;
    m_outline->selectionModel()->clearSelection();
    m_bDoSelectionDidChange = saved;
    return !currentItem().isValid();
}

// The calendar group wins wherever it stands among the top rows; without it the first top row
// whose node allows selection is taken. The result is empty when no row qualifies, and callers
// test for that.
QList<int> TreeViewController::defaultNodeIndexPath() const
{
    const QModelIndex calendar = topItemWithNodeId(str(DirectoryInfo::kCalendarGroupId));
    if (calendar.isValid())
        return GlobalMenuTreeModel::indexPathOf(calendar);
    for (const QModelIndex& item : topItems()) {
        if (m_model->nodeAt(item)->isSelect())
            return GlobalMenuTreeModel::indexPathOf(item);
    }
    return {};
}

// Hands on the flag as it stands, so a default selection made while actions are suppressed stays
// silent.
bool TreeViewController::selectDefaultNode()
{
    const QList<int> path = defaultNodeIndexPath();
    if (path.isEmpty())
        return false;
    return selectNodeAtIndexPath(path, m_bDoSelectionDidChange);
}

// --- First selection -------------------------------------------------------------------------

void TreeViewController::selectNodeFirstExec()
{
    // The saved node's tree type decides how it is looked up again. No settings, no saved node,
    // another tree type or a failed lookup all end at the default node.
    DiraVudeSettings* settings = m_host->diraVudeSettings();
    const DirectoryInfoPtr saved = settings ? settings->selectionNode() : nullptr;
    bool selected = false;
    if (saved && saved->treeType() == QLatin1String(DirectoryInfo::kTreeTypeFinder))
        selected = selectFinderNodeFirstExec(saved, true);
    else if (saved && saved->treeType() == QLatin1String(DirectoryInfo::kTreeTypeFunction))
        selected = selectFunctionNodeFirstExec(saved, true);
    if (!selected)
        selectDefaultNode();
    showHideHorizontalScroller();
}

// Falls back in steps. A saved path that is gone or unreadable is replaced by Pictures, then by
// Desktop. An empty path leads to the previously saved selection, if isPrevSelect permits, and
// after that to Desktop. Desktop is the last resort and is not tested for access here.
bool TreeViewController::selectFinderNodeFirstExec(const DirectoryInfoPtr& node, bool isPrevSelect)
{
    QString path = node ? node->fullName() : QString();
    const QString pictures = GXFolderPath::usersPicturesFolderPath();
    const QString desktop = GXFolderPath::usersDeskTopFolderPath();
    // Access is probed with alerts off, so that launching does not raise a message for a folder
    // the user did not just ask for.
    if (!path.isEmpty() && (!exists(path) || !canAccessFolder(path, 4, false))) {
        path = pictures;
        if (!canAccessFolder(path, 4, false))
            path = desktop;
    }
    DiraVudeSettings* settings = m_host->diraVudeSettings();
    if (path.isEmpty() && isPrevSelect && settings) {
        const DirectoryInfoPtr previous = settings->prevSelectionNode();
        if (previous) {
            // Passing false stops the two first-selection methods from calling each other
            // endlessly: the previous node is tried once and may not fall back on itself.
            const bool done = previous->isFinder() ? selectFinderNodeFirstExec(previous, false)
                                                   : selectFunctionNodeFirstExec(previous, false);
            if (done)
                return true;
        }
    }
    return selectPathFinderTree(path.isEmpty() ? desktop : path, true);
}

// Rows may have moved since the node was saved, so it is found by add-on id and node id instead of
// by its old index path. A node that is not an add-on is selected straight away; an add-on must
// also permit it through its options.
bool TreeViewController::selectFunctionNodeFirstExec(const DirectoryInfoPtr& node, bool isPrevSelect)
{
    if (!node)
        return false;
    const QModelIndex item = treeNodeWithAddOnId(node->addOnId(), node->nodeId());
    if (!item.isValid())
        return false;
    const DirectoryInfo* found = m_model->nodeAt(item);
    const QList<int> path = GlobalMenuTreeModel::indexPathOf(item);
    if (found->nodeType() != QLatin1String(DirectoryInfo::kNodeTypeAddOn))
        return selectNodeAtIndexPath(path, m_bDoSelectionDidChange);
    QVariantMap attributes;
    const std::shared_ptr<ActionControl> control = found->actionControl();
    // Without readable attributes the options are unknown, so the method gives up and
    // selectNodeFirstExec takes the default node.
    if (!control || control->attributes(&attributes) != kStatusOK)
        return false;
    const QVariantMap options = attributes.value(str("Options")).toMap();
    // A missing option counts as permission. With Options holding just IsSelectOnBoot = false,
    // IsSelect passes, IsSelectOnBoot does not, and the previous selection is tried instead.
    const auto allows = [&](const char* key) {
        const QVariant value = options.value(str(key));
        return !value.isValid() || value.toBool();
    };
    if (allows("IsSelect") && allows("IsSelectOnBoot"))
        return selectNodeAtIndexPath(path, m_bDoSelectionDidChange);
    DiraVudeSettings* settings = m_host->diraVudeSettings();
    const DirectoryInfoPtr previous = settings ? settings->prevSelectionNode() : nullptr;
    if (!isPrevSelect || !previous)
        return false;
    return previous->isFinder() ? selectFinderNodeFirstExec(previous, false) : selectFunctionNodeFirstExec(previous, false);
}

// Pictures is probed silently; if it cannot be read, Desktop is used without a probe.
bool TreeViewController::selectFinderNodeDefaultFolder()
{
    const QString pictures = GXFolderPath::usersPicturesFolderPath();
    const QString path = canAccessFolder(pictures, 4, false) ? pictures : GXFolderPath::usersDeskTopFolderPath();
    return selectPathFinderTree(path, true);
}

// An empty path is refused here, without asking the host.
bool TreeViewController::canAccessFolder(const QString& path, int mode, bool alert) const
{
    return !path.isEmpty() && m_host->canAccessFolder(path, mode, alert);
}

// --- Selecting a folder by path ---------------------------------------------------------------

QModelIndex TreeViewController::findFolderItem(const QList<QModelIndex>& items, const QString& path) const
{
    // Compares full names exactly and looks at the given rows alone, not below them. The caller
    // must supply a path spelled as the nodes spell theirs: absolute, with no trailing slash or
    // dot parts.
    for (const QModelIndex& item : items) {
        if (m_model->nodeAt(item)->fullName() == path)
            return item;
    }
    return {};
}

bool TreeViewController::selectPathFinderTree(const QString& rawPath, bool executeSelectionDidChange)
{
    if (!exists(rawPath))
        return false;
    // Rows are found by comparing strings, so the path is normalised first: "/a/b/../c/" becomes
    // "/a/c". Symbolic links are not resolved.
    const QString path = QDir::cleanPath(QFileInfo(rawPath).absoluteFilePath());
    // A folder asked for by name is shown also where the library keeps out (under /tmp, say);
    // a hidden folder or a package is not.
    if (GXHelper::isSupportedDirectory(path))
        FolderNodeBuilder::showAskedFolder(path);
    // The flag stays at the wanted value through the whole descent, and is true afterwards
    // whatever it was on entry.
    m_bDoSelectionDidChange = executeSelectionDidChange;
    const bool selected = selectPathWithFlag(path);
    m_bDoSelectionDidChange = true;
    return selected;
}

// Walks down from the computer row to the volume and then folder by folder, opening each level so
// that its children are listed before the next name is looked up. Opening a row can change the
// model, hence the persistent indexes. When a level is missing the result is false, but the rows
// opened so far stay open.
bool TreeViewController::selectPathWithFlag(const QString& path)
{
    const QPersistentModelIndex computer(rootDirectoryItem());
    if (!computer.isValid())
        return false;
    // Lists plain indexes, which hold until the model next changes. It is therefore called afresh
    // after each expansion rather than kept.
    const auto children = [this](const QModelIndex& item) {
        QList<QModelIndex> list;
        for (int row = 0; row < m_model->rowCount(item); ++row)
            list.append(m_model->index(row, 0, item));
        return list;
    };
    const auto volumePaths = [&] {
        QStringList paths;
        for (const QModelIndex& item : children(computer))
            paths.append(m_model->nodeAt(item)->fullName());
        return paths;
    };
    // A volume mounted after the tree was built is listed before the search.
    const QString mount = SystemVolumes::volumeOfPath(path, SystemVolumes::mountedVolumePaths());
    // An open computer row is refreshed when the path's mounted volume is not listed yet; a closed
    // one lists its volumes on being opened.
    if (m_outline->isExpanded(computer)) {
        if (!mount.isEmpty() && !volumePaths().contains(mount))
            postExpandNotification(computer);
    } else {
        expandNode(computer);
    }
    // Searched again, now among the listed rows and not the mounted volumes, because the walk can
    // start just from a volume that has a row.
    const QString volume = SystemVolumes::volumeOfPath(path, volumePaths());
    if (volume.isEmpty())
        return false;
    QPersistentModelIndex item(findFolderItem(children(computer), volume));
    if (!item.isValid())
        return false;
    // For volume "/" and path "/Users/me" the rest is "Users/me"; for volume "/Volumes/Disk" and
    // path "/Volumes/Disk/a" it is "/a". Skipping empty parts makes both split into bare folder
    // names. A path that is the volume itself gives no components, and the volume row is selected.
    const QString rest = path.mid(volume.size());
    const QStringList components = rest.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = volume;
    for (const QString& component : components) {
        // The root already ends in a slash, so adding another would give "//Users", which matches
        // no node.
        const QString next = current == QLatin1String("/") ? current + component : current + QLatin1Char('/') + component;
        const auto hasChild = [&] { return findFolderItem(children(item), next).isValid(); };
        // A row that is already open is refreshed if the wanted child is absent, for instance a
        // folder created after the row was opened. If the child is listed, the rows are left
        // undisturbed.
        if (m_outline->isExpanded(item)) {
            if (!hasChild())
                postExpandNotification(item);
        } else {
            expandNode(item);
        }
        // Looked up again after the expansion, since indexes fetched before it may no longer hold.
        const QModelIndex child = findFolderItem(children(item), next);
        if (!child.isValid())
            return false;
        item = child;
        current = next;
    }
    if (!(m_model->flags(item) & Qt::ItemIsSelectable))
        return false;
    m_outline->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_outline->followSelection();
    // Asked after the selection action has run, so a refused switch that put the selection
    // elsewhere gives false. selectNodeAtIndexPath differs here: it reports success as long as the
    // row still exists.
    return m_outline->selectionModel()->isSelected(item);
}

// --- Restoring ---------------------------------------------------------------------------------

void TreeViewController::restoreSelectionNodePerform(bool executeSelectionDidChange)
{
    // Settings hold the last selection twice, as an index path and as a node. The path is used
    // when the node now standing there equals the saved one; otherwise rows have moved and the
    // path would select a stranger.
    DiraVudeSettings* settings = m_host->diraVudeSettings();
    m_bDoSelectionDidChange = executeSelectionDidChange;
    QList<int> path = settings ? settings->selectionIndexLibrary() : QList<int>();
    const DirectoryInfoPtr atPath = nodeAtIndexPath(path);
    const DirectoryInfoPtr saved = settings ? settings->selectionNode() : nullptr;
    // While collapses are still on the stack the saved position is not used either. The default
    // node replaces it, and its action is switched on whatever the caller asked, because this is a
    // new selection and not a return to the old one.
    if (!atPath || !atPath->isEqual(saved.get()) || !m_stackCollapseItems.isEmpty()) {
        m_bDoSelectionDidChange = true;
        path = defaultNodeIndexPath();
    }
    const QModelIndex item = itemAtIndexPath(path);
    if (item.isValid() && (m_model->flags(item) & Qt::ItemIsSelectable)) {
        m_outline->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Drawn as selected again even when the selection did not move.
        m_outline->viewport()->update();
    }
    // Raised again on every path through the method, so later clicks run their action.
    m_bDoSelectionDidChange = true;
}

// --- Next-selection rules ----------------------------------------------------------------------

bool TreeViewController::canSelectNode(const QModelIndex& item) const
{
    // For a plain folder the node's own permission is not enough: it must also be readable, which
    // is probed silently. Other types, the root directory included, go by isSelect alone.
    const DirectoryInfo* node = m_model->nodeAt(item);
    if (!node)
        return false;
    if (node->nodeType() == QLatin1String(DirectoryInfo::kNodeTypeDirectory))
        return node->isSelect() && canAccessFolder(node->fullName(), 4, false);
    return node->isSelect();
}

// Finds the nearest selectable row to a start row. With start row 2 of 5 the order is 2, 1, 0, 3,
// 4; then the parent is tried, followed by its siblings in the same order, up to the top level. An
// invalid start, or no selectable row on the way, gives an empty path.
QList<int> TreeViewController::indexPathForNoSelection(const QModelIndex& start) const
{
    for (QModelIndex item = start; item.isValid(); item = item.parent()) {
        const QModelIndex parent = item.parent();
        const int count = m_model->rowCount(parent);
        for (int row = item.row(); row >= 0; --row) {
            const QModelIndex sibling = m_model->index(row, 0, parent);
            if (canSelectNode(sibling))
                return GlobalMenuTreeModel::indexPathOf(sibling);
        }
        for (int row = item.row() + 1; row < count; ++row) {
            const QModelIndex sibling = m_model->index(row, 0, parent);
            if (canSelectNode(sibling))
                return GlobalMenuTreeModel::indexPathOf(sibling);
        }
    }
    return {};
}

// Call it after the row has been removed, with both paths as they were before. It covers a
// selection on the same level as the deleted row; for any other pair it returns without writing,
// so callers must preset next and the flag.
void TreeViewController::nextSelectIndexPathByDelete(QList<int>* next, const QList<int>& deleted,
                                                     const QList<int>& previous, bool* executeSelectionDidChange) const
{
    if (!next || deleted.isEmpty() || previous.isEmpty() || deleted.size() != previous.size()
        || deleted.mid(0, deleted.size() - 1) != previous.mid(0, previous.size() - 1))
        return;
    const int d = deleted.last();
    const int p = previous.last();
    // The selected row stood below the deleted one and has moved up: deleting {1, 2} with {1, 4}
    // selected gives {1, 3}. It is the same node, so its action need not run again.
    if (p > d) {
        *next = previous;
        next->last() = p - 1;
        if (executeSelectionDidChange)
            *executeSelectionDidChange = false;
        return;
    }
    // A selected row above the deleted one keeps its place. The empty path tells the caller to
    // leave the selection alone.
    if (p < d) {
        next->clear();
        if (executeSelectionDidChange)
            *executeSelectionDidChange = false;
        return;
    }
    // The selected row itself was deleted, so a neighbour is sought, beginning with the row above.
    const QList<int> parentPath = deleted.mid(0, deleted.size() - 1);
    const QModelIndex parent = parentPath.isEmpty() ? QModelIndex() : itemAtIndexPath(parentPath);
    const int count = m_model->rowCount(parent);
    QModelIndex from;
    // The count is the one after deletion. Deleting row 3 of 4 leaves 3 rows and starts at min(2,
    // 2) = 2; deleting row 0 starts at the row that moved up into its place. With no rows left the
    // search starts at the parent.
    if (count > 0)
        from = m_model->index(std::min(d > 0 ? d - 1 : 0, count - 1), 0, parent);
    else
        from = parent;
    *next = indexPathForNoSelection(from);
    if (next->isEmpty())
        *next = defaultNodeIndexPath();
    // A different node is now selected, so its action has to run for the screen to follow.
    if (executeSelectionDidChange)
        *executeSelectionDidChange = true;
}

void TreeViewController::nextSelectIndexPathByUpdate(QList<int>* next, const QList<int>& updated,
                                                     const QList<int>& deleted, const QList<int>& previous,
                                                     const DirectoryInfoPtr& previousNode,
                                                     bool* executeSelectionDidChange) const
{
    // Index paths outside the rebuilt node leave next and the flag untouched. The caller presets
    // next as empty and reads that as nothing to do.
    if (!next || !isSubIndexPath(previous, updated))
        return;
    const QModelIndex rebuilt = itemAtIndexPath(updated);
    const DirectoryInfo* rebuiltNode = m_model->nodeAt(rebuilt);
    if (!rebuiltNode)
        return;
    const int count = m_model->rowCount(rebuilt);
    const auto answer = [&](const QList<int>& path, bool flag) {
        *next = path;
        if (executeSelectionDidChange)
            *executeSelectionDidChange = flag;
    };
    // First choice is the same node under its new row: folders are recognised by full path, other
    // nodes by node id. The action is left out, as what is selected has not changed.
    if (count > 0 && previousNode) {
        for (int row = 0; row < count; ++row) {
            const QModelIndex child = m_model->index(row, 0, rebuilt);
            const DirectoryInfo* node = m_model->nodeAt(child);
            const bool same = previousNode->isFinder() ? node->fullName() == previousNode->fullName()
                                                       : node->nodeId() == previousNode->nodeId();
            if (same) {
                answer(GlobalMenuTreeModel::indexPathOf(child), false);
                return;
            }
        }
    }
    // The selection lay deeper than a direct child, so the child it lay under is sought. With
    // updated {0, 1} and previous {0, 1, 3, 2} the difference is 4 - 2 - 1 = 1; stripping one
    // component from "/a/b/c" gives "/a/b", the direct child to select. Its action runs, because a
    // different folder becomes selected.
    const int levelsBelowChildren = int(previous.size()) - int(updated.size()) - 1;
    if (rebuiltNode->isFinder() && previousNode && levelsBelowChildren > 0) {
        const QString path = strippedPath(previousNode->fullName(), levelsBelowChildren);
        for (int row = 0; row < count; ++row) {
            const QModelIndex child = m_model->index(row, 0, rebuilt);
            if (m_model->nodeAt(child)->fullName() == path) {
                answer(GlobalMenuTreeModel::indexPathOf(child), true);
                return;
            }
        }
    }
    QList<int> found;
    if (count > 0) {
        // Neither the node nor its ancestor is there, so the search starts just above the old
        // position. With 3 rows left, k = 2 starts at row 1, k = 5 is limited to min(3, 5) - 1 =
        // 2, and k = 0 stays at row 0.
        const int k = deleted.isEmpty() ? previous.last() : deleted.last();
        const int row = k == 0 ? 0 : std::min(count, k) - 1;
        found = indexPathForNoSelection(m_model->index(std::max(0, row), 0, rebuilt));
    } else {
        // The group is empty now, so the search starts at the rebuilt node itself and goes
        // outwards from there.
        found = indexPathForNoSelection(rebuilt);
    }
    if (found.isEmpty())
        found = defaultNodeIndexPath();
    answer(found, true);
}

// The collapsed row is tried first, then its neighbours, then its ancestors, and the default node
// last. The caller gets no flag here and must decide about the action itself.
void TreeViewController::nextSelectIndexPathByCollapse(QList<int>* next, const QList<int>& collapsed) const
{
    if (!next)
        return;
    *next = indexPathForNoSelection(itemAtIndexPath(collapsed));
    if (next->isEmpty())
        *next = defaultNodeIndexPath();
}

// --- Deleting with the selection moved -------------------------------------------------------

bool TreeViewController::deleteNodeAndSelectAtIndexPath(const QList<int>& indexPath)
{
    // Everything the next-selection rule needs is taken before the deletion, because removing a
    // row shifts the index paths after it. The parent is held as a persistent index for the same
    // reason.
    const QList<int> previous = GlobalMenuTreeModel::indexPathOf(currentItem());
    const DirectoryInfoPtr previousNode = currentNode();
    const QModelIndex item = itemAtIndexPath(indexPath);
    const QPersistentModelIndex parent(item.parent());
    const DirectoryInfoPtr parentNode = m_model->nodePtrAt(parent);
    if (!deleteNodeAtIndexPath(indexPath))
        return false;
    QList<int> next;
    bool flag = false;
    nextSelectIndexPathByDelete(&next, indexPath, previous, &flag);
    // A parent for which isValidChildExist holds goes as well once its last child is gone.
    if (parentNode && parentNode->isValidChildExist() && m_model->rowCount(parent) == 0) {
        deleteNodeAtIndexPath(GlobalMenuTreeModel::indexPathOf(parent));
        // Removing the parent can shift the selected node a second time, which the path computed
        // above does not allow for. The node is therefore looked up by its ids, and its new path
        // wins if it differs from the old one.
        if (previousNode) {
            const QList<int> again = indexPathWithAddOnId(previousNode->addOnId(), previousNode->nodeId());
            if (!again.isEmpty() && again != previous)
                next = again;
        }
    }
    // The deletion did not affect the selection, so success is reported without touching it.
    if (next.isEmpty())
        return true;
    removeCurrentNodeSelection();
    // False from here on concerns the selection: the node has already been deleted, so the caller
    // must not try the deletion again.
    if (!selectNodeAtIndexPath(next, flag)) {
        selectDefaultNode();
        return false;
    }
    return true;
}

// Ids that match no node give an empty path, and nothing is deleted.
bool TreeViewController::deleteNodeAndSelectWithAddOnId(const QString& addOnId, const QString& nodeId)
{
    const QList<int> path = indexPathWithAddOnId(addOnId, nodeId);
    if (path.isEmpty())
        return false;
    return deleteNodeAndSelectAtIndexPath(path);
}

// --- Queued selection --------------------------------------------------------------------------

void TreeViewController::addObserverSelectNodeNotification(const QList<int>& indexPath, bool executeSelectionDidChange,
                                                           bool remove)
{
    // There is one slot, not a queue: a second request made before the timer fires replaces the
    // first. The position is kept as an index path and resolved when applied, so it means the row
    // standing there at that moment.
    if (indexPath.isEmpty())
        return;
    m_pendingSelect = SelectRequest { indexPath, executeSelectionDidChange, remove };
    m_selectTimer->start();
}

void TreeViewController::applySelectNodeRequest()
{
    if (!m_pendingSelect)
        return;
    // Copied and cleared before selecting. The selection action may queue a new request, and
    // clearing the slot afterwards would throw that one away.
    const SelectRequest request = *m_pendingSelect;
    m_pendingSelect.reset();
    if (request.removeCurrentNode)
        removeCurrentNodeSelection();
    // The tree may have changed since the request was made; if its path no longer leads to a
    // selectable row, the default node is selected.
    if (!selectNodeAtIndexPath(request.indexPath, request.executeSelectionDidChange))
        selectDefaultNode();
}

// --- The add-ons' node operations --------------------------------------------------------------

QModelIndex TreeViewController::findItemByNodeInfo(const IDiraVudeGlobalMenuNodeInfo* info, QVariantMap* attributes,
                                                   StatusCode* status) const
{
    // An add-on id is required. Status is written on every path, so it must not be null, and
    // callers test it rather than the index.
    QVariantMap map;
    if (!info || info->getAttribute(&map) != kStatusOK || map.value(str("AddOnId")).toString().isEmpty()) {
        *status = kStatusInvalidArgument;
        return {};
    }
    if (attributes)
        *attributes = map;
    const QString addOnId = map.value(str("AddOnId")).toString();
    QString nodeId = map.value(str("Uniquekey")).toString();
    // Info without a Uniquekey means the add-on's own node: AddOnId "x" alone looks for add-on "x"
    // with node id "x".
    if (nodeId.isEmpty())
        nodeId = addOnId;
    const QModelIndex item = treeNodeWithAddOnId(addOnId, nodeId);
    *status = item.isValid() ? kStatusOK : kStatusNodeNotFound;
    return item;
}

StatusCode TreeViewController::createNode(const IDiraVudeGlobalMenuNodeInfo* parentInfo,
                                          const IDiraVudeGlobalMenuNodeInfo* nodeInfo)
{
    // Both infos are checked and the parent found before anything is built, so a failure status
    // leaves the tree unchanged.
    if (!parentInfo || !nodeInfo)
        return kStatusInvalidArgument;
    StatusCode status = kStatusOK;
    const QPersistentModelIndex parent(findItemByNodeInfo(parentInfo, nullptr, &status));
    if (status != kStatusOK)
        return status;
    QVariantMap attributes;
    // Unlike the lookup of a parent, a new node gets no fallback key; without its own Uniquekey it
    // would be mistaken for the add-on's node.
    if (nodeInfo->getAttribute(&attributes) != kStatusOK || attributes.value(str("AddOnId")).toString().isEmpty()
        || attributes.value(str("Uniquekey")).toString().isEmpty())
        return kStatusInvalidArgument;
    const QString key = attributes.value(str("Uniquekey")).toString();
    // Keys are compared among the parent's children alone, so a node with the same key elsewhere
    // in the tree is not noticed here.
    for (int row = 0; row < m_model->rowCount(parent); ++row) {
        if (m_model->nodeAt(m_model->index(row, 0, parent))->nodeId() == key)
            return kStatusNodeExists;
    }
    const DirectoryInfo* parentNode = m_model->nodeAt(parent);
    // The full name is the parent's plus the key, such as "p/k" for parent "p" and key "k". Absent
    // images arrive as null images and an absent name as an empty string.
    const DirectoryInfoPtr node = newProjectNode(
        attributes.value(str("Name")).toString(), parentNode->fullName() + QLatin1Char('/') + key,
        attributes.value(str("AddOnId")).toString(), key, attributes.value(str("Thumbnail")).value<QImage>(),
        attributes.value(str("ThumbnailMouseOver")).value<QImage>(), attributes.value(str("ThumbnailButtonDown")).value<QImage>());
    addChildNode(node, GlobalMenuTreeModel::indexPathOf(parent));
    if (parent.isValid())
        expandNode(parent);
    showHideHorizontalScroller();
    return kStatusOK;
}

// Deletes like deleteNodeAndSelectAtIndexPath, but leaves the selection's action to the timer, so
// the add-on gets its status back before a screen change can start.
StatusCode TreeViewController::deleteNode(const IDiraVudeGlobalMenuNodeInfo* info)
{
    StatusCode status = kStatusOK;
    const QModelIndex item = findItemByNodeInfo(info, nullptr, &status);
    if (status != kStatusOK)
        return status;
    // Both paths are read while the row still exists, because the rule compares positions from
    // before the deletion.
    const QList<int> deleted = GlobalMenuTreeModel::indexPathOf(item);
    const QList<int> previous = GlobalMenuTreeModel::indexPathOf(currentItem());
    const QPersistentModelIndex parent(item.parent());
    const DirectoryInfoPtr parentNode = m_model->nodePtrAt(parent);
    if (!deleteNodeAtIndexPath(deleted))
        return kStatusNodeNotFound;
    QList<int> next;
    bool flag = false;
    nextSelectIndexPathByDelete(&next, deleted, previous, &flag);
    // Done after next was worked out, as the rule reads the remaining rows under this parent.
    if (parentNode && parentNode->isValidChildExist() && m_model->rowCount(parent) == 0)
        deleteNodeAtIndexPath(GlobalMenuTreeModel::indexPathOf(parent));
    if (!next.isEmpty()) {
        // The row is marked at once with its action off. The queued request then clears that mark
        // and selects the row again, running the action if flag is true; without the clearing,
        // choosing the same row would be no change and no action would follow.
        selectNodeAtIndexPath(next, false);
        addObserverSelectNodeNotification(next, flag, true);
    }
    showHideHorizontalScroller();
    return kStatusOK;
}

// Changes just the attributes that are present. A missing key keeps the old value, whereas a key
// present without an image in it replaces the icon with a null one.
StatusCode TreeViewController::updateNode(const IDiraVudeGlobalMenuNodeInfo* info)
{
    StatusCode status = kStatusOK;
    QVariantMap attributes;
    const QModelIndex item = findItemByNodeInfo(info, &attributes, &status);
    if (status != kStatusOK)
        return status;
    DirectoryInfo* node = m_model->nodeAt(item);
    if (attributes.contains(str("Name")))
        node->setDisplayName(attributes.value(str("Name")).toString());
    if (attributes.contains(str("Thumbnail")))
        node->setIcon(attributes.value(str("Thumbnail")).value<QImage>());
    if (attributes.contains(str("ThumbnailMouseOver")))
        node->setIconMouseOver(attributes.value(str("ThumbnailMouseOver")).value<QImage>());
    if (attributes.contains(str("ThumbnailButtonDown")))
        node->setIconButtonDown(attributes.value(str("ThumbnailButtonDown")).value<QImage>());
    // Announced once, after all the setters, so the row is not refreshed with half of the new
    // values.
    m_model->nodeChanged(node);
    showHideHorizontalScroller();
    return kStatusOK;
}

// Has the add-on rebuild the children of its group node, then works out where the selection went.
// An add-on that is missing, will not load or lacks the interface skips the rebuild, but the rest
// still runs and the result is OK.
StatusCode TreeViewController::updateGroupNode(const IDiraVudeGlobalMenuNodeInfo* info)
{
    StatusCode status = kStatusOK;
    const QPersistentModelIndex item(findItemByNodeInfo(info, nullptr, &status));
    if (status != kStatusOK)
        return status;
    const DirectoryInfoPtr node = m_model->nodePtrAt(item);
    // Noted before the rebuild, which may replace the selected row; afterwards these two are what
    // is left to recognise it by.
    const QList<int> previous = GlobalMenuTreeModel::indexPathOf(currentItem());
    const DirectoryInfoPtr previousNode = currentNode();
    AddOnManager* manager = m_host->addOnManager();
    const std::shared_ptr<AddOnData> record = manager ? manager->addOnDataWithAddOnId(node->addOnId()) : nullptr;
    if (record && record->loadAddOnMain()) {
        const QString className = record->classIfNameForIF(str("IThumbnailGroup"));
        if (!className.isEmpty()) {
            platform::Object* object = record->addOnMainCreateInterface(className);
            if (object) {
                // The interface object is borrowed from the add-on for this one call and handed
                // back through its main object straight after, so nothing may keep a pointer to
                // it.
                createThumbnailGroupNode(node.get(), object);
                if (AddOnMainBasic* main = record->addOnMainBasic())
                    main->releaseInterface(object);
            }
        }
    }
    QList<int> next;
    bool flag = false;
    // No deleted path is given, so if the old node cannot be found the rule goes by the row number
    // of the old selection.
    nextSelectIndexPathByUpdate(&next, GlobalMenuTreeModel::indexPathOf(item), {}, previous, previousNode, &flag);
    if (!next.isEmpty())
        addObserverSelectNodeNotification(next, flag, true);
    showHideHorizontalScroller();
    // A group that can hold children but has none is reset on the next turn of the event loop,
    // after this call has returned to the add-on. The lambda's shared pointer keeps the node alive
    // until then.
    if (!node->isLeaf() && m_model->rowCount(item) == 0) {
        QPointer<TreeViewController> self(this);
        QTimer::singleShot(0, this, [self, node] {
            if (self)
                self->resetExpandNode(node);
        });
    }
    return kStatusOK;
}

// Marks the node without running its action. OK means that the node was found; a row that cannot
// be selected is not reported.
StatusCode TreeViewController::selectNode(const IDiraVudeGlobalMenuNodeInfo* info)
{
    StatusCode status = kStatusOK;
    const QModelIndex item = findItemByNodeInfo(info, nullptr, &status);
    if (status != kStatusOK)
        return status;
    selectNodeAtIndexPath(GlobalMenuTreeModel::indexPathOf(item), false);
    return kStatusOK;
}

// Selects with the action, but through the timer, so the add-on's call returns first. OK therefore
// means that the request was queued, not carried out.
StatusCode TreeViewController::selectExecuteNode(const IDiraVudeGlobalMenuNodeInfo* info)
{
    StatusCode status = kStatusOK;
    const QModelIndex item = findItemByNodeInfo(info, nullptr, &status);
    if (status != kStatusOK)
        return status;
    addObserverSelectNodeNotification(GlobalMenuTreeModel::indexPathOf(item), true, false);
    return kStatusOK;
}

StatusCode TreeViewController::selectFolderNode(const QString& path)
{
    // An empty path and one that does not exist get different codes, so the caller can tell a bad
    // argument from a vanished file.
    if (path.isEmpty())
        return kStatusInvalidArgument;
    if (!exists(path))
        return kStatusPathNotFound;
    const QFileInfo info(path);
    const bool isFolder = info.isDir();
    // For a file the tree selects the folder that contains it: "/a/b.png" leads to "/a". The path
    // is cleaned because it is compared with the selected node's full name as a string.
    const QString folder = QDir::cleanPath(isFolder ? info.absoluteFilePath() : info.absolutePath());
    const DirectoryInfoPtr selected = currentNode();
    if (selected && selected->fullName() == folder) {
        m_host->updateFolderView();
        return kStatusFailure;
    }
    if (!selectPathFinderTree(folder, true))
        return kStatusFailure;
    // The file is picked after its folder has been selected, since the folder view must be on that
    // folder before it can show the file.
    if (!isFolder)
        m_host->selectFileWithFilePath(info.absoluteFilePath());
    return kStatusOK;
}
