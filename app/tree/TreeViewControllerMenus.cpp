// The navigation tree's context menu: which folder command an item runs, which items the
// clicked row enables (a greyed Move to Trash, New Folder or Rename says why), and the
// outline's look while the menu is open.
#include "app/tree/TreeViewController.h"

#include "app/tree/GlobalMenuOutlineView.h"
#include "app/tree/GlobalMenuPasteboard.h"
#include "app/tree/GlobalMenuTreeModel.h"
#include "app/tree/TreeFolderWorker.h"
#include "app/tree/TreeNodeKinds.h"

#include "common/util/FileUtility.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

using treenode::isDirectory;
using treenode::isProject;
using treenode::tagOf;

// Searches the six stored actions by tag and gives null when none matches, so a caller must be
// ready for no item.
QAction* TreeViewController::menuItemWithTag(int tag) const
{
    for (QAction* action : { m_menuNewFolder, m_menuRename, m_menuDelete, m_menuDuplicate, m_menuCopy, m_menuPaste }) {
        if (tagOf(action) == tag)
            return action;
    }
    return nullptr;
}

// A command sent by a menu item works on the row that was clicked, which need not be the selected
// one. With a null sender it works on the current selection.
QModelIndex TreeViewController::clickedOrSelectedItem(const QAction* sender) const
{
    return sender ? QModelIndex(m_clickedItem) : currentItem();
}

// Dispatch goes by tag, so a tag without a case, or one belonging to another menu, does nothing.
// The item is handed on as the sender, which is what clickedOrSelectedItem tells the clicked row
// by.
void TreeViewController::menuAction(const QAction* item)
{
    switch (tagOf(item)) {
    case TreeFolderWorker::kTagNewFolder:
        menuNewFolder(item);
        break;
    case TreeFolderWorker::kTagRename:
        menuRename(item);
        break;
    case TreeFolderWorker::kTagDelete:
        menuDelete(item);
        break;
    case TreeFolderWorker::kTagCopy:
        menuCopy(item);
        break;
    case TreeFolderWorker::kTagPaste:
        menuPaste(item);
        break;
    case TreeFolderWorker::kTagDuplicate:
        menuDuplicate(item);
        break;
    default:
        break;
    }
}

// Uses the same refusal text that validateMenu shows as the tooltip, so the greyed state and its
// reason cannot disagree.
bool TreeViewController::isMenuEnableNewFolder(const DirectoryInfo* node) const
{
    return isDirectory(node) && newFolderRefusal(node->fullName()).isEmpty();
}

// Folders are judged by renameRefusal, projects by the interface their add-on offers; other kinds
// of node cannot be renamed.
bool TreeViewController::isMenuEnableRename(const DirectoryInfo* node) const
{
    if (isDirectory(node))
        return renameRefusal(node->fullName()).isEmpty();
    if (!isProject(node))
        return false;
    const QString interface = getActionInterface(node->addOnId());
    return interface == QLatin1String("IProjectData") || interface == QLatin1String("IThumbnailGroup");
}

// For a project this borrows the rename rule, so accepting another interface in isMenuEnableRename
// also makes its nodes deletable.
bool TreeViewController::isMenuEnableDelete(const DirectoryInfo* node) const
{
    if (isDirectory(node))
        return trashRefusal(node->fullName()).isEmpty();
    return isProject(node) && isMenuEnableRename(node);
}

// Narrower than rename: an IThumbnailGroup node can be renamed and deleted, but duplicating takes
// IProjectData.
bool TreeViewController::isMenuEnableDuplicate(const DirectoryInfo* node) const
{
    return isProject(node) && getActionInterface(node->addOnId()) == QLatin1String("IProjectData");
}

// A volume's root is a directory too, so it has to be excluded by its path.
bool TreeViewController::isMenuEnableCopy(const DirectoryInfo* node) const
{
    return isDirectory(node) && !FileUtility::isVolumePath(node->fullName());
}

// Looks at which formats the clipboard offers, not at their content, so an enabled Paste does not
// promise that the paste will succeed.
bool TreeViewController::isMenuEnablePaste(const DirectoryInfo* node) const
{
    if (!isDirectory(node))
        return false;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data
        && (data->hasFormat(GlobalMenuPasteboard::kGlobalMenuClipType)
            || data->hasFormat(GlobalMenuPasteboard::kFolderViewClipType));
}

// The checks common to all items come first: no row, no item, or a folder that has vanished from
// disk greys everything. After that the item is matched by pointer, and an action that is none of
// the six stays disabled.
bool TreeViewController::validateMenuItem(const QAction* item) const
{
    const DirectoryInfo* node = m_model->nodeAt(m_clickedItem);
    if (!node || !item)
        return false;
    if (isDirectory(node) && !QFileInfo::exists(node->fullName()))
        return false;
    if (item == m_menuNewFolder)
        return isMenuEnableNewFolder(node);
    if (item == m_menuRename)
        return isMenuEnableRename(node);
    if (item == m_menuDelete)
        return isMenuEnableDelete(node);
    if (item == m_menuDuplicate)
        return isMenuEnableDuplicate(node);
    if (item == m_menuCopy)
        return isMenuEnableCopy(node);
    if (item == m_menuPaste)
        return isMenuEnablePaste(node);
    return false;
}

// Has to run for each new clicked row before the menu is used, since texts, tips and enabled
// states all depend on m_clickedItem.
void TreeViewController::validateMenu()
{
    // A folder goes to the Trash; a work or an event is deleted by its add-on, its files
    // staying where they are.
    const DirectoryInfo* node = m_model->nodeAt(m_clickedItem);
    m_menuDelete->setText(isProject(node) ? localized("TreeView_Menu_DeleteNode", "Delete")
                                          : localized("TreeView_Menu_Delete", "Move to Trash"));
    // A folder that cannot go, or take a new folder, says why where the greyed item is pointed at.
    const QString refusal = isDirectory(node) && QFileInfo::exists(node->fullName()) ? trashRefusal(node->fullName()) : QString();
    // An empty refusal is written too; it wipes the reason left by a previously clicked row.
    m_menuDelete->setToolTip(refusal);
    m_menuDelete->setStatusTip(refusal);
    const QString noNewFolder = isDirectory(node) && QFileInfo::exists(node->fullName()) ? newFolderRefusal(node->fullName()) : QString();
    m_menuNewFolder->setToolTip(noNewFolder);
    m_menuNewFolder->setStatusTip(noNewFolder);
    const QString noRename = isDirectory(node) && QFileInfo::exists(node->fullName()) ? renameRefusal(node->fullName()) : QString();
    m_menuRename->setToolTip(noRename);
    m_menuRename->setStatusTip(noRename);
    // validateMenuItem returns false for actions it does not know, so separators are skipped
    // rather than disabled.
    for (QAction* action : m_menu->actions()) {
        if (!action->isSeparator())
            action->setEnabled(validateMenuItem(action));
    }
}

// Must be paired with menuDidEndTracking, which is what switches the outline's menu look off
// again.
void TreeViewController::menuDidBeginTracking()
{
    m_outline->setShowMenu(true);
}

void TreeViewController::menuDidEndTracking()
{
    m_outline->setShowMenu(false);
}

