// The calendar's screens on a real catalog, in windows: the month stack with its day pictures
// and event bars, dragging an event's end (the period and its files in the catalog follow),
// the day detail with its groups, sorting and renaming, and the event list. Each window test
// saves its screenshot as calendar-<mode>.png in the working folder.
#include "catalog/db/tests/CatalogFixtures.h"

#include "addons/calendar/catalog/CalendarDBManager.h"
#include "addons/calendar/controller/CalendarDetailViewController.h"
#include "addons/calendar/controller/CalendarEventDetailViewController.h"
#include "addons/calendar/controller/CalendarEventGroupViewController.h"
#include "addons/calendar/controller/CalendarGroupViewController.h"
#include "addons/calendar/controller/CalendarViewController.h"
#include "addons/calendar/model/CalendarEventCategories.h"
#include "addons/calendar/model/CalendarEventCategory.h"
#include "addons/calendar/util/CalendarDays.h"
#include "addons/calendar/util/CalendarUtility.h"
#include "addons/calendar/views/PrimaryImageOperation.h"
#include "addons/calendar/views/CalendarGroupStackView.h"
#include "addons/calendar/views/CalendarMainViewController.h"
#include "addons/calendar/views/CalendarMonthView.h"

#include "catalog/db/CORVEXHelper.h"
#include "common/contract/IDiraVudeInfoView.h"
#include "common/contract/IDiraVudeInterface.h"
#include "common/ui/AlertPanel.h"
#include "common/ui/tests/ModalHelper.h"
#include "addons/calendar/util/CalendarViewAlert.h"
#include "controls/collection/GXCollectionView.h"
#include "controls/collection/GXDragPayload.h"
#include "controls/collection/GXThumbnailCollectionViewItem.h"
#include "controls/collection/GXThumbnailCacheManager.h"
#include "platform/core/TemporaryFolder.h"
#include "platform/testsupport/TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

using namespace fixtures;

namespace {

// Runs the event loop in slices of up to 10 ms until `done` holds or `ms` milliseconds have
// passed. The condition is asked once more at the end, so a change made by the last slice still
// counts. A timeout gives false, so a caller can wrap the wait in an expectation instead of
// hanging the run.
bool spinUntil(const std::function<bool()>& done, int ms = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Reads an event's periods back from the catalog rather than from a hub, so a test sees what was
// stored and not what a view has cached. Days are written without leading zeros: 2 May to 5 May
// gives "5/2-5/5". A null master gives an empty list, which fails the caller's comparison instead
// of crashing.
QStringList periodsOf(quint32 masterId)
{
    QStringList out;
    const CalendarEventMasterObjectPtr master =
        CalendarDBManager::calendarEventMasterObject(CalendarDBManager::getEventMasterObjectFromId(masterId));
    // Because one branch is a fresh list, the conditional yields a temporary, and the range-for
    // keeps that temporary alive for the whole loop.
    for (const CalendarEventSubObjectPtr& p : master ? master->eventSubObjectArray() : CalendarEventSubObjectList())
        out << CalendarDays::localDay(p->startDate()).toString(QStringLiteral("M/d")) + QStringLiteral("-")
                + CalendarDays::localDay(p->endDate()).toString(QStringLiteral("M/d"));
    return out;
}

// Base of the window tests. Today is pinned to 15 June 2011 so that results do not depend on the
// day of the run, and the thumbnail cache is up before a view can ask for a picture. The catalog
// fixture is set up first and torn down last, so what is added here lives inside its lifetime.
class CalendarScreens : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        setPreferences(true);
        CalendarDays::setFixedToday(QDate(2011, 6, 15));
        GXThumbnailCacheManager::initialize(platform::TemporaryFolder::path(), qint64(16) << 20);
    }
    void TearDown() override
    {
        GXThumbnailCacheManager::uninitialize();
        // The fixed day is static state that outlives the fixture. Handing over a null date keeps
        // 15 June 2011 from staying in force for tests that run later in the same process.
        CalendarDays::setFixedToday(QDate());
        CatalogTest::TearDown();
    }
    // One photo per listed day (noon), registered; paths in order.
    QStringList photos(const QList<QDate>& days)
    {
        QStringList paths;
        // Files are numbered in the order of the list, s00.jpg, s01.jpg and so on, so index 2 of
        // the result is s02.jpg. A day listed twice gives two separate files.
        int n = 0;
        for (const QDate& d : days) {
            ExifFields exif;
            // EXIF writes dates with colons, as in "2011:05:07 12:00:00". A photo taken at noon
            // stays on its day under a time-zone shift of less than twelve hours either way.
            exif.dateTimeOriginal = d.toString(QStringLiteral("yyyy:MM:dd")) + QStringLiteral(" 12:00:00");
            const QString path = libraryFile(QStringLiteral("s%1.jpg").arg(n++, 2, 10, QLatin1Char('0')));
            // An EXPECT and not an ASSERT, because the fatal googletest macros return without a
            // value and so do not compile in a function that returns a list. The same holds for
            // event() below.
            EXPECT_TRUE(writeJpeg(path, 64, 48, exif));
            paths << path;
        }
        registerAndSense();
        return paths;
    }
    // Registers an event with one period, where `start` and `end` both belong to the event, and
    // returns its master id. Without `files` the event is registered with no linked photos. The id
    // starts at 0, so a failed registration that does not write it gives 0.
    quint32 event(const QString& name, const QDate& start, const QDate& end, const QStringList& files = {})
    {
        quint32 id = 0;
        EXPECT_EQ(CalendarDBManager::registerEvent(1, 0, name, QColor(200, 0, 0), QString(), QString(),
                                                   { CalendarDays::range(start, end) }, files, &id),
                  kStatusOK);
        return id;
    }
    // Reduces paths to sorted file names, so comparing two results checks which files are there
    // and ignores both their order and their folder. Duplicates are kept and therefore still
    // count.
    static QStringList names(const QStringList& paths)
    {
        QStringList out;
        for (const QString& path : paths)
            out << QFileInfo(path).fileName();
        out.sort();
        return out;
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so it spans
    // everything the fixture does.
    testsupport::TempHome m_home;
};

// The month stack of a hub, shown on May 2011.
struct MonthScreen {
    // The hub is only borrowed, so it must outlive the screen; the tests declare it first for that
    // reason. The controller is attached before its view is used, and the final processEvents lets
    // pending layout and paint work run before a test asks for cells or bars.
    explicit MonthScreen(CalendarViewController* hub)
    {
        months.initWithController(hub);
        months.view()->resize(900, 760);
        months.view()->show();
        stack()->displayTo(2011, 5);
        QApplication::processEvents();
    }
    CalendarGroupStackView* stack() const { return months.stackView(); }
    // Looks the month up afresh on every call, so no pointer to an earlier view is kept here. The
    // result can be null, which is why tests assert on it before their first use.
    CalendarMonthView* may() const { return stack()->monthViewAtIndex(stack()->indexAtYear(2011, 5)); }
    // The document point at the middle of a May day's cell.
    QPoint dayPoint(int day) const
    {
        const int index = stack()->indexAtYear(2011, 5);
        // A day number is not a cell index, because the grid starts on a weekday. With Monday in
        // column 0, 1 May 2011 is a Sunday and falls in column 6, so the month object has to
        // translate.
        const QRect cell = may()->frameOfIndex(may()->monthObject()->indexAtDay(day));
        // The cell's rectangle is relative to its month view. Adding the side margin and the
        // month's top in the stack turns it into a document point, the form draggingEvent() is
        // given below. The scroll offset is not taken off here; a caller that wants a point on
        // screen subtracts it.
        return cell.center() + QPoint(CalendarGroupStackView::kSideMargin,
                                      stack()->originTopAtIndex(index) + stack()->offsetHeight());
    }
    // The first bar of May in its name field, which has the keyboard; null when it does not.
    QLineEdit* renameFirstBar()
    {
        // A widget gets keyboard focus only in the active window, so the window is made active
        // before the rename starts. Without this the wait for focus below could run out.
        months.view()->activateWindow();
        QApplication::setActiveWindow(months.view());
        if (may()->eventItems().empty())
            return nullptr;
        // rename() takes no argument and works on the focused event, so the bar has to be selected
        // and focused first.
        stack()->setSelectAndFocusEventItem(may()->eventItems()[0]->calendarEventItemInfo());
        stack()->rename();
        // The field is found by its object name among the viewport's children, so that name is
        // part of what these tests rely on. A missing field and one that gets no focus within
        // three seconds both come back as null.
        auto* field = stack()->viewport()->findChild<QLineEdit*>(QStringLiteral("eventRenameField"));
        return field && spinUntil([&] { return field->hasFocus(); }) ? field : nullptr;
    }
    CalendarGroupViewController months;
};

} // namespace

// A FIFO under a picture's name gives no cover picture and an event icon without a picture,
// and neither reader waits at it for a writer.
TEST(CalendarPictures, AFifoNamedLikeAPictureIsNotReadAndNotWaitedFor)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("photo.jpg"));
    // Opening a FIFO for reading normally blocks until something opens it for writing, so a reader
    // that treats it as an ordinary picture file would hang. The trap records whether that
    // happened.
    testsupport::FifoTrap trap(fifo, 2000);
    ASSERT_TRUE(trap.made());
    EXPECT_TRUE(PrimaryImageOperation::decodePrimaryImage(fifo, QSize(64, 48)).isNull());
    // The second path names a file that is never created, in the same folder and with the same
    // colour. Equal icons therefore mean that the FIFO contributed no picture.
    EXPECT_EQ(CalendarUtility::thumbnailNodeIcon(fifo, Qt::red),
              CalendarUtility::thumbnailNodeIcon(dir.filePath(QStringLiteral("gone.jpg")), Qt::red));
    // Asked last, so the answer covers the cover picture reader as well as the icon reader.
    EXPECT_FALSE(trap.readerWaited());
}

// Checks the month in two ways: first through the day cells and bar objects, then through the
// pixels of a screenshot, so that correct data drawn in the wrong place also fails.
TEST_F(CalendarScreens, MonthStackShowsPicturesAndEventBars)
{
    photos({ QDate(2011, 5, 7), QDate(2011, 5, 7), QDate(2011, 5, 20) });
    // Friday 6 to Monday 9 May: two bars, cut at the week's end.
    event(QStringLiteral("Trip"), QDate(2011, 5, 6), QDate(2011, 5, 9));
    CalendarViewController hub(nullptr);
    MonthScreen screen(&hub);
    ASSERT_NE(screen.may(), nullptr);
    CalendarDayViewController* seventh = screen.may()->itemAtDay(7);
    ASSERT_NE(seventh, nullptr);
    EXPECT_EQ(seventh->imageCount(), 2);
    // The number of images is there at once, but the picture itself may arrive later through the
    // event loop, so this waits for it. The screenshot below needs it to be loaded.
    EXPECT_TRUE(spinUntil([&] { return !seventh->primaryImage().isNull(); }));
    EXPECT_FALSE(screen.may()->itemAtDay(8)->hasPrimaryImage());

    // A reference to the month's own list. The bars are read again through it further down, so
    // nothing in between may rebuild them.
    const auto& bars = screen.may()->eventItems();
    ASSERT_EQ(bars.size(), 2u);
    // Columns count from Monday as 0. Friday 6 May is column 4 and Sunday 8 May column 6, which
    // ends the first bar; Monday 9 May is alone in the next week, so the second bar starts and
    // ends in column 0.
    EXPECT_EQ(bars[0]->startCol(), 4u);
    EXPECT_EQ(bars[0]->endCol(), 6u);
    // The shape value 2 is expected on both sides of the cut: at the end of the first bar here and
    // at the start of the second below.
    EXPECT_EQ(bars[0]->endEdgeShape(), 2u);
    EXPECT_EQ(bars[1]->startCol(), 0u);
    EXPECT_EQ(bars[1]->endCol(), 0u);
    EXPECT_EQ(bars[1]->startEdgeShape(), 2u);

    QApplication::processEvents();
    const QImage shot = screen.months.view()->grab().toImage();
    shot.save(QStringLiteral("calendar-month.png"));
    // The bar's colour and the picture are on screen where the grid puts them.
    const QPoint viewport = screen.stack()->viewport()->mapTo(screen.months.view(), QPoint(0, 0));
    // Takes the bar's centre from month coordinates to document coordinates, subtracts the scroll
    // offset to get a viewport point, and adds the viewport's place in the window, because the
    // screenshot is of the whole view. The sample is then taken 20 pixels to the left of the
    // centre.
    const QPoint barPoint = bars[0]->frame().center()
        + QPoint(CalendarGroupStackView::kSideMargin,
                 screen.stack()->originTopAtIndex(screen.stack()->indexAtYear(2011, 5)) + screen.stack()->offsetHeight()
                     - screen.stack()->scrollOffset())
        + viewport - QPoint(20, 0);
    const QColor bar = shot.pixelColor(barPoint);
    // The event was registered with the colour (200, 0, 0). The wide limits, red above 120 and
    // green below 60, leave room for shading or blending while still telling the bar from a grey
    // or white background. A failure prints the sampled point.
    EXPECT_GT(bar.red(), 120) << barPoint.x() << "," << barPoint.y();
    EXPECT_LT(bar.green(), 60);
    // Samples the same spot, 10 pixels right of and below the centre, in the cells of 7 and 8 May.
    // Only the 7th has a photo, so the two colours must differ.
    const QPoint picture = screen.dayPoint(7) - QPoint(0, screen.stack()->scrollOffset()) + viewport + QPoint(10, 10);
    EXPECT_NE(shot.pixelColor(picture), shot.pixelColor(screen.dayPoint(8) - QPoint(0, screen.stack()->scrollOffset())
                                                        + viewport + QPoint(10, 10)));
}

// Three drags on one event, each starting from the period the one before it stored. Each runs in
// the order start, move, release, and after the release the catalog is asked for the period.
// Photos are one per day from 2 to 6 May, so the linked files show exactly which days the event
// covers.
TEST_F(CalendarScreens, DraggingAnEventEndMovesThePeriodAndItsFiles)
{
    const QStringList paths = photos({ QDate(2011, 5, 2), QDate(2011, 5, 3), QDate(2011, 5, 4), QDate(2011, 5, 5),
                                       QDate(2011, 5, 6) });
    // Only s00 and s01, the photos of 2 and 3 May, are linked at the start. Later files can enter
    // the event only through the drag.
    const quint32 trip = event(QStringLiteral("Trip"), QDate(2011, 5, 2), QDate(2011, 5, 3), paths.mid(0, 2));
    CalendarViewController hub(nullptr);
    MonthScreen screen(&hub);
    ASSERT_NE(screen.may(), nullptr);
    ASSERT_EQ(screen.may()->eventItems().size(), 1u);

    // Grow the end to Thursday 5 May.
    screen.stack()->startDragEvent(*screen.may()->eventItems()[0], CalendarEventLabelView::kEndEdge);
    screen.stack()->draggingEvent(screen.dayPoint(5));
    // During the drag the stack offers its own end date and preview bars. Both are checked before
    // the release, and the preview bars must be gone after it.
    EXPECT_EQ(screen.stack()->dragEventEndDate(), QDate(2011, 5, 5));
    EXPECT_FALSE(screen.may()->dragEvents().empty());
    screen.stack()->endDragEvent();
    EXPECT_EQ(periodsOf(trip), QStringList { QStringLiteral("5/2-5/5") });
    // The first four files are those of 2 to 5 May. The drag has linked s02 and s03 by their day,
    // while s04 of 6 May stays outside.
    EXPECT_EQ(names(CalendarDBManager::getEventFilePathArray(trip)), names(paths.mid(0, 4)));
    EXPECT_TRUE(screen.may()->dragEvents().empty());

    // Shrink the start to 4 May: the files of 2 and 3 May leave the event.
    spinUntil([&] { return screen.may() && screen.may()->eventItems().size() == 1; });
    // The hub works from cached event objects. They are read again and the bars rebuilt from them,
    // so the next drag begins at the stored 2 to 5 May; the bar is fetched only afterwards,
    // because rebuilding can replace the earlier one.
    hub.createCacheEventObjects();
    screen.stack()->showEvents();
    ASSERT_EQ(screen.may()->eventItems().size(), 1u);
    screen.stack()->startDragEvent(*screen.may()->eventItems()[0], CalendarEventLabelView::kStartEdge);
    screen.stack()->draggingEvent(screen.dayPoint(4));
    screen.stack()->endDragEvent();
    EXPECT_EQ(periodsOf(trip), QStringList { QStringLiteral("5/4-5/5") });
    // From index 2, two files: s02 and s03, the photos of 4 and 5 May.
    EXPECT_EQ(names(CalendarDBManager::getEventFilePathArray(trip)), names(paths.mid(2, 2)));

    // Dragging the end before the start leaves the period's first day.
    hub.createCacheEventObjects();
    screen.stack()->showEvents();
    screen.stack()->startDragEvent(*screen.may()->eventItems()[0], CalendarEventLabelView::kEndEdge);
    // The pointer is on 2 May, but the period starts on 4 May. The end date is held at the start,
    // so the result is a one-day period and not a reversed or empty one.
    screen.stack()->draggingEvent(screen.dayPoint(2));
    EXPECT_EQ(screen.stack()->dragEventEndDate(), QDate(2011, 5, 4));
    screen.stack()->endDragEvent();
    EXPECT_EQ(periodsOf(trip), QStringList { QStringLiteral("5/4-5/4") });
}

// The event covers 2 and 3 May and is pulled towards 10 May. The 4th and 5th are free, but the 6th
// already has four other events, so the end stays at the 5th although the pointer has gone past
// it.
TEST_F(CalendarScreens, ADayWithFourOtherEventsStopsTheDrag)
{
    photos({ QDate(2011, 5, 2) });
    const quint32 trip = event(QStringLiteral("Trip"), QDate(2011, 5, 2), QDate(2011, 5, 3));
    for (const char* name : { "A", "B", "C", "D" })
        event(QLatin1String(name), QDate(2011, 5, 6), QDate(2011, 5, 6));
    CalendarViewController hub(nullptr);
    MonthScreen screen(&hub);
    const CalendarEventLabelView* bar = nullptr;
    // With five events in the month the bar is picked by its master id, not by a position in the
    // list. The raw pointer belongs to that list and is good only until the bars are rebuilt.
    for (const auto& item : screen.may()->eventItems()) {
        if (item->eventMasterId() == trip)
            bar = item.get();
    }
    ASSERT_NE(bar, nullptr);
    screen.stack()->startDragEvent(*bar, CalendarEventLabelView::kEndEdge);
    screen.stack()->draggingEvent(screen.dayPoint(10));
    EXPECT_EQ(screen.stack()->dragEventEndDate(), QDate(2011, 5, 5));
    screen.stack()->endDragEvent();
    EXPECT_EQ(periodsOf(trip), QStringList { QStringLiteral("5/2-5/5") });
}

// Runs one day view through grouping, sorting, renaming and jumping. The steps build on each
// other: the descending name order chosen for the sort is still in force when the rename is
// checked.
TEST_F(CalendarScreens, DayDetailGroupsSortsRenamesAndJumps)
{
    const QStringList paths = photos({ QDate(2011, 3, 2), QDate(2011, 3, 2), QDate(2011, 5, 7), QDate(2011, 6, 1) });
    CalendarViewController hub(nullptr);
    CalendarDetailViewController day;
    day.initWithController(&hub);
    day.view()->resize(900, 700);
    day.view()->show();
    QApplication::processEvents();
    GXTitleThumbnailStackView* stack = day.stackView();
    // Four photos on three different days make three groups, in date order: 2 March with two
    // files, 7 May and 1 June.
    ASSERT_EQ(stack->count(), 3);
    EXPECT_EQ(stack->groupAtIndex(1)->object().toDate(), QDate(2011, 5, 7));
    EXPECT_EQ(names(day.displayedPaths()), names(paths));

    // Name, descending: the two files of 2 March swap; the selected photo stays selected.
    day.selectItemAtPath(paths[1]);
    GXContextMenu* menu = day.currentContextMenu();
    // Target and order are set on the menu directly, without its action, so the view has to be
    // reloaded to apply them.
    menu->setSortTarget(CalendarThumbnailModeController::kSortName);
    menu->setSortOrder(CalendarThumbnailModeController::kDescending);
    day.reload();
    // The first group is still 2 March, holding s00 and s01. Sorting works inside a group, so
    // descending by name puts s01 at the front of the whole list.
    EXPECT_EQ(QFileInfo(day.displayedPaths().first()).fileName(), QStringLiteral("s01.jpg"));
    EXPECT_EQ(day.selectedFilePathArray(), QStringList { paths[1] });

    // Renaming keeps disk and catalog in step; an invalid name changes nothing.
    day.selectItemAtPath(paths[2]);
    ASSERT_EQ(day.selectedFilePathArray(), QStringList { paths[2] });
    ASSERT_TRUE(day.renameSelectedFile(QStringLiteral("renamed.jpg")));
    const QString renamed = QFileInfo(paths[2]).absolutePath() + QStringLiteral("/renamed.jpg");
    EXPECT_TRUE(QFileInfo::exists(renamed));
    EXPECT_FALSE(QFileInfo::exists(paths[2]));
    EXPECT_EQ(day.selectedFilePathArray(), QStringList { renamed });
    // A second hub reads the catalog from scratch. Asking the first one could give the new name
    // from its own cached objects even if the catalog had not been written.
    CalendarViewController reread(nullptr);
    EXPECT_EQ(names(reread.filePathArrayWithFileObjects(reread.fileObjectsAtYear(2011, 5, 7))),
              QStringList { QStringLiteral("renamed.jpg") });

    // A day without files jumps to the next day that has some.
    day.focusTo(2011, 4, 10);
    // There is no photo on 10 April, yet the jump control reports day 10, the one that was asked
    // for.
    EXPECT_EQ(day.jumpControlDate().day(), 10);
    day.view()->grab().save(QStringLiteral("calendar-day.png"));
}

// Covers the event list's way from selection to files: choosing an event enables the register
// button and yields the files linked to that event.
TEST_F(CalendarScreens, EventListShowsEveryEventAndTheirFiles)
{
    const QStringList paths = photos({ QDate(2011, 5, 7), QDate(2011, 5, 8) });
    event(QStringLiteral("Walk"), QDate(2011, 5, 7), QDate(2011, 5, 8), paths);
    event(QStringLiteral("Empty"), QDate(2011, 5, 20), QDate(2011, 5, 20));
    CalendarViewController hub(nullptr);
    CalendarEventGroupViewController list;
    list.initWithController(&hub);
    list.view()->resize(900, 700);
    list.view()->show();
    QApplication::processEvents();
    // The list is a single group that holds both events, so events are the objects of group 0 and
    // not groups of their own.
    ASSERT_EQ(list.stackView()->count(), 1);
    const GXTitleThumbnailViewItemInfoPtr group = list.stackView()->groupAtIndex(0);
    ASSERT_EQ(group->objects().size(), 2u);
    EXPECT_FALSE(list.canEnableEventRegistButton());
    // Selection goes by the item object. The first one is Walk, which the file comparison below
    // confirms, as Empty has no files.
    list.stackView()->selectOfObject(group->objects().front());
    EXPECT_EQ(list.selectedItemCount(), 1);
    EXPECT_TRUE(list.canEnableEventRegistButton());
    EXPECT_EQ(names(list.selectedFilePathArray()), names(paths));
    list.view()->grab().save(QStringLiteral("calendar-events.png"));
}

// An event is called after its category unless the user names it: at the list's smallest
// size every category's name still reads whole under its picture, not cut in the middle.
TEST_F(CalendarScreens, TheEventListShowsEveryCategorysNameWholeAtItsSmallestSize)
{
    // Inside this test the local list hides the fixture's names() function of the same name.
    QStringList names;
    for (const CalendarEventCategoryPtr& category : CalendarEventCategories::categories()->objects()) {
        names << category->name();
        for (const CalendarEventCategoryPtr& sub : category->subCategories())
            names << sub->name();
    }
    // Guards against a category list that came back empty or unloaded, for which the comparison at
    // the end would prove nothing.
    ASSERT_TRUE(names.contains(QStringLiteral("Celebration")));
    // Each event gets a day of its own, the first on 1 May and the next on the following day, so
    // no two events share a date.
    for (int i = 0; i < names.size(); ++i)
        event(names.at(i), QDate(2011, 5, 1).addDays(i), QDate(2011, 5, 1).addDays(i));
    CalendarViewController hub(nullptr);
    CalendarEventGroupViewController list;
    list.initWithController(&hub);
    list.view()->resize(900, 700);
    list.view()->show();
    list.sliderValueChanged(0);
    QApplication::processEvents();
    const QImage shown = list.view()->grab().toImage();
    shown.save(QStringLiteral("calendar-events-smallest.png"));
    GXCollectionView* grid = list.stackView()->collectionViewAtIndex(0);
    ASSERT_TRUE(grid);
    // Paints the whole grid widget, including cells the 700-pixel window may cut off, before the
    // cells are asked what they drew.
    grid->grab();
    QStringList drawn;
    for (int i = 0; i < names.size(); ++i) {
        const auto* cell = dynamic_cast<GXThumbnailCollectionViewItem*>(grid->itemAtIndex(i));
        ASSERT_TRUE(cell) << i;
        drawn << cell->drawnLabel();
    }
    // Both lists are sorted because the order of the events is not the subject here. A label
    // shortened to fit would differ from its category's name and fail the comparison.
    QStringList expected = names;
    std::sort(expected.begin(), expected.end());
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, expected);
}

TEST_F(CalendarScreens, ARenameTheCatalogRefusesIsUndoneOnDisk)
{
    const QStringList paths = photos({ QDate(2011, 5, 7) });
    CalendarViewController hub(nullptr);
    CalendarDetailViewController day;
    day.initWithController(&hub);
    day.selectItemAtPath(paths[0]);
    ASSERT_EQ(day.selectedFilePathArray(), paths);
    // The catalog goes away under the view: its rename cannot be written.
    const QFileInfo file(paths[0]);
    // Done only after the file is loaded and selected, so the view still has something to rename.
    // The file system keeps working while the catalog does not, which forces the case where the
    // disk part has to be taken back.
    CORVEXHelper::instance()->terminateDB();
    // The failure alert is answered as soon as it is up.
    QTimer closer;
    // A modal alert holds the caller in its own event loop, so renameSelectedFile() would not
    // return by itself. The timer also fires inside that loop and closes the alert from there.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(50);
    EXPECT_FALSE(day.renameSelectedFile(QStringLiteral("new.jpg")));
    EXPECT_TRUE(QFileInfo::exists(paths[0]));
    EXPECT_FALSE(QFileInfo::exists(file.absolutePath() + QStringLiteral("/new.jpg")));
}

// Return keeps the typed name (trimmed, the old one when nothing is left), Escape the old one;
// either way the field closes for good and the stack has the keyboard.
TEST_F(CalendarScreens, ABarRenameEndsWithReturnOrEscape)
{
    photos({ QDate(2011, 5, 2) });
    // One row for each way a rename can end: the text typed, the key pressed, and the name
    // expected in the catalog. "  Holiday " is stored as "Holiday"; three spaces trim to nothing
    // and leave "Trip".
    struct Case {
        const char* typed;
        int key;
        const char* stored;
    } cases[] = {
        { "  Holiday ", Qt::Key_Return, "Holiday" },
        { "Picnic", Qt::Key_Escape, "Trip" },
        { "   ", Qt::Key_Return, "Trip" },
        { "Trip", Qt::Key_Return, "Trip" },
    };
    for (const Case& c : cases) {
        // Every case registers its own event and deletes it at the end, so the first bar of the
        // month always belongs to the current case. The hub is created afterwards, so it reads the
        // new event.
        const quint32 trip = event(QStringLiteral("Trip"), QDate(2011, 5, 2), QDate(2011, 5, 4));
        CalendarViewController hub(nullptr);
        MonthScreen screen(&hub);
        QLineEdit* field = screen.renameFirstBar();
        ASSERT_NE(field, nullptr);
        field->setText(QString::fromUtf8(c.typed));
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        // sendEvent delivers the key straight to the field and returns when it has been handled.
        // It does not take ownership, so an event on the stack is fine here. The processEvents
        // that follows handles whatever the key press posted.
        QApplication::sendEvent(field, &press);
        QApplication::processEvents();
        EXPECT_FALSE(screen.stack()->isRenaming()) << c.typed;
        EXPECT_TRUE(screen.stack()->hasFocus()) << c.typed;
        // The name is checked in two places: in the catalog, read afresh here, and on the visible
        // bars below, so neither can lag behind the other unnoticed.
        const CalendarEventMasterObjectPtr master =
            CalendarDBManager::calendarEventMasterObject(CalendarDBManager::getEventMasterObjectFromId(trip));
        ASSERT_TRUE(master);
        EXPECT_EQ(master->eventName(), QString::fromUtf8(c.stored)) << c.typed;
        for (const auto& bar : screen.may()->eventItems()) {
            if (bar->eventMasterId() == trip) {
                EXPECT_EQ(bar->eventName(), QString::fromUtf8(c.stored)) << c.typed;
            }
        }
        // Asserted rather than expected, because an event left over would put a second bar into
        // the next case and renameFirstBar() might then edit the wrong one.
        ASSERT_EQ(CalendarDBManager::deleteMasterEventObject(trip), kStatusOK);
    }
}

// A name the catalog refuses (its disk full): the failure is said, and the bars show the stored
// name, also once the calendar has read its events again.
TEST_F(CalendarScreens, ABarRenameTheCatalogRefusesKeepsTheStoredName)
{
    photos({ QDate(2011, 5, 2) });
    const quint32 trip = event(QStringLiteral("Trip"), QDate(2011, 5, 2), QDate(2011, 5, 4));
    CalendarViewController hub(nullptr);
    MonthScreen screen(&hub);
    QLineEdit* field = screen.renameFirstBar();
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("Holiday"));
    bool alerted = false;
    QTimer closer;
    // Records that a dialog came up and then closes it. Without the closing, the key press below
    // would not return.
    QObject::connect(&closer, &QTimer::timeout, [&alerted] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            alerted = true;
            modal->close();
        }
    });
    closer.start(50);
    {
        // The block limits the cap to the key press. It ends before the catalog is read again
        // below, so those reads run under normal conditions.
        FileSizeCap cap(1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
    }
    // Stopped once the key press is over, so `alerted` can only stem from the refused rename.
    closer.stop();
    EXPECT_TRUE(alerted);
    EXPECT_FALSE(screen.stack()->isRenaming());
    // Forces the bars to be rebuilt from the catalog. Had the rename changed only cached objects,
    // or been written after all, "Holiday" would show up here.
    hub.createCacheEventObjects();
    screen.stack()->showEvents();
    // Makes sure the loop below has at least one bar to look at; with none it would pass without
    // checking anything.
    ASSERT_FALSE(screen.may()->eventItems().empty());
    for (const auto& bar : screen.may()->eventItems())
        EXPECT_EQ(bar->eventName(), QStringLiteral("Trip"));
    const CalendarEventMasterObjectPtr master =
        CalendarDBManager::calendarEventMasterObject(CalendarDBManager::getEventMasterObjectFromId(trip));
    ASSERT_TRUE(master);
    EXPECT_EQ(master->eventName(), QStringLiteral("Trip"));
}

TEST_F(CalendarScreens, ABarIsRenamedInPlace)
{
    photos({ QDate(2011, 5, 2) });
    // From Monday 2 May to Tuesday 10 May the event crosses a week's end, so it is drawn as at
    // least two bars: 2 to 8 May and 9 to 10 May.
    const quint32 trip = event(QStringLiteral("Trip"), QDate(2011, 5, 2), QDate(2011, 5, 10));
    CalendarViewController hub(nullptr);
    MonthScreen screen(&hub);
    ASSERT_GE(screen.may()->eventItems().size(), 2u);
    // The rename starts on the second piece, so the check that every bar carries the new name also
    // covers the piece that was not edited.
    screen.stack()->setSelectAndFocusEventItem(screen.may()->eventItems()[1]->calendarEventItemInfo());
    screen.stack()->rename();
    ASSERT_TRUE(screen.stack()->isRenaming());
    auto* field = screen.stack()->viewport()->findChild<QLineEdit*>(QStringLiteral("eventRenameField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("Trip"));
    field->setText(QStringLiteral("  Holiday "));
    // Ends the edit through the stack itself instead of a key press, and the spaces around the
    // name are trimmed on this path too.
    screen.stack()->commitRename();
    EXPECT_FALSE(screen.stack()->isRenaming());
    // Every piece of the event shows the name, and the catalog has it.
    for (const auto& bar : screen.may()->eventItems())
        EXPECT_EQ(bar->eventName(), QStringLiteral("Holiday"));
    const CalendarEventMasterObjectPtr master =
        CalendarDBManager::calendarEventMasterObject(CalendarDBManager::getEventMasterObjectFromId(trip));
    ASSERT_TRUE(master);
    EXPECT_EQ(master->eventName(), QStringLiteral("Holiday"));
}

namespace {

// An event's view on its own hub, shown; catalog changes reach it as the add-on's view object
// would hand them on.
struct EventScreen {
    // The file name setting is applied before the event's view is opened, so the view starts with
    // it. The hub is then asked for the event mode with the master id as text. If the active
    // controller is of another type, `detail` stays null and nothing is shown; tests assert on it
    // before they use the other members.
    EventScreen(quint32 masterId, bool names = true)
    {
        hub.setFileNameDisplay(names);
        hub.changeCurrentView(QLatin1String(CalendarViewController::kEventGroup), QString::number(masterId));
        detail = dynamic_cast<CalendarEventDetailViewController*>(hub.activeViewController());
        if (!detail)
            return;
        hub.view()->resize(900, 700);
        hub.view()->show();
        QApplication::processEvents();
    }
    GXCollectionView* grid() const { return detail->collectionView(); }
    void select(int index) { grid()->layoutManager()->selectAtIndex(index, false, false); }
    // What the catalog said since `log` began, to the hub.
    void deliver(const NotificationLog& log)
    {
        // Every change set is passed on as an update of master objects, whatever it was logged as.
        // The free deliver() further down keeps the logged state instead.
        for (const UpdateCorvexObjectsPtr& set : log.changeSets())
            hub.notifyDataBaseEvent(QString::fromLatin1(UpdateCorvexObjects::kUpdateMasterObjects), set, nullptr);
    }
    QAction* item(qint32 tag) const { return detail->thumbnailContextMenu()->itemByTag(tag); }
    // Asks the menu to validate the item now, so the answer follows the current selection and
    // settings rather than the state of an earlier call.
    bool enabled(qint32 tag) { return detail->thumbnailContextMenu()->validateMenuItem(item(tag)); }

    CalendarViewController hub { nullptr };
    // Points at the hub's active controller and is not owned here, so it is valid only as long as
    // the hub keeps that view active.
    CalendarEventDetailViewController* detail = nullptr;
};

// Any question that comes up is closed unanswered, as Escape would, or with `agree` answered
// with its default button (as Return would); its text is kept.
struct QuestionsClosed {
    // Has to exist before the question opens: the modal dialog blocks its caller, and only this
    // timer, running inside the dialog's event loop, can answer it. `closed` staying at 0 shows
    // that no question was asked.
    explicit QuestionsClosed(bool agree = false)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, agree] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++closed;
                // A modal widget of another type is still counted and closed, but it leaves
                // `asked` as it was.
                auto* box = dynamic_cast<AlertPanel*>(modal);
                if (box)
                    asked = box->messageLabel()->text();
                // When agreement is wanted but there is no default button to click, the dialog is
                // closed like an unanswered one, so the test does not hang.
                if (agree && box && box->defaultButton())
                    box->defaultButton()->click();
                else
                    modal->close();
            }
        });
        timer.start(50);
    }
    QTimer timer;
    int closed = 0;
    QString asked;
};

// The host's information panel as the calendar feeds it: the rows it was last handed.
class RecordingPanel : public platform::Object, public IDiraVudeInfoView {
public:
    // Each call replaces the rows, so an empty list from the calendar clears the panel, and a test
    // can tell "nothing told" from old rows.
    void displayInfoView(const QVariantList& rows) override { shown = rows; }
    // "Title: Value" of each row.
    QStringList lines() const
    {
        // A row without one of the two keys gives empty text in that place instead of failing, so
        // the fault shows in the compared string.
        QStringList out;
        for (const QVariant& row : shown) {
            const QVariantMap map = row.toMap();
            out << map.value(QStringLiteral("Title")).toString() + QStringLiteral(": ")
                    + map.value(QStringLiteral("Value")).toString();
        }
        return out;
    }
    QVariantList shown;
};

class PanelHost : public IDiraVudeInterface {
public:
    // Answers for the one interface name and gives null for others. The pointer leads into this
    // object, so the host must outlive the hub that uses it; the test declares it first.
    platform::Object* getInterface(const QString& name) override
    {
        return name == QLatin1String("IDiraVudeInfoView") ? &panel : nullptr;
    }
    RecordingPanel panel;
};

// What the catalog said since `log` began, handed to the hub with the states it said it with.
void deliver(CalendarViewController& hub, const NotificationLog& log)
{
    // Entries and change sets are parallel lists, matched by index. The state is what follows the
    // first bar character in an entry: "a|b|c" gives "b|c". The loop stops at the shorter list, so
    // neither is read past its end.
    const QStringList entries = log.entries();
    const std::vector<UpdateCorvexObjectsPtr> sets = log.changeSets();
    for (size_t i = 0; i < sets.size() && i < size_t(entries.size()); ++i)
        hub.notifyDataBaseEvent(entries.at(qsizetype(i)).section(QLatin1Char('|'), 1), sets[i], nullptr);
}

} // namespace

// The event list's panel tells of the selected event, and the list and the panel count the
// files the catalog holds in the event now: one taken out of the event, or out of the library,
// is counted no more.
TEST_F(CalendarScreens, TheEventListCountsAnEventsFilesAsTheyAreNow)
{
    // The event starts with three files and loses one in each of two ways, so the count must go 3,
    // 2, 1. The panel and the list are both read at each step, as they are separate displays of
    // the same number.
    const QStringList paths = photos({ QDate(2011, 5, 7), QDate(2011, 5, 7), QDate(2011, 5, 8) });
    const quint32 walk = event(QStringLiteral("Walk"), QDate(2011, 5, 7), QDate(2011, 5, 8), paths);
    event(QStringLiteral("Fair"), QDate(2011, 5, 20), QDate(2011, 5, 20));
    PanelHost host;
    CalendarViewController hub(&host);
    // With the mode's own name as the second argument the hub opens the list; EventScreen passes
    // an event id there and gets that event's view.
    hub.changeCurrentView(QLatin1String(CalendarViewController::kEventGroup), QLatin1String(CalendarViewController::kEventGroup));
    auto* list = dynamic_cast<CalendarEventGroupViewController*>(hub.activeViewController());
    ASSERT_TRUE(list);
    hub.view()->resize(900, 700);
    hub.view()->show();
    QApplication::processEvents();
    // Reads the list through its accessible items, joining name and description. It is a lambda so
    // that each call sees the present state.
    const auto counts = [&] {
        QStringList out;
        for (const AccessibleItem& item : list->stackView()->accessibleItems())
            out << item.name + QStringLiteral(": ") + item.description;
        return out;
    };
    // Selecting through the stack is followed by an explicit updateInfoView(), which hands the
    // rows to the panel.
    const auto select = [&](int index) {
        list->stackView()->selectOfObject(list->stackView()->groupAtIndex(0)->objects().at(size_t(index)));
        list->updateInfoView();
    };
    EXPECT_EQ(counts(), (QStringList { QStringLiteral("Walk: 3 files"), QStringLiteral("Fair: 0 files") }));
    EXPECT_TRUE(host.panel.lines().isEmpty()) << "nothing is selected";
    select(0);
    const QStringList rows = host.panel.lines();
    ASSERT_EQ(rows.size(), 5) << rows.join(QLatin1String(", ")).toStdString();
    EXPECT_EQ(rows.at(0), QStringLiteral("Event: Walk"));
    // The expected text is built with the same mediumDate() as the panel's, so the test does not
    // depend on how a date is written in the current locale.
    EXPECT_EQ(rows.at(3), QStringLiteral("Period: %1 – %2").arg(CalendarDays::mediumDate(QDate(2011, 5, 7)),
                                                               CalendarDays::mediumDate(QDate(2011, 5, 8))));
    EXPECT_EQ(rows.at(4), QStringLiteral("Number of Files: 3"));

    // Started after the events are registered, so that deliver() hands on only the changes made
    // from here.
    NotificationLog log;
    ASSERT_EQ(CalendarDBManager::unregisterEventFileObjects(walk, { paths.at(0) }), kStatusOK);
    deliver(hub, log);
    // value() gives an empty string when the row is missing, so a panel that went blank fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(host.panel.lines().value(4), QStringLiteral("Number of Files: 2"));
    EXPECT_EQ(counts().value(0), QStringLiteral("Walk: 2 files"));

    // Without clearing, the first change would be delivered a second time together with the next
    // one.
    log.clear();
    // This takes the file out of the library and not just out of the event. The event's count has
    // to fall all the same, and at one file the list uses the singular.
    ASSERT_EQ(CORVEXHelper::instance()->unregisterFileObjectsFromPaths({ paths.at(1) }), 0u);
    deliver(hub, log);
    EXPECT_EQ(host.panel.lines().value(4), QStringLiteral("Number of Files: 1"));
    EXPECT_EQ(counts().value(0), QStringLiteral("Walk: 1 file"));

    // A single day is written once; nothing selected, nothing told.
    select(1);
    EXPECT_EQ(host.panel.lines().value(3), QStringLiteral("Period: ") + CalendarDays::mediumDate(QDate(2011, 5, 20)));
    // An empty selection has to reach the panel as well; otherwise it would go on describing the
    // last event.
    list->stackView()->clearSelection();
    list->updateInfoView();
    EXPECT_TRUE(host.panel.lines().isEmpty());
}

// Removes files twice, by menu and by key, and checks three separate things: the file on disk, its
// entry in the library and its link to the event. Only the link may go.
TEST_F(CalendarScreens, RemovingAFileFromAnEventLeavesItOnDiskAndInTheLibrary)
{
    const QStringList paths = photos({ QDate(2011, 5, 7), QDate(2011, 5, 7), QDate(2011, 5, 8) });
    const quint32 id = event(QStringLiteral("Walk"), QDate(2011, 5, 7), QDate(2011, 5, 8), paths);
    EventScreen screen(id);
    ASSERT_TRUE(screen.detail);
    ASSERT_EQ(screen.grid()->count(), 3);
    EXPECT_EQ(names(screen.detail->filePathArray()), names(paths));
    screen.select(0);
    // Which file comes first is read from the view instead of assumed, so the test does not depend
    // on the sort order.
    const QStringList chosen = screen.detail->selectedFilePathArray();
    ASSERT_EQ(chosen.size(), 1);

    QAction* remove = screen.item(GXContextMenu::kTagRemove);
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->text(), QStringLiteral("Remove from Event"));
    ASSERT_TRUE(screen.enabled(GXContextMenu::kTagRemove));
    NotificationLog log;
    // Lives to the end of the test, so a question raised by the Delete key further down would be
    // closed too and could not block the run.
    const QuestionsClosed questions;
    screen.detail->thumbnailContextMenu()->menuItemAction(remove);
    EXPECT_EQ(questions.closed, 0) << "taking a file out of an event asks nothing";
    EXPECT_TRUE(QFileInfo::exists(chosen.first())) << "the file left the disk";
    // The catalog returns those of the given paths that it knows, so getting the same list back
    // means the file is still registered.
    EXPECT_EQ(CalendarDBManager::hitTestWithFilePathArray(chosen), chosen) << "the file left the library";
    const QStringList linked = CalendarDBManager::getEventFilePathArray(id);
    EXPECT_EQ(linked.size(), 2);
    EXPECT_FALSE(linked.contains(chosen.first()));
    // The view is told of the change only here, by passing on the logged change sets. The grid may
    // need some turns of the event loop to drop the cell, hence the wait.
    screen.deliver(log);
    EXPECT_TRUE(spinUntil([&] { return screen.grid()->count() == 2; }));
    EXPECT_FALSE(screen.detail->filePathArray().contains(chosen.first()));
    screen.detail->view()->grab().save(QStringLiteral("calendar-event.png"));

    // The Delete key does the same.
    screen.select(0);
    // The removed file is gone from the grid, so index 0 is now one of the two that remain.
    const QString second = screen.detail->selectedFilePathArray().value(0);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(screen.grid(), &del);
    EXPECT_TRUE(QFileInfo::exists(second));
    // Two links were left before the key press, so one remains. The catalog is asked directly and
    // no further change set is delivered.
    EXPECT_EQ(CalendarDBManager::getEventFilePathArray(id).size(), 1);
}

TEST_F(CalendarScreens, AnEventsFilesSortByDateKindOrName)
{
    // Builds an item in memory with nothing on disk or in the catalog, since the comparison needs
    // only a name and a time. The time is in UTC, so the hours compare alike on any machine.
    const auto file = [](const QString& name, int hour) {
        auto record = std::make_shared<CalendarFileObject>();
        record->setFileName(name);
        record->setFolderPath(QStringLiteral("/photos"));
        const QDateTime taken(QDate(2011, 5, 7), QTime(hour, 0), Qt::UTC);
        record->setTaken(taken, taken.date(), true);
        return CalendarViewItemInfo(record);
    };
    using C = CalendarEventDetailViewController;
    // A negative result puts `a` first and a positive one `b`. In the first row 9:00 comes before
    // 10:00, so the answer is -1 although "b.jpg" sorts after "a.jpg"; in the second the times tie
    // and the name decides, giving 1. Descending turns that 1 into -1. The exact values -1, 0 and
    // 1 are compared, not just the sign.
    const struct {
        CalendarViewItemInfo a;
        CalendarViewItemInfo b;
        int target;
        int order;
        int expected;
        const char* what;
    } cases[] = {
        { file(QStringLiteral("b.jpg"), 9), file(QStringLiteral("a.jpg"), 10), C::kSortDate, C::kAscending, -1, "earlier first" },
        { file(QStringLiteral("b.jpg"), 9), file(QStringLiteral("a.jpg"), 9), C::kSortDate, C::kAscending, 1, "same time: by name" },
        { file(QStringLiteral("a.JPG"), 10), file(QStringLiteral("b.jpg"), 9), C::kSortKind, C::kAscending, 1,
          "JPG and jpg are one kind, then by date" },
        { file(QStringLiteral("b.JPG"), 9), file(QStringLiteral("a.jpg"), 9), C::kSortKind, C::kAscending, 1,
          "same kind and time: by name" },
        { file(QStringLiteral("z.jpg"), 9), file(QStringLiteral("a.png"), 9), C::kSortKind, C::kAscending, -1, "kinds in order" },
        { file(QStringLiteral("B.jpg"), 9), file(QStringLiteral("a.jpg"), 1), C::kSortName, C::kAscending, 1,
          "names without regard to case" },
        { file(QStringLiteral("b.jpg"), 9), file(QStringLiteral("a.jpg"), 9), C::kSortDate, C::kDescending, -1,
          "descending turns the tie-break too" },
        { file(QStringLiteral("b.jpg"), 9), file(QStringLiteral("a.jpg"), 10), 0, C::kAscending, 0, "no target keeps the order" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(C::compare(c.a, c.b, c.target, c.order), c.expected) << c.what;
}

TEST_F(CalendarScreens, AnEventsMenuFollowsItsSelectionAndTheFileNamePreference)
{
    const QStringList paths = photos({ QDate(2011, 5, 7), QDate(2011, 5, 8) });
    const quint32 id = event(QStringLiteral("Walk"), QDate(2011, 5, 7), QDate(2011, 5, 8), paths);
    // Opened with file names hidden, which is the state the rename check below starts from.
    EventScreen screen(id, false);
    ASSERT_TRUE(screen.detail);
    using T = GXContextMenu::Tag;
    // Nothing selected: only what needs no file, and the list's own commands.
    for (const qint32 tag : { T::kTagOpen, T::kTagRemove, T::kTagPrint, T::kTagOpenFolder, T::kTagFavorite })
        EXPECT_FALSE(screen.enabled(tag)) << tag;
    // These act on the list as a whole, so they are available without a selection.
    for (const qint32 tag : { T::kTagSelectAll, T::kTagSortName, T::kTagSortDesc })
        EXPECT_TRUE(screen.enabled(tag)) << tag;
    screen.select(1);
    for (const qint32 tag : { T::kTagOpen, T::kTagRemove, T::kTagPrint, T::kTagOpenFolder, T::kTagFavorite })
        EXPECT_TRUE(screen.enabled(tag)) << tag;
    EXPECT_FALSE(screen.enabled(T::kTagSelectAll)) << "the photo's menu acts on the photo";
    // Names hidden: no rename, and the cells have no name.
    EXPECT_FALSE(screen.enabled(T::kTagRename));
    // Keeps the cell height without names as the measure for the check below.
    const double hidden = screen.grid()->itemPrototype()->viewSize().height();
    // Changed while the view is open, so both the menu and the cells have to pick the setting up
    // without the view being opened again.
    screen.hub.setFileNameDisplay(true);
    EXPECT_TRUE(screen.enabled(T::kTagRename));
    EXPECT_GT(screen.grid()->itemPrototype()->viewSize().height(), hidden);
}

TEST_F(CalendarScreens, AnEventsFilesMovedOntoAnotherEventLeaveIt)
{
    const QStringList paths = photos({ QDate(2011, 5, 7), QDate(2011, 5, 8) });
    const quint32 id = event(QStringLiteral("Walk"), QDate(2011, 5, 7), QDate(2011, 5, 8), paths);
    EventScreen screen(id);
    ASSERT_TRUE(screen.detail);
    QMimeData data;
    // With nothing selected the call reports an error code, and it gives 0 as soon as there is a
    // file to drag.
    EXPECT_EQ(screen.detail->draggingViewWillDrag(screen.grid(), &data), 0x8000ffffu) << "nothing selected";
    screen.select(0);
    const QString dragged = screen.detail->selectedFilePathArray().value(0);
    ASSERT_EQ(screen.detail->draggingViewWillDrag(screen.grid(), &data), 0u);
    // A payload that cannot be read becomes an empty map, so the checks that follow fail plainly
    // instead of reading an empty optional.
    QVariantMap payload = GXDragPayload::read(&data).value_or(QVariantMap());
    EXPECT_EQ(payload.value(QStringLiteral("Source")).toString(), QStringLiteral("EVENT"));
    const QVariantMap offered = payload.value(QStringLiteral("TypeInfoList")).toList().value(0).toMap();
    EXPECT_EQ(offered.value(QStringLiteral("Content")).toStringList(), QStringList { dragged });
    EXPECT_EQ(offered.value(QStringLiteral("Operation")).toString(), QStringLiteral("CopyOrMove"));
    // Plays the receiving side: it answers the offered "CopyOrMove" with one of the two
    // operations. Copy has to come first, since it leaves the file in the event; after Move the
    // link is gone and the check for Copy could no longer hold.
    for (const char* operation : { "Copy", "Move" }) {
        // Starts from the offered entry, so the file list under "Content" travels back unchanged
        // and only the operation is narrowed.
        QVariantMap accepted = offered;
        accepted.insert(QStringLiteral("Operation"), QLatin1String(operation));
        payload.insert(QStringLiteral("AcceptTypeInfo"), accepted);
        ASSERT_TRUE(GXDragPayload::write(&data, payload));
        EXPECT_EQ(screen.detail->draggingViewDidDrop(screen.grid(), &data, QVariant(), true), 0u);
        // One comparison serves both turns: the file must still be linked after Copy and must not
        // be after Move.
        EXPECT_EQ(CalendarDBManager::getEventFilePathArray(id).contains(dragged), QLatin1String(operation) == "Copy")
            << operation;
    }
    EXPECT_TRUE(QFileInfo::exists(dragged));
}

TEST_F(CalendarScreens, AnEventsNameFieldKeepsWithinTheLongestName)
{
    const QStringList paths = photos({ QDate(2011, 5, 7) });
    const quint32 id = event(QStringLiteral("Walk"), QDate(2011, 5, 7), QDate(2011, 5, 7), paths);
    EventScreen screen(id);
    ASSERT_TRUE(screen.detail);
    screen.detail->view()->activateWindow();
    QApplication::setActiveWindow(screen.hub.view());
    screen.select(0);
    screen.detail->rename();
    QLineEdit* field = screen.detail->nameEditor()->field();
    ASSERT_TRUE(field && spinUntil([&] { return field->hasFocus(); }));
    EXPECT_EQ(field->text(), QStringLiteral("s00")) << "the name is edited without its extension";
    // A paste of 300 letters: a name holds 255 bytes, ".jpg" included.
    field->selectAll();
    // insert() replaces the selected "s00". Of the 255 bytes ".jpg" takes 4, which leaves 251, and
    // each of these letters is one byte.
    field->insert(QString(300, QLatin1Char('a')));
    EXPECT_EQ(field->text(), QString(251, QLatin1Char('a')));
}

namespace {

// What a context menu offers: each shown item's title, by tag (the ratings show pictures).
QMap<qint32, QString> offered(const GXContextMenu* menu)
{
    // Keyed by tag, so a comparison covers which items are offered and their titles, but not their
    // order in the menu.
    QMap<qint32, QString> titles;
    for (const qint32 tag : menu->showMenuTags()) {
        if (!menu->menuTitleByTag(tag).isEmpty())
            titles.insert(tag, menu->menuTitleByTag(tag));
    }
    return titles;
}

// Chooses the item of the tag as a click does; false when the menu has it disabled.
bool choose(GXContextMenu* menu, qint32 tag)
{
    // An unknown tag is caught before validation. Validation runs first and the action after it,
    // so an item that is disabled for the current selection is never carried out.
    QAction* item = menu->itemByTag(tag);
    if (!item || !menu->validateMenuItem(item))
        return false;
    menu->menuItemAction(item);
    return true;
}

} // namespace

// Each display mode's menu says what its items do there: the month view renames and deletes
// events, the day view sends files to the Trash, the event list edits and deletes events, an
// event's view takes files out of the event and hands them to the linked add-ons.
TEST_F(CalendarScreens, EachModesMenuOffersWhatItDoesThere)
{
    using T = GXContextMenu::Tag;
    const QStringList paths = photos({ QDate(2011, 5, 7), QDate(2011, 5, 8) });
    const quint32 id = event(QStringLiteral("Walk"), QDate(2011, 5, 7), QDate(2011, 5, 8), paths);
    CalendarViewController hub(nullptr);
    const QMap<qint32, QString> sorting { { T::kTagSort, QStringLiteral("Sort By") },
                                          { T::kTagSortDate, QStringLiteral("Date") },
                                          { T::kTagSortType, QStringLiteral("Kind") },
                                          { T::kTagSortName, QStringLiteral("Name") },
                                          { T::kTagSortAsc, QStringLiteral("Ascending") },
                                          { T::kTagSortDesc, QStringLiteral("Descending") } };
    // Takes its first map by value and returns the merged copy, so `sorting` and `viewer` can be
    // used again unchanged.
    const auto with = [](QMap<qint32, QString> titles, const QMap<qint32, QString>& more) {
        titles.insert(more);
        return titles;
    };

    MonthScreen month(&hub);
    // Whole maps are compared, here and for the other modes, so an extra item fails the test just
    // as a missing or renamed one does.
    EXPECT_EQ(offered(month.months.contextMenu()),
              (QMap<qint32, QString> { { T::kTagOpen, QStringLiteral("Open") },
                                       { T::kTagRename, QStringLiteral("Rename Event") },
                                       { T::kTagRemove, QStringLiteral("Delete") },
                                       { T::kTagPrint, QStringLiteral("Print...") },
                                       { T::kTagSelectAll, QStringLiteral("Select All") },
                                       { T::kTagRegistEvent, QStringLiteral("Register Event...") },
                                       { T::kTagEvent, QStringLiteral("Events") },
                                       { T::kTagEventShow, QStringLiteral("Show Events") },
                                       { T::kTagEventHide, QStringLiteral("Hide Events") },
                                       { T::kTagFavorite, QStringLiteral("Rating") } }));

    CalendarDetailViewController day;
    day.initWithController(&hub);
    EXPECT_EQ(offered(day.currentContextMenu()),
              with(sorting, { { T::kTagOpen, QStringLiteral("Open") },
                              { T::kTagRename, QStringLiteral("Rename") },
                              { T::kTagRemove, QStringLiteral("Move to Trash") },
                              { T::kTagPrint, QStringLiteral("Print...") },
                              { T::kTagSelectAll, QStringLiteral("Select All") },
                              { T::kTagOpenFolder, QStringLiteral("Show in Folder") },
                              { T::kTagFavorite, QStringLiteral("Rating") } }));

    CalendarEventGroupViewController list;
    list.initWithController(&hub);
    EXPECT_EQ(offered(list.currentContextMenu()),
              (QMap<qint32, QString> { { T::kTagOpen, QStringLiteral("Open") },
                                       { T::kTagRename, QStringLiteral("Rename") },
                                       { T::kTagRemove, QStringLiteral("Delete") },
                                       { T::kTagPrint, QStringLiteral("Print...") },
                                       { T::kTagSelectAll, QStringLiteral("Select All") },
                                       { T::kTagRegistEvent, QStringLiteral("Edit Event...") } }));

    EventScreen screen(id);
    ASSERT_TRUE(screen.detail);
    const QMap<qint32, QString> viewer { { T::kTagRemove, QStringLiteral("Remove from Event") },
                                         { T::kTagPrint, QStringLiteral("Print...") },
                                         { T::kTagOpenFolder, QStringLiteral("Show in Folder") },
                                         { T::kTagFavorite, QStringLiteral("Rating") },
                                         { T::kTagMendra, QStringLiteral("Correct...") },
                                         { T::kTagEffect, QStringLiteral("Effects...") } };
    // The single-photo view's menu is a subset: the thumbnail menu checked next has these same
    // items plus sorting, opening, renaming, selecting all and text recognition.
    EXPECT_EQ(offered(screen.detail->contextMenuForDetailView()), viewer);
    EXPECT_EQ(offered(screen.detail->thumbnailContextMenu()),
              with(with(sorting, viewer), { { T::kTagOpen, QStringLiteral("Open") },
                                            { T::kTagRename, QStringLiteral("Rename") },
                                            { T::kTagSelectAll, QStringLiteral("Select All") },
                                            { T::kTagOcr, QStringLiteral("Text Recognition...") } }));
}

// The day view's menu: what needs a file waits for one, Rename for exactly one; Select All takes
// every group's files, a rating goes to the catalog, and a sort is kept in the settings.
TEST_F(CalendarScreens, TheDayViewsMenuActsOnItsFiles)
{
    using T = GXContextMenu::Tag;
    const QStringList paths = photos({ QDate(2011, 5, 7), QDate(2011, 5, 7), QDate(2011, 5, 8) });
    CalendarViewController hub(nullptr);
    CalendarDetailViewController day;
    day.initWithController(&hub);
    day.view()->resize(900, 700);
    day.view()->show();
    QApplication::processEvents();
    GXContextMenu* menu = day.currentContextMenu();
    for (const qint32 tag : { T::kTagOpen, T::kTagRename, T::kTagRemove, T::kTagPrint, T::kTagOpenFolder })
        EXPECT_FALSE(menu->validateMenuItem(menu->itemByTag(tag))) << "nothing selected: " << tag;
    for (const qint32 tag : { T::kTagSelectAll, T::kTagSortName, T::kTagSortDesc })
        EXPECT_TRUE(menu->validateMenuItem(menu->itemByTag(tag))) << tag;

    // The files lie in two groups, 7 and 8 May, so getting all three back shows that the command
    // is not confined to one group.
    ASSERT_TRUE(choose(menu, T::kTagSelectAll));
    EXPECT_EQ(names(day.selectedFilePathArray()), names(paths)) << "every day's files";
    EXPECT_FALSE(menu->validateMenuItem(menu->itemByTag(T::kTagRename))) << "three files have no one name";
    // Rating tags follow on from kTagFavorite0, so adding 4 picks the item for rating 4.
    ASSERT_TRUE(choose(menu, T::kTagFavorite0 + 4));
    EXPECT_EQ(CalendarDBManager::favoriteValueOfPathArray(paths), 4);

    day.selectItemAtPath(paths[2]);
    for (const qint32 tag : { T::kTagOpen, T::kTagRename, T::kTagRemove, T::kTagPrint, T::kTagOpenFolder })
        EXPECT_TRUE(menu->validateMenuItem(menu->itemByTag(tag))) << "one selected: " << tag;
    // All three files were rated 4 above. Giving only the third a 1 shows that the new selection
    // has replaced the old one, and the first file must keep its 4.
    ASSERT_TRUE(choose(menu, T::kTagFavorite0 + 1));
    EXPECT_EQ(CalendarDBManager::favoriteValueOfPathArray({ paths[2] }), 1);
    EXPECT_EQ(CalendarDBManager::favoriteValueOfPathArray({ paths[0] }), 4) << "only the selected file";

    // Chosen through the menu this time, so the action itself has to store the setting and sort
    // the view again; no reload is called.
    ASSERT_TRUE(choose(menu, T::kTagSortName));
    ASSERT_TRUE(choose(menu, T::kTagSortDesc));
    EXPECT_EQ(hub.settings()->calendarDetailSortTarget(), CalendarThumbnailModeController::kSortName);
    EXPECT_EQ(hub.settings()->calendarDetailSortOrder(), CalendarThumbnailModeController::kDescending);
    // In the first group, 7 May, the files are s00 and s01; descending by name puts s01 in front.
    EXPECT_EQ(QFileInfo(day.displayedPaths().first()).fileName(), QStringLiteral("s01.jpg"));
}

// The event list's menu acts on events: Delete asks first; unanswered it deletes nothing, and
// agreed to it deletes the events and leaves their files on disk and in the library. Open and
// Edit Event want one event.
TEST_F(CalendarScreens, TheEventListsMenuActsOnEvents)
{
    using T = GXContextMenu::Tag;
    const QStringList paths = photos({ QDate(2011, 5, 7), QDate(2011, 5, 8) });
    const quint32 walk = event(QStringLiteral("Walk"), QDate(2011, 5, 7), QDate(2011, 5, 8), paths);
    event(QStringLiteral("Swim"), QDate(2011, 5, 20), QDate(2011, 5, 20));
    CalendarViewController hub(nullptr);
    CalendarEventGroupViewController list;
    list.initWithController(&hub);
    GXContextMenu* menu = list.currentContextMenu();
    for (const qint32 tag : { T::kTagOpen, T::kTagRename, T::kTagRemove, T::kTagPrint, T::kTagRegistEvent })
        EXPECT_FALSE(menu->validateMenuItem(menu->itemByTag(tag))) << "nothing selected: " << tag;
    ASSERT_TRUE(choose(menu, T::kTagSelectAll));
    EXPECT_EQ(list.selectedItemCount(), 2);
    EXPECT_TRUE(menu->validateMenuItem(menu->itemByTag(T::kTagRemove)));
    for (const qint32 tag : { T::kTagOpen, T::kTagRename, T::kTagRegistEvent })
        EXPECT_FALSE(menu->validateMenuItem(menu->itemByTag(tag))) << "two events: " << tag;

    {
        // The block ends this watcher before the agreeing one is created. With both alive, either
        // timer might reach the second question first and close it unanswered.
        const QuestionsClosed questions;
        ASSERT_TRUE(choose(menu, T::kTagRemove));
        EXPECT_EQ(questions.closed, 1) << "deleting events asks first";
        EXPECT_TRUE(questions.asked.contains(QStringLiteral("2 selected events"))) << questions.asked.toStdString();
        // The event and its file links must both have survived, as a question closed without an
        // answer counts as a refusal.
        EXPECT_TRUE(CalendarDBManager::getEventMasterObjectFromId(walk));
        EXPECT_EQ(names(CalendarDBManager::getEventFilePathArray(walk)), names(paths));
    }
    const QuestionsClosed agreed(true);
    ASSERT_TRUE(choose(menu, T::kTagRemove));
    EXPECT_EQ(agreed.closed, 1);
    EXPECT_FALSE(CalendarDBManager::getEventMasterObjectFromId(walk)) << "the event is deleted";
    EXPECT_EQ(CalendarDBManager::hitTestWithFilePathArray(paths), paths) << "its files stay in the library";
    for (const QString& path : paths)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

// The month view's menu: a rating goes to the selected days' files, and hiding the events is
// kept in the settings.
TEST_F(CalendarScreens, TheMonthViewsMenuRatesDaysAndHidesEvents)
{
    using T = GXContextMenu::Tag;
    const QStringList paths = photos({ QDate(2011, 5, 7), QDate(2011, 5, 7), QDate(2011, 5, 8) });
    CalendarViewController hub(nullptr);
    MonthScreen screen(&hub);
    GXContextMenu* menu = screen.months.contextMenu();
    EXPECT_FALSE(menu->validateMenuItem(menu->itemByTag(T::kTagPrint))) << "no day selected";
    // Selects 7 May, which holds the first two files. The rating is given to the day and has to
    // reach both of them.
    screen.stack()->selectAtYear(2011, 5, 7);
    ASSERT_TRUE(choose(menu, T::kTagFavorite0 + 5));
    EXPECT_EQ(CalendarDBManager::favoriteValueOfPathArray(paths.mid(0, 2)), 5);
    EXPECT_EQ(CalendarDBManager::favoriteValueOfPathArray({ paths[2] }), 0) << "another day's file";

    ASSERT_TRUE(choose(menu, T::kTagEventHide));
    // The stored mode is 2 while events are hidden and 1 while they are shown.
    EXPECT_EQ(hub.settings()->showEventMode(), 2);
    ASSERT_TRUE(choose(menu, T::kTagEventShow));
    EXPECT_EQ(hub.settings()->showEventMode(), 1);
}

// Return at a question that deletes (events, periods, files) takes Cancel.
TEST(CalendarAlerts, ReturnAtADeleteQuestionKeepsWhatItWouldDelete)
{
    {
        // Armed before the question opens, because the call below does not return until the dialog
        // is answered.
        auto watch = modalhelper::returnAtNextModal();
        EXPECT_EQ(CalendarViewAlert::askToDelete(QStringLiteral("Delete the event?")), 0);
        // Shows that a dialog really came up and got the key, so the 0 is the answer to the
        // question and not a return without asking.
        EXPECT_TRUE(watch.fired());
    }
    {
        // The first watch has gone with its block, so this question gets a fresh one.
        auto watch = modalhelper::returnAtNextModal();
        EXPECT_EQ(CalendarViewAlert::showCriticalAlertPanelWithId(CalendarViewAlert::kConfirmDelete), 0);
        EXPECT_TRUE(watch.fired());
    }
}
