// The Windows-style file functions: find handles with wildcards, copies and moves that keep
// the destination on failure, and the small path functions.
#include "common/counters/win32_FileSystem.h"

#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Gathers the full paths that one find handle yields. FindFirstFile() already delivers the first
// entry, so the loop stores before it asks for the next one. A set is used because the wildcard
// listing comes unsorted.
QSet<QString> namesFound(const QString& pattern, BOOL wildcard)
{
    QSet<QString> names;
    WIN32_FIND_DATA data;
    HANDLE handle = FindFirstFile(pattern.toUtf8().constData(), &data, wildcard);
    if (handle == INVALID_HANDLE_VALUE)
        return names;
    do
        names.insert(QString::fromUtf8(data.cFileName));
    while (FindNextFile(handle, &data));
    EXPECT_EQ(FindClose(handle), 1);
    return names;
}

} // namespace

TEST(FileSystem, WildcardEnumerationMatchesWithoutRegardToCase)
{
    QTemporaryDir dir;
    const QString f = dir.path();
    for (const char* name : { "Main.srv", "main.SRV", "Main.srv.bak", ".srv", "other.txt" })
        testsupport::writeFile(f + "/" + name, "x");
    QDir().mkpath(f + "/sub");
    testsupport::writeFile(f + "/sub/deep.srv", "x");

    // The star stands for at least one character, so ".srv" itself is left out. "Main.srv.bak" is
    // taken because the text after the star may be followed by more.
    EXPECT_EQ(namesFound(f + "/*.srv", 1), (QSet<QString> { f + "/Main.srv", f + "/main.SRV", f + "/Main.srv.bak" }));
    // The five files and the folder "sub" make 6; "sub/deep.srv" would be the seventh.
    EXPECT_EQ(namesFound(f + "/*", 1).size(), 6) << "every entry, folders included, but not below them";
    EXPECT_EQ(namesFound(f + "/Main*", 1), (QSet<QString> { f + "/Main.srv", f + "/main.SRV", f + "/Main.srv.bak" }));
    EXPECT_TRUE(namesFound(f + "/srv", 1).isEmpty()) << "no star";
    EXPECT_TRUE(namesFound(f + "/*.png", 1).isEmpty());
    EXPECT_TRUE(namesFound(f + "/missing/*.srv", 1).isEmpty());

    // The plain form lists everything below a folder; a file gives only itself.
    EXPECT_TRUE(namesFound(f + "/*.*", 0).contains(f + "/sub/deep.srv"));
    // A plain file gives a handle without further entries, so the loop ends after one name.
    EXPECT_EQ(namesFound(f + "/other.txt", 0), QSet<QString> { f + "/other.txt" });

    WIN32_FIND_DATA data;
    HANDLE handle = FindFirstFile((f + "/other.txt").toUtf8().constData(), &data, 0);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 1u);
    EXPECT_EQ(data.dwFileAttributes, 0u);
    // The two time words hold seconds since 1970, not the 100-nanosecond ticks of a Windows
    // FILETIME, and a present-day value fits into the low word.
    EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, DWORD(QFileInfo(f + "/other.txt").lastModified().toSecsSinceEpoch()));
    FindClose(handle);
    EXPECT_EQ(FindClose(INVALID_HANDLE_VALUE), 0);
    EXPECT_EQ(FindClose(nullptr), 0);
    // The address of a local variable is neither null nor the invalid value. It is refused because
    // it is not among the live handles, and that is found out without reading what it points to.
    int notAHandle = 0;
    EXPECT_EQ(FindClose(&notAHandle), 0);
    EXPECT_EQ(FindNextFile(&notAHandle, &data), 0);
}

TEST(FileSystem, CopiesAndMovesKeepTheDestinationWhenTheyFail)
{
    QTemporaryDir dir;
    const QString f = dir.path();
    testsupport::writeFile(f + "/source.txt", "new");
    testsupport::writeFile(f + "/target.txt", "old");

    EXPECT_EQ(CopyFileCocoa(f + "/source.txt", f + "/source.txt"), 1) << "the same path";
    // CopyFileAtCocoa() never replaces, while CopyFileCocoa() does; the content check after it
    // shows that the refusal left the old file whole.
    EXPECT_EQ(CopyFileAtCocoa(f + "/source.txt", f + "/target.txt"), 0) << "refuses an existing destination";
    EXPECT_EQ(testsupport::readFile(f + "/target.txt"), QByteArray("old"));
    EXPECT_EQ(CopyFileCocoa(f + "/missing.txt", f + "/target.txt"), 0);
    EXPECT_EQ(testsupport::readFile(f + "/target.txt"), QByteArray("old")) << "a failed copy leaves the destination";
    // Root can read a file whatever its mode, so the unreadable source can only be staged for an
    // ordinary user. The file still exists for lstat(), so the refusal comes from the copy itself
    // and not from the existence check.
    if (::geteuid() != 0) {
        ::chmod(QFile::encodeName(f + "/source.txt").constData(), 0);
        EXPECT_EQ(CopyFileCocoa(f + "/source.txt", f + "/target.txt"), 0);
        EXPECT_EQ(testsupport::readFile(f + "/target.txt"), QByteArray("old"));
        ::chmod(QFile::encodeName(f + "/source.txt").constData(), 0644);
    }
    EXPECT_EQ(CopyFileCocoa(f + "/source.txt", f + "/target.txt"), 1);
    EXPECT_EQ(testsupport::readFile(f + "/target.txt"), QByteArray("new"));
    // The copy takes over the modification time of its source, not the time of copying.
    EXPECT_EQ(QFileInfo(f + "/target.txt").lastModified(), QFileInfo(f + "/source.txt").lastModified());

    EXPECT_EQ(MoveFileEx((f + "/source.txt").toUtf8().constData(), (f + "/moved.txt").toUtf8().constData()), 1);
    EXPECT_FALSE(QFileInfo::exists(f + "/source.txt"));
    EXPECT_EQ(MoveFileEx((f + "/missing.txt").toUtf8().constData(), (f + "/target.txt").toUtf8().constData()), 0);
    EXPECT_EQ(testsupport::readFile(f + "/target.txt"), QByteArray("new"));

    const QByteArray folder = f.toUtf8();
    testsupport::writeFile(f + "/ab.txt", "x");
    // The folder argument ends in "/a" and the name is "b.txt", which together give "/ab.txt".
    EXPECT_EQ(DeleteFileAtCocoa((folder + "/a").constData(), "b.txt"), 1) << "joined without a separator";
    EXPECT_FALSE(QFileInfo::exists(f + "/ab.txt"));
    // Deleting a file that is gone is a failure, whereas RemoveDirectoryCocoa() below answers 1
    // when there is nothing to remove.
    EXPECT_EQ(DeleteFileAtCocoa((folder + "/a").constData(), "b.txt"), 0);

    // Neither "new" nor "deep" exists yet; the call makes the missing parents before the file.
    EXPECT_EQ(CreateFileAtCocoa((folder + "/new/deep/empty.txt").constData()), 1);
    EXPECT_EQ(QFileInfo(f + "/new/deep/empty.txt").size(), 0);
    EXPECT_EQ(CreateFileAtCocoa((folder + "/new").constData()), 0) << "a folder is not replaced";
    EXPECT_TRUE(QFileInfo(f + "/new/deep").isDir());
    EXPECT_EQ(CreateFolderAtCocoa((folder + "/x/y").constData()), 1);
    EXPECT_EQ(RemoveDirectoryCocoa((folder + "/x").constData()), 1);
    EXPECT_FALSE(QFileInfo::exists(f + "/x"));
    EXPECT_EQ(RemoveDirectoryCocoa((folder + "/x").constData()), 1) << "nothing there";

    // Starts at 1 so that the 0 expected for a file must have been written by the call.
    BOOL isFolder = 1;
    EXPECT_EQ(PathDirectoryExistsCocoa((folder + "/moved.txt").constData(), &isFolder), 1);
    EXPECT_EQ(isFolder, 0);
    EXPECT_EQ(PathDirectoryExistsCocoa(folder.constData(), &isFolder), 1);
    EXPECT_EQ(isFolder, 1);
    EXPECT_EQ(PathFileExistsCocoa((folder + "/nothing").constData()), 0);
    EXPECT_EQ(PathFileExistsCocoa("\xff\xfe"), 0) << "neither UTF-8 nor Shift JIS";
}

TEST(FileSystem, ShortNamesLanguageAndTemplatePaths)
{
    char buffer[64];
    ASSERT_EQ(GetShortPathNameAtCocoa("/x", "Photograph.jpeg", buffer, sizeof buffer), 1);
    // The first six letters of the base name, an overline, the digit 1 and the whole extension.
    // "abc" below is shorter than six and stays whole, and without an extension no dot is added.
    EXPECT_EQ(QString::fromUtf8(buffer), QStringLiteral("/x/Photog\u203E1.jpeg"));
    ASSERT_EQ(GetShortPathNameAtCocoa("/x", "abc", buffer, sizeof buffer), 1);
    EXPECT_EQ(QString::fromUtf8(buffer), QStringLiteral("/x/abc\u203E1"));
    // The short path takes 18 bytes in UTF-8, 3 of them for the overline, and a nineteenth for the
    // terminator, so 8 bytes cannot hold it.
    char tiny[8];
    EXPECT_EQ(GetShortPathNameAtCocoa("/x", "Photograph.jpeg", tiny, sizeof tiny), 0) << "nothing past the buffer";

    QTemporaryDir app;
    QDir().mkpath(app.path() + "/Resources/en.lproj");
    testsupport::ScopedEnv env;
    env.set("LUMENO_APP_DIR", app.path());
    EXPECT_EQ(GetLocalizedID(), 0u) << "\"en\" is not one of the listed names";
    EXPECT_EQ(GetMacResourcePathWithFileName("a.png"), app.path() + "/Resources/a.png");
    EXPECT_EQ(GetMaterialInstallPath(buffer, sizeof buffer), 1);
    EXPECT_EQ(QString::fromUtf8(buffer), QFileInfo(app.path()).absolutePath());

    QTemporaryDir dir;
    testsupport::writeFile(dir.path() + "/frame.jpg", "x");
    // The .bmp file is missing, so the same stem is tried with tif and then with jpg, and the
    // second one exists. In the next check neither exists and the path comes back unchanged.
    EXPECT_EQ(ChangeMacTemplateFilePathFromWinPath(dir.path() + "/frame.bmp"), dir.path() + "/frame.jpg");
    EXPECT_EQ(ChangeMacTemplateFilePathFromWinPath(dir.path() + "/none.bmp"), dir.path() + "/none.bmp");
    // This function works on the text alone: none of these files exists. The extension comes from
    // the first path and the rest from the second.
    EXPECT_EQ(ChangeMacTemplateFilePathExtension("/a/b.png", "/c/d.bmp"), QStringLiteral("/c/d.png"));
}

TEST(FileSystem, EnglishFolderNamesGiveTheirWindowsIdentifier)
{
    QTemporaryDir app;
    QDir().mkpath(app.path() + "/Resources/English.lproj");
    testsupport::ScopedEnv env;
    env.set("LUMENO_APP_DIR", app.path());
    // The table holds "English" in full, so this folder name matches where "en" in the test before
    // gives 0.
    EXPECT_EQ(GetLocalizedID(), 0x409u);
}
