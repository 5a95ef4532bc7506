/*
 * Writes, replaces and creates files and folders in a throwaway home folder, then reads back what
 * is on disk: contents, permission bits and the number of files left. The counts include hidden
 * files, so a temporary file under a dotted name would show up too. Failing calls must report
 * through their return value and, where the test passes an error string, fill that as well.
 */
#include "platform/core/SecureFile.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using platform::SecureFile;

TEST(SecureFile, ReplacesAtomicallyAndLeavesTheOldFileOnFailure)
{
    testsupport::TempHome home;
    const QString path = home.file("counters.srv");
    ASSERT_TRUE(SecureFile::writeAtomically(path, "first"));
    ASSERT_TRUE(SecureFile::writeAtomically(path, "second"));
    EXPECT_EQ(testsupport::readFile(path), QByteArray("second"));
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left

    // The target is a folder: rename fails, nothing is left behind, the folder is intact.
    const QString folder = home.file("occupied");
    // The subfolder keeps the target from being empty; POSIX rename refuses to put a plain file
    // over a folder.
    QDir().mkpath(folder + "/inside");
    QString error;
    EXPECT_FALSE(SecureFile::writeAtomically(folder, "data", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(folder + "/inside").isDir());
    // The count stays at 1 because QDir::Files leaves folders out: counters.srv is the one file,
    // and a leftover temporary would make it 2.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(SecureFile, ReplacingALinkDoesNotWriteThroughIt)
{
    testsupport::TempHome home;
    const QString victim = home.file("victim");
    testsupport::writeFile(victim, "keep");
    const QString link = home.file("settings.plist");
    ASSERT_TRUE(QFile::link(victim, link));
    ASSERT_TRUE(SecureFile::writeAtomically(link, "new"));
    EXPECT_EQ(testsupport::readFile(victim), QByteArray("keep"));
    // The new contents take over the link's own name, so settings.plist becomes a plain file and
    // victim loses nothing.
    EXPECT_FALSE(QFileInfo(link).isSymLink());

    const QString link2 = home.file("exclusive");
    ASSERT_TRUE(QFile::link(victim, link2));
    // A name taken by a link counts as taken, so the result is negative and no descriptor needs
    // closing.
    EXPECT_LT(SecureFile::createExclusive(link2), 0);
    const int fd = SecureFile::createExclusive(home.file("fresh"));
    ASSERT_GE(fd, 0);
    ::close(fd);
    struct stat st {};
    ::stat(QFile::encodeName(home.file("fresh")).constData(), &st);
    // The mask 0777 drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(SecureFile, MakesFoldersPrivately)
{
    testsupport::TempHome home;
    const QString deep = home.file("a/b/c");
    ASSERT_TRUE(SecureFile::makeFolders(deep));
    struct stat st {};
    ::stat(QFile::encodeName(deep).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    testsupport::writeFile(home.file("plain"), "x");
    QString error;
    EXPECT_FALSE(SecureFile::makeFolders(home.file("plain/sub"), &error));
    EXPECT_NE(error.indexOf("not a folder"), -1) << error.toStdString();
}

// A name as long as the file system takes (255 bytes, a title of many accented letters) is
// written like any other, though its temporary name would be longer.
TEST(SecureFile, NamesAtTheFileSystemsLimitAreWritten)
{
    testsupport::TempHome home;
    // In UTF-8 the accented letter takes two bytes, so the second name is 126 * 2 + 3 = 255 bytes.
    // The third, at 247, leaves just 8 bytes for anything a temporary name adds.
    for (const QString& name : { QString(255, QLatin1Char('n')), QString(126, QChar(0x00e9)) + QStringLiteral("jpg"),
                                 QString(247, QLatin1Char('m')) }) {
        ASSERT_LE(QFile::encodeName(name).size(), 255);
        const QString path = home.file(name);
        QString error;
        EXPECT_TRUE(SecureFile::writeAtomically(path, "image", &error)) << error.toStdString();
        EXPECT_EQ(testsupport::readFile(path), QByteArray("image"));
    }
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden).size(), 3); // no temporary left
}

