// A navigation tree that records what the host asks of it, for the tests of the frame: the
// left pane places its view, and the host's node operations and selections reach it.
#pragma once

#include "app/tree/IGlobalMenuTree.h"

#include "common/contract/IDiraVudeGlobalMenuNodeInfo.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

namespace fake {

// Overrides that matter to the frame append one line to calls, in the order they arrive; the
// others answer a fixed value and leave no trace. No call changes the selection: currentNode and
// the two group getters answer what the test put in the public fields.
class Tree : public IGlobalMenuTree {
public:
    // The label starts without a parent, so this object owns it until a host places it in a widget
    // of its own.
    Tree()
        : m_view(new QLabel(QStringLiteral("navigation tree")))
    {
        m_view->setObjectName(QStringLiteral("fakeTreeView"));
    }
    // A parent widget that dies first deletes the label and the QPointer turns null, so this
    // delete does nothing; with a plain pointer it would delete the label twice.
    ~Tree() override { delete m_view.data(); }

    QWidget* treeView() override { return m_view; }
    GXHUDScrollView* scrollView() override { return nullptr; }
    void showHideHorizontalScroller() override {}
    // What the tree's selected row answers; empty like a folder row unless a test sets it.
    QString groupType;
    QString groupId;
    DirectoryInfoPtr selected;
    void scrollSelectRowToVisible() override { calls.append("scrollSelectRowToVisible"); }
    DirectoryInfoPtr currentNode() override { return selected; }
    QString currentNodeGroupType() override { return groupType; }
    QString currentNodeGroupID() override { return groupId; }
    bool isLastSelectionDirectoryNodeType() override { return false; }
    bool deleteNodeAndSelectAtIndexPath(const QList<int>&) override { return true; }
    void resetExpandNode(const DirectoryInfoPtr&) override {}
    void createGlobalMenu() override { calls.append("createGlobalMenu"); }
    void createGlobalMenuPostRegisterDB() override { calls.append("createGlobalMenuPostRegisterDB"); }
    void selectNodeFirstExec() override { calls.append("selectNodeFirstExec"); }
    // The flag is neither used nor recorded, so a test can check the path but not how the flag was
    // passed.
    bool selectPathFinderTree(const QString& path, bool) override
    {
        calls.append("selectPathFinderTree " + path);
        return true;
    }
    bool selectFinderNodeDefaultFolder() override
    {
        calls.append("selectFinderNodeDefaultFolder");
        return true;
    }
    void restoreSelectionNodePerform(bool) override { calls.append("restoreSelectionNodePerform"); }
    // Answers false even though the call is recorded, unlike selectPathFinderTree, which reports
    // success.
    bool showSelectedFolderAgain() override
    {
        calls.append("showSelectedFolderAgain");
        return false;
    }
    bool saveGlobalMenuNodeOrder() override { return true; }
    // A project without an "identifier" still records a line, which then ends in the space after
    // the add-on id.
    bool addWorkshopProjectNode(const QVariantMap& project, const QString& addOnId, bool) override
    {
        calls.append("addWorkshopProjectNode " + addOnId + " " + project.value("identifier").toString());
        return true;
    }
    bool deleteNodeAndSelectWithAddOnId(const QString&, const QString&) override { return true; }
    // Only the second node reaches the record; the first is ignored.
    StatusCode createNode(const IDiraVudeGlobalMenuNodeInfo*, const IDiraVudeGlobalMenuNodeInfo* node) override
    {
        return record("createNode", node);
    }
    StatusCode deleteNode(const IDiraVudeGlobalMenuNodeInfo* node) override { return record("deleteNode", node); }
    StatusCode updateNode(const IDiraVudeGlobalMenuNodeInfo* node) override { return record("updateNode", node); }
    StatusCode updateGroupNode(const IDiraVudeGlobalMenuNodeInfo* node) override { return record("updateGroupNode", node); }
    StatusCode selectNode(const IDiraVudeGlobalMenuNodeInfo* node) override { return record("selectNode", node); }
    StatusCode selectExecuteNode(const IDiraVudeGlobalMenuNodeInfo* node) override
    {
        return record("selectExecuteNode", node);
    }
    // The call is recorded before the status is returned, so it shows in calls even when a test
    // sets folderStatus to a failure.
    StatusCode selectFolderNode(const QString& folderPath) override
    {
        calls.append("selectFolderNode " + folderPath);
        return folderStatus;
    }

    // Nothing here clears the list; entries pile up until the test empties it.
    QStringList calls;
    StatusCode folderStatus = kStatusOK;

private:
    // "operation AddOnId/Uniquekey".
    StatusCode record(const char* operation, const IDiraVudeGlobalMenuNodeInfo* node)
    {
        // Stays empty for a null node, so a null passed to selectNode records "selectNode /"
        // instead of crashing.
        QVariantMap attributes;
        if (node)
            node->getAttribute(&attributes);
        // AddOnId "Alpha" and Uniquekey "7" under selectNode give "selectNode Alpha/7". The three
        // values go in with one arg call, so a "%2" inside an id is not replaced in turn.
        calls.append(QString("%1 %2/%3").arg(operation, attributes.value("AddOnId").toString(),
                                              attributes.value("Uniquekey").toString()));
        return kStatusOK;
    }

    QPointer<QLabel> m_view;
};

} // namespace fake
