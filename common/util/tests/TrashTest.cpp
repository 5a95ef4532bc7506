// The Trash across volumes, on a tmpfs of the test's own: an item on another volume moves into
// that volume's trash in one rename; where that trash cannot be used it is copied into the
// user's trash with its information file; an item that cannot be removed whole is refused
// before anything moves; a folder that changes while it is copied stays whole where it was.
#include "common/util/FileUtility.h"
#include "common/util/Trash.h"

#include "platform/testsupport/PrivateVolume.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <map>
#include <memory>
#include <optional>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Uses lstat, so a link is looked at itself and not followed. Gives 0 when the path cannot be
// examined.
ino_t inodeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Every file below the folder with its contents, by relative path.
std::map<QString, QByteArray> filesBelow(const QString& folder)
{
    // Keyed by relative path, so two trees in different places compare equal when their files
    // match, whatever order the iterator visits them in. Folders are not recorded, so an empty one
    // makes no difference.
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(folder).relativeFilePath(path)] = testsupport::readFile(path);
    }
    return files;
}

// Hidden entries count too, which is what lets the tests notice a leftover ".album.part-" copy. A
// folder that does not exist gives an empty list.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Gives each test a fresh second volume and a home of its own, so a move from one to the other has
// to cross file systems. Tests lay out items on the volume, run the move and then look at both
// sides.
class TrashVolume : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString parent = testsupport::binaryDir() + QStringLiteral("/trash-volumes");
        // The temporary folder below needs an existing parent; it does not create one.
        ASSERT_TRUE(QDir().mkpath(parent));
        m_root = std::make_unique<QTemporaryDir>(parent + QStringLiteral("/XXXXXX"));
        ASSERT_TRUE(m_root->isValid());
        QString why;
        m_volume.emplace(testsupport::PrivateVolume::make(m_root->path() + QStringLiteral("/volume"), &why));
        // A skip here keeps the test body from running, so the bodies may rely on a mounted
        // volume.
        if (!*m_volume)
            GTEST_SKIP() << "no second volume: " << why.toStdString();
        // The user's number is part of the trash folder names on a volume: ".Trash-" followed by
        // it, or a folder of that name inside ".Trash".
        m_uid = QString::number(::geteuid());
    }
    // Runs after a skipped SetUp as well, when there may be no volume; reset does for both.
    void TearDown() override { m_volume.reset(); }
    // Looks through two optionals, the outer one filled by SetUp and the inner one holding a value
    // only if the volume could be made. Call it only after SetUp has succeeded.
    const testsupport::PrivateVolume& volume() const { return **m_volume; }

    QString vol(const QString& relative = {}) const
    {
        return relative.isEmpty() ? volume().path() : volume().path() + QLatin1Char('/') + relative;
    }
    QString homeTrash(const QString& relative) const { return m_home.file(QStringLiteral("data/Trash/") + relative); }
    // An album of two photos, one in a subfolder.
    QString album(const QString& name = QStringLiteral("album")) const
    {
        const QString path = vol(name);
        EXPECT_TRUE(QDir().mkpath(path + QStringLiteral("/sub")));
        testsupport::writeFile(path + QStringLiteral("/a.jpg"), "first photo");
        testsupport::writeFile(path + QStringLiteral("/sub/b.jpg"), "second photo");
        return path;
    }
    // The volume's own trash cannot be used: a file stands where it would be made.
    void blockVolumeTrash() const { testsupport::writeFile(vol(QStringLiteral(".Trash-") + m_uid), "not a folder"); }
    // Cases of one test share the volume, so each starts by clearing what the last one left, trash
    // folders included.
    void emptyVolume() const
    {
        for (const QString& name : entriesOf(vol())) {
            // isDir follows links, so the link test comes with it: a link to a folder, such as the
            // ".Trash" one below, is removed as a file and its target is left to its own turn.
            QFileInfo(vol(name)).isDir() && !QFileInfo(vol(name)).isSymLink() ? (void)QDir(vol(name)).removeRecursively()
                                                                              : (void)QFile::remove(vol(name));
        }
    }
    // Nothing of the item in the user's trash: no file, no information file, no half copy.
    void expectHomeTrashEmpty() const
    {
        // Also holds when the trash folders were never made, as a missing folder lists nothing.
        EXPECT_EQ(entriesOf(homeTrash(QStringLiteral("files"))), QStringList());
        EXPECT_EQ(entriesOf(homeTrash(QStringLiteral("info"))), QStringList());
    }

    testsupport::TempHome m_home;
    std::unique_ptr<QTemporaryDir> m_root;
    // Unmounted before the folder it is mounted on goes.
    std::optional<std::optional<testsupport::PrivateVolume>> m_volume;
    QString m_uid;
};

} // namespace

TEST_F(TrashVolume, AnotherVolumesItemMovesIntoThatVolumesTrashInOneRename)
{
    // The setUp text is both the trace label and the key compared in the loop, so the two must be
    // changed together. "no trash yet" matches no branch and leaves the volume bare.
    const struct {
        const char* setUp;
        QString trash;
    } cases[] = {
        {"no trash yet", QStringLiteral(".Trash-") + m_uid},
        {"an administrator's sticky .Trash", QStringLiteral(".Trash/") + m_uid},
        {"a .Trash that is not sticky", QStringLiteral(".Trash-") + m_uid},
        {"a .Trash that is a link", QStringLiteral(".Trash-") + m_uid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setUp);
        emptyVolume();
        if (std::string(c.setUp) == "an administrator's sticky .Trash") {
            // The mode is set separately because mkpath does not set the sticky bit; only with it
            // is the shared folder expected to be used.
            ASSERT_TRUE(QDir().mkpath(vol(QStringLiteral(".Trash"))));
            ::chmod(QFile::encodeName(vol(QStringLiteral(".Trash"))).constData(), 01777);
        } else if (std::string(c.setUp) == "a .Trash that is not sticky") {
            ASSERT_TRUE(QDir().mkpath(vol(QStringLiteral(".Trash"))));
        } else if (std::string(c.setUp) == "a .Trash that is a link") {
            // The target gets the very mode that is accepted above, so being a link is the only
            // thing that can turn this ".Trash" down.
            ASSERT_TRUE(QDir().mkpath(vol(QStringLiteral("elsewhere"))));
            ::chmod(QFile::encodeName(vol(QStringLiteral("elsewhere"))).constData(), 01777);
            ASSERT_EQ(::symlink("elsewhere", QFile::encodeName(vol(QStringLiteral(".Trash"))).constData()), 0);
        }
        // The blank and the percent sign test the escaping: the stored name keeps them, while the
        // information file must read "my%20album%20%25".
        const QString item = album(QStringLiteral("my album %"));
        // Taken before the move, since the old path is gone afterwards. A rename keeps the inode
        // number, while a copy would get a new one.
        const ino_t inode = inodeOf(item);
        int error = -1;
        ASSERT_TRUE(Trash::moveToTrash(item, &error)) << "errno " << error;
        EXPECT_FALSE(QFileInfo::exists(item));
        const QString trashed = vol(c.trash + QStringLiteral("/files/my album %"));
        EXPECT_EQ(inodeOf(trashed), inode) << "moved in one rename, not copied";
        EXPECT_EQ(testsupport::readFile(trashed + QStringLiteral("/sub/b.jpg")), QByteArray("second photo"));
        // The place is recorded from the volume's top, as the desktop's trash reads it there.
        const QByteArray info = testsupport::readFile(vol(c.trash + QStringLiteral("/info/my album %.trashinfo")));
        // Only the start is compared, because the deletion date varies.
        EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=my%20album%20%25\nDeletionDate=")) << info.toStdString();
        expectHomeTrashEmpty();
    }
}

TEST_F(TrashVolume, WhereTheVolumesTrashCannotBeUsedTheCopyIsListedInTheUsersTrash)
{
    // With the rename into the volume's trash ruled out, the item has to be copied to the other
    // file system.
    blockVolumeTrash();
    const QString item = album();
    const auto before = filesBelow(item);
    ASSERT_TRUE(Trash::moveToTrash(item));
    EXPECT_FALSE(QFileInfo::exists(item));
    EXPECT_EQ(filesBelow(homeTrash(QStringLiteral("files/album"))), before);
    const QByteArray info = testsupport::readFile(homeTrash(QStringLiteral("info/album.trashinfo")));
    // In the user's trash the path is recorded in full, not from the volume's top. The line breaks
    // around it make the whole line match.
    EXPECT_TRUE(info.contains("\nPath=" + QFile::encodeName(item) + "\n")) << info.toStdString();
    // The finished copy is the only entry, so its hidden working folder must be gone as well.
    EXPECT_EQ(entriesOf(homeTrash(QStringLiteral("files"))), QStringList {QStringLiteral("album")});
}

TEST_F(TrashVolume, AMoveToAnotherVolumeCopiesThenRemoves)
{
    const QString item = album();
    const auto before = filesBelow(item);
    int err = -1;
    ASSERT_TRUE(FileUtility::fileMove(vol(), m_home.path(), QStringLiteral("album"), &err)) << err;
    EXPECT_FALSE(QFileInfo::exists(item));
    EXPECT_EQ(filesBelow(m_home.file(QStringLiteral("album"))), before);
    // Hidden entries are listed too, so the move must not leave a trash folder on the volume
    // either.
    EXPECT_EQ(entriesOf(vol()), QStringList());
}

TEST_F(TrashVolume, WhatCannotBeRemovedWholeIsRefusedBeforeAnythingMoves)
{
    // A read-only file system refuses removal with EROFS, and a folder that something is mounted
    // on cannot be removed, which is EBUSY. Trash passes these on, while filesRecycle reports both
    // as kErrPermission.
    const struct {
        const char* setUp;
        int error;
    } cases[] = {
        {"the volume is read-only", EROFS},
        {"a folder inside is a read-only mount", EBUSY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setUp);
        emptyVolume();
        // Everything the case needs on the volume is written before it, or the folder inside,
        // becomes read-only.
        blockVolumeTrash();
        const QString item = album();
        ASSERT_TRUE(QDir().mkpath(item + QStringLiteral("/locked")));
        testsupport::writeFile(item + QStringLiteral("/locked/c.jpg"), "third photo");
        // Taken after the third photo is written, so it covers the locked folder too.
        const auto before = filesBelow(item);
        QString why;
        if (std::string(c.setUp) == "the volume is read-only")
            ASSERT_TRUE(volume().setReadOnly(true, &why)) << why.toStdString();
        else
            ASSERT_TRUE(volume().bindReadOnly(item + QStringLiteral("/locked"), &why)) << why.toStdString();

        int error = 0;
        EXPECT_FALSE(Trash::moveToTrash(item, &error));
        EXPECT_EQ(error, c.error);
        int err = 0;
        EXPECT_FALSE(FileUtility::filesRecycle(vol(), QString(), {QStringLiteral("album")}, &err));
        EXPECT_EQ(err, FileUtility::kErrPermission);
        // A plain move to the home's volume is refused the same way.
        EXPECT_FALSE(FileUtility::fileMove(vol(), m_home.path(), QStringLiteral("album"), &err));
        // Neither a whole nor a partial album may appear at the destination.
        EXPECT_FALSE(QFileInfo::exists(m_home.file(QStringLiteral("album"))));
        EXPECT_EQ(filesBelow(item), before);
        expectHomeTrashEmpty();

        // The restriction is lifted before the next round, whose emptyVolume could not delete
        // anything under it. MNT_DETACH detaches the inner mount even if it is still busy.
        if (std::string(c.setUp) == "the volume is read-only")
            ASSERT_TRUE(volume().setReadOnly(false, &why)) << why.toStdString();
        else
            ASSERT_EQ(::umount2(QFile::encodeName(item + QStringLiteral("/locked")).constData(), MNT_DETACH), 0);
    }
}

TEST_F(TrashVolume, AnImmutableFileInsideIsRefusedBeforeAnythingMoves)
{
    blockVolumeTrash();
    const QString item = album();
    const auto before = filesBelow(item);
    // Reading access is enough for the flag calls. The descriptor stays open so the flag can be
    // cleared at the end.
    const int fd = ::open(QFile::encodeName(item + QStringLiteral("/sub/b.jpg")).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    int flags = 0;
    // The current flags are read first and the immutable one added, so the others are kept. Both
    // calls must succeed for this to be true.
    const bool flagged = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    // Saved at once, as closing the descriptor may change errno.
    const int why = errno;
    if (!flagged) {
        ::close(fd);
        GTEST_SKIP() << "the immutable flag cannot be set here: " << std::strerror(why);
    }
    // The immutable file sits in the subfolder, so a look at the album's top level alone would not
    // find it; removing it would fail with EPERM.
    int error = 0;
    EXPECT_FALSE(Trash::moveToTrash(item, &error));
    EXPECT_EQ(error, EPERM);
    EXPECT_EQ(filesBelow(item), before);
    expectHomeTrashEmpty();
    // Cleared so that the file can be deleted again.
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
}

TEST_F(TrashVolume, AFolderThatChangesWhileItIsCopiedStaysWhereItWas)
{
    blockVolumeTrash();
    // Of two folders, the one listed first is copied first; the other's large file leaves time
    // to add a photo to the first once it has been copied.
    const QString item = vol(QStringLiteral("album"));
    ASSERT_TRUE(QDir().mkpath(item + QStringLiteral("/p")));
    ASSERT_TRUE(QDir().mkpath(item + QStringLiteral("/q")));
    // Unsorted gives the order in which the file system lists the folders, not the alphabet, so p
    // may come second.
    const QStringList order = QDir(item).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    ASSERT_EQ(order.size(), 2);
    const QString first = item + QLatin1Char('/') + order[0];
    testsupport::writeFile(first + QStringLiteral("/x.jpg"), "photo");
    // 32 << 20 is 33,554,432 bytes.
    testsupport::writeFile(item + QLatin1Char('/') + order[1] + QStringLiteral("/big.bin"), QByteArray(32 << 20, 'b'));
    std::atomic<bool> done {false};
    std::atomic<int> added {0}; // 1 added while the large file was copied, -1 not
    // The thread uses this function's locals by reference and must be joined before they go.
    // Nothing up to the join may return early: destroying a thread that is still joinable ends the
    // program.
    std::thread watcher([&] {
        const QString files = homeTrash(QStringLiteral("files"));
        while (!done) {
            for (const QString& name : entriesOf(files)) {
                // The copy grows under a hidden working name. Once big.bin shows up in it, copying
                // has reached the second folder, so the first is already done and a photo added
                // there now is missed.
                if (name.startsWith(QLatin1String(".album.part-"))
                    && QFileInfo::exists(files + QLatin1Char('/') + name + QLatin1Char('/') + order[1] + QStringLiteral("/big.bin"))) {
                    added = testsupport::writeFile(first + QStringLiteral("/new.jpg"), "added meanwhile") ? 1 : -1;
                    return;
                }
            }
            ::usleep(200);
        }
        added = -1;
    });
    int error = 0;
    const bool trashed = Trash::moveToTrash(item, &error);
    // Releases the watcher if it never saw the large file. After the join its result is final and
    // can be read.
    done = true;
    watcher.join();
    // The timing can miss in two ways: the photo was never added, or it came early enough to be
    // copied with its folder. Neither tests the case, so the result is not judged.
    if (added != 1 || QFileInfo::exists(homeTrash(QStringLiteral("files/album/") + order[0] + QStringLiteral("/new.jpg"))))
        GTEST_SKIP() << "the photo was not added between the copy of its folder and the removal";
    EXPECT_FALSE(trashed);
    EXPECT_EQ(error, ENOTEMPTY);
    // Both the late photo and the files already copied must still be in the original, so a refusal
    // leaves no half-emptied album. The copy is the side that is given up.
    EXPECT_EQ(testsupport::readFile(first + QStringLiteral("/new.jpg")), QByteArray("added meanwhile"));
    EXPECT_EQ(testsupport::readFile(first + QStringLiteral("/x.jpg")), QByteArray("photo"));
    EXPECT_EQ(QFileInfo(item + QLatin1Char('/') + order[1] + QStringLiteral("/big.bin")).size(), qint64(32 << 20));
    expectHomeTrashEmpty();
}
