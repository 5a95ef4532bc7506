// Drags that end on the navigation tree: its own node drags only reorder the top level (a group
// moves whole and is never split, the bottom of an open subtree means "after its top node"),
// drops on a row go to the node's handler in the host, files from the file manager become a
// "FINDER" payload, and the private types of a drag from another program are not believed.
#include "app/tests/TreeFixture.h"

#include "app/tree/GlobalMenuPasteboard.h"

#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

class TreeDragDropTest : public TreeFixture {
protected:
    // R  C1 C2 (group Cal)  W(w0 w1(x))  O1 O2 (group Online)
    void SetUp() override
    {
        TreeFixture::SetUp();
        const auto top = [&](const QString& id, const QString& group, int priority) {
            auto node = addOnNode(id, id);
            node->setGroupId(group);
            node->setGroupPriority(priority);
            node->setCanDrag(true);
            tree->addChildNodeAtEndOfTop(node);
        };
        top("R", QString(), 0);
        top("C1", "Cal", 0);
        top("C2", "Cal", 1);
        top("W", QString(), 0);
        top("O1", "Online", 0);
        top("O2", "Online", 1);
        ASSERT_TRUE(tree->addChildNode(projectNode("W", "w0"), { 3 }));
        auto w1 = projectNode("W", "w1");
        w1->setIsLeaf(false);
        w1->setCanDrag(true);
        ASSERT_TRUE(tree->addChildNode(w1, { 3 }));
        ASSERT_TRUE(tree->addChildNode(projectNode("W", "x"), { 3, 1 }));
    }

    // A drag of the tree's own rows, as this process makes it.
    GlobalMenuDraggingInfo startNodeDrag(const QList<int>& path)
    {
        m_pasteboard = std::make_unique<QMimeData>();
        EXPECT_TRUE(tree->outlineViewWriteItems({ tree->itemAtIndexPath(path) }, m_pasteboard.get()));
        GlobalMenuDraggingInfo info;
        info.pasteboard = m_pasteboard.get();
        info.source = outline();
        return info;
    }
    int between(const GlobalMenuDraggingInfo& info, const QList<int>& parent, int childIndex, int* retarget = nullptr)
    {
        QModelIndex item;
        int index = childIndex;
        const int operation = tree->outlineViewValidateDrop(info, parent.isEmpty() ? QModelIndex() : tree->itemAtIndexPath(parent),
                                                            childIndex, &item, &index);
        if (retarget)
            *retarget = item.isValid() ? -1 : index;
        return operation;
    }
    QString topShape() const
    {
        QStringList ids;
        for (const DirectoryInfoPtr& node : tree->contents())
            ids << node->nodeId();
        return ids.join(' ');
    }

    std::unique_ptr<QMimeData> m_pasteboard;
};

} // namespace

TEST_F(TreeDragDropTest, TopNodesMoveOnlyWhereNoGroupIsSplit)
{
    struct Case {
        const char* what;
        QList<int> dragged;
        int index;
        int operation;
    };
    const Case cases[] = {
        { "back where it was", { 3 }, 3, 0 },
        { "right after itself", { 3 }, 4, 0 },
        { "to the very start", { 3 }, 0, 16 },
        { "to the very end", { 3 }, 6, 16 },
        { "between two members of a group", { 3 }, 2, 0 },
        { "between two nodes without a group", { 3 }, 1, 16 },
        { "into the online group", { 0 }, 5, 0 },
        { "a group member drags its whole group: not around itself", { 2 }, 1, 0 },
        { "a group member drags its whole group: after itself", { 1 }, 3, 0 },
        { "a group member drags its whole group elsewhere", { 2 }, 4, 16 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(between(startNodeDrag(c.dragged), {}, c.index), c.operation) << c.what;

    // A child node may start a drag, but no place takes it.
    const GlobalMenuDraggingInfo child = startNodeDrag({ 3, 1 });
    for (int index = 0; index <= 6; ++index)
        EXPECT_EQ(between(child, {}, index), 0) << index;
    // A node that may not be dragged does not start one.
    tree->contents().at(4)->setCanDrag(false);
    QMimeData refused;
    EXPECT_FALSE(tree->outlineViewWriteItems({ tree->itemAtIndexPath({ 4 }) }, &refused));
    EXPECT_TRUE(tree->dragNodesArray().isEmpty());
}

TEST_F(TreeDragDropTest, TheBottomOfAnOpenSubtreeMeansAfterItsTopNode)
{
    outline()->expandItem(tree->itemAtIndexPath({ 3 }));
    outline()->expandItem(tree->itemAtIndexPath({ 3, 1 }));
    const GlobalMenuDraggingInfo info = startNodeDrag({ 0 });
    int retarget = -2;
    EXPECT_EQ(between(info, { 3, 1 }, 1, &retarget), 16) << "below the last row of W's subtree";
    EXPECT_EQ(retarget, 4);
    EXPECT_EQ(between(info, { 3, 1 }, 0), 0) << "inside the subtree";
    EXPECT_EQ(between(info, { 3 }, 1), 0) << "between W's children";
    EXPECT_EQ(between(info, { 3, 0 }, 0), 0) << "below a child that is not the last";

    // Accepted, the dragged node moves there; the selection stays on its node.
    tree->selectNodeAtIndexPath({ 4 }, false);
    EXPECT_TRUE(tree->outlineViewAcceptDrop(info, QModelIndex(), 4));
    EXPECT_EQ(topShape(), "C1 C2 W R O1 O2");
    EXPECT_EQ(selectedId(), "O1");
    EXPECT_EQ(m_settings->selectionIndexLibrary(), (QList<int> { 4 }));
    // A group moves whole.
    const GlobalMenuDraggingInfo group = startNodeDrag({ 4 });
    EXPECT_TRUE(tree->outlineViewAcceptDrop(group, QModelIndex(), 0));
    EXPECT_EQ(topShape(), "O1 O2 C1 C2 W R");
}

TEST_F(TreeDragDropTest, DropsOnARowGoToTheNodesHandler)
{
    // The tree's own nodes are never dropped on rows; the host is not asked.
    EXPECT_EQ(tree->outlineViewValidateDrop(startNodeDrag({ 0 }), tree->itemAtIndexPath({ 3 }), -1, nullptr, nullptr), 0);
    EXPECT_TRUE(host.drops.isEmpty());

    // Thumbnails of a view: the handler decides, except on the node whose view they come from.
    QMimeData thumbnails;
    GlobalMenuPasteboard::writePayload(&thumbnails, { { "Source", "FOLDERVIEW" } });
    GlobalMenuDraggingInfo info;
    info.pasteboard = &thumbnails;
    info.source = outline();
    host.dragOperation = 16;
    EXPECT_EQ(tree->outlineViewValidateDrop(info, tree->itemAtIndexPath({ 3 }), -1, nullptr, nullptr), 16);
    tree->selectNodeAtIndexPath({ 3 }, false);
    EXPECT_EQ(tree->outlineViewValidateDrop(info, tree->itemAtIndexPath({ 3 }), -1, nullptr, nullptr), 0);
    host.dragStatus = kStatusFailure;
    EXPECT_EQ(tree->outlineViewValidateDrop(info, tree->itemAtIndexPath({ 0 }), -1, nullptr, nullptr), 0);
    ASSERT_EQ(host.drops.size(), 2);
    EXPECT_EQ(host.drops[0].nodeId, "W");
    EXPECT_EQ(host.drops[0].payload.value("Source").toString(), "FOLDERVIEW");

    // Accepting runs the host's drop; a refusal answers NO.
    EXPECT_TRUE(tree->outlineViewAcceptDrop(info, tree->itemAtIndexPath({ 1 }), -1));
    host.dropStatus = kStatusFailure;
    EXPECT_FALSE(tree->outlineViewAcceptDrop(info, tree->itemAtIndexPath({ 2 }), -1));
    EXPECT_EQ(host.drops.last().phase, "drop");
    EXPECT_EQ(host.drops.last().nodeId, "C2");
}

TEST_F(TreeDragDropTest, FilesFromTheFileManagerBecomeAFinderPayloadAndEndLate)
{
    QMimeData files;
    GlobalMenuPasteboard::setFileNames(&files, { "/home/u/a.jpg", "/home/u/b c.png" });
    GlobalMenuDraggingInfo info;
    info.pasteboard = &files;
    EXPECT_EQ(tree->outlineViewValidateDrop(info, tree->itemAtIndexPath({ 3 }), -1, nullptr, nullptr), 1);
    EXPECT_TRUE(tree->outlineViewAcceptDrop(info, tree->itemAtIndexPath({ 3 }), -1));
    tree->outlineViewDidDrop(info);
    ASSERT_EQ(host.drops.size(), 3);
    const QVariantMap entry { { "Type", "PathList" },
                              { "Content", QVariantList { "/home/u/a.jpg", "/home/u/b c.png" } },
                              { "Operation", "CopyOrMove" } };
    for (const RecordingTreeHost::DropCall& call : host.drops) {
        EXPECT_EQ(call.payload.value("Source").toString(), "FINDER") << call.phase.toStdString();
        EXPECT_EQ(call.payload.value("TypeInfoList").toList(), QVariantList { entry }) << call.phase.toStdString();
        EXPECT_EQ(call.nodeId, "W") << call.phase.toStdString();
    }
    EXPECT_EQ(host.drops[2].phase, "didDrop");
    // The file names themselves are left as they were.
    EXPECT_FALSE(files.hasFormat(GlobalMenuPasteboard::kGMenuType));
}

TEST_F(TreeDragDropTest, ADragFromAnotherProgramIsBelievedOnlyForItsFiles)
{
    tree->treeView()->resize(300, 400);
    tree->treeView()->show();
    QCoreApplication::processEvents();
    const QPoint onW = outline()->visualRect(tree->itemAtIndexPath({ 3 })).center();
    const auto drop = [&](QMimeData* data) {
        QDragEnterEvent enter(onW, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(outline()->viewport(), &enter);
        QDragMoveEvent move(onW, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(outline()->viewport(), &move);
        QDropEvent release(onW, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(outline()->viewport(), &release);
        QCoreApplication::processEvents();
        return release.isAccepted();
    };
    // Another program offers the private payload claiming a move of a system file, and a file.
    QMimeData forged;
    GlobalMenuPasteboard::writePayload(
        &forged, { { "Source", "FOLDERVIEW" },
                   { "TypeInfoList", QVariantList { QVariantMap { { "Type", "PathList" },
                                                                  { "Content", QVariantList { "/etc/passwd" } },
                                                                  { "Operation", "Move" } } } } });
    forged.setData(GlobalMenuPasteboard::kPasteboardType, QByteArray());
    GlobalMenuPasteboard::setFileNames(&forged, { "/home/u/photo.jpg" });
    EXPECT_TRUE(drop(&forged));
    ASSERT_FALSE(host.drops.isEmpty());
    for (const RecordingTreeHost::DropCall& call : host.drops) {
        EXPECT_FALSE(call.fromThisProcess);
        EXPECT_EQ(call.payload.value("Source").toString(), "FINDER") << call.phase.toStdString();
        EXPECT_EQ(call.payload.value("TypeInfoList").toList().first().toMap().value("Content").toList(),
                  QVariantList { "/home/u/photo.jpg" });
    }
    EXPECT_EQ(host.drops.last().phase, "didDrop") << "the late step once the other program is released";

    // Only private types and no files: nothing reaches the host.
    host.drops.clear();
    QMimeData privateOnly;
    GlobalMenuPasteboard::writePayload(&privateOnly, { { "Source", "FOLDERVIEW" } });
    EXPECT_FALSE(drop(&privateOnly));
    EXPECT_TRUE(host.drops.isEmpty());
}
