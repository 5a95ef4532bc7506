// The month display's pieces without a catalog: the grid geometry and week pieces of event
// periods, hit testing of cells and bars, keyboard moves across month borders in the month
// stack, the menu and zoom rules, the jump control's clamping, and the primary-picture queue.
#include "addons/calendar/controller/CalendarControlViewController.h"
#include "addons/calendar/controller/CalendarGroupViewController.h"
#include "addons/calendar/views/CalendarDayViewController.h"
#include "addons/calendar/views/CalendarEventLabelView.h"
#include "addons/calendar/views/CalendarGroupStackView.h"
#include "addons/calendar/views/CalendarJumpControlViewController.h"
#include "addons/calendar/views/CalendarMainViewController.h"
#include "addons/calendar/views/CalendarMonthView.h"
#include "addons/calendar/views/CalendarPrimaryImageQueue.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Division = CalendarEventDivisionInfo;
using Jump = CalendarJumpControlViewController;
using Tag = GXContextMenu::Tag;

// Makes a month that belongs to no stack, for the tests that look at geometry alone. The
// MonthStack fixture passes its stack instead, so that its months can report to it.
CalendarMonthViewObjectPtr month(int year, int m)
{
    return CalendarMonthViewObject::create(year, m);
}

// Runs the event loop until `done` or two seconds passed.
bool spinUntil(const std::function<bool()>& done)
{
    // The limit keeps a condition that does not come true from hanging the test run.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more after the loop, so a condition met by the last round of events still counts.
    return done();
}

} // namespace

TEST(MonthView, GridGeometryAndBarFrames)
{
    // 705 pixels give 101-pixel cells sharing their borders.
    EXPECT_EQ(CalendarMonthView::cellSizeForWidth(705), 101u);
    // A further row adds 100 pixels and not 101, because it shares a border with the row above:
    // 421, 521 and 621 pixels for 4, 5 and 6 rows.
    for (int rows : { 4, 5, 6 })
        EXPECT_EQ(CalendarMonthView::gridHeight(101, rows), 20 + 1 + 100 * rows);
    EXPECT_EQ(CalendarMonthView::cellFrame(101, 101, 0), QRect(0, 0, 101, 101));
    // Cell 8 is column 1 of row 1. Both offsets are 100, so its first pixels lie on the last ones
    // of its neighbours.
    EXPECT_EQ(CalendarMonthView::cellFrame(101, 101, 8), QRect(100, 100, 101, 101));
    // Columns 5-6 of row 2, display row 3: two cells less 3 pixels, 32 pixels into the row.
    EXPECT_EQ(CalendarMonthView::eventFrameRect(101, 101, 5, 6, 2, 3), QRect(502, 232, 197, 20));
    // A period without a free row lies far below any grid.
    EXPECT_GT(CalendarMonthView::eventFrameRect(101, 101, 0, 0, 0, 2147483647).top(), 100000);
}

TEST(MonthView, WeekPiecesOfPeriods)
{
    // A period is cut at the end of a week and at the borders of the month, and what remains in a
    // week becomes one piece. A period outside the month, or one that ends before it starts, gives
    // no pieces.
    struct Case {
        const char* what;
        QDate start;
        QDate end;
        // A piece holds its first and last column, its week row, and the shapes of its start and
        // end: 1 for a real end of the period, 2 for a cut. Saturday 6 to Tuesday 9 March gives
        // columns 5-6 of row 0, cut at the end, and columns 0-1 of row 1, cut at the start.
        QList<Division> pieces;
    };
    // March 2021 starts on a Monday: the 6th is a Saturday.
    const QList<Case> cases {
        { "Saturday to Tuesday", QDate(2021, 3, 6), QDate(2021, 3, 9),
          { Division(5, 6, 0, 1, 2), Division(0, 1, 1, 2, 1) } },
        { "one day mid-week", QDate(2021, 3, 17), QDate(2021, 3, 17), { Division(2, 2, 2, 1, 1) } },
        { "from the month before into the next", QDate(2021, 2, 20), QDate(2021, 4, 2),
          { Division(0, 6, 0, 2, 2), Division(0, 6, 1, 2, 2), Division(0, 6, 2, 2, 2), Division(0, 6, 3, 2, 2),
            Division(0, 2, 4, 2, 2) } },
        { "ends on the last Sunday", QDate(2021, 3, 22), QDate(2021, 3, 28), { Division(0, 6, 3, 1, 1) } },
        { "another month", QDate(2021, 4, 1), QDate(2021, 4, 3), {} },
        { "end before start", QDate(2021, 3, 9), QDate(2021, 3, 6), {} },
    };
    const CalendarMonthViewObjectPtr march = month(2021, 3);
    march->setItemWidth(101);
    march->setItemHeight(101);
    for (const Case& c : cases)
        EXPECT_EQ(CalendarMonthView::makeEventDivisionInfoArray(*march, c.start, c.end), c.pieces) << c.what;
}

TEST(MonthView, HitTestingOfCellsAndBars)
{
    CalendarMonthView view(nullptr, nullptr, month(2021, 3));
    // This width gives cells of 101 pixels, 100 apart, on which the points below are worked out.
    view.setWidth(705);
    view.createItems();
    // 31 days from a Monday need 5 rows, so 35 cells, the last 4 of them blank.
    EXPECT_EQ(view.itemCount(), 35);
    EXPECT_EQ(view.indexOfPoint(QPoint(50, 50), false), 0);
    // x 150 is column 1 and y 250 is row 2, so cell 2 * 7 + 1 = 15.
    EXPECT_EQ(view.indexOfPoint(QPoint(150, 250), false), 15);
    // With the second argument false a point beside the grid hits no cell; with true, as below, it
    // is moved to the nearest one.
    EXPECT_EQ(view.indexOfPoint(QPoint(-3, 50), false), -1);
    EXPECT_EQ(view.indexOfPoint(QPoint(800, 50), false), -1);
    bool over = false;
    EXPECT_EQ(view.indexOfPoint(QPoint(800, 50), true, &over), 6);
    EXPECT_TRUE(over);
    // Below the grid the last row is taken, here cell 28 in column 0. The flag tells of a point
    // past the right edge, not below the grid, and it has to be set back to false from the call
    // before.
    EXPECT_EQ(view.indexOfPoint(QPoint(50, 5000), true, &over), 28);
    EXPECT_FALSE(over);
    // The origin lies one pixel inside the cell's shared border: cell 15 begins at (100, 200).
    EXPECT_EQ(view.itemOriginTopAtPoint(QPoint(150, 250)), QPoint(101, 201));
    // The rectangle touches days 2-3 and 9-10 (cells 1-2 and 8-9).
    EXPECT_EQ(view.indexSetOfRect(QRect(120, 40, 100, 100), true), (std::set<qint32> { 1, 2, 8, 9 }));

    // A bar's ends: only a real end (shape 1) is grabbed, in its 7-pixel zone.
    CalendarEventLabelView bar;
    bar.setFrame(QRect(502, 232, 197, 20));
    bar.setStartEdgeShape(1);
    bar.setEndEdgeShape(2);
    // The bar covers x 502 to 698, so its grab zones are 502-508 and 692-698. 505 lies in the
    // first and 696 in the second, but the second belongs to a cut end.
    EXPECT_EQ(bar.edgeAtPoint(QPoint(505, 240)), CalendarEventLabelView::kStartEdge);
    EXPECT_EQ(bar.edgeAtPoint(QPoint(696, 240)), CalendarEventLabelView::kNoEdge);
    bar.setStartEdgeShape(2);
    EXPECT_EQ(bar.edgeAtPoint(QPoint(505, 240)), CalendarEventLabelView::kNoEdge);
    // The drawn bar is 3 pixels lower at the top and 3 shorter at the bottom than its frame: 232 +
    // 3 = 235 and 20 - 6 = 14.
    EXPECT_EQ(bar.drawFrame(), QRect(502, 235, 197, 14));
    // A long name stays centred inside the end zones.
    EXPECT_EQ(bar.textFrame(1000), QRect(7, 0, 183, 20));
    EXPECT_EQ(bar.textFrame(41), QRect(78, 0, 41, 20));
}

// A stack of March, April and May 2021, so that a month m has the index m - 3. The helpers give
// days as "M/d" texts, which is enough because the tests that use them stay within one year.
class MonthStack : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<CalendarMonthViewObjectPtr> months;
        // The months are given the stack they belong to, so selection and focus changes in one of
        // them reach the others through it.
        for (int m = 3; m <= 5; ++m)
            months.push_back(CalendarMonthViewObject::create(2021, m, &stack));
        // Tall enough for all three months at once, so the moves can be tested without scrolling.
        // The test of scrolling makes the stack smaller itself.
        stack.resize(720, 3000);
        stack.show();
        stack.addObjects(months);
        // click() works on month views, so these must exist before a test starts.
        stack.virtualizingSubviews();
    }

    // Selects a day alone and focuses it, as a click does.
    void click(int m, int day)
    {
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its own
        // checks.
        CalendarMonthView* view = stack.monthViewAtIndex(m - 3);
        ASSERT_NE(view, nullptr);
        stack.setFocusedMonthIndex(m - 3);
        view->selectAtIndex(view->monthObject()->indexAtDay(day), false, false);
    }
    // Keeps the order of selectedDates(), so comparing the lists also checks that the days come in
    // calendar order over the months.
    QStringList selected() const
    {
        QStringList days;
        for (const QDate& d : stack.selectedDates())
            days << d.toString(QStringLiteral("M/d"));
        return days;
    }
    // Without a focused day the date is invalid and the text empty.
    QString focus() const { return stack.focusDate().toString(QStringLiteral("M/d")); }

    CalendarGroupStackView stack;
};

TEST_F(MonthStack, ArrowsCrossMonthBorders)
{
    // Guards the fixture: the moves below need all three months and a view for the last.
    ASSERT_EQ(stack.count(), 3);
    ASSERT_NE(stack.monthViewAtIndex(2), nullptr);
    click(3, 31);
    stack.moveRight();
    // The selection has to leave March as April takes it; a 3/31 left behind would show in the
    // list.
    EXPECT_EQ(selected(), QStringList { QStringLiteral("4/1") });
    EXPECT_EQ(focus(), QStringLiteral("4/1"));
    // Back over the border, then Shift+Right extends from the anchor on 31 March.
    stack.moveLeft();
    stack.moveRightAndModifySelection();
    EXPECT_EQ(selected(), (QStringList { QStringLiteral("3/31"), QStringLiteral("4/1") }));
    EXPECT_EQ(focus(), QStringLiteral("4/1"));

    click(5, 3);
    // The same weekday one week earlier: Monday 3 May goes to Monday 26 April, although May's
    // first row has no Monday cell with a day in it.
    stack.moveUp();
    EXPECT_EQ(selected(), QStringList { QStringLiteral("4/26") });
    click(4, 28);
    // Wednesday 28 April plus 7 days is 5 May, in May's second row.
    stack.moveDown();
    EXPECT_EQ(selected(), QStringList { QStringLiteral("5/5") });
    // Inside a month the plain arrows stay in it.
    click(4, 14);
    stack.moveLeft();
    EXPECT_EQ(selected(), QStringList { QStringLiteral("4/13") });
}

TEST_F(MonthStack, CtrlMovesTheFocusAndShiftCtrlAddsTheDay)
{
    click(4, 1);
    stack.commandLeftKey();
    // Ctrl moves the focus over the border and leaves the selection on 1 April, so focus and
    // selection lie in different months here.
    EXPECT_EQ(focus(), QStringLiteral("3/31"));
    EXPECT_EQ(selected(), QStringList { QStringLiteral("4/1") });
    // Clicked again, because the focus left 1 April in the step before.
    click(4, 1);
    stack.shiftCommandLeftKey();
    EXPECT_EQ(focus(), QStringLiteral("3/31"));
    // Shift+Ctrl adds the day reached and keeps the one it came from.
    EXPECT_EQ(selected(), (QStringList { QStringLiteral("3/31"), QStringLiteral("4/1") }));
    // Inside the month Shift+Ctrl+Right grows the selection by one day.
    click(4, 10);
    stack.shiftCommandRightKey();
    EXPECT_EQ(selected(), (QStringList { QStringLiteral("4/10"), QStringLiteral("4/11") }));
    // At the stack's last day nothing moves.
    click(5, 31);
    stack.moveRight();
    EXPECT_EQ(selected(), QStringList { QStringLiteral("5/31") });
}

TEST_F(MonthStack, RangesOverSeveralMonthsAndStackIndexes)
{
    click(3, 28);
    CalendarMonthViewObjectPtr may = stack.objectAtIndex(2);
    // The range ends in May while the selection began in March. Cell 0 of May 2021 is blank, as
    // the 1st is a Saturday, so selecting from there must not add a day.
    may->selectOfRange(0, may->indexAtDay(3), false, may->indexAtDay(3), false);
    const QList<QDate> dates = stack.selectedDates();
    // 28 to 31 March, the whole of April, which no call here names, and 1 to 3 May: 37 days.
    ASSERT_EQ(dates.size(), 4 + 30 + 3);
    EXPECT_EQ(dates.first(), QDate(2021, 3, 28));
    EXPECT_EQ(dates.last(), QDate(2021, 5, 3));
    EXPECT_EQ(focus(), QStringLiteral("5/3"));

    EXPECT_EQ(stack.indexAtYear(2021, 4), 1);
    // A month outside the stack gives -1, whether it lies after or before, and not the nearest
    // one.
    EXPECT_EQ(stack.indexAtYear(2021, 6), -1);
    EXPECT_EQ(stack.indexAtYear(2020, 12), -1);
    // Three months in front move the focus with them; dropping them clears it again.
    std::vector<CalendarMonthViewObjectPtr> earlier;
    for (const QDate& first : { QDate(2020, 12, 1), QDate(2021, 1, 1), QDate(2021, 2, 1) })
        earlier.push_back(CalendarMonthViewObject::create(first.year(), first.month(), &stack));
    const int focused = stack.focusedMonthIndex();
    stack.insertObjectsToFirst(earlier);
    // The focus is kept as an index, so it has to move when months come or go in front: May goes
    // from 2 to 5, and back to 0 once five months are dropped.
    EXPECT_EQ(stack.focusedMonthIndex(), focused + 3);
    EXPECT_EQ(stack.indexAtYear(2021, 3), 3);
    stack.removeObjectsToFirst(5);
    EXPECT_EQ(stack.indexAtYear(2021, 5), 0);
    EXPECT_EQ(stack.focusedMonthIndex(), 0);
    // The selected days of March and April go with their months, and 1 to 3 May remain.
    EXPECT_EQ(stack.selectedDates().size(), 3);
}

TEST_F(MonthStack, KeysReachTheirMoves)
{
    // The event goes straight to the stack and is handled before the call returns, so the test
    // does not depend on which window has the keyboard.
    auto press = [this](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&stack, &event);
    };
    click(4, 1);
    press(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(focus(), QStringLiteral("3/31"));
    EXPECT_EQ(selected(), QStringList { QStringLiteral("4/1") });
    // The focus stood on 31 March with the selection on 1 April, so this step brings it back over
    // the border.
    press(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(focus(), QStringLiteral("4/1"));
    press(Qt::Key_Down);
    EXPECT_EQ(selected(), QStringList { QStringLiteral("4/8") });
    press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (QStringList { QStringLiteral("4/8"), QStringLiteral("4/9") }));
    // Up counts from the focus on 9 April, not from the anchor on the 8th: 9 - 7 = 2.
    press(Qt::Key_Up);
    EXPECT_EQ(selected(), QStringList { QStringLiteral("4/2") });
    press(Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A takes the 30 days of the focused month, not those of the whole stack.
    EXPECT_EQ(stack.selectedDates().size(), 30);
}

TEST(MonthMenus, EnablingTable)
{
    using State = CalendarGroupViewController::MenuState;
    const State none;
    // The states differ in few fields, so a changed answer points to its cause: emptyDays differs
    // from days in the third flag and the count, and loses Remove and Print but keeps Open.
    const State days { true, false, true, true, 3 };
    const State emptyDays { true, false, false, true, 0 };
    const State bar { false, true, false, false, -1 };
    // Here the fourth flag is off, and with it goes registering an event, while Remove and Print
    // stay enabled.
    const State full { true, false, true, false, 2 };
    struct Case {
        int tag;
        // The expected answers, in the order of the five states above.
        bool none, days, emptyDays, bar, full;
    };
    const Case cases[] = {
        { Tag::kTagOpen, false, true, true, true, true },
        { Tag::kTagRename, false, false, false, true, false },
        { Tag::kTagRemove, false, true, false, true, true },
        { Tag::kTagPrint, false, true, false, false, true },
        { Tag::kTagSelectAll, true, true, true, false, true },
        { Tag::kTagEventHide, true, true, true, false, true },
        { Tag::kTagRegistEvent, false, true, true, false, false },
        { Tag::kTagFavorite, false, true, true, false, true },
        { Tag::kTagFavorite0 + 5, false, true, true, false, true },
        { Tag::kTagOcr, false, false, false, false, false },
        { Tag::kTagSortDate, true, true, true, true, true },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalendarGroupViewController::isMenuItemEnabled(c.tag, none), c.none) << c.tag;
        EXPECT_EQ(CalendarGroupViewController::isMenuItemEnabled(c.tag, days), c.days) << c.tag;
        EXPECT_EQ(CalendarGroupViewController::isMenuItemEnabled(c.tag, emptyDays), c.emptyDays) << c.tag;
        EXPECT_EQ(CalendarGroupViewController::isMenuItemEnabled(c.tag, bar), c.bar) << c.tag;
        EXPECT_EQ(CalendarGroupViewController::isMenuItemEnabled(c.tag, full), c.full) << c.tag;
    }
}

TEST(ControlBar, ZoomStepsSnapToTensWithinTheRange)
{
    struct Case {
        double value, out, in;
    };
    // A value between two tens goes to the nearer end of its step in the direction asked, and a
    // value on a ten goes a whole step: 35 gives 30 and 40, 30 gives 20 and 40. At 0 and 100 it
    // stays.
    const Case cases[] = { { 35, 30, 40 }, { 30, 20, 40 }, { 100, 90, 100 }, { 0, 0, 10 }, { 4, 0, 10 }, { 96, 90, 100 } };
    for (const Case& c : cases) {
        // The second argument is the limit in the direction of the zoom, the lower end here and
        // the upper one for zoomIn(); the third is the step.
        EXPECT_EQ(CalendarControlViewController::zoomOut(c.value, 0, 10), c.out) << c.value;
        EXPECT_EQ(CalendarControlViewController::zoomIn(c.value, 100, 10), c.in) << c.value;
    }
}

TEST(JumpControl, DatesAreClampedIntoTheRange)
{
    struct Case {
        Jump::Date asked, start, end, shown;
    };
    // Day 0 stands for a range by months, without a day.
    const Jump::Date monthStart { 2008, 4, 0 };
    const Jump::Date monthEnd { 2011, 6, 0 };
    const Jump::Date dayStart { 2011, 5, 3 };
    const Jump::Date dayEnd { 2011, 6, 20 };
    // The month is brought into 1-12 first, without carrying into the year: month 13 of 2010 is
    // December 2010, not January 2011. The day is cut to the length of its month, so 31 February
    // gives the 29th in 2012 and the 28th in 2011. A date outside the range becomes the nearer
    // end, with that end's day.
    const Case cases[] = {
        { { 2010, 13, 1 }, monthStart, monthEnd, { 2010, 12, 1 } },
        { { 2010, 0, 1 }, monthStart, monthEnd, { 2010, 1, 1 } },
        { { 1990, 5, 1 }, monthStart, monthEnd, monthStart },
        { { 2011, 6, 1 }, monthStart, monthEnd, monthEnd },
        { { 2012, 2, 31 }, { 2008, 1, 1 }, { 2013, 1, 1 }, { 2012, 2, 29 } },
        { { 2011, 2, 31 }, { 2008, 1, 1 }, { 2013, 1, 1 }, { 2011, 2, 28 } },
        { { 2011, 6, 21 }, dayStart, dayEnd, dayEnd },
        { { 2011, 5, 2 }, dayStart, dayEnd, dayStart },
    };
    for (const Case& c : cases) {
        const Jump::Date shown = Jump::clampedDate(c.asked, c.start, c.end);
        EXPECT_EQ(shown, c.shown) << c.asked.year << "-" << c.asked.month << "-" << c.asked.day;
    }
    // 20 June in the day range: year and month cannot grow, the day button still can.
    const Jump::ButtonStates last = Jump::buttonStates(dayEnd, dayStart, dayEnd);
    EXPECT_FALSE(last.incYear);
    EXPECT_FALSE(last.incMonth);
    EXPECT_TRUE(last.incDay);
    EXPECT_TRUE(last.decMonth);
    // The month buttons never cross a year.
    EXPECT_FALSE(Jump::buttonStates({ 2009, 12, 0 }, monthStart, monthEnd).incMonth);
    // In January the month button is off although earlier months lie in the range; the year button
    // leads there.
    EXPECT_FALSE(Jump::buttonStates({ 2009, 1, 0 }, monthStart, monthEnd).decMonth);
    EXPECT_TRUE(Jump::buttonStates({ 2009, 1, 0 }, monthStart, monthEnd).decYear);

    // The control itself tells its delegate the clamped date.
    struct Delegate : ICalendarJumpControlDelegate {
        // Keeps the latest date told. The delegate is declared before the control, so it outlives
        // it.
        void jumpControlDidDateChange(Jump*, int y, int m, int d) override { last = { y, m, d }; }
        void jumpControlDidViewChange(Jump*) override { }
        Jump::Date last;
    } delegate;
    Jump control;
    control.setDelegate(&delegate);
    // Years and months are set apart, each call with the start and the end: together April 2008 to
    // June 2011.
    control.setStartYear(2008, 2011);
    control.setStartMonth(4, 6);
    control.jumpToYear(2012, 1, 0);
    // January 2012 lies after the range, so its end is told, not the date asked for.
    EXPECT_EQ(delegate.last, monthEnd);
    control.jumpToYear(2009, 13, 0);
    EXPECT_EQ(delegate.last.month, 12);
}

TEST(PrimaryImages, OnlyTheLatestPathIsShownAndDecodedOnce)
{
    QTemporaryDir dir;
    const QString red = dir.filePath(QStringLiteral("red.png"));
    const QString blue = dir.filePath(QStringLiteral("blue.png"));
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(red));
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(blue));

    CalendarPrimaryImageQueue queue;
    CalendarDayViewController cell;
    cell.setPrimaryImageQueue(&queue);
    // Holds the queue back so that both requests are made before any decoding. Otherwise the red
    // picture might be decoded first and the count below would depend on timing.
    queue.setSuspended(true);
    cell.createDay(5, red, 2);
    cell.setPrimaryImagePath(blue);
    queue.setSuspended(false);
    // The picture comes from the queue while events are processed, so the test has to run the
    // event loop.
    ASSERT_TRUE(spinUntil([&] { return !cell.primaryImage().isNull(); }));
    // The 640 x 480 file ends as a square of 288 pixels. The colour at its centre tells which of
    // the two files was shown.
    EXPECT_EQ(cell.primaryImage().size(), QSize(288, 288));
    EXPECT_EQ(cell.primaryImage().pixelColor(144, 144), QColor(Qt::blue));
    // The superseded decode never ran.
    EXPECT_EQ(queue.decodedCount(), 1u);
    // The same path again decodes nothing; a path seen before comes from the cache.
    cell.setPrimaryImagePath(blue);
    cell.setPrimaryImagePath(QString());
    EXPECT_FALSE(cell.hasPrimaryImage());
    cell.setPrimaryImagePath(blue);
    // Checked without running the event loop: a picture from the cache is there as soon as the
    // path is set.
    EXPECT_FALSE(cell.primaryImage().isNull());
    EXPECT_EQ(queue.decodedCount(), 1u);

    // A missing or hidden file ends in the failed look, still with its picture area.
    const QString hidden = dir.filePath(QStringLiteral(".hidden.png"));
    // This is a readable picture, so nothing but its name with a leading dot can make it fail.
    ASSERT_TRUE(image.save(hidden));
    for (const QString& path : { dir.filePath(QStringLiteral("missing.png")), hidden }) {
        CalendarDayViewController failed;
        failed.setPrimaryImageQueue(&queue);
        failed.createDay(7, path, 1);
        ASSERT_TRUE(spinUntil([&] { return failed.failedPrimaryImage(); })) << path.toStdString();
        EXPECT_FALSE(failed.imageRect(QSize(101, 101)).isEmpty());
    }
}

// A screen of days decodes its pictures side by side: while one decode is under way, the
// next one starts. Each operation here waits (up to 3 s) until another runs beside it.
TEST(PrimaryImages, DecodesRunSideBySide)
{
    // Shared by both operations under the mutex: how many are in main() now, and the most that
    // were there at once.
    struct Together {
        std::mutex mutex;
        std::condition_variable changed;
        int inside = 0;
        int most = 0;
    } together;
    class WaitingOperation : public PrimaryImageOperation {
    public:
        WaitingOperation(Together* together) : PrimaryImageOperation(QStringLiteral("waiting.png")), m_together(together) {}
        void main() override
        {
            std::unique_lock<std::mutex> lock(m_together->mutex);
            m_together->most = std::max(m_together->most, ++m_together->inside);
            m_together->changed.notify_all();
            // Waits on the highest count, not the present one. Otherwise the first operation could
            // leave before the second looked, and the second would wait out its time. If decodes
            // run one after another, the wait ends after 3 seconds and the count stays at 1, so
            // the test fails without hanging.
            m_together->changed.wait_for(lock, std::chrono::seconds(3), [this] { return m_together->most >= 2; });
            --m_together->inside;
        }

    private:
        Together* m_together;
    };
    CalendarPrimaryImageQueue queue;
    for (int i = 0; i < 2; ++i)
        queue.addOperation(std::make_shared<WaitingOperation>(&together));
    // The operations hold a plain pointer to a local of this test, so they must have ended before
    // it goes.
    queue.waitUntilAllOperationsAreFinished();
    std::lock_guard<std::mutex> lock(together.mutex);
    EXPECT_EQ(together.most, 2);
}

// A day's picture whose read does not return (a photo on a share that went away) does not hold
// the month stack's end: its queue goes without it, and the decode, when it ends at last,
// reaches no day.
TEST(PrimaryImages, AQueueGoesWithoutWaitingForAReadThatDoesNotReturn)
{
    // Kept by shared pointer in the test and in the operation, because the operation goes on using
    // it after its queue is gone.
    struct Held {
        std::mutex mutex;
        std::condition_variable changed;
        bool started = false;
        bool released = false;
        bool ended = false;
    };
    class HeldOperation : public PrimaryImageOperation {
    public:
        explicit HeldOperation(std::shared_ptr<Held> held) : PrimaryImageOperation(QStringLiteral("held.png")), m_held(std::move(held)) {}
        void main() override
        {
            std::unique_lock<std::mutex> lock(m_held->mutex);
            m_held->started = true;
            m_held->changed.notify_all();
            // The wait gives up the mutex, so the test can lock it and set released. There is no
            // time limit: this read ends when the test lets it.
            m_held->changed.wait(lock, [this] { return m_held->released; });
            m_held->ended = true;
            m_held->changed.notify_all();
        }

    private:
        std::shared_ptr<Held> m_held;
    };
    // Counts the notices of a finished picture, which must stay at 0.
    class Day : public IPrimaryImageOperationDelegate {
    public:
        void primaryImageOperationDidEnd(PrimaryImageOperation*) override { ++ends; }
        int ends = 0;
    } day;
    const auto held = std::make_shared<Held>();
    auto operation = std::make_shared<HeldOperation>(held);
    operation->setDelegate(&day);
    auto queue = std::make_unique<CalendarPrimaryImageQueue>();
    queue->addOperation(operation);
    {
        std::unique_lock<std::mutex> lock(held->mutex);
        // The decode must be under way before the queue goes; one that had not started could
        // simply be dropped, and nothing would be shown.
        ASSERT_TRUE(held->changed.wait_for(lock, std::chrono::seconds(30), [&] { return held->started; }));
    }
    QElapsedTimer waited;
    waited.start();
    // The read is released only after this line, so a queue that waited for it here would not come
    // back.
    queue.reset();
    EXPECT_LT(waited.elapsed(), 5000) << "the queue waited for the read";
    {
        std::unique_lock<std::mutex> lock(held->mutex);
        // Lets the read finish and waits for its end, so that a late notice has its chance to be
        // sent before the count is checked.
        held->released = true;
        held->changed.notify_all();
        ASSERT_TRUE(held->changed.wait_for(lock, std::chrono::seconds(30), [&] { return held->ended; }));
    }
    // A notice posted to this thread's event loop would arrive in these rounds.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(day.ends, 0) << "a gone queue told a day of its picture";
}

// The stack shorter than a month: a move into the next or previous month shows the day reached.
TEST_F(MonthStack, AMoveOverAMonthBorderShowsTheDayReached)
{
    // Less than the height of a month, so a day in a neighbouring month can lie outside the
    // viewport.
    stack.resize(720, 300);
    QApplication::processEvents();
    const auto wholeOnScreen = [this](int m, int day) {
        CalendarMonthView* view = stack.monthViewAtIndex(m - 3);
        // No view for the month means that its day is not on the screen either.
        if (!view)
            return false;
        const QRect cell = view->frameOfIndex(view->monthObject()->indexAtDay(day));
        // The cell's frame counts from the top of its month view, so the month's place in the
        // stack is added before it is compared with the scroll offset.
        const int top = stack.originTopAtIndex(m - 3) + stack.offsetHeight() + cell.top();
        // Both the top and the bottom edge must lie in the viewport; a cell cut off at either side
        // does not count.
        return top >= stack.scrollOffset() && top + cell.height() <= stack.scrollOffset() + stack.viewport()->height();
    };
    // 31 March 2021 lies in its month's last row.
    stack.displayTo(2021, 4);
    click(4, 1);
    stack.moveLeft();
    ASSERT_EQ(selected(), QStringList { QStringLiteral("3/31") });
    EXPECT_TRUE(wholeOnScreen(3, 31));
    // Scrolls back to April, so that Ctrl+Left has to bring 31 March into view by itself and does
    // not profit from the move before.
    stack.displayTo(2021, 4);
    click(4, 1);
    stack.commandLeftKey();
    ASSERT_EQ(focus(), QStringLiteral("3/31"));
    EXPECT_TRUE(wholeOnScreen(3, 31));
    // And back: 1 April in the first row.
    stack.moveRight();
    // The focus was left on 31 March by Ctrl+Left, so the plain arrow starts there and not from
    // the selected 1 April.
    EXPECT_TRUE(wholeOnScreen(4, 1));
}
