/*
 * Builds and drives the navigation tree: the outline inside its scroll frame, the context menu,
 * the lookups that find rows by id, index path or folder path, and the handlers for expansion,
 * selection, clicks and keys. Index paths and model indexes are turned into each other here, and a
 * lookup may first create children whose making was put off. Edits of the rows switch off two
 * member flags while they run, so that the signals they cause neither list folders nor start a
 * selection action. A new selection ends in the settings and, through the host, in the folder
 * view.
 */
#include "app/tree/TreeViewController.h"

#include "app/addon/AddOnData.h"
#include "app/addon/AddOnManager.h"
#include "app/settings/DiraVudeSettings.h"
#include "app/tree/FolderNodeBuilder.h"
#include "app/tree/GMenuTextFieldCell.h"
#include "app/tree/GMenuTextFieldCellColors.h"
#include "app/tree/GlobalMenuOutlineView.h"
#include "app/tree/GlobalMenuTreeModel.h"
#include "app/tree/IGlobalMenuTreeHost.h"
#include "app/tree/SystemVolumes.h"
#include "app/tree/TreeFolderWorker.h"
#include "app/tree/TreeNodeKinds.h"

#include "catalog/db/CORVEXHelper.h"
#include "common/contract/ActionControl.h"
#include "common/contract/FolderChangeNotification.h"
#include "common/contract/IAddOnView.h"
#include "common/contract/ProjectAction.h"
#include "common/ui/MenuKeys.h"
#include "controls/appearance/GXPartsImage.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/hud/GXHUDScrollView.h"

#include "platform/core/Bundle.h"
#include "platform/core/NotificationCenter.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

QString str(const char* text)
{
    return QString::fromLatin1(text);
}

// Wider than treenode::isDirectory, as the root directory node counts too. A null node is false,
// so callers need no check of their own.
bool isFolderType(const DirectoryInfo* node)
{
    return node
        && (node->nodeType() == QLatin1String(DirectoryInfo::kNodeTypeDirectory)
            || node->nodeType() == QLatin1String(DirectoryInfo::kNodeTypeRootDirectory));
}

// Keeps the outline filling the scroll view's clip area, and the two in step: the scroll
// view's scrollers show the outline's position and move it.
class ScrollSync : public QObject {
public:
    // The outline is the parent and so owns this object; that is why setUpView creates it without
    // keeping the pointer.
    ScrollSync(GXHUDScrollView* scrollView, GlobalMenuOutlineView* outline)
        : QObject(outline)
        , m_scrollView(scrollView)
        , m_outline(outline)
    {
        scrollView->viewport()->installEventFilter(this);
        // A bar's range changes when rows are added, removed, opened or closed, or when the
        // outline's visible area changes. Both bars lead to the same recomputation of the document
        // size.
        const auto documentChanged = [this] { updateDocument(); };
        connect(outline->verticalScrollBar(), &QScrollBar::rangeChanged, this, documentChanged);
        connect(outline->horizontalScrollBar(), &QScrollBar::rangeChanged, this, documentChanged);
        // These two connections carry the position from the outline to the scroll view's
        // scrollers; the clipViewBoundsChanged handler carries it back. m_syncing breaks the
        // circle.
        connect(outline->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this](int value) { follow(m_scrollView->verticalScrollBar(), value); });
        connect(outline->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                [this](int value) { follow(m_scrollView->horizontalScrollBar(), value); });
        // The outline keeps where it stands sideways; the scroll view's scroller only shows it
        // and, moved by the user, moves it (pushed back by a document too narrow, it does not).
        connect(scrollView, &GXHUDScrollView::clipViewBoundsChanged, this, [this] {
            follow(m_outline->verticalScrollBar(), m_scrollView->verticalScrollBar()->value());
            const QScrollBar* bar = m_scrollView->horizontalScrollBar();
            const int sideways = bar->value();
            // Example: the outline wants to stand at 80 but the document only allows 50. The
            // scroller is clamped to 50, its maximum, and 80 > 50, so this is a push back and the
            // outline keeps its 80. A user who drags to 30 is below the maximum, and 30 is handed
            // to the outline.
            const bool pushedBack = sideways == bar->maximum() && m_outline->sideways() > sideways;
            if (!m_syncing && !pushedBack && sideways != m_outline->horizontalScrollBar()->value()) {
                // Should the outline's own horizontal bar move as a result, its valueChanged calls
                // follow, which returns at once while the flag is set.
                m_syncing = true;
                m_outline->setSideways(sideways);
                m_syncing = false;
            }
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_scrollView->viewport() && event->type() == QEvent::Resize) {
            // The geometry is set before the document is measured, because updateDocument reads
            // the size of the outline's viewport.
            m_outline->setGeometry(m_scrollView->viewport()->rect());
            updateDocument();
        }
        // The resize is only observed. The base class does not consume it, so the scroll view's
        // viewport still handles the event itself.
        return QObject::eventFilter(watched, event);
    }

private:
    void updateDocument()
    {
        const QScrollBar* v = m_outline->verticalScrollBar();
        const QScrollBar* h = m_outline->horizontalScrollBar();
        // A scroll bar's maximum is the distance that can be scrolled, not the length of the
        // content, so the visible part is added: a maximum of 300 with a viewport 200 high makes a
        // document 500 high.
        m_scrollView->setDocumentSize(QSizeF(h->maximum() + m_outline->viewport()->width(),
                                             v->maximum() + m_outline->viewport()->height()));
    }

    void follow(QScrollBar* bar, int value)
    {
        // Equal values stop here as well, so a position that both bars already share sets off no
        // further round.
        if (m_syncing || bar->value() == value)
            return;
        m_syncing = true;
        bar->setValue(value);
        m_syncing = false;
    }

    GXHUDScrollView* m_scrollView;
    GlobalMenuOutlineView* m_outline;
    bool m_syncing = false;
};

// Tells the tree while any menu of the application is open: no row starts editing then.
class MenuTracking : public QObject {
public:
    explicit MenuTracking(TreeViewController* controller)
        : QObject(controller)
        , m_controller(controller)
    {
        // Installed on the application, the filter sees the menus of every window, not just the
        // tree's own. Qt removes it when this object is destroyed with the controller.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && qobject_cast<QMenu*>(watched)) {
            // Menus are counted because a submenu shows while its parent stays open: parent and
            // submenu make 2, and hiding the submenu leaves 1, so the tree still knows that a menu
            // is open.
            m_open += event->type() == QEvent::Show ? 1 : -1;
            // The hide of a menu that was shown before the filter existed would bring the count to
            // -1, and the next open menu would then count as none. Held at 0, it counts as 1.
            m_open = std::max(0, m_open);
            m_controller->oOutlineView()->setShowMenu(m_open > 0);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TreeViewController* m_controller;
    int m_open = 0;
};

} // namespace

TreeViewController::TreeViewController(IGlobalMenuTreeHost* host, CORVEXHelper* helper, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_corvexHelper(helper ? helper : CORVEXHelper::instance())
{
    const auto mainBundle = platform::Bundle::mainBundle();
    m_outlineCellImage = GXPartsImage::partsImageWithBaseFileName(str("GlobalMenu_Icon_Expander_Folded"), str("png"),
                                                                  mainBundle);
    m_outlineCellAlternateImage = GXPartsImage::partsImageWithBaseFileName(
        str("GlobalMenu_Icon_Expander_Expanded"), str("png"), mainBundle);
    // With an interval of 0 and a single shot, a selection request is applied on a later pass of
    // the event loop, and several starts before that pass end in one call. The timer must exist
    // before setUpView, whose selection handler stops it.
    m_selectTimer = new QTimer(this);
    m_selectTimer->setSingleShot(true);
    m_selectTimer->setInterval(0);
    connect(m_selectTimer, &QTimer::timeout, this, [this] { applySelectNodeRequest(); });
    setUpView();
}

TreeViewController::~TreeViewController()
{
    // The observers are lambdas that hold this object, so they are withdrawn before the widgets
    // they reach are deleted.
    platform::NotificationCenter::defaultCenter().removeObservers(this);
    // The outline and its cell call back into this object: they go first.
    delete m_treeView.data();
}

void TreeViewController::setUpView()
{
    // Made without a parent, so the destructor deletes it, and with it the scroll view, the
    // outline and the menu below it.
    m_treeView = new QWidget;
    m_treeView->setObjectName(str("GlobalMenuTreeView"));
    m_treeView->setAutoFillBackground(true);
    QPalette colours = m_treeView->palette();
    colours.setColor(QPalette::Window, GMenuTextFieldCellColors::normalBackgroundColor());
    m_treeView->setPalette(colours);
    auto* layout = new QVBoxLayout(m_treeView);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollView = new GXHUDScrollView(m_treeView);
    // The keys go to the tree inside, never to the frame around it.
    m_scrollView->setFocusPolicy(Qt::NoFocus);
    m_scrollView->setAutoFillBackground(true);
    m_scrollView->setPalette(colours);
    layout->addWidget(m_scrollView);

    m_outline = new GlobalMenuOutlineView(this, m_scrollView->viewport());
    m_outline->setObjectName(str("oOutlineView"));
    m_outline->setAccessibleName(str("Navigation"));
    m_model = new GlobalMenuTreeModel(this);
    // The model leaves the question of which names can be edited to the controller, since the
    // answer for a project depends on its add-on, which is found through the host.
    m_model->setEditablePredicate([this](const DirectoryInfo& node) { return outlineViewShouldEdit(node); });
    m_outline->setModel(m_model);
    m_cell = new GMenuTextFieldCell(this, m_outline);
    m_outline->setItemDelegate(m_cell);
    new ScrollSync(m_scrollView, m_outline);
    new MenuTracking(this);
    // This has to follow setModel: a Qt item view gets a new selection model together with its
    // model, and a connection made earlier would not hear the new one.
    connect(m_outline->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { outlineViewSelectionDidChange(); });
    connect(m_outline, &QTreeView::expanded, this, [this](const QModelIndex& item) { rememberExpansion(item, true); });
    connect(m_outline, &QTreeView::collapsed, this, [this](const QModelIndex& item) { rememberExpansion(item, false); });

    m_menu = new QMenu(m_outline);
    // Each entry carries its tag as the action's data, where treenode::tagOf can read it, and all
    // entries arrive in menuAction. The tags are the ones TreeFolderWorker declares.
    const auto item = [this](int tag, const char* key, const char* fallback) {
        QAction* action = m_menu->addAction(localized(key, fallback));
        action->setData(tag);
        connect(action, &QAction::triggered, this, [this, action] { menuAction(action); });
        return action;
    };
    m_menuNewFolder = item(TreeFolderWorker::kTagNewFolder, "TreeView_Menu_NewFolder", "New Folder");
    m_menuRename = item(TreeFolderWorker::kTagRename, "TreeView_Menu_Rename", "Rename");
    m_menuDelete = item(TreeFolderWorker::kTagDelete, "TreeView_Menu_Delete", "Move to Trash");
    m_menuDuplicate = item(TreeFolderWorker::kTagDuplicate, "TreeView_Menu_Duplicate", "Duplicate");
    m_menu->addSeparator();
    m_menuCopy = item(TreeFolderWorker::kTagCopy, "TreeView_Menu_Copy", "Copy");
    m_menuPaste = item(TreeFolderWorker::kTagPaste, "TreeView_Menu_Paste", "Paste");
    // A greyed Move to Trash tells why when pointed at.
    m_menu->setToolTipsVisible(true);
    // The keys the tree takes itself (GlobalMenuOutlineView::isFolderCommandKey).
    MenuKeys::show(m_menuRename, QKeySequence(Qt::Key_F2));
    MenuKeys::show(m_menuDelete, QKeySequence(Qt::Key_Delete));
    MenuKeys::show(m_menuCopy, QKeySequence::Copy);
    MenuKeys::show(m_menuPaste, QKeySequence::Paste);

    // A folder made outside the tree's own commands (an add-on saving into a new folder): the
    // node of its parent learns of it as after a paste, on the main thread.
    platform::NotificationCenter::defaultCenter().addObserver(
        QLatin1String(folderchange::kNotification), nullptr,
        [this](const platform::Notification& notification) {
            // The path is copied out before the call is queued, because the notification does not
            // outlive this handler. With this controller as the receiver, Qt drops the queued call
            // if the controller is destroyed first.
            const QString path = notification.userInfo.value(QLatin1String(folderchange::kPath)).toString();
            QMetaObject::invokeMethod(this, [this, path] { subfoldersDidChange(path); }, Qt::QueuedConnection);
        },
        this);
    // The thumbnail views report double clicks that arrive while they wait for loads.
    platform::NotificationCenter::defaultCenter().addObserver(
        GXCollectionView::kDoubleActionNotification, nullptr,
        [this](const platform::Notification& notification) {
            const QPointF location = notification.userInfo.value(str("location")).toPointF();
            // The call runs later, when the outline may be gone, so it is held by a guarded
            // pointer and checked again. The location is taken as window coordinates and mapped to
            // the viewport only then, so it fits the layout of that moment.
            QPointer<GlobalMenuOutlineView> outline(m_outline);
            QMetaObject::invokeMethod(this, [outline, location] {
                if (outline && outline->window())
                    outline->doubleActionWithLocation(outline->viewport()->mapFrom(outline->window(), location.toPoint()));
            });
        },
        this);
}

QString TreeViewController::localized(const char* key, const char* fallback) const
{
    return platform::Bundle::mainBundle()->localizedString(str(key), str(fallback));
}

QWidget* TreeViewController::treeView()
{
    return m_treeView;
}

GXHUDScrollView* TreeViewController::scrollView()
{
    return m_scrollView;
}

void TreeViewController::showHideHorizontalScroller()
{
    m_outline->showHideHorizontalScroller();
}

void TreeViewController::scrollSelectRowToVisible()
{
    m_outline->scrollSelectRowToVisible();
}

const QList<DirectoryInfoPtr>& TreeViewController::contents() const
{
    return m_model->contents();
}

// --- Lookups ---------------------------------------------------------------------------------

QList<QModelIndex> TreeViewController::topItems() const
{
    QList<QModelIndex> items;
    for (int row = 0; row < m_model->rowCount(); ++row)
        items.append(m_model->index(row, 0));
    return items;
}

QModelIndex TreeViewController::topItemWithNodeId(const QString& nodeId) const
{
    for (const QModelIndex& item : topItems()) {
        if (m_model->nodeAt(item)->nodeId() == nodeId)
            return item;
    }
    return {};
}

DirectoryInfoPtr TreeViewController::topNodeWithNodeId(const QString& nodeId) const
{
    for (const DirectoryInfoPtr& node : contents()) {
        if (node->nodeId() == nodeId)
            return node;
    }
    return nullptr;
}

QList<int> TreeViewController::topIndexPathWithNodeId(const QString& nodeId) const
{
    // An empty list stands for not found, here and in indexPathWithAddOnId. itemAtIndexPath
    // answers an empty path with an invalid index, so the result can be passed on unchecked.
    const QModelIndex item = topItemWithNodeId(nodeId);
    return item.isValid() ? GlobalMenuTreeModel::indexPathOf(item) : QList<int>();
}

// Compares with isEqual and not by pointer, so a node that is another object than the one in the
// model can still find its row. Only the top level is searched.
QModelIndex TreeViewController::convertItemFromTopNode(const DirectoryInfo* node) const
{
    if (!node)
        return {};
    for (const QModelIndex& item : topItems()) {
        if (m_model->nodeAt(item)->isEqual(node))
            return item;
    }
    return {};
}

QModelIndex TreeViewController::currentItem() const
{
    const QModelIndexList selected = m_outline->selectionModel()->selectedRows();
    return selected.isEmpty() ? QModelIndex() : selected.first();
}

DirectoryInfoPtr TreeViewController::currentNode()
{
    return m_model->nodePtrAt(currentItem());
}

// Although const, this can add rows to the model. An index taken before the call must be held as a
// persistent one if it is used afterwards.
QModelIndex TreeViewController::itemAtIndexPath(const QList<int>& indexPath) const
{
    if (indexPath.isEmpty())
        return {};
    // A path through a node whose children are not made yet makes them first.
    if (indexPath.size() > 1 && !m_creatingPendingProjects && hasPendingProjects()) {
        // The first step alone tells whether the path leads into the workshop: for {2, 0, 3} it is
        // {2}. The test of m_creatingPendingProjects above keeps a lookup made during the creation
        // from starting it again.
        const DirectoryInfo* top = m_model->nodeAt(m_model->indexAtPath(indexPath.mid(0, 1)));
        if (top && top->nodeId() == QLatin1String(DirectoryInfo::kWorkshopId))
            const_cast<TreeViewController*>(this)->createPendingProjects();
    }
    if (indexPath.size() > 1 && hasPendingThumbnailGroups()) {
        // Walks the ancestors from the top down: {2}, then {2, 0} for the path {2, 0, 3}. The
        // order matters, as the rows made at one level are what lets the next, longer path
        // resolve. The last step is the target itself, whose children are not needed.
        for (qsizetype depth = 1; depth < indexPath.size(); ++depth) {
            const DirectoryInfo* node = m_model->nodeAt(m_model->indexAtPath(indexPath.mid(0, depth)));
            if (!node)
                break;
            if (hasPendingThumbnailGroups(node->addOnId()))
                const_cast<TreeViewController*>(this)->createPendingThumbnailGroups(node->addOnId(), node);
        }
    }
    // Resolved only now, because the creation above may have added or moved rows.
    return m_model->indexAtPath(indexPath);
}

DirectoryInfoPtr TreeViewController::nodeAtIndexPath(const QList<int>& indexPath) const
{
    return m_model->nodePtrAt(itemAtIndexPath(indexPath));
}

QList<int> TreeViewController::indexPathWithAddOnId(const QString& addOnId, const QString& nodeId,
                                                    const QList<QModelIndex>& items) const
{
    const QModelIndex found = treeNodeWithAddOnId(addOnId, nodeId, items);
    return found.isValid() ? GlobalMenuTreeModel::indexPathOf(found) : QList<int>();
}

QModelIndex TreeViewController::treeNodeWithAddOnId(const QString& addOnId, const QString& nodeId,
                                                    const QList<QModelIndex>& items) const
{
    const std::function<QModelIndex(const QList<QModelIndex>&)> search = [&](const QList<QModelIndex>& level) {
        for (const QModelIndex& item : level) {
            const DirectoryInfo* node = m_model->nodeAt(item);
            // A finder node is passed over together with everything below it, so folder rows are
            // never found by this search, and the walk does not go through the loaded folders.
            // shownFolderItem finds those by path.
            if (!node || node->isFinder())
                continue;
            // Both ids have to match. The search goes depth first, so with duplicates the one that
            // comes first from top to bottom is returned.
            if (node->addOnId() == addOnId && node->nodeId() == nodeId)
                return item;
            const int rows = m_model->rowCount(item);
            if (rows > 0) {
                QList<QModelIndex> children;
                for (int row = 0; row < rows; ++row)
                    children.append(m_model->index(row, 0, item));
                const QModelIndex found = search(children);
                if (found.isValid())
                    return found;
            }
        }
        return QModelIndex();
    };
    // A caller that names the rows to search gets an answer from those alone, and nothing pending
    // is created for it.
    if (!items.isEmpty())
        return search(items);
    const QModelIndex found = search(topItems());
    // A group or work not made yet is made when it is looked for.
    if (found.isValid() || addOnId.isEmpty() || (!hasPendingThumbnailGroups(addOnId) && !hasPendingProjects(addOnId)))
        return found;
    auto* self = const_cast<TreeViewController*>(this);
    self->createPendingThumbnailGroups(addOnId);
    self->createPendingProjects(addOnId);
    // The top rows are collected afresh, since the indexes of the first search may no longer fit
    // after the creation.
    return search(topItems());
}

bool TreeViewController::isSubIndexPath(const QList<int>& a, const QList<int>& b)
{
    // Strictly below: {1, 2, 3} is under {1, 2}, but {1, 2} is not under itself and {1, 3} is not
    // under {1, 2}. An empty path is neither above nor below another, so invalid items give false.
    return !a.isEmpty() && !b.isEmpty() && a.size() > b.size() && a.mid(0, b.size()) == b;
}

bool TreeViewController::isSubItem(const QModelIndex& a, const QModelIndex& b)
{
    return isSubIndexPath(GlobalMenuTreeModel::indexPathOf(a), GlobalMenuTreeModel::indexPathOf(b));
}

// This is the node that outlineViewSelectionDidChange last stored, not the row selected at the
// moment; currentItem gives that one.
DirectoryInfoPtr TreeViewController::savedSelectionNode() const
{
    DiraVudeSettings* settings = m_host->diraVudeSettings();
    return settings ? settings->selectionNode() : nullptr;
}

bool TreeViewController::isLastSelectionDirectoryNodeType()
{
    DiraVudeSettings* settings = m_host->diraVudeSettings();
    const DirectoryInfoPtr node = settings ? settings->selectionNode() : nullptr;
    return node && node->isFinder();
}

QString TreeViewController::currentNodeGroupType()
{
    const DirectoryInfoPtr node = currentNode();
    if (!node)
        return {};
    if (node->nodeType() == QLatin1String(DirectoryInfo::kNodeTypeAddOn))
        return node->nodeId();
    // For a project the group is the name of the folder that holds it, the last but one part of
    // its path: /Works/Album/Trip gives Album.
    if (node->nodeType() == QLatin1String(DirectoryInfo::kNodeTypeProject))
        return node->fullName().section(QLatin1Char('/'), -2, -2);
    return {};
}

QString TreeViewController::currentNodeGroupID()
{
    const DirectoryInfoPtr node = currentNode();
    return node ? node->nodeId() : QString();
}

QString TreeViewController::getActionInterface(const QString& addOnId) const
{
    AddOnManager* manager = m_host->addOnManager();
    if (!manager)
        return {};
    const int index = manager->addOnDataListIndexWithAddOnID(addOnId);
    // An add-on that is not in the list ends here with an empty string, which
    // outlineViewShouldEdit takes as not editable.
    if (index < 0 || index >= manager->addOnDataList().size())
        return {};
    const std::shared_ptr<ProjectAction> action
        = manager->addOnDataList().at(index)->projectActionForActionType(str(kOperateActionType));
    return action ? action->actionInterface() : QString();
}

// --- Primitives ------------------------------------------------------------------------------

bool TreeViewController::addChildNode(const DirectoryInfoPtr& node, const QList<int>& parentPath)
{
    // Persistent, because expanding the parent below may load or replace rows while this index is
    // still needed.
    const QPersistentModelIndex parent(itemAtIndexPath(parentPath));
    DirectoryInfo* parentNode = m_model->nodeAt(parent);
    if (!parentNode || !node)
        return false;
    // The parent is opened first so that its existing children are loaded before the new node is
    // appended behind them.
    if (!m_outline->isExpanded(parent))
        m_outline->expandItem(parent);
    if (!parent.isValid() || !parentNode->hasChildrenList())
        return false;
    const bool saved = m_bExecuteItemExpand;
    // From here the parent must not list its folder again: the node is inserted by hand, and the
    // expansion below only has to show it.
    m_bExecuteItemExpand = false;
    m_model->insertNode(parent, m_model->rowCount(parent), node);
    // A parent that had no children could not stay open before. With the new row in place it can.
    if (!m_outline->isExpanded(parent) && m_model->hasChildren(parent))
        m_outline->expandItem(parent);
    // The earlier value is put back, not simply true, so a caller that had already switched the
    // flag off keeps it off.
    m_bExecuteItemExpand = saved;
    return true;
}

void TreeViewController::addChildNodes(const QList<DirectoryInfoPtr>& nodes, DirectoryInfo* node)
{
    if (!node)
        return;
    const QModelIndex item = m_model->indexOfNode(node);
    const bool wasExpanded = item.isValid() && m_outline->isExpanded(item);
    // Replacing rows can take the selected one away. With the flag off, the handler still records
    // the new selection in the settings but neither acts on a node nor falls back to the default
    // one.
    m_bDoSelectionDidChange = false;
    m_bExecuteItemExpand = false;
    m_model->replaceChildren(node, nodes);
    // Emptied and refilled rows keep their item open.
    const QModelIndex again = m_model->indexOfNode(node);
    // The view forgets that an item was open once its rows are gone, so the state noted beforehand
    // is applied again, unless the new list is empty and there is nothing to show.
    if (wasExpanded && again.isValid() && !m_outline->isExpanded(again) && !nodes.isEmpty())
        m_outline->expand(again);
    m_bDoSelectionDidChange = true;
    m_bExecuteItemExpand = true;
}

void TreeViewController::addChildNodeAtEndOfTop(const DirectoryInfoPtr& node)
{
    m_model->insertNode(QModelIndex(), m_model->rowCount(), node);
}

bool TreeViewController::deleteNodeAtIndexPath(const QList<int>& indexPath)
{
    const QModelIndex item = itemAtIndexPath(indexPath);
    if (!item.isValid())
        return false;
    m_bDoSelectionDidChange = false;
    m_bExecuteItemExpand = false;
    m_model->removeNode(item);
    m_bDoSelectionDidChange = true;
    m_bExecuteItemExpand = true;
    return true;
}

void TreeViewController::expandNode(const QModelIndex& item)
{
    DirectoryInfo* node = m_model->nodeAt(item);
    if (!node)
        return;
    // A row without children is first marked as no leaf and reported as changed, so that the
    // expansion that follows meets a row that can be opened.
    if (!m_model->hasChildren(item)) {
        node->setIsLeaf(false);
        m_model->nodeChanged(node);
    }
    m_outline->expandItem(item);
}

// Follows only rows that are already in the model; nothing is expanded or read from the disk. An
// invalid index therefore means an unknown volume or a level not loaded yet, and
// subfoldersDidChange then has nothing to refresh.
QModelIndex TreeViewController::shownFolderItem(const QString& path) const
{
    const QModelIndex computer = rootDirectoryItem();
    if (!computer.isValid() || path.isEmpty())
        return {};
    QStringList volumes;
    for (int row = 0; row < m_model->rowCount(computer); ++row)
        volumes.append(m_model->nodeAt(m_model->index(row, 0, computer))->fullName());
    const QString volume = SystemVolumes::volumeOfPath(path, volumes);
    if (volume.isEmpty())
        return {};
    // The names were collected in row order, so the position in the list is also the row below the
    // computer node.
    QModelIndex item = m_model->index(int(volumes.indexOf(volume)), 0, computer);
    QString current = volume;
    for (const QString& component : path.mid(volume.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // The root already ends in a slash and gets no second one. With the volume / and the path
        // /Users/Pics, current becomes /Users and then /Users/Pics, the form in which the nodes
        // hold their full names.
        current = current == QLatin1String("/") ? current + component : current + QLatin1Char('/') + component;
        QModelIndex child;
        for (int row = 0; row < m_model->rowCount(item) && !child.isValid(); ++row) {
            if (m_model->nodeAt(m_model->index(row, 0, item))->fullName() == current)
                child = m_model->index(row, 0, item);
        }
        if (!child.isValid())
            return {};
        item = child;
    }
    return item;
}

void TreeViewController::subfoldersDidChange(const QString& path)
{
    // A folder whose node is not built yet lists its subfolders when it is opened.
    const QModelIndex item = shownFolderItem(QDir::cleanPath(path));
    if (item.isValid())
        updatePastedItem(item, m_model->nodeAt(item)->fullName());
}

void TreeViewController::resetExpandNode(const DirectoryInfoPtr& node)
{
    if (!node)
        return;
    const QModelIndex item = treeNodeWithAddOnId(node->addOnId(), node->nodeId());
    if (!item.isValid() || !m_outline->isExpanded(item))
        return;
    // Collapsing can remove rows, so the index is kept persistent for the expansion. Closing and
    // opening again is what makes the expand handlers list the children anew.
    const QPersistentModelIndex keep(item);
    m_outline->collapseItem(keep);
    m_outline->expandItem(keep);
}

// --- Outline delegate ------------------------------------------------------------------------

bool TreeViewController::outlineViewShouldEdit(const DirectoryInfo& node) const
{
    if (node.nodeType() == QLatin1String(DirectoryInfo::kNodeTypeDirectory))
        return true;
    if (node.nodeType() != QLatin1String(DirectoryInfo::kNodeTypeProject))
        return false;
    const QString interface = getActionInterface(node.addOnId());
    return interface == QLatin1String("IProjectData") || interface == QLatin1String("IThumbnailGroup");
}

bool TreeViewController::outlineViewShouldExpandItem() const
{
    // While a modal dialog is up, no row may open, as opening one lists folders and can create
    // nodes behind the dialog.
    return !QApplication::activeModalWidget();
}

void TreeViewController::outlineViewItemWillExpand(const QModelIndex& item)
{
    if (const DirectoryInfo* node = m_model->nodeAt(item)) {
        // Pending groups and projects are made whatever m_bExecuteItemExpand says; the flag only
        // governs the listing of subfolders further down.
        if (hasPendingThumbnailGroups(node->addOnId()))
            createPendingThumbnailGroups(node->addOnId(), node);
        if (node->nodeId() == QLatin1String(DirectoryInfo::kWorkshopId) && hasPendingProjects())
            createPendingProjects();
    }
    // Off during the expansions that the edits above cause themselves, whose rows are already in
    // place. The node is asked for again, as creating pending rows may have changed the model.
    if (m_bExecuteItemExpand && m_model->nodeAt(item))
        addSubDirectoryNodes(item);
}

void TreeViewController::outlineViewItemDidExpand(const QModelIndex& item)
{
    if (!m_bExecuteItemExpand)
        return;
    noteNumberOfRowsChanged();
    // Only after the listing is it known whether the folder has anything to show; a directory left
    // with no rows is closed again.
    collapseDirectoryNode(item);
    showHideHorizontalScroller();
    m_host->adjustSubViewMinSize();
}

void TreeViewController::outlineViewItemWillCollapse(const QModelIndex& item)
{
    const QModelIndex selected = currentItem();
    // The selected row is about to disappear inside the closing branch. Its selection action is
    // held back, and the item is noted so that outlineViewItemDidCollapse can choose the row to
    // select instead.
    if (selected.isValid() && isSubItem(selected, item)) {
        m_bDoSelectionDidChange = false;
        m_stackCollapseItems.append(QPersistentModelIndex(item));
    }
    collapseExpandedChildren(item);
    updateDirectoryDisclosure(item, true);
}

void TreeViewController::outlineViewItemDidCollapse(const QModelIndex& item)
{
    // Only the item noted first, the one whose closing began it all, picks the new selection.
    // Entries added by nested items are cleared along with it, so one collapse leads to one new
    // selection.
    if (!m_stackCollapseItems.isEmpty() && m_stackCollapseItems.first() == QPersistentModelIndex(item)) {
        // Switched on before the new row is selected, so that this selection runs its action like
        // any other.
        m_bDoSelectionDidChange = true;
        QList<int> next;
        nextSelectIndexPathByCollapse(&next, GlobalMenuTreeModel::indexPathOf(item));
        removeCurrentNodeSelection();
        selectNodeAtIndexPath(next, true);
        m_stackCollapseItems.clear();
    }
    noteNumberOfRowsChanged();
    showHideHorizontalScroller();
    m_host->adjustSubViewMinSize();
}

// Goes to the deepest level first and closes on the way back up. The view remembers open rows
// below a closed one, so without this a reopened item would show its whole former branch instead
// of one level.
void TreeViewController::collapseExpandedChildren(const QModelIndex& item)
{
    for (int row = 0; row < m_model->rowCount(item); ++row) {
        const QModelIndex child = m_model->index(row, 0, item);
        collapseExpandedChildren(child);
        if (m_outline->isExpanded(child))
            m_outline->collapse(child);
    }
}

// Runs both expand handlers for an item without the view opening it. The index is persistent
// because the first handler may change the rows before the second uses it.
void TreeViewController::postExpandNotification(const QModelIndex& item)
{
    const QPersistentModelIndex keep(item);
    outlineViewItemWillExpand(keep);
    outlineViewItemDidExpand(keep);
}

void TreeViewController::collapseDirectoryNode(const QModelIndex& item)
{
    const DirectoryInfo* node = m_model->nodeAt(item);
    if (node && node->nodeType() == QLatin1String(DirectoryInfo::kNodeTypeDirectory) && m_model->rowCount(item) == 0)
        m_outline->collapseItem(item);
}

void TreeViewController::updateDirectoryDisclosure(const QModelIndex& item, bool withCollapse)
{
    DirectoryInfo* node = m_model->nodeAt(item);
    // Only a directory without supported subfolders goes on. Taking its rows away below leaves it
    // with nothing to disclose.
    if (!node || node->nodeType() != QLatin1String(DirectoryInfo::kNodeTypeDirectory)
        || isExistSupportedSubDirectory(node->fullName()))
        return;
    const DirectoryInfo* bottom = m_stackCollapseItems.isEmpty() ? nullptr : m_model->nodeAt(m_stackCollapseItems.first());
    // When the collapse began at another item, this folder is opened again and keeps its rows;
    // only the item that began it, or a folder closed with no selection inside, is emptied.
    if (withCollapse && !m_stackCollapseItems.isEmpty() && bottom != node) {
        m_outline->expand(item);
        return;
    }
    addChildNodes({}, node);
}

void TreeViewController::noteNumberOfRowsChanged()
{
    // A row-count refresh never runs a selection action.
    const bool saved = m_bDoSelectionDidChange;
    m_bDoSelectionDidChange = false;
    m_outline->viewport()->update();
    m_bDoSelectionDidChange = saved;
}

void TreeViewController::outlineViewSelectionDidChange()
{
    DiraVudeSettings* settings = m_host->diraVudeSettings();
    // A selection that has really happened replaces a request still waiting for the timer;
    // otherwise the older request would move the selection away again.
    m_pendingSelect.reset();
    m_selectTimer->stop();
    m_outline->dropHover();
    if (m_bDoSelectionDidChange && settings) {
        const DirectoryInfoPtr node = currentNode();
        if (node) {
            const DirectoryInfoPtr previous = settings->selectionNode();
            // The node already stored is selected again, for instance after its row was rebuilt.
            // Neither the action nor the settings below are run a second time.
            if (node->isEqual(previous.get()))
                return;
            // Saved before the action runs, while the folder view still shows the previous folder;
            // afterwards its visible point would belong to the new one.
            if (previous && !previous->fullName().isEmpty())
                settings->saveCurrentFolderScrollPoint(m_host->folderViewVisiblePoint(), previous->fullName());
            actionWithSelectedNode(node);
        } else {
            selectDefaultNode();
        }
        m_outline->viewport()->update();
    }
    if (!settings)
        return;
    // Asked for again and not reused from above, because the action or the fallback to the default
    // node may have changed the selection.
    const DirectoryInfoPtr node = currentNode();
    QList<int> indexPath;
    if (node) {
        // Written only for folders, so that going on to a project or an add-on leaves the last
        // folder path as it was.
        if (isFolderType(node.get()))
            settings->setLastSelectionFolderPath(node->fullName());
        indexPath = GlobalMenuTreeModel::indexPathOf(currentItem());
    }
    settings->setSelectionNode(node);
    // No selection counts as not a folder, so the folder view is cleared then too.
    if (!node || !node->isFinder())
        m_host->clearFolderView();
    settings->setSelectionIndexLibrary(indexPath);
    m_outline->viewport()->update();
}

void TreeViewController::didClickNodeItem(const QPoint& point, const DirectoryInfoPtr& lastNode)
{
    const QModelIndex item = m_outline->indexAt(point);
    // A click on the disclosure area opens or closes the row and is no click on the node.
    if (!item.isValid() || m_outline->disclosureRect(item).contains(point))
        return;
    const DirectoryInfoPtr node = m_model->nodePtrAt(item);
    // Compared by pointer: the click must land on the very node the caller passed in, not merely
    // on an equal one.
    if (!node || node != lastNode)
        return;
    // The selected folder clicked again while a screen covers the folder view leaves that
    // screen (asked first) for the folder, as a click on another folder would.
    if (node == currentNode() && showSelectedFolderAgain())
        return;
    if (node->nodeType() != QLatin1String(DirectoryInfo::kNodeTypeAddOn))
        return;
    const std::shared_ptr<ActionControl> control = node->actionControl();
    QVariantMap attributes;
    if (!control || control->attributes(&attributes) != kStatusOK)
        return;
    // Missing entries turn into an empty map and then into false, so an add-on has to ask for the
    // update explicitly.
    if (!attributes.value(str("Options")).toMap().value(str("IsUpdate")).toBool())
        return;
    // Only the first entry on display is considered, and the loop ends there even if it has no
    // view to update. An entry whose display state is unset counts as hidden.
    for (const ViewStackEntryPtr& entry : m_host->stackRightViewInfoArray()) {
        if (!entry || !entry->isDisplaying.value_or(false))
            continue;
        if (entry->addOnIFInfo) {
            if (auto* view = dynamic_cast<IAddOnView*>(entry->addOnIFInfo->instance))
                view->updateView();
        }
        return;
    }
}

void TreeViewController::didKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const DirectoryInfoPtr node = currentNode();
    if (!node)
        return;
    if (!(modifiers & Qt::ControlModifier)) {
        // Delete and F2 count only when pressed plainly: Shift or Alt makes them do nothing. The
        // keypad flag is let through because the Delete of the number pad carries it.
        if (modifiers & ~Qt::KeypadModifier)
            return;
        // A folder that cannot go to the Trash or take another name says why (menuDelete,
        // menuRename).
        if (key == Qt::Key_Delete && (isMenuEnableDelete(node.get()) || isFolderType(node.get())))
            menuDelete(nullptr);
        else if (key == Qt::Key_F2 && (isMenuEnableRename(node.get()) || treenode::isDirectory(node.get())))
            menuRename(nullptr);
        // Without Control the handling stops here, so a plain C or V never copies or pastes.
        return;
    }
    // With Control, Backspace deletes as well as Delete. The handlers get null because no menu
    // entry was chosen.
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && (isMenuEnableDelete(node.get()) || isFolderType(node.get())))
        menuDelete(nullptr);
    else if (key == Qt::Key_V && isMenuEnablePaste(node.get()))
        menuPaste(nullptr);
    else if (key == Qt::Key_C && isMenuEnableCopy(node.get()))
        menuCopy(nullptr);
}
