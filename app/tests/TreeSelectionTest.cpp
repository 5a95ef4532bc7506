// Selection in the navigation tree on function nodes: the next-selection rules after a
// deletion and a collapse, the search by ids, deletions that take an emptied parent along,
// what selecting each kind of node runs, and the node operations the add-ons ask for.
#include "app/tests/TreeFixture.h"

#include <QCoreApplication>

namespace {

class TreeSelectionTest : public TreeFixture {
protected:
    // A(a0 a1 a2)  B(b0)  CalendarGroup; B is not selectable and exists only with children.
    void build(bool b0Selectable = true, bool aSelectable = true)
    {
        tree->addChildNodeAtEndOfTop(addOnNode("A", "A", aSelectable));
        auto b = addOnNode("B", "B", false);
        b->setIsValidChildExist(true);
        tree->addChildNodeAtEndOfTop(b);
        tree->addChildNodeAtEndOfTop(addOnNode("Calendar", "CalendarGroup"));
        for (const char* id : { "a0", "a1", "a2" })
            ASSERT_TRUE(tree->addChildNode(projectNode("A", id), { 0 }));
        ASSERT_TRUE(tree->addChildNode(projectNode("B", "b0", b0Selectable), { 1 }));
    }
};

} // namespace

TEST_F(TreeSelectionTest, NextSelectionAfterADeletion)
{
    struct Case {
        const char* what;
        QList<int> deleted;
        QList<int> selected;
        QList<int> expected;
        bool flag;
    };
    const Case cases[] = {
        { "a node before the selection: the same node, one up", { 0, 0 }, { 0, 2 }, { 0, 1 }, false },
        { "a node after the selection: nothing to do", { 0, 2 }, { 0, 0 }, {}, false },
        { "the selected node: the sibling before it, with its action", { 0, 1 }, { 0, 1 }, { 0, 0 }, true },
        { "the selected first child: the new first child", { 0, 0 }, { 0, 0 }, { 0, 0 }, true },
        { "the selected only child: the nearest selectable node from its parent", { 1, 0 }, { 1, 0 }, { 0 }, true },
    };
    for (const Case& c : cases) {
        tree.reset();
        tree = std::make_unique<TreeViewController>(&host, nullptr);
        build();
        ASSERT_TRUE(tree->deleteNodeAtIndexPath(c.deleted)) << c.what;
        QList<int> next;
        bool flag = !c.flag;
        tree->nextSelectIndexPathByDelete(&next, c.deleted, c.selected, &flag);
        EXPECT_EQ(next, c.expected) << c.what;
        EXPECT_EQ(flag, c.flag) << c.what;
    }
    // In another branch the rule stays out of it: the flag is not touched either.
    QList<int> next;
    bool flag = true;
    tree->nextSelectIndexPathByDelete(&next, { 2 }, { 0, 1 }, &flag);
    EXPECT_TRUE(next.isEmpty());
    EXPECT_TRUE(flag);
}

TEST_F(TreeSelectionTest, NearestSelectableLooksBackThenForwardThenUp)
{
    build(false, false);
    // b0 and B cannot be selected, nor can A: the parent's later sibling is the answer.
    EXPECT_EQ(tree->indexPathForNoSelection(tree->itemAtIndexPath({ 1, 0 })), (QList<int> { 2 }));
    // From a1: itself first.
    EXPECT_EQ(tree->indexPathForNoSelection(tree->itemAtIndexPath({ 0, 1 })), (QList<int> { 0, 1 }));
    QList<int> next;
    tree->nextSelectIndexPathByCollapse(&next, { 1 });
    EXPECT_EQ(next, (QList<int> { 2 }));
}

TEST_F(TreeSelectionTest, SearchByIdsIsPreOrderAndNeverEntersTheComputer)
{
    build();
    // A folder node carrying matching ids inside the computer's tree is never found.
    auto computer = DirectoryInfo::create();
    computer->setTreeType("Finder");
    computer->setNodeType("RootDirectory");
    computer->setNodeId("RootDirectory");
    computer->setIsLeaf(false);
    tree->addChildNodeAtEndOfTop(computer);
    auto decoy = projectNode("A", "a1");
    decoy->setTreeType("Finder");
    ASSERT_TRUE(tree->addChildNode(decoy, { 3 }));
    // The same ids under another parent, met later in pre-order.
    ASSERT_TRUE(tree->addChildNode(projectNode("A", "a1"), { 2 }));
    EXPECT_EQ(tree->indexPathWithAddOnId("A", "a1"), (QList<int> { 0, 1 }));
    EXPECT_TRUE(tree->indexPathWithAddOnId("A", "missing").isEmpty());
    EXPECT_TRUE(TreeViewController::isSubIndexPath({ 0, 1 }, { 0 }));
    EXPECT_FALSE(TreeViewController::isSubIndexPath({ 0 }, { 0 })) << "equal paths";
    EXPECT_FALSE(TreeViewController::isSubIndexPath({ 1, 0 }, { 0 }));
}

TEST_F(TreeSelectionTest, DeletingTheLastChildOfANodeThatNeedsChildrenTakesItAlong)
{
    build(true, false);
    ASSERT_TRUE(tree->selectNodeAtIndexPath({ 1, 0 }, false));
    // The rule gives [2] (CalendarGroup) before B goes; afterwards [2] addresses nothing, and
    // the default node is selected instead.
    EXPECT_FALSE(tree->deleteNodeAndSelectAtIndexPath({ 1, 0 }));
    EXPECT_EQ(shape(), "A(a0 a1 a2) CalendarGroup");
    EXPECT_EQ(selectedId(), "CalendarGroup");

    // Deleting before the selection keeps the same node selected.
    ASSERT_TRUE(tree->selectNodeAtIndexPath({ 0, 2 }, false));
    EXPECT_TRUE(tree->deleteNodeAndSelectWithAddOnId("A", "a0"));
    EXPECT_EQ(selectedId(), "a2");
    EXPECT_EQ(selectedPath(), (QList<int> { 0, 1 }));
    EXPECT_FALSE(tree->deleteNodeAndSelectWithAddOnId("A", "gone"));
}

TEST_F(TreeSelectionTest, SelectingANodeRunsWhatItsKindAsks)
{
    build();
    // An add-on node runs its action; a project node runs its add-on on the current node.
    ASSERT_TRUE(tree->selectNodeAtIndexPath({ 0 }, true));
    ASSERT_TRUE(tree->selectNodeAtIndexPath({ 0, 1 }, true));
    EXPECT_EQ(host.calls.filter("launch"), (QStringList { "launch  - 0", "launch A - 1" }));
    EXPECT_EQ(m_settings->selectionNode()->nodeId(), "a1");
    EXPECT_EQ(m_settings->selectionIndexLibrary(), (QList<int> { 0, 1 }));

    // Selecting the node that is already the saved selection runs nothing.
    host.calls.clear();
    tree->restoreSelectionNodePerform(true);
    EXPECT_TRUE(host.calls.filter("launch").isEmpty());

    // A refused start puts the selection back on the previous node, without its action.
    host.launchStatus = kStatusFailure;
    ASSERT_TRUE(tree->selectNodeAtIndexPath({ 0, 2 }, true));
    EXPECT_EQ(selectedId(), "a1");
    EXPECT_EQ(host.calls.filter("launch"), (QStringList { "launch A - 1" }));

    // Without the action flag only the settings follow.
    host.launchStatus = kStatusOK;
    host.calls.clear();
    ASSERT_TRUE(tree->selectNodeAtIndexPath({ 0, 0 }, false));
    EXPECT_TRUE(host.calls.filter("launch").isEmpty());
    EXPECT_EQ(m_settings->selectionNode()->nodeId(), "a0");
    EXPECT_EQ(m_settings->prevSelectionNode()->nodeId(), "a1");
    EXPECT_FALSE(tree->selectNodeAtIndexPath({ 1 }, true)) << "B may not be selected";
}

TEST_F(TreeSelectionTest, AddOnNodeOperationsAnswerTheirStatusCodes)
{
    build();
    tree->selectNodeAtIndexPath({ 2 }, false);
    const auto parent = info({ { "AddOnId", "A" } });
    const auto child = info({ { "AddOnId", "A" }, { "Uniquekey", "new" }, { "Name", "New one" }, { "Thumbnail", icon(9) } });
    EXPECT_EQ(tree->createNode(parent.get(), child.get()), kStatusOK);
    EXPECT_EQ(shape(), "A(a0 a1 a2 new) B(b0) CalendarGroup");
    const DirectoryInfoPtr created = tree->nodeAtIndexPath({ 0, 3 });
    EXPECT_EQ(created->fullName(), "A/new");
    EXPECT_EQ(created->displayName(), "New one");
    EXPECT_EQ(created->nodeType(), "Project");
    EXPECT_FLOAT_EQ(created->fontSize(), 16.0f);
    EXPECT_TRUE(outline()->isExpanded(tree->itemAtIndexPath({ 0 })));

    EXPECT_EQ(tree->createNode(parent.get(), child.get()), TreeViewController::kStatusNodeExists);
    EXPECT_EQ(shape(), "A(a0 a1 a2 new) B(b0) CalendarGroup") << "a refused create changes nothing";
    EXPECT_EQ(tree->createNode(parent.get(), info({ { "Uniquekey", "x" } }).get()), kStatusInvalidArgument);
    EXPECT_EQ(tree->createNode(info({ { "AddOnId", "Nobody" } }).get(), child.get()), TreeViewController::kStatusNodeNotFound);
    EXPECT_EQ(tree->updateNode(nullptr), kStatusInvalidArgument);

    EXPECT_EQ(tree->updateNode(info({ { "AddOnId", "A" }, { "Uniquekey", "a1" }, { "Name", "Renamed" } }).get()), kStatusOK);
    EXPECT_EQ(tree->nodeAtIndexPath({ 0, 1 })->displayName(), "Renamed");

    // Without a Uniquekey the add-on's own node is meant.
    host.calls.clear();
    EXPECT_EQ(tree->selectNode(info({ { "AddOnId", "A" } }).get()), kStatusOK);
    EXPECT_EQ(selectedId(), "A");
    EXPECT_TRUE(host.calls.filter("launch").isEmpty()) << "the add-on already shows its view";

    // The queued selection runs on the next turn of the loop, with the action.
    EXPECT_EQ(tree->selectExecuteNode(info({ { "AddOnId", "A" }, { "Uniquekey", "a2" } }).get()), kStatusOK);
    EXPECT_EQ(selectedId(), "A");
    QCoreApplication::processEvents();
    EXPECT_EQ(selectedId(), "a2");
    EXPECT_EQ(host.calls.filter("launch"), (QStringList { "launch A - 1" }));

    // Deleting the selected node selects its neighbour at once and runs its action queued.
    host.calls.clear();
    EXPECT_EQ(tree->deleteNode(info({ { "AddOnId", "A" }, { "Uniquekey", "a2" } }).get()), kStatusOK);
    EXPECT_EQ(selectedId(), "a1");
    EXPECT_TRUE(tree->hasPendingSelectNodeNotification());
    QCoreApplication::processEvents();
    EXPECT_EQ(host.calls.filter("launch"), (QStringList { "launch A - 1" }));
    EXPECT_EQ(tree->deleteNode(info({ { "AddOnId", "A" }, { "Uniquekey", "a2" } }).get()),
              TreeViewController::kStatusNodeNotFound);
}
