/*
 * Writes throwaway support folders, points the scan utility look-up at them and checks which
 * program path comes back. A helper stores a settings property list naming a program, and the test
 * hands ordered lists of such folders to the locator, then reads the path or the reasons for
 * finding none. The folder list outlives a single call, so a guard object puts it back when the
 * test ends.
 */
#include "common/util/ScanUtilityLocator.h"

#include "platform/core/PropertyList.h"
#include "platform/testsupport/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A support folder whose settings file names `program`.
QString supportFolder(const QTemporaryDir& root, const QString& name, const QString& program)
{
    const QString folder = root.filePath(name);
    // The program path lies three dictionaries deep: AppInfo, then ScanUtility, then AppPath.
    const QVariantMap settings { { "AppInfo", QVariantMap { { "ScanUtility", QVariantMap { { "AppPath", program } } } } } };
    EXPECT_TRUE(testsupport::writeFile(folder + "/KQVUtilitySetting.plist", *platform::PropertyList::toData(settings)));
    return folder;
}

// The destructor also runs when an ASSERT returns early, so later tests do not inherit these
// folders.
struct RestoreFolders {
    ~RestoreFolders() { ScanUtilityLocator::setSupportFoldersForTesting({}); }
};

} // namespace

TEST(ScanUtilityLocator, TakesTheFirstEditionThatNamesATrustedExistingProgram)
{
    RestoreFolders restore;
    QTemporaryDir root;
    const QString program = root.filePath("kqvutility");
    ASSERT_TRUE(testsupport::writeFile(program, "#!/bin/sh\n"));
    const QString older = supportFolder(root, "older", program);
    // This edition has a readable settings file, but the program it names is never created;
    // `missing` has no folder at all.
    const QString broken = supportFolder(root, "broken", root.filePath("gone"));
    const QString missing = root.filePath("missing");

    ScanUtilityLocator::setSupportFoldersForTesting({ missing, older });
    EXPECT_EQ(ScanUtilityLocator::scanUtilityPath(), program) << "the older edition serves when the current one is missing";
    ScanUtilityLocator::setSupportFoldersForTesting({ broken, older });
    EXPECT_EQ(ScanUtilityLocator::scanUtilityPath(), program);

    // A settings file that others may write names nothing worth starting.
    ASSERT_EQ(::chmod(QFile::encodeName(older + "/KQVUtilitySetting.plist").constData(), 0666), 0);
    // The list is still broken, then older. Now both fail, and `why` must carry a reason for each
    // of them.
    QString why;
    EXPECT_TRUE(ScanUtilityLocator::scanUtilityPath(&why).isEmpty());
    EXPECT_NE(why.indexOf("broken/KQVUtilitySetting.plist names no existing program"), -1) << why.toStdString();
    EXPECT_NE(why.indexOf("can be written by anyone"), -1) << why.toStdString();

    // An empty list brings the built-in folders back.
    ScanUtilityLocator::setSupportFoldersForTesting({});
    EXPECT_TRUE(ScanUtilityLocator::supportFolders().first().endsWith("/Library/Application Support/Ralvo/KQVUtility2"));
    EXPECT_TRUE(ScanUtilityLocator::supportFolders().last().startsWith("/usr/share/"));
}
