// Typed catalog access over a real catalog file: codes, removal markers, queries, counted
// detail loads and recording in the change set; catalog dates in several time zones.
#include "CatalogFixtures.h"

#include "catalog/db/CorvexObjectExtensionUtil.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/db/DBHelperUtility.h"
#include "catalog/objects/CorvexEventMasterObject.h"
#include "catalog/objects/CorvexEventObject.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "catalog/objects/CorvexUtilManager.h"

#include <cstdlib>
#include <ctime>

using namespace fixtures;

namespace {

// Zones on both sides of UTC. On 1 May 2010 they run from four hours behind (New York) to 12 hours
// 45 minutes ahead (Chatham), so neither a wrong sign nor rounding to whole hours can pass.
constexpr const char* kZones[] = {"UTC", "America/New_York", "Europe/Berlin", "Pacific/Chatham", "Asia/Tokyo"};

// Only tests that need an open catalog use this fixture. The code and date conversions are plain
// TEST cases because they work on values alone.
class TypedAccess : public CatalogTest {};

TEST(TypedAccessCodes, ObjectLayerResultsBecomeCatalogCodes)
{
    // Only -20002 and -20001 give a nonzero catalog code. Their neighbour -20003, the positive
    // 20001 and a plain -1 all give 0, so the sign and the exact value both matter.
    const struct {
        int in;
        quint32 out;
    } cases[] = {{0, 0}, {-20002, 2}, {-20001, 5}, {20001, 0}, {-1, 0}, {-20003, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CorvexUtilWrapper::convertCorvexError(c.in), c.out) << c.in;
}

TEST(TypedAccessDates, LocalAndGmtFormsKeepTheWallClockReading)
{
    for (const char* zone : kZones) {
        ScopedTimeZone tz(zone);
        const QDateTime local(QDate(2010, 5, 1), QTime(12, 0, 0), Qt::LocalTime);
        // The conversion relabels the reading instead of keeping the instant. Noon in Tokyo is
        // really 03:00 UTC, yet the result must read 12:00 UTC.
        const QDateTime gmt = CorvexObjectExtensionUtil::gmtDateFromLocalDate(local);
        EXPECT_EQ(gmt.toUTC().date(), QDate(2010, 5, 1)) << zone;
        EXPECT_EQ(gmt.toUTC().time(), QTime(12, 0, 0)) << zone;
        // The way back must undo the relabelling, giving the original local date in the zone where
        // it was made.
        EXPECT_EQ(CorvexObjectExtensionUtil::localDateFromGmtDate(gmt), local) << zone;
        // The null date's stored form is the same instant in every zone.
        EXPECT_EQ(CorvexObjectExtensionUtil::gmtDateFromLocalDate(DBHelperUtility::initDate()),
                  CorvexObjectExtensionUtil::storedNullDate())
            << zone;
        // Fractions of a second are dropped: 12:00:00.250 converts to the same value as 12:00:00.
        const QDateTime withMs = local.addMSecs(250);
        EXPECT_EQ(CorvexObjectExtensionUtil::gmtDateFromLocalDate(withMs), gmt) << zone;
    }
}

TEST(TypedAccessDates, InstantsTakeTheWallClockOfTheZoneTheyAreTurnedIn)
{
    // Instants around each zone's changes (summer time, a half hour's shift, a local mean
    // time of odd seconds) and a common set, turned in zones that follow each other at once:
    // each must read as the C library's own local time says.
    const QDateTime common(QDate(2024, 3, 31), QTime(1, 0), Qt::UTC);
    // Each entry holds the UTC instant at which that zone's offset changes. Berlin jumps from
    // 02:00 to 03:00 and New York falls back from 02:00 to 01:00. Lord Howe falls back only from
    // 02:00 to 01:30, Kathmandu moves from midnight to 00:15, and Monrovia gains 44 minutes 30
    // seconds. UTC is the entry with no change.
    const struct {
        const char* zone;
        QDateTime change;
    } cases[] = {
        {"Europe/Berlin", common},
        {"America/New_York", QDateTime(QDate(2024, 11, 3), QTime(6, 0), Qt::UTC)},
        {"Australia/Lord_Howe", QDateTime(QDate(2024, 4, 6), QTime(15, 0), Qt::UTC)},
        {"Asia/Kathmandu", QDateTime(QDate(1985, 12, 31), QTime(18, 30), Qt::UTC)},
        {"Africa/Monrovia", QDateTime(QDate(1972, 1, 7), QTime(0, 44, 30), Qt::UTC)},
        {"UTC", common},
    };
    const auto check = [](const char* zone, const QDateTime& instant) {
        const QDateTime local = instant.toLocalTime();
        const QTime t = local.time();
        // The expected value takes the local reading to whole seconds and labels it UTC. For
        // Berlin, 01:00 UTC on 31 March 2024 reads 03:00 locally, so 03:00 UTC is expected.
        const QDateTime expected(local.date(), QTime(t.hour(), t.minute(), t.second()), Qt::UTC);
        EXPECT_EQ(CorvexObjectExtensionUtil::gmtDateFromLocalDate(instant), expected)
            << zone << " " << instant.toString(Qt::ISODate).toStdString();
    };
    for (const auto& c : cases) {
        ScopedTimeZone tz(c.zone);
        // The step is 433 seconds, not a whole number of minutes, so the instants fall on varying
        // seconds across the four hours either side of the change.
        for (qint64 step = -4 * 3600; step <= 4 * 3600; step += 7 * 60 + 13) {
            check(c.zone, c.change.addSecs(step));
            // These instants are the same for every zone, so an offset kept from the previous zone
            // would show up as a wrong reading.
            check(c.zone, common.addSecs(step));
        }
        // A finer pass close to the change. Starting at -120 in steps of 7, it tests one second
        // before the change and then six seconds after it.
        for (qint64 step = -120; step <= 120; step += 7)
            check(c.zone, c.change.addSecs(step));
    }
}

TEST_F(TypedAccess, RemovedPersonsMastersAndEventsStayButAreLeftOutOfEveryRead)
{
    auto person = std::make_shared<CorvexPersonObject>();
    person->setPersonName(QStringLiteral("Ann"));
    // A positive state is set so that the marker can be recognised at the end, when the stored
    // value is read back as -2.
    person->setPersonState(QVariant::fromValue(qint64(2)));
    auto master = std::make_shared<CorvexEventMasterObject>();
    master->setEventType(QVariant::fromValue(qint64(1)));
    auto event = std::dynamic_pointer_cast<CorvexEventObject>(m_helper->createEventObject(nullptr));
    // The number passed with each list selects the kind of object: 2 for persons, 4 for masters
    // and 5 for events here, 1 for files and 6 for file details in the tests below.
    ASSERT_EQ(CorvexUtilWrapper::addObjects({person}, 2, nullptr), kCatalogSuccess);
    ASSERT_EQ(CorvexUtilWrapper::addObjects({master}, 4, nullptr), kCatalogSuccess);
    ASSERT_EQ(CorvexUtilWrapper::addObjects({event}, 5, nullptr), kCatalogSuccess);
    OptionalCorvexObjectList out;
    // A new event has no dates yet: it is left out like a removed one.
    ASSERT_EQ(CorvexUtilWrapper::getObjects(&out, 5), kCatalogSuccess);
    EXPECT_TRUE(out->empty());
    // With both dates set, the event is no longer left out merely for lacking them, so the later
    // empty reads depend on the removal.
    event->setStartDate(QDateTime(QDate(2010, 3, 1), QTime(0, 0), Qt::UTC));
    event->setEndDate(QDateTime(QDate(2010, 3, 2), QTime(0, 0), Qt::UTC));
    ASSERT_EQ(CorvexUtilWrapper::updateObjects({event}, 5, nullptr), kCatalogSuccess);

    auto updates = std::make_shared<UpdateCorvexObjects>();
    ASSERT_EQ(CorvexUtilWrapper::removeObjects({person}, 2, updates.get()), kCatalogSuccess);
    ASSERT_EQ(CorvexUtilWrapper::removeObjects({master}, 4, updates.get()), kCatalogSuccess);
    ASSERT_EQ(CorvexUtilWrapper::removeObjects({event}, 5, updates.get()), kCatalogSuccess);
    // A removed person is recorded twice, as removed and as updated, because the removal changes
    // personState on a record that stays.
    EXPECT_EQ(updates->removePersons(), CorvexObjectList{person});
    EXPECT_EQ(updates->updatePersons(), CorvexObjectList{person});
    EXPECT_EQ(updates->updatePersonProperties().value(UpdateCorvexObjects::objectKey(person.get())),
              QStringList{QStringLiteral("personState")});
    EXPECT_EQ(updates->removeMasters(), CorvexObjectList{master});
    // An event's removal is recorded as a change to both of its dates.
    EXPECT_EQ(updates->updateEventProperties().value(UpdateCorvexObjects::objectKey(event.get())),
              (QStringList{QStringLiteral("startDate"), QStringLiteral("endDate")}));

    reopen();
    // Events are marked through their dates, and catalog dates pass through local time, so the
    // markers must be recognised in zones other than the one they were written in.
    for (const char* zone : kZones) {
        ScopedTimeZone tz(zone);
        for (int type : {2, 4, 5}) {
            ASSERT_EQ(CorvexUtilWrapper::getObjects(&out, type), kCatalogSuccess);
            EXPECT_TRUE(out->empty()) << zone << " type " << type;
        }
        // Declared inside the loop so that it starts unset each time. A query without a match
        // succeeds and leaves it unset, whereas getObjects above yields an empty list.
        OptionalCorvexObjectList named;
        EXPECT_EQ(CorvexUtilWrapper::getObjectsWithQuery(2, QStringLiteral("personName"), QStringLiteral("=="),
                                                         QStringLiteral("Ann"), 12, &named),
                  kCatalogSuccess);
        EXPECT_FALSE(named);
    }
    // The records themselves are still in the catalog, marked.
    OptionalCorvexObjectList raw;
    // This lower-level read does not leave out marked records. It reports success as 0 in the
    // object layer's own codes.
    ASSERT_EQ(CorvexUtilManager::getAdvancedCorvexObjects(&raw, 2), 0);
    ASSERT_EQ(raw->size(), 1u);
    EXPECT_EQ(intOf(std::static_pointer_cast<CorvexPersonObject>(raw->front())->personState()), -2);
}

TEST_F(TypedAccess, QueriesBindTheirValueAndRefuseUnknownProperties)
{
    CorvexObjectList made;
    for (int i = 0; i < 4; ++i) {
        auto f = std::make_shared<CorvexFileObject>();
        // Odd indexes get type 1 and even ones type 2, with states 0, 10, 20 and 30. So type 1
        // matches files 1 and 3, and a state of at most 10 matches files 0 and 1.
        f->setFileType(QVariant::fromValue(qint64(i % 2 ? 1 : 2)));
        f->setFileState(QVariant::fromValue(qint64(i * 10)));
        // Both kinds of quote appear in the name, so a value pasted into query text instead of
        // being bound would break the query.
        f->setFileName(QStringLiteral("it's \"%1\".jpg").arg(i));
        made.push_back(f);
    }
    ASSERT_EQ(CorvexUtilWrapper::addObjects(made, 1, nullptr), kCatalogSuccess);
    OptionalCorvexObjectList out;
    ASSERT_EQ(CorvexUtilWrapper::getObjectsWithQuery(1, QStringLiteral("fileType"), QStringLiteral("=="),
                                                     QVariant::fromValue(1), 3, &out),
              kCatalogSuccess);
    EXPECT_EQ(out->size(), 2u);
    ASSERT_EQ(CorvexUtilWrapper::getObjectsWithQuery(1, QStringLiteral("fileId"), QStringLiteral("=="),
                                                     made[2]->primaryKey(), 14, &out),
              kCatalogSuccess);
    // The lists hold shared pointers, so equality demands the very object that was added, not an
    // equal copy.
    EXPECT_EQ(*out, CorvexObjectList{made[2]});
    ASSERT_EQ(CorvexUtilWrapper::getObjectsWithQuery(1, QStringLiteral("fileState"), QStringLiteral("<="),
                                                     QVariant::fromValue(10), 3, &out),
              kCatalogSuccess);
    EXPECT_EQ(out->size(), 2u);
    ASSERT_EQ(CorvexUtilWrapper::getObjectsWithQuery(1, QStringLiteral("fileName"), QStringLiteral("=="),
                                                     QStringLiteral("it's \"3\".jpg"), 12, &out),
              kCatalogSuccess);
    EXPECT_EQ(*out, CorvexObjectList{made[3]});
    // Text that is not a known property or operator is refused, never evaluated.
    EXPECT_EQ(CorvexUtilWrapper::getObjectsWithQuery(1, QStringLiteral("fileType == 1 OR 1"), QStringLiteral("=="),
                                                     QVariant::fromValue(1), 3, &out),
              kCatalogFailure);
    EXPECT_EQ(CorvexUtilWrapper::getObjectsWithQuery(1, QStringLiteral("fileType"), QStringLiteral("LIKE"),
                                                     QVariant::fromValue(1), 3, &out),
              kCatalogFailure);
    // An invalid QVariant is refused as well, instead of being compared as null.
    EXPECT_EQ(CorvexUtilWrapper::getObjectsWithQuery(1, QStringLiteral("fileType"), QStringLiteral("=="), QVariant(),
                                                     3, &out),
              kCatalogFailure);
}

TEST_F(TypedAccess, DetailInformationIsLoadedByTheFirstUserAndReleasedByTheLast)
{
    auto file = std::make_shared<CorvexFileObject>();
    file->setFileType(QVariant::fromValue(qint64(1)));
    ASSERT_EQ(CorvexUtilWrapper::addObjects({file}, 1, nullptr), kCatalogSuccess);
    auto info = file->createFileObjectInfo();
    info->setPrintCount(QVariant::fromValue(qint64(3)));
    ASSERT_EQ(CorvexUtilWrapper::addObjects({info}, 6, nullptr), kCatalogSuccess);
    std::recursive_mutex lock;
    // Null entries in the list are passed over and do not make the load fail.
    const CorvexObjectList withPlaceholder{nullptr, file, nullptr};
    ASSERT_EQ(CorvexUtilWrapper::loadDetailInfoObjects(withPlaceholder, 1, lock), kCatalogSuccess);
    // A second load adds another user, so two releases are needed before the details go.
    ASSERT_EQ(CorvexUtilWrapper::loadDetailInfoObjects({file}, 1, lock), kCatalogSuccess);
    ASSERT_TRUE(file->fileObjectInfo());
    EXPECT_EQ(intOf(file->fileObjectInfo()->printCount()), 3);
    ASSERT_EQ(CorvexUtilWrapper::releaseDetailInfoObjects({file}, 1, lock), kCatalogSuccess);
    EXPECT_TRUE(file->fileObjectInfo());
    ASSERT_EQ(CorvexUtilWrapper::releaseDetailInfoObjects({file}, 1, lock), kCatalogSuccess);
    EXPECT_FALSE(file->fileObjectInfo());
    EXPECT_FALSE(file->userObject().isValid());
    // One release too many still succeeds and leaves no count behind; a stored negative count
    // would make userObject valid again.
    ASSERT_EQ(CorvexUtilWrapper::releaseDetailInfoObjects({file}, 1, lock), kCatalogSuccess);
    EXPECT_FALSE(file->userObject().isValid());
}

TEST_F(TypedAccess, WritesAreRecordedOnceUnlessTheCancelFormIsUsed)
{
    auto file = std::make_shared<CorvexFileObject>();
    auto updates = std::make_shared<UpdateCorvexObjects>();
    ASSERT_EQ(CorvexUtilWrapper::addObjects({file}, 1, updates.get()), kCatalogSuccess);
    ASSERT_EQ(CorvexUtilWrapper::updateObjects({file}, 1, updates.get()), kCatalogSuccess);
    // Updating the same file again does not add a second entry to the change set.
    ASSERT_EQ(CorvexUtilWrapper::updateObjects({file}, 1, updates.get()), kCatalogSuccess);
    EXPECT_EQ(updates->addFiles(), CorvexObjectList{file});
    EXPECT_EQ(updates->updateFiles(), CorvexObjectList{file});
    auto cancel = CorvexUtilWrapper::createCanceler();
    ASSERT_EQ(CorvexUtilWrapper::updateObjects({file}, 1, cancel.get(), updates.get()), kCatalogSuccess);
    // The form with a canceler appends without looking for an existing entry, so the same file is
    // now listed twice.
    EXPECT_EQ(updates->updateFiles().size(), 2u);
    CorvexUtilWrapper::releaseCanceler(cancel);

    // Removing with no change set deletes and records nothing; a failing add records nothing.
    ASSERT_EQ(CorvexUtilWrapper::removeObjects({file}, 1, nullptr), kCatalogSuccess);
    OptionalCorvexObjectList out;
    CorvexUtilWrapper::getObjects(&out, 1);
    EXPECT_TRUE(out->empty());
    // Closing the catalog makes the calls below fail.
    CorvexUtilWrapper::closeDB();
    auto late = std::make_shared<CorvexFileObject>();
    auto other = std::make_shared<UpdateCorvexObjects>();
    EXPECT_EQ(CorvexUtilWrapper::addObjects({late}, 1, other.get()), kCatalogFailure);
    EXPECT_TRUE(other->addFiles().empty());
    EXPECT_EQ(CorvexUtilWrapper::getObjects(&out, 1), kCatalogFailure);
    // The failed read also clears the output, which still held the empty list from the successful
    // read above.
    EXPECT_FALSE(out);
}

} // namespace
