// Theme-change undo on real folders: the project's theme data moved into a "themeUndo_" folder,
// swapped back and forth by undo and redo, and every failing copy leaving the project whole.
#include "editor/model/ProjectDataEvacuater.h"

#include "platform/core/PropertyList.h"
#include "platform/undo/UndoManager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

const QString kProject = QStringLiteral("A1B2.lmq");

void write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class ThemeUndo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        work = dir.path() + QStringLiteral("/work");
        project = work + QLatin1Char('/') + kProject;
        writeTheme("old");
        write(work + QStringLiteral("/AddOnSettingsFile.plist"), "addon-settings");
        // Another project of the add-on that nothing here may touch.
        write(work + QStringLiteral("/Other.lmq/work/docseq.wkx"), "other");
        undoFolder = project + QStringLiteral("/undo/themeUndo_abcdEFG1");
        ASSERT_TRUE(QDir().mkpath(undoFolder));
        undo.setGroupsByEvent(false);
    }
    void TearDown() override { ProjectDataEvacuater::setCopyFileForTesting(nullptr); }

    // The theme-dependent data of a project made from theme `name`.
    void writeTheme(const QByteArray& name)
    {
        write(project + QStringLiteral("/template/theme.xml"), name);
        write(project + QStringLiteral("/cache/PageThumbnail/0.png"), name);
        write(project + QStringLiteral("/work/docseq.wkx"), name);
        write(project + QStringLiteral("/work/wkx/p1.wkx"), name);
        write(project + QStringLiteral("/work/bg/b.png"), name);
        const QVariantMap settings { { QStringLiteral("Theme"), QString::fromLatin1(name) },
                                     { QStringLiteral("PreviewLocation"),
                                       QVariantList { QVariantMap { { QStringLiteral("locationData_isFit"), false },
                                                                    { QStringLiteral("locationData_scale"), 2.5 } } } } };
        ASSERT_TRUE(platform::PropertyList::writeFile(project + QStringLiteral("/work/ProjectSettings.plist"), settings));
    }
    // Which theme each part of the project holds ("" when all agree, else the first disagreement).
    QByteArray themeOf(const QString& root) const
    {
        const QByteArray t = read(root + QStringLiteral("/template/theme.xml"));
        for (const char* part : { "/cache/PageThumbnail/0.png", "/work/docseq.wkx", "/work/wkx/p1.wkx", "/work/bg/b.png" })
            if (read(root + QLatin1String(part)) != t)
                return QByteArray("mixed at ") + part;
        const auto settings = platform::PropertyList::readDictionaryFile(root + QStringLiteral("/work/ProjectSettings.plist"));
        if (!settings || settings->value(QStringLiteral("Theme")).toString().toLatin1() != t)
            return "mixed at settings";
        return t;
    }
    std::shared_ptr<ProjectDataEvacuater> make()
    {
        return std::make_shared<ProjectDataEvacuater>(&undo, work, kProject, undoFolder);
    }
    // The project changed to theme "new" the way the theme dialog does it.
    std::shared_ptr<ProjectDataEvacuater> changeTheme()
    {
        auto evacuater = make();
        EXPECT_EQ(evacuater->evacuate(), 0);
        EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/template")));
        writeTheme("new");
        return evacuater;
    }
    QStringList undoFolders() const
    {
        return QDir(project + QStringLiteral("/undo")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
    void expectOtherProjectsUntouched() const
    {
        EXPECT_EQ(read(work + QStringLiteral("/Other.lmq/work/docseq.wkx")), "other");
        EXPECT_EQ(read(work + QStringLiteral("/AddOnSettingsFile.plist")).isEmpty(), false);
    }
    // The `nth` copy whose source ends with `name` fails with `error`.
    static void failCopiesOf(const QString& name, int nth, int error)
    {
        auto count = std::make_shared<int>(0);
        ProjectDataEvacuater::setCopyFileForTesting([name, nth, error, count](const QString& from, const QString& to,
                                                                               int* err) {
            if (from.endsWith(name) && ++*count == nth) {
                if (err)
                    *err = error;
                return false;
            }
            QDir().mkpath(QFileInfo(to).path());
            if (QFileInfo(from).isDir()) {
                QDir().mkpath(to);
                for (const QString& f : QDir(from).entryList(QDir::Files))
                    QFile::copy(from + QLatin1Char('/') + f, to + QLatin1Char('/') + f);
                return true;
            }
            QFile::remove(to);
            return QFile::copy(from, to);
        });
    }

    QTemporaryDir dir;
    QString work, project, undoFolder;
    platform::UndoManager undo;
};

TEST_F(ThemeUndo, UndoAndRedoAlternateThemesWithOneUndoFolderAndTheAddOnSettingsKept)
{
    std::weak_ptr<ProjectDataEvacuater> alive;
    {
        auto evacuater = changeTheme();
        alive = evacuater;
        EXPECT_EQ(themeOf(undoFolder + QLatin1Char('/') + kProject), "old");
        EXPECT_EQ(read(work + QStringLiteral("/AddOnSettingsFile.plist")), "addon-settings");
    }
    // The undo step alone keeps the evacuater.
    ASSERT_FALSE(alive.expired());
    ASSERT_EQ(themeOf(project), "new");
    for (int round = 0; round < 3; ++round) {
        // Another project changes the add-on's settings meanwhile: undo must not turn that back.
        const QByteArray shared = "addon-settings-" + QByteArray::number(round);
        write(work + QStringLiteral("/AddOnSettingsFile.plist"), shared);
        ASSERT_TRUE(undo.canUndo());
        undo.undo();
        EXPECT_EQ(themeOf(project), "old") << round;
        EXPECT_EQ(themeOf(undoFolder + QLatin1Char('/') + kProject), "new") << round;
        EXPECT_EQ(read(work + QStringLiteral("/AddOnSettingsFile.plist")), shared);
        ASSERT_TRUE(undo.canRedo());
        undo.redo();
        EXPECT_EQ(themeOf(project), "new") << round;
        EXPECT_EQ(themeOf(undoFolder + QLatin1Char('/') + kProject), "old") << round;
        EXPECT_EQ(undoFolders(), QStringList { QStringLiteral("themeUndo_abcdEFG1") }) << round;
        EXPECT_EQ(read(work + QStringLiteral("/AddOnSettingsFile.plist")), shared);
    }
    expectOtherProjectsUntouched();
    // After an undo every page opens fitted, whatever zoom it was saved with.
    undo.undo();
    const auto settings = platform::PropertyList::readDictionaryFile(project + QStringLiteral("/work/ProjectSettings.plist"));
    ASSERT_TRUE(settings);
    const QVariantMap location = settings->value(QStringLiteral("PreviewLocation")).toList().value(0).toMap();
    EXPECT_TRUE(location.value(QStringLiteral("locationData_isFit")).toBool());
    EXPECT_FALSE(location.contains(QStringLiteral("locationData_scale")));
}

TEST_F(ThemeUndo, PushedOffTheUndoStackTheUndoFolderGoes)
{
    undo.setLevelsOfUndo(6);
    changeTheme();
    ASSERT_TRUE(QFileInfo(undoFolder).isDir());
    int counter = 0;
    for (int i = 0; i < 5; ++i)
        undo.registerUndo(&counter, [&counter] { --counter; });
    EXPECT_TRUE(QFileInfo(undoFolder).isDir());
    undo.registerUndo(&counter, [&counter] { --counter; });
    EXPECT_FALSE(QFileInfo::exists(undoFolder));
    EXPECT_EQ(themeOf(project), "new");
}

// Every failing copy of an evacuation leaves the project as it was, registers nothing and
// answers the error number.
TEST_F(ThemeUndo, FailedEvacuationLeavesTheProjectWhole)
{
    struct Case {
        const char* failing;
        int nth;
        int sysError;
        int expected;
    } cases[] = {
        { "ProjectSettings.plist", 1, EACCES, 13 },
        { "docseq.wkx", 1, ENOSPC, 13 },
        { "AddOnSettingsFile.plist", 1, ENOSPC, 28 },
        { "AddOnSettingsFile.plist", 1, EIO, 13 },
        // Copying the add-on's settings back into place after the move: the move is undone.
        { "AddOnSettingsFile.plist", 2, EIO, 13 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.failing) + " #" + std::to_string(c.nth));
        failCopiesOf(QString::fromLatin1(c.failing), c.nth, c.sysError);
        {
            auto evacuater = make();
            EXPECT_EQ(evacuater->evacuate(), c.expected);
            EXPECT_FALSE(undo.canUndo());
        }
        ProjectDataEvacuater::setCopyFileForTesting(nullptr);
        EXPECT_EQ(themeOf(project), "old");
        EXPECT_EQ(read(work + QStringLiteral("/AddOnSettingsFile.plist")), "addon-settings");
        expectOtherProjectsUntouched();
        QDir().mkpath(undoFolder);
    }
}

// A failing copy while undoing leaves both copies where they were (the spent undo step no
// longer deletes the kept data) and never deletes the add-on's work folder.
TEST_F(ThemeUndo, FailedSwapLeavesBothCopiesInPlace)
{
    // The three moves of a swap: aside, project into the undo folder, aside into the project.
    for (int nth : { 1, 2, 3 }) {
        SCOPED_TRACE(nth);
        ASSERT_TRUE(QDir(project).removeRecursively());
        writeTheme("old");
        ASSERT_TRUE(QDir().mkpath(undoFolder));
        int reported = 0;
        changeTheme()->setFailed([&reported](int error) { reported = error; });
        failCopiesOf(QStringLiteral("ProjectSettings.plist"), nth, ENOSPC);
        undo.undo();
        ProjectDataEvacuater::setCopyFileForTesting(nullptr);
        EXPECT_EQ(reported, 13);
        EXPECT_FALSE(undo.canUndo() || undo.canRedo());
        EXPECT_EQ(themeOf(project), "new");
        EXPECT_EQ(themeOf(undoFolder + QLatin1Char('/') + kProject), "old");
        EXPECT_FALSE(QFileInfo::exists(undoFolder + QStringLiteral("_temp")));
        expectOtherProjectsUntouched();
    }
}

TEST_F(ThemeUndo, RollBackAfterAFailedThemeCopyRestoresTheOldThemeWithoutUndoStep)
{
    auto evacuater = make();
    ASSERT_EQ(evacuater->evacuate(), 0);
    // Half of the new theme arrived before the copy failed.
    write(project + QStringLiteral("/template/theme.xml"), "new");
    EXPECT_EQ(evacuater->rollBack(), 0);
    EXPECT_EQ(themeOf(project), "old");
    EXPECT_FALSE(undo.canUndo());
    expectOtherProjectsUntouched();
}

} // namespace
