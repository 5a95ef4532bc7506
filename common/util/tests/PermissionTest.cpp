// Permission tests prove something only for a user who is not root: as root, the files are
// given to the user nobody (and its group) and the checks run in a child process that has
// become nobody. As another user, the owner's cases run directly and the rest are skipped.
#include "common/util/FileUtility.h"

#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// Runs `work` as nobody in a child process and answers its results; none, with the reason,
// when the child cannot become nobody.
std::optional<std::vector<int>> runAsNobody(const std::function<std::vector<int>()>& work, std::string* why)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        *why = "no pipe";
        return std::nullopt;
    }
    // The child is needed because giving up root cannot be undone, and the parent still has to
    // remove its files.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        // Groups go first, as a process that is no longer root may not change them. Emptying the
        // supplementary list matters too: a leftover group of root could grant access that the
        // tests expect to be refused. Exit code 77 keeps this failure apart from one in the work
        // itself.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNogroup, kNogroup, kNogroup) != 0
            || ::setresuid(kNobody, kNobody, kNobody) != 0 || ::geteuid() != kNobody)
            ::_exit(77);
        // The child leaves through _exit(), so it runs no destructors, and the temporary folder it
        // shares with the parent is not deleted under it.
        const std::vector<int> results = work();
        const ssize_t size = ssize_t(results.size() * sizeof(int));
        const bool ok = ::write(pipeFds[1], results.data(), size_t(size)) == size;
        ::_exit(ok ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::vector<int> results;
    int value = 0;
    // The read ends when the last write end is closed, which is why the parent closes its own
    // first. Reading before waitpid() also keeps the child from blocking on a full pipe.
    while (::read(pipeFds[0], &value, sizeof value) == ssize_t(sizeof value))
        results.push_back(value);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
        *why = "the child could not become the user nobody";
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *why = "the child failed";
        return std::nullopt;
    }
    return results;
}

// The content is written before the mode is set, since an ordinary user could not write to a file
// that is already 0400. chmod() also sets the bits exactly, whatever the umask.
QString makeFile(const QString& folder, const char* name, mode_t mode, uid_t owner, gid_t group)
{
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    testsupport::writeFile(path, "x");
    const QByteArray native = QFile::encodeName(path);
    EXPECT_EQ(::chown(native.constData(), owner, group), 0) << name;
    EXPECT_EQ(::chmod(native.constData(), mode), 0) << name;
    return path;
}

} // namespace

// This also runs as root, whom the kernel would let write to a 0400 file. The refusals expected
// here therefore need an answer taken from the mode bits, not from what the process could actually
// do.
TEST(Permission, EveryAskedBitMustBeGrantedToTheOwner)
{
    QTemporaryDir dir;
    const uid_t me = ::geteuid();
    const gid_t myGroup = ::getegid();
    const QString readOnly = makeFile(dir.path(), "read-only", 0400, me, myGroup);
    const QString readWrite = makeFile(dir.path(), "read-write", 0600, me, myGroup);
    const QString all = makeFile(dir.path(), "all", 0700, me, myGroup);
    const QString noExecute = makeFile(dir.path(), "no-execute", 0600, me, myGroup);
    struct Case {
        QString path;
        int mode;
        bool granted;
    };
    // Mode 6 asks for read (4) and write (2) together; 0400 grants only the 4, so the answer is
    // no. Asking for nothing, mode 0, is refused as well.
    const Case cases[] = {
        { readOnly, 4, true },  { readOnly, 2, false }, { readOnly, 6, false }, // not "one of the bits"
        { readWrite, 6, true }, { all, 7, true },       { noExecute, 7, false }, { noExecute, 0, false },
        { dir.path() + "/missing", 4, false },          { dir.path() + "/missing", 2, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileUtility::hasPermission(c.path, c.mode), c.granted) << QFileInfo(c.path).fileName().toStdString()
                                                                          << " mode " << c.mode;
    EXPECT_TRUE(FileUtility::hasReadablePermissionAtPath(readOnly));
}

TEST(Permission, OwnerGroupAndOtherBitsAsAnUnprivilegedUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give files to other owners and to run the checks as the user nobody";
    // QTemporaryDir gives access to its owner only, so the folder is opened to 0755 to let the
    // child reach the files inside.
    QTemporaryDir dir;
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const QString f = dir.path();
    // Group 0 is one the child does not belong to, so only the owner's bits can grant it anything.
    const QString ownedReadOnly = makeFile(f, "owned-read-only", 0400, kNobody, 0);
    const QString ownedReadWrite = makeFile(f, "owned-read-write", 0600, kNobody, 0);
    // With 0007 everyone but the owner and the group has full access, yet the owner must be
    // refused: the first class that matches decides.
    const QString ownerBitsOnly = makeFile(f, "owner-none-other-all", 0007, kNobody, 0);
    const QString groupRead = makeFile(f, "group-read", 0040, 0, kNogroup);
    const QString otherRead = makeFile(f, "other-read", 0604, 0, 0);
    const QString rootOnly = makeFile(f, "root-only", 0600, 0, 0);
    const QString rootFolder = f + "/root-folder";
    QDir().mkpath(rootFolder);
    ::chmod(QFile::encodeName(rootFolder).constData(), 0755);
    const QString ownFolder = f + "/own-folder";
    QDir().mkpath(ownFolder);
    ::chown(QFile::encodeName(ownFolder).constData(), kNobody, kNogroup);
    ::chmod(QFile::encodeName(ownFolder).constData(), 0700);
    makeFile(ownFolder, "mine.jpg", 0600, kNobody, kNogroup);

    struct Case {
        QString path;
        int mode;
        bool granted;
        const char* what;
    };
    const std::vector<Case> cases = {
        { ownedReadOnly, 4, true, "owner may read" },
        { ownedReadOnly, 6, false, "read and write on a read-only file" },
        { ownedReadWrite, 6, true, "owner may read and write" },
        { ownerBitsOnly, 4, false, "the owner's bits decide for the owner" },
        { groupRead, 4, true, "group may read" },
        { groupRead, 2, false, "group may not write" },
        { otherRead, 4, true, "others may read" },
        { otherRead, 6, false, "others may not write" },
        { rootOnly, 4, false, "nothing for others" },
    };
    std::string why;
    const auto results = runAsNobody(
        [&] {
            // Only integers travel back through the pipe. A failed EXPECT in the child would be
            // lost to the parent's test result, so the child collects and the parent compares.
            std::vector<int> r;
            for (const Case& c : cases)
                r.push_back(FileUtility::hasPermission(c.path, c.mode) ? 1 : 0);
            // The answer holds those of the asked bits that are not met, so 0 means that the path
            // passes every check.
            const quint32 asked = kPathFolderWritable | kPathFileWritable | kPathCreatable;
            r.push_back(int(FileUtility::isValidPath(rootFolder, "new.jpg", asked)));
            r.push_back(int(FileUtility::isValidPath(ownFolder, "new.jpg", asked)));
            r.push_back(int(FileUtility::isValidPath(ownFolder, "mine.jpg", asked)));
            // Neither of the two inner folders exists, so the check has to climb to root-folder,
            // where nobody may not create anything.
            r.push_back(int(FileUtility::isValidPath(rootFolder + "/none/deeper", "new.jpg", kPathCreatable)));
            return r;
        },
        &why);
    if (!results)
        GTEST_SKIP() << why;
    // The four path answers follow the permission cases in the order they were pushed. This must
    // be an ASSERT, because the lines below index by that layout.
    ASSERT_EQ(results->size(), cases.size() + 4);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ((*results)[i] == 1, cases[i].granted) << cases[i].what;
    EXPECT_EQ(quint32((*results)[cases.size()]), quint32(kPathFolderWritable | kPathFileWritable | kPathCreatable))
        << "a folder of root";
    EXPECT_EQ(quint32((*results)[cases.size() + 1]), quint32(kPathFileWritable)) << "own folder, no file yet";
    EXPECT_EQ(quint32((*results)[cases.size() + 2]), 0u) << "own folder, own file";
    EXPECT_EQ(quint32((*results)[cases.size() + 3]), quint32(kPathCreatable)) << "the nearest existing folder decides";
}
