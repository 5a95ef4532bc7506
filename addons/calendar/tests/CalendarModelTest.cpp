// The calendar's pure models: the month grid, calendar-day arithmetic across daylight-saving
// changes, the shipped event categories and the settings archive.
#include "addons/calendar/model/CalendarEventCategories.h"
#include "addons/calendar/model/CalendarEventCategory.h"
#include "addons/calendar/model/CalendarMonthViewObject.h"
#include "addons/calendar/model/CalendarViewResource.h"
#include "addons/calendar/model/CalendarViewSettings.h"
#include "addons/calendar/model/ICalendarMonthStack.h"
#include "addons/calendar/util/CalendarDays.h"
#include "addons/calendar/catalog/CalendarDBManager.h"
#include "catalog/db/CorvexObjectExtensionUtil.h"
#include "common/util/FileUtility.h"

#include "platform/core/PropertyList.h"
#include "platform/testsupport/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Switches the process to another time zone for as long as the object lives and puts the former
// one back when it goes, so a test left early by a failed ASSERT does not pass its zone on to
// later tests. The environment belongs to the whole process, so two of these must not overlap on
// different threads.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone)
    {
        // The text is copied at once, because getenv() points into the environment and the
        // setenv() below may replace it. tzset() then makes the C library take up the new value.
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedZone()
    {
        // Nothing kept means there was no TZ to put back, so the variable is removed and the
        // system's own zone applies again.
        if (m_old.isEmpty())
            ::unsetenv("TZ");
        else
            ::setenv("TZ", m_old.constData(), 1);
        ::tzset();
    }

private:
    QByteArray m_old;
};

// Takes the place of the month stack and records what a month reports to it. The test declares it
// before the month, which is given its address.
struct StackLog : ICalendarMonthStack {
    // Replaces the earlier set instead of adding to it, so the tests see whether a report carries
    // the whole selection or just the change.
    void monthViewDidSelectionChange(int, int, const QSet<int>& d) override { days = d, ++selectionReports; }
    void monthViewDidFocusChange(int, int) override { ++focusReports; }
    void monthViewDidSingleSelectItem(int, int) override { ++singleSelects; }
    bool monthViewWillRangeSelectItem(int, int, int, int, bool, int, bool) override { return false; }
    QSet<int> days;
    int selectionReports = 0;
    int focusReports = 0;
    int singleSelects = 0;
};

} // namespace

TEST(MonthGrid, ShapeOfMonthsAndCellNaming)
{
    // Weekdays count from Monday as 0. The rows follow from the leading blanks plus the days:
    // August 2010 starts on a Sunday, 6 + 31 = 37 cells, so 6 rows; February 2010 starts on a
    // Monday, 0 + 28 fills exactly 4.
    struct Case {
        int year, month;
        quint32 weekday, lastDay;
        int rows;
    } cases[] = { { 2010, 2, 0, 28, 4 }, { 2010, 8, 6, 31, 6 }, { 2011, 5, 6, 31, 6 }, { 2024, 2, 3, 29, 5 } };
    for (const Case& c : cases) {
        const auto month = CalendarMonthViewObject::create(c.year, c.month);
        EXPECT_EQ(month->weekdayOfTopDay(), c.weekday) << c.year << "-" << c.month;
        EXPECT_EQ(month->lastDay(), c.lastDay);
        EXPECT_EQ(month->row(), c.rows);
        EXPECT_EQ(month->itemCount(), 7 * c.rows);
    }
    const auto august = CalendarMonthViewObject::create(2010, 8);
    // Day and cell differ by the leading blanks: with 6 of them, cell 5 is blank and gives 0, cell
    // 6 is the 1st, and the 31st is in cell 6 + 31 - 1 = 36. Days outside the month give -1.
    EXPECT_EQ(august->dayAtIndex(5), 0);
    EXPECT_EQ(august->dayAtIndex(6), 1);
    EXPECT_EQ(august->indexAtDay(31), 36);
    EXPECT_EQ(august->dayAtIndex(37), 0);
    EXPECT_EQ(august->indexAtDay(0), -1);
    EXPECT_EQ(august->indexAtDay(32), -1);
    // The point holds the column in x and the row in y: cell 36 = 5 * 7 + 1, the Tuesday of the
    // sixth row.
    EXPECT_EQ(august->rowXcolAtDay(31), QPoint(1, 5));
    const auto february = CalendarMonthViewObject::create(2010, 2);
    // 22 February 2010 is itself the last Monday of its month, so there is no row after it; from
    // Wednesday the 3rd the next Monday is the 8th.
    EXPECT_EQ(february->nextMonday(22), CalendarMonthViewObject::kNoNextRow);
    EXPECT_EQ(february->nextMonday(3), 8u);
}

TEST(MonthGrid, PixelGeometry)
{
    const auto month = CalendarMonthViewObject::create(2010, 3); // starts Monday, 5 rows
    // Without a cell size the height is 0 and not negative, although shared borders are taken off
    // it.
    EXPECT_EQ(month->calendarHeight(), 0.0);
    month->setItemWidth(41);
    month->setItemHeight(41);
    EXPECT_EQ(month->colAtX(-1), -1);
    // Neighbouring cells share a border, so 41-pixel cells repeat every 40 pixels. Pixel 41 still
    // counts for column 0 and 42 is the first of column 1. The column is not clamped: left of the
    // grid gives -1, far right gives 7, one past Sunday.
    EXPECT_EQ(month->colAtX(41), 0);
    EXPECT_EQ(month->colAtX(42), 1);
    EXPECT_EQ(month->colAtX(10000), 7);
    // Five rows of 41 pixels with shared borders: 5 * 40 = 200.
    EXPECT_EQ(month->calendarHeight(), 200.0);
    // Left of the grid there is no day, told by 0.
    EXPECT_EQ(month->dayAtPoint(QPointF(-1, 10)), 0u);
    // Below the last row and right of Sunday still name a day, clamped to the last day.
    EXPECT_EQ(month->dayAtPoint(QPointF(5000, 5000)), 31u);
    // Column 1 of row 1 is cell 8, and with no leading blanks that is the 9th.
    EXPECT_EQ(month->dayAtPoint(QPointF(45, 45)), 9u);
}

TEST(MonthGrid, SelectionToggleFocusAndReports)
{
    StackLog stack;
    const auto month = CalendarMonthViewObject::create(2010, 8, &stack);
    // Cells 6 and 7 are the 1st and 2nd of August 2010. The selection is kept as cell indexes but
    // reported as days.
    month->selectOfIndexSet({ 6, 7 }, false);
    EXPECT_EQ(stack.days, (QSet<int> { 1, 2 }));
    // Toggling {7, 8} deselects 7 and selects 8, and 6 stays.
    month->selectOfIndexSet({ 7, 8 }, true);
    EXPECT_EQ(month->selectedIndexes(), (std::set<qint32> { 6, 8 }));
    EXPECT_EQ(stack.days, (QSet<int> { 1, 3 }));

    // Counted from here, because the selections above may have reported focus changes of their
    // own.
    const int focusBefore = stack.focusReports;
    month->focusAtIndex(10);
    // Cell 10 less the 6 leading blanks is the 5th day.
    EXPECT_EQ(month->focusedDay(), 5);
    month->focusAtIndex(2); // blank: no focus, still reported
    EXPECT_EQ(month->focusedIndex(), -1);
    EXPECT_EQ(stack.focusReports, focusBefore + 2);

    month->selectAll();
    // Selecting all takes the 31 days and leaves out the blank cells of the 42-cell grid.
    EXPECT_EQ(month->selectedItemCount(), 31);
    EXPECT_FALSE(month->isSelectedAtIndex(0));
    // With both flags off the cell replaces the whole selection and becomes the base index.
    month->selectAtIndex(20, false, false);
    EXPECT_EQ(month->selectedIndexes(), (std::set<qint32> { 20 }));
    EXPECT_EQ(month->baseItemIndex(), 20);
    EXPECT_GE(stack.singleSelects, 1);
    month->clearSelection();
    EXPECT_EQ(month->selectedItemCount(), 0);
    // Clearing has to be reported too, or the stack would go on holding the old days.
    EXPECT_TRUE(stack.days.isEmpty());
}

TEST(CalendarDaysTest, RunsAndStepsAcrossDaylightSavingChanges)
{
    // Berlin has a 23-hour day in March and a 25-hour day in October, so steps of 24 hours miss
    // midnight: from 31 March 2024 they reach 01:00 on 1 April, from 27 October 23:00 of the same
    // day.
    ScopedZone berlin("Europe/Berlin");
    // 2024: summer time from 31 March, winter time from 27 October.
    for (const QDate& first : { QDate(2024, 3, 29), QDate(2024, 10, 25) }) {
        QList<QDateTime> days;
        for (int i = 0; i < 5; ++i)
            days << CalendarDays::dayStart(first.addDays(i));
        // The five days lie around the change and must still come out as a single run.
        const QVariantList ranges = CalendarDays::dateRanges(days);
        ASSERT_EQ(ranges.size(), 1) << first.toString(Qt::ISODate).toStdString();
        QDate start, end;
        ASSERT_TRUE(CalendarDays::rangeDays(ranges.first(), &start, &end));
        EXPECT_EQ(start, first);
        // The end of a range is its last day, not the day after it.
        EXPECT_EQ(end, first.addDays(4));
        QDateTime step = CalendarDays::dayStart(first);
        for (int i = 1; i <= 4; ++i) {
            // Steps on from the previous result, so an hour lost or gained at the change would
            // show in the later days as well.
            step = CalendarDays::addDays(step, 1);
            EXPECT_EQ(step, CalendarDays::dayStart(first.addDays(i)));
            EXPECT_EQ(step.time(), QTime(0, 0));
        }
    }
    const QVariantList split = CalendarDays::dateRanges({ CalendarDays::dayStart(QDate(2024, 5, 3)),
                                                          CalendarDays::dayStart(QDate(2024, 5, 4)),
                                                          CalendarDays::dayStart(QDate(2024, 5, 7)) });
    // 3 and 4 May join, and the gap before the 7th starts a second run, whose start and end are
    // the same day.
    ASSERT_EQ(split.size(), 2);
    QDate start, end;
    CalendarDays::rangeDays(split.at(1), &start, &end);
    EXPECT_EQ(start, QDate(2024, 5, 7));
    EXPECT_EQ(end, QDate(2024, 5, 7));
}

// A load's days and order of stored shooting times (wall-clock fields in a UTC value) agree
// with the times made local, around skipped and repeated hours and Samoa's skipped day.
TEST(CalendarDaysTest, LoadDaysAndOrderAgreeWithLocalTimes)
{
    // The change day is the one whose offset or midnights are disturbed. For Apia that is 29
    // December 2011: the 30th does not exist there, so the midnight that should end the 29th is
    // missing.
    struct Case {
        const char* zone;
        QDate changeDay;
    } cases[] = { { "Europe/Berlin", QDate(2021, 3, 28) }, { "Europe/Berlin", QDate(2021, 10, 31) },
                  { "America/Sao_Paulo", QDate(2018, 11, 4) }, { "Pacific/Apia", QDate(2011, 12, 29) } };
    for (const Case& c : cases) {
        ScopedZone zone(c.zone);
        CalendarDays::WallClockDays days;
        CalendarFileObjectList records;
        for (int step = 0; step < 4 * 48; ++step) {
            // Every 30 minutes over four days from the day before the change, names descending
            // so that equal times show their order by name.
            const QDateTime stored(c.changeDay.addDays(-1), QTime(0, 0, 0, 250), Qt::UTC);
            // The half hours are added in UTC, which has no gaps, so the 192 steps cover all
            // wall-clock times, including those the zone skips or repeats.
            const QDateTime wall = stored.addSecs(qint64(step) * 1800);
            bool steady = true;
            const QDate day = days.dayOf(wall, &steady);
            const QDate local = CalendarDays::localDay(CorvexObjectExtensionUtil::localDateFromGmtDate(wall));
            EXPECT_EQ(day, local) << c.zone << " " << wall.toString(Qt::ISODate).toStdString();
            // Only the change day and the second day after it are checked for steadiness. The day
            // between is left open, as in Apia it is the one that does not exist.
            if (wall.date() == c.changeDay) {
                EXPECT_FALSE(steady) << c.zone;
            } else if (wall.date() == c.changeDay.addDays(2)) {
                EXPECT_TRUE(steady) << c.zone;
            }
            auto record = std::make_shared<CalendarFileObject>();
            record->setTaken(wall, day, steady);
            record->setFileName(QStringLiteral("IMG_%1.jpg").arg(1000 - step));
            records << record;
        }
        // Sorts a copy of the records in load order, stably, so records that compare equal stay as
        // loaded and the name lists of two comparisons can be set side by side.
        const auto namesSorted = [&](auto before) {
            CalendarFileObjectList sorted = records;
            std::stable_sort(sorted.begin(), sorted.end(), before);
            QStringList names;
            for (const CalendarFileObjectPtr& record : sorted)
                names << record->fileName();
            return names;
        };
        // By the local times as made, a time the zone cannot show (invalid) equal to all.
        const QStringList byLocal = namesSorted([](const auto& a, const auto& b) {
            if (!a->takenDateTime().isValid() || !b->takenDateTime().isValid())
                return false;
            if (a->takenDateTime() != b->takenDateTime())
                return a->takenDateTime() < b->takenDateTime();
            return FileUtility::comparePath(a->fileName(), b->fileName()) < 0;
        });
        // fileObjSort() compares three ways, so a negative result means that the first record
        // comes before the second.
        const QStringList byLoad = namesSorted(
            [](const auto& a, const auto& b) { return CalendarDBManager::fileObjSort(*a, *b) < 0; });
        EXPECT_EQ(byLoad, byLocal) << c.zone;
    }
}

// A load tells the days whose offset stays the same from the zone's list of changes; every day
// of 1995-2030 must come out as the C library's midnights say, in zones that change at
// midnight, by half an hour, twice within a few weeks, or skip a whole day.
TEST(CalendarDaysTest, SteadyDaysAgreeWithTheLocalMidnights)
{
    for (const char* name : { "Europe/Berlin", "America/Sao_Paulo", "America/Havana", "Asia/Tehran",
                              "Australia/Lord_Howe", "Africa/Casablanca", "Pacific/Apia", "UTC" }) {
        ScopedZone zone(name);
        // One object answers for all the days of a zone, so whatever it keeps between calls is
        // tested as well.
        CalendarDays::WallClockDays days;
        int unsteady = 0;
        for (QDate day(1995, 1, 1); day < QDate(2031, 1, 1); day = day.addDays(1)) {
            // Qt makes a local midnight invalid when the zone skips it, as in São Paulo, where
            // summer time began at midnight.
            const QDateTime midnight(day, QTime(0, 0), Qt::LocalTime);
            const QDateTime next(day.addDays(1), QTime(0, 0), Qt::LocalTime);
            const bool expected
                = midnight.isValid() && next.isValid() && midnight.offsetFromUtc() == next.offsetFromUtc();
            // Starts as the opposite of what is expected, so a dayOf() that leaves the flag unset
            // fails the check.
            bool steady = !expected;
            days.dayOf(QDateTime(day, QTime(12, 0), Qt::UTC), &steady);
            EXPECT_EQ(steady, expected) << name << " " << day.toString(Qt::ISODate).toStdString();
            // Keeps the test from passing emptily: a zone the C library does not know behaves like
            // UTC and would show no unsteady day.
            unsteady += expected ? 0 : 1;
        }
        // The zones other than UTC change their offsets in these years.
        EXPECT_EQ(unsteady == 0, std::string(name) == "UTC") << name;
    }
}

TEST(EventCategories, ShippedTableAndColours)
{
    const auto table = CalendarEventCategories::categories();
    ASSERT_FALSE(table->objects().isEmpty());
    int defaults = 0;
    for (const auto& category : table->objects()) {
        EXPECT_TRUE(category->color().isValid()) << category->categoryId();
        EXPECT_FALSE(category->name().startsWith(QLatin1String("EventCategory_"))) << "untranslated name";
        EXPECT_FALSE(category->defaultName().isEmpty());
        defaults += category->isDefault() ? 1 : 0;
        // The lookup must return the listed entry itself, so two subcategories of one category
        // cannot share an id.
        for (const auto& sub : category->subCategories())
            EXPECT_EQ(category->subCategoryWithId(sub->categoryId()), sub);
    }
    // Exactly one category is the default: with none there is nothing to fall back on, with two
    // the choice would depend on their order.
    EXPECT_EQ(defaults, 1);
    const QColor orange = CalendarEventCategory::colorWithString(QStringLiteral("255,128,0"));
    EXPECT_DOUBLE_EQ(orange.redF(), 1.0);
    // QColor keeps 16 bits for a channel, so the fraction is compared with a small tolerance.
    EXPECT_NEAR(orange.greenF(), 128.0 / 255, 1e-4);
    EXPECT_DOUBLE_EQ(orange.blueF(), 0.0);
    // A text with fewer than three parts gives an invalid colour rather than one with a channel
    // filled in.
    EXPECT_FALSE(CalendarEventCategory::colorWithString(QStringLiteral("255,128")).isValid());
}

TEST(ViewSettings, RoundTripFallbacksAndShippedResources)
{
    // Stands before the settings are first touched, so that load() finds no stored file and the
    // defaults below can be seen.
    testsupport::TempHome home;
    CalendarViewSettings fresh;
    EXPECT_FALSE(fresh.load());
    // -1 lies outside the slider's positions and tells that none was stored.
    EXPECT_EQ(fresh.sliderValue(), -1.0);
    EXPECT_FALSE(fresh.displayDate().hasYearAndMonth());

    CalendarViewSettings saved;
    saved.setDisplayMode(1);
    saved.setDisplayDate(CalendarDateComponents(2011, 5, CalendarDateComponents::kUndefined));
    saved.setJumpDate(CalendarDateComponents(2011, 6, CalendarDateComponents::kUndefined));
    saved.setSliderValue(0.75);
    saved.setCalendarDetailSortTarget(3);
    saved.setEventDetailSortOrder(2);
    saved.setShowEventMode(2);
    ASSERT_TRUE(saved.save());
    // The month view stores the day as undefined.
    const QByteArray file = testsupport::readFile(CalendarViewSettings::propertyFilePath());
    ASSERT_TRUE(platform::PropertyList::fromData(file));
    EXPECT_TRUE(file.contains("displayDate.day")) << file.constData();
    // kUndefined is written as its plain number. With another value for the constant, a file
    // already stored would load its day as a real one.
    EXPECT_TRUE(file.contains("2147483647"));

    // A second object, so the values checked below can come from nowhere but the file.
    CalendarViewSettings loaded;
    ASSERT_TRUE(loaded.load());
    EXPECT_EQ(loaded.displayMode(), 1);
    EXPECT_EQ(loaded.displayDate(), saved.displayDate());
    EXPECT_EQ(loaded.displayDate().day(), CalendarDateComponents::kUndefined);
    EXPECT_EQ(loaded.jumpDate(), saved.jumpDate());
    EXPECT_DOUBLE_EQ(loaded.sliderValue(), 0.75);
    EXPECT_EQ(loaded.calendarDetailSortTarget(), 3);
    EXPECT_EQ(loaded.eventDetailSortOrder(), 2);
    EXPECT_EQ(loaded.showEventMode(), 2);

    const CalendarViewResource resources;
    EXPECT_GT(resources.eventNameMaxLength(), 0);
    EXPECT_GT(resources.sliderLogicConvertValue(), 0.0);
    EXPECT_LT(resources.sliderMinValue(), resources.sliderMaxValue());
    EXPECT_TRUE(resources.sortTypeDefault() >= 1 && resources.sortTypeDefault() <= 3);
}
