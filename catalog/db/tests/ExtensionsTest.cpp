// The recording accessors of files, detail information, event masters, events and persons.
#include "CatalogFixtures.h"

#include "catalog/db/CorvexEventMasterObjectExtension.h"
#include "catalog/db/CorvexEventObjectExtension.h"
#include "catalog/db/CorvexFaceObjectExtension.h"
#include "catalog/db/CorvexFileObjectExtension.h"
#include "catalog/db/CorvexFileObjectInfoExtension.h"
#include "catalog/db/CorvexObjectExtensionUtil.h"
#include "catalog/db/CorvexPersonObjectExtension.h"
#include "catalog/db/CorvexUtilWrapper.h"
#include "catalog/objects/CorvexEventMasterObject.h"
#include "catalog/objects/CorvexEventObject.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexFileObjectInfo.h"
#include "catalog/objects/CorvexPersonObject.h"

#include <algorithm>

using namespace fixtures;

namespace {

using FileExt = CorvexFileObjectExtension;

// A file with no entry gives an empty list, so a change that was never recorded shows up as a
// failed comparison.
QStringList fileProps(const UpdateCorvexObjects& u, const CorvexObject& o)
{
    return u.updateFileProperties().value(UpdateCorvexObjects::objectKey(&o));
}

// The key is set by hand and nothing is stored: the change set files changes under an object's
// key, so a file without one could not be looked up by fileProps.
std::shared_ptr<CorvexFileObject> keyedFile(qint64 id)
{
    auto f = std::make_shared<CorvexFileObject>();
    f->setPrimaryKey(QVariant::fromValue(id));
    return f;
}

TEST(Extensions, SettersCompareBeforeTheyWriteAndNoneNeverClears)
{
    auto file = keyedFile(1);
    UpdateCorvexObjects u;
    // The rating is empty before this call, so 3 is written and recorded. Neither of the next two
    // calls may change it: 3.0 equals the stored 3 although its type differs, and none does not
    // clear a stored value.
    FileExt::setRatingEx(*file, QVariant::fromValue(qint64(3)), &u);
    FileExt::setRatingEx(*file, QVariant::fromValue(3.0), &u); // the same number
    FileExt::setRatingEx(*file, QVariant(), &u);
    EXPECT_EQ(intOf(file->rating()), 3);
    EXPECT_EQ(fileProps(u, *file), QStringList{QStringLiteral("rating")});

    // Nothing stored yet: even none is written and recorded.
    auto fresh = keyedFile(2);
    FileExt::setFileStateEx(*fresh, QVariant(), &u);
    EXPECT_EQ(fileProps(u, *fresh), QStringList{QStringLiteral("fileState")});

    // File names compare byte for byte; typed texts treat composed and decomposed as one.
    const QString composed = QString::fromUtf8("caf\xc3\xa9.jpg");
    // Here the accent is a combining character of its own (U+0301 after a plain e), so this text
    // has 9 UTF-16 units and the composed one 8. QString's == compares units, which is how the
    // checks below tell which of the two forms was kept.
    const QString decomposed = QString::fromUtf8("cafe\xcc\x81.jpg");
    FileExt::setFileNameEx(*file, composed, &u);
    FileExt::setFileNameEx(*file, decomposed, &u);
    EXPECT_EQ(file->fileName().toString(), decomposed);
    auto info = file->createFileObjectInfo();
    CorvexFileObjectInfoExtension::setKeywordEx(*info, composed, &u);
    // The keyword counts as unchanged, so the form stored first stays. The file name above, given
    // the same two texts, took the second.
    CorvexFileObjectInfoExtension::setKeywordEx(*info, decomposed, &u);
    EXPECT_EQ(info->keyword().toString(), composed);

    // A list is always written and recorded once.
    CorvexFileObjectInfoExtension::setAttributeTypesEx(*info, QVariantList{1}, &u);
    CorvexFileObjectInfoExtension::setAttributeTypesEx(*info, QVariantList{1}, &u);
    // Changes of the detail information are filed under the key of the file it was created from.
    // The names stand in the order they were first recorded, and a repeated write adds no second
    // entry.
    EXPECT_EQ(u.updateFileInfoProperties().value(UpdateCorvexObjects::objectKey(file.get())),
              (QStringList{QStringLiteral("keyword"), QStringLiteral("attributeTypes")}));
    // Without a change set the value is still stored, only nothing is recorded. 5 << 32 is
    // 21474836480, so a size cut to 32 bits on the way would come back as 0.
    FileExt::setFileSizeEx(*file, QVariant::fromValue(qint64(5) << 32), nullptr);
    EXPECT_EQ(intOf(file->fileSize()), qint64(5) << 32);
}

// A taken date is stored as the local clock reading relabelled as UTC, not converted: 18:30:05
// local becomes 18:30:05 UTC. Reading relabels it back, so both directions must go through the Ex
// accessors.
TEST(Extensions, TakenDatesCrossInLocalTimeAndRoundTripWithoutAChange)
{
    auto file = keyedFile(1);
    UpdateCorvexObjects u;
    const QDateTime local(QDate(2011, 7, 4), QTime(18, 30, 5), Qt::LocalTime);
    FileExt::setTakenDateTimeEx(*file, local, &u);
    // A real conversion would shift the time by the zone's offset: at two hours east of Greenwich,
    // 16:30:05 would be stored.
    EXPECT_EQ(file->takenDateTime().toDateTime().toUTC().time(), QTime(18, 30, 5));
    EXPECT_EQ(FileExt::takenDateTimeEx(*file), local);
    // A fresh change set, because the first one already holds the entry of the first write and
    // could not show that writing the same date back records nothing.
    UpdateCorvexObjects again;
    FileExt::setTakenDateTimeEx(*file, FileExt::takenDateTimeEx(*file), &again);
    EXPECT_TRUE(again.updateFileProperties().isEmpty());
}

TEST(Extensions, ContentComparatorsRankRatingThenPrintsThenBrowsesThenDate)
{
    struct Spec {
        int rating, prints, browses, day;
    };
    // Ids follow the position, from 1 to 4. Id 2 leads with rating 5; ids 3 and 4 beat id 1 by 2
    // prints to 1; between those two the browses tie at 0 and the earlier day, 2 before 5, puts id
    // 4 first.
    const Spec specs[] = {{3, 1, 0, 1}, {5, 0, 0, 9}, {3, 2, 0, 5}, {3, 2, 0, 2}};
    std::vector<std::shared_ptr<CorvexFileObject>> files;
    for (std::size_t i = 0; i < std::size(specs); ++i) {
        auto f = keyedFile(qint64(i + 1));
        f->setRating(QVariant::fromValue(qint64(specs[i].rating)));
        f->setTakenDateTime(QDateTime(QDate(2010, 1, specs[i].day), QTime(0, 0), Qt::UTC));
        auto info = f->createFileObjectInfo();
        info->setPrintCount(QVariant::fromValue(qint64(specs[i].prints)));
        info->setBrowseCount(QVariant::fromValue(qint64(specs[i].browses)));
        f->setFileObjectInfo(info);
        files.push_back(f);
    }
    // A negative result places the first file before the second. Higher ratings and counts
    // therefore compare as less, while dates run upwards.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return FileExt::compareFourContents(*a, *b) < 0; });
    QList<qint64> order;
    for (const auto& f : files)
        order.append(intOf(f->fileId()));
    EXPECT_EQ(order, (QList<qint64>{2, 4, 3, 1}));
    // After the sort these are ids 4 and 3, which differ in their date alone. The comparison of
    // three contents leaves the date out and calls them equal, so it gives no fixed order between
    // such files.
    EXPECT_EQ(FileExt::compareThreeContents(*files[1], *files[2]), 0);
}

TEST(Extensions, EventSettersKeepTheGmtBaseAndCustomDataAlwaysWrites)
{
    auto master = std::make_shared<CorvexEventMasterObject>();
    master->setPrimaryKey(QVariant::fromValue(qint64(4)));
    UpdateCorvexObjects u;
    using M = CorvexEventMasterObjectExtension;
    M::setEventNameEx(*master, QStringLiteral("Trip"), &u);
    M::setEventNameEx(*master, QStringLiteral("Trip"), &u);
    // A different name replaces the stored one, yet eventName is listed once below: the change set
    // keeps which properties changed, not how often.
    M::setEventNameEx(*master, QStringLiteral("Holiday"), &u);
    M::setEventTypeEx(*master, QVariant::fromValue(qint64(3)), &u);
    M::setEventTypeEx(*master, QVariant(), &u);
    M::setCustomDataEx(*master, QByteArray("x"), &u);
    M::setCustomDataEx(*master, QByteArray("x"), &u);
    EXPECT_EQ(master->eventName().toString(), QLatin1String("Holiday"));
    EXPECT_EQ(intOf(master->eventType()), 3);
    // The key is the primary key padded with zeros to eight characters, 4 becoming 00000004.
    EXPECT_EQ(u.updateMasterProperties().value(QStringLiteral("00000004")),
              (QStringList{QStringLiteral("eventName"), QStringLiteral("eventType"), QStringLiteral("customData")}));

    auto event = std::make_shared<CorvexEventObject>();
    event->setPrimaryKey(QVariant::fromValue(qint64(9)));
    // Midnight is the telling case: were the date converted to UTC, any zone east of Greenwich
    // would move the start to the day before.
    const QDateTime local(QDate(2010, 3, 1), QTime(0, 0), Qt::LocalTime);
    CorvexEventObjectExtension::setStartDateEx(*event, local, &u);
    EXPECT_EQ(event->startDate().toDateTime(), QDateTime(QDate(2010, 3, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(CorvexEventObjectExtension::startDateEx(*event), local);
    UpdateCorvexObjects same;
    CorvexEventObjectExtension::setStartDateEx(*event, CorvexEventObjectExtension::startDateEx(*event), &same);
    EXPECT_TRUE(same.updateEventProperties().isEmpty());
    // One second is enough to count as a change. The set was still empty after the round trip, so
    // the entry checked next comes from this call.
    CorvexEventObjectExtension::setStartDateEx(*event, local.addSecs(1), &same);
    EXPECT_EQ(same.updateEventProperties().value(QStringLiteral("00000009")), QStringList{QStringLiteral("startDate")});
}

TEST(Extensions, RecordConstructorsWriteTheirFirstValuesThroughTheSetters)
{
    // The helper is a shared instance and this test has no catalog fixture around it, so it ends
    // the helper itself in its last step.
    CORVEXHelper* helper = CORVEXHelper::instance();
    UpdateCorvexObjects u;
    auto person = std::static_pointer_cast<CorvexPersonObject>(helper->createPersonObject(&u));
    EXPECT_EQ(person->personName().toString(), QLatin1String(""));
    EXPECT_EQ(intOf(person->personState()), 1);
    EXPECT_EQ(CorvexPersonObjectExtension::birthdayEx(*person), DBHelperUtility::initDate());
    auto face = std::static_pointer_cast<CorvexFaceObject>(helper->createFaceObject(&u));
    // A new face starts with -1 in both places. The first one matters to the lists: the hidden
    // face in the next test carries -2 there.
    const QVariantList ids = face->libraryIds().toList();
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(intOf(ids[0]), -1);
    EXPECT_EQ(intOf(ids[1]), -1);
    auto master = std::static_pointer_cast<CorvexEventMasterObject>(helper->createEventMasterObject(&u));
    EXPECT_EQ(intOf(master->eventType()), 0);
    EXPECT_EQ(master->eventName().toString(), QLatin1String(""));
    auto event = std::static_pointer_cast<CorvexEventObject>(helper->createEventObject(&u));
    // A new event counts as removed from the start. The number is the object type; the calls in
    // the next test use 1 for files, 2 for persons, 3 for faces and 4 for event masters.
    EXPECT_TRUE(CorvexUtilWrapper::isRemovedObject(event.get(), 5));
    // New records have no key: their changes are not keyed in the change set.
    EXPECT_TRUE(u.updatePersonProperties().isEmpty());
    CORVEXHelper::terminate();
}

// Tests of one suite must share one fixture class in GoogleTest, so those that need a catalog
// cannot be part of Extensions.
class RelatedObjects : public CatalogTest {};

TEST_F(RelatedObjects, HiddenFacesAndMastersAreLeftOutAndFailedRelationsStillRecord)
{
    auto file = std::make_shared<CorvexFileObject>();
    auto seen = std::make_shared<CorvexFaceObject>();
    auto hidden = std::make_shared<CorvexFaceObject>();
    hidden->setLibraryIds(QVariantList{QVariant::fromValue(qint64(-2)), QVariant::fromValue(qint64(-1))});
    auto master = std::make_shared<CorvexEventMasterObject>();
    auto removed = std::make_shared<CorvexEventMasterObject>();
    // The objects are stored before they are related, since a new record has no key and the change
    // set could not file its relations.
    ASSERT_EQ(CorvexUtilWrapper::addObjects({file}, 1, nullptr), kCatalogSuccess);
    ASSERT_EQ(CorvexUtilWrapper::addObjects({seen, hidden}, 3, nullptr), kCatalogSuccess);
    ASSERT_EQ(CorvexUtilWrapper::addObjects({master, removed}, 4, nullptr), kCatalogSuccess);
    UpdateCorvexObjects u;
    // Registering accepts the hidden face like the other. It is left out on reading, which is why
    // the change set is later expected to hold 2 faces while the list returns one.
    ASSERT_EQ(FileExt::registerFaceObjectsEx(*file, {seen, hidden}, &u), kCatalogSuccess);
    ASSERT_EQ(CorvexEventMasterObjectExtension::registerFileObjectsEx(*master, {file}, nullptr, &u), kCatalogSuccess);
    // The file is tied to this master before the master is removed; otherwise its absence from the
    // file's list would prove nothing.
    ASSERT_EQ(CorvexEventMasterObjectExtension::registerFileObjectsEx(*removed, {file}, nullptr, &u), kCatalogSuccess);
    ASSERT_EQ(CorvexUtilWrapper::removeObjects({removed}, 4, nullptr), kCatalogSuccess);

    OptionalCorvexObjectList faces, masters;
    ASSERT_EQ(FileExt::getFaceObjectsEx(*file, &faces), kCatalogSuccess);
    EXPECT_EQ(*faces, CorvexObjectList{seen});
    // A person's lists leave the hidden face out the same way, its primary face too.
    auto person = std::make_shared<CorvexPersonObject>();
    ASSERT_EQ(CorvexUtilWrapper::addObjects({person}, 2, nullptr), kCatalogSuccess);
    ASSERT_EQ(CorvexPersonObjectExtension::registerFaceObjectsEx(*person, {seen, hidden}, &u), kCatalogSuccess);
    OptionalCorvexObjectList personFaces;
    ASSERT_EQ(CorvexPersonObjectExtension::getFaceObjectsEx(*person, &personFaces), kCatalogSuccess);
    EXPECT_EQ(*personFaces, CorvexObjectList{seen});
    ASSERT_EQ(CorvexPersonObjectExtension::registerPrimaryFaceObjectEx(*person, hidden, &u), kCatalogSuccess);
    CorvexObjectPtr primaryFace;
    // A hidden primary face is reported as success with an empty result, so callers must test the
    // pointer and not only the return code.
    EXPECT_EQ(CorvexPersonObjectExtension::getPrimaryFaceObjectEx(*person, &primaryFace), kCatalogSuccess);
    EXPECT_FALSE(primaryFace);
    ASSERT_EQ(FileExt::getEventMasterObjectsEx(*file, &masters), kCatalogSuccess);
    EXPECT_EQ(*masters, CorvexObjectList{master});
    EXPECT_EQ(u.registeredFileFaces().value(UpdateCorvexObjects::objectKey(file.get())).size(), 2u);

    // Primary files: none gives 0 and leaves the out alone; unregistering records the former.
    CorvexObjectPtr primary;
    EXPECT_EQ(CorvexEventMasterObjectExtension::getPrimaryFileObjectEx(*master, &primary), kCatalogSuccess);
    EXPECT_FALSE(primary);
    // Unregistering when there is no primary file succeeds and must record nothing, which only an
    // empty change set can show.
    UpdateCorvexObjects none;
    EXPECT_EQ(CorvexEventMasterObjectExtension::unregisterPrimaryFileObjectEx(*master, &none), kCatalogSuccess);
    EXPECT_TRUE(none.unregisteredMasterPrimFile().isEmpty());
    ASSERT_EQ(CorvexEventMasterObjectExtension::registerPrimaryFileObjectEx(*master, file, &u), kCatalogSuccess);
    ASSERT_EQ(CorvexEventMasterObjectExtension::unregisterPrimaryFileObjectEx(*master, &u), kCatalogSuccess);
    // The former file is looked up before the relation goes, so the record names what was taken
    // away, under the master's key.
    EXPECT_EQ(u.unregisteredMasterPrimFile().value(UpdateCorvexObjects::objectKey(master.get())), file);

    // With the catalog closed the object layer fails; the change is recorded all the same.
    CorvexUtilWrapper::closeDB();
    UpdateCorvexObjects failed;
    // The return code alone tells that the relation was not stored. The change set fills as it
    // does on success, so its entries are no proof of a write.
    EXPECT_EQ(FileExt::registerFaceObjectsEx(*file, {seen}, &failed), kCatalogFailure);
    EXPECT_EQ(failed.registeredFileFaces().value(UpdateCorvexObjects::objectKey(file.get())), CorvexObjectList{seen});
    // One registration is recorded from both ends, the face under the file and the file under the
    // face.
    EXPECT_EQ(failed.registeredFaceFile().value(UpdateCorvexObjects::objectKey(seen.get())), CorvexObjectList{file});
}

} // namespace
