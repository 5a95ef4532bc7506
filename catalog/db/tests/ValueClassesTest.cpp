// The value classes: relation dictionaries and the archives kept inside catalog rows.
#include "catalog/db/EventInfo.h"
#include "catalog/db/FaceInfo.h"
#include "catalog/db/FileFaceRelation.h"
#include "catalog/db/FileInformation.h"
#include "catalog/db/FilePersonInfo.h"
#include "catalog/db/PersonFaceTable.h"
#include "catalog/db/PersonFacesInfo.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexPersonObject.h"
#include "platform/core/PropertyList.h"

#include <gtest/gtest.h>

namespace {

// Makes a catalog object that carries only a primary key, so a test can build owners and faces
// without a database. The key goes in as a 64-bit integer held in a QVariant.
template <class T>
std::shared_ptr<T> keyed(qint64 id)
{
    auto o = std::make_shared<T>();
    o->setPrimaryKey(QVariant::fromValue(id));
    return o;
}

// Dictionary keys are the owner's primary key written as eight hex digits, so 255 becomes
// "000000ff" and -1 becomes "ffffffff".
TEST(ValueClasses, RelationDictionariesGroupUnderTheOwnerAndKeepDuplicates)
{
    FileFaceRelationDictionary dict;
    auto file = keyed<CorvexFileObject>(255);
    auto face = keyed<CorvexFaceObject>(1);
    FileFaceRelation::addFace(&dict, file, face);
    // The first face is added a second time here. Nothing drops it, so the owner ends with 1 + 2 =
    // 3 faces rather than 2.
    FileFaceRelation::addFaces(&dict, file, {face, keyed<CorvexFaceObject>(2)});
    // A missing dictionary, owner or face has to be ignored. A stray entry would show below as an
    // extra key or a fourth face.
    FileFaceRelation::addFace(nullptr, file, face);
    FileFaceRelation::addFace(&dict, nullptr, face);
    FileFaceRelation::addFace(&dict, file, nullptr);
    ASSERT_EQ(dict.keys(), QStringList{QStringLiteral("000000ff")});
    EXPECT_EQ(dict.value(QStringLiteral("000000ff"))->faces().size(), 3u);
    EXPECT_EQ(dict.value(QStringLiteral("000000ff"))->file(), file);

    PersonFaceTableDictionary table;
    // A negative key has to stay within eight digits: -1 is ffffffff as a 32-bit value, not
    // sixteen digits long.
    auto person = keyed<CorvexPersonObject>(-1);
    auto second = keyed<CorvexFaceObject>(9);
    PersonFaceTable::addFace(&table, person, face);
    // This table holds a single face for each person, so the second add replaces the first instead
    // of joining it.
    PersonFaceTable::addFace(&table, person, second);
    ASSERT_TRUE(table.contains(QStringLiteral("ffffffff")));
    EXPECT_EQ(table.value(QStringLiteral("ffffffff"))->face(), second);
}

TEST(ValueClasses, PersonFacesInfoListsPersonsInOrderOfTheirFirstFace)
{
    PersonFacesInfoList list;
    auto p1 = keyed<CorvexPersonObject>(1);
    // A separate object with the same key as p1. Its face has to land in p1's entry, which shows
    // that persons are matched by key and not by pointer.
    auto p1Again = keyed<CorvexPersonObject>(1);
    auto p2 = keyed<CorvexPersonObject>(2);
    // The person with the larger key goes in first, so the expected order p2, p1 can't come from
    // sorting by key.
    PersonFacesInfo::addFaceObject(&list, p2, keyed<CorvexFaceObject>(1));
    PersonFacesInfo::addFaceObject(&list, p1, keyed<CorvexFaceObject>(2));
    PersonFacesInfo::addFaceObject(&list, p1Again, keyed<CorvexFaceObject>(3));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->person(), p2);
    EXPECT_EQ(list[1]->faces().size(), 2u);

    // Without a person there is no list at all, which callers can tell apart from a list that is
    // present.
    EXPECT_FALSE(FilePersonInfo(nullptr).persons().has_value());
    EXPECT_TRUE(FilePersonInfo(p1).persons().has_value());
}

TEST(ValueClasses, FaceInfoArchiveKeepsFlagPointsAndFeature)
{
    FaceInfo::Points points;
    points.leftTop = {-12.25f, 3.5f};
    points.rightTop = {100.125f, 3.75f};
    points.leftBottom = {-11.0f, 90.0f};
    points.rightBottom = {101.0f, 91.0f};
    // Values such as 30.3 and 70.7 have no exact binary form, so the text written for a point
    // needs enough digits to read back as an equal float.
    points.leftEye = {30.3f, 40.4f};
    points.rightEye = {70.7f, 40.1f};
    points.mouth = {50.0f, 75.5f};
    // The length is passed because the first byte is zero. Without it QByteArray would stop at
    // that byte and the feature would be empty.
    const QByteArray feature("\x00\x01\xfe\xff", 4);
    const FaceInfo info(true, points, feature);
    const QByteArray data = FaceInfo::encodeFaceInfo(&info);
    ASSERT_FALSE(data.isEmpty());
    const auto back = FaceInfo::decodeFaceInfo(data);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isManual());
    EXPECT_EQ(back->points(), points);
    EXPECT_EQ(back->feature(), feature);

    // The archive's form: the record under "FaceInfo" with its class, points as "{x, y}".
    const auto plist = platform::PropertyList::fromData(data);
    ASSERT_TRUE(plist);
    // toMap gives a copy, so the removals further down change only this map. The edited record has
    // to be wrapped in a new root before it can be decoded.
    QVariantMap record = plist->toMap().value(QStringLiteral("FaceInfo")).toMap();
    EXPECT_EQ(record.value(QStringLiteral("$class")).toString(), QLatin1String("FaceInfo"));
    EXPECT_EQ(record.value(QStringLiteral("mouth")).toString(), QLatin1String("{50, 75.5}"));

    // A record without "mouth" reads its mouth as (0, 0); no feature stays none.
    record.remove(QStringLiteral("mouth"));
    record.remove(QStringLiteral("feature"));
    const auto edited = platform::PropertyList::toData(QVariantMap{{QStringLiteral("FaceInfo"), record}},
                                                       platform::PropertyList::Format::Binary);
    const auto partial = FaceInfo::decodeFaceInfo(*edited);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->mouth(), (FaceInfo::Point{0, 0}));
    EXPECT_EQ(partial->leftTop(), points.leftTop);
    // Tests for null and not just for empty, since the absence of a feature has to survive the
    // round trip.
    EXPECT_TRUE(partial->feature().isNull());
}

TEST(ValueClasses, FaceInfoTakesAndGivesTheSharedFacePosition)
{
    FacePosition position;
    // FacePosition takes double coordinates while FaceInfo holds floats. 1.5, 2.25, -3 and 40.75
    // are exact in both, so the comparisons below may ask for equality.
    position.setLeftTop(QPointF(1.5, 2.25));
    position.setMouth(QPointF(-3, 40.75));
    const auto info = FaceInfo::initWithPosition(true, &position, QByteArray());
    EXPECT_TRUE(info->isManual());
    EXPECT_TRUE(info->feature().isNull());
    EXPECT_EQ(info->leftTop(), (FaceInfo::Point{1.5f, 2.25f}));
    EXPECT_EQ(*info->facePosition(), position);
    // The feature is set before the position is replaced, to show that setFacePosition changes the
    // points and leaves the flag and the feature alone.
    info->setFeature(QByteArray("f"));
    FacePosition moved;
    moved.setRightEye(QPointF(9, 9));
    info->setFacePosition(&moved);
    EXPECT_TRUE(info->isManual());
    EXPECT_EQ(info->feature(), QByteArray("f"));
    // Only the right eye was set on this position, so equality also shows that the earlier left
    // top and mouth were replaced and not merged.
    EXPECT_EQ(*info->facePosition(), moved);
}

TEST(ValueClasses, ArchivesRefuseNoneAndOtherClasses)
{
    EXPECT_FALSE(FaceInfo::decodeFaceInfo(QByteArray()));
    EXPECT_FALSE(EventInfo::decodeEventInfo(QByteArray()));
    EXPECT_TRUE(EventInfo::encodeEventInfo(nullptr).isNull());
    // Bytes that do not parse have to give an empty result, just as an empty array does.
    EXPECT_FALSE(FaceInfo::decodeFaceInfo(QByteArray("not a property list")));
    // An event record where a face record is expected is refused, not reinterpreted.
    const EventInfo event(QColor(Qt::red), QStringLiteral("/x.png"));
    QVariantMap root = platform::PropertyList::fromData(EventInfo::encodeEventInfo(&event))->toMap();
    // The event record now also sits under the key a face archive uses, so finding a record there
    // is not enough for decoding to succeed.
    root.insert(QStringLiteral("FaceInfo"), root.value(QStringLiteral("EventInfo")));
    const auto mixed = platform::PropertyList::toData(root, platform::PropertyList::Format::Binary);
    EXPECT_FALSE(FaceInfo::decodeFaceInfo(*mixed));
}

TEST(ValueClasses, EventInfoKeepsColourAndPath)
{
    const EventInfo onlyColour(QColor::fromRgbF(0.25f, 0.5f, 0.75f, 1.0f), QString());
    const auto back = EventInfo::decodeEventInfo(EventInfo::encodeEventInfo(&onlyColour));
    ASSERT_TRUE(back);
    // rgba compares eight bits per channel, so differences finer than that do not count.
    EXPECT_EQ(back->eventColor().rgba(), onlyColour.eventColor().rgba());
    // The path went in as a null string and has to come back null, not merely empty.
    EXPECT_TRUE(back->eventPrimaryImagePath().isNull());
}

TEST(ValueClasses, FileInformationCopiesAreIndependentAndRoundTrip)
{
    FileInformation info;
    info.setFileName(QStringLiteral("a.jpg"));
    // A UTC time keeps the comparison below independent of the time zone of the machine running
    // the test.
    info.setTakenDateTime(QDateTime(QDate(2010, 5, 1), QTime(12, 0), Qt::UTC));
    info.setFileSize(QVariant::fromValue(qint64(4)));
    const auto copy = info.copy();
    copy->setFileName(QStringLiteral("b.jpg"));
    EXPECT_EQ(info.fileName(), QLatin1String("a.jpg"));
    const auto back = FileInformation::decodeFileInfo(FileInformation::encodeFileInfo(&info));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->fileName(), QLatin1String("a.jpg"));
    EXPECT_EQ(back->takenDateTime(), info.takenDateTime());
    EXPECT_EQ(back->fileSize().toLongLong(), 4);
    // The rating was never set, so it has to come back as an invalid QVariant. A zero would read
    // as a real rating.
    EXPECT_FALSE(back->rating().isValid());
}

} // namespace
