#include "platform/core/StandardFolders.h"
#include "platform/core/TemporaryFolder.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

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
