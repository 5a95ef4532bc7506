// The catalog's file-system rules on real folders.
#include "catalog/db/DBHelperUtility.h"

#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Pins down the hash, folder, kind, walk, access and removable-media rules of DBHelperUtility,
// partly with made-up paths and statuses and partly with files created in temporary folders. The
// hash string links two of the tests: the first fixes its format, and the walk test then expects
// the scan table to be keyed by it. The caller passes in the movie extensions, so this list
// decides which names count as kind 2. The extra removable roots outlive a call, so the test that
// sets them also empties them.
const QStringList kMovies{QStringLiteral("mov"), QStringLiteral("mp4")};

TEST(FileUtility, HashStringsWritePathTimeAndHexSize)
{
    const QDateTime t1000 = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
    // The time is written in decimal seconds and the size in hex, so 1000 s and 4096 bytes both
    // read 1000. An invalid QVariant drops its part together with the underscore, while a size of
    // 0 is a real value and still writes _0.
    const struct {
        QVariant date, size;
        const char* expected;
    } cases[] = {
        {t1000, QVariant::fromValue(qint64(4096)), "/A/b.jpg_1000_1000"},
        {t1000, QVariant::fromValue(qint64(0)), "/A/b.jpg_1000_0"},
        {QVariant(), QVariant::fromValue(qint64(255)), "/A/b.jpg_ff"},
        {t1000, QVariant(), "/A/b.jpg_1000"},
        {QVariant(), QVariant(), "/A/b.jpg"},
        // Sizes of 2 GiB and more keep all their bits.
        {t1000, QVariant::fromValue(qint64(3) << 30), "/A/b.jpg_1000_c0000000"},
        {t1000, QVariant::fromValue(qint64(5) << 32), "/A/b.jpg_1000_500000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DBHelperUtility::createFileHashString(QStringLiteral("/A/b.jpg"), c.date, c.size),
                  QLatin1String(c.expected));
    // A null path gives a null string even when a date is there to append.
    EXPECT_TRUE(DBHelperUtility::createFileHashString(QString(), t1000, QVariant()).isNull());
    FileStat st;
    st.mtime = 1000;
    // 3 GiB is 0xc0000000, above the largest signed 32-bit value, so a size cut or sign-extended
    // on its way through FileStat would change the text. Both overloads must agree, or the same
    // file would get two keys.
    st.size = qint64(3) << 30;
    EXPECT_EQ(DBHelperUtility::createFileHashString(QStringLiteral("/A/b.jpg"), st),
              QLatin1String("/A/b.jpg_1000_c0000000"));
}

TEST(FileUtility, FolderMembershipAndKindsFollowTheRules)
{
    // Matching goes by whole path components and letter case: /A/b covers itself and /A/b/c, but
    // not /A/bc or /A/B/c. A trailing slash on the folder makes no difference, so /Photos/ also
    // covers /Photos.
    const QStringList folders{QStringLiteral("/A/b"), QStringLiteral("/Photos/")};
    const struct {
        const char* path;
        bool inside;
    } cases[] = {{"/A/b", true},          {"/A/b/c", true},      {"/A/bc", false},          {"/A/B/c", false},
                 {"/Photos/x.jpg", true}, {"/Photos", true},     {"/PhotosOld/x.jpg", false}, {"/A", false}};
    for (const auto& c : cases)
        EXPECT_EQ(DBHelperUtility::isPathInFolder(folders, QString::fromLatin1(c.path)), c.inside) << c.path;
    EXPECT_FALSE(DBHelperUtility::isPathInFolder({}, QStringLiteral("/A/b")));

    // The extension is compared without regard to case, and -1 means no known kind. In /A/.jpg
    // nothing precedes the dot, so the name does not count as a picture.
    const struct {
        const char* path;
        int kind;
    } kinds[] = {{"/A/b.JPG", 1},  {"/A/b.jpeg", 1}, {"/A/b.Tiff", 1}, {"/A/b.png", 1}, {"/A/b.pdf", 4},
                 {"/A/b.MOV", 2},  {"/A/b.mp4", 2},  {"/A/b.gif", -1}, {"/A/b", -1},    {"/A/.jpg", -1}};
    for (const auto& k : kinds)
        EXPECT_EQ(DBHelperUtility::getCorvexFileType(QString::fromLatin1(k.path), kMovies), k.kind) << k.path;
}

TEST(FileUtility, LibraryWalkTakesOnlyVisibleRegularFilesOfKnownKinds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    for (const char* folder : {"lib/sub", "lib/.hidden", "lib/x.framework", "lib/proj.lmq", "outside"})
        ASSERT_TRUE(root.mkpath(QString::fromLatin1(folder)));
    // The files hold one byte, which the size check on the scanned entries relies on. Those that
    // must be skipped mostly carry a picture extension, so only their place or their leading dot
    // can exclude them.
    for (const char* file : {"lib/a.jpg", "lib/sub/b.PNG", "lib/notes.txt", "lib/.c.jpg", "lib/.hidden/d.jpg",
                             "lib/x.framework/e.jpg", "lib/proj.lmq/f.jpg", "outside/g.jpg", "lib/clip.mov"})
        ASSERT_TRUE(testsupport::writeFile(root.filePath(QString::fromLatin1(file)), "x"));
    // A folder named like a picture, a link to a folder, a link to a picture and a FIFO.
    ASSERT_TRUE(root.mkpath(QStringLiteral("lib/folder.jpg")));
    // outside/g.jpg can be reached only through this link, so its absence from the result shows
    // that the walk does not follow links to folders.
    ASSERT_EQ(::symlink(QFile::encodeName(root.filePath(QStringLiteral("outside"))).constData(),
                        QFile::encodeName(root.filePath(QStringLiteral("lib/linked"))).constData()),
              0);
    ASSERT_EQ(::symlink(QFile::encodeName(root.filePath(QStringLiteral("lib/a.jpg"))).constData(),
                        QFile::encodeName(root.filePath(QStringLiteral("lib/alias.jpg"))).constData()),
              0);
    // The name passes the extension test, so only the file type can keep the FIFO out. A plain
    // read-only open of it would block until a writer came.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root.filePath(QStringLiteral("lib/pipe.jpg"))).constData(), 0600), 0);
    // A name that is not UTF-8 could not be found again from the catalog's text.
    const QByteArray badName = QFile::encodeName(root.filePath(QStringLiteral("lib"))) + QByteArray("/bad\xff.jpg");
    const int fd = ::open(badName.constData(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);

    AttributeTable scan, attrs;
    DBHelperUtility::getFileFullPathWithFolder({root.filePath(QStringLiteral("lib"))}, nullptr, kMovies, &scan, &attrs);
    QStringList paths;
    // Relative paths take the random name of the temporary folder out of the comparison, and
    // sorting makes it independent of the table's order.
    for (const AttributeEntry& e : scan)
        paths.append(QDir(dir.path()).relativeFilePath(e.path));
    paths.sort();
    EXPECT_EQ(paths, (QStringList{QStringLiteral("lib/a.jpg"), QStringLiteral("lib/clip.mov"),
                                  QStringLiteral("lib/sub/b.PNG")}));
    EXPECT_EQ(attrs.size(), scan.size());
    // Each entry is keyed by its hash string and carries the status it was found with.
    for (auto it = scan.cbegin(); it != scan.cend(); ++it) {
        // An assertion, not an expectation, because the next lines dereference the status.
        ASSERT_TRUE(it->attr);
        EXPECT_EQ(it.key(), DBHelperUtility::createFileHashString(it->path, *it->attr));
        EXPECT_EQ(it->attr->size, 1);
    }

    // The folder walk records links with their own status and does not enter them.
    QStringList folders;
    FileStatTable status;
    DBHelperUtility::getDirFullPathWithDir(root.filePath(QStringLiteral("lib")), &folders, &status);
    // The starting folder itself comes first in the list, ahead of what is found below it.
    EXPECT_EQ(folders.first(), root.filePath(QStringLiteral("lib")));
    EXPECT_FALSE(folders.contains(root.filePath(QStringLiteral("lib/linked"))));
    ASSERT_TRUE(status.contains(root.filePath(QStringLiteral("lib/linked"))));
    // The mode has to come from the link itself: a status taken through the link would report a
    // directory here.
    EXPECT_TRUE(S_ISLNK(status.value(root.filePath(QStringLiteral("lib/linked"))).mode));
}

TEST(FileUtility, ReadCheckFollowsTheModeBitsOfTheCapturedStatus)
{
    // Records of a path that does not exist, so the file system cannot overrule the bits.
    const QString nowhere = QStringLiteral("/nonexistent-lumeno/x.jpg");
    const quint32 me = quint32(geteuid());
    const quint32 other = me + 12345;
    const quint32 foreignGroup = quint32(getegid()) + 12345;
    // With a foreign owner and the process's own group, either the group bit or the others bit
    // grants reading: 0040 and 0004 pass, 0000 does not. With a foreign group, 0440 is refused
    // because only the others bit counts.
    const struct {
        quint32 uid, gid, mode;
        bool read;
    } cases[] = {
        {me, foreignGroup, 0400, true},
        {me, foreignGroup, 0044, false}, // the owner's own bit decides for the owner
        {other, foreignGroup, 0004, true},
        {other, foreignGroup, 0440, false},
        {other, quint32(getegid()), 0040, true},
        {other, quint32(getegid()), 0004, true},
        {other, quint32(getegid()), 0000, false},
    };
    for (const auto& c : cases) {
        AttributeEntry entry{nowhere, FileStat{c.mode | S_IFREG, c.uid, c.gid, 0, 0, 0, 0}};
        EXPECT_EQ(DBHelperUtility::checkFileAccessAuthority(&entry, DBHelperUtility::kAccessRead), c.read)
            << std::oct << c.mode;
    }
    // The bits grant everything to the owner here, so the refusal can come only from the access
    // value 3.
    AttributeEntry entry{nowhere, FileStat{0777 | S_IFREG, me, 0, 0, 0, 0, 0}};
    EXPECT_FALSE(DBHelperUtility::checkFileAccessAuthority(&entry, 3));
    EXPECT_FALSE(DBHelperUtility::checkFileAccessAuthority(nullptr, DBHelperUtility::kAccessRead));
    AttributeEntry noStatus{nowhere, std::nullopt};
    EXPECT_FALSE(DBHelperUtility::checkFileAccessAuthority(&noStatus, DBHelperUtility::kAccessRead));

    // A real file the mode bits refuse is still readable when the file system says so.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.jpg"));
    ASSERT_TRUE(testsupport::writeFile(path, "x"));
    // The bits alone would refuse this record, so the true result must come from asking the file
    // system about the real path. That is why the cases above use a path that does not exist.
    AttributeEntry real{path, FileStat{S_IFREG | 0000, other, foreignGroup, 0, 0, 0, 0}};
    EXPECT_TRUE(DBHelperUtility::checkFileAccessAuthority(&real, DBHelperUtility::kAccessRead));
}

TEST(FileUtility, MediaThatIsNotMountedCountsAsRemovable)
{
    // Nothing exists at this path: the answer comes from where the path lies, so files on an
    // unplugged disk are still recognised.
    EXPECT_TRUE(DBHelperUtility::isRemovaleMediaFile(QStringLiteral("/media/lumeno-absent-disk/a.jpg")));
    EXPECT_TRUE(DBHelperUtility::isRemovaleMediaFile(QStringLiteral("/run/media/someone/DISK/a.jpg")));
    EXPECT_FALSE(DBHelperUtility::isRemovaleMediaFile(QStringLiteral("/home/someone/a.jpg")));
    // The root itself is not a file on a medium; only paths below it count.
    EXPECT_FALSE(DBHelperUtility::isRemovaleMediaFile(QStringLiteral("/media")));
    EXPECT_FALSE(DBHelperUtility::isRemovaleMediaFile(QString()));
    QTemporaryDir dir;
    DBHelperUtility::setExtraRemovableMediaRoots({dir.path()});
    EXPECT_TRUE(DBHelperUtility::isRemovaleMediaFile(dir.filePath(QStringLiteral("DISK/a.jpg"))));
    // The roots stay set between calls, so leaving them would affect later tests in the same
    // process. The same path must then stop counting as removable.
    DBHelperUtility::setExtraRemovableMediaRoots({});
    EXPECT_FALSE(DBHelperUtility::isRemovaleMediaFile(dir.filePath(QStringLiteral("DISK/a.jpg"))));
}

TEST(FileUtility, InvalidPathsAndTheNullDate)
{
    QTemporaryDir dir;
    const QString jpg = dir.filePath(QStringLiteral("a.jpg"));
    ASSERT_TRUE(testsupport::writeFile(jpg, "x"));
    ASSERT_TRUE(testsupport::writeFile(dir.filePath(QStringLiteral(".b.jpg")), "x"));
    int kind = 0;
    QVariantMap attrs;
    // False means the path is acceptable, and the kind and attributes are then filled in. Both
    // out-pointers may be null, as the calls below show.
    EXPECT_FALSE(DBHelperUtility::isInvalidPath(jpg, false, kMovies, &kind, &attrs));
    EXPECT_EQ(kind, 1);
    EXPECT_FALSE(attrs.isEmpty());
    EXPECT_TRUE(DBHelperUtility::isInvalidPath(dir.filePath(QStringLiteral(".b.jpg")), false, kMovies, nullptr, nullptr));
    EXPECT_TRUE(DBHelperUtility::isInvalidPath(dir.path(), false, kMovies, nullptr, nullptr));
    // The same folder is refused or accepted by the second argument alone.
    EXPECT_FALSE(DBHelperUtility::isInvalidPath(dir.path(), true, kMovies, nullptr, nullptr));
    EXPECT_TRUE(DBHelperUtility::isInvalidPath(dir.filePath(QStringLiteral("missing.jpg")), false, kMovies, nullptr,
                                               nullptr));
    const QDateTime null = DBHelperUtility::initDate();
    // The null date is a real date, the first day of year 1 at midnight, so QDateTime::isNull()
    // does not recognise it.
    EXPECT_EQ(null.date(), QDate(1, 1, 1));
    EXPECT_EQ(null.time(), QTime(0, 0));
}

} // namespace
