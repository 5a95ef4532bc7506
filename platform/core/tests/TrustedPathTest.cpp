/*
 * Sets permissions, owners and links on real files in a temporary folder and checks the verdict on
 * each path. whyUntrusted gives an empty string for an accepted path and otherwise a reason, while
 * isTrusted gives the plain yes or no. The reasons are compared by their endings, since the
 * temporary folder's name differs from run to run. Modes are set explicitly through chmodPath, so
 * the tested bits do not hang on the umask.
 */
#include "platform/core/TrustedPath.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using platform::TrustedPath;

namespace {

// A failed ASSERT here returns from this helper alone; the calling test is marked failed but runs
// on.
void chmodPath(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

} // namespace

TEST(TrustedPath, OnlyFilesNobodyElseCanHaveWrittenAreTrusted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The temporary folder lies in root's sticky /tmp, which every case passes through.
    const QString folder = dir.filePath("code");
    const QString file = folder + "/lib.so";
    // The folder "code" does not exist yet, so writeFile has to create it along with the file.
    ASSERT_TRUE(testsupport::writeFile(file, "x"));

    struct Case {
        const char* what;
        mode_t folderMode;
        mode_t fileMode;
        const char* reason; // empty: trusted
    };
    // Starting from 0755, each refused row loosens one path and leaves the other alone: 0775 adds
    // the group's write bit, 0757 that of others. The reason must therefore name the loosened
    // path, lib.so or code.
    const Case cases[] = {
        { "owner-only folder and file", 0755, 0755, "" },
        { "file writable by its group", 0755, 0775, "lib.so can be written by its group" },
        { "file writable by anyone", 0755, 0757, "lib.so can be written by anyone" },
        { "folder writable by its group", 0775, 0755, "code can be written by its group" },
        { "folder writable by anyone, not sticky", 0777, 0755, "code can be written by anyone" },
    };
    for (const Case& c : cases) {
        chmodPath(folder, c.folderMode);
        chmodPath(file, c.fileMode);
        const QString why = TrustedPath::whyUntrusted(file);
        if (*c.reason)
            EXPECT_TRUE(why.endsWith(QLatin1String(c.reason))) << c.what << ": " << why.toStdString();
        else
            EXPECT_TRUE(why.isEmpty()) << c.what << ": " << why.toStdString();
    }
    // The last row leaves the folder at 0777, which would make the link checks below fail for the
    // wrong reason.
    chmodPath(folder, 0755);
    chmodPath(file, 0755);

    // A link is judged by what it points at, and the folders above that.
    const QString link = dir.filePath("link.so");
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_TRUE(TrustedPath::isTrusted(link));
    // The link itself is untouched; opening up its target is enough to turn the answer.
    chmodPath(file, 0777);
    EXPECT_FALSE(TrustedPath::isTrusted(link));

    EXPECT_TRUE(TrustedPath::whyUntrusted(dir.filePath("absent.so")).endsWith("does not exist"));
    EXPECT_FALSE(TrustedPath::isTrusted(QString()));
}

TEST(TrustedPath, AFileOfAnotherUserIsNotTrusted)
{
    // Changing a file's owner takes root, so other users skip this test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file away";
    QTemporaryDir dir;
    const QString file = dir.filePath("theirs.so");
    ASSERT_TRUE(testsupport::writeFile(file, "x"));
    // The test runs as root here, so any owner id other than 0 makes the file another user's.
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 65534, 65534), 0);
    EXPECT_TRUE(TrustedPath::whyUntrusted(file).endsWith("belongs to another user"));
}

// A scan remembers trustworthy folders for its own pass only: the file itself is examined on
// every call, a refused folder is never remembered, and a later scan sees a folder changed since.
TEST(TrustedPath, AScanRemembersFoldersOnlyForItsOwnPass)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath("addons");
    // The two files sit in separate subfolders, so the folder addons is the ancestor they share
    // and the one a scan can remember.
    const QString first = folder + "/a/first.so";
    const QString second = folder + "/b/second.so";
    ASSERT_TRUE(testsupport::writeFile(first, "x"));
    ASSERT_TRUE(testsupport::writeFile(second, "x"));
    chmodPath(folder, 0755);
    chmodPath(first, 0755);
    chmodPath(second, 0755);
    {
        // The scan is in force as long as this object lives, and isTrusted finds it without being
        // handed it; hence the bare blocks that end each pass.
        TrustedPath::Scan scan;
        EXPECT_TRUE(TrustedPath::isTrusted(first));
        EXPECT_TRUE(TrustedPath::isTrusted(second));
        // The file was accepted a moment ago in this same scan, yet its new mode has to be
        // noticed.
        chmodPath(second, 0775);
        EXPECT_TRUE(TrustedPath::whyUntrusted(second).endsWith("second.so can be written by its group"));
        chmodPath(second, 0755);
        {
            // Scans may nest: a second one opened while the first is alive still gives the right
            // answer.
            TrustedPath::Scan inner;
            EXPECT_TRUE(TrustedPath::isTrusted(second));
        }
    }
    // Changed between two scans: had the folder's earlier acceptance outlived the first one, the
    // next block would still accept both files.
    chmodPath(folder, 0775);
    {
        TrustedPath::Scan scan;
        EXPECT_TRUE(TrustedPath::whyUntrusted(first).endsWith("addons can be written by its group"));
        EXPECT_TRUE(TrustedPath::whyUntrusted(second).endsWith("addons can be written by its group"));
        // The reason moves from group to anyone within one scan, which shows the refusal was
        // worked out afresh. With both write bits set, anyone is the one reported.
        chmodPath(folder, 0777);
        EXPECT_TRUE(TrustedPath::whyUntrusted(second).endsWith("addons can be written by anyone"));
    }
    // No scan is alive here, so the path is examined on its own.
    EXPECT_TRUE(TrustedPath::whyUntrusted(first).endsWith("addons can be written by anyone"));
    chmodPath(folder, 0755);
}
