// The shared helpers that need no windows: names, folders the library may manage, the word
// splitter, version texts and the main-thread attach counter.
#include "common/util/GXHelper.h"

#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Helper, NamesLoseBlanksAtTheirEnds)
{
    struct Case {
        QString in;
        QString out; // null: none
    };
    // A name made only of blanks becomes null, not empty. The wide blank U+3000 is removed at the
    // end but kept at the start.
    const Case cases[] = {
        { "  Anna  ", "Anna" },
        { "   ", QString() },
        { "", QString() },
        { QString(), QString() },
        { QStringLiteral("Anna\u3000"), "Anna" },
        { QStringLiteral("\u3000Anna"), QStringLiteral("\u3000Anna") },
        { "Anna Berg", "Anna Berg" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GXHelper::correctPersonName(c.in), c.out) << c.in.toStdString();
        // Qt treats a null and an empty string as equal, so the comparison above cannot tell them
        // apart; isNull can.
        EXPECT_EQ(GXHelper::correctEventName(c.in).isNull(), c.out.isNull());
    }
    EXPECT_TRUE(GXHelper::correctFileName(QString()).isNull());
    EXPECT_EQ(GXHelper::correctFolderName(" a "), QStringLiteral(" a "));
    // The high half of the pair has to come first; the same two values swapped are no surrogate
    // pair.
    EXPECT_TRUE(GXHelper::isSurrogate(0xD83D, 0xDE00));
    EXPECT_FALSE(GXHelper::isSurrogate(0xDE00, 0xD83D));
}

TEST(Helper, ExtensionsAndTheFoldersTheLibraryMayManage)
{
    // The extension is matched without regard to case and needs its dot: a file named just "jpg"
    // is no image.
    EXPECT_TRUE(GXHelper::isImageFile("/x/IMG.JPG"));
    EXPECT_FALSE(GXHelper::isImageFile("/x/doc.pdf"));
    EXPECT_FALSE(GXHelper::isImageFile("/x/jpg"));
    EXPECT_EQ(GXHelper::supportedFileExtensionsArray().size(), 8);

    // Outside /tmp, which is never supported itself.
    QTemporaryDir dir(testsupport::binaryDir() + QStringLiteral("/helper-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString f = dir.path();
    QDir().mkpath(f + "/Pictures/Trip");
    QDir().mkpath(f + "/.hidden/inside");
    QDir().mkpath(f + "/Viewer.app");
    testsupport::writeFile(f + "/file.jpg", "x");
    ::symlink(QFile::encodeName(f + "/Pictures").constData(), QFile::encodeName(f + "/alias").constData());
    struct Case {
        QString path;
        bool supported;
    };
    // Only the ordinary folder is supported. The alias is refused although it points to that very
    // folder, so the link itself is judged and not its target.
    const Case cases[] = {
        { f + "/Pictures", true },   { "/tmp", false },          { "/usr", false },        { f + "/.hidden", false },
        { f + "/Viewer.app", false }, { f + "/file.jpg", false }, { f + "/alias", false }, { f + "/none", false },
        { "/proc", false },          { "/sys", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GXHelper::isSupportedDirectory(c.path), c.supported) << c.path.toStdString();
    // "inside" has an ordinary name, so the answer must come from its hidden parent.
    EXPECT_TRUE(GXHelper::isContainsUnSupportedDirectory(f + "/.hidden/inside"));
    EXPECT_TRUE(GXHelper::isContainsUnSupportedDirectory("/tmp"));
    // A missing path is not supported, yet it does not count as containing something unsupported
    // either: the two functions are not opposites.
    EXPECT_FALSE(GXHelper::isContainsUnSupportedDirectory(f + "/none"));
    // Ordinary folders below add nothing unsupported: the answer is the one for the test's own
    // folder, which is "no" unless the build tree itself lies somewhere unsupported (under /tmp).
    EXPECT_EQ(GXHelper::isContainsUnSupportedDirectory(f + "/Pictures/Trip"),
              GXHelper::isContainsUnSupportedDirectory(f))
        << f.toStdString();
    if (!f.startsWith("/tmp/")) {
        EXPECT_FALSE(GXHelper::isContainsUnSupportedDirectory(f + "/Pictures/Trip")) << f.toStdString();
    }
}

TEST(Helper, ListsWordsAndVersions)
{
    // The result is the index, in the second list, of the first string the first list lacks: "c"
    // at 1. Order does not matter, so { "b", "a" } finds nothing.
    EXPECT_EQ(GXHelper::indexOfUnArrayObjectString({ "a", "b" }, { "a", "c", "b" }), 1u);
    EXPECT_EQ(GXHelper::indexOfUnArrayObjectString({ "a", "b" }, { "b", "a" }), GXHelper::kNotFound);
    EXPECT_EQ(GXHelper::indexOfUnArrayObjectString({}, { "x" }), 0u);

    struct Case {
        QString text;
        QStringList words;
    };
    // A quote groups words only at the start of a word, and an empty pair yields an empty word. In
    // the mixed case the double quote closes the single one, "single " keeps its blank, and the
    // next word starts without a blank between them. A tab does not separate words.
    const Case cases[] = {
        { "one \"two three\" four", { "one", "two three", "four" } },
        { "a \"\" b", { "a", "", "b" } },
        { "say\"hi\"", { "say\"hi\"" } },
        { "  lots   of  blanks ", { "lots", "of", "blanks" } },
        // Either kind of quote closes; a quote inside a word is an ordinary character.
        { "'single \"mixed' x", { "single ", "mixed'", "x" } },
        { "\"unclosed words", { "unclosed words" } },
        { "tab\tinside", { "tab\tinside" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GXHelper::separateStartParameter(c.text), c.words) << c.text.toStdString();

    struct Version {
        QString text;
        qint32 packed;
    };
    // Reading stops at the first character that is neither digit nor dot, so "6.1.0-18-amd64"
    // gives 6.1.0. Absent parts count as 0, and a text without a number gives 0 overall.
    const Version versions[] = {
        { "Version 10.6.8 (Build 10K549)", GXHelper::makeOSVersion(10, 6, 8) },
        { "Version 10.9", GXHelper::makeOSVersion(10, 9, 0) },
        { QStringLiteral("Version 10.7.2\uFF08Build\uFF09"), GXHelper::makeOSVersion(10, 7, 2) },
        { "Version 12", GXHelper::makeOSVersion(12, 0, 0) },
        { "Version 6.1.0-18-amd64", GXHelper::makeOSVersion(6, 1, 0) },
        { "Version", 0 },
        { "Version x.y", 0 },
    };
    for (const Version& v : versions)
        EXPECT_EQ(GXHelper::osVersionValueOfText(v.text), v.packed) << v.text.toStdString();
    // One byte per part: 10, 5 and 0 become 0A, 05 and 00, so packed versions can be compared as
    // plain integers.
    EXPECT_EQ(GXHelper::makeOSVersion(10, 5, 0), 0x0A0500);
    // Starting from 0 makes the check below fail if the call leaves the variable untouched.
    qint32 running = 0;
    GXHelper::osVersionValue(&running);
    EXPECT_GT(running, 0) << GXHelper::systemVersionText().toStdString();
    EXPECT_TRUE(GXHelper::isLionLater());
}

TEST(Helper, AttachCounterNeverGoesBelowZero)
{
    // This detach has no matching attach. If it took the counter to -1, the two attaches and one
    // detach below would end at 0 and report "not attached"; held at zero, they end at 1.
    GXHelper::detachMainThreadFromWorkerThread();
    EXPECT_FALSE(GXHelper::isMainThreadAttachedFromWorkerThread());
    GXHelper::attachMainThreadFromWorkerThread();
    GXHelper::attachMainThreadFromWorkerThread();
    GXHelper::detachMainThreadFromWorkerThread();
    EXPECT_TRUE(GXHelper::isMainThreadAttachedFromWorkerThread());
    // The last detach balances the calls, so the shared counter is back at zero for whatever runs
    // next.
    GXHelper::detachMainThreadFromWorkerThread();
    EXPECT_FALSE(GXHelper::isMainThreadAttachedFromWorkerThread());
}

TEST(Helper, FileManagerCalls)
{
    QTemporaryDir dir;
    const QString f = dir.path();
    EXPECT_FALSE(GXHelper::getFileAttribute(QString(), true).has_value());
    testsupport::writeFile(f + "/a.txt", "abc");
    ::symlink("a.txt", QFile::encodeName(f + "/link").constData());
    const auto attributes = GXHelper::getFileAttribute(f + "/link", true);
    // The value is dereferenced next, so the test has to stop here if there is none.
    ASSERT_TRUE(attributes.has_value());
    EXPECT_EQ(attributes->value("NSFileType").toString(), QStringLiteral("NSFileTypeSymbolicLink")) << "the item itself";
    EXPECT_EQ(GXHelper::getFileAttribute(f + "/a.txt", false)->value("NSFileSize").toLongLong(), 3);
    // The file and the link are the two entries. This must run before "x" is created below, which
    // would make it three.
    EXPECT_EQ(GXHelper::contentsOfDirectoryAtPath(f)->size(), 2);
    // A path that is not a folder gives no value at all, which callers can tell from an empty
    // folder.
    EXPECT_FALSE(GXHelper::contentsOfDirectoryAtPath(f + "/a.txt").has_value());
    // Without the flag, the missing parent "x" makes the call fail; with it, the next call creates
    // both levels and applies the permissions.
    EXPECT_FALSE(GXHelper::createDirectoryAtPath(f + "/x/y", false));
    EXPECT_TRUE(GXHelper::createDirectoryAtPath(f + "/x/y", true, { { "NSFilePosixPermissions", 0700 } }));
    // The permissions come back as a number, written in octal on both sides.
    EXPECT_EQ(GXHelper::getFileAttribute(f + "/x/y", false)->value("NSFilePosixPermissions").toInt(), 0700);
    EXPECT_FALSE(GXHelper::createDirectoryAtPath(QString(), true));
    EXPECT_FALSE(GXHelper::isRemovableDisk(nullptr));
    EXPECT_FALSE(GXHelper::isOpticalDisk(QFile::encodeName(f).constData()));
}
