// The navigation tree as the rest of the host sees it: the left pane places its view, the
// launch sequence builds it in two stages and makes the first selection, launch requests
// select folders, the settings save writes its node order, and the node operations that
// add-ons ask for through the host's global-menu interface end here.
#pragma once

#include "common/contract/StatusCode.h"

#include <QString>
#include <QVariantMap>

class IDiraVudeGlobalMenuNodeInfo;
class QWidget;

class IGlobalMenuTree {
public:
    virtual ~IGlobalMenuTree() = default;

    // The tree's view (scroll view with the outline); the left pane owns its place.
    virtual QWidget* treeView() = 0;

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
    // Puts the selection back after a refused switch or a failed start.
    virtual void restoreSelectionNodePerform(bool executeSelectionDidChange) = 0;
    // Writes the top-node order into the user settings file; false when nothing was written.
    virtual bool saveGlobalMenuNodeOrder() = 0;

    // The node of a project an add-on has just made (or was handed), under the add-on's
    // category; with `selectionChange` it is selected. False when no node was inserted (a
    // tree without projects inserts none).
    virtual bool addWorkshopProjectNode(const QVariantMap& project, const QString& addOnId, bool selectionChange)
    {
        (void)project;
        (void)addOnId;
        (void)selectionChange;
        return false;
    }

    // Project and group deletion by the host.
    virtual bool deleteNodeAndSelectWithAddOnId(const QString& addOnId, const QString& nodeId) = 0;

    // The add-ons' node operations, with their status codes.
    virtual StatusCode createNode(const IDiraVudeGlobalMenuNodeInfo* parent, const IDiraVudeGlobalMenuNodeInfo* node) = 0;
    virtual StatusCode deleteNode(const IDiraVudeGlobalMenuNodeInfo* node) = 0;
    virtual StatusCode updateNode(const IDiraVudeGlobalMenuNodeInfo* node) = 0;
    virtual StatusCode updateGroupNode(const IDiraVudeGlobalMenuNodeInfo* node) = 0;
    virtual StatusCode selectNode(const IDiraVudeGlobalMenuNodeInfo* node) = 0;
    virtual StatusCode selectExecuteNode(const IDiraVudeGlobalMenuNodeInfo* node) = 0;
    virtual StatusCode selectFolderNode(const QString& folderPath) = 0;
};
