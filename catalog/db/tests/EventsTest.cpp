// Events as the calendar keeps them: masters with their dates, member files and cover image,
// surviving a restart; and the day and month queries, right across month ends, time zones
// and daylight-saving changes.
#include "CatalogFixtures.h"

#include "catalog/db/CorvexEventObjectExtension.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/EventInfo.h"
#include "catalog/objects/CorvexEventMasterObject.h"
#include "catalog/objects/CorvexEventObject.h"
#include "catalog/objects/CorvexFileObject.h"

#include <QFileInfo>

#include <array>

using namespace fixtures;

namespace {

// The id stays the same over a reopening, so tests keep this number to recognise a master in a
// later session.
qint64 masterId(const CorvexObjectPtr& m)
{
    return intOf(as<CorvexEventMasterObject>(m)->eventMasterId());
}

// With only a date given, the time is midnight at the start of that day, so an end of local(2010,
// 7, 2) is the first moment of 2 July, not its last. The zone is the one in force when the value
// is used, which is why zone tests set theirs first.
QDateTime local(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime);
}

class Events : public CatalogTest {
protected:
    // Uses EXPECT_EQ because the ASSERT macros return without a value and so cannot stand in a
    // function that returns one. After a failure the test goes on with whatever m holds, and
    // callers that need the object check it themselves. The icon path follows the name: "Trip"
    // gives "/icons/Trip.png".
    CorvexObjectPtr master(const char* name, int type = 1)
    {
        const EventInfo info(QColor(10, 20, 30), QStringLiteral("/icons/%1.png").arg(QString::fromLatin1(name)));
        CorvexObjectPtr m;
        EXPECT_EQ(m_helper->registerEventMasterObject(type, 0, QString::fromLatin1(name), &info, &m), 0u);
        return m;
    }

    // The ids are kept as the query lists them, duplicates included, so comparing with a list of
    // one id also proves that a master with several events on that day is listed once. No result
    // and an empty result both give an empty list.
    QList<qint64> onDay(int y, int m, int d)
    {
        OptionalCorvexObjectList found;
        EXPECT_EQ(m_helper->getEventMasterObjectsWithYear(y, m, d, &found), 0u);
        QList<qint64> ids;
        if (found) {
            for (const CorvexObjectPtr& o : *found)
                ids.append(masterId(o));
        }
        return ids;
    }

    // Leaving out the day selects the month overload, which lists a master when one of its events
    // touches the month.
    QList<qint64> inMonth(int y, int m)
    {
        OptionalCorvexObjectList found;
        EXPECT_EQ(m_helper->getEventMasterObjectsWithYear(y, m, &found), 0u);
        QList<qint64> ids;
        if (found) {
            for (const CorvexObjectPtr& o : *found)
                ids.append(masterId(o));
        }
        return ids;
    }
};

TEST_F(Events, MastersEventsMembersAndCoverSurviveARestart)
{
    setPreferences(true);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        ASSERT_TRUE(writeJpeg(libraryFile(QString::fromLatin1(name)), 20, 20));
    // The pictures have to be on disk before this call, since the records fetched below come from
    // it.
    m_helper->baseInfoRegister();
    const CorvexObjectPtr a = fileAt(libraryFile(QStringLiteral("a.jpg")));
    const CorvexObjectPtr b = fileAt(libraryFile(QStringLiteral("b.jpg")));
    const CorvexObjectPtr c = fileAt(libraryFile(QStringLiteral("c.jpg")));

    // Created after the files are registered, so that the log holds just the announcement of the
    // new master.
    NotificationLog log;
    const CorvexObjectPtr trip = master("Trip", 3);
    ASSERT_TRUE(trip);
    EXPECT_EQ(log.states("update"), QStringList{QStringLiteral("update master objects")});
    std::unique_ptr<EventInfo> info;
    ASSERT_EQ(m_helper->getEventInfo(trip, &info), 0u);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->eventColor(), QColor(10, 20, 30));
    EXPECT_EQ(info->eventPrimaryImagePath(), QStringLiteral("/icons/Trip.png"));

    // Types of 0 or below and missing values change nothing, but the master is written.
    log.clear();
    ASSERT_EQ(m_helper->setEventMasterProperties(trip, 0, -1, QString(), nullptr), 0u);
    EXPECT_EQ(intOf(as<CorvexEventMasterObject>(trip)->eventType()), 3);
    EXPECT_EQ(log.states("update"), QStringList{QStringLiteral("update master objects")});

    ASSERT_EQ(m_helper->registerEventObjectWithDate(trip, local(2010, 7, 10), local(2010, 7, 12, 18)), 0u);
    ASSERT_EQ(m_helper->registerEventObjectWithDate(trip, local(2010, 7, 1), local(2010, 7, 2)), 0u);
    OptionalCorvexObjectList events;
    ASSERT_EQ(m_helper->getEventObjects(trip, &events), 0u);
    ASSERT_EQ(events->size(), 2u);
    // The period of 1 July was registered second but comes first, so the list follows the start
    // dates and not the order of registration.
    EXPECT_EQ(CorvexEventObjectExtension::startDateEx(*as<CorvexEventObject>(events->front())), local(2010, 7, 1));
    // A start after the end changes nothing and announces nothing.
    log.clear();
    // The refusal still answers 0, so a caller cannot tell from the return value that the dates
    // were left alone; only the object and the silent log show it.
    EXPECT_EQ(m_helper->setEventProperties(events->front(), local(2010, 7, 3), local(2010, 7, 2)), 0u);
    EXPECT_EQ(CorvexEventObjectExtension::startDateEx(*as<CorvexEventObject>(events->front())), local(2010, 7, 1));
    EXPECT_TRUE(log.entries().isEmpty());

    ASSERT_EQ(m_helper->registerEventFileObjects(trip, {a, b, c}), 0u);
    // The first cover, a, is there so that the next call has something to replace.
    ASSERT_EQ(m_helper->registerPrimaryFileObject(trip, a), 0u);
    // Replacing the cover records both sides.
    auto updates = std::make_shared<UpdateCorvexObjects>();
    ASSERT_EQ(m_helper->registerPrimaryFileObject(trip, b, updates.get()), 0u);
    // One entry for the cover that went, a, and one for the cover that came, b.
    EXPECT_EQ(updates->unregisteredMasterPrimFile().size(), 1);
    EXPECT_EQ(updates->registeredMasterPrimFile().size(), 1);
    // Taking a member away that is not the cover keeps the cover; taking the cover clears it.
    ASSERT_EQ(m_helper->unregisterEventFileObjects(trip, {c}), 0u);
    CorvexObjectPtr cover;
    ASSERT_EQ(m_helper->getPrimaryFileObject(trip, &cover), 0u);
    // Within one session the very object that was set as cover comes back, so the pointers can be
    // compared.
    EXPECT_EQ(cover, b);

    // Taken before the restart, as the number by which the master is looked up afterwards.
    const qint64 tripId = masterId(trip);
    reopen();
    OptionalCorvexObjectList masters;
    ASSERT_EQ(m_helper->getEventMasterObjectsFromIds({QVariant::fromValue(tripId)}, &masters), 0u);
    ASSERT_TRUE(masters);
    const CorvexObjectPtr again = masters->front();
    EXPECT_EQ(as<CorvexEventMasterObject>(again)->eventName().toString(), QStringLiteral("Trip"));
    ASSERT_EQ(m_helper->getEventObjects(again, &events), 0u);
    EXPECT_EQ(events->size(), 2u);
    OptionalCorvexObjectList members;
    ASSERT_EQ(m_helper->getEventFileObjects(again, &members), 0u);
    // Three members were added and c was taken away, so a and b remain.
    EXPECT_EQ(members->size(), 2u);
    ASSERT_EQ(m_helper->getPrimaryFileObject(again, &cover), 0u);
    // After the restart the cover is recognised by its path, not by comparing it with b from the
    // earlier session.
    EXPECT_EQ(m_helper->getFilePathWithObject(cover.get()), libraryFile(QStringLiteral("b.jpg")));
    ASSERT_EQ(m_helper->unregisterEventFileObjects(again, {cover}), 0u);
    ASSERT_EQ(m_helper->getPrimaryFileObject(again, &cover), 0u);
    // cover still pointed to b's record when it was passed in, so the null shows that the query
    // overwrites its output.
    EXPECT_FALSE(cover);

    // Removing two masters (one with events and members, one with neither) hides both and
    // their events; the files stay.
    const CorvexObjectPtr bare = master("Bare");
    // Registering "Bare" was announced too, so the log is emptied to count the removal alone.
    log.clear();
    ASSERT_EQ(m_helper->unregisterEventMasterObjects({again, bare}), 0u);
    // Two masters go in one call, and that makes one announcement, not one for each master.
    EXPECT_EQ(log.states("update"), QStringList{QStringLiteral("update master objects")});
    OptionalCorvexObjectList listed;
    ASSERT_EQ(m_helper->getEventMasterObjects(&listed), 0u);
    EXPECT_FALSE(listed);
    // The object still held from before the removal is changed as well: its type, 3 until now,
    // reads -2.
    EXPECT_EQ(intOf(as<CorvexEventMasterObject>(again)->eventType()), -2);
    // These events were fetched before their master was removed, and nobody removed them directly;
    // they are marked as removed along with it.
    for (const CorvexObjectPtr& e : *events)
        EXPECT_TRUE(CorvexUtilWrapper::isRemovedObject(e.get(), kCorvexEventObjectType));
    EXPECT_EQ(files().size(), 3u);
    // Asking for the id of a removed master is not an error: it answers 0 and clears the list that
    // masters held.
    ASSERT_EQ(m_helper->getEventMasterObjectsFromIds({QVariant::fromValue(tripId)}, &masters), 0u);
    EXPECT_FALSE(masters);
}

// A write the disk refuses: the objects everybody holds answer what is stored, not what
// was asked for, and the next write gets through.
TEST_F(Events, ARefusedWriteLeavesTheObjectsAsStored)
{
    const CorvexObjectPtr trip = master("Trip");
    ASSERT_TRUE(trip);
    ASSERT_EQ(m_helper->registerEventObjectWithDate(trip, local(2010, 7, 1), local(2010, 7, 3)), 0u);
    OptionalCorvexObjectList periods;
    ASSERT_EQ(m_helper->getEventObjects(trip, &periods), 0u);
    ASSERT_TRUE(periods && periods->size() == 1);
    // Held across the refused writes, as another part of the program would hold it, so that the
    // checks below see what such a holder sees.
    const CorvexObjectPtr period = periods->front();
    {
        // The cap lasts only for this block. It has to be lifted before the write of "Holiday"
        // further down, which must succeed.
        FileSizeCap cap(1);
        // Any code but 0 will do here; the test asks only that the failure is reported.
        EXPECT_NE(m_helper->setEventMasterProperties(trip, 0, 0, QStringLiteral("Refused"), nullptr), 0u);
        EXPECT_NE(m_helper->setEventProperties(period, local(2010, 7, 1), local(2010, 7, 9)), 0u);
    }
    EXPECT_EQ(as<CorvexEventMasterObject>(trip)->eventName(), QStringLiteral("Trip"));
    // The end is still 3 July, not the 9 July of the refused call.
    EXPECT_EQ(CorvexEventObjectExtension::endDateEx(*as<CorvexEventObject>(period)), local(2010, 7, 3));
    OptionalCorvexObjectList again;
    ASSERT_EQ(m_helper->getEventMasterObjectsFromIds({masterId(trip)}, &again), 0u);
    ASSERT_TRUE(again && again->size() == 1);
    EXPECT_EQ(as<CorvexEventMasterObject>(again->front())->eventName(), QStringLiteral("Trip"));

    // The same master is written again with no reopening in between, so two failed writes must not
    // leave the catalog unable to write. The reopening that follows shows that the name was really
    // stored.
    EXPECT_EQ(m_helper->setEventMasterProperties(trip, 0, 0, QStringLiteral("Holiday"), nullptr), 0u);
    reopen();
    ASSERT_EQ(m_helper->getEventMasterObjectsFromIds({masterId(trip)}, &again), 0u);
    ASSERT_TRUE(again && again->size() == 1);
    EXPECT_EQ(as<CorvexEventMasterObject>(again->front())->eventName(), QStringLiteral("Holiday"));
}

TEST_F(Events, MastersByIdComeInTheOrderAsked)
{
    const CorvexObjectPtr m1 = master("One"), m2 = master("Two"), m3 = master("Three");
    OptionalCorvexObjectList found;
    // The third master is asked for before the first, with an id between them that belongs to
    // none. The unknown id is passed over without an error and leaves no gap: the answer is {m3,
    // m1}.
    ASSERT_EQ(m_helper->getEventMasterObjectsFromIds({QVariant::fromValue(masterId(m3)), QVariant::fromValue(99),
                                                      QVariant::fromValue(masterId(m1))},
                                                     &found),
              0u);
    ASSERT_TRUE(found);
    // Compares pointers, so the lookup has to return the same objects that the registration gave
    // out.
    EXPECT_EQ(*found, (CorvexObjectList{m3, m1}));
    (void)m2;
}

TEST_F(Events, DaysAndMonthsAreCalendarDaysAcrossMonthEndsZonesAndDaylightSaving)
{
    // UTC never changes its clocks, New York and Berlin change on different dates, Chatham has an
    // offset that is not in whole hours, and Lord Howe moves its clocks by only half an hour. A
    // calculation that assumes whole hours or days of 24 hours would fail in one of them.
    for (const char* zone : {"UTC", "America/New_York", "Europe/Berlin", "Pacific/Chatham", "Australia/Lord_Howe"}) {
        SCOPED_TRACE(zone);
        ScopedTimeZone tz(zone);
        // The zone is set before the reopening, so each pass starts with a catalog opened under
        // its own zone.
        reopen();
        OptionalCorvexObjectList old;
        m_helper->getEventMasterObjects(&old);
        // Masters from the pass before would fall on the same days and spoil the exact lists
        // below, so they are removed. On the first pass there are none and old stays unset.
        if (old) {
            ASSERT_EQ(m_helper->unregisterEventMasterObjects(*old), 0u);
        }

        // Over a month end, from the evening of 30 January to the morning of 2 February.
        const CorvexObjectPtr winter = master("Winter");
        // The end has an earlier hour than the start, so steps of 24 hours are not enough to find
        // the days: from 20:00 on 30 January they reach 20:00 on 1 February, and the next one is
        // already past the end at 07:00 on 2 February. That day must still count.
        ASSERT_EQ(m_helper->registerEventObjectWithDate(winter, local(2010, 1, 30, 20), local(2010, 2, 2, 7)), 0u);
        const qint64 w = masterId(winter);
        for (int d : {30, 31})
            EXPECT_EQ(onDay(2010, 1, d), QList<qint64>{w}) << d;
        for (int d : {1, 2})
            EXPECT_EQ(onDay(2010, 2, d), QList<qint64>{w}) << d;
        EXPECT_TRUE(onDay(2010, 1, 29).isEmpty());
        EXPECT_TRUE(onDay(2010, 2, 3).isEmpty());
        EXPECT_EQ(inMonth(2010, 1), QList<qint64>{w});
        EXPECT_EQ(inMonth(2010, 2), QList<qint64>{w});
        EXPECT_TRUE(inMonth(2010, 3).isEmpty());
        EXPECT_TRUE(inMonth(2009, 12).isEmpty());

        // Over the nights the clocks change (spring and autumn, north and south): every
        // calendar day counts once, whatever its length.
        const CorvexObjectPtr spring = master("Spring");
        // In New York 14 March 2010 has 23 hours. Adding 24 hours to 23:30 on the 13th gives 00:30
        // on the 15th and skips the 14th, which the event covers almost entirely.
        ASSERT_EQ(m_helper->registerEventObjectWithDate(spring, local(2010, 3, 13, 23, 30), local(2010, 3, 14, 23, 59)),
                  0u);
        ASSERT_EQ(m_helper->registerEventObjectWithDate(spring, local(2010, 3, 27, 12), local(2010, 3, 28, 1)), 0u);
        // Covers the autumn change of the southern zones in the list, Chatham and Lord Howe, on 4
        // April 2010.
        ASSERT_EQ(m_helper->registerEventObjectWithDate(spring, local(2010, 4, 3, 22), local(2010, 4, 4, 3)), 0u);
        const qint64 s = masterId(spring);
        for (int d : {13, 14, 27, 28})
            EXPECT_EQ(onDay(2010, 3, d), QList<qint64>{s}) << "March " << d;
        // The days just before and after the two March events, where a day too many would show up.
        for (int d : {12, 15, 26, 29})
            EXPECT_TRUE(onDay(2010, 3, d).isEmpty()) << "March " << d;
        for (int d : {3, 4})
            EXPECT_EQ(onDay(2010, 4, d), QList<qint64>{s}) << "April " << d;
        EXPECT_TRUE(onDay(2010, 4, 5).isEmpty());
        // Two events on one day list the master once; a day within it, at any hour.
        const CorvexObjectPtr day = master("Day");
        // Start and end are the same moment, so an event without length still has to count for its
        // day. Midnight and, in the next event, the last second are the two edges of 15 April,
        // where an error would spill over into the 14th or the 16th.
        ASSERT_EQ(m_helper->registerEventObjectWithDate(day, local(2010, 4, 15, 0, 0), local(2010, 4, 15, 0, 0)), 0u);
        ASSERT_EQ(m_helper->registerEventObjectWithDate(day, local(2010, 4, 15, 23, 59, 59), local(2010, 4, 15, 23, 59, 59)),
                  0u);
        EXPECT_EQ(onDay(2010, 4, 15), QList<qint64>{masterId(day)});
        EXPECT_TRUE(onDay(2010, 4, 14).isEmpty());
        EXPECT_TRUE(onDay(2010, 4, 16).isEmpty());
        // A start after the end counts for no day and no month.
        const CorvexObjectPtr backwards = master("Backwards");
        // Registration accepts these dates as they are and answers 0, so it is left to the queries
        // to pass over such an event. 9 May lies between the two dates and would be found by a
        // test that swapped them.
        ASSERT_EQ(m_helper->registerEventObjectWithDate(backwards, local(2011, 5, 10), local(2011, 5, 8)), 0u);
        EXPECT_TRUE(onDay(2011, 5, 9).isEmpty());
        EXPECT_TRUE(inMonth(2011, 5).isEmpty());
    }
}

TEST_F(Events, AnEventKeepsItsDayWhenTheUserMovesToAnotherTimeZone)
{
    // Declared outside the block, because the id is needed after the Tokyo zone has ended.
    qint64 id = 0;
    {
        ScopedTimeZone tz("Asia/Tokyo");
        reopen();
        const CorvexObjectPtr march = master("March");
        // In Tokyo this is 1 March from 00:00 to 08:00, which is 28 February from 15:00 to 23:00
        // in UTC. If only the moment were kept, Los Angeles and Honolulu would show the event on
        // 28 February.
        ASSERT_EQ(m_helper->registerEventObjectWithDate(march, local(2010, 3, 1), local(2010, 3, 1, 8)), 0u);
        id = masterId(march);
    }
    // The first two zones lie behind Tokyo and the last lies ahead of it, so a shift in either
    // direction is covered.
    for (const char* zone : {"America/Los_Angeles", "Pacific/Honolulu", "Pacific/Kiritimati"}) {
        ScopedTimeZone tz(zone);
        reopen();
        EXPECT_EQ(onDay(2010, 3, 1), QList<qint64>{id}) << zone;
        EXPECT_TRUE(onDay(2010, 2, 28).isEmpty()) << zone;
        EXPECT_TRUE(onDay(2010, 3, 2).isEmpty()) << zone;
    }
}

TEST_F(Events, TheCalendarArithmeticAndArgumentChecks)
{
    const QTimeZone zone("Europe/Berlin");
    // Centuries are the special case: 2000 can be divided by 400 and is a leap year, while 1900
    // can be divided by 100 but not by 400 and has 28 days in February.
    const struct {
        int year, month, days;
    } months[] = {{2012, 2, 29}, {2010, 2, 28}, {2000, 2, 29}, {1900, 2, 28}, {2010, 3, 31}, {2010, 4, 30}, {2010, 12, 31}};
    for (const auto& m : months)
        EXPECT_EQ(CORVEXHelper::daysInMonthWithCalendar(&zone, m.year, m.month), m.days) << m.year << "-" << m.month;
    // A missing zone or a year 0 gives 0 days, a length no real month has, so callers can
    // recognise it.
    EXPECT_EQ(CORVEXHelper::daysInMonthWithCalendar(nullptr, 2010, 2), 0);
    EXPECT_EQ(CORVEXHelper::daysInMonthWithCalendar(&zone, 0, 2), 0);
    // 23:30 GMT on 31 March 2010 is already 1 April (a Thursday) in Berlin.
    const auto c = CORVEXHelper::createDateComponentsWithDate(QDateTime(QDate(2010, 3, 31), QTime(23, 30), Qt::UTC), zone);
    // Berlin is two hours ahead of GMT on that date, which makes it 01:30 on 1 April. Weekday 4
    // for a Thursday means that Monday counts as 1. The arrays let all four numbers be compared at
    // once.
    EXPECT_EQ((std::array<int, 4>{c.year, c.month, c.day, c.weekday}), (std::array<int, 4>{2010, 4, 1, 4}));
    // An invalid date gives components with the year 0, which the queries below refuse as an
    // argument.
    EXPECT_EQ(CORVEXHelper::createDateComponentsWithDate(QDateTime(), zone).year, 0);
    OptionalCorvexObjectList out;
    // Each of these calls has a single bad argument: the year, the month, the day or the missing
    // output. All of them answer 5, in the month form as in the day form.
    EXPECT_EQ(m_helper->getEventMasterObjectsWithYear(0, 1, 1, &out), 5u);
    EXPECT_EQ(m_helper->getEventMasterObjectsWithYear(2010, 0, &out), 5u);
    EXPECT_EQ(m_helper->getEventMasterObjectsWithYear(2010, 1, 0, &out), 5u);
    EXPECT_EQ(m_helper->getEventMasterObjectsWithYear(2010, 1, 1, nullptr), 5u);
}

TEST_F(Events, CalendarFilesAreTheRegisteredPicturesMoviesAndPdfsByTakenDate)
{
    // Builds a record in memory only, without registering it, so that type, state and date can be
    // combined freely. The query receives these objects through its list of candidates.
    auto file = [](const char* name, qint64 type, qint64 state, const QDateTime& taken) {
        auto f = std::make_shared<CorvexFileObject>();
        f->setFolderPath(QStringLiteral("/nowhere"));
        f->setFileName(QString::fromLatin1(name));
        f->setFileType(QVariant::fromValue(type));
        f->setFileState(QVariant::fromValue(state));
        // Without a valid date the field is not set at all, which is how the undated candidate
        // differs from the others.
        if (taken.isValid())
            f->setTakenDateTime(taken);
        return CorvexObjectPtr(f);
    };
    const CorvexObjectPtr unregistered = file("new.jpg", 1, 0, QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    const CorvexObjectPtr undated = file("undated.jpg", 1, 20, QDateTime());
    const CorvexObjectPtr pdf = file("doc.pdf", 4, 40, QDateTime(QDate(2009, 6, 1), QTime(0, 0), Qt::UTC));
    const CorvexObjectPtr image = file("old.jpg", 1, 10, QDateTime(QDate(2008, 6, 1), QTime(0, 0), Qt::UTC));
    const CorvexObjectPtr movie = file("clip.avi", 2, 20, QDateTime(QDate(2007, 6, 1), QTime(0, 0), Qt::UTC));
    const CorvexObjectPtr templ = file("card.tpl", 5, 40, QDateTime(QDate(2006, 6, 1), QTime(0, 0), Qt::UTC));
    const CorvexObjectList candidates{unregistered, undated, pdf, image, movie, templ};
    OptionalCorvexObjectList found;
    ASSERT_EQ(m_helper->getCalendarFilesWithUnknownFiles(&candidates, &found), 0u);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 3u);
    // Gives the position in the result, or its size when the file is not there. With three
    // entries, a position below 3 therefore means that the file was found.
    const auto at = [&](const CorvexObjectPtr& f) { return std::find(found->begin(), found->end(), f) - found->begin(); };
    EXPECT_LT(at(image), at(pdf));
    EXPECT_LT(at(undated), qsizetype(3));
    const CorvexObjectList none;
    // Filled beforehand, so that a call which clears or replaces its output would be noticed.
    found = CorvexObjectList{pdf};
    EXPECT_EQ(m_helper->getCalendarFilesWithUnknownFiles(&none, &found), 0u);
    EXPECT_EQ(*found, CorvexObjectList{pdf}); // left as the caller set it
    // An empty list of candidates is a valid request and answers 0; a null pointer in its place is
    // a bad argument and answers 5.
    EXPECT_EQ(m_helper->getCalendarFilesWithUnknownFiles(nullptr, &found), 5u);
}

} // namespace
