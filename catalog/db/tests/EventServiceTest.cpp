// The event and calendar service on a catalog context alone: its writes pass the write gate
// and are announced, what it stores comes back after a reopening, a member file that goes
// takes the cover with it, and bad arguments change nothing.
#include "CatalogFixtures.h"

#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/EventInfo.h"
#include "catalog/db/EventService.h"
#include "catalog/objects/CorvexEventMasterObject.h"

using namespace fixtures;

namespace {

// Qt::LocalTime is resolved with the time zone in force when the value is used, so a test that
// depends on a zone has to set it before it calls this.
QDateTime local(int y, int m, int d, int h = 12)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0), Qt::LocalTime);
}

class EventServiceTest : public ContextTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the service is built from *m_context on the
        // next line.
        ContextTest::SetUp();
        m_events = std::make_unique<EventService>(*m_context);
    }
    void reopen()
    {
        // The old service goes before the context it was given is reopened, and a new one is built
        // on the context that m_context points to afterwards. In any other order a service would
        // be left with a context that is gone.
        m_events.reset();
        ContextTest::reopen();
        m_events = std::make_unique<EventService>(*m_context);
    }
    // An unset result and an empty list both come back as an empty list. A failing query is
    // recorded by EXPECT_EQ and does not stop the test.
    QList<qint64> idsOnDay(int y, int m, int d)
    {
        OptionalCorvexObjectList found;
        EXPECT_EQ(m_events->getEventMasterObjectsWithYear(y, m, d, &found), 0u);
        QList<qint64> ids;
        // value_or() returns a temporary list, which the range-for keeps alive for the whole loop.
        for (const CorvexObjectPtr& o : found.value_or(CorvexObjectList{}))
            ids.append(intOf(as<CorvexEventMasterObject>(o)->eventMasterId()));
        return ids;
    }

    std::unique_ptr<EventService> m_events;
};

TEST_F(EventServiceTest, WritesPassTheGateAreAnnouncedAndSurviveAReopening)
{
    // Set before any local time is built. In Berlin the clocks went forward at 02:00 on 31 March
    // 2024, so the event below, from 01:00 that day to 23:00 on 1 April, runs over the change.
    ScopedTimeZone zone("Europe/Berlin");
    NotificationLog log;
    const EventInfo info(QColor(1, 2, 3), QStringLiteral("/icons/trip.png"));
    CorvexObjectPtr trip;
    ASSERT_EQ(m_events->registerEventMasterObject(3, 0, QStringLiteral("Trip"), &info, &trip), 0u);
    ASSERT_TRUE(trip);
    // Over a month end and the change to summer time.
    ASSERT_EQ(m_events->registerEventObjectWithDate(trip, local(2024, 3, 31, 1), local(2024, 4, 1, 23)), 0u);
    // Two writes have gone through by now, the master and its event, and each stopped the gate
    // once. Equal counts below mean that each stop was followed by a start.
    EXPECT_EQ(m_stops, 2);
    EXPECT_EQ(m_starts, m_stops);
    EXPECT_EQ(log.states("update"), QStringList(2, QStringLiteral("update master objects")));
    // Read before the reopening, so that the day queries afterwards can be compared with a plain
    // number instead of an object from the earlier session.
    const qint64 id = intOf(as<CorvexEventMasterObject>(trip)->eventMasterId());

    reopen();
    OptionalCorvexObjectList masters;
    ASSERT_EQ(m_events->getEventMasterObjects(&masters), 0u);
    ASSERT_TRUE(masters);
    ASSERT_EQ(masters->size(), 1u);
    // Name and info are checked on the object the new session returns, not on trip, which still
    // carries what was set before.
    const CorvexObjectPtr stored = masters->front();
    EXPECT_EQ(as<CorvexEventMasterObject>(stored)->eventName().toString(), QStringLiteral("Trip"));
    std::unique_ptr<EventInfo> storedInfo;
    ASSERT_EQ(m_events->getEventInfo(stored, &storedInfo), 0u);
    ASSERT_TRUE(storedInfo);
    EXPECT_EQ(storedInfo->eventPrimaryImagePath(), QStringLiteral("/icons/trip.png"));
    // Both end days count in full, although the event covers only part of each; the days on either
    // side stay empty.
    EXPECT_EQ(idsOnDay(2024, 3, 30), QList<qint64>());
    EXPECT_EQ(idsOnDay(2024, 3, 31), QList<qint64>{id});
    EXPECT_EQ(idsOnDay(2024, 4, 1), QList<qint64>{id});
    EXPECT_EQ(idsOnDay(2024, 4, 2), QList<qint64>());
    // The event starts in March and reaches April by one day, which is enough for the month query.
    OptionalCorvexObjectList inApril;
    ASSERT_EQ(m_events->getEventMasterObjectsWithYear(2024, 4, &inApril), 0u);
    EXPECT_TRUE(inApril && inApril->size() == 1u);

    ASSERT_EQ(m_events->unregisterEventMasterObjects(*masters), 0u);
    reopen();
    ASSERT_EQ(m_events->getEventMasterObjects(&masters), 0u);
    // masters still held the earlier list, so an unset value shows that the query clears its
    // output when there is nothing to return, and still answers 0.
    EXPECT_FALSE(masters);
    EXPECT_EQ(idsOnDay(2024, 3, 31), QList<qint64>());
}

TEST_F(EventServiceTest, AMemberFileThatGoesTakesTheCoverWithIt)
{
    const CorvexObjectPtr a = addFileRecord(m_dir.path(), QStringLiteral("a.jpg"));
    const CorvexObjectPtr b = addFileRecord(m_dir.path(), QStringLiteral("b.jpg"));
    const EventInfo info(QColor(1, 2, 3), QString());
    CorvexObjectPtr party;
    ASSERT_EQ(m_events->registerEventMasterObject(1, 0, QStringLiteral("Party"), &info, &party), 0u);
    ASSERT_EQ(m_events->registerEventFileObjects(party, {a, b}), 0u);
    ASSERT_EQ(m_events->registerPrimaryFileObject(party, b), 0u);

    // Only the membership of b is withdrawn here. No call touches the cover, so its absence at the
    // end follows from this removal.
    ASSERT_EQ(m_events->unregisterEventFileObjects(party, {b}), 0u);
    reopen();
    OptionalCorvexObjectList masters;
    ASSERT_EQ(m_events->getEventMasterObjects(&masters), 0u);
    ASSERT_TRUE(masters);
    OptionalCorvexObjectList files;
    ASSERT_EQ(m_events->getEventFileObjects(masters->front(), &files), 0u);
    ASSERT_TRUE(files);
    ASSERT_EQ(files->size(), 1u);
    // Compared by path, since a and b were obtained before the reopening.
    EXPECT_EQ(CatalogContext::filePathOf(files->front().get()), QDir(m_dir.path()).filePath(QStringLiteral("a.jpg")));
    CorvexObjectPtr cover;
    ASSERT_EQ(m_events->getPrimaryFileObject(masters->front(), &cover), 0u);
    // A master without a cover is no error: the call answers 0 and gives a null object.
    EXPECT_FALSE(cover);
}

TEST_F(EventServiceTest, BadArgumentsChangeNothing)
{
    const EventInfo info(QColor(1, 2, 3), QString());
    CorvexObjectPtr master;
    // A valid master and a valid file are made first, so that the cases below can combine them
    // with one wrong argument at a time.
    ASSERT_EQ(m_events->registerEventMasterObject(1, 0, QStringLiteral("M"), &info, &master), 0u);
    const CorvexObjectPtr file = addFileRecord(m_dir.path(), QStringLiteral("a.jpg"));
    // Taken after the set-up writes, so that only the calls in the table could raise the count.
    const int stopsBefore = m_stops;
    CorvexObjectPtr made;
    // Each case holds a callable, not a result, so the calls run in the loop, after stopsBefore
    // has been read.
    struct Case {
        const char* what;
        std::function<quint32()> call;
    };
    const Case cases[] = {
        {"master without a name",
         [&] { return m_events->registerEventMasterObject(1, 0, QString(), &info, &made); }},
        {"master without info", [&] { return m_events->registerEventMasterObject(1, 0, QStringLiteral("N"), nullptr, &made); }},
        {"event with an invalid date",
         [&] { return m_events->registerEventObjectWithDate(master, QDateTime(), local(2024, 1, 1)); }},
        {"event of a file, not a master",
         [&] { return m_events->registerEventObjectWithDate(file, local(2024, 1, 1), local(2024, 1, 2)); }},
        {"members of a file", [&] { return m_events->registerEventFileObjects(file, {file}); }},
        {"day query without a day", [&] {
             OptionalCorvexObjectList out;
             return m_events->getEventMasterObjectsWithYear(2024, 1, 0, &out);
         }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.call(), 5u) << c.what;
    // Both refused registrations were given made as their output, and neither filled it in.
    EXPECT_FALSE(made);
    EXPECT_EQ(m_stops, stopsBefore); // refused before the gate
    reopen();
    OptionalCorvexObjectList masters, events;
    ASSERT_EQ(m_events->getEventMasterObjects(&masters), 0u);
    ASSERT_TRUE(masters);
    // Only "M" from the set-up is stored. It has no events either, which the query reports as 0
    // with an unset list.
    EXPECT_EQ(masters->size(), 1u);
    EXPECT_EQ(m_events->getEventObjects(masters->front(), &events), 0u);
    EXPECT_FALSE(events);
}

} // namespace
