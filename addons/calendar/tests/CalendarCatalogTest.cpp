// The calendar against a real catalog: its records, lookup tables, event writes and period
// merges through CalendarDBManager, and the hub's caches, row table, range and change handling.
#include "catalog/db/tests/CatalogFixtures.h"

#include "addons/calendar/catalog/CalendarDBManager.h"
#include "addons/calendar/controller/CalendarViewController.h"
#include "addons/calendar/util/CalendarDays.h"

#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/objects/CorvexFileObject.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>

using namespace fixtures;

namespace {

QDateTime day(int y, int m, int d)
{
    return CalendarDays::dayStart(QDate(y, m, d));
}

// One period in the form that registerEvent and updateEventPeriodWithMasterId take in their lists.
// Both days belong to it, so the same day given twice is a period of one day.
QVariantMap range(int y1, int m1, int d1, int y2, int m2, int d2)
{
    return CalendarDays::range(QDate(y1, m1, d1), QDate(y2, m2, d2));
}

// EXIF dates use colons and fixed widths, hence the zero padding: 2 March 2011 at the default hour
// gives "2011:03:02 12:00:00".
QString exifDate(const QDate& date, int hour = 12)
{
    return QStringLiteral("%1:%2:%3 %4:00:00")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(hour, 2, 10, QLatin1Char('0'));
}

// "[s..e]" of every period of a master, in order, as ISO days.
QStringList periodsOf(quint32 masterId)
{
    QStringList out;
    // Reads the event from the catalog and not from a controller's cache, so the result shows what
    // the last write left there.
    const CalendarEventMasterObjectPtr master =
        CalendarDBManager::calendarEventMasterObject(CalendarDBManager::getEventMasterObjectFromId(masterId));
    // A missing event gives the single entry "none", which keeps it apart from an event without
    // periods, whose list is empty.
    if (!master)
        return { QStringLiteral("none") };
    for (const CalendarEventSubObjectPtr& p : master->eventSubObjectArray())
        out << CalendarDays::localDay(p->startDate()).toString(Qt::ISODate) + QStringLiteral("..")
                + CalendarDays::localDay(p->endDate()).toString(Qt::ISODate);
    return out;
}

// Runs each test against the catalog of CatalogTest with today fixed at 15 June 2011, because the
// calendar's range and default dates follow from today. The fixed day lives outside the fixture,
// so TearDown passes an invalid date to keep it from carrying over into later tests. The base sets
// up first and tears down last.
class CalendarCatalog : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        setPreferences(true);
        CalendarDays::setFixedToday(QDate(2011, 6, 15));
    }
    void TearDown() override
    {
        CalendarDays::setFixedToday(QDate());
        CatalogTest::TearDown();
    }

    // Photos shot on the given days (noon), registered in full; their paths in order.
    QStringList photos(const QList<QDate>& days, const QString& prefix = QStringLiteral("p"))
    {
        QStringList paths;
        int n = 0;
        for (const QDate& d : days) {
            ExifFields exif;
            exif.dateTimeOriginal = exifDate(d);
            // Three padded digits make the names sort in the order of the days: p000.jpg, p001.jpg
            // and so on.
            const QString path = libraryFile(QStringLiteral("%1%2.jpg").arg(prefix).arg(n++, 3, 10, QLatin1Char('0')));
            EXPECT_TRUE(writeJpeg(path, 32, 24, exif));
            paths << path;
        }
        // Comes after the loop because the files must be on disk before they can be registered;
        // later lookups by path depend on it.
        registerAndSense();
        return paths;
    }

    // Registers an event with a fixed type, sub-type and colour and returns its id. The id starts
    // at 0, so a failed call that writes none returns 0. The check is an EXPECT because a gtest
    // ASSERT cannot stand in a function that returns a value. The restart test compares against
    // this colour.
    quint32 event(const QString& name, const QVariantList& ranges, const QStringList& files = {},
                  const QString& primary = {})
    {
        quint32 id = 0;
        EXPECT_EQ(CalendarDBManager::registerEvent(1, 101, name, QColor(255, 128, 0), primary, QString(), ranges, files,
                                                   &id),
                  kStatusOK);
        return id;
    }

    // Built with the fixture before SetUp runs and destroyed after TearDown, so it lasts for the
    // whole test.
    testsupport::TempHome m_home;
};

} // namespace

TEST_F(CalendarCatalog, LookupTablesCoverEveryMonthAndDayOfAPeriod)
{
    // The period crosses a year end and has two full months inside it, so tables filled only from
    // its first and last day would fail below.
    const quint32 winter = event(QStringLiteral("Winter"), { range(2010, 11, 30, 2011, 2, 2) });
    const quint32 empty = event(QStringLiteral("Empty"), {});
    CalendarMonthEventTable months;
    CalendarDayEventTable days;
    CalendarIdEventTable ids;
    ASSERT_EQ(CalendarDBManager::ymCacheEventObjects(&months, &days, &ids), kStatusOK);
    // A month's key is the year followed by the two-digit month: January 2011 is "201101".
    EXPECT_EQ(QSet<QString>(months.keyBegin(), months.keyEnd()),
              (QSet<QString> { "201011", "201012", "201101", "201102" }));
    // One day of November, all of December and January and two days of February make 65 keys. The
    // event without periods adds none.
    EXPECT_EQ(days.size(), 1 + 31 + 31 + 2);
    EXPECT_TRUE(days.contains(QDate(2010, 11, 30)));
    EXPECT_TRUE(days.contains(QDate(2011, 2, 2)));
    EXPECT_FALSE(days.contains(QDate(2011, 2, 3)));
    EXPECT_EQ(months.value("201012").size(), 1);
    EXPECT_TRUE(ids.contains(winter));
    // An event without periods is still found by its id, with an invalid start date. ASSERT guards
    // the dereference on the next line.
    ASSERT_TRUE(ids.contains(empty));
    EXPECT_FALSE(ids.value(empty)->eventStartDate().isValid());
    // A missing day table is refused with a status, even though the other two tables are given.
    EXPECT_EQ(CalendarDBManager::ymCacheEventObjects(&months, nullptr, &ids), kStatusInvalidArgument);
}

TEST_F(CalendarCatalog, PeriodMergeTable)
{
    // Each case registers an event with the periods in `before`, applies `ranges` in one call and
    // compares what the catalog then holds. `editIndex` picks the edited period by its position;
    // -1 leaves the period id at -1, with which the call adds.
    struct Case {
        const char* what;
        QVariantList before;
        qint32 editIndex; // -1: add
        QVariantList ranges;
        QStringList after;
    } cases[] = {
        { "add joins across a gap of no days", { range(2011, 5, 1, 2011, 5, 3), range(2011, 5, 13, 2011, 5, 20) }, -1,
          { range(2011, 5, 10, 2011, 5, 12) }, { "2011-05-01..2011-05-03", "2011-05-10..2011-05-20" } },
        { "add inside creates nothing", { range(2011, 5, 1, 2011, 5, 9) }, -1, { range(2011, 5, 3, 2011, 5, 4) },
          { "2011-05-01..2011-05-09" } },
        { "dropped days around a period", { range(2011, 5, 5, 2011, 5, 7) }, -1,
          { range(2011, 5, 3, 2011, 5, 4), range(2011, 5, 8, 2011, 5, 8) }, { "2011-05-03..2011-05-08" } },
        { "edit over two others", { range(2011, 5, 1, 2011, 5, 2), range(2011, 5, 5, 2011, 5, 6), range(2011, 5, 9, 2011, 5, 9) },
          0, { range(2011, 5, 1, 2011, 5, 12) }, { "2011-05-01..2011-05-12" } },
    };
    // In the first case 10 to 12 May touches the period starting on 13 May and joins it, while the
    // one ending on 3 May stays apart because six free days lie between. In the third, 3 to 4 May
    // and 8 May enclose 5 to 7 May and all become 3 to 8 May. In the last, the edited period grows
    // to 12 May and swallows the other two.
    for (const Case& c : cases) {
        const quint32 id = event(QString::fromLatin1(c.what), c.before);
        qint32 subId = -1;
        if (c.editIndex >= 0) {
            const CalendarEventMasterObjectPtr master =
                CalendarDBManager::calendarEventMasterObject(CalendarDBManager::getEventMasterObjectFromId(id));
            ASSERT_TRUE(master);
            // The catalog hands out the period ids, so the id is looked up by position; periods
            // stand in ascending order of start, which makes index 0 the one from 1 May.
            subId = master->eventSubObjectArray().at(c.editIndex)->eventSubId();
        }
        // EXPECT with the case's name lets the remaining cases run after a failure and tells which
        // one failed.
        EXPECT_EQ(CalendarDBManager::updateEventPeriodWithMasterId(id, subId, c.ranges), kStatusOK) << c.what;
        EXPECT_EQ(periodsOf(id), c.after) << c.what;
    }
}

TEST_F(CalendarCatalog, PeriodsAreCalendarDaysAcrossDaylightSavingChanges)
{
    // Holds to the end of the test, so the dates written and the dates read back use the same
    // zone.
    ScopedTimeZone berlin("Europe/Berlin");
    // Summer time starts on 27 March 2011, winter time on 30 October.
    const quint32 spring = event(QStringLiteral("Spring"), { range(2011, 3, 25, 2011, 3, 27) });
    // 27 March has only 23 hours here. A neighbour check that added 24 hours to its start would
    // reach 01:00 on 28 March, past the start of the added range, and could miss the join.
    EXPECT_EQ(CalendarDBManager::updateEventPeriodWithMasterId(spring, -1, { range(2011, 3, 28, 2011, 3, 29) }), kStatusOK);
    EXPECT_EQ(periodsOf(spring), QStringList { "2011-03-25..2011-03-29" });
    const quint32 autumn = event(QStringLiteral("Autumn"), { range(2011, 10, 29, 2011, 10, 31) });
    CalendarMonthEventTable months;
    CalendarDayEventTable days;
    CalendarIdEventTable ids;
    ASSERT_EQ(CalendarDBManager::ymCacheEventObjects(&months, &days, &ids), kStatusOK);
    // 30 October has 25 hours. Steps of 24 hours from its start would reach 23:00 on the same day
    // and could enter that day twice, so each of the three days must hold the period exactly once.
    for (int d = 29; d <= 31; ++d)
        EXPECT_EQ(days.value(QDate(2011, 10, d)).size(), 1) << d;
    // 27 March was the last day of the first range and 29 March that of the added one; after the
    // join each holds one period.
    EXPECT_EQ(days.value(QDate(2011, 3, 27)).size(), 1);
    EXPECT_EQ(days.value(QDate(2011, 3, 29)).size(), 1);
    (void)autumn;
}

TEST_F(CalendarCatalog, RegisterEditAndDeleteEventsLinkingFiles)
{
    // Two neighbouring days and one apart, so that the shooting dates fold into two ranges.
    const QStringList paths = photos({ QDate(2011, 5, 3), QDate(2011, 5, 4), QDate(2011, 5, 7) });
    // An uncatalogued path in the middle does not lose the ones after it.
    const QStringList withUnknown { paths.at(0), libraryFile(QStringLiteral("missing.jpg")), paths.at(1), paths.at(2) };
    // The periods come from the shooting days: 3 and 4 May form one, and 7 May stands alone after
    // two days without photos. The primary file is the second one, so a result that merely took
    // the first file would show.
    const quint32 id = event(QStringLiteral("Trip"), CalendarDays::dateRanges(CalendarDBManager::getFilesTakenDates(paths)),
                             withUnknown, paths.at(1));
    ASSERT_NE(id, 0u);
    EXPECT_EQ(periodsOf(id), (QStringList { "2011-05-03..2011-05-04", "2011-05-07..2011-05-07" }));
    EXPECT_EQ(CalendarDBManager::getEventFilePathArray(id), paths);
    EXPECT_EQ(CalendarDBManager::getPrimaryImageFilePath(id), paths.at(1));
    // Four paths go in and three dates come out, since the uncatalogued path has none; the next
    // check expects the catalogued paths in their given order.
    EXPECT_EQ(CalendarDBManager::getFilesTakenDates(withUnknown).size(), 3);
    EXPECT_EQ(CalendarDBManager::hitTestWithFilePathArray(withUnknown), paths);

    // Each value differs from the one given at registration, so a property that was not written
    // shows up in the checks below.
    EXPECT_EQ(CalendarDBManager::setEventMasterProperties(id, 2, 201, QStringLiteral("Holiday"), QColor(1, 2, 3),
                                                          paths.at(2), QStringLiteral("/icons/1.jpg")),
              kStatusOK);
    // Read after the edit. This record also supplies the period ids for the deletions further
    // down.
    const CalendarEventMasterObjectPtr edited =
        CalendarDBManager::calendarEventMasterObject(CalendarDBManager::getEventMasterObjectFromId(id));
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->eventName(), QStringLiteral("Holiday"));
    EXPECT_EQ(edited->eventType(), 2u);
    EXPECT_EQ(edited->eventSubType(), 201u);
    EXPECT_EQ(edited->eventColor(), QColor(1, 2, 3));
    EXPECT_EQ(edited->eventNodeIconPath(), QStringLiteral("/icons/1.jpg"));
    EXPECT_EQ(edited->eventPrimaryFilePath(), paths.at(2));
    // Changing the properties leaves the three file links in place.
    EXPECT_EQ(edited->eventFileCount(), 3u);

    // Unlinking takes the file out of the event only; the catalog still counts three files at the
    // end.
    EXPECT_EQ(CalendarDBManager::unregisterEventFileObjects(id, { paths.at(0) }), kStatusOK);
    EXPECT_EQ(CalendarDBManager::getEventFilePathArray(id), paths.mid(1));

    // Deleting the last period deletes the master; the files stay.
    bool masterGone = false;
    // Both ids are taken before the first deletion. Two periods are needed to see both results of
    // the flag: false while one period remains, true once the last is gone.
    const qint32 first = edited->eventSubObjectArray().at(0)->eventSubId();
    const qint32 second = edited->eventSubObjectArray().at(1)->eventSubId();
    EXPECT_EQ(CalendarDBManager::deleteEventObjects(id, first, &masterGone), kStatusOK);
    EXPECT_FALSE(masterGone);
    EXPECT_EQ(CalendarDBManager::deleteEventObjects(id, second, &masterGone), kStatusOK);
    EXPECT_TRUE(masterGone);
    EXPECT_FALSE(CalendarDBManager::getEventMasterObjectFromId(id));
    EXPECT_EQ(files().size(), 3u);
    for (const QString& path : paths)
        EXPECT_TRUE(QFileInfo::exists(path));

    // This time the event goes in one call, with its period and its file links still in place, and
    // the three files must again remain.
    const quint32 other = event(QStringLiteral("Other"), { range(2011, 5, 3, 2011, 5, 3) }, paths);
    EXPECT_EQ(CalendarDBManager::deleteMasterEventObject(other), kStatusOK);
    EXPECT_FALSE(CalendarDBManager::getEventMasterObjectFromId(other));
    EXPECT_EQ(files().size(), 3u);
}

TEST_F(CalendarCatalog, RatingsAndStatusCodes)
{
    const QStringList paths = photos({ QDate(2011, 5, 3), QDate(2011, 5, 4) });
    // With no paths there is no rating to report, and -1 says so.
    EXPECT_EQ(CalendarDBManager::favoriteValueOfPathArray({}), -1);
    EXPECT_EQ(CalendarDBManager::setRating({ paths.at(0) }, 3), kStatusOK);
    // The uncatalogued path comes first, so the call has to pass over it, still rate the second
    // file and report success.
    EXPECT_EQ(CalendarDBManager::setRating({ libraryFile(QStringLiteral("none.jpg")), paths.at(1) }, 4), kStatusOK);
    // The files now hold 3 and 4, and the value for both together is 3.
    EXPECT_EQ(CalendarDBManager::favoriteValueOfPathArray(paths), 3);
    CalendarDBManager::setFavoriteValue(5, { paths.at(0), libraryFile(QStringLiteral("none.jpg")), paths.at(1) });
    EXPECT_EQ(CalendarDBManager::favoriteValueOfPathArray(paths), 5);
    EXPECT_EQ(CalendarDBManager::errConv(2), kStatusOK);
    EXPECT_EQ(CalendarDBManager::errConv(4), kStatusFailure);
    EXPECT_EQ(CalendarDBManager::errConv(5), kStatusFailure);
}

TEST_F(CalendarCatalog, ControllerCachesRangeAndRows)
{
    // Today is 15 June 2011: the range ends on 30 June 2012.
    const QStringList paths = photos({ QDate(2011, 3, 2), QDate(2011, 3, 2), QDate(2011, 5, 7), QDate(2012, 6, 30),
                                       QDate(2012, 7, 1) });
    // The periods overlap so that 3 May holds five of them, A to E, which is one more than the
    // rows available for a day. F starts a day later, when a row is free again.
    const quint32 a = event(QStringLiteral("A"), { range(2011, 5, 1, 2011, 5, 3) });
    const quint32 b = event(QStringLiteral("B"), { range(2011, 5, 2, 2011, 5, 5) });
    const quint32 c = event(QStringLiteral("C"), { range(2011, 5, 3, 2011, 5, 3) });
    const quint32 d = event(QStringLiteral("D"), { range(2011, 5, 3, 2011, 5, 4) });
    const quint32 e = event(QStringLiteral("E"), { range(2011, 5, 3, 2011, 5, 3) });
    const quint32 f = event(QStringLiteral("F"), { range(2011, 5, 4, 2011, 5, 4) });

    // Created after the files and events, because the controller answers from caches that it fills
    // from the catalog.
    CalendarViewController controller(nullptr);
    // Four of the five photos count: the one from 1 July 2012 lies one day past the end of the
    // range.
    EXPECT_EQ(controller.cachedFileCount(), 4);
    EXPECT_EQ(controller.fileObjectsAtYear(2011, 3, 2).size(), 2);
    EXPECT_EQ(controller.fileObjectsAtYear(2012, 6, 30).size(), 1);
    EXPECT_TRUE(controller.fileObjectsAtYear(2012, 7, 1).isEmpty());
    EXPECT_EQ(controller.calendarEnd(), QDate(2012, 6, 30));
    // The range begins with the first day of the earliest photo's month, while the taken date
    // keeps the photo's own day: 1 March against 2 March.
    EXPECT_EQ(controller.calendarStart(), QDate(2011, 3, 1));
    EXPECT_EQ(QDate(controller.startTakenYear(), controller.startTakenMonth(), controller.startTakenDay()), QDate(2011, 3, 2));
    // With photos present the default is not today, 15 June 2011, but 30 June 2012, the day of the
    // last cached photo and also the end of the range.
    EXPECT_EQ(controller.defaultDisplayDate(), day(2012, 6, 30));
    // A date before the range moves to the first photo's day, 2 March, and not to the range's
    // start on 1 March; a date after it moves to the range's end.
    EXPECT_EQ(controller.dateCorrectByCalendarRange(day(2010, 1, 1)), day(2011, 3, 2));
    EXPECT_EQ(controller.dateCorrectByCalendarRange(day(2013, 1, 1)), day(2012, 6, 30));

    // Three events on 3 May take rows 1-3 (A 1, B 2, C 3), D takes 4, E none; F on 4 May
    // reuses row 1, which A left on 3 May.
    EXPECT_EQ(controller.eventOrderWithMasterId(a, controller.eventMasterObjectFromId(a)->eventSubObjectArray().at(0)->eventSubId()), 1);
    // A row belongs to a period, so the lookup needs both ids. Each event here has a single
    // period, which is the one at index 0.
    auto rowOf = [&](quint32 id) {
        return controller.eventOrderWithMasterId(id, controller.eventMasterObjectFromId(id)->eventSubObjectArray().at(0)->eventSubId());
    };
    EXPECT_EQ(rowOf(b), 2);
    EXPECT_EQ(rowOf(c), 3);
    EXPECT_EQ(rowOf(d), 4);
    EXPECT_EQ(rowOf(e), CalendarViewController::kNoEventRow);
    EXPECT_EQ(rowOf(f), 1);
    // E has no row to be drawn in but still counts among the periods of the day.
    EXPECT_EQ(controller.eventSubObjectsAtDate(day(2011, 5, 3)).size(), 5);
    EXPECT_EQ(controller.eventMasterObjectsWithYear(2011, 5).size(), 6);
    // An event the caches do not hold gives 0, which lies below the first row, 1.
    EXPECT_EQ(controller.eventOrderWithMasterId(9999, 1), 0);

    // An unknown event master leaves the group as it was.
    controller.setGroupType(QString::fromLatin1(CalendarViewController::kEventGroup));
    EXPECT_EQ(controller.setThumbnailGroupId(QStringLiteral("9999")), 0x80090001u);
    // In the event group the group id is the event's master id as decimal text.
    EXPECT_EQ(controller.setThumbnailGroupId(QString::number(a)), kStatusOK);
    EXPECT_EQ(controller.groupId(), QString::number(a));
    // The mode depends on the type and the id together. In "EventGroup" an event's id gives 3 and
    // the type's own name gives 4; in "CalendarGroup" the id "CalendarDetail" gives 2 and other
    // text gives 1. A type that is neither gives 0.
    EXPECT_EQ(CalendarViewController::displayModeFromGroupType(QStringLiteral("EventGroup"), QString::number(a)), 3);
    EXPECT_EQ(CalendarViewController::displayModeFromGroupType(QStringLiteral("EventGroup"), QStringLiteral("EventGroup")), 4);
    EXPECT_EQ(CalendarViewController::displayModeFromGroupType(QStringLiteral("CalendarGroup"), QStringLiteral("CalendarDetail")), 2);
    EXPECT_EQ(CalendarViewController::displayModeFromGroupType(QStringLiteral("CalendarGroup"), QStringLiteral("x")), 1);
    EXPECT_EQ(CalendarViewController::displayModeFromGroupType(QStringLiteral("PersonGroup"), QStringLiteral("x")), 0);
    (void)paths;
}

// A load takes the catalog's records as they are now, unannounced changes included: a new
// shooting date moves its file, and files of one moment follow their names without regard to case.
TEST_F(CalendarCatalog, ALoadTakesTheRecordsAsTheyAreNow)
{
    const QStringList paths = photos({ QDate(2011, 3, 2), QDate(2011, 3, 2), QDate(2011, 3, 2), QDate(2011, 5, 7) });
    QList<std::shared_ptr<CorvexFileObject>> files;
    for (const QString& path : paths)
        files << as<CorvexFileObject>(fileAt(path));
    // The lines below dereference all four pointers, so the test has to stop here if one is null.
    ASSERT_TRUE(files.at(0) && files.at(1) && files.at(2) && files.at(3));
    // The three photos share one moment, which leaves the order to the names. By character code
    // "C.jpg" would come before "a.jpg"; without regard to case it comes last.
    files.at(0)->setFileName(QStringLiteral("b.jpg"));
    files.at(1)->setFileName(QStringLiteral("C.jpg"));
    files.at(2)->setFileName(QStringLiteral("a.jpg"));
    // The null change set means the new date is recorded in no set, so the controller can learn of
    // it only by reading the catalog.
    CorvexFileObjectExtension::setTakenDateTimeEx(*files.at(3), QDateTime(QDate(2011, 4, 1), QTime(9, 0), Qt::LocalTime),
                                                  nullptr);

    CalendarViewController controller(nullptr);
    QStringList names;
    for (const CalendarFileObjectPtr& file : controller.fileObjectsAtYear(2011, 3, 2))
        names << file->fileName();
    EXPECT_EQ(names, QStringList({ QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("C.jpg") }));
    // The file must leave the day it was shot on by its EXIF data, and not appear under both days.
    EXPECT_TRUE(controller.fileObjectsAtYear(2011, 5, 7).isEmpty());
    const CalendarFileObjectList moved = controller.fileObjectsAtYear(2011, 4, 1);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(qint64(moved.first()->fileId()), files.at(3)->fileId().toLongLong());
    // The catalog keeps the wall-clock time in a UTC value; the record has to give back the same
    // 9:00 as a local time.
    EXPECT_EQ(moved.first()->takenDateTime(), QDateTime(QDate(2011, 4, 1), QTime(9, 0), Qt::LocalTime));
}

TEST_F(CalendarCatalog, ControllerWithoutFilesStartsThisMonth)
{
    CalendarViewController controller(nullptr);
    EXPECT_EQ(controller.cachedFileCount(), 0);
    // Without photos the range starts on the first day of the current month, here the fixed June
    // 2011, and a taken year of 0 stands for no photo.
    EXPECT_EQ(controller.calendarStart(), QDate(2011, 6, 1));
    EXPECT_EQ(controller.startTakenYear(), 0u);
    EXPECT_EQ(controller.defaultDisplayDate(), day(2011, 6, 15));
    // There is no first photo's day to move to, so an earlier date goes to the start of the range,
    // 1 June.
    EXPECT_EQ(controller.dateCorrectByCalendarRange(day(2011, 5, 20)), day(2011, 6, 1));
}

TEST_F(CalendarCatalog, ChangeSetsUpdateTheCaches)
{
    const QStringList paths = photos({ QDate(2011, 3, 2), QDate(2011, 5, 7), QDate(2011, 5, 7) });
    CalendarViewController controller(nullptr);
    ASSERT_EQ(controller.cachedFileCount(), 3);
    // These objects are held for the whole test, so a file taken out of the caches can be handed
    // back in a later change set.
    const CorvexObjectPtr first = fileAt(paths.at(0));
    const CorvexObjectPtr second = fileAt(paths.at(1));
    const CorvexObjectPtr third = fileAt(paths.at(2));
    ASSERT_TRUE(first && second && third);

    // A name and a folder change of one file; a new shooting day for another.
    auto updates = std::make_shared<UpdateCorvexObjects>();
    auto secondFile = as<CorvexFileObject>(second);
    secondFile->setFileName(QStringLiteral("renamed.jpg"));
    secondFile->setFolderPath(QStringLiteral("/elsewhere"));
    // The change set gets the names of the changed properties here, and the file itself is listed
    // by setUpdateFiles below.
    updates->setUpdateFileProperties(second.get(), { QStringLiteral("fileName"), QStringLiteral("folderPath") });
    auto thirdFile = as<CorvexFileObject>(third);
    CorvexFileObjectExtension::setTakenDateTimeEx(*thirdFile, QDateTime(QDate(2011, 4, 1), QTime(9, 0), Qt::LocalTime),
                                                  updates.get());
    updates->setUpdateFiles({ second, third });
    controller.updateCacheObjectsAndNotify(QString::fromLatin1(UpdateCorvexObjects::kUpdateFileObjects), updates);
    // Two photos shared 7 May and one has moved to 1 April, so one remains, and its path must be
    // built from the new folder and the new name.
    ASSERT_EQ(controller.fileObjectsAtYear(2011, 5, 7).size(), 1);
    EXPECT_EQ(controller.fileObjectsAtYear(2011, 5, 7).first()->filePath(), QStringLiteral("/elsewhere/renamed.jpg"));
    ASSERT_EQ(controller.fileObjectsAtYear(2011, 4, 1).size(), 1);
    EXPECT_EQ(controller.fileObjectsAtYear(2011, 4, 1).first()->fileName(), QFileInfo(paths.at(2)).fileName());

    // Removing the earliest day's only file moves the start; removing all resets it.
    auto removal = std::make_shared<UpdateCorvexObjects>();
    removal->setRemoveFiles({ first });
    controller.updateCacheObjectsAndNotify(QString::fromLatin1(UpdateCorvexObjects::kUpdateFileObjects), removal);
    // 2 March has lost its only photo, so the earliest is now the one moved to 1 April. That is
    // also the first day of its month, so both starts fall on the same date.
    EXPECT_EQ(QDate(controller.startTakenYear(), controller.startTakenMonth(), controller.startTakenDay()), QDate(2011, 4, 1));
    EXPECT_EQ(controller.calendarStart(), QDate(2011, 4, 1));
    auto all = std::make_shared<UpdateCorvexObjects>();
    // Only two files are listed because the first has already left the caches.
    all->setRemoveFiles({ second, third });
    controller.updateCacheObjectsAndNotify(QString::fromLatin1(UpdateCorvexObjects::kUpdateFileObjects), all);
    EXPECT_EQ(controller.cachedFileCount(), 0);
    EXPECT_EQ(controller.startTakenYear(), 0u);
    EXPECT_EQ(controller.endTakenYear(), 0u);

    // A file the catalog has not described yet (state 0) stays out; with a state it comes in.
    auto added = std::make_shared<UpdateCorvexObjects>();
    // The removal sets changed the controller's caches and not the catalog object, so the file
    // still has its date and comes back under 2 March.
    added->setAddFiles({ first });
    controller.updateCacheObjectsAndNotify(QString::fromLatin1(UpdateCorvexObjects::kUpdateFileObjects), added);
    EXPECT_EQ(controller.fileObjectsAtYear(2011, 3, 2).size(), 1);
    auto pending = std::make_shared<UpdateCorvexObjects>();
    auto firstFile = as<CorvexFileObject>(first);
    firstFile->setFileState(0);
    // State 0 arrives as an update of a file that is already cached, so the controller has to take
    // the file out again and not just refuse to add it.
    pending->setUpdateFiles({ first });
    controller.updateCacheObjectsAndNotify(QString::fromLatin1(UpdateCorvexObjects::kUpdateFileObjects), pending);
    EXPECT_TRUE(controller.fileObjectsAtYear(2011, 3, 2).isEmpty());
}

TEST_F(CalendarCatalog, EventChangesFromTheCatalogRebuildTheEventCaches)
{
    CalendarViewController controller(nullptr);
    // The log has to exist before the event is registered, or it would miss the change sets that
    // the registration sends.
    NotificationLog log;
    const quint32 id = event(QStringLiteral("Later"), { range(2011, 6, 1, 2011, 6, 2) });
    ASSERT_FALSE(log.changeSets().empty());
    // The controller was built before the event and keeps answering from its caches; it learns of
    // the event only when the logged sets are handed to it below.
    EXPECT_FALSE(controller.eventMasterObjectFromId(id));
    for (const UpdateCorvexObjectsPtr& set : log.changeSets())
        controller.notifyDataBaseEvent(QString::fromLatin1(UpdateCorvexObjects::kUpdateMasterObjects), set, nullptr);
    ASSERT_TRUE(controller.eventMasterObjectFromId(id));
    EXPECT_EQ(controller.eventSubObjectsAtDate(day(2011, 6, 2)).size(), 1);
}

TEST_F(CalendarCatalog, RegisteredEventsSurviveARestart)
{
    const QStringList paths = photos({ QDate(2011, 5, 3), QDate(2011, 5, 4) });
    const quint32 id = event(QStringLiteral("Kept"), { range(2011, 5, 3, 2011, 5, 4) }, paths, paths.at(1));
    // From here on the data comes from the stored catalog. The preferences are set again as in
    // SetUp, and the controller is built only afterwards, so its caches are filled from what was
    // stored.
    reopen();
    setPreferences(true);
    CalendarViewController controller(nullptr);
    const CalendarEventMasterObjectPtr master = controller.eventMasterObjectFromId(id);
    ASSERT_TRUE(master);
    EXPECT_EQ(master->eventName(), QStringLiteral("Kept"));
    EXPECT_EQ(master->eventPrimaryFilePath(), paths.at(1));
    EXPECT_EQ(master->eventColor(), QColor(255, 128, 0));
    EXPECT_EQ(controller.eventSubObjectsAtDate(day(2011, 5, 4)).size(), 1);
    // The links to the files were stored as well, and the paths come back in the order in which
    // they were registered.
    EXPECT_EQ(CalendarDBManager::getEventFilePathArray(id), paths);
    EXPECT_EQ(controller.fileObjectsAtYear(2011, 5, 3).size(), 1);
}
