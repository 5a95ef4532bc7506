// A titled stack of 50 day groups on the offscreen platform: the keyboard cursor crossing
// groups (empty days skipped), Shift ranges over groups whose grids were never made, Select
// All per group, Space and Return handed to the focused grid, jumps (and their bound when
// group heights will not settle), the drop target with its marker, and the group indexes
// after inserts, removals and sorting.
#include "controls/collection/GXCollectionViewItem.h"
#include "controls/collection/GXCollectionViewLayoutManager.h"
#include "controls/stack/GXTitleThumbnailStackView.h"
#include "controls/stack/GXSelectionViewLayer.h"
#include "controls/stack/GXTitleThumbnailStackViewDropMarkerView.h"
#include "controls/stack/GXTitleThumbnailViewItem.h"

#include <QApplication>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

constexpr int kDays = 50;

// Days 3, 10, 17, ... have no pictures, as in a real calendar.
int picturesOfDay(int day)
{
    return day % 7 == 3 ? 0 : 3 + (day * 5) % 9;
}

// Which thumbnails of which group are selected, read from the objects (so it covers
// groups whose grid was never made).
using Selection = std::map<qint32, std::set<qint32>>;

struct Owner : IGXTitleThumbnailStackViewDelegate {
    std::optional<bool> canDrop;
    std::optional<bool> dropResult;
    int drops = 0;
    int chosen = 0;
    int renamed = 0;
    size_t lastSelectionSize = 0;
    std::optional<bool> titleThumbnailStackViewCanDropOperation(GXTitleThumbnailStackView*, const GXDraggingInfo&,
                                                                qint32) override
    {
        return canDrop;
    }
    std::optional<bool> titleThumbnailStackViewDidPerformDropOperation(GXTitleThumbnailStackView*, const GXDraggingInfo&,
                                                                       qint32) override
    {
        ++drops;
        return dropResult;
    }
    void titleThumbnailStackViewDidSelectionChange(GXTitleThumbnailStackView*, const GXObjectList& objects) override
    {
        lastSelectionSize = objects.size();
    }
    bool collectionViewDidChooseItem(GXCollectionView*, const GXCollectionViewItemObjectPtr&) override
    {
        ++chosen;
        return true;
    }
    bool collectionViewRenameItem(GXCollectionView*, const GXCollectionViewItemObjectPtr&) override
    {
        ++renamed;
        return true;
    }
};

class Calendar : public ::testing::Test {
protected:
    void SetUp() override
    {
        stack = std::make_unique<GXCacheDisabledTitleThumbnailStackView>();
        auto prototype = std::make_unique<GXTitleThumbnailViewItem>(QSize(600, 200));
        prototype->setCollectionViewItemPrototype(std::make_shared<GXCollectionViewItem>(QSizeF(150, 136)));
        stack->setItemPrototype(std::move(prototype));
        stack->setMargin(6);
        stack->resize(640, 480);
        stack->show();
        for (int d = 0; d < kDays; ++d)
            stack->addGroup(makeDay(d, picturesOfDay(d)));
        stack->arrangeObjects();
        stack->setFocus();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        stack->setDelegate(nullptr);
        stack.reset();
    }

    static GXTitleThumbnailViewItemInfoPtr makeDay(int day, int pictures)
    {
        auto group = std::make_shared<GXTitleThumbnailViewItemInfo>();
        group->setTitle(QStringLiteral("Day %1").arg(day));
        group->setObject(day);
        GXObjectList objects;
        for (int i = 0; i < pictures; ++i)
            objects.push_back(std::make_shared<GXCollectionViewItemObject>());
        group->setObjects(objects);
        return group;
    }

    // A group's grid, scrolled into view as it would be under the user's pointer.
    GXCollectionViewLayoutManager* grid(qint32 group)
    {
        stack->scrollAt(group, true, true);
        stack->viewAtIndex(group);
        GXCollectionView* view = stack->collectionViewAtIndex(group);
        return view ? view->layoutManager() : nullptr;
    }
    // A click on one thumbnail, through its group's grid.
    void pick(qint32 group, qint32 index)
    {
        auto* lm = grid(group);
        ASSERT_NE(lm, nullptr) << group;
        lm->selectAtIndex(index, false, false);
    }
    Selection selection() const
    {
        Selection s;
        for (qint32 g = 0; g < stack->count(); ++g) {
            const GXObjectList& objects = stack->groupAtIndex(g)->objects();
            for (qint32 i = 0; i < qint32(objects.size()); ++i) {
                if (objects[i]->selected())
                    s[g].insert(i);
            }
        }
        return s;
    }
    static std::set<qint32> all(int n)
    {
        std::set<qint32> s;
        for (int i = 0; i < n; ++i)
            s.insert(i);
        return s;
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(stack.get(), k, modifiers); }

    std::unique_ptr<GXTitleThumbnailStackView> stack;
};

} // namespace

TEST_F(Calendar, KeyboardCrossesGroups)
{
    auto* lm = grid(1);
    ASSERT_NE(lm, nullptr);
    const int n1 = picturesOfDay(1), cols = lm->columns();
    ASSERT_GT(cols, 1);
    ASSERT_GT(n1, cols) << "day 1 needs two rows";
    const int lastRowStart = (n1 - 1) / cols * cols;
    ASSERT_LT(lastRowStart, n1 - 1) << "the bottom row needs a thumbnail that is not the last";

    struct Step {
        Qt::Key key;
        qint32 group;  // where the cursor lands
        qint32 index;
    };
    // Starting on day 1, in the bottom row but not on its last thumbnail.
    pick(1, lastRowStart);
    const std::vector<Step> steps = {
        {Qt::Key_Down, 1, n1 - 1},    // first to the group's last thumbnail
        {Qt::Key_Down, 2, 0},         // then into the next group
        {Qt::Key_Right, 2, 1},
        {Qt::Key_Up, 2, 0},           // top row, not thumbnail 0: to thumbnail 0
        {Qt::Key_Up, 1, n1 - 1},      // from thumbnail 0 to the last of the group above
        {Qt::Key_Right, 2, 0},        // the groups as one sequence
        {Qt::Key_Left, 1, n1 - 1},
    };
    for (const Step& step : steps) {
        key(step.key);
        EXPECT_EQ(stack->focusedItemIndex(), step.group) << QTest::toString(step.key);
        EXPECT_EQ(selection(), (Selection {{step.group, {step.index}}})) << "after " << QTest::toString(step.key);
    }

    // Day 3 is empty: Right from the end of day 2 lands on day 4, Left comes back past it.
    pick(2, picturesOfDay(2) - 1);
    key(Qt::Key_Right);
    EXPECT_EQ(selection(), (Selection {{4, {0}}}));
    key(Qt::Key_Left);
    EXPECT_EQ(selection(), (Selection {{2, {picturesOfDay(2) - 1}}}));
    pick(4, 0);
    key(Qt::Key_Up);
    EXPECT_EQ(selection(), (Selection {{2, {picturesOfDay(2) - 1}}}));

    // Right on the very last thumbnail does nothing.
    const qint32 last = kDays - 1;
    ASSERT_GT(picturesOfDay(last), 0);
    pick(last, picturesOfDay(last) - 1);
    key(Qt::Key_Right);
    EXPECT_EQ(selection(), (Selection {{last, {picturesOfDay(last) - 1}}}));
    EXPECT_EQ(stack->focusedItemIndex(), last);
}

// Reached by Tab with nothing chosen, the stack takes an arrow at its first thumbnail.
TEST_F(Calendar, AnArrowWithNothingChosenEntersAtTheFirstThumbnail)
{
    qint32 first = 0;
    while (first < kDays && picturesOfDay(first) == 0)
        ++first;
    ASSERT_LT(first, kDays);
    ASSERT_EQ(stack->focusedItemIndex(), -1);
    key(Qt::Key_Down);
    EXPECT_EQ(selection(), (Selection {{first, {0}}}));
    EXPECT_EQ(stack->focusedItemIndex(), first);
    key(Qt::Key_Right);
    EXPECT_EQ(selection(), (Selection {{first, {1}}}));
}

TEST_F(Calendar, ShiftExtendsAcrossGroups)
{
    auto* lm = grid(1);
    ASSERT_NE(lm, nullptr);
    const int n1 = picturesOfDay(1), cols = lm->columns();
    const int lastRowStart = (n1 - 1) / cols * cols;
    pick(1, lastRowStart);
    // Shift+Down in the bottom row first reaches the group's end, then goes on into day 2.
    key(Qt::Key_Down, Qt::ShiftModifier);
    std::set<qint32> tail;
    for (int i = lastRowStart; i < n1; ++i)
        tail.insert(i);
    EXPECT_EQ(selection(), (Selection {{1, tail}}));
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selection(), (Selection {{1, tail}, {2, {0}}}));
    EXPECT_EQ(stack->focusedItemIndex(), 2);
    EXPECT_EQ(stack->baseItemIndex(), 1);
    // Shift+Ctrl+Left goes back as Shift+Left does: to the anchor's group.
    key(Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(selection(), (Selection {{1, tail}}));
}

TEST_F(Calendar, ShiftRangeOverGroupsNeverLoaded)
{
    pick(1, 2);
    // Days 5 to 39 have never been on screen.
    for (qint32 g = 5; g < 40; ++g)
        ASSERT_EQ(stack->collectionViewAtIndex(g), nullptr) << g;
    auto* far = grid(40);
    ASSERT_NE(far, nullptr);
    far->selectOfRange(GXRange {0, 3}, false, 2);

    Selection expected;
    for (int i = 2; i < picturesOfDay(1); ++i)
        expected[1].insert(i);
    for (qint32 g = 2; g < 40; ++g) {
        if (picturesOfDay(g) > 0)
            expected[g] = all(picturesOfDay(g));
    }
    expected[40] = {0, 1, 2};
    EXPECT_EQ(selection(), expected);
    size_t total = 0;
    for (const auto& [g, items] : expected)
        total += items.size();
    Owner owner;
    stack->setDelegate(&owner);
    EXPECT_EQ(stack->collectionViewObjectsOfSelection().size(), total);
    for (const auto& [g, items] : expected)
        EXPECT_TRUE(stack->selectedItemIndexes().count(g)) << g;

    // A grid made later takes its group's selection over.
    auto* late = grid(20);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->selectedItemCount(), picturesOfDay(20));

    // Backwards from the anchor, over the never-loaded days between.
    pick(30, 1);
    auto* early = grid(12);
    ASSERT_NE(early, nullptr);
    early->selectOfRange(GXRange {2, picturesOfDay(12) - 2}, false, 2);
    expected.clear();
    for (int i = 2; i < picturesOfDay(12); ++i)
        expected[12].insert(i);
    for (qint32 g = 13; g < 30; ++g) {
        if (picturesOfDay(g) > 0)
            expected[g] = all(picturesOfDay(g));
    }
    expected[30] = {0, 1};
    EXPECT_EQ(selection(), expected);

    // A plain click clears every other group, loaded or not.
    ASSERT_GT(picturesOfDay(46), 0);
    pick(46, 0);
    EXPECT_EQ(selection(), (Selection {{46, {0}}}));
    EXPECT_EQ(owner.lastSelectionSize, 1u);
}

TEST_F(Calendar, SelectAllSelectsOneGroup)
{
    // A selection over days 0 to 2 with the focus on day 2.
    pick(0, 1);
    grid(2)->selectOfRange(GXRange {0, 4}, false, 3);
    ASSERT_EQ(stack->focusedItemIndex(), 2);
    ASSERT_EQ(selection().size(), 3u);
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selection(), (Selection {{2, all(picturesOfDay(2))}}));

    // Without a focus: the first visible group with pictures.
    stack->clearSelection();
    stack->clearFocus();
    // The first visible group, day 10, is empty; day 11 follows.
    stack->scrollPoint(QPointF(0, stack->viewOriginAtIndex(10) + 20));
    ASSERT_EQ(*stack->visibleIndexes().begin(), 10);
    stack->selectAll();
    EXPECT_EQ(selection(), (Selection {{11, all(picturesOfDay(11))}}));
}

TEST_F(Calendar, SpaceAndReturnGoToTheFocusedGrid)
{
    Owner owner;
    stack->setDelegate(&owner);
    key(Qt::Key_Space);  // no focused group: nothing to choose
    EXPECT_EQ(owner.chosen, 0);
    pick(2, 1);
    key(Qt::Key_Space);
    key(Qt::Key_Return);
    key(Qt::Key_Enter);
    EXPECT_EQ(owner.chosen, 1);
    EXPECT_EQ(owner.renamed, 2);
}

// Return and Space that no owner takes go past the stack once, to the window around it.
TEST_F(Calendar, KeysTheGridLeavesGoOnToTheStacksParent)
{
    struct KeyCount : QObject {
        int presses = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress)
                ++presses;
            return false;
        }
    } count;
    QWidget window;
    stack->setParent(&window);
    window.installEventFilter(&count);
    window.show();
    pick(2, 1);
    key(Qt::Key_Return);
    key(Qt::Key_Space);
    EXPECT_EQ(count.presses, 2);
    stack->setParent(nullptr);
}

TEST_F(Calendar, JumpToGroup)
{
    stack->setHideTitleAtJump(true);
    const double visible = stack->viewport()->height();
    stack->scrollAt(20, true, true);
    const double title = std::trunc(stack->titleItemAtIndex(20)->titleHeight());
    ASSERT_GT(title, 0);
    EXPECT_DOUBLE_EQ(stack->documentOffset().y(), stack->viewOriginAtIndex(20) + title);

    stack->setHideTitleAtJump(false);
    stack->scrollAt(20, true, true);
    EXPECT_DOUBLE_EQ(stack->documentOffset().y(), stack->viewOriginAtIndex(20));

    // The bottom of the group and the margin under it at the bottom of the view.
    stack->scrollAt(25, false, true);
    EXPECT_DOUBLE_EQ(stack->documentOffset().y(),
                     stack->viewOriginAtIndex(25) + stack->titleItemAtIndex(25)->frame().height() + stack->margin() - visible);

    // Near the end the jump stops at the content's end.
    stack->scrollAt(kDays - 1, true, true);
    EXPECT_DOUBLE_EQ(stack->documentOffset().y(), stack->heightOfFrame() - visible);
}

namespace {

// A stack whose target group moves every time the stack scrolls, as if loading the groups
// that come into view kept changing their heights.
class RestlessStack : public GXCacheDisabledTitleThumbnailStackView {
public:
    qint32 restless = -1;
    int scrolls = 0;
    double viewOriginAtIndex(qint32 index) override
    {
        const double origin = GXCacheDisabledTitleThumbnailStackView::viewOriginAtIndex(index);
        return index == restless && scrolls % 2 ? origin + 50 : origin;
    }

protected:
    void scrollContentsBy(int dx, int dy) override
    {
        ++scrolls;
        GXCacheDisabledTitleThumbnailStackView::scrollContentsBy(dx, dy);
    }
};

} // namespace

TEST_F(Calendar, JumpGivesUpWhenGroupsNeverSettle)
{
    RestlessStack restless;
    auto prototype = std::make_unique<GXTitleThumbnailViewItem>(QSize(600, 200));
    prototype->setCollectionViewItemPrototype(std::make_shared<GXCollectionViewItem>(QSizeF(150, 136)));
    restless.setItemPrototype(std::move(prototype));
    restless.resize(640, 480);
    restless.show();
    for (int d = 0; d < kDays; ++d)
        restless.addGroup(makeDay(d, picturesOfDay(d)));
    restless.arrangeObjects();
    restless.restless = 20;
    restless.scrolls = 0;
    restless.scrollAt(20, true, true);
    // It returns, after a bounded number of passes, on one of the two places.
    EXPECT_LE(restless.scrolls, GXTitleThumbnailStackView::kMaxJumpPasses);
    EXPECT_GE(restless.scrolls, 2);
    const double y = restless.documentOffset().y();
    const double origin = restless.GXCacheDisabledTitleThumbnailStackView::viewOriginAtIndex(20);
    EXPECT_TRUE(y == origin || y == origin + 50) << y;
}

TEST_F(Calendar, DropOnAGroupShowsTheMarker)
{
    Owner owner;
    stack->setDelegate(&owner);
    stack->setAcceptsDropThumbnail(true);
    stack->setDropMarkerMargins(5, 6, 5, 14);
    stack->scrollAt(2, true, true);
    GXTitleThumbnailViewItem* day2 = stack->titleItemAtIndex(2);
    ASSERT_TRUE(day2->isViewLoaded());
    const QRectF frame = day2->frame();
    GXDraggingInfo info;
    info.location = frame.topLeft() + QPointF(40, 30);
    info.source = stack->collectionViewAtIndex(1);

    EXPECT_EQ(stack->draggingEntered(info), Qt::MoveAction);
    EXPECT_EQ(stack->dropTargetIndex(), -1);
    EXPECT_EQ(stack->draggingUpdated(info), Qt::MoveAction);
    EXPECT_EQ(stack->dropTargetIndex(), 2);
    auto* marker = stack->dropMarkerView();
    ASSERT_TRUE(marker->isVisible());
    const QPointF topLeft = stack->viewportPointFromDocument(frame.topLeft() + QPointF(5, 6));
    EXPECT_EQ(marker->geometry(), QRectF(topLeft, QSizeF(frame.width() - 10, frame.height() - 20)).toRect());

    // The marker follows its group when a day is put in above it.
    stack->insertGroup(makeDay(99, 4), 0);
    EXPECT_EQ(stack->dropTargetIndex(), 3);
    const QPointF moved(0, stack->viewOriginAtIndex(3));
    EXPECT_EQ(marker->geometry().topLeft(), stack->viewportPointFromDocument(moved + QPointF(5, 6)).toPoint());
    stack->arrangeObjects();
    EXPECT_EQ(marker->geometry().topLeft(),
              stack->viewportPointFromDocument(stack->titleItemAtIndex(3)->frame().topLeft() + QPointF(5, 6)).toPoint());
    stack->removeObjects({stack->objectAtIndex(0)});
    EXPECT_EQ(stack->dropTargetIndex(), 2);

    // Over the group the drag comes from: no target, unless the owner decides.
    info.source = stack->collectionViewAtIndex(2);
    stack->draggingUpdated(info);
    EXPECT_EQ(stack->dropTargetIndex(), -1);
    EXPECT_FALSE(marker->isVisible());
    owner.canDrop = true;
    stack->draggingUpdated(info);
    EXPECT_EQ(stack->dropTargetIndex(), 2);
    owner.canDrop = false;
    info.source = nullptr;
    stack->draggingUpdated(info);
    EXPECT_EQ(stack->dropTargetIndex(), -1);
    owner.canDrop.reset();

    // Leaving the stack removes the marker; a drop without a target fails.
    stack->draggingUpdated(info);
    stack->draggingExited(info);
    EXPECT_EQ(stack->dropTargetIndex(), -1);
    EXPECT_FALSE(marker->isVisible());
    EXPECT_FALSE(stack->performDragOperation(info));
    EXPECT_EQ(owner.drops, 0);

    // The drop's result is the owner's; none counts as done; the target is reset.
    struct Case {
        std::optional<bool> answer;
        bool result;
    };
    for (const Case& c : {Case {std::nullopt, true}, Case {false, false}, Case {true, true}}) {
        owner.dropResult = c.answer;
        stack->draggingUpdated(info);
        ASSERT_EQ(stack->dropTargetIndex(), 2);
        EXPECT_EQ(stack->performDragOperation(info), c.result);
        EXPECT_EQ(stack->dropTargetIndex(), -1);
    }
    EXPECT_EQ(owner.drops, 3);
}

TEST_F(Calendar, MarkerOnAGroupOffScreen)
{
    stack->setDropMarkerMargins(5, 6, 5, 14);
    // Shown once, then scrolled away from and made again while off screen.
    stack->scrollAt(30, true, true);
    stack->scrollAt(0, true, true);
    stack->insertGroup(makeDay(98, 9), 1);
    stack->viewAtIndex(31);
    stack->setDropTargetIndex(31);
    const double top = stack->viewportPointFromDocument(QPointF(0, stack->viewOriginAtIndex(31) + 6)).y();
    EXPECT_EQ(stack->dropMarkerView()->geometry().top(), int(top));
}

TEST_F(Calendar, DropThroughDragEvents)
{
    Owner owner;
    stack->setDelegate(&owner);
    stack->scrollAt(2, true, true);
    const QRectF frame = stack->titleItemAtIndex(2)->frame();
    const QPoint at = stack->viewportPointFromDocument(frame.topLeft() + QPointF(40, 30)).toPoint();
    QMimeData data;
    data.setData(GXCollectionView::kPasteboardType, "x");
    auto send = [&](QEvent::Type type) {
        if (type == QEvent::DragEnter) {
            QDragEnterEvent event(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(stack->viewport(), &event);
            return event.isAccepted();
        }
        if (type == QEvent::DragMove) {
            QDragMoveEvent event(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(stack->viewport(), &event);
            return event.isAccepted();
        }
        QDropEvent event(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(stack->viewport(), &event);
        return event.isAccepted();
    };
    // Off: the drag is refused.
    EXPECT_FALSE(send(QEvent::DragEnter));
    stack->setAcceptsDropThumbnail(true);
    EXPECT_TRUE(send(QEvent::DragEnter));
    EXPECT_TRUE(send(QEvent::DragMove));
    EXPECT_EQ(stack->dropTargetIndex(), 2);
    EXPECT_TRUE(send(QEvent::Drop));
    EXPECT_EQ(owner.drops, 1);
    EXPECT_EQ(stack->dropTargetIndex(), -1);
    // Other drag types are not ours.
    QMimeData text;
    text.setText("hello");
    QDragEnterEvent other(at, Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(stack->viewport(), &other);
    EXPECT_FALSE(other.isAccepted());
}

TEST_F(Calendar, GroupIndexesFollowInsertsAndRemovals)
{
    // Anchor on day 8, range to day 11 (day 10 is empty), focus on day 11.
    pick(8, 1);
    grid(11)->selectOfRange(GXRange {0, 2}, false, 1);
    ASSERT_EQ(stack->baseItemIndex(), 8);
    ASSERT_EQ(stack->focusedItemIndex(), 11);
    const Selection before = selection();

    auto shifted = [](const Selection& s, qint32 from, qint32 by) {
        Selection out;
        for (const auto& [g, items] : s)
            out[g >= from ? g + by : g] = items;
        return out;
    };
    struct Edit {
        const char* what;
        std::function<void()> run;
        qint32 focus, base;
        qint32 shiftFrom, shiftBy;
    };
    const std::vector<Edit> edits = {
        {"two days at the top", [&] { stack->insertObjects({GXTitleThumbnailViewItemInfo::stackObject(makeDay(100, 3)),
                                                            GXTitleThumbnailViewItemInfo::stackObject(makeDay(101, 3))}, 0); },
         13, 10, 0, 2},
        {"a day between anchor and focus", [&] { stack->insertGroup(makeDay(102, 3), 12); }, 14, 10, 12, 1},
        {"the two top days again", [&] { stack->removeObjects({stack->objectAtIndex(0), stack->objectAtIndex(1)}); },
         12, 8, 2, -2},
        {"a day below the focus", [&] { stack->insertGroup(makeDay(103, 3), 30); }, 12, 8, 30, 1},
    };
    Selection expected = before;
    for (const Edit& edit : edits) {
        edit.run();
        expected = shifted(expected, edit.shiftFrom, edit.shiftBy);
        EXPECT_EQ(stack->focusedItemIndex(), edit.focus) << edit.what;
        EXPECT_EQ(stack->baseItemIndex(), edit.base) << edit.what;
        EXPECT_EQ(selection(), expected) << edit.what;
        GXIndexSet groups;
        for (const auto& [g, items] : expected)
            groups.insert(g);
        // Empty days inside a range may be recorded too.
        GXIndexSet recorded;
        for (qint32 g : stack->selectedItemIndexes()) {
            if (!stack->groupAtIndex(g)->objects().empty())
                recorded.insert(g);
        }
        EXPECT_EQ(recorded, groups) << edit.what;
    }

    // Keys and Shift ranges act on the right groups after the edits.
    ASSERT_EQ(stack->groupAtIndex(12)->object().toInt(), 11);
    key(Qt::Key_Right);
    EXPECT_EQ(selection(), (Selection {{12, {2}}}));
    pick(8, 0);
    grid(9)->selectOfRange(GXRange {0, 1}, false, 0);
    EXPECT_EQ(selection(), (Selection {{8, all(picturesOfDay(8))}, {9, {0}}}));

    // Removing the anchor's group moves the anchor to the first group; removing the
    // focused group leaves no focus; with no group left there is no anchor.
    stack->removeObjects({stack->objectAtIndex(8)});
    EXPECT_EQ(stack->baseItemIndex(), 0);
    EXPECT_EQ(stack->focusedItemIndex(), 8);
    stack->removeObjects({stack->objectAtIndex(8)});
    EXPECT_EQ(stack->focusedItemIndex(), -1);
    EXPECT_TRUE(stack->selectedItemIndexes().empty());
    stack->removeAllObjects();
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(stack->focusedItemIndex(), -1);
    EXPECT_EQ(stack->baseItemIndex(), -1);
    key(Qt::Key_Down);  // nothing to move in, and no crash
}

TEST_F(Calendar, GroupIndexesFollowSorting)
{
    pick(5, 1);
    stack->setDropTargetIndex(7);
    stack->sortUsingFunction([](const GXStackObject& a, const GXStackObject& b) {
        const int x = GXTitleThumbnailViewItemInfo::fromStackObject(a)->object().toInt();
        const int y = GXTitleThumbnailViewItemInfo::fromStackObject(b)->object().toInt();
        return x > y ? -1 : x < y ? 1 : 0;
    });
    const qint32 five = kDays - 1 - 5;
    ASSERT_EQ(stack->groupAtIndex(five)->object().toInt(), 5);
    EXPECT_EQ(stack->focusedItemIndex(), five);
    EXPECT_EQ(stack->baseItemIndex(), five);
    EXPECT_EQ(stack->selectedItemIndexes(), GXIndexSet {five});
    EXPECT_EQ(stack->dropTargetIndex(), kDays - 1 - 7);
    key(Qt::Key_Right);
    EXPECT_EQ(selection(), (Selection {{five, {2}}}));
}

TEST_F(Calendar, OnlyGroupsOnScreenAreMade)
{
    // Groups filled one after the other, as an owner adds them from its model: each one
    // added at the end, then given its pictures.
    for (int d = kDays; d < 4 * kDays; ++d) {
        auto day = makeDay(d, 0);
        stack->addGroup(day);
        GXObjectList objects;
        for (int i = 0; i < picturesOfDay(d); ++i)
            objects.push_back(std::make_shared<GXCollectionViewItemObject>());
        day->addObjects(objects);
    }
    stack->arrangeObjects();
    const qint32 last = stack->count() - 1;
    for (qint32 index : stack->loadedIndexes())
        EXPECT_TRUE(stack->subviewIndexes().count(index)) << "group " << index << " made off screen";
    EXPECT_FALSE(stack->titleItemAtIndex(last)->isViewLoaded());

    // Several groups put in at once in the middle keep the origin table in order.
    std::vector<GXStackObject> three;
    for (int d = 0; d < 3; ++d)
        three.push_back(GXTitleThumbnailViewItemInfo::stackObject(makeDay(500 + d, 4)));
    stack->insertObjects(three, 10);
    EXPECT_EQ(stack->groupAtIndex(11)->object().toInt(), 501);
    EXPECT_EQ(stack->indexOfGroup(stack->groupAtIndex(12).get()), 12);
    const std::vector<double>& tops = stack->subviewOriginTops();
    EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end()));
    EXPECT_LT(tops[10], tops[11]);

    // At the end the last group is made and the document ends at its real bottom.
    stack->scrollToEndOfDocument();
    stack->arrangeObjects();
    GXTitleThumbnailViewItem* end = stack->titleItemAtIndex(stack->count() - 1);
    ASSERT_TRUE(end->isViewLoaded());
    EXPECT_DOUBLE_EQ(stack->heightOfFrame(), stack->viewOriginAtIndex(stack->count() - 1) + end->frame().height());
    EXPECT_DOUBLE_EQ(stack->documentOffset().y(), stack->frameSize().height() - stack->viewport()->height());
}

// A band that first covers a group's thumbnails and then shrinks back to its title: the
// group stays in the band while its grid drops its selection, which takes the group out of
// the stack's selection during the walk over it.
TEST_F(Calendar, BandShrinkingToAGroupsTitleDropsItsThumbnails)
{
    GXSelectionViewLayer* layer = stack->selectionLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_GT(picturesOfDay(0), 0);
    ASSERT_GT(picturesOfDay(1), 0);
    stack->viewAtIndex(0);
    stack->viewAtIndex(1);
    auto* day1 = static_cast<GXTitleThumbnailViewItem*>(stack->itemAtIndex(1));
    ASSERT_NE(day1, nullptr);
    const QRectF frame1 = day1->frame();
    const auto event = [](GXMouseEvent::Type type, QPointF at) {
        GXMouseEvent e;
        e.type = type;
        e.location = at;
        e.buttons = type == GXMouseEvent::Up ? Qt::NoButton : Qt::LeftButton;
        return e;
    };
    // From the margin left of day 0 down into day 1's thumbnails...
    const QPointF start(1, stack->itemAtIndex(0)->frame().top() + 1);
    layer->mouseDown(event(GXMouseEvent::Down, start));
    ASSERT_TRUE(layer->selection()) << "a press in the margin starts a band";
    layer->mouseDragged(event(GXMouseEvent::Dragged, QPointF(frame1.right() - 2, frame1.bottom() - 2)));
    EXPECT_TRUE(selection().count(1)) << "day 1's thumbnails are in the band";
    // ...then back up to day 1's title bar only: day 1 stays in the band, with no thumbnail.
    for (int step = 0; step < 8; ++step) {
        const double y = frame1.top() + day1->titleHeight() / 2;
        layer->mouseDragged(event(GXMouseEvent::Dragged, QPointF(frame1.right() - 2 - step, y)));
    }
    layer->mouseUp(event(GXMouseEvent::Up, QPointF(frame1.right() - 10, frame1.top() + day1->titleHeight() / 2)));
    const Selection after = selection();
    EXPECT_FALSE(after.count(1)) << "day 1's thumbnails left the band";
    EXPECT_EQ(after.at(0), all(picturesOfDay(0)));
}
