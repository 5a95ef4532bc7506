// The face dictionary file: its bytes after each operation, filler records, the 2 GiB
// limit, atomic 0600 replacement, and damaged files set aside rather than overwritten.
#include "MnlTestSupport.h"

#include "wrappers/mnl/DataFileAccessManager.h"
#include "wrappers/mnl/MNLDataHeaderEntity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using mnltest::le32;
using mnltest::readLe32;
using mnltest::storeBytes;

constexpr int32_t kBlob = 1048576;

class Store : public mnltest::HelperTest {
protected:
    QByteArray blob(int32_t first = 1, int32_t persons = 1) { return mnltest::blobWithPersons(first, persons); }
    void writeStore(const QByteArray& bytes)
    {
        QDir().mkpath(folder());
        ASSERT_TRUE(testsupport::writeFile(storePath(), bytes));
    }
    QStringList setAside() const
    {
        return QDir(folder()).entryList({QStringLiteral("MNL.dat.damaged-*")}, QDir::Files);
    }
};

mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

TEST_F(Store, OpeningAMissingFileMakesAPrivateFourByteStore)
{
    ASSERT_TRUE(open());
    EXPECT_EQ(storeFile(), le32(0));
    EXPECT_EQ(modeOf(storePath()), mode_t(0600));
    EXPECT_EQ(MNLHelper::mnlDataCount(), 0);
    EXPECT_FALSE(MNLHelper::readMnlData(0));
    EXPECT_FALSE(MNLHelper::readMnlData(-1));
}

TEST_F(Store, RecordBytesAfterAppendRewriteAndFillers)
{
    const QByteArray b = blob();
    ASSERT_EQ(b.size(), kBlob);
    ASSERT_TRUE(open());

    // Record 0 into a new store: {1048576, 1048576} and the blob at offset 4.
    ASSERT_TRUE(MNLHelper::writeMnlData(0, b));
    EXPECT_EQ(storeFile(), le32(0) + le32(kBlob) + le32(kBlob) + b);
    EXPECT_EQ(MNLHelper::readMnlData(0), b);

    // Record 3 into a store of one: empty records 1 and 2 (allocSize 0), then record 3.
    ASSERT_TRUE(MNLHelper::writeMnlData(3, b));
    const QByteArray four = le32(0) + le32(kBlob) + le32(kBlob) + b + le32(0) + le32(0) + le32(0) + le32(0) + le32(kBlob)
                            + le32(kBlob) + b;
    EXPECT_EQ(storeFile(), four);
    EXPECT_EQ(MNLHelper::mnlDataCount(), 4);
    EXPECT_EQ(MNLHelper::readMnlData(2), QByteArray());

    // An empty filler can never take a blob; the file stays as it was.
    EXPECT_FALSE(MNLHelper::writeMnlData(1, b));
    EXPECT_EQ(storeFile(), four);

    // Emptying record 0 keeps its allocation and the old payload bytes behind it.
    ASSERT_TRUE(MNLHelper::writeMnlData(0, QByteArray("")));
    QByteArray emptied = four;
    emptied.replace(8, 4, le32(0));
    EXPECT_EQ(storeFile(), emptied);
    EXPECT_EQ(MNLHelper::readMnlData(0), QByteArray());

    // The same list comes back from the file.
    close();
    ASSERT_TRUE(open());
    EXPECT_EQ(MNLHelper::mnlDataCount(), 4);
    EXPECT_EQ(MNLHelper::readMnlData(3), b);
    EXPECT_EQ(MNLHelper::readMnlData(0), QByteArray());
    EXPECT_EQ(MNLHelper::readMnlData(4), std::nullopt);
}

TEST_F(Store, HeaderHoldsTheLargestPersonId)
{
    ASSERT_TRUE(open());
    const MNLDataHeaderEntity header(0x01020304);
    ASSERT_TRUE(MNLHelper::setMnlDataHeaderEntity(&header));
    EXPECT_EQ(storeFile(), QByteArray("\x04\x03\x02\x01", 4));
    EXPECT_EQ(MNLHelper::getMnlDataHeaderEntity()->maxPersonId, 0x01020304);
    EXPECT_FALSE(MNLHelper::setMnlDataHeaderEntity(nullptr));
}

TEST_F(Store, EveryWriteReplacesTheFileAtomicallyWithMode0600)
{
    ASSERT_TRUE(open());
    struct stat before {};
    ::stat(QFile::encodeName(storePath()).constData(), &before);
    ASSERT_NE(MNLHelper::writeAddMnlData(QByteArray("payload")), MNLHelper::kNoIndex);
    struct stat after {};
    ::stat(QFile::encodeName(storePath()).constData(), &after);
    EXPECT_NE(before.st_ino, after.st_ino); // a new file renamed over the old one
    EXPECT_EQ(modeOf(storePath()), mode_t(0600));
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral(".MNL.dat*")}, QDir::Files | QDir::Hidden), QStringList {});
    EXPECT_EQ(storeFile(), le32(0) + le32(7) + le32(7) + QByteArray("payload"));
}

TEST_F(Store, LeftoverTemporaryCopyIsRemovedAndTheStoreKept)
{
    writeStore(le32(0));
    ASSERT_TRUE(testsupport::writeFile(folder() + QStringLiteral("/.MNL.dat.Ab12Cd"), QByteArray("torn copy")));
    ASSERT_TRUE(open());
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral(".MNL.dat*")}, QDir::Files | QDir::Hidden), QStringList {});
    EXPECT_EQ(storeFile(), le32(0));
}

TEST_F(Store, SymlinkInPlaceOfTheStoreIsNotFollowed)
{
    QDir().mkpath(folder());
    const QString elsewhere = m_home->file(QStringLiteral("elsewhere"));
    ASSERT_TRUE(testsupport::writeFile(elsewhere, QByteArray("keep")));
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), QFile::encodeName(storePath()).constData()), 0);
    EXPECT_FALSE(open());
    EXPECT_EQ(testsupport::readFile(elsewhere), QByteArray("keep"));
}

TEST_F(Store, AppendThatWouldReachTwoGiBIsRefusedAndWritesNothing)
{
    // One record whose (sparse) payload brings the file to 100 bytes below 2 GiB.
    const int64_t limit = int64_t(1) << 31;
    const int32_t alloc = int32_t(limit - 100 - 12);
    writeStore(le32(0) + le32(alloc) + le32(0));
    ASSERT_EQ(::truncate(QFile::encodeName(storePath()).constData(), limit - 100), 0);
    ASSERT_TRUE(open());
    ASSERT_EQ(MNLHelper::mnlDataCount(), 1);
    EXPECT_EQ(MNLHelper::writeAddMnlData(QByteArray(92, 'x')), MNLHelper::kNoIndex); // would end at 2 GiB
    EXPECT_EQ(MNLHelper::writeMnlData(1, QByteArray(200, 'x')), false);
    EXPECT_EQ(QFileInfo(storePath()).size(), limit - 100);
    EXPECT_EQ(MNLHelper::mnlDataCount(), 1);
}

TEST_F(Store, BytesAfterTheLastWholeRecordAreIgnored)
{
    const QByteArray good = storeBytes(3, {{4, QByteArray()}}) + QByteArray("\x01\x02\x03", 3);
    writeStore(good);
    ASSERT_TRUE(open());
    EXPECT_EQ(MNLHelper::mnlDataCount(), 1);
    EXPECT_EQ(MNLHelper::featureRebuildNeeded(), MNLHelper::FeatureRebuild::None);
    EXPECT_TRUE(setAside().isEmpty());
    // Appends go to the end of the file, after them.
    EXPECT_EQ(MNLHelper::writeAddMnlData(QByteArray("z")), 1);
    EXPECT_EQ(storeFile(), good + le32(1) + le32(1) + QByteArray("z"));
}

TEST_F(Store, DamagedFilesAreSetAsideAndNeverOverwritten)
{
    const QByteArray b = blob(1, 3);
    QByteArray garbledBlob = b;
    garbledBlob[0] = char(garbledBlob[0] ^ 0x55);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"header cut short", QByteArray("\x01\x00", 2)},
        {"negative largest person id", le32(-5)},
        {"allocation of -8 (would scan for ever)", le32(0) + le32(-8) + le32(0)},
        {"used size above the allocation", le32(0) + le32(4) + le32(9) + QByteArray(4, 'a')},
        {"allocation beyond the end of the file", le32(0) + le32(kBlob) + le32(0) + QByteArray(10, 'a')},
        {"payload that is no whole blob", storeBytes(1, {{kBlob, b.left(1000)}})},
        {"blob the library finds damaged", storeBytes(1, {{kBlob, garbledBlob}})},
        {"damaged second record", storeBytes(3, {{kBlob, b}}) + le32(-1) + le32(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder()).removeRecursively();
        writeStore(c.bytes);
        ASSERT_TRUE(open());
        // The damaged bytes are kept under a name of their own; a new store takes the place.
        const QStringList aside = setAside();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(testsupport::readFile(folder() + QLatin1Char('/') + aside.first()), c.bytes);
        EXPECT_EQ(MNLHelper::setAsideStorePath(), folder() + QLatin1Char('/') + aside.first());
        EXPECT_EQ(storeFile(), le32(0));
        EXPECT_EQ(MNLHelper::featureRebuildNeeded(), MNLHelper::FeatureRebuild::DictionaryReplaced);
        close();
    }
}

TEST_F(Store, ReplacedDictionaryIsReportedUntilTheFeaturesAreRebuilt)
{
    writeStore(le32(0) + le32(-8) + le32(0));
    ASSERT_TRUE(open());
    EXPECT_EQ(MNLHelper::featureRebuildNeeded(), MNLHelper::FeatureRebuild::DictionaryReplaced);
    close();
    // An interrupted rebuild is not forgotten at the next start.
    ASSERT_TRUE(open());
    EXPECT_EQ(MNLHelper::featureRebuildNeeded(), MNLHelper::FeatureRebuild::DictionaryReplaced);
    EXPECT_TRUE(MNLHelper::setAsideStorePath().isEmpty());
    ASSERT_TRUE(MNLHelper::recordFeaturesRebuilt());
    close();
    ASSERT_TRUE(open());
    EXPECT_EQ(MNLHelper::featureRebuildNeeded(), MNLHelper::FeatureRebuild::None);
}

TEST(DataFileAccessManager, ReadsAreBoundedByTheFile)
{
    testsupport::TempHome home;
    const QString path = home.file(QStringLiteral("records"));
    std::unique_ptr<DataFileAccessManager> file = DataFileAccessManager::initWithFilePath(path);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->fileSize(), 0u);
    EXPECT_EQ(file->addData(QByteArray("hello")), 0);
    EXPECT_EQ(file->addData(QByteArray("world")), 5);
    EXPECT_EQ(file->readSeekData(3, 100), QByteArray("loworld"));
    EXPECT_EQ(file->readSeekData(10, 4), QByteArray());
    EXPECT_EQ(file->readSeekData(-1, 4), std::nullopt);
    EXPECT_EQ(file->readSeekData(0, -1), std::nullopt);
    EXPECT_TRUE(file->writeSeekData(QByteArray("W"), 5));
    EXPECT_FALSE(file->writeSeekData(QByteArray("x"), 11)); // no holes
    EXPECT_TRUE(file->flush());
    EXPECT_EQ(testsupport::readFile(path), QByteArray("helloWorld"));
    EXPECT_EQ(DataFileAccessManager::initWithFilePath(home.path()), nullptr); // a folder is no file
}

} // namespace
