// The navigation tree as the rest of the host sees it: the left pane places its view, the
// launch sequence builds it in two stages and makes the first selection, launch requests
// select folders, the settings save writes its node order, the host's project, group and
// add-on launch operations read and change its nodes, and the node operations that add-ons
// ask for through the host's global-menu interface end here.
#pragma once

#include "app/tree/DirectoryInfo.h"

#include "common/contract/StatusCode.h"

#include <QList>
#include <QString>
#include <QVariantMap>

class GXHUDScrollView;
class IDiraVudeGlobalMenuNodeInfo;
class QWidget;

class IGlobalMenuTree {
public:
    virtual ~IGlobalMenuTree() = default;

    // The tree's view (scroll view with the outline); the left pane owns its place.
    virtual QWidget* treeView() = 0;
    // The scroll view inside it, whose margins give the left pane its minimum tree height.
    virtual GXHUDScrollView* scrollView() = 0;
    // The outline's column fits its widest row; the horizontal scroller shows when it must.
    virtual void showHideHorizontalScroller() = 0;
    virtual void scrollSelectRowToVisible() = 0;

    // Stage 1: computer, volumes, add-on nodes in their saved order, thumbnail groups.
    virtual void createGlobalMenu() = 0;
    // Stage 2, once the catalog's base information is registered: category order, projects.
    virtual void createGlobalMenuPostRegisterDB() = 0;
    // The selection made at launch (or when the navigation window closes).
    virtual void selectNodeFirstExec() = 0;
    // Selects the folder node of an existing path, expanding the way there.
    virtual bool selectPathFinderTree(const QString& path, bool executeSelectionDidChange) = 0;
    // Pictures, else Desktop.
    virtual bool selectFinderNodeDefaultFolder() = 0;
    // The selected folder asked for again (a click on its row, Open Folder, a launch request)
    // while an add-on's screen covers the folder view: that screen is asked to close and the
    // folder is shown. False when no add-on screen was shown (nothing was done).
    virtual bool showSelectedFolderAgain() = 0;
    // Puts the selection back after a refused switch or a failed start.
    virtual void restoreSelectionNodePerform(bool executeSelectionDidChange) = 0;
    // Writes the top-node order into the user settings file; false when nothing was written.
    virtual bool saveGlobalMenuNodeOrder() = 0;

    // The selected node; the owner's node id of a selected project or group node (the group
    // type), and the selected node's id.
    virtual DirectoryInfoPtr currentNode() = 0;
    virtual QString currentNodeGroupType() = 0;
    virtual QString currentNodeGroupID() = 0;
    // Whether the saved selection is a folder node.
    virtual bool isLastSelectionDirectoryNodeType() = 0;

    // A project the host created, received or duplicated: its node under its category node,
    // selected (without running its action) when `selectionChange`.
    virtual bool addWorkshopProjectNode(const QVariantMap& project, const QString& addOnId, bool selectionChange) = 0;
    // Project and group deletion by the host.
    virtual bool deleteNodeAndSelectAtIndexPath(const QList<int>& indexPath) = 0;
    virtual bool deleteNodeAndSelectWithAddOnId(const QString& addOnId, const QString& nodeId) = 0;
    // Collapses and expands the node again when it is expanded, so that its children are rebuilt.
    virtual void resetExpandNode(const DirectoryInfoPtr& node) = 0;

    // The add-ons' node operations, with their status codes.
    virtual StatusCode createNode(const IDiraVudeGlobalMenuNodeInfo* parent, const IDiraVudeGlobalMenuNodeInfo* node) = 0;
    virtual StatusCode deleteNode(const IDiraVudeGlobalMenuNodeInfo* node) = 0;
    virtual StatusCode updateNode(const IDiraVudeGlobalMenuNodeInfo* node) = 0;
    virtual StatusCode updateGroupNode(const IDiraVudeGlobalMenuNodeInfo* node) = 0;
    virtual StatusCode selectNode(const IDiraVudeGlobalMenuNodeInfo* node) = 0;
    virtual StatusCode selectExecuteNode(const IDiraVudeGlobalMenuNodeInfo* node) = 0;
    virtual StatusCode selectFolderNode(const QString& folderPath) = 0;
};
