#include "templates/theme/ThemeUtility.h"

#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ThemeUtility, ListsTheThemeDescriptionsOfEveryRootInOrder)
{
    QTemporaryDir dir;
    auto theme = [&](const QString& root, const QString& themeFolder) {
        const QString path = dir.filePath(root + "/template/" + themeFolder + "/template/theme.xml");
        EXPECT_TRUE(testsupport::writeFile(path, "<theme/>"));
        return path;
    };
    const QString installedB = theme("installed", "b.lmq");
    const QString installedA = theme("installed", "a.lmq");
    const QString downloaded = theme("downloaded", "c.lmq");
    // Not themes: a description that is a folder, one in the wrong place, a plain "template".
    QDir().mkpath(dir.filePath("installed/template/folder.lmq/template/theme.xml"));
    EXPECT_TRUE(testsupport::writeFile(dir.filePath("installed/template/flat.lmq/theme.xml"), "<theme/>"));
    EXPECT_TRUE(testsupport::writeFile(dir.filePath("plain/template"), "not a folder"));
    QDir().mkpath(dir.filePath("empty/template/nothing.lmq"));

    const ThemeUtility utility;
    const auto all = utility.availableThemeList({ dir.filePath("installed"), dir.filePath("missing"),
                                                 dir.filePath("plain"), dir.filePath("downloaded") });
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(*all, (QStringList { installedA, installedB, downloaded }));

    const auto none = utility.availableThemeList({ dir.filePath("empty"), dir.filePath("plain") });
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->isEmpty());
    EXPECT_FALSE(utility.availableThemeList({}).has_value());
}
