// Folder nodes and the folder commands on real folders of a private home with a real catalog:
// children read on expansion and folded back when gone, the leaf rules, selecting by path, New
// Folder naming, renames (a change of case onto another folder is refused), delete to the
// Trash, copy and paste (never into itself; into its own folder it duplicates; a replace
// copies first and trashes the replaced folder), and a move onto its own folder that deletes
// nothing.
#include "app/tests/TreeFixture.h"

#include "app/tree/FolderNodeBuilder.h"
#include "app/tree/GlobalMenuPasteboard.h"
#include "app/tree/TreeFolderWorker.h"

#include "catalog/db/CORVEXHelper.h"
#include "catalog/objects/CorvexObject.h"
#include "common/settings/PreferenceSettings.h"
#include "common/settings/ViewSettings.h"

#include "platform/testsupport/PrivateVolume.h"
#include "platform/testsupport/TestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>

#include <gmock/gmock.h>

#include <sys/mount.h>
#include <unistd.h>

namespace {

class TreeFolderTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        for (const char* folder : { "lib/Photos/2023", "lib/Photos/2024/Trip", "lib/Photos/.hidden", "lib/OnlyHidden/.cache",
                                    "lib/Bundle/x.app/Contents", "lib/Empty", "lib/img10", "lib/img2", "catalog" })
            ASSERT_TRUE(QDir().mkpath(path(folder)));
        m_helper = CORVEXHelper::instance();
        m_helper->setThumbnailFolderPath(path("catalog"));
        m_helper->initializeDBWithPath(path("catalog/imgdata"));
        ASSERT_TRUE(m_helper->isCatalogOpen());
        m_preferences = std::make_unique<PreferenceSettings>();
        auto view = std::make_shared<ViewSettings>();
        view->setManagedFolderArray({ path("lib") });
        view->setRegisterAnalysisInformationToDB(false);
        view->setUseFaceDetection(false);
        m_preferences->setViewSettings(view);
        m_helper->setPreferenceSettings(m_preferences.get());
        writeDefaults({ QVariantMap { { "NodeId", "RootDirectory" }, { "Priority", 0 } } });
        tree->createGlobalMenu();
    }
    void TearDown() override
    {
        TreeFixture::TearDown();
        QGuiApplication::clipboard()->clear();
        EXPECT_EQ(m_helper->stopNestCount(), 0) << "registration left paused";
        m_helper->terminateDB();
        CORVEXHelper::terminate();
    }

    QString photo(const QString& relative, int shade = 120)
    {
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(QColor(shade, 90, 255 - shade));
        EXPECT_TRUE(image.save(path(relative), "JPEG"));
        CorvexObjectList files;
        EXPECT_EQ(m_helper->registerFileObjectsFromPathArray({ path(relative) }, &files), 0u);
        return path(relative);
    }
    bool catalogued(const QString& relative) const
    {
        CorvexObjectPtr file;
        return m_helper->getFileObjectFromPath(path(relative), &file) == 0 && file;
    }
    QModelIndex itemAt(const QString& relative)
    {
        EXPECT_TRUE(tree->selectPathFinderTree(path(relative), false)) << relative.toStdString();
        return tree->currentItem();
    }
    QStringList childNames(const QModelIndex& item) const
    {
        QStringList names;
        for (int row = 0; row < model()->rowCount(item); ++row)
            names << model()->nodeAt(model()->index(row, 0, item))->displayName()
                    + (model()->nodeAt(model()->index(row, 0, item))->isLeaf() ? "" : "+");
        return names;
    }
    QStringList trashed() const
    {
        return QDir(m_home.file("data/Trash/files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
    void copyToClipboard(const QString& relative)
    {
        tree->selectPathFinderTree(path(relative), false);
        tree->menuCopy(nullptr);
    }
    // Types the name into the row's field and ends the edit.
    void renameItem(const QModelIndex& item, const QString& name)
    {
        outline()->editColumn(item);
        auto* field = qobject_cast<QLineEdit*>(outline()->indexWidget(item));
        ASSERT_TRUE(field);
        field->setText(name);
        outline()->endEditing();
    }
    void rename(const QString& relative, const QString& name) { renameItem(itemAt(relative), name); }

    CORVEXHelper* m_helper = nullptr;
    std::unique_ptr<PreferenceSettings> m_preferences;
};

} // namespace

TEST_F(TreeFolderTest, ChildrenAreReadOnEveryExpansionWithTheirTriangles)
{
    const QModelIndex lib = itemAt("lib");
    outline()->expandItem(lib);
    // Hidden folders and packages do not count; names sort by their numbers.
    EXPECT_EQ(childNames(lib), (QStringList { "Bundle", "Empty", "img2", "img10", "OnlyHidden", "Photos+" }));
    const QPersistentModelIndex photos(itemAt("lib/Photos"));
    outline()->expandItem(photos);
    EXPECT_EQ(childNames(photos), (QStringList { "2023", "2024+" }));
    // A folder whose only sub-folder is empty shows that sub-folder as a leaf.
    const QModelIndex year = itemAt("lib/Photos/2024");
    outline()->expandItem(year);
    EXPECT_EQ(childNames(year), (QStringList { "Trip" }));

    // Never cached: a folder made on disk shows at the next expansion, one deleted goes.
    outline()->collapseItem(photos);
    ASSERT_TRUE(QDir().mkpath(path("lib/Photos/2025")));
    ASSERT_TRUE(QDir(path("lib/Photos/2023")).removeRecursively());
    outline()->expandItem(photos);
    EXPECT_EQ(childNames(photos), (QStringList { "2024+", "2025" }));

    // A folder whose sub-folders were deleted on disk shows none and closes again, without
    // its triangle.
    outline()->collapseItem(photos);
    ASSERT_TRUE(QDir(path("lib/Photos/2024")).removeRecursively());
    ASSERT_TRUE(QDir(path("lib/Photos/2025")).removeRecursively());
    outline()->expandItem(photos);
    EXPECT_FALSE(outline()->isExpanded(photos));
    EXPECT_TRUE(model()->nodeAt(photos)->isLeaf());
    EXPECT_FALSE(tree->selectPathFinderTree(path("lib/Photos/.hidden"), false)) << "a hidden folder is not in the tree";
    EXPECT_FALSE(tree->selectPathFinderTree(path("lib/Nowhere"), false));
}

// A folder the library keeps out of, shown only as the way to a folder asked for by name, has a
// triangle only for that way: its other, ordinary sub-folders do not count.
TEST_F(TreeFolderTest, AKeptOutFolderOnTheWayHasATriangleOnlyForTheWay)
{
    for (const char* folder : { "lib/Way/.open/asked", "lib/Way/.shut/other", "lib/Way/.plain/x" })
        ASSERT_TRUE(QDir().mkpath(path(folder)));
    FolderNodeBuilder::showAskedFolder(path("lib/Way/.open/asked"));
    FolderNodeBuilder::showAskedFolder(path("lib/Way/.shut/gone"));
    QStringList names;
    for (const DirectoryInfoPtr& node : FolderNodeBuilder::createSubDirectoryNodes(path("lib/Way")))
        names << node->displayName() + (node->isLeaf() ? "" : "+");
    EXPECT_EQ(names, (QStringList { ".open+", ".shut" }));
}

// The one column is as wide as the widest shown name: it widens for a longer name and comes
// back when the name is short again.
TEST_F(TreeFolderTest, TheColumnFollowsTheNamesShown)
{
    DirectoryInfo* node = model()->nodeAt(itemAt("lib/Photos"));
    ASSERT_TRUE(node);
    const QString name = node->displayName();
    tree->showHideHorizontalScroller();
    const int before = outline()->header()->sectionSize(0);
    node->setDisplayName(QString(200, QLatin1Char('W')));
    tree->showHideHorizontalScroller();
    EXPECT_GT(outline()->header()->sectionSize(0), before + 500);
    node->setDisplayName(name);
    tree->showHideHorizontalScroller();
    EXPECT_EQ(outline()->header()->sectionSize(0), before);
}

TEST_F(TreeFolderTest, CollapsingAroundTheSelectionSelectsTheFolderOnce)
{
    const QPersistentModelIndex lib(itemAt("lib"));
    ASSERT_TRUE(tree->selectPathFinderTree(path("lib/Photos/2024/Trip"), true));
    host.shownFolders.clear();
    outline()->collapseItem(lib);
    EXPECT_EQ(tree->currentNode()->fullName(), path("lib"));
    EXPECT_EQ(host.shownFolders, QStringList { path("lib") }) << "the rule's choice, shown once";
    EXPECT_FALSE(outline()->isExpanded(lib));
}

TEST_F(TreeFolderTest, NewFolderTakesTheNextFreeNameAndOpensItForEditing)
{
    ASSERT_TRUE(QDir().mkpath(path("lib/Empty/untitled folder")));
    ASSERT_TRUE(QDir().mkpath(path("lib/Empty/untitled folder2")));
    itemAt("lib/Empty");
    tree->menuNewFolder(nullptr);
    EXPECT_TRUE(QFileInfo(path("lib/Empty/untitled folder3")).isDir());
    EXPECT_EQ(tree->currentNode()->fullName(), path("lib/Empty/untitled folder3"));
    EXPECT_TRUE(outline()->isEditing());
    EXPECT_EQ(outline()->displayName(), "untitled folder3");
    // The edit pauses the catalog's background registration until it ends.
    EXPECT_GT(m_helper->stopNestCount(), 0);
    outline()->endEditing();
    EXPECT_EQ(m_helper->stopNestCount(), 0);
}

// A folder in which no folder can be made (on a volume turned read-only) greys New Folder with
// the reason where it is pointed at; New Folder by its key says the reason, not the bare
// "could not be completed". Read-only mounts, not modes: the tests may run as root.
TEST_F(TreeFolderTest, NewFolderWhereNoneCanBeMadeIsGreyedAndSaysWhy)
{
    QString why;
    std::optional<testsupport::PrivateVolume> volume = testsupport::PrivateVolume::make(path("lib/Card"), &why);
    if (!volume)
        GTEST_SKIP() << "no second volume: " << why.toStdString();
    ASSERT_TRUE(QDir().mkpath(path("lib/Card/Trip")));
    QAction* newFolder = tree->menuItemWithTag(TreeFolderWorker::kTagNewFolder);
    tree->setContextMenuItem(itemAt("lib/Card/Trip"));
    tree->validateMenu();
    EXPECT_TRUE(newFolder->isEnabled());
    EXPECT_TRUE(newFolder->statusTip().isEmpty());

    ASSERT_TRUE(volume->setReadOnly(true, &why)) << why.toStdString();
    tree->validateMenu();
    EXPECT_FALSE(newFolder->isEnabled());
    EXPECT_THAT(newFolder->toolTip().toStdString(), testing::HasSubstr("cannot be written to"));
    tree->menuNewFolder(nullptr);
    ASSERT_EQ(host.textMessages.size(), 1);
    EXPECT_THAT(host.textMessages.first().toStdString(), testing::HasSubstr("“Trip”"));
    EXPECT_TRUE(host.errnoMessages.isEmpty()) << "the bare \"could not be completed\"";
    EXPECT_EQ(QDir(path("lib/Card/Trip")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    ASSERT_TRUE(volume->setReadOnly(false, &why)) << why.toStdString();
}

// A folder whose name cannot change (the volume itself, a folder on a volume turned read-only)
// greys Rename with the reason where it is pointed at, as New Folder is; F2 says the reason
// and opens no field, instead of "The name could not be changed." after the typing. Read-only
// mounts, not modes: the tests may run as root.
TEST_F(TreeFolderTest, RenameWhereTheNameCannotChangeIsGreyedAndSaysWhy)
{
    QString why;
    std::optional<testsupport::PrivateVolume> volume = testsupport::PrivateVolume::make(path("lib/Card"), &why);
    if (!volume)
        GTEST_SKIP() << "no second volume: " << why.toStdString();
    ASSERT_TRUE(QDir().mkpath(path("lib/Card/Trip")));
    QAction* rename = tree->menuItemWithTag(TreeFolderWorker::kTagRename);
    const auto menuFor = [&](const char* relative) {
        tree->setContextMenuItem(itemAt(relative));
        tree->validateMenu();
        return rename->isEnabled() ? QStringLiteral("enabled") : rename->statusTip();
    };
    EXPECT_EQ(menuFor("lib/Card/Trip"), "enabled");
    EXPECT_TRUE(rename->statusTip().isEmpty());
    EXPECT_THAT(menuFor("lib/Card").toStdString(), testing::HasSubstr("is a volume"));

    ASSERT_TRUE(volume->setReadOnly(true, &why)) << why.toStdString();
    EXPECT_THAT(menuFor("lib/Card/Trip").toStdString(), testing::HasSubstr("on a volume that cannot be written to"));
    EXPECT_EQ(rename->toolTip(), rename->statusTip());
    itemAt("lib/Card/Trip");
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(outline(), &f2);
    EXPECT_FALSE(outline()->isEditing()) << "a field opened for a name that cannot be taken";
    EXPECT_TRUE(host.messages.isEmpty());
    ASSERT_EQ(host.textMessages.size(), 1);
    EXPECT_THAT(host.textMessages.first().toStdString(), testing::HasSubstr("“Trip” cannot be renamed"));
    ASSERT_TRUE(volume->setReadOnly(false, &why)) << why.toStdString();
    EXPECT_EQ(menuFor("lib/Card/Trip"), "enabled");
}

TEST_F(TreeFolderTest, RenamesChangeTheFolderAndItsRecordsOrNothing)
{
    ASSERT_TRUE(QDir().mkpath(path("lib/Case/Alpha")));
    ASSERT_TRUE(QDir().mkpath(path("lib/Case/alpha")));
    ASSERT_TRUE(QDir().mkpath(path("lib/Case/Beta")));
    photo("lib/Case/alpha/x.jpg");
    photo("lib/Case/Beta/y.jpg");

    // A change of case onto another folder's name: refused, both folders stay.
    rename("lib/Case/alpha", "Alpha");
    EXPECT_EQ(host.messages, QList<qint32> { TreeViewController::kMessageRenameExists });
    EXPECT_TRUE(QFile::exists(path("lib/Case/alpha/x.jpg")));
    EXPECT_TRUE(QFileInfo(path("lib/Case/Alpha")).isDir());
    EXPECT_EQ(tree->currentNode()->displayName(), "alpha");

    // Empty, the same name, a name beginning with ".": nothing happens.
    host.messages.clear();
    rename("lib/Case/Beta", "");
    rename("lib/Case/Beta", "Beta");
    EXPECT_TRUE(host.messages.isEmpty());
    rename("lib/Case/Beta", ".Beta");
    EXPECT_EQ(host.messages, QList<qint32> { TreeViewController::kMessageInvalidFolderName });
    EXPECT_TRUE(QFileInfo(path("lib/Case/Beta")).isDir());

    // A change of case alone, and its records follow; the renamed folder stays selected.
    host.messages.clear();
    rename("lib/Case/Beta", "BETA");
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_TRUE(QFileInfo(path("lib/Case/BETA")).isDir());
    EXPECT_FALSE(QFileInfo(path("lib/Case/Beta")).exists());
    EXPECT_TRUE(catalogued("lib/Case/BETA/y.jpg"));
    EXPECT_FALSE(catalogued("lib/Case/Beta/y.jpg"));
    EXPECT_EQ(tree->currentNode()->fullName(), path("lib/Case/BETA"));

    // Renaming a folder while something inside it is selected selects its parent.
    ASSERT_TRUE(QDir().mkpath(path("lib/Case/BETA/inner")));
    const QPersistentModelIndex beta(itemAt("lib/Case/BETA"));
    ASSERT_TRUE(tree->selectPathFinderTree(path("lib/Case/BETA/inner"), false));
    renameItem(beta, "Gamma");
    EXPECT_TRUE(QFileInfo(path("lib/Case/Gamma/inner")).isDir());
    EXPECT_EQ(tree->currentNode()->fullName(), path("lib/Case"));
}

TEST_F(TreeFolderTest, DeleteMovesTheFolderToTheTrashAndOutOfTheCatalog)
{
    photo("lib/Photos/2023/a.jpg");
    const QPersistentModelIndex photos(itemAt("lib/Photos"));
    itemAt("lib/Photos/2023");
    host.messageAnswers = { 0 };
    tree->menuDelete(nullptr);
    EXPECT_EQ(host.messages, QList<qint32> { TreeViewController::kMessageWantToDelete });
    EXPECT_TRUE(QFile::exists(path("lib/Photos/2023/a.jpg"))) << "No keeps the folder";

    tree->menuDelete(nullptr);
    EXPECT_FALSE(QFileInfo::exists(path("lib/Photos/2023")));
    EXPECT_EQ(trashed(), QStringList { "2023" });
    EXPECT_TRUE(QFile::exists(m_home.file("data/Trash/files/2023/a.jpg")));
    EXPECT_TRUE(QFile::exists(m_home.file("data/Trash/info/2023.trashinfo")));
    EXPECT_FALSE(catalogued("lib/Photos/2023/a.jpg"));
    EXPECT_EQ(childNames(photos), QStringList { "2024+" });
    EXPECT_EQ(tree->currentNode()->fullName(), path("lib/Photos/2024")) << "the neighbour is selected";

    // The last sub-folder gone, the parent loses its triangle.
    tree->menuDelete(nullptr);
    EXPECT_TRUE(model()->nodeAt(photos)->isLeaf());
    EXPECT_TRUE(host.errnoMessages.isEmpty());
}

// The shown folder goes to the Trash: the folder the tree selects instead is the one shown, also
// when it held the trashed one (once the trashed row is gone it may be the current row already).
TEST_F(TreeFolderTest, TrashingTheShownFolderShowsTheFolderSelectedInstead)
{
    ASSERT_TRUE(QDir().mkpath(path("lib/Photos/2024/Trip/Day1")));
    const struct {
        const char* shown;
        const char* then;
    } cases[] = {
        { "lib/Photos/2024/Trip/Day1", "lib/Photos/2024/Trip" }, // the only sub-folder: its folder
        { "lib/Photos/2023", "lib/Photos/2024" }, // a neighbour
        { "lib/Photos/2024", "lib/Photos" }, // the last one left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        ASSERT_TRUE(tree->selectPathFinderTree(path(c.shown), true));
        ASSERT_EQ(host.shownFolders.value(host.shownFolders.size() - 1), path(c.shown));
        host.shownFolders.clear();
        tree->menuDelete(nullptr);
        ASSERT_FALSE(QFileInfo::exists(path(c.shown)));
        EXPECT_EQ(tree->currentNode()->fullName(), path(c.then));
        EXPECT_EQ(host.shownFolders, QStringList { path(c.then) }) << "the grid still shows the trashed folder";
    }
    // A folder renamed around the shown one: the folder the tree selects is shown, not the old path.
    ASSERT_TRUE(QDir().mkpath(path("lib/Photos/2025/Day1")));
    ASSERT_TRUE(tree->selectPathFinderTree(path("lib/Photos/2025/Day1"), true));
    host.shownFolders.clear();
    renameItem(tree->oTreeController()->index(0, 0, tree->currentItem().parent().parent()), "2026");
    EXPECT_EQ(tree->currentNode()->fullName(), path("lib/Photos"));
    EXPECT_EQ(host.shownFolders, QStringList { path("lib/Photos") });
}

// A folder that cannot leave its folder (a read-only volume, a mount point) is greyed in the
// menu with the reason where it is pointed at, and Delete says why instead of asking; one that
// fails on the way (a read-only mount inside a folder that has to be copied) says what failed.
// Read-only mounts, not modes: the tests may run as root.
TEST_F(TreeFolderTest, AFolderThatCannotGoToTheTrashSaysWhy)
{
    QString why;
    std::optional<testsupport::PrivateVolume> volume = testsupport::PrivateVolume::make(path("lib/Card"), &why);
    if (!volume)
        GTEST_SKIP() << "no second volume: " << why.toStdString();
    ASSERT_TRUE(QDir().mkpath(path("lib/Card/Trip/locked")));
    ASSERT_TRUE(testsupport::writeFile(path("lib/Card/Trip/locked/a.jpg"), "photo"));
    QAction* trash = tree->menuItemWithTag(TreeFolderWorker::kTagDelete);
    const auto menuFor = [&](const char* relative) {
        tree->setContextMenuItem(itemAt(relative));
        tree->validateMenu();
        // The status tip is the reason as set; the tool tip shows the text when there is none.
        EXPECT_EQ(trash->toolTip(), trash->statusTip().isEmpty() ? trash->text() : trash->statusTip());
        return trash->isEnabled() ? QStringLiteral("enabled") : trash->statusTip();
    };
    EXPECT_EQ(menuFor("lib/Empty"), "enabled");
    EXPECT_TRUE(trash->statusTip().isEmpty());
    // The volume itself: it is where a volume is mounted.
    EXPECT_THAT(menuFor("lib/Card").toStdString(), testing::HasSubstr("volume"));

    ASSERT_TRUE(volume->setReadOnly(true, &why)) << why.toStdString();
    EXPECT_THAT(menuFor("lib/Card/Trip").toStdString(), testing::HasSubstr("on a volume that cannot be written to"));
    // Delete on the selected folder: the reason, no question.
    itemAt("lib/Card/Trip");
    tree->menuDelete(nullptr);
    EXPECT_TRUE(host.messages.isEmpty()) << "asked before refusing";
    ASSERT_EQ(host.textMessages.size(), 1);
    EXPECT_THAT(host.textMessages.first().toStdString(), testing::HasSubstr("“Trip”"));
    EXPECT_TRUE(QFile::exists(path("lib/Card/Trip/locked/a.jpg")));
    ASSERT_TRUE(volume->setReadOnly(false, &why)) << why.toStdString();

    // Only a copy takes it to a trash (the volume's own is blocked), and a part of it may not go.
    ASSERT_TRUE(testsupport::writeFile(path("lib/Card/.Trash-") + QString::number(::geteuid()), "not a folder"));
    ASSERT_TRUE(volume->bindReadOnly(path("lib/Card/Trip/locked"), &why)) << why.toStdString();
    EXPECT_EQ(menuFor("lib/Card/Trip"), "enabled");
    host.textMessages.clear();
    tree->menuDelete(trash);
    EXPECT_EQ(host.messages, QList<qint32> { TreeViewController::kMessageWantToDelete });
    ASSERT_EQ(host.textMessages.size(), 1);
    EXPECT_THAT(host.textMessages.first().toStdString(), testing::HasSubstr("a folder or file inside it may not be"));
    EXPECT_TRUE(host.errnoMessages.isEmpty()) << "the bare \"could not be completed\"";
    EXPECT_TRUE(QFile::exists(path("lib/Card/Trip/locked/a.jpg")));
    EXPECT_EQ(::umount2(QFile::encodeName(path("lib/Card/Trip/locked")).constData(), MNT_DETACH), 0);
}

TEST_F(TreeFolderTest, PasteCopiesButNeverIntoItselfAndDuplicatesInItsOwnFolder)
{
    photo("lib/Photos/a.jpg");
    copyToClipboard("lib/Photos");
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(GlobalMenuPasteboard::kPasteboardType));

    itemAt("lib/Empty");
    tree->menuPaste(nullptr);
    EXPECT_TRUE(QFile::exists(path("lib/Empty/Photos/a.jpg")));
    EXPECT_TRUE(QFileInfo(path("lib/Empty/Photos/2024/Trip")).isDir());
    EXPECT_TRUE(catalogued("lib/Empty/Photos/a.jpg")) << "the copy is registered";
    EXPECT_TRUE(catalogued("lib/Photos/a.jpg"));
    EXPECT_FALSE(model()->nodeAt(tree->currentItem())->isLeaf()) << "the folder has a triangle now";

    // Into itself or below itself: refused with a message, nothing made.
    itemAt("lib/Photos/2024");
    tree->menuPaste(nullptr);
    EXPECT_EQ(host.messages, QList<qint32> { TreeViewController::kMessagePasteIntoItself });
    EXPECT_FALSE(QFileInfo::exists(path("lib/Photos/2024/Photos")));

    // Into the folder it lies in: a duplicate beside it, the original untouched.
    host.messages.clear();
    itemAt("lib");
    tree->menuPaste(nullptr);
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_TRUE(QFile::exists(path("lib/Photos copy/a.jpg")));
    EXPECT_TRUE(QFile::exists(path("lib/Photos/a.jpg")));
    EXPECT_TRUE(catalogued("lib/Photos copy/a.jpg"));
}

TEST_F(TreeFolderTest, ReplaceCopiesFirstAndSendsTheReplacedFolderToTheTrash)
{
    photo("lib/Photos/new.jpg", 30);
    ASSERT_TRUE(QDir().mkpath(path("lib/Dest/Photos")));
    photo("lib/Dest/Photos/old.jpg", 200);
    copyToClipboard("lib/Photos");
    itemAt("lib/Dest");

    host.messageAnswers = { 0 };
    tree->menuPaste(nullptr);
    EXPECT_EQ(host.messages, QList<qint32> { TreeViewController::kMessageReplaceFolder });
    EXPECT_TRUE(QFile::exists(path("lib/Dest/Photos/old.jpg"))) << "No leaves both folders";
    EXPECT_FALSE(QFile::exists(path("lib/Dest/Photos/new.jpg")));

    tree->menuPaste(nullptr);
    EXPECT_TRUE(QFile::exists(path("lib/Dest/Photos/new.jpg")));
    EXPECT_FALSE(QFile::exists(path("lib/Dest/Photos/old.jpg")));
    EXPECT_EQ(trashed(), QStringList { "Photos" });
    EXPECT_TRUE(QFile::exists(m_home.file("data/Trash/files/Photos/old.jpg"))) << "the replaced folder can be restored";
    EXPECT_FALSE(catalogued("lib/Dest/Photos/old.jpg"));
    EXPECT_TRUE(catalogued("lib/Dest/Photos/new.jpg"));
    EXPECT_TRUE(QFile::exists(path("lib/Photos/new.jpg")));
    // No temporary copy is left behind.
    EXPECT_EQ(QDir(path("lib/Dest")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList { "Photos" });

    // When the copy cannot be made, the folder it would replace is not touched.
    ASSERT_TRUE(QDir().mkpath(path("lib/Other/Photos")));
    photo("lib/Other/Photos/keep.jpg");
    const QVariantMap failed = TreeFolderWorker::doWork(
        { { TreeFolderWorker::kArgMenuItemTag, TreeFolderWorker::kTagPaste }, { TreeFolderWorker::kArgSrcPath, path("lib/Empty") },
          { TreeFolderWorker::kArgDstPath, path("lib/Other") }, { TreeFolderWorker::kArgFolderName, "Photos" },
          { TreeFolderWorker::kArgDestroyDirectory, true } },
        m_helper);
    EXPECT_FALSE(failed.value(TreeFolderWorker::kResultRetVal).toBool());
    EXPECT_TRUE(QFile::exists(path("lib/Other/Photos/keep.jpg")));
    EXPECT_TRUE(catalogued("lib/Other/Photos/keep.jpg"));
}

TEST_F(TreeFolderTest, ACopyOrMoveOntoItsOwnFolderNeverDeletesIt)
{
    photo("lib/Photos/a.jpg");
    // Reached through a link, the folder's own folder is still its own folder.
    ASSERT_TRUE(QFile::link(path("lib"), path("Pictures/lib-link")));
    const QModelIndex lib = itemAt("lib");
    EXPECT_FALSE(tree->folderCopyOrMove(path("lib/Photos"), lib, false, true, nullptr));
    EXPECT_TRUE(QFile::exists(path("lib/Photos/a.jpg")));
    EXPECT_FALSE(tree->folderCopyOrMove(path("Pictures/lib-link/Photos"), itemAt("lib"), false, true, nullptr));
    EXPECT_TRUE(QFile::exists(path("lib/Photos/a.jpg")));
    EXPECT_TRUE(host.messages.isEmpty()) << "no replace question for the folder itself";
    EXPECT_TRUE(trashed().isEmpty());
    EXPECT_TRUE(catalogued("lib/Photos/a.jpg"));

    // The worker refuses it as well, whoever asks.
    for (const bool replace : { false, true }) {
        const QVariantMap result = TreeFolderWorker::doWork(
            { { TreeFolderWorker::kArgMenuItemTag, TreeFolderWorker::kTagPaste }, { TreeFolderWorker::kArgSrcPath, path("lib") },
              { TreeFolderWorker::kArgDstPath, path("Pictures/lib-link") }, { TreeFolderWorker::kArgFolderName, "Photos" },
              { TreeFolderWorker::kArgDestroyDirectory, replace }, { TreeFolderWorker::kArgMove, true } },
            m_helper);
        EXPECT_FALSE(result.value(TreeFolderWorker::kResultRetVal).toBool());
        EXPECT_TRUE(QFile::exists(path("lib/Photos/a.jpg")));
    }

    // A move elsewhere takes the folder and its records along.
    EXPECT_TRUE(tree->folderCopyOrMove(path("lib/Photos"), itemAt("lib/Empty"), false, true, nullptr));
    EXPECT_TRUE(QFile::exists(path("lib/Empty/Photos/a.jpg")));
    EXPECT_FALSE(QFileInfo::exists(path("lib/Photos")));
    EXPECT_TRUE(catalogued("lib/Empty/Photos/a.jpg"));
}

TEST_F(TreeFolderTest, TheMenuOffersWhatTheClickedFolderAllowsAndTheClipboardHolds)
{
    const auto enabled = [&](const QString& relative) {
        QStringList names;
        tree->setContextMenuItem(relative.isEmpty() ? tree->itemAtIndexPath({ 0, 0 }) : itemAt(relative));
        for (int tag : { 100, 120, 130, 250, 220, 230 }) {
            if (tree->validateMenuItem(tree->menuItemWithTag(tag)))
                names << QString::number(tag);
        }
        return names.join(' ');
    };
    EXPECT_EQ(enabled("lib/Empty"), "100 120 130 220");
    // A typed path list in the clipboard; anything else under the type is refused.
    copyToClipboard("lib/Photos");
    EXPECT_EQ(enabled("lib/Empty"), "100 120 130 220 230");
    auto* junk = new QMimeData;
    junk->setData(GlobalMenuPasteboard::kGlobalMenuClipType, "<plist><dict><key>x</key><string>y</string></dict></plist>");
    QGuiApplication::clipboard()->setMimeData(junk);
    itemAt("lib/Empty");
    tree->menuPaste(nullptr);
    EXPECT_EQ(QDir(path("lib/Empty")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    auto* relative = new QMimeData;
    GlobalMenuPasteboard::writePathList(relative, GlobalMenuPasteboard::kGlobalMenuClipType, { "lib/../../etc" });
    QGuiApplication::clipboard()->setMimeData(relative);
    EXPECT_FALSE(GlobalMenuPasteboard::readPathList(QGuiApplication::clipboard()->mimeData(),
                                                    GlobalMenuPasteboard::kGlobalMenuClipType));
    // The folder view's copied files are pasted by the folder view.
    auto* files = new QMimeData;
    GlobalMenuPasteboard::writePathList(files, GlobalMenuPasteboard::kFolderViewClipType, { path("lib/Photos/a.jpg") });
    QGuiApplication::clipboard()->setMimeData(files);
    tree->menuPaste(nullptr);
    EXPECT_EQ(host.calls.filter("folderViewPaste"), QStringList { "folderViewPaste " + path("lib/Empty") });

    // A volume root can be neither deleted nor copied; a folder gone from disk offers nothing.
    const DirectoryInfoPtr root = FolderNodeBuilder::folderNode("/", "/", false, QImage());
    EXPECT_FALSE(tree->isMenuEnableDelete(root.get()));
    EXPECT_FALSE(tree->isMenuEnableCopy(root.get()));
    EXPECT_TRUE(tree->isMenuEnableNewFolder(root.get()));
    const QModelIndex empty = itemAt("lib/Empty");
    ASSERT_TRUE(QDir(path("lib/Empty")).removeRecursively());
    tree->setContextMenuItem(empty);
    EXPECT_FALSE(tree->validateMenuItem(tree->menuItemWithTag(100)));
}

TEST_F(TreeFolderTest, AChildListedBeforeItsFolderWasRenamedTakesTheNewPathWhenDrawn)
{
    const QPersistentModelIndex photos(itemAt("lib/Photos"));
    outline()->expandItem(photos);
    const DirectoryInfoPtr child = model()->nodePtrAt(model()->index(0, 0, photos));
    ASSERT_EQ(child->fullName(), path("lib/Photos/2023"));
    // The folder's own path changes without its children being read again.
    model()->nodeAt(photos)->setFullName(path("lib/Pictures"));
    tree->treeView()->resize(300, 500);
    tree->treeView()->grab();
    EXPECT_EQ(child->fullName(), path("lib/Pictures/2023"));
}
