// The navigation tree (the global menu) of the main window's left pane. It owns the top-level
// nodes and presents them in GlobalMenuOutlineView through its tree model; it builds the tree
// from the computer's volumes and folders and from the nodes the add-ons declare, keeps the
// top-node order across runs, runs the selection action that decides what the right pane
// shows, carries out the add-ons' node operations, the folder commands of its context menu
// (on disk, with the catalog following) and the drags that end on its rows.
//
// Main thread only. It reaches the rest of the host only through IGlobalMenuTreeHost.
#pragma once

#include "app/tree/DirectoryInfo.h"
#include "app/tree/GlobalMenuDraggingInfo.h"
#include "app/tree/IGlobalMenuTree.h"

#include "common/ui/MessageWindowWorkerArgument.h"

#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QPointF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

class ActionControl;
class CORVEXHelper;
class GlobalMenuOutlineView;
class GlobalMenuTreeModel;
class GMenuTextFieldCell;
class GXHUDScrollView;
class GXPartsImage;
class IGlobalMenuTreeHost;
class QAction;
class QImage;
class QMenu;
class QMimeData;
class QTimer;

namespace platform {
class Object;
}

class TreeViewController : public QObject, public IGlobalMenuTree, public IMessageWindowDelegate {
    Q_OBJECT
public:
    static constexpr const char* kTreeViewCtrColumnIdName = "displayName";
    static constexpr double kProjectNodeRowHeight = 23.0;
    static constexpr double kOtherNodeRowHeight = 21.0;
    static constexpr const char* kOperateActionType = "Operate";

    // Status codes of the node operations.
    static constexpr StatusCode kStatusNodeExists = 0x800b0002;
    static constexpr StatusCode kStatusNodeNotFound = 0x800b0003;
    static constexpr StatusCode kStatusPathNotFound = 0x800b0004;

    // Messages of the folder commands.
    static constexpr qint32 kMessageWantToDelete = 0x40000005;
    static constexpr qint32 kMessageInvalidFolderName = 0x4000000a;
    static constexpr qint32 kMessageRenameExists = 0x40000002;
    static constexpr qint32 kMessageRenameFailed = 0x40000003;
    static constexpr qint32 kMessageReplaceFolder = 0x4000000d;
    static constexpr qint32 kMessagePasteIntoItself = 0x40100005;
    static constexpr qint32 kMessageNoDuplicate = static_cast<qint32>(0x80000006u);

    // `helper`: the catalog facade the folder commands keep in step (the shared one when null).
    explicit TreeViewController(IGlobalMenuTreeHost* host, CORVEXHelper* helper = nullptr, QObject* parent = nullptr);
    ~TreeViewController() override;

    // --- IGlobalMenuTree ---------------------------------------------------------------------
    QWidget* treeView() override;
    GXHUDScrollView* scrollView() override;
    void showHideHorizontalScroller() override;
    void scrollSelectRowToVisible() override;
    void createGlobalMenu() override;
    void createGlobalMenuPostRegisterDB() override;
    void selectNodeFirstExec() override;
    bool selectPathFinderTree(const QString& path, bool executeSelectionDidChange) override;
    bool selectFinderNodeDefaultFolder() override;
    bool showSelectedFolderAgain() override;
    void restoreSelectionNodePerform(bool executeSelectionDidChange) override;
    bool saveGlobalMenuNodeOrder() override;
    DirectoryInfoPtr currentNode() override;
    QString currentNodeGroupType() override;
    QString currentNodeGroupID() override;
    bool isLastSelectionDirectoryNodeType() override;
    bool addWorkshopProjectNode(const QVariantMap& project, const QString& addOnId, bool selectionChange) override;
    bool deleteNodeAndSelectAtIndexPath(const QList<int>& indexPath) override;
    bool deleteNodeAndSelectWithAddOnId(const QString& addOnId, const QString& nodeId) override;
    void resetExpandNode(const DirectoryInfoPtr& node) override;
    StatusCode createNode(const IDiraVudeGlobalMenuNodeInfo* parent, const IDiraVudeGlobalMenuNodeInfo* node) override;
    StatusCode deleteNode(const IDiraVudeGlobalMenuNodeInfo* node) override;
    StatusCode updateNode(const IDiraVudeGlobalMenuNodeInfo* node) override;
    StatusCode updateGroupNode(const IDiraVudeGlobalMenuNodeInfo* node) override;
    StatusCode selectNode(const IDiraVudeGlobalMenuNodeInfo* node) override;
    StatusCode selectExecuteNode(const IDiraVudeGlobalMenuNodeInfo* node) override;
    StatusCode selectFolderNode(const QString& folderPath) override;

    // --- The container ----------------------------------------------------------------------
    GlobalMenuOutlineView* oOutlineView() const { return m_outline; }
    GlobalMenuTreeModel* oTreeController() const { return m_model; }
    const QList<DirectoryInfoPtr>& contents() const;
    const QList<DirectoryInfoPtr>& createNodesArray() const { return m_createNodesArray; }
    QVariantList defaultSettingsTopNodes() const { return m_defaultSettingsTopNodes; }
    QVariantList defaultSettingsCategoryNodes() const { return m_defaultSettingsCategoryNodes; }
    QList<QPersistentModelIndex> dragNodesArray() const { return m_dragNodesArray; }
    void setDragNodesArray(const QList<QPersistentModelIndex>& items) { m_dragNodesArray = items; }
    QString recoverDisplayName() const { return m_recoverDisplayName; }
    std::shared_ptr<GXPartsImage> outlineCellImage() const { return m_outlineCellImage; }
    std::shared_ptr<GXPartsImage> outlineCellAlternateImage() const { return m_outlineCellAlternateImage; }
    bool doSelectionDidChange() const { return m_bDoSelectionDidChange; }
    // The settings' selected node (the one before a click that is being handled).
    DirectoryInfoPtr savedSelectionNode() const;
    bool executeItemExpand() const { return m_bExecuteItemExpand; }

    // Lookups (all answer nothing when nothing matches).
    QList<QModelIndex> topItems() const;
    QModelIndex topItemWithNodeId(const QString& nodeId) const;
    DirectoryInfoPtr topNodeWithNodeId(const QString& nodeId) const;
    QList<int> topIndexPathWithNodeId(const QString& nodeId) const;
    QModelIndex convertItemFromTopNode(const DirectoryInfo* node) const;
    QModelIndex currentItem() const;
    QModelIndex itemAtIndexPath(const QList<int>& indexPath) const;
    DirectoryInfoPtr nodeAtIndexPath(const QList<int>& indexPath) const;
    // Pre-order search below `items` (the top level when empty), skipping the computer's tree.
    QList<int> indexPathWithAddOnId(const QString& addOnId, const QString& nodeId,
                                    const QList<QModelIndex>& items = {}) const;
    QModelIndex treeNodeWithAddOnId(const QString& addOnId, const QString& nodeId,
                                    const QList<QModelIndex>& items = {}) const;
    static bool isSubIndexPath(const QList<int>& a, const QList<int>& b);
    static bool isSubItem(const QModelIndex& a, const QModelIndex& b);

    // Primitives.
    bool addChildNode(const DirectoryInfoPtr& node, const QList<int>& parentPath);
    void addChildNodes(const QList<DirectoryInfoPtr>& nodes, DirectoryInfo* node);
    void addChildNodeAtEndOfTop(const DirectoryInfoPtr& node);
    bool deleteNodeAtIndexPath(const QList<int>& indexPath);
    void expandNode(const QModelIndex& item);

    // Construction.
    bool loadDiraVudeDefaultSettings();
    void addSubDirectoryNodes(const QModelIndex& item);
    bool isExistSupportedSubDirectory(const QString& path) const;
    void createThumbnailGroupNode(DirectoryInfo* node, platform::Object* object);
    // Group nodes whose children are not made yet: their add-on's main bundle loads when the
    // node opens or when one of its children is looked for, not while the tree is built.
    bool hasPendingThumbnailGroups(const QString& addOnId = {}) const;
    void createPendingThumbnailGroups(const QString& addOnId, const DirectoryInfo* only = nullptr);
    // The same for the saved works: their add-ons' main bundles load when the works node
    // opens or a work or category of theirs is looked for.
    // Once the start is over: opens the add-on nodes that were open when the program last
    // ended, and lists the saved works that nothing opened yet.
    void completeAfterStart();
    void restoreExpandedNodes();
    // Keeps the open top add-on nodes in the settings.
    void rememberExpansion(const QModelIndex& item, bool expanded);
    bool hasPendingProjects(const QString& addOnId = {}) const;
    void createPendingProjects(const QString& addOnId = {});

    // Selection.
    void actionWithSelectedNode(const DirectoryInfoPtr& node);
    // The right pane shows something other than the folder view (an add-on's screen).
    bool isFolderViewCovered() const;
    void displayThumbnailImage(const DirectoryInfoPtr& node);
    bool selectFinderNodeFirstExec(const DirectoryInfoPtr& node, bool isPrevSelect);
    bool selectFunctionNodeFirstExec(const DirectoryInfoPtr& node, bool isPrevSelect);
    bool selectDefaultNode();
    QList<int> defaultNodeIndexPath() const;
    bool selectNodeAtIndexPath(const QList<int>& indexPath, bool executeSelectionDidChange);
    bool removeCurrentNodeSelection();
    bool canSelectNode(const QModelIndex& item) const;
    QList<int> indexPathForNoSelection(const QModelIndex& item) const;
    void nextSelectIndexPathByDelete(QList<int>* next, const QList<int>& deleteIndexPath,
                                     const QList<int>& prevCurrentIndexPath, bool* executeSelectionDidChange) const;
    void nextSelectIndexPathByUpdate(QList<int>* next, const QList<int>& updateIndexPath,
                                     const QList<int>& deleteIndexPath, const QList<int>& prevCurrentIndexPath,
                                     const DirectoryInfoPtr& prevCurrentNode, bool* executeSelectionDidChange) const;
    void nextSelectIndexPathByCollapse(QList<int>* next, const QList<int>& collapseIndexPath) const;
    // The queued selection: served on the main loop's next turn, replacing one not yet served.
    void addObserverSelectNodeNotification(const QList<int>& indexPath, bool executeSelectionDidChange, bool remove);
    bool hasPendingSelectNodeNotification() const { return m_pendingSelect.has_value(); }

    // Outline delegate (called by the outline).
    bool outlineViewShouldEdit(const DirectoryInfo& node) const;
    bool outlineViewShouldExpandItem() const;
    void outlineViewItemWillExpand(const QModelIndex& item);
    void outlineViewItemDidExpand(const QModelIndex& item);
    void outlineViewItemWillCollapse(const QModelIndex& item);
    void outlineViewItemDidCollapse(const QModelIndex& item);
    void outlineViewSelectionDidChange();
    void didClickNodeItem(const QPoint& viewportPoint, const DirectoryInfoPtr& lastNode);
    void didKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void postExpandNotification(const QModelIndex& item);
    void collapseDirectoryNode(const QModelIndex& item);
    void updateDirectoryDisclosure(const QModelIndex& item, bool withCollapse);
    QString getActionInterface(const QString& addOnId) const;

    // Renaming in place.
    void controlTextShouldBeginEditing(const QModelIndex& item);
    void controlTextShouldEndEditing(const QModelIndex& item, const QString& text);
    // The field's text when an edit ends; carried out once the field has gone.
    void editingWillEnd(const QModelIndex& item, const QString& text);
    void editingDidEnd();

    // Context menu (TreeViewControllerMenus.cpp): the folder commands on the clicked row
    // (`sender` a menu item) or on the selected row (no sender).
    QMenu* menu() const { return m_menu; }
    void setContextMenuItem(const QModelIndex& item) { m_clickedItem = item; }
    QAction* menuItemWithTag(int tag) const;
    void validateMenu();
    bool validateMenuItem(const QAction* item) const;
    void menuAction(const QAction* item);
    bool isMenuEnableNewFolder(const DirectoryInfo* node) const;
    bool isMenuEnableRename(const DirectoryInfo* node) const;
    bool isMenuEnableDelete(const DirectoryInfo* node) const;
    bool isMenuEnableDuplicate(const DirectoryInfo* node) const;
    bool isMenuEnableCopy(const DirectoryInfo* node) const;
    bool isMenuEnablePaste(const DirectoryInfo* node) const;
    void menuDidBeginTracking();
    void menuDidEndTracking();

    // The folder commands (TreeViewControllerFolderCommands.cpp).
    void menuNewFolder(const QAction* sender);
    void menuRename(const QAction* sender);
    void menuDelete(const QAction* sender);
    void menuDuplicate(const QAction* sender);
    void menuCopy(const QAction* sender);
    void menuPaste(const QAction* sender);
    // Why the folder's name cannot be changed (a volume, a folder it lies in that may not be
    // changed, a read-only volume); empty when nothing stands in the way.
    QString renameRefusal(const QString& folder) const;
    // Why the folder cannot go to the Trash, as far as a look at it and at its folder tells
    // before anything moves (a volume, a folder that may not be changed, a read-only volume);
    // empty when nothing stands in the way.
    QString trashRefusal(const QString& folder) const;
    // Why no folder can be made in the folder (it may not be written, say); empty when one can.
    QString newFolderRefusal(const QString& folder) const;
    // Why making a folder in the folder failed with the error `error`.
    QString newFolderFailure(const QString& folder, int error) const;
    // Why moving the folder to the Trash failed with the error `error`.
    QString trashFailure(const QString& folder, int error) const;
    // Copies or moves the folder into the item's folder; a folder is never put into itself,
    // and one that already lies in that folder is duplicated (copy) or left alone (move).
    bool folderCopyOrMove(const QString& folderPath, const QModelIndex& item, bool copy, bool dragDrop,
                          const QAction* sender);
    bool folderDuplicate(const QModelIndex& item, const QString& folderPath);
    QVariantMap runModalWithObject(const QVariantMap& arguments);
    void messageWindowDoWork(MessageWindowController* controller, MessageWindowWorkerArgument* args) override;

    // Drag and drop.
    bool outlineViewWriteItems(const QList<QModelIndex>& items, QMimeData* pasteboard);
    int outlineViewValidateDrop(const GlobalMenuDraggingInfo& info, const QModelIndex& proposedItem, int childIndex,
                                QModelIndex* retargetItem, int* retargetChildIndex);
    bool outlineViewAcceptDrop(const GlobalMenuDraggingInfo& info, const QModelIndex& item, int childIndex);
    void outlineViewDidDrop(const GlobalMenuDraggingInfo& info);
    void changeCursor(int dragOperation);

private:
    void setUpView();
    void createAddOnNodes();
    void addTopNodes();
    void addNotTopNodes();
    void addProjectNodes(const QString& interfaceName);
    void createThumbnailGroupNodeFromAddOn(const DirectoryInfoPtr& node, const QString& className);
    void setCategoryNodePriority();
    void createProjectNode(DirectoryInfo* node, platform::Object* object);
    // A project, group or add-on-created node.
    static DirectoryInfoPtr newProjectNode(const QString& name, const QString& fullName, const QString& addOnId,
                                           const QString& nodeId, const QImage& icon, const QImage& iconMouseOver,
                                           const QImage& iconButtonDown);
    DirectoryInfoPtr makeAddOnNode(const QVariantMap& attributes, const std::shared_ptr<ActionControl>& control) const;
    QModelIndex rootDirectoryItem() const;
    QModelIndex findFolderItem(const QList<QModelIndex>& items, const QString& path) const;
    void applySelectNodeRequest();
    bool selectPathWithFlag(const QString& path);
    void setDoSelectionDidChange(bool value) { m_bDoSelectionDidChange = value; }
    QModelIndex clickedOrSelectedItem(const QAction* sender) const;
    void collapseExpandedChildren(const QModelIndex& item);
    void updatePastedItem(const QModelIndex& item, const QString& folderPath);
    // The node of the folder at `path` when the tree has built it (nothing is expanded to
    // find it); invalid otherwise.
    QModelIndex shownFolderItem(const QString& path) const;
    void subfoldersDidChange(const QString& path);
    QModelIndex findItemByNodeInfo(const IDiraVudeGlobalMenuNodeInfo* info, QVariantMap* attributes,
                                   StatusCode* status) const;
    bool canAccessFolder(const QString& path, int mode, bool alert) const;
    void noteNumberOfRowsChanged();
    QString localized(const char* key, const char* fallback) const;
    int validateDropToOnItem(const GlobalMenuDraggingInfo& info, const QModelIndex& proposedItem, bool* changeCursor);
    int validateDropToNotOnItem(const GlobalMenuDraggingInfo& info, const QModelIndex& proposedItem, int childIndex,
                                bool* changeCursor, QModelIndex* retargetItem, int* retargetChildIndex);
    int askHostDrag(const GlobalMenuDraggingInfo& info, const QModelIndex& item);
    bool acceptDropToOnItem(const GlobalMenuDraggingInfo& info, const QModelIndex& item);
    bool acceptDropToNotOnItem(const QModelIndex& item, int childIndex);

    IGlobalMenuTreeHost* m_host;
    CORVEXHelper* m_corvexHelper;

    // The left pane may hold and destroy the view first.
    QPointer<QWidget> m_treeView;
    GXHUDScrollView* m_scrollView = nullptr;
    GlobalMenuOutlineView* m_outline = nullptr;
    GlobalMenuTreeModel* m_model = nullptr;
    GMenuTextFieldCell* m_cell = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_menuNewFolder = nullptr;
    QAction* m_menuRename = nullptr;
    QAction* m_menuDelete = nullptr;
    QAction* m_menuDuplicate = nullptr;
    QAction* m_menuCopy = nullptr;
    QAction* m_menuPaste = nullptr;

    QVariantList m_defaultSettingsTopNodes;
    QVariantList m_defaultSettingsCategoryNodes;
    QList<DirectoryInfoPtr> m_createNodesArray;
    QList<std::weak_ptr<DirectoryInfo>> m_pendingThumbnailGroups;
    QList<std::weak_ptr<DirectoryInfo>> m_pendingProjects;
    bool m_creatingPendingProjects = false;
    QList<QPersistentModelIndex> m_dragNodesArray;
    QList<QPersistentModelIndex> m_stackCollapseItems;
    bool m_bDoSelectionDidChange = true;
    bool m_bExecuteItemExpand = true;
    std::shared_ptr<GXPartsImage> m_outlineCellImage;
    std::shared_ptr<GXPartsImage> m_outlineCellAlternateImage;
    QString m_recoverDisplayName;
    QPersistentModelIndex m_itemAtDropLocation;
    bool m_editingPausedRegistration = false;
    // Counts the selection actions run, so that a command can tell whether its selection ran one.
    quint64 m_selectionActions = 0;
    // The row the context menu was opened on, and a finished edit waiting for its editor to go.
    QPersistentModelIndex m_clickedItem;
    QPersistentModelIndex m_endedEditItem;
    std::optional<QString> m_endedEditText;

    struct SelectRequest {
        QList<int> indexPath;
        bool executeSelectionDidChange = false;
        bool removeCurrentNode = false;
    };
    std::optional<SelectRequest> m_pendingSelect;
    QTimer* m_selectTimer = nullptr;
};
