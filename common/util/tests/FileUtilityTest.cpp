// File utilities on real temporary folders: validation bits, unique and duplicate names,
// renames, operations that keep what they cannot finish, the trash, sizes, codes and dates.
#include "common/util/FileUtility.h"
#include "common/util/NSDateUtility.h"

#include "common/image/CGImageUtility.h"
#include "platform/imageio/ImageProperties.h"
#include "platform/testsupport/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The letter takes one byte in UTF-8, so the count of characters is also the count of bytes that
// the length rules measure.
QString name(int bytes)
{
    return QString(bytes, QLatin1Char('n'));
}

// A small real JPEG (Qt's encoder) with an EXIF segment holding the two dates put right after
// its start marker: the tag reader wants the frame header that follows.
QByteArray jpegWithDates(const QByteArray& original, const QByteArray& digitized, bool bigEndian = false)
{
    // Both byte orders are laid out and one is picked. The arrays have no closing zero, hence the
    // explicit size, which also keeps zero bytes inside the value.
    auto u16 = [&](quint16 v) {
        const char b[2] = { char(v >> 8), char(v & 0xFF) };
        const char l[2] = { char(v & 0xFF), char(v >> 8) };
        return bigEndian ? QByteArray(b, 2) : QByteArray(l, 2);
    };
    auto u32 = [&](quint32 v) {
        const char b[4] = { char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF) };
        const char l[4] = { char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24) };
        return bigEndian ? QByteArray(b, 4) : QByteArray(l, 4);
    };
    // "II" marks a TIFF block as little-endian and "MM" as big-endian; the numbers after it have
    // to follow the same order.
    QByteArray tiff = bigEndian ? QByteArray("MM") : QByteArray("II");
    // The header takes 2 + 2 + 4 = 8 bytes, which is why the first directory is at offset 8. One
    // entry makes it 2 + 12 + 4 = 18 bytes long, so the next begins at 26; that one has two
    // entries, 2 + 24 + 4 = 30 bytes, and the first date follows at 56.
    tiff += u16(42) + u32(8);
    // IFD0 at 8: one entry, the EXIF pointer; the EXIF IFD follows at 26.
    tiff += u16(1) + u16(0x8769) + u16(4) + u32(1) + u32(26) + u32(0);
    // EXIF IFD at 26: two ASCII entries of 20 bytes, values at 56 and 76.
    tiff += u16(2) + u16(0x9003) + u16(2) + u32(20) + u32(56) + u16(0x9004) + u16(2) + u32(20) + u32(76) + u32(0);
    // Padded with zeros or cut to 19 characters and then closed with a zero, each date fills
    // exactly the 20 bytes its entry announces. An empty date becomes 20 zero bytes: the tag is
    // present but holds no date.
    tiff += original.leftJustified(19, '\0', true) + '\0';
    tiff += digitized.leftJustified(19, '\0', true) + '\0';
    // The offsets inside the TIFF block count from its own first byte, not from these six bytes in
    // front of it.
    QByteArray segment = QByteArray("Exif", 4) + QByteArray(2, '\0') + tiff;
    // A JPEG segment's length counts its own two bytes but not the marker: 6 + 96 bytes of content
    // give 104. It is written high byte first below, whatever order the TIFF block uses.
    const quint16 length = quint16(segment.size() + 2);
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray body;
    QBuffer buffer(&body);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPEG") || !body.startsWith("\xFF\xD8"))
        return {};
    // The picture's own start marker, its first two bytes, is dropped, as the new one in front
    // replaces it.
    return QByteArray("\xFF\xD8\xFF\xE1", 4) + char(length >> 8) + char(length & 0xFF) + segment + body.mid(2);
}

} // namespace

TEST(FileUtility, ValidationBitsAndTheLengthRule)
{
    QTemporaryDir dir;
    const QString f = dir.path();
    testsupport::writeFile(f + "/exists.jpg", "x");
    QDir().mkpath(f + "/folder");
    struct Case {
        QString folder;
        QString name;
        quint32 flags;
        quint32 failed;
    };
    // The third column is what is asked for and the fourth what comes back: the bits that failed,
    // so 0 means valid. With folder "/a" a name of 1020 bytes makes a path of 2 + 1 + 1020 = 1023
    // bytes and passes, one of 1021 makes 1024 and fails. The last case has a path of just 1014
    // bytes and still fails, so the total is not the sole measure: its folder alone takes 1012.
    const Case cases[] = {
        { f, "photo.jpg", kPathNamePresent | kPathNameLength | kPathNameCharacters, 0 },
        { f, "", kPathNamePresent, kPathNamePresent },
        { f, ".hidden.jpg", kPathNameCharacters, kPathNameCharacters },
        { f, "a/b.jpg", kPathNameCharacters, kPathNameCharacters },
        { f, "a:b.jpg", kPathNameCharacters, 0 },
        { f, name(256), kPathNameLength, kPathNameLength },
        { f, name(255), kPathNameLength, 0 },
        { f, QString(100, QChar(0x3042)), kPathNameLength, kPathNameLength }, // 100 characters, 300 bytes
        { f, "exists.jpg", kPathFileExists | kPathFolderExists, kPathFileExists },
        { f, "folder", kPathFileExists | kPathFolderExists, kPathFolderExists },
        { f, "new.jpg", kPathFileExists | kPathFolderExists, 0 },
        { "/a", name(1020), kPathLength, 0 },
        // 1024 bytes or more: the length bit alone, whatever else was asked.
        { "/a", name(1021), kPathLength | kPathFolderWritable | kPathFileWritable | kPathCreatable | kPathFileExists |
              kPathFolderExists,
          kPathLength },
        { "/a", name(1021), 0, kPathLength },
        { QString(1011, 'd').prepend('/'), "x", kPathLength, kPathLength },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileUtility::isValidPath(c.folder, c.name, c.flags), c.failed) << c.name.left(40).toStdString();

    PathValidationParam param;
    param.flags = kPathFreeSpace;
    // No volume has this much room, so the free space bit is certain to fail; a need of 0 bytes
    // below is certain to pass.
    param.requiredFreeBytes = std::numeric_limits<qint64>::max();
    EXPECT_EQ(FileUtility::isValidPath(f, "x.jpg", param), quint32(kPathFreeSpace));
    param.requiredFreeBytes = 0;
    EXPECT_EQ(FileUtility::isValidPath(f, "x.jpg", param), 0u);
    param.flags = kPathLength;
    // The limit given here counts in place of the usual one, so a short path that passed before is
    // now too long.
    param.maxPathBytes = 10;
    EXPECT_EQ(FileUtility::isValidPath(f, "x.jpg", param), quint32(kPathLength));
    // This form takes the whole path in one piece instead of folder and name.
    EXPECT_EQ(FileUtility::isValidPath(f + "/exists.jpg", kPathFileExists), quint32(kPathFileExists));

    // Both functions answer true when the text fits and false when it is too long. A path of 1023
    // bytes gives true and one of 1024 false; the 4 bytes of "/abc" fit a limit of 4 but not one
    // of 3.
    EXPECT_TRUE(FileUtility::isOverPathLength("/a", name(1020)));
    EXPECT_FALSE(FileUtility::isOverPathLength("/a", name(1021)));
    EXPECT_TRUE(FileUtility::isOverStringBytes("/abc", 4));
    EXPECT_FALSE(FileUtility::isOverStringBytes("/abc", 3));
}

TEST(FileUtility, UniqueAndSequenceNames)
{
    QTemporaryDir dir;
    const QString f = dir.path();
    testsupport::writeFile(f + "/img.jpg", "x");
    testsupport::writeFile(f + "/img_0001.jpg", "x");
    // The plain name comes first, then the numbers from 1 up: "img" and "img_0001" are taken, so 2
    // is the first free one.
    EXPECT_EQ(FileUtility::uniqueFilePath(f, "img", "jpg"), f + "/img_0002.jpg");
    EXPECT_EQ(FileUtility::uniqueFilePath(f, "other", "jpg"), f + "/other.jpg");
    QDir().mkpath(f + "/Photos");
    EXPECT_EQ(FileUtility::uniqueFilePathFrom(f + "/Photos"), f + "/Photos_0001") << "no trailing dot";
    EXPECT_EQ(FileUtility::uniqueFilePathFrom(f + "/img.jpg"), f + "/img_0002.jpg");

    struct Case {
        qint64 index;
        const char* name;
    };
    // The number grows in steps: four digits with leading zeros up to 9999, eight digits up to
    // 99999999, and from there a field of twelve filled with spaces, so the nine digits of
    // 100000000 have three spaces in front. Index 0 adds nothing to the name.
    for (const Case& c : { Case { 0, "img" }, Case { 1, "img_0001" }, Case { 9999, "img_9999" }, Case { 10000, "img_00010000" },
                           Case { 99999999, "img_99999999" }, Case { 100000000, "img_   100000000" } })
        EXPECT_EQ(FileUtility::uniqueNameCandidate("img", c.index), QLatin1String(c.name));

    EXPECT_TRUE(FileUtility::isHiddenFileAtPath("/x/.profile"));
    // A name that is just a dot stands for the folder itself and does not count as hidden.
    EXPECT_FALSE(FileUtility::isHiddenFileAtPath("/x/."));
    EXPECT_FALSE(FileUtility::isHiddenFileAtPath("/x/a.jpg"));
}

TEST(FileUtility, DuplicatesTakeTheCopySuffixAndThenNumbers)
{
    QTemporaryDir dir;
    const QString f = dir.path();
    testsupport::writeFile(f + "/photo.jpg", "picture");
    // Starts at a value that is not success, so that the 0 checked below must have been written by
    // the call.
    int err = -1;
    // The same call three times over gives three names: the first copy has the suffix alone, the
    // second adds 1 and the third 2. The suffix goes before the extension.
    ASSERT_TRUE(FileUtility::fileDuplicate(f, f, "photo.jpg", &err));
    EXPECT_EQ(err, 0);
    ASSERT_TRUE(FileUtility::fileDuplicate(f, f, "photo.jpg", &err));
    ASSERT_TRUE(FileUtility::fileDuplicate(f, f, "photo.jpg", &err));
    EXPECT_EQ(testsupport::readFile(f + "/photo copy.jpg"), QByteArray("picture"));
    EXPECT_TRUE(QFileInfo::exists(f + "/photo copy 1.jpg"));
    EXPECT_TRUE(QFileInfo::exists(f + "/photo copy 2.jpg"));
    EXPECT_EQ(FileUtility::duplicateNameString(), QStringLiteral(" copy"));

    QDir().mkpath(f + "/album/inner");
    testsupport::writeFile(f + "/album/inner/a.txt", "a");
    ASSERT_TRUE(FileUtility::filesDuplicate(f, f, { "album" }, &err));
    EXPECT_EQ(testsupport::readFile(f + "/album copy/inner/a.txt"), QByteArray("a")) << "folders are copied whole";
}

TEST(FileUtility, RenamesNeverReplaceAnotherFile)
{
    QTemporaryDir dir;
    const QString f = dir.path();
    testsupport::writeFile(f + "/Photo", "photo");
    testsupport::writeFile(f + "/b", "b");
    int err = -1;
    EXPECT_FALSE(FileUtility::renameFileAtPath(f, "Photo", "b", &err));
    EXPECT_EQ(err, FileUtility::kErrExists);
    EXPECT_EQ(testsupport::readFile(f + "/b"), QByteArray("b"));

    // A change of case alone is an ordinary rename as long as the new spelling is free.
    ASSERT_TRUE(FileUtility::renameFileAtPath(f, "Photo", "photo", &err));
    EXPECT_EQ(testsupport::readFile(f + "/photo"), QByteArray("photo"));
    EXPECT_FALSE(QFileInfo::exists(f + "/Photo"));

    // Two names that differ in case only are two files here: the rename must not destroy one.
    testsupport::writeFile(f + "/Photo", "other");
    EXPECT_FALSE(FileUtility::renameFileAtPath(f, "Photo", "photo", &err));
    EXPECT_EQ(err, FileUtility::kErrExists);
    EXPECT_EQ(testsupport::readFile(f + "/photo"), QByteArray("photo"));
    EXPECT_EQ(testsupport::readFile(f + "/Photo"), QByteArray("other"));

    // The length is worked out from the temporary folder's, so that folder, slash and name come to
    // exactly 1024 bytes wherever that folder lies.
    EXPECT_FALSE(FileUtility::renameFileAtPath(f, "b", name(1024 - f.toUtf8().size() - 1), &err));
    EXPECT_EQ(err, FileUtility::kErrNameTooLong);
    EXPECT_FALSE(FileUtility::renameFileAtPath(f, "missing", "c", &err));
    EXPECT_EQ(err, FileUtility::kErrNoSuchFile);
}

TEST(FileUtility, OperationsKeepWhatTheyCannotFinish)
{
    QTemporaryDir a;
    QTemporaryDir b;
    testsupport::writeFile(a.path() + "/one.jpg", "1");
    testsupport::writeFile(a.path() + "/two.jpg", "2");
    testsupport::writeFile(b.path() + "/two.jpg", "old");
    int err = -1;
    EXPECT_FALSE(FileUtility::fileCopy(a.path(), b.path(), "two.jpg", &err));
    EXPECT_EQ(err, FileUtility::kErrExists);
    EXPECT_EQ(testsupport::readFile(b.path() + "/two.jpg"), QByteArray("old"));
    // The move is refused for the same reason as the copy, and the source must still be there
    // afterwards.
    EXPECT_FALSE(FileUtility::fileMove(a.path(), b.path(), "two.jpg", &err));
    EXPECT_EQ(testsupport::readFile(a.path() + "/two.jpg"), QByteArray("2")) << "nothing moved over another file";

    // A list stops at its first failure; what came before stays done.
    EXPECT_FALSE(FileUtility::filesMove(a.path(), b.path(), { "one.jpg", "missing.jpg", "two.jpg" }, &err));
    // The third name exists in the destination and would have given kErrExists. That the error is
    // the second name's shows the list ended there.
    EXPECT_EQ(err, FileUtility::kErrNoSuchFile);
    EXPECT_TRUE(QFileInfo::exists(b.path() + "/one.jpg"));
    EXPECT_TRUE(QFileInfo::exists(a.path() + "/two.jpg"));
    EXPECT_TRUE(FileUtility::filesCopy(a.path(), b.path(), {}, &err)) << "an empty list";

    // The length is checked on the path as text; the folder named here does not have to exist for
    // this answer.
    EXPECT_FALSE(FileUtility::fileMove(a.path(), "/" + name(1030), "x", &err));
    EXPECT_EQ(err, FileUtility::kErrNameTooLong);
    EXPECT_FALSE(FileUtility::createDirectoryAtPath("/" + name(1030), true, {}, &err));
    EXPECT_EQ(err, FileUtility::kErrNameTooLong);
    // Both x and y are missing and get made. Mode 0750 gives others no access, which the next line
    // checks on the innermost folder.
    ASSERT_TRUE(FileUtility::createDirectoryAtPath(a.path() + "/x/y", true, { { "NSFilePosixPermissions", 0750 } }, &err));
    EXPECT_EQ(QFileInfo(a.path() + "/x/y").permissions() & QFile::ReadOther, 0);
    // The parent p is missing and was not asked for, so nothing is made.
    EXPECT_FALSE(FileUtility::createDirectoryAtPath(a.path() + "/p/q", false, {}, &err));

    // The folder still contains y, so this also shows that a folder is removed with its contents.
    // A null error pointer is accepted.
    ASSERT_TRUE(FileUtility::fileDestroy(a.path(), QString(), "x", nullptr));
    EXPECT_FALSE(QFileInfo::exists(a.path() + "/x"));
    EXPECT_TRUE(FileUtility::performFileOperation("copy", a.path(), b.path(), { "two.jpg" }) == false)
        << "two.jpg exists in the destination";
    // An operation name that is not known gives false.
    EXPECT_FALSE(FileUtility::performFileOperation("compress", a.path(), b.path(), { "two.jpg" }));
}

TEST(FileUtility, TrashKeepsWhereEachItemCameFrom)
{
    // Puts the trash under a temporary home, where the test can look into it, so the user's own
    // trash stays out of the test.
    testsupport::TempHome home;
    QTemporaryDir dir;
    const QString f = dir.path();
    testsupport::writeFile(f + "/a.jpg", "first");
    ASSERT_TRUE(FileUtility::moveToTrash(f + "/a.jpg"));
    testsupport::writeFile(f + "/a.jpg", "second");
    ASSERT_TRUE(FileUtility::moveToTrash(f + "/a.jpg"));
    const QString trash = home.path() + "/data/Trash";
    EXPECT_EQ(testsupport::readFile(trash + "/files/a.jpg"), QByteArray("first"));
    // The number goes between the name and its extension, and the information file carries the
    // whole new name with ".trashinfo" behind it.
    EXPECT_EQ(testsupport::readFile(trash + "/files/a 2.jpg"), QByteArray("second"));
    const QByteArray info = testsupport::readFile(trash + "/info/a 2.jpg.trashinfo");
    EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=")) << info.toStdString();
    // The original name is recorded, not the numbered one, so that a restore can bring the item
    // back as "a.jpg". The slashes stay as they are in the encoded path.
    EXPECT_TRUE(info.contains(QFile::encodeName(f + "/a.jpg")));
    EXPECT_TRUE(info.contains("DeletionDate="));
    EXPECT_FALSE(FileUtility::moveToTrash(f + "/a.jpg")) << "nothing left there";

    // An item the owner may not write stops the whole list before anything moves.
    testsupport::writeFile(f + "/ok.jpg", "ok");
    testsupport::writeFile(f + "/locked.jpg", "locked");
    ::chmod(QFile::encodeName(f + "/locked.jpg").constData(), 0444);
    int err = -1;
    // "ok.jpg" stands first in the list and could have been moved; that it is still there shows
    // that the whole list is checked before the first move.
    EXPECT_FALSE(FileUtility::filesRecycle(f, QString(), { "ok.jpg", "locked.jpg" }, &err));
    EXPECT_EQ(err, FileUtility::kErrPermission);
    EXPECT_TRUE(QFileInfo::exists(f + "/ok.jpg"));
    EXPECT_FALSE(FileUtility::fileRecycle(f, QString(), "gone.jpg", &err));
    EXPECT_EQ(err, FileUtility::kErrNoSuchFile);
    EXPECT_TRUE(FileUtility::fileRecycle(f, QString(), "ok.jpg", &err));
    EXPECT_FALSE(QFileInfo::exists(f + "/ok.jpg"));
}

TEST(FileUtility, SizesPlacesAndPaths)
{
    QTemporaryDir dir;
    const QString f = dir.path();
    QDir().mkpath(f + "/tree/sub");
    QDir().mkpath(f + "/tree/empty");
    testsupport::writeFile(f + "/tree/a.bin", QByteArray(1000, 'a'));
    testsupport::writeFile(f + "/tree/sub/b.bin", QByteArray(24, 'b'));
    ::symlink("a.bin", QFile::encodeName(f + "/tree/link").constData());
    // 1000 and 24 bytes, the second from the subfolder. The link adds nothing, neither its own
    // size nor that of its target.
    EXPECT_EQ(FileUtility::directorySizeAtPath(f + "/tree"), 1024);
    EXPECT_EQ(FileUtility::directorySizeAtPath(f + "/tree/a.bin"), 0) << "a plain file path gives 0";
    // The folder asked about does not count itself, so an empty one gives 0; the folders below it
    // do count, which makes the next result larger than the 1024 bytes of its files.
    EXPECT_EQ(FileUtility::folderPathBytes(f + "/tree/empty"), 0);
    EXPECT_GT(FileUtility::folderPathBytes(f + "/tree"), 1024) << "folders add their own sizes";

    // Goes up until a folder exists: "none" is missing as well, so the answer is "tree".
    EXPECT_EQ(FileUtility::availableParentFolderPath(f + "/tree/none/deeper"), f + "/tree");
    EXPECT_TRUE(FileUtility::isVolumePath("/"));
    EXPECT_FALSE(FileUtility::isVolumePath(f + "/tree"));
    EXPECT_TRUE(FileUtility::isSystemDriveAtPath("/"));
    EXPECT_GE(FileUtility::diskFreeBytes(f), 0);
    // A path that does not exist gives -1, which callers must tell apart from a full volume's 0.
    EXPECT_EQ(FileUtility::diskFreeBytes(f + "/none"), -1);
    // The destination need not exist yet, unlike the path given to diskFreeBytes. With no sources
    // at all the answer is true.
    EXPECT_TRUE(FileUtility::isCopyAvailablePathSize(f + "/new/place", f + "/tree"));
    EXPECT_TRUE(FileUtility::isCopyAvailablePathSize(f, QStringList {}));

    const auto folders = FileUtility::folderPathsOfDirectoryAtPath(f + "/tree");
    ASSERT_TRUE(folders.has_value());
    // Compared as sets because the order of a folder's entries is up to the file system.
    EXPECT_EQ(QSet<QString>(folders->begin(), folders->end()), (QSet<QString> { f + "/tree/sub", f + "/tree/empty" }));
    // A plain file gives an empty list, while a path that does not exist gives no value at all.
    // Check for a value before using the list.
    EXPECT_TRUE(FileUtility::folderPathsOfDirectoryAtPath(f + "/tree/a.bin")->isEmpty());
    EXPECT_FALSE(FileUtility::folderPathsOfDirectoryAtPath(f + "/none").has_value());
    QDir().mkpath(f + "/tree/sub/third");
    // Lists the folders inside the subfolders, one level further down: "sub" and "empty"
    // themselves are not part of it.
    EXPECT_EQ(FileUtility::folderPathsOfSubDirectoryAtPath(f + "/tree").value(), QStringList { f + "/tree/sub/third" });

    // Two paths are equal when they lead to the same file, so a link equals its target.
    EXPECT_TRUE(FileUtility::isEqualPath(f + "/tree/link", f + "/tree/a.bin"));
    EXPECT_FALSE(FileUtility::isEqualPath(f + "/tree/A.bin", f + "/tree/a.bin")) << "identity is case-sensitive";
    EXPECT_FALSE(FileUtility::isEqualPath(QString(), f));
    EXPECT_EQ(FileUtility::comparePath("/x/ABC", "/x/abc"), 0);
    // Case is ignored in the ordering: by byte value "B" would come before "a", yet "a" is the
    // smaller here.
    EXPECT_EQ(FileUtility::comparePath("/x/a", "/x/B"), -1);
    EXPECT_EQ(FileUtility::comparePath("/x/b", "/x/A"), 1);
}

// A folder larger than one stretch of the listing (its entries are looked at on several
// threads as the folder is read): every entry but the folders, exactly once and in the
// folder's own order, with what its status says.
TEST(FileUtility, NonFolderEntriesOfALargeFolderAreEveryOtherEntryInTheFoldersOrder)
{
    QTemporaryDir dir;
    const QString f = dir.path();
    const QByteArray folder = QFile::encodeName(f);
    ASSERT_TRUE(testsupport::writeFile(f + "/source.jpg", "x"));
    const QByteArray source = folder + "/source.jpg";
    // Hard links make 9000 names for one file, which is quick and gives them all the same mode and
    // modification time, so one expected time serves for them. Each third name ends in ".txt",
    // 3000 in all, which leaves 6000 for the filter to let through.
    for (int i = 0; i < 9000; ++i) {
        const QByteArray name = folder + "/" + QByteArray::number(i) + (i % 3 == 0 ? ".txt" : ".jpg");
        ASSERT_EQ(::link(source.constData(), name.constData()), 0);
    }
    // The name looks like a picture's and passes the filter, so the folder has to be left out for
    // what it is. The link to it below is left out in the same way.
    ASSERT_TRUE(QDir().mkpath(f + "/sub.jpg"));
    ASSERT_EQ(::symlink("sub.jpg", (folder + "/to-folder.jpg").constData()), 0);
    // A link whose target is missing is no folder, so it stays in the list, without a readable
    // file or a date.
    ASSERT_EQ(::symlink("gone", (folder + "/dangling.jpg").constData()), 0);
    ASSERT_TRUE(testsupport::writeFile(f + "/closed.jpg", "x"));
    ASSERT_EQ(::chmod((folder + "/closed.jpg").constData(), 0), 0);
    struct stat st {};
    ASSERT_EQ(::stat(source.constData(), &st), 0);
    // Whole milliseconds: the seconds times 1000 plus the nanoseconds cut down to milliseconds.
    // Adding hard links does not touch the modification time, so reading it after the loop is
    // fine.
    const qint64 modified = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;

    // What the folder holds, in its order, the folder and the link to it left out.
    QStringList expected;
    // Read separately with plain calls, as the reference for the order. The folder must not change
    // between this reading and the one under test, or the two could differ.
    DIR* open = ::opendir(folder.constData());
    ASSERT_NE(open, nullptr);
    while (const dirent* entry = ::readdir(open)) {
        const QByteArray name = entry->d_name;
        if (name != "." && name != ".." && name != "sub.jpg" && name != "to-folder.jpg" && !name.endsWith(".txt"))
            expected.append(QFile::decodeName(name));
    }
    ::closedir(open);

    // The filter gets the bare file name and answers true for those to keep.
    const auto entries = FileUtility::nonFolderEntriesOf(f, [](const char* name) { return !QByteArray(name).endsWith(".txt"); });
    QStringList names;
    for (const auto& entry : entries) {
        names.append(entry.name);
        // The mode of "closed.jpg" has no read bits, so it is not readable even when the test runs
        // as root, who could open it.
        const bool plain = entry.name != "dangling.jpg" && entry.name != "closed.jpg";
        EXPECT_EQ(entry.readableFile, plain) << qPrintable(entry.name); // by the mode bits, as for anyone
        if (entry.name == "dangling.jpg") {
            EXPECT_EQ(entry.modifiedMs, -1);
        } else if (entry.name != "closed.jpg") {
            EXPECT_EQ(entry.modifiedMs, modified) << qPrintable(entry.name);
        }
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(names.size(), 6000 + 3); // the links, the source, the dangling link and the closed file
    // A missing folder gives an empty list, the same as a folder without files, so the result does
    // not tell the two apart.
    EXPECT_EQ(FileUtility::nonFolderEntriesOf(f + "/none").size(), 0);
}

TEST(FileUtility, CodesAndKinds)
{
    struct ErrCase {
        const char* domain;
        qint64 code;
        int errnoValue;
        quint32 bits;
    };
    // The third column does not hold this system's own numbers: ENAMETOOLONG is 36 on Linux but
    // comes back as 63, so a result must not be handed to strerror. The fourth tells apart what
    // the third merges: 513 and 514 both give 13 but have the bits 0x30 and 0x04, and 640 and 263
    // both give 28 with 0x80 and 0x8000. A domain that is not known gives 13 and 0x8000, whatever
    // its code.
    const ErrCase cases[] = {
        { FileError::kPOSIXDomain, 28, 28, 0x8000 },
        { FileError::kPOSIXDomain, ENAMETOOLONG, 63, 0x8000 },
        { FileError::kFileDomain, 4, 2, 0x8000 },
        { FileError::kFileDomain, 260, 2, 0x8000 },
        { FileError::kFileDomain, 640, 28, 0x80 },
        { FileError::kFileDomain, 263, 28, 0x8000 },
        { FileError::kFileDomain, 513, 13, 0x30 },
        { FileError::kFileDomain, 257, 13, 0x30 },
        { FileError::kFileDomain, 514, 13, 0x04 },
        { "OtherDomain", 2, 13, 0x8000 },
    };
    for (const ErrCase& c : cases) {
        const FileError error { QLatin1String(c.domain), c.code };
        EXPECT_EQ(FileUtility::changeErrCode(error), c.errnoValue) << c.domain << " " << c.code;
        EXPECT_EQ(FileUtility::resultCodeFromNSError(&error), c.bits) << c.domain << " " << c.code;
    }
    // No error object means no error, so no bit is set.
    EXPECT_EQ(FileUtility::resultCodeFromNSError(nullptr), 0u);

    // Rounds up to whole units of 1024 bytes: 1 byte already counts as 1, and 1025 as 2.
    for (const auto& [bytes, kb] : { std::pair<qint64, qint64> { 0, 0 }, { 1, 1 }, { 1024, 1 }, { 1025, 2 } })
        EXPECT_EQ(FileUtility::convertKB(bytes), kb) << bytes;

    struct Kind {
        const char* path;
        int kind;
    };
    // The extension decides, in either case of letters. A name without a dot has none, so "/a/jpg"
    // is of kind 0, as is an extension outside the known ones such as gif.
    for (const Kind& k : { Kind { "/a/b.PDF", 2 }, Kind { "/a/b.mov", 3 }, Kind { "/a/b.MP4", 3 }, Kind { "/a/b.JPG", 1 },
                           Kind { "/a/b.tiff", 1 }, Kind { "/a/b.png", 1 }, Kind { "/a/b.gif", 0 }, Kind { "/a/jpg", 0 } })
        EXPECT_EQ(FileUtility::supprtFileTypeOf(k.path), k.kind) << k.path;
    EXPECT_TRUE(FileUtility::isJpgFile("x.JPEG"));
    EXPECT_TRUE(FileUtility::isTifFile("x.tif"));
    EXPECT_TRUE(FileUtility::isPngFile("x.PNG"));
    EXPECT_TRUE(FileUtility::isPdfFile("x.pdf"));
    EXPECT_FALSE(FileUtility::isPdfFile("pdf"));
}

TEST(FileUtility, FileDateIsTheShootingDateWhenItIsUsable)
{
    QTemporaryDir dir;
    const QString f = dir.path();
    testsupport::writeFile(f + "/shot.jpg", jpegWithDates("2015:01:16 13:45:10", "2016:02:02 10:00:00"));
    // This one has an empty original date and is big-endian, so it also takes the reader through
    // the other byte order.
    testsupport::writeFile(f + "/digitized.jpg", jpegWithDates("", "2016:02:02 10:00:00", true));
    testsupport::writeFile(f + "/zero.jpg", jpegWithDates("0000:00:00 00:00:00", "2016:02:02 10:00:00"));
    testsupport::writeFile(f + "/plain.txt", "text");
    // Cut to whole seconds, because the date it is compared with carries no fractions.
    const QDateTime modified = QDateTime::fromSecsSinceEpoch(QFileInfo(f + "/plain.txt").lastModified().toSecsSinceEpoch());

    // The result is used without a check for a value, which holds because the path is never empty
    // here: the function gives no value just for an empty path, and an empty dictionary for a
    // missing file.
    auto dateOf = [&](const char* file) {
        return FileUtility::getFileInformationDictionary(f + "/" + file)->value("fileDateTime").toDateTime();
    };
    // EXIF dates name no time zone and are taken as local time. Of the two dates in the file the
    // original one wins over the digitized one.
    EXPECT_EQ(dateOf("shot.jpg"), QDateTime(QDate(2015, 1, 16), QTime(13, 45, 10), Qt::LocalTime));
    // A TIFF's EXIF directory is read the same way.
    QImage scan(8, 8, QImage::Format_RGB32);
    scan.fill(Qt::white);
    const QVariantMap exif{{platform::imageprops::kExifDictionary,
                            QVariantMap{{platform::imageprops::kExifDateTimeOriginal, QStringLiteral("2014:03:02 01:02:03")}}}};
    ASSERT_TRUE(CGImageUtility::saveTo(scan, f + "/scan.tif", platform::imageprops::kTypeTIFF, exif, nullptr));
    EXPECT_EQ(dateOf("scan.tif"), QDateTime(QDate(2014, 3, 2), QTime(1, 2, 3), Qt::LocalTime));
    // A file without EXIF data falls back to its modification time.
    EXPECT_EQ(dateOf("plain.txt"), modified);
    // An original date that says "none" decides: the file's own date, not the digitized one.
    EXPECT_EQ(dateOf("zero.jpg").date(), QFileInfo(f + "/zero.jpg").lastModified().date());
    // The digitized date is valid and present, so this fails if the search went on to it after the
    // unusable original.
    EXPECT_NE(dateOf("zero.jpg").date(), QDate(2016, 2, 2));
    // An empty original (present, but no date) decides the same way.
    EXPECT_NE(dateOf("digitized.jpg").date(), QDate(2016, 2, 2));
    EXPECT_EQ(FileUtility::getFileInformationDictionary(f + "/shot.jpg")->value("fileSize").toLongLong(),
              QFileInfo(f + "/shot.jpg").size());
    EXPECT_TRUE(FileUtility::getFileInformationDictionary(f + "/none.jpg")->isEmpty());
    EXPECT_FALSE(FileUtility::getFileInformationDictionary(QString()).has_value());

    // Truncated and hostile EXIF blocks give no date and no crash.
    const QByteArray good = jpegWithDates("2015:01:16 13:45:10", "");
    // The cuts fall into different parts of the block, which begins at byte 12: at 6 the file ends
    // after the segment length, at 12 just before the TIFF header, at 20 right after it, at 40 two
    // bytes into the EXIF directory and at 70 two bytes into the first date. The entry must be
    // there each time, so a date is still given.
    for (int cut : { 6, 12, 20, 40, 70 }) {
        testsupport::writeFile(f + "/cut.jpg", good.left(cut));
        EXPECT_TRUE(FileUtility::getFileInformationDictionary(f + "/cut.jpg")->contains("fileDateTime"));
    }

    // Zeros, an empty text and dashes in place of the colons all give an invalid date, so callers
    // have to check isValid().
    EXPECT_FALSE(FileUtility::dateWithDateString("0000:00:00 00:00:00").isValid());
    EXPECT_FALSE(FileUtility::dateWithDateString("").isValid());
    EXPECT_FALSE(FileUtility::dateWithDateString("2015-01-16 13:45:10").isValid());
    EXPECT_EQ(FileUtility::dateWithDateString("2015:01:16 13:45:10").time(), QTime(13, 45, 10));
}

// Shooting dates read on days whose clocks skip an hour keep their reading, taken forward
// by the gap as the clocks were; a reading of the hour that comes twice keeps its reading.
TEST(FileUtility, ShootingDatesInADaylightSavingGapAreKept)
{
    // Berlin's clocks went from 02:00 to 03:00 on the first date, so 02:30 becomes 03:30 at 120
    // minutes from UTC. In Sao Paulo midnight became 01:00, so 00:30 turns into 01:30. On the
    // Chatham Islands 02:45 became 03:45, so 02:50 turns into 03:50 at 13 hours 45 minutes, which
    // is 825. The reading in October occurs twice, and which of the two is meant is left open.
    struct Case {
        const char* zone;
        const char* text;
        const char* local; // as read back in the zone
        int offsetMinutes; // 0: either of two
    } cases[] = {
        {"Europe/Berlin", "2021:03:28 02:30:00", "2021-03-28T03:30:00", 120},
        {"Europe/Berlin", "2021:03:28 01:59:59", "2021-03-28T01:59:59", 60},
        {"Europe/Berlin", "2021:10:31 02:30:00", "2021-10-31T02:30:00", 0},
        {"America/Sao_Paulo", "2018:11:04 00:30:00", "2018-11-04T01:30:00", -120},
        {"Pacific/Chatham", "2021:09:26 02:50:00", "2021-09-26T03:50:00", 825},
    };
    const QByteArray old = qgetenv("TZ");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.text);
        // Changing the variable is not enough: tzset() makes the C library take up the new zone
        // before a date is read. This affects the whole process, so the old value is put back at
        // the end.
        qputenv("TZ", c.zone);
        ::tzset();
        const QDateTime d = FileUtility::dateWithDateString(QString::fromLatin1(c.text));
        ASSERT_TRUE(d.isValid());
        // Converted to local time first, so that the text shows what a clock in the zone would
        // have read.
        EXPECT_EQ(d.toLocalTime().toString(Qt::ISODate), QString::fromLatin1(c.local));
        if (c.offsetMinutes) {
            // The table holds minutes while Qt gives the offset in seconds.
            EXPECT_EQ(d.offsetFromUtc(), c.offsetMinutes * 60);
        }
    }
    // A day whose clocks skip midnight starts at the first time it has.
    qputenv("TZ", "America/Sao_Paulo");
    ::tzset();
    // Noon exists on that day in any case, so the input itself is not touched by the gap; only the
    // midnight it is taken back to is missing.
    const QDateTime noon(QDate(2018, 11, 4), QTime(12, 0), Qt::LocalTime);
    EXPECT_EQ(NSDateUtility::dateWithoutTime(noon).toString(Qt::ISODate), QStringLiteral("2018-11-04T01:00:00"));
    // A null value means the variable was not set at all, which differs from set but empty, so it
    // is removed instead of being set to nothing.
    if (old.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", old);
    ::tzset();
}

TEST(FileUtility, LockedItemsAreNotWritable)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/locked.jpg";
    const QString inside = dir.path() + "/folder/inside.jpg";
    QDir().mkpath(dir.path() + "/folder");
    testsupport::writeFile(file, "x");
    testsupport::writeFile(inside, "x");
    // Reads the item's flags, changes the one bit and writes them back, so that other flags stay
    // as they were. Answers false as soon as one step fails.
    auto setImmutable = [](const QString& path, bool on) {
        // Opened for reading only, since an immutable file refuses to be opened for writing, which
        // would make it impossible to clear the flag again. It works for folders too.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        int flags = 0;
        bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
        return ok;
    };
    // Where the flag cannot be set there is nothing to test, so the test is skipped, not failed.
    if (!setImmutable(file, true))
        GTEST_SKIP() << "cannot set the immutable flag here (needs CAP_LINUX_IMMUTABLE and a file system that has it)";
    EXPECT_TRUE(FileUtility::isLocked(file));
    // Mode 2 asks about writing and 4 about reading, as in access(). The flag takes away the first
    // and leaves the second.
    EXPECT_FALSE(FileUtility::hasPermission(file, 2));
    EXPECT_TRUE(FileUtility::hasPermission(file, 4));
    // The flag has to go before the test ends: an immutable item cannot be deleted, and the
    // temporary folder could not be cleaned up.
    setImmutable(file, false);
    ASSERT_TRUE(setImmutable(dir.path() + "/folder", true));
    // The file has no flag of its own at this point, so the answer must come from its folder.
    EXPECT_FALSE(FileUtility::hasPermission(inside, 2)) << "a file in a locked folder";
    setImmutable(dir.path() + "/folder", false);
    // With the folder's flag cleared the same question gives true, so the refusal above was due to
    // the flag and not to the file's mode.
    EXPECT_TRUE(FileUtility::hasPermission(inside, 2));
}
