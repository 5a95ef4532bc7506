// The helper over the store: new person ids, records filling up and rolling over, the
// feature cap, removals, counts across records, damaged records mid-session and the
// model-version record.
#include "MnlTestSupport.h"

#include "platform/core/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using mnltest::le32;
using mnltest::readLe32;
using mnltest::storeBytes;

constexpr int32_t kBlob = 1048576;

int64_t ext(int32_t index, int32_t person)
{
    return MNLHelper::convertExternalPersonId(index, person);
}

class Helper : public mnltest::HelperTest {
protected:
    // Registers a new person (as the catalog does: getNewPersonId, then the feature).
    int64_t newPerson(int seed = 0)
    {
        const int64_t id = MNLHelper::getNewPersonId();
        EXPECT_NE(id, MNLHelper::kNoPerson);
        int32_t feature = 0;
        bool isNew = false;
        EXPECT_EQ(MNLHelper::registerFeature(mnltest::fakeFeature(seed), id, &feature, &isNew), 0u);
        EXPECT_TRUE(isNew);
        return id;
    }
    uint32_t addFeature(int64_t person, int32_t* feature = nullptr, bool* isNew = nullptr)
    {
        int32_t f = 0;
        bool n = false;
        return MNLHelper::registerFeature(mnltest::fakeFeature(int(person)), person, feature ? feature : &f,
                                          isNew ? isNew : &n);
    }
    // A store of full records (200 persons each) written directly.
    void writeFullRecords(int records)
    {
        QList<mnltest::RecordBytes> list;
        for (int r = 0; r < records; ++r)
            list.append({kBlob, mnltest::blobWithPersons(r * 200 + 1, 200)});
        QDir().mkpath(folder());
        ASSERT_TRUE(testsupport::writeFile(storePath(), storeBytes(records * 200, list)));
    }
};

TEST_F(Helper, FirstPersonCreatesRecordZero)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(MNLHelper::activeMnlDataIndex(), -1);
    const int64_t id = MNLHelper::getNewPersonId();
    EXPECT_EQ(id, ext(0, 1));
    EXPECT_EQ(MNLHelper::getNewPersonId(), id); // nothing is reserved

    int32_t feature = -7;
    bool isNew = false;
    ASSERT_EQ(MNLHelper::registerFeature(mnltest::fakeFeature(1), id, &feature, &isNew), 0u);
    EXPECT_TRUE(isNew);
    EXPECT_GE(feature, 0);
    EXPECT_EQ(MNLHelper::activeMnlDataIndex(), 0);
    EXPECT_EQ(MNLHelper::mnlDataCount(), 1);
    const QByteArray file = storeFile();
    EXPECT_EQ(readLe32(file, 0), 1); // maxPersonId
    EXPECT_EQ(readLe32(file, 4), kBlob);
    EXPECT_EQ(readLe32(file, 8), kBlob);
    EXPECT_EQ(file.size(), 12 + kBlob);
    EXPECT_EQ(MNLHelper::getNewPersonId(), ext(0, 2));

    // Kept across a restart.
    close();
    ASSERT_TRUE(open());
    EXPECT_EQ(MNLHelper::getFeatureIdList(id), QList<int32_t> {feature});
    EXPECT_EQ(MNLHelper::getRegisteredPersonIdList(), QList<int64_t> {id});
}

TEST_F(Helper, SixthFeatureIsRefusedWithoutWriting)
{
    ASSERT_TRUE(open());
    const int64_t id = newPerson();
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(addFeature(id), 0u);
    EXPECT_EQ(MNLHelper::getFeatureIdCount(id), 5);
    const QByteArray before = storeFile();
    int32_t feature = 0;
    bool isNew = true;
    EXPECT_EQ(addFeature(id, &feature, &isNew), 0u);
    EXPECT_EQ(feature, MNLHelper::kFullFeatureId);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(storeFile(), before);
    EXPECT_EQ(MNLHelper::getFeatureIdCount(id), 5);
}

TEST_F(Helper, RegistrationArgumentsAreChecked)
{
    ASSERT_TRUE(open());
    int32_t feature = 0;
    bool isNew = false;
    const QByteArray f = mnltest::fakeFeature(1);
    EXPECT_EQ(MNLHelper::registerFeature(f, ext(0, 1), nullptr, &isNew), 3u);
    EXPECT_EQ(MNLHelper::registerFeature(f, ext(0, 1), &feature, nullptr), 3u);
    // Feature bytes shorter than the library reads, or none, register nothing and make no record.
    EXPECT_EQ(MNLHelper::registerFeature(f.left(10), ext(0, 1), &feature, &isNew), 3u);
    EXPECT_EQ(MNLHelper::registerFeature(QByteArray(), ext(0, 1), &feature, &isNew), 3u);
    // No record index beyond the store's 150.
    EXPECT_EQ(MNLHelper::registerFeature(f, ext(150, 1), &feature, &isNew), 3u);
    EXPECT_EQ(MNLHelper::registerFeature(f, ext(-1, 1), &feature, &isNew), 3u);
    EXPECT_EQ(MNLHelper::mnlDataCount(), 0);
    EXPECT_EQ(storeFile(), le32(0));
    EXPECT_EQ(MNLHelper::activeMnlDataIndex(), -1);
}

TEST_F(Helper, RemovingFeaturesAndPersons)
{
    ASSERT_TRUE(open());
    const int64_t a = newPerson(1);
    int32_t second = 0;
    ASSERT_EQ(addFeature(a, &second), 0u);
    const int64_t b = newPerson(2);
    const QList<int32_t> features = *MNLHelper::getFeatureIdList(a);
    ASSERT_EQ(features.size(), 2);

    bool available = false;
    EXPECT_EQ(MNLHelper::removeFeature(a, features[0], nullptr), 3u);
    ASSERT_EQ(MNLHelper::removeFeature(a, features[0], &available), 0u);
    EXPECT_TRUE(available);
    ASSERT_EQ(MNLHelper::removeFeature(a, features[1], &available), 0u);
    EXPECT_FALSE(available); // the person left with its last feature
    EXPECT_EQ(MNLHelper::getRegisteredPersonIdList(0), QList<int32_t> {2});
    EXPECT_EQ(MNLHelper::getFeatureIdCount(a), 0); // not in its record
    EXPECT_EQ(MNLHelper::removeFeature(a, features[1], &available), 3u);

    EXPECT_EQ(MNLHelper::removeFeaturesOfPersonalId(a), 3u);
    ASSERT_EQ(MNLHelper::removeFeaturesOfPersonalId(b), 0u);
    EXPECT_EQ(MNLHelper::getRegisteredPersonIdList(), QList<int64_t> {});
    // The record stays, emptied, with its allocation: external ids keep their meaning.
    EXPECT_EQ(MNLHelper::mnlDataCount(), 1);
    EXPECT_EQ(readLe32(storeFile(), 4), kBlob);
    EXPECT_EQ(readLe32(storeFile(), 8), 0);
    // maxPersonId never shrinks.
    EXPECT_EQ(MNLHelper::getNewPersonId(), ext(0, 3));
}

TEST_F(Helper, CountsAndSaveEdgeCases)
{
    ASSERT_TRUE(open());
    const int64_t a = newPerson(1);
    ASSERT_EQ(addFeature(a), 0u);
    EXPECT_EQ(MNLHelper::getFeatureIdCount(ext(0, 99)), 0);
    EXPECT_EQ(MNLHelper::getFeatureIdCount(ext(5, 1)), MNLHelper::kNoCount);
    EXPECT_EQ(MNLHelper::getRegisteredPersonIdCount(3), MNLHelper::kNoCount);
    EXPECT_EQ(MNLHelper::getFeatureIdList(ext(5, 1)), std::nullopt);
    EXPECT_EQ(MNLHelper::getFeatureIdList(ext(0, 99)), QList<int32_t> {});

    int32_t count = -1;
    EXPECT_EQ(MNLHelper::featureIdCount(a, &count), 0u);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(MNLHelper::featureIdCount(99, &count), 0u);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(MNLHelper::featureIdCount(a, nullptr), 3u);
    newPerson(2);
    EXPECT_EQ(MNLHelper::allFeatureCount(&count), 0u);
    EXPECT_EQ(count, 3);

    const QByteArray before = storeFile();
    EXPECT_EQ(MNLHelper::saveMnlDictionaryData(-1), 0u);
    EXPECT_EQ(storeFile(), before);
    EXPECT_FALSE(MNLHelper::existMnlData(-1));
    EXPECT_FALSE(MNLHelper::existMnlData(1));
    EXPECT_TRUE(MNLHelper::existMnlData(0));
}

TEST_F(Helper, FullRecordRollsOverToTheNextOne)
{
    ASSERT_TRUE(open());
    for (int i = 0; i < 199; ++i)
        newPerson(i);
    EXPECT_EQ(MNLHelper::getNewPersonId(), ext(0, 200)); // 199 persons: still room
    newPerson(199);
    EXPECT_EQ(MNLHelper::getRegisteredPersonIdCount(0), 200);

    const int64_t next = MNLHelper::getNewPersonId();
    EXPECT_EQ(next, ext(1, 201));
    int32_t feature = 0;
    bool isNew = false;
    ASSERT_EQ(MNLHelper::registerFeature(mnltest::fakeFeature(7), next, &feature, &isNew), 0u);
    EXPECT_EQ(MNLHelper::mnlDataCount(), 2);
    EXPECT_EQ(MNLHelper::activeMnlDataIndex(), 1);
    EXPECT_EQ(readLe32(storeFile(), 0), 201);

    // A later operation on record 0 loads record 0 again.
    EXPECT_EQ(MNLHelper::getFeatureIdCount(ext(0, 5)), 1);
    EXPECT_EQ(MNLHelper::activeMnlDataIndex(), 0);
    const std::optional<QList<int64_t>> all = MNLHelper::getRegisteredPersonIdList();
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 201);
    EXPECT_EQ(all->first(), ext(0, 1));
    EXPECT_EQ(all->last(), ext(1, 201));
}

TEST_F(Helper, TwoFullRecordsGiveRecordTwoAndAFullStoreGivesNone)
{
    writeFullRecords(2);
    ASSERT_TRUE(open());
    EXPECT_EQ(MNLHelper::featureRebuildNeeded(), MNLHelper::FeatureRebuild::ModelVersionChanged)
        << "features without a recorded model version";
    const int64_t next = MNLHelper::getNewPersonId();
    EXPECT_EQ(next, ext(2, 401));
    int32_t feature = 0;
    bool isNew = false;
    ASSERT_EQ(MNLHelper::registerFeature(mnltest::fakeFeature(1), next, &feature, &isNew), 0u);
    EXPECT_EQ(MNLHelper::mnlDataCount(), 3);
    EXPECT_EQ(MNLHelper::getFeatureIdCount(ext(0, 1)), 1);
    EXPECT_EQ(MNLHelper::activeMnlDataIndex(), 0);
    close();

    writeFullRecords(150);
    ASSERT_TRUE(open());
    EXPECT_EQ(MNLHelper::getNewPersonId(), MNLHelper::kNoPerson);
}

TEST_F(Helper, FillerRecordsAreNotOfferedForNewPersons)
{
    ASSERT_TRUE(open());
    // A stale id from the catalog names record 2 of an empty store: records 0 and 1
    // become empty fillers that can never hold a dictionary.
    int32_t feature = 0;
    bool isNew = false;
    ASSERT_EQ(MNLHelper::registerFeature(mnltest::fakeFeature(1), ext(2, 1), &feature, &isNew), 0u);
    EXPECT_EQ(MNLHelper::mnlDataCount(), 3);
    const int64_t next = MNLHelper::getNewPersonId();
    EXPECT_EQ(next, ext(2, 2));
    ASSERT_EQ(MNLHelper::registerFeature(mnltest::fakeFeature(2), next, &feature, &isNew), 0u);
    // Registering straight into a filler fails to save and leaves nothing behind.
    EXPECT_EQ(MNLHelper::registerFeature(mnltest::fakeFeature(3), ext(0, 9), &feature, &isNew), 4u);
    EXPECT_EQ(MNLHelper::getRegisteredPersonIdCount(0), 0);
}

TEST_F(Helper, BatchRemovalAcrossRecordsRewritesOnlyWhatChanged)
{
    writeFullRecords(2);
    ASSERT_TRUE(open());
    // Record 2 with two persons of two features.
    int64_t p1 = MNLHelper::getNewPersonId();
    ASSERT_EQ(addFeature(p1), 0u);
    ASSERT_EQ(addFeature(p1), 0u);
    int64_t p2 = MNLHelper::getNewPersonId();
    ASSERT_EQ(addFeature(p2), 0u);
    ASSERT_EQ(addFeature(p2), 0u);
    const QList<int32_t> f2 = *MNLHelper::getFeatureIdList(p2);
    const QByteArray record1Before = storeFile().mid(4 + 8 + kBlob, 8 + kBlob);

    ASSERT_EQ(MNLHelper::removeFeature({ext(0, 10), p1}, {{p2, f2[0]}, {ext(0, 20), 0}}), 0u);
    EXPECT_EQ(MNLHelper::getFeatureIdCount(ext(0, 10)), 0);
    EXPECT_EQ(MNLHelper::getFeatureIdCount(ext(0, 20)), 0); // its only feature
    EXPECT_EQ(MNLHelper::getRegisteredPersonIdCount(0), 198);
    EXPECT_EQ(MNLHelper::getRegisteredPersonIdList(2), QList<int32_t> {int32_t(p2 & 0xFFFFFFFF)});
    EXPECT_EQ(MNLHelper::getFeatureIdList(p2), QList<int32_t> {f2[1]});
    EXPECT_EQ(storeFile().mid(4 + 8 + kBlob, 8 + kBlob), record1Before);

    // A listed pair that is not there ends the pass with the library's code.
    EXPECT_EQ(MNLHelper::removeFeature({}, {{p2, 12345}}), 3u);
}

TEST_F(Helper, RecordDamagedDuringTheSessionIsNeverOverwritten)
{
    writeFullRecords(2);
    ASSERT_TRUE(open());
    ASSERT_EQ(MNLHelper::getRegisteredPersonIdCount(0), 200);
    ASSERT_EQ(MNLHelper::activeMnlDataIndex(), 0);

    // Record 1's blob goes bad behind the helper's back (same file, changed in place).
    const qint64 record1 = 4 + 8 + kBlob + 8;
    {
        QFile f(storePath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(record1);
        f.write(QByteArray(16, '\x7f'));
    }
    const QByteArray damaged = storeFile();
    int32_t feature = 0;
    bool isNew = false;
    EXPECT_EQ(MNLHelper::registerFeature(mnltest::fakeFeature(9), ext(1, 250), &feature, &isNew), 8u);
    EXPECT_EQ(MNLHelper::removeFeaturesOfPersonalId(ext(1, 201)), 8u);
    EXPECT_EQ(MNLHelper::getFeatureIdCount(ext(1, 201)), MNLHelper::kNoCount);
    // Record 0 is still what the library holds, and record 1 keeps its bytes.
    EXPECT_EQ(MNLHelper::activeMnlDataIndex(), 0);
    EXPECT_EQ(storeFile(), damaged);
}

TEST_F(Helper, ModelVersionIsRecordedBesideTheStore)
{
    const QString info = folder() + QStringLiteral("/MNLInfo.plist");
    ASSERT_TRUE(open());
    const int32_t current = MNLHelper::currentModelVersion();
    ASSERT_GE(current, 0);
    EXPECT_EQ(MNLHelper::featureRebuildNeeded(), MNLHelper::FeatureRebuild::None);
    std::optional<QVariantMap> recorded = platform::PropertyList::readDictionaryFile(info);
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->value(QStringLiteral("ModelVersion")).toLongLong(), current);
    newPerson(1);
    close();

    // Features made by another model: reported at every opening until rebuilt.
    ASSERT_TRUE(platform::PropertyList::writeFile(info, QVariantMap {{QStringLiteral("ModelVersion"), qlonglong(current + 1)}}));
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(open());
        EXPECT_EQ(MNLHelper::featureRebuildNeeded(), MNLHelper::FeatureRebuild::ModelVersionChanged);
        close();
    }
    // The catalog's rebuild: a new store, features registered again, then the record.
    MNLHelper::removeFaceDictionaryData();
    EXPECT_FALSE(QFileInfo::exists(storePath()));
    EXPECT_TRUE(QFileInfo::exists(info)); // the verdict survives the new store
    ASSERT_TRUE(open());
    EXPECT_EQ(MNLHelper::featureRebuildNeeded(), MNLHelper::FeatureRebuild::ModelVersionChanged);
    newPerson(1);
    ASSERT_TRUE(MNLHelper::recordFeaturesRebuilt());
    EXPECT_EQ(MNLHelper::featureRebuildNeeded(), MNLHelper::FeatureRebuild::None);
    close();
    ASSERT_TRUE(open());
    EXPECT_EQ(MNLHelper::featureRebuildNeeded(), MNLHelper::FeatureRebuild::None);

    // A version record that cannot be read counts as another model.
    close();
    ASSERT_TRUE(testsupport::writeFile(info, QByteArray("not a plist")));
    ASSERT_TRUE(open());
    EXPECT_EQ(MNLHelper::featureRebuildNeeded(), MNLHelper::FeatureRebuild::ModelVersionChanged);
}

TEST_F(Helper, NoStoreWithoutAFolderAndNoStoreThatCannotBeOpened)
{
    MNLHelper::releaseFolderPath();
    EXPECT_FALSE(open());
    // The folder path is taken by a file.
    const QString blocked = m_home->file(QStringLiteral("blocked"));
    ASSERT_TRUE(testsupport::writeFile(blocked, QByteArray("x")));
    MNLHelper::setFolderPath(blocked);
    EXPECT_FALSE(open());
    // Without a store every operation fails cleanly.
    EXPECT_EQ(MNLHelper::activateMnlData(0), 8u);
    EXPECT_EQ(MNLHelper::getNewPersonId(), ext(0, 1));
    int32_t feature = 0;
    bool isNew = false;
    EXPECT_NE(MNLHelper::registerFeature(mnltest::fakeFeature(1), ext(0, 1), &feature, &isNew), 0u);
    // A later call tries again.
    MNLHelper::setFolderPath(folder());
    EXPECT_TRUE(open());
}

} // namespace
