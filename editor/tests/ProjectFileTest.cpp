// Project folders of an add-on on a real temporary data root: creating, listing, renaming,
// duplicating, copying in and deleting, and the deletion liaison of an uninstalled theme.
#include "editor/project/ProjectDeletionExecBase.h"
#include "editor/project/ProjectFileController.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/tests/EditorFixtures.h"

#include "platform/core/PropertyList.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using edittest::AddOnFixture;
using edittest::AlertAnswerer;

// Seconds since 2001 as a clock the test sets; each reading may be repeated.
struct FrozenClock {
    // The lambda and `now` share one double on the heap, so a test moves time by writing to
    // `*now`, and the installed function stays valid wherever it has been copied to.
    explicit FrozenClock(double start)
    {
        auto seconds = std::make_shared<double>(start);
        now = seconds;
        ProjectFileManager::setClockForTesting([seconds] { return *seconds; });
    }
    // The clock is set through a static function and so outlives any one manager. An empty
    // function is put back here, or the next test would still read this one's time.
    ~FrozenClock() { ProjectFileManager::setClockForTesting({}); }
    std::shared_ptr<double> now;
};

// Builds a project folder by hand, without the manager, so a test can also make folders the
// manager itself would not. An invalid `name` leaves the key out of the property list, and a
// number such as 42 is written as a number. A failed assertion here ends this helper but not the
// test that called it.
void writeProject(const QString& work, const QString& identifier, const QVariant& name)
{
    const QString folder = work + QLatin1Char('/') + identifier + QStringLiteral(".lmq");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/work")));
    QVariantMap plist;
    if (name.isValid())
        plist.insert(QStringLiteral("ProjectName"), name);
    // Written plainly: a thousand of them must not wait for the disk.
    ASSERT_TRUE(testsupport::writeFile(folder + QStringLiteral("/ProjectIdentifier.plist"),
                                       *platform::PropertyList::toData(plist)));
}

// Compares projects by name, sorted, so that no test depends on the order in which the work folder
// is read.
QStringList namesOf(ProjectFileManager& manager)
{
    QStringList names;
    for (const auto& project : manager.enumProjectIds())
        names << project->projectName();
    names.sort();
    return names;
}

TEST(ProjectFileManager, CreateRenameDuplicateAndDelete)
{
    AddOnFixture addOn;
    // A quarter is exact in binary, so the fifteen decimals expected in the identifier below come
    // out as 25 followed by zeros and not as a rounded neighbour.
    FrozenClock clock(345678901.25);
    ProjectFileManager manager(&addOn.main);

    const auto first = manager.prepareNewProject(true);
    ASSERT_TRUE(first);
    // The identifier is the add-on's name, an underscore and the clock reading with fifteen digits
    // on each side of the point: 345678901 has nine digits, so six zeros stand before it.
    EXPECT_EQ(first->identifier(), QStringLiteral("CalendarPrint_000000345678901.250000000000000"));
    EXPECT_EQ(first->projectName(), QStringLiteral("Project 1"));
    const QString folder = addOn.work() + QStringLiteral("/CalendarPrint_000000345678901.250000000000000.lmq");
    for (const char* sub : { "work/srcimage", "work/faceimage", "work/wkx", "work/bg", "cache/ImageSlot",
                             "cache/PictureThumbnail", "cache/PageThumbnail" })
        EXPECT_TRUE(QFileInfo(folder + QLatin1Char('/') + QLatin1String(sub)).isDir()) << sub;
    EXPECT_EQ(platform::PropertyList::readDictionaryFile(folder + QStringLiteral("/ProjectIdentifier.plist"))
                  ->value(QStringLiteral("ProjectName")),
              QStringLiteral("Project 1"));
    // The current project is not changed by creating one.
    EXPECT_TRUE(manager.currentIdentifier().isNull());

    // A request within the same clock reading sees the first folder and waits for a later one.
    int readings = 0;
    // The first two readings give .25, whose folder exists by now, and from the third on they give
    // .75, so the second identifier must end in .75. The lambda refers to the local counter and is
    // replaced a few lines further down, before that counter goes out of scope.
    ProjectFileManager::setClockForTesting([&readings] { return 345678901.25 + (readings++ < 2 ? 0 : 0.5); });
    const auto second = manager.prepareNewProject(false);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->identifier(), QStringLiteral("CalendarPrint_000000345678901.750000000000000"));
    // With `false` the project is only named: it has an identifier and a default name, but no
    // folder on disk.
    EXPECT_FALSE(QFileInfo::exists(manager.lmqPathFromProjectId(second->identifier())));
    *clock.now = 400000000;
    // The counting lambda has displaced the clock's own function, so writing to `*clock.now` would
    // have no effect until a function reading that double is installed again.
    ProjectFileManager::setClockForTesting([now = clock.now] { return *now; });

    ASSERT_TRUE(manager.loadProject(first->identifier()));
    ASSERT_TRUE(manager.renameCurrentProject(QStringLiteral("Holiday")));
    ASSERT_TRUE(testsupport::writeFile(manager.pathAddOnXPrintWorkXPrintLmqWorkSrcimage() + QStringLiteral("/a.jpg"),
                                       "photo"));

    // The duplicate keeps the files, gets a new identifier and the first free default name;
    // the original stays current.
    const auto copy = manager.duplicateCurrentProject(false);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->identifier(), first->identifier());
    // The rename to "Holiday" has freed "Project 1", and the second project never had a folder, so
    // the first default name is available again.
    EXPECT_EQ(copy->projectName(), QStringLiteral("Project 1"));
    EXPECT_EQ(testsupport::readFile(manager.lmqPathFromProjectId(copy->identifier())
                                    + QStringLiteral("/work/srcimage/a.jpg")),
              QByteArray("photo"));
    EXPECT_EQ(manager.currentIdentifier(), first->identifier());
    EXPECT_EQ(namesOf(manager), (QStringList { "Holiday", "Project 1" }));

    EXPECT_TRUE(manager.deleteCurrentProject());
    // The folder goes as a whole, with the photo inside it, while the duplicate made from it stays
    // listed.
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(manager.currentIdentifier().isNull());
    EXPECT_EQ(namesOf(manager), (QStringList { "Project 1" }));
    // Nothing current: nothing removed, and that is not reported as done.
    EXPECT_FALSE(manager.deleteCurrentProject());
}

TEST(ProjectFileManager, ListsOnlyLoadableProjectFolders)
{
    AddOnFixture addOn;
    ProjectFileManager manager(&addOn.main);
    writeProject(addOn.work(), QStringLiteral("good"), QStringLiteral("Good"));
    writeProject(addOn.work(), QStringLiteral("upper"), QStringLiteral("Upper"));
    // The extension is compared with its case: this folder holds a good property list and still
    // drops out of the listing once it ends in ".LMQ".
    QDir().rename(addOn.work() + QStringLiteral("/upper.lmq"), addOn.work() + QStringLiteral("/upper.LMQ"));
    writeProject(addOn.work(), QStringLiteral("nameless"), QVariant());
    // A name must be text. The number 42 is a valid property list value, but it does not make the
    // project loadable.
    writeProject(addOn.work(), QStringLiteral("numbered"), 42);
    ASSERT_TRUE(QDir().mkpath(addOn.work() + QStringLiteral("/empty.lmq")));
    ASSERT_TRUE(testsupport::writeFile(addOn.work() + QStringLiteral("/file.lmq"), "x"));

    EXPECT_EQ(namesOf(manager), (QStringList { "Good" }));
    EXPECT_FALSE(manager.loadProject(QStringLiteral("empty")));
    EXPECT_FALSE(manager.loadProject(QStringLiteral("nameless")));
    // Identifiers from outside name an entry of the work folder, nothing else.
    EXPECT_FALSE(manager.loadProject(QStringLiteral("../work/good")));
    EXPECT_FALSE(manager.loadProject(QStringLiteral("..")));

    // A loaded folder is not read again.
    ASSERT_TRUE(manager.loadProject(QStringLiteral("good")));
    // Writes over the property list on disk while the project is loaded. The name must stay
    // "Good", which shows that the second load answers from what the manager already holds.
    writeProject(addOn.work(), QStringLiteral("good"), QStringLiteral("Changed"));
    EXPECT_TRUE(manager.loadProject(QStringLiteral("good")));
    EXPECT_EQ(manager.currentProjectId()->projectName(), QStringLiteral("Good"));
}

TEST(ProjectFileManager, DefaultNamesFillGapsAndTheLimitIsAThousand)
{
    AddOnFixture addOn;
    ProjectFileManager manager(&addOn.main);
    writeProject(addOn.work(), QStringLiteral("a"), QStringLiteral("Project 1"));
    writeProject(addOn.work(), QStringLiteral("b"), QStringLiteral("Project 3"));
    // Names 1 and 3 are taken, so the gap at 2 is filled before 4 is considered. With `false` no
    // folder is made, and the count that the loop below builds on stays at two.
    const auto gap = manager.prepareNewProject(false);
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->projectName(), QStringLiteral("Project 2"));

    // With a limit of 1000, `i` runs from 2 to 998, which makes 997 folders. Together with "a" and
    // "b" that is 999, leaving room for exactly one more. The names "P2", "P3" and so on cannot be
    // mistaken for the default "Project 2".
    for (int i = 2; i < ProjectFileManager::kMaxProjectCount - 1; ++i)
        writeProject(addOn.work(), QStringLiteral("p%1").arg(i), QStringLiteral("P%1").arg(i));
    ASSERT_EQ(manager.enumProjectIds().size(), 999);
    AlertAnswerer alerts;
    // The thousandth project is still allowed and raises no alert. It has to be created on disk,
    // since the refusal that follows depends on the folders that are there.
    ASSERT_TRUE(manager.prepareNewProject(true));
    EXPECT_TRUE(alerts.texts.isEmpty());
    EXPECT_FALSE(manager.prepareNewProject(true));
    ASSERT_EQ(alerts.texts.size(), 1);
    // The alert has to tell the user the limit itself, so the number is looked for in its text.
    EXPECT_TRUE(alerts.texts.front().contains(QStringLiteral("1000"))) << alerts.texts.front().toStdString();
    // Without a dialog the refusal is silent.
    EXPECT_FALSE(manager.prepareNewProject(false, false));
    EXPECT_EQ(alerts.texts.size(), 1);
}

TEST(ProjectFileManager, CopyInReplacesTheProjectOnlyWithAWholeCopy)
{
    AddOnFixture addOn;
    ProjectFileManager manager(&addOn.main);
    writeProject(addOn.work(), QStringLiteral("current"), QStringLiteral("Current"));
    // `copyProject` writes into the current project, so one must be loaded before any of the calls
    // below means anything.
    ASSERT_TRUE(manager.loadProject(QStringLiteral("current")));
    const QString project = manager.pathAddOnXPrintWorkXPrintLmq();
    // This file serves both halves of the test: it must survive each refused copy, and it must be
    // gone after the accepted one.
    ASSERT_TRUE(testsupport::writeFile(project + QStringLiteral("/work/old.txt"), "old"));

    // Not a work of the project layout, or the project itself: refused, nothing touched.
    const QString notAWork = addOn.home.file(QStringLiteral("loose"));
    ASSERT_TRUE(testsupport::writeFile(notAWork + QStringLiteral("/x.txt"), "x"));
    EXPECT_FALSE(manager.copyProject(notAWork));
    EXPECT_FALSE(manager.copyProject(addOn.home.file(QStringLiteral("missing"))));
    // With the project as its own source, replacing the target would destroy what is being copied,
    // so the call has to refuse before it touches anything.
    EXPECT_FALSE(manager.copyProject(project));
    EXPECT_EQ(testsupport::readFile(project + QStringLiteral("/work/old.txt")), QByteArray("old"));

    const QString finished = addOn.home.file(QStringLiteral("finished"));
    ASSERT_TRUE(testsupport::writeFile(finished + QStringLiteral("/work/new.txt"), "new"));
    ASSERT_TRUE(testsupport::writeFile(finished + QStringLiteral("/ProjectIdentifier.plist"),
                                       *platform::PropertyList::toData(QVariantMap { { "ProjectName", "Work" } })));
    EXPECT_TRUE(manager.copyProject(finished));
    // The copy replaces the project's content and does not merge into it: a file that the source
    // lacks disappears.
    EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/work/old.txt")));
    EXPECT_EQ(testsupport::readFile(project + QStringLiteral("/work/new.txt")), QByteArray("new"));
    // Neither the source nor `writeProject` makes this cache folder, so the copy has to complete
    // the folder layout itself.
    EXPECT_TRUE(QFileInfo(project + QStringLiteral("/cache/PageThumbnail")).isDir());
    // The source is copied and not moved, so the finished work stays where it was.
    EXPECT_TRUE(QFileInfo::exists(finished + QStringLiteral("/work/new.txt")));
}

TEST(ProjectFileManager, UndoFoldersAndDataRoots)
{
    AddOnFixture addOn;
    ProjectFileManager manager(&addOn.main);
    // An undo folder lies inside the current project. With none loaded there is no place for it,
    // and the answer is an empty path.
    EXPECT_TRUE(manager.createUndoFolder(QStringLiteral("theme_")).isEmpty());
    writeProject(addOn.work(), QStringLiteral("p"), QStringLiteral("P"));
    ASSERT_TRUE(manager.loadProject(QStringLiteral("p")));
    // A file in the place of the undo folder goes.
    ASSERT_TRUE(testsupport::writeFile(manager.pathAddOnXPrintWorkXPrintLmqUndo(), "x"));
    const QString a = manager.createUndoFolder(QStringLiteral("theme_"));
    const QString b = manager.createUndoFolder(QStringLiteral("theme_"));
    EXPECT_TRUE(QFileInfo(a).isDir());
    EXPECT_TRUE(QFileInfo(b).isDir());
    EXPECT_NE(a, b);
    EXPECT_EQ(QFileInfo(a).path(), manager.pathAddOnXPrintWorkXPrintLmqUndo());
    // Six characters of the prefix "theme_" and eight that the manager adds make 14. The added
    // part is what keeps two calls with one prefix apart.
    EXPECT_EQ(QFileInfo(a).fileName().size(), 6 + 8);

    // A failed preferences query keeps the roots; a changed preference is taken at the reset.
    addOn.host.preferencesFail = true;
    manager.resetDataRoot();
    EXPECT_EQ(manager.pathAddOn(), addOn.host.dataRoot);
    addOn.host.preferencesFail = false;
    addOn.host.dataRoot = addOn.home.file(QStringLiteral("moved"));
    manager.resetDataRoot();
    EXPECT_EQ(manager.pathAddOnXPrintWork(), addOn.work());
}

// The deletion liaison of an uninstalled theme.
class ProjectDeletion : public ::testing::Test {
protected:
    // Makes a project that the deletion can match to a theme. `theme.xml` refers to
    // `themeExInfo.xml`, and the theme's identifier stands in the second file, so both must be
    // present. The project is also entered among the host's nodes, because a folder whose node
    // cannot be removed is kept.
    void writeThemedProject(const QString& identifier, const QString& themeId)
    {
        writeProject(addOn.work(), identifier, identifier);
        const QString templ = addOn.work() + QLatin1Char('/') + identifier + QStringLiteral(".lmq/template");
        ASSERT_TRUE(testsupport::writeFile(templ + QStringLiteral("/theme.xml"), R"x(<?xml version="1.0"?>
<theme><type category="Calendar" subCategory="CA_Basic"/><info thumbnail="t.png" exInfo="themeExInfo.xml"/>
<paperSizeInfo><region regionName="JP"><paperSizeList/></region><region regionName="Other"><paperSizeList/></region></paperSizeInfo>
</theme>)x"));
        ASSERT_TRUE(testsupport::writeFile(templ + QStringLiteral("/themeExInfo.xml"),
                                           QStringLiteral("<themeExInfo><themeId id=\"%1\"/></themeExInfo>").arg(themeId).toUtf8()));
        addOn.host.nodes.insert(identifier);
    }
    bool exists(const QString& entry) const { return QFileInfo::exists(addOn.work() + QLatin1Char('/') + entry); }

    AddOnFixture addOn;
};

TEST_F(ProjectDeletion, DeletesTheThemesProjectsAndNothingElse)
{
    writeThemedProject(QStringLiteral("one"), QStringLiteral("T1"));
    writeThemedProject(QStringLiteral("two"), QStringLiteral("T2"));
    writeThemedProject(QStringLiteral("three"), QStringLiteral("T1"));
    writeThemedProject(QStringLiteral("untracked"), QStringLiteral("T1"));
    addOn.host.nodes.remove(QStringLiteral("untracked"));
    // A damaged project still holds the user's photographs; a stray file is not ours to judge.
    writeProject(addOn.work(), QStringLiteral("damaged"), QVariant());
    ASSERT_TRUE(testsupport::writeFile(addOn.work() + QStringLiteral("/stray.lmq"), "x"));

    ProjectDeletionExecBase deletion;
    deletion.setPrintMain(&addOn.main);
    // The liaison passes a list whose first entry is a map holding the theme's identifier under
    // "theme".
    const QVariantList params { QVariantMap { { "theme", "T1" } } };
    EXPECT_EQ(deletion.setLiaisonParameters(QStringLiteral("PhotoBookPrintDelete"), nullptr, params),
              kStatusInvalidArgument);
    EXPECT_EQ(deletion.setLiaisonParameters(QStringLiteral("CalendarPrintDelete"), &addOn.host, params),
              kStatusInvalidArgument);
    EXPECT_EQ(deletion.setLiaisonParameters(QStringLiteral("CalendarPrintDelete"), nullptr, {}), kStatusInvalidArgument);
    // The refusals above were another add-on's action name, a second argument that is not null,
    // and an empty list. The same object still accepts a correct request after them.
    ASSERT_EQ(deletion.setLiaisonParameters(QStringLiteral("CalendarPrintDelete"), nullptr, params), kStatusOK);

    // Not initialised, or without a window: nothing is deleted.
    QWidget window;
    // The order that works is `setPrintMain`, `setLiaisonParameters`, `initialize`, `execAddOn`
    // with a window, then `unInitialize`. This call comes before `initialize` and so must fail
    // without deleting.
    EXPECT_NE(deletion.execAddOn(&window), kStatusOK);
    deletion.initialize();
    EXPECT_NE(deletion.execAddOn(nullptr), kStatusOK);
    EXPECT_TRUE(exists(QStringLiteral("one.lmq")));

    EXPECT_EQ(deletion.execAddOn(&window), kStatusOK);
    deletion.unInitialize();
    EXPECT_FALSE(exists(QStringLiteral("one.lmq")));
    EXPECT_FALSE(exists(QStringLiteral("three.lmq")));
    EXPECT_TRUE(exists(QStringLiteral("two.lmq")));
    // Its node could not be removed: the folder stays, so the tree and the disk agree.
    EXPECT_TRUE(exists(QStringLiteral("untracked.lmq")));
    EXPECT_TRUE(exists(QStringLiteral("damaged.lmq")));
    EXPECT_TRUE(exists(QStringLiteral("stray.lmq")));
    // Sorted, because the order in which the projects are visited is not part of what is tested.
    // "untracked" must be missing from this list just as its folder must still be on disk.
    QStringList deleted = addOn.host.deletedNodes;
    deleted.sort();
    EXPECT_EQ(deleted, (QStringList { "one", "three" }));
}

TEST_F(ProjectDeletion, WithoutAThemeNothingIsDeleted)
{
    writeThemedProject(QStringLiteral("one"), QStringLiteral("T1"));
    // A damaged project yields no theme identifier, and this request has none either. The two
    // absences must not count as a match, or the user's photographs would be deleted.
    writeProject(addOn.work(), QStringLiteral("damaged"), QVariant());
    ProjectDeletionExecBase deletion;
    deletion.setPrintMain(&addOn.main);
    ASSERT_EQ(deletion.setLiaisonParameters(QStringLiteral("CalendarPrintDelete"), nullptr, { QVariantMap() }),
              kStatusOK);
    deletion.initialize();
    QWidget window;
    // A request without a theme succeeds with nothing to do, unlike an empty parameter list, which
    // is refused when the parameters are set.
    EXPECT_EQ(deletion.execAddOn(&window), kStatusOK);
    deletion.unInitialize();
    EXPECT_TRUE(exists(QStringLiteral("one.lmq")));
    EXPECT_TRUE(exists(QStringLiteral("damaged.lmq")));
    EXPECT_TRUE(addOn.host.deletedNodes.isEmpty());
}

} // namespace
