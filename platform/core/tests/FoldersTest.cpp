#include "platform/core/StandardFolders.h"
#include "platform/core/TemporaryFolder.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::StandardFolders;
using platform::TemporaryFolder;

namespace {

mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

} // namespace

TEST(StandardFolders, FollowTheXdgFoldersOfTheUser)
{
    testsupport::TempHome home;
    EXPECT_EQ(StandardFolders::homeFolder(), home.path());
    EXPECT_EQ(StandardFolders::configFolder(), home.file("config/Lumeno"));
    EXPECT_EQ(StandardFolders::dataFolder(), home.file("data/Lumeno"));
    EXPECT_EQ(StandardFolders::cacheFolder(), home.file("cache/Lumeno"));
    EXPECT_EQ(StandardFolders::trashFolder(), home.file("data/Trash"));
    EXPECT_EQ(StandardFolders::runtimeFolder(), home.file("runtime"));

    // Unset or relative XDG variables fall back to the folders below HOME.
    testsupport::ScopedEnv env;
    env.unset("XDG_CONFIG_HOME");
    env.set("XDG_CACHE_HOME", "relative/cache");
    EXPECT_EQ(StandardFolders::configFolder(), home.file(".config/Lumeno"));
    EXPECT_EQ(StandardFolders::cacheFolder(), home.file(".cache/Lumeno"));
}

TEST(StandardFolders, SharedRuntimeFolderIsNotUsed)
{
    testsupport::TempHome home;
    const QString shared = home.file("shared-runtime");
    QDir().mkpath(shared);
    ::chmod(QFile::encodeName(shared).constData(), 0777);
    testsupport::ScopedEnv env;
    env.set("XDG_RUNTIME_DIR", shared);
    EXPECT_NE(StandardFolders::runtimeFolder(), shared);
}

TEST(StandardFolders, ApplicationFolderComesFromTheStagedTree)
{
    EXPECT_EQ(QDir(StandardFolders::applicationFolder()).canonicalPath(),
              QDir(qEnvironmentVariable("LUMENO_APP_DIR")).canonicalPath());
    testsupport::ScopedEnv env;
    env.unset("LUMENO_APP_DIR");
    // Without the variable: the folder above lib/ that holds the platform library.
    EXPECT_TRUE(QFileInfo(StandardFolders::applicationFolder() + "/lib/libLumenoPlatform.so").exists())
        << StandardFolders::applicationFolder().toStdString();
}

TEST(TemporaryFolder, IsPrivateAndHoldsPrivateFiles)
{
    testsupport::TempHome home;
    TemporaryFolder::remove();
    const QString folder = TemporaryFolder::path();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.startsWith(QFileInfo(home.file("runtime")).canonicalFilePath()));
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(TemporaryFolder::path(), folder);

    const QString a = TemporaryFolder::createFile("cache", ".tmp");
    const QString b = TemporaryFolder::createFile("cache", ".tmp");
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.endsWith(".tmp"));
    EXPECT_EQ(modeOf(a), 0600u);
    EXPECT_TRUE(TemporaryFolder::contains(a));
    EXPECT_TRUE(TemporaryFolder::contains(folder + "/not-yet-made"));
    EXPECT_FALSE(TemporaryFolder::contains(home.file("elsewhere")));
    EXPECT_FALSE(TemporaryFolder::contains(folder + "/../escape"));
    EXPECT_TRUE(TemporaryFolder::contains(TemporaryFolder::createFile("a/../../b")));

    // A link inside the folder that points outside does not count as inside.
    const QString link = folder + "/link";
    ASSERT_TRUE(QFile::link(home.path(), link));
    EXPECT_FALSE(TemporaryFolder::contains(link + "/x"));

    const QString sub = TemporaryFolder::createFolder("job");
    EXPECT_EQ(modeOf(sub), 0700u);
    TemporaryFolder::remove();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(home.path())); // the link's target survived
}

// A process killed before its quit leaves its folder: the next start's clearing removes it
// once its process is gone, never while it runs, and leaves the rest of the runtime folder.
TEST(TemporaryFolder, FoldersOfKilledProcessesAreRemovedAndNoOther)
{
    testsupport::TempHome home;
    TemporaryFolder::remove();
    // Another process's folder, made as ours are; it waits to be killed.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        const QByteArray path = QFile::encodeName(TemporaryFolder::path()) + '\n';
        [[maybe_unused]] ssize_t n = ::write(report[1], path.constData(), size_t(path.size()));
        for (;;)
            ::pause();
    }
    ::close(report[1]);
    QByteArray said;
    char c = 0;
    while (::read(report[0], &c, 1) == 1 && c != '\n')
        said.append(c);
    ::close(report[0]);
    const QString theirs = QFile::decodeName(said);
    ASSERT_TRUE(QFileInfo(theirs).isDir()) << theirs.toStdString();
    const QString own = TemporaryFolder::path();
    ASSERT_FALSE(own.isEmpty());
    ASSERT_NE(own, theirs);
    // Not of this kind: the sockets' folder of a shared runtime folder, another name.
    const QString sockets = home.file(QStringLiteral("runtime/lumeno-%1").arg(::geteuid()));
    const QString otherName = home.file("runtime/lumeno-sockets");
    ASSERT_TRUE(QDir().mkpath(sockets));
    ASSERT_TRUE(QDir().mkpath(otherName));

    EXPECT_EQ(TemporaryFolder::removeLeftFolders(), 0);
    EXPECT_TRUE(QFileInfo(theirs).isDir()) << "removed while its process runs";
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    EXPECT_EQ(TemporaryFolder::removeLeftFolders(), 1);
    EXPECT_FALSE(QFileInfo::exists(theirs));
    EXPECT_TRUE(QFileInfo(own).isDir());
    EXPECT_TRUE(QFileInfo(sockets).isDir());
    EXPECT_TRUE(QFileInfo(otherName).isDir());
    TemporaryFolder::remove();
}
