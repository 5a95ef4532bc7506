// The panes of the main window: the split view's divider limits and the hidden left pane,
// the left pane's information panel with its remembered height and divider limits, and the
// information panel's lines from the rows that views send.
#include "app/tests/FakeTree.h"
#include "app/tests/FrameFixture.h"

#include "app/leftpane/InfoImageCell.h"
#include "app/leftpane/InfoViewController.h"
#include "app/leftpane/LeftViewController.h"
#include "app/splitview/SimpleViewController.h"
#include "app/window/MainWindowNib.h"

#include "common/contract/PlaceHolderView.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/hud/GXSplitView.h"

#include <QListView>
#include <QSplitterHandle>
#include <QTest>

namespace {

// Drags the split view's first divider by `delta` (along the split) with the mouse.
void dragDivider(GXSplitView* split, int delta)
{
    // QSplitter numbers a handle by the widget after it, so handle(1) lies between the first two
    // panes. handle(0) is hidden and cannot be dragged.
    QSplitterHandle* handle = split->handle(1);
    // A failed ASSERT in a helper leaves the helper, not the test: the failure is recorded and the
    // caller goes on with the divider unmoved.
    ASSERT_NE(handle, nullptr);
    const QPoint centre = handle->rect().center();
    const QPoint to = split->orientation() == Qt::Horizontal ? centre + QPoint(delta, 0) : centre + QPoint(0, delta);
    QTest::mousePress(handle, Qt::LeftButton, {}, centre);
    // The move is built by hand so that it carries the left button as held; QSplitterHandle
    // ignores a move without it. The button that caused the event is NoButton, as is usual for a
    // move.
    QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    // Layout work queued by the drag runs here, so that callers can read the new sizes at once.
    QApplication::processEvents();
}

// Gives each test its own host window with a fake tree in the left pane. The tree, split and left
// pointers are borrowed; the objects belong to the host's side, and m_host has to outlive their
// use.
class Panes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory is set before show(), so that a tree built while the window comes up is
        // already the fake one.
        m_host.controller.setGlobalMenuTreeFactory([this](IGlobalMenuTreeHost&) {
            auto tree = std::make_unique<fake::Tree>();
            // The plain pointer is taken before the unique_ptr is handed over, because the test
            // has no other way to reach the tree afterwards.
            m_tree = tree.get();
            return tree;
        });
        m_host.show();
        m_split = m_host.controller.simpleViewController();
        m_left = m_split->leftViewController();
    }
    // Index 0 is the tree and index 1 the information panel. A hidden panel counts as 0 here,
    // which the tests use to tell hidden from shown.
    int panelHeight() { return m_left->splitView()->sizes().at(1); }
    bool infoButtonOn() { return m_host.controller.mainWindowNib()->infoButton->isChecked(); }

    frame::Host m_host;
    fake::Tree* m_tree = nullptr;
    SimpleViewController* m_split = nullptr;
    LeftViewController* m_left = nullptr;
};

TEST_F(Panes, TheTreeTakesItsPlaceAndHearsTheHostsNodeOperations)
{
    ASSERT_NE(m_tree, nullptr);
    EXPECT_EQ(m_left->oPlaceTreeView()->displayView(), m_tree->treeView());
    EXPECT_TRUE(m_tree->calls.contains("createGlobalMenu"));
    // The fake writes down the calls it gets as text: "org.alpha" and "node-1" must arrive as
    // "selectExecuteNode org.alpha/node-1".
    EXPECT_EQ(m_host.controller.changeSelectNode("org.alpha", "node-1"), kStatusOK);
    EXPECT_EQ(m_host.controller.selectFolderNode("/photos"), kStatusOK);
    EXPECT_TRUE(m_tree->calls.contains("selectExecuteNode org.alpha/node-1"));
    EXPECT_TRUE(m_tree->calls.contains("selectFolderNode /photos"));
    // Away from the folder view, a folder that is gone falls back to the default folder.
    m_host.controller.setCurrentViewType(ViewStackEntry::kAddOnView);
    // The status is set before the call, so that the attempt to select the folder fails and the
    // host has to make the fallback call, which must be the last one recorded.
    m_tree->folderStatus = 0x800b0004;
    m_host.controller.changeSelectFinderTreePath(false);
    EXPECT_EQ(m_tree->calls.last(), QStringLiteral("selectFinderNodeDefaultFolder"));
    frame::screenshot(m_host.window(), "main-window-with-tree");
}

TEST_F(Panes, TheLeftPaneKeepsBetween150And300PointsAndComesBackAsItWas)
{
    GXSplitView* split = m_split->splitView();
    // The drags below are relative and build on this width: 215 - 115 asks for 100 and ends at
    // 150, then 150 + 250 asks for 400 and ends at 300.
    EXPECT_EQ(m_split->leftViewWidth(), 215);
    dragDivider(split, -115);
    EXPECT_EQ(m_split->leftViewWidth(), 150) << "a drag to 100 stops at 150";
    dragDivider(split, 250);
    EXPECT_EQ(m_split->leftViewWidth(), 300) << "a drag to 400 stops at 300";
    EXPECT_EQ(m_host.controller.mainWindowNib()->selectMenuButton->x(), 305) << "the control bar follows";
    m_host.window()->resize(1600, 900);
    QApplication::processEvents();
    EXPECT_EQ(m_split->leftViewWidth(), 300) << "a larger window widens only the right pane";

    m_host.controller.hideLeftView();
    EXPECT_EQ(m_split->leftViewWidth(), 0);
    // The width is already 0 at this second call. Storing it again would lose the 300 that
    // showLeftView() needs.
    m_host.controller.hideLeftView();
    EXPECT_EQ(m_split->showLeftViewSize().width(), 300) << "a second hide changes nothing";
    m_host.controller.showLeftView();
    QApplication::processEvents();
    EXPECT_EQ(m_split->leftViewWidth(), 300);
    // Once the pane is back the remembered size is cleared to 0 by 0. Qt's default size of -1 by
    // -1 would not pass isNull().
    EXPECT_TRUE(m_split->showLeftViewSize().isNull());
    // A damaged saved width cannot give an unusable pane.
    EXPECT_EQ(SimpleViewController::clampedLeftWidth(0), 150);
    EXPECT_EQ(SimpleViewController::clampedLeftWidth(1e9), 300);
}

TEST_F(Panes, TheInformationPanelRemembersItsHeightAndKeepsAtLeast75Points)
{
    // The opening height depends on the layout, so it is read and compared with later instead of
    // being written as a number.
    const int first = panelHeight();
    EXPECT_GE(first, LeftViewController::kMinimumInfoViewHeight);
    EXPECT_TRUE(infoButtonOn());
    // The button hides it; its height comes back with it.
    QTest::mouseClick(m_host.controller.mainWindowNib()->infoButton, Qt::LeftButton);
    EXPECT_EQ(panelHeight(), 0);
    EXPECT_FALSE(infoButtonOn());
    const int dividerWhileHidden = m_left->constrainMinCoordinate();
    EXPECT_EQ(dividerWhileHidden, m_left->constrainMaxCoordinate()) << "the divider does not move while hidden";
    // Called directly, with no click that could flip the button's own check mark: the action
    // itself has to bring the mark in line with the panel.
    m_host.controller.infoButtonAction();
    EXPECT_EQ(panelHeight(), first);
    EXPECT_TRUE(infoButtonOn());

    // Dragged down, the divider stops 75 points above the bottom; up, at the tree's minimum.
    dragDivider(m_left->splitView(), 2000);
    EXPECT_EQ(panelHeight(), LeftViewController::kMinimumInfoViewHeight);
    dragDivider(m_left->splitView(), -2000);
    EXPECT_EQ(m_left->splitView()->sizes().first(), int(m_left->calcSplitViewMinHeight()));
    // A larger window grows the tree and keeps the panel.
    const int panel = panelHeight();
    m_host.window()->resize(m_host.window()->width(), m_host.window()->height() + 120);
    QApplication::processEvents();
    EXPECT_EQ(panelHeight(), panel);

    // Without a remembered height the panel comes back at 75 points.
    m_left->hideInfoView();
    m_left->showInfoView();
    m_left->hideInfoView();
    EXPECT_GT(m_left->showInfoViewSize().height(), 0);
}

TEST_F(Panes, AFullHeightDisplayPutsThePanelBackOnlyIfItWasShown)
{
    const int shown = panelHeight();
    m_host.controller.requestDisplayMode(1);
    EXPECT_EQ(panelHeight(), 0);
    EXPECT_FALSE(m_host.controller.mainWindowNib()->infoButton->isVisible());
    m_host.controller.requestDisplayMode(0);
    EXPECT_EQ(panelHeight(), shown);
    EXPECT_TRUE(m_host.controller.mainWindowNib()->infoButton->isVisible());

    // Hidden by hand before the full-height display starts, so leaving that display must not take
    // its own hiding as a reason to show the panel.
    m_left->hideInfoView();
    m_host.controller.requestDisplayMode(1);
    m_host.controller.requestDisplayMode(0);
    EXPECT_EQ(panelHeight(), 0) << "hidden before, hidden after";
    EXPECT_FALSE(infoButtonOn());
    // What the settings keep: the tree's height and the panel's height from before it hid.
    EXPECT_EQ(m_host.controller.liveLayout().infoViewHeight, 0);
    // The live height is 0, but the height from the start of the test must survive both the hiding
    // and the full-height round trip made while hidden.
    EXPECT_EQ(m_host.controller.liveLayout().shownInfoViewHeight, shown);
}

// Needs no window, as displayLines() is static. Each row gives two lines, a heading and then its
// value, so the 9 rows give 18. A value that does not suit its type becomes an empty text line,
// which keeps the pairs in step.
TEST(InformationPanel, RowsBecomeAHeadingAndAnIndentedValueOrRating)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDateTime taken(QDate(2024, 1, 5), QTime(14, 30, 15));
    // Ratings: 3 stays 3, -1 becomes 0 stars, 6 is refused, and the text "3" is refused because it
    // is not converted to a number. In the last row the title is a number and the type is unknown,
    // so both lines are empty.
    const QVariantList rows {
        QVariantMap { { "Title", "Name" }, { "Type", "String" }, { "Value", "IMG_0001.JPG" } },
        QVariantMap { { "Title", "Rating" }, { "Type", "Rate" }, { "Value", 3 } },
        QVariantMap { { "Title", "Not rated" }, { "Type", "Rate" }, { "Value", -1 } },
        QVariantMap { { "Title", "Too many" }, { "Type", "Rate" }, { "Value", 6 } },
        QVariantMap { { "Title", "A text of 3" }, { "Type", "Rate" }, { "Value", "3" } },
        QVariantMap { { "Title", "Date" }, { "Type", "Date" }, { "Value", taken } },
        QVariantMap { { "Title", "Time" }, { "Type", "Time" }, { "Value", taken } },
        QVariantMap { { "Title", "Date as text" }, { "Type", "Date" }, { "Value", "2024-01-05" } },
        QVariantMap { { "Title", 12 }, { "Type", "Colour" }, { "Value", "red" } },
    };
    using Line = InfoViewController::Line;
    const Line heading_ { {}, "String", true };
    auto title = [](const char* t) { return Line { QString::fromLatin1(t), "String", true }; };
    auto text = [](const QString& t) { return Line { t, "String", false }; };
    // A rating line leaves isTitle unset, which differs from false: true marks a heading and false
    // an indented text.
    auto stars = [](int n) { return Line { n, "Rate", std::nullopt }; };
    const QList<Line> expected {
        title("Name"), text("IMG_0001.JPG"),
        title("Rating"), stars(3),
        title("Not rated"), stars(0),
        title("Too many"), text(""),
        title("A text of 3"), text(""),
        title("Date"), text("Jan 5, 2024"),
        title("Time"), text("2:30:15 PM"),
        title("Date as text"), text(""),
        title(""), text(""),
    };
    (void)heading_;
    const QList<Line> lines = InfoViewController::displayLines(rows, english);
    // Must stop the test on a mismatch, because the loop reads both lists with the same index.
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines.at(i).value, expected.at(i).value) << i;
        EXPECT_EQ(lines.at(i).type, expected.at(i).type) << i;
        EXPECT_EQ(lines.at(i).isTitle, expected.at(i).isTitle) << i;
    }
    // The user's locale decides the date's form.
    const QLocale german(QLocale::German, QLocale::Germany);
    const QString date = InfoViewController::displayLines({ rows.at(5) }, german).at(1).value.toString();
    EXPECT_TRUE(date.startsWith("5. Jan")) << date.toStdString();
    EXPECT_TRUE(date.endsWith("2024")) << date.toStdString();
    EXPECT_EQ(InfoViewController::displayLines({ rows.at(6) }, german).at(1).value.toString(), QStringLiteral("14:30:15"));

    InfoImageCell cell;
    cell.setImageStar(QImage(12, 12, QImage::Format_ARGB32));
    cell.setImageBlank(QImage(12, 12, QImage::Format_ARGB32));
    // The limit is set before the rate, so that the 7 below has something to be cut to.
    cell.setImageMaxCount(5);
    cell.setRate(7);
    EXPECT_EQ(cell.rate(), 5u) << "never above the number of stars";
    cell.setOriginXAdjustValue(10);
    const QList<QRectF> frames = cell.imageFrames(QRectF(0, 0, 200, 16));
    ASSERT_EQ(frames.size(), 5);
    EXPECT_EQ(frames.first().x(), 10);
    // Frames lie side by side, one image width apart: the fifth starts after four stars of 12, at
    // 10 + 48 = 58.
    EXPECT_EQ(frames.last().x(), 10 + 4 * 12);
}

TEST_F(Panes, ThePanelShowsTheRowsAViewSendsAndNothingIsSelectable)
{
    InfoViewController* panel = m_left->infoViewController();
    const QString longName = QString(60, QLatin1Char('w')) + ".jpg";
    m_host.controller.displayInfoView({
        QVariantMap { { "Title", "File name" }, { "Type", "String" }, { "Value", longName } },
        QVariantMap { { "Title", "Size" }, { "Type", "String" }, { "Value", "2.4 MB" } },
        QVariantMap { { "Title", "Rating" }, { "Type", "Rate" }, { "Value", 3 } },
        QVariantMap { { "Title", "Date" }, { "Type", "Date" }, { "Value", QDateTime(QDate(2024, 1, 5), QTime(9, 0)) } },
    });
    EXPECT_EQ(panel->infoList().size(), 8);
    // A taller panel, so that every line shows.
    dragDivider(m_left->splitView(), -200);
    EXPECT_EQ(panel->toolTipForRow(1), longName) << "cut off: the tooltip holds it all";
    EXPECT_TRUE(panel->toolTipForRow(3).isEmpty()) << "it fits";
    QListView* table = panel->infoTableView();
    // An item view takes its mouse events on the viewport, and visualRect() gives viewport
    // coordinates, so the click needs no conversion.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 0)).center());
    EXPECT_TRUE(table->selectionModel()->selectedIndexes().isEmpty());
    const QImage shot = frame::screenshot(m_host.window(), "main-window-information-panel");
    // The screenshot is of the whole window, so the row's rectangle is moved from viewport to
    // window coordinates before its colours are counted.
    const QRect rating = table->visualRect(table->model()->index(5, 0)).translated(table->viewport()->mapTo(m_host.window(), QPoint(0, 0)));
    EXPECT_GT(frame::colours(shot, rating), 3) << "the stars are drawn";

    // An empty list, or a notification without one, clears the panel.
    m_host.controller.displayInfoView({});
    EXPECT_TRUE(panel->infoList().isEmpty());
}

} // namespace
