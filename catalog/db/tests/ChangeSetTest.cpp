// The change set: object keys, recorders, observer queries and the notifications.
#include "catalog/db/UpdateCorvexObjects.h"
#include "catalog/objects/CorvexEventMasterObject.h"
#include "catalog/objects/CorvexFaceObject.h"
#include "catalog/objects/CorvexFileObject.h"
#include "catalog/objects/CorvexPersonObject.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

template <class T>
std::shared_ptr<T> keyed(qint64 id)
{
    auto o = std::make_shared<T>();
    o->setPrimaryKey(QVariant::fromValue(id));
    return o;
}

using Fields = UpdateCorvexObjects::Fields;

TEST(ChangeSet, ObjectKeysAreEightHexDigitsOfTheLow32Bits)
{
    const struct {
        QVariant id;
        const char* key;
    } cases[] = {
        {QVariant::fromValue(qint64(26)), "0000001a"},
        {QVariant::fromValue(qint64(-1)), "ffffffff"},
        {QVariant::fromValue(qint64(255)), "000000ff"},
        {QVariant::fromValue(qint64(0x100000001LL)), "00000001"},
        {QVariant::fromValue(3.0), "00000003"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateCorvexObjects::dictionaryKey(c.id), QLatin1String(c.key)) << c.key;
    EXPECT_TRUE(UpdateCorvexObjects::dictionaryKey(QVariant()).isNull());
    EXPECT_TRUE(UpdateCorvexObjects::dictionaryKey(QStringLiteral("7")).isNull());
}

TEST(ChangeSet, PropertyNamesAreRecordedOncePerObjectKey)
{
    UpdateCorvexObjects set;
    auto a = keyed<CorvexFileObject>(5);
    auto sameId = keyed<CorvexFileObject>(5); // another instance of the same record
    set.addProperty(a.get(), QStringLiteral("rating"), &Fields::updateFileProperties);
    set.addProperty(a.get(), QStringLiteral("rating"), &Fields::updateFileProperties);
    set.addProperty(sameId.get(), QStringLiteral("fileName"), &Fields::updateFileProperties);
    set.setUpdateFileProperties(a.get(), {QStringLiteral("fileName"), QStringLiteral("fileState")});
    EXPECT_EQ(set.updateFileProperties().value(QStringLiteral("00000005")),
              (QStringList{QStringLiteral("rating"), QStringLiteral("fileName"), QStringLiteral("fileState")}));
    EXPECT_EQ(set.updateFileProperties().size(), 1);
}

TEST(ChangeSet, TwoWayRecordersKeepEachObjectOnceInFirstRecordedOrder)
{
    UpdateCorvexObjects set;
    auto file = keyed<CorvexFileObject>(1);
    auto f1 = keyed<CorvexFaceObject>(10), f2 = keyed<CorvexFaceObject>(11), f3 = keyed<CorvexFaceObject>(12);
    set.setRegisteredFileFaces(file, {f1, f2});
    set.setRegisteredFileFaces(file, {f2, f3, f1});
    EXPECT_EQ(set.registeredFileFaces().value(QStringLiteral("00000001")), (CorvexObjectList{f1, f2, f3}));
    for (const auto& face : {f1, f2, f3})
        EXPECT_EQ(set.registeredFaceFile().value(UpdateCorvexObjects::objectKey(face.get())), CorvexObjectList{file});
}

TEST(ChangeSet, QueriesWriteOnlyWhatWasRecordedAndRefuseNone)
{
    UpdateCorvexObjects set;
    auto file = keyed<CorvexFileObject>(3);
    auto other = keyed<CorvexFileObject>(4);
    auto m1 = keyed<CorvexEventMasterObject>(7), m2 = keyed<CorvexEventMasterObject>(8);
    set.setUpdateFileInfoProperties(file.get(), {QStringLiteral("keyword")});
    set.setRegisteredMasterFiles(m1, {file});
    set.setRegisteredMasterFiles(m2, {file});

    QStringList fileProps{QStringLiteral("untouched")}, infoProps, detailProps{QStringLiteral("untouched")};
    EXPECT_EQ(set.queryChangePropertiesWithFile(file.get(), &fileProps, &infoProps, &detailProps), 0);
    EXPECT_EQ(fileProps, QStringList{QStringLiteral("untouched")});
    EXPECT_EQ(infoProps, QStringList{QStringLiteral("keyword")});
    EXPECT_EQ(detailProps, QStringList{QStringLiteral("untouched")});

    // A file in two masters reports the first one.
    CorvexObjectPtr registered, unregistered;
    EXPECT_EQ(set.queryChangeRelativeObjectsWithFile(file.get(), nullptr, nullptr, &registered, &unregistered), 0);
    EXPECT_EQ(registered, m1);
    EXPECT_EQ(unregistered, nullptr);

    CorvexObjectList faces{file};
    EXPECT_EQ(set.queryChangeRelativeObjectsWithFile(other.get(), &faces, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(faces, CorvexObjectList{file});
    EXPECT_EQ(set.queryChangePropertiesWithFile(nullptr, &fileProps, nullptr, nullptr), 1);
    EXPECT_EQ(set.queryChangeRelativeObjectsWithMaster(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              1);
}

TEST(ChangeSet, SingleEntryRecordersReplaceTheEntry)
{
    UpdateCorvexObjects set;
    auto person = keyed<CorvexPersonObject>(2);
    auto a = keyed<CorvexFaceObject>(1), b = keyed<CorvexFaceObject>(2);
    set.setRegisteredPersonPrimFace(person.get(), a);
    set.setRegisteredPersonPrimFace(person.get(), b);
    set.setRegisteredPersonPrimFace(person.get(), nullptr); // none is ignored
    CorvexObjectPtr prim;
    set.queryChangeRelativeObjectsWithPerson(person.get(), nullptr, nullptr, &prim, nullptr);
    EXPECT_EQ(prim, b);
}

TEST(ChangeSet, NotificationsCarryTheStateAndTheChangeSetOnThePostingThread)
{
    struct Seen {
        QString name;
        QVariantMap info;
        std::thread::id thread;
    };
    std::vector<Seen> seen;
    const int observer = 0;
    auto handler = [&](const platform::Notification& n) { seen.push_back({n.name, n.userInfo, std::this_thread::get_id()}); };
    // Only "update objects" is observed: the other two handlers are none.
    UpdateCorvexObjects::setDBUpdateNotificationObserver(&observer, nullptr, nullptr, handler);
    auto set = std::make_shared<UpdateCorvexObjects>();
    std::thread poster([&] {
        UpdateCorvexObjects::dbUpdateNotification(QStringLiteral("detail info update"),
                                                  QStringLiteral("detail info update state"),
                                                  QStringLiteral("detail info update start"), set);
        UpdateCorvexObjects::dbUpdateNotification(QStringLiteral("update objects"),
                                                  QStringLiteral("update objects state"),
                                                  QStringLiteral("update file objects"), set);
        UpdateCorvexObjects::dbUpdateNotification(QStringLiteral("update objects"),
                                                  QStringLiteral("update objects state"),
                                                  QStringLiteral("update any objects"), nullptr);
    });
    const std::thread::id posterId = poster.get_id();
    poster.join();
    UpdateCorvexObjects::removeDBUpdateNotificationObserver(&observer);
    UpdateCorvexObjects::dbUpdateNotification(QStringLiteral("update objects"), QStringLiteral("update objects state"),
                                              QStringLiteral("update any objects"), set);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].info.value(QStringLiteral("update objects state")).toString(), QLatin1String("update file objects"));
    EXPECT_EQ(seen[0].info.value(QStringLiteral("update objects")).value<UpdateCorvexObjectsPtr>(), set);
    EXPECT_TRUE(seen[0].thread == posterId);
    EXPECT_EQ(seen[1].info.keys(), QStringList{QStringLiteral("update objects state")});
}

} // namespace
