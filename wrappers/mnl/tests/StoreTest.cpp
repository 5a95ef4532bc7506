// The face dictionary file: its bytes after each operation, filler records, the 2 GiB
// limit, writes in place through a private journal that opening finishes or drops, and
// damaged files set aside rather than overwritten.
#include "MnlTestSupport.h"

#include "wrappers/mnl/DataFileAccessManager.h"
#include "wrappers/mnl/MNLDataHeaderEntity.h"

#include <QDir>
#include <QFile>
#include <QCryptographicHash>
#include <QFileInfo>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using mnltest::le32;
using mnltest::readLe32;
using mnltest::storeBytes;

// One blob is exactly 1 MiB, and RecordBytesAfterAppendRewriteAndFillers asserts that
// blobWithPersons gives this size. Most expected sizes and offsets below are built on it.
constexpr int32_t kBlob = 1048576;

// Fixture for tests that need a store with known bytes on disk. writeStore puts them there,
// normally while the helper is closed, open() then has to accept, repair or replace them, and
// setAside shows whether a damaged file was moved away.
class Store : public mnltest::HelperTest {
protected:
    QByteArray blob(int32_t first = 1, int32_t persons = 1) { return mnltest::blobWithPersons(first, persons); }
    void writeStore(const QByteArray& bytes)
    {
        // The folder may not exist yet: nothing has been opened, or the test has just removed it.
        QDir().mkpath(folder());
        ASSERT_TRUE(testsupport::writeFile(storePath(), bytes));
    }
    // Gives bare file names, so callers put the folder in front before reading one.
    QStringList setAside() const
    {
        return QDir(folder()).entryList({QStringLiteral("MNL.dat.damaged-*")}, QDir::Files);
    }
};

mode_t modeOf(const QString& path)
{
    // Zeroed first, so that a file that cannot be examined gives mode 0 and fails a comparison
    // with 0600 instead of comparing stray stack bytes. lstat looks at the path itself, so a link
    // would show its own mode, not its target's.
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    // Drops the file type bits and keeps the permissions together with setuid, setgid and sticky.
    return st.st_mode & 07777;
}

TEST_F(Store, OpeningAMissingFileMakesAPrivateFourByteStore)
{
    ASSERT_TRUE(open());
    // A store without records is just its header, a little-endian int32 holding the largest person
    // id.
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
    // Each record is an int32 allocation, an int32 used size, then the allocated bytes. A filler
    // is therefore eight zero bytes, and the whole file is 4 + 1048584 + 8 + 8 + 1048584 = 2097188
    // bytes.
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
    // Offset 8 is the used size of record 0: 4 bytes of file header, then 4 of allocation. Nothing
    // else in the file may change.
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
    // An index past the last record gives no value, while an emptied record or a filler gives an
    // empty array. Callers can tell the two apart.
    EXPECT_EQ(MNLHelper::readMnlData(4), std::nullopt);
}

TEST_F(Store, HeaderHoldsTheLargestPersonId)
{
    ASSERT_TRUE(open());
    // Four different bytes, so a wrong byte order would show in the file: 0x01020304 must be
    // stored as 04 03 02 01.
    const MNLDataHeaderEntity header(0x01020304);
    ASSERT_TRUE(MNLHelper::setMnlDataHeaderEntity(&header));
    EXPECT_EQ(storeFile(), QByteArray("\x04\x03\x02\x01", 4));
    EXPECT_EQ(MNLHelper::getMnlDataHeaderEntity()->maxPersonId, 0x01020304);
    EXPECT_FALSE(MNLHelper::setMnlDataHeaderEntity(nullptr));
}

TEST_F(Store, EveryWriteGoesInPlaceThroughAPrivateJournal)
{
    ASSERT_TRUE(open());
    // Taken before any write. A store rewritten by renaming a new copy over it would end up with
    // another inode number.
    struct stat before {};
    ::stat(QFile::encodeName(storePath()).constData(), &before);
    ASSERT_NE(MNLHelper::writeAddMnlData(QByteArray("payload")), MNLHelper::kNoIndex);
    ASSERT_TRUE(MNLHelper::writeMnlData(0, QByteArray("PAY")));
    struct stat after {};
    ::stat(QFile::encodeName(storePath()).constData(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino); // changed in place, not copied
    EXPECT_EQ(modeOf(storePath()), mode_t(0600));
    const QString journal = storePath() + QStringLiteral(".journal");
    EXPECT_EQ(modeOf(journal), mode_t(0600));
    EXPECT_EQ(QFileInfo(journal).size(), 0); // emptied once the write is in place
    // Names starting with a dot are left out of a listing unless QDir::Hidden is given, and
    // without it this check would pass even with a temporary copy lying there.
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral(".MNL.dat*")}, QDir::Files | QDir::Hidden), QStringList {});
    // The append set the allocation to 7. The shorter rewrite lowers the used size to 3 and
    // replaces three bytes, so "load" stays behind as unused payload.
    EXPECT_EQ(storeFile(), le32(0) + le32(7) + le32(3) + QByteArray("PAYload"));
}

// A journal as a write leaves it when the process dies between its two steps.
QByteArray journalFor(const QString& store, uint64_t offset, const QByteArray& bytes, bool torn = false)
{
    // The journal names its store by device, inode and size, so the store must already be on disk
    // when this runs, and must not be replaced afterwards if the journal is meant to match.
    struct stat st {};
    ::stat(QFile::encodeName(store).constData(), &st);
    const uint64_t sizeBefore = uint64_t(st.st_size);
    QByteArray header("MNLJ", 4);
    // Writes the lowest byte first whatever the host's byte order.
    auto put64 = [&](uint64_t v) {
        for (int i = 0; i < 8; ++i)
            header.append(char((v >> (8 * i)) & 0xFF));
    };
    // The explicit length keeps the three zero bytes, since a plain literal would end at the first
    // of them. With the 4 bytes before and the five 64-bit fields after, the header is 48 bytes,
    // and the 32-byte hash brings the payload to offset 80.
    header.append(QByteArray("\x01\0\0\0", 4));
    put64(uint64_t(st.st_dev));
    put64(uint64_t(st.st_ino));
    put64(offset);
    put64(uint64_t(bytes.size()));
    put64(sizeBefore);
    // The hash covers the header as well as the payload, so a changed offset or length is caught
    // just like changed data.
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    hash.addData(header);
    hash.addData(bytes);
    QByteArray out = header + hash.result() + bytes;
    // Changed after hashing: the length is still right and only the hash can show that the payload
    // is not whole.
    if (torn)
        out[out.size() - 1] = char(out.at(out.size() - 1) ^ 0x55);
    return out;
}

TEST_F(Store, OpeningFinishesAnInterruptedWriteAndDropsATornOne)
{
    const QByteArray b = blob();
    const QByteArray store = storeBytes(0, {{kBlob, b}});
    const QByteArray other = mnltest::blobWithPersons(7, 2);
    const QString journal = storePath() + QStringLiteral(".journal");
    // The journal is a function, not bytes, because it records the inode and size of a store that
    // the loop writes anew for each case. Offset 12 in the cases is the payload of record 0, after
    // the 4-byte file header and the 8-byte record header.
    struct Case {
        const char* what;
        std::function<QByteArray()> journal;
        QByteArray expected;
    } cases[] = {
        {"complete: the rewrite is finished", [&] { return journalFor(storePath(), 12, other); },
         storeBytes(0, {{kBlob, other}})},
        {"complete append at the end", [&] { return journalFor(storePath(), uint64_t(store.size()), le32(0) + le32(0)); },
         store + le32(0) + le32(0)},
        {"torn: dropped", [&] { return journalFor(storePath(), 12, other, true); }, store},
        {"cut short: dropped", [&] { return journalFor(storePath(), 12, other).left(5000); }, store},
        {"past the end: dropped", [&] { return journalFor(storePath(), uint64_t(store.size()) + 1, le32(0)); }, store},
        {"begun on a shorter file: dropped", [&] {
             // The size before the write sits at header offset 40, after two 4-byte fields and
             // four 8-byte ones.
             QByteArray j = journalFor(storePath(), 12, other);
             j.replace(40, 8, QByteArray(8, '\0')); // size before 0 (hash no longer matters: refused first)
             return j;
         }, store},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        close();
        QFile::remove(journal);
        // Must come before c.journal(), which examines the store on disk.
        writeStore(store);
        ASSERT_TRUE(testsupport::writeFile(journal, c.journal()));
        ASSERT_TRUE(open());
        EXPECT_EQ(storeFile(), c.expected);
        EXPECT_EQ(QFileInfo(journal).size(), 0);
        EXPECT_TRUE(setAside().isEmpty());
    }
    // A journal left by a store that has since been replaced (set aside, or deleted and made
    // anew, even on the same inode) is not this store's.
    close();
    writeStore(store);
    ASSERT_TRUE(testsupport::writeFile(journal, journalFor(storePath(), 12, other)));
    ASSERT_TRUE(QFile::remove(storePath()));
    // The extra empty record makes this store longer than the one the journal was made for, so the
    // recorded size differs even where the inode number is used again.
    const QByteArray fresh = storeBytes(0, {{kBlob, b}, {0, QByteArray()}});
    writeStore(fresh);
    ASSERT_TRUE(open());
    EXPECT_EQ(storeFile(), fresh);
}

TEST_F(Store, LeftoverTemporaryCopyIsRemovedAndTheStoreKept)
{
    writeStore(le32(0));
    ASSERT_TRUE(testsupport::writeFile(folder() + QStringLiteral("/.MNL.dat.Ab12Cd"), QByteArray("torn copy")));
    ASSERT_TRUE(open());
    // Opening has to clean up the stray copy, and the store beside it must keep its own bytes.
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
    // Opening must fail without touching the target: neither a new header nor a set-aside may
    // reach a file outside the folder.
    EXPECT_EQ(testsupport::readFile(elsewhere), QByteArray("keep"));
}

TEST_F(Store, AppendThatWouldReachTwoGiBIsRefusedAndWritesNothing)
{
    // One record whose (sparse) payload brings the file to 100 bytes below 2 GiB.
    const int64_t limit = int64_t(1) << 31;
    // The 12 bytes are the file header and the record header, so the record ends exactly at the
    // end of the file: 12 + 2147483536 = 2147483548, which is 100 below 2 GiB. The value still
    // fits an int32.
    const int32_t alloc = int32_t(limit - 100 - 12);
    writeStore(le32(0) + le32(alloc) + le32(0));
    // Lengthens the 12-byte file with a hole, so the test does not write 2 GiB of data.
    ASSERT_EQ(::truncate(QFile::encodeName(storePath()).constData(), limit - 100), 0);
    ASSERT_TRUE(open());
    ASSERT_EQ(MNLHelper::mnlDataCount(), 1);
    // 8 bytes of record header and 92 of payload are exactly the 100 left. Ending at 2 GiB is
    // already too much, so the largest file allowed is one byte shorter.
    EXPECT_EQ(MNLHelper::writeAddMnlData(QByteArray(92, 'x')), MNLHelper::kNoIndex); // would end at 2 GiB
    // Index 1 equals the record count, so this write is an append too and must meet the same
    // limit.
    EXPECT_EQ(MNLHelper::writeMnlData(1, QByteArray(200, 'x')), false);
    EXPECT_EQ(QFileInfo(storePath()).size(), limit - 100);
    EXPECT_EQ(MNLHelper::mnlDataCount(), 1);
}

TEST_F(Store, BytesAfterTheLastWholeRecordAreIgnored)
{
    // Three bytes are too few for a record header of eight, so the scan ends there without
    // treating the file as damaged.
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
    // A copy of its own: b must stay whole, because the last case uses it as a good first record
    // in front of a damaged one.
    QByteArray garbledBlob = b;
    garbledBlob[0] = char(garbledBlob[0] ^ 0x55);
    // Each case breaks one rule of the format. With an allocation of -8, for example, the next
    // record would start 8 - 8 = 0 bytes further on, at the same place. The last case shows that
    // one bad record sets the whole file aside, good records included.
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
        // Clears the file set aside by the previous case, or the count of one below would not
        // hold.
        QDir(folder()).removeRecursively();
        writeStore(c.bytes);
        ASSERT_TRUE(open());
        // The damaged bytes are kept under a name of their own; a new store takes the place.
        const QStringList aside = setAside();
        // Has to stop the test on failure, since first() on an empty list is not allowed.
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
    // The store opened this time is the sound new one, so the answer must come from something kept
    // across close(), not from the state of the file.
    EXPECT_EQ(MNLHelper::featureRebuildNeeded(), MNLHelper::FeatureRebuild::DictionaryReplaced);
    // Empty because this opening moved nothing away; the path belongs only to the opening that
    // did.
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
    // This layer knows nothing of records and adds no header; a new file is empty here, while the
    // same file opened through MNLHelper gets four bytes.
    EXPECT_EQ(file->fileSize(), 0u);
    EXPECT_EQ(file->addData(QByteArray("hello")), 0);
    // addData returns the offset at which the bytes begin, here 5 after the five of "hello".
    EXPECT_EQ(file->addData(QByteArray("world")), 5);
    // The length is cut to what the file holds: from offset 3 of 10, asking for 100 gives 7 bytes.
    // Starting exactly at the end gives an empty array, while a negative offset or length gives no
    // value.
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
