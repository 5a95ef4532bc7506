// The theme dialog driven by QTest input in a real window: a new project gets its pages from
// the chosen theme; a theme change of the open project is undone and redone with one
// "themeUndo_" folder; a theme that cannot be copied leaves the project with its old pages.
#include "EditorFixtures.h"
#include "EditorPhotos.h"
#include "EditorScreen.h"

#include "common/util/SafeFileOperations.h"
#include "editor/helper/EditPaperSize.h"
#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/model/PageObjectControllerBase.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/screen/PageThumbnailListViewController.h"
#include "editor/screen/PageViewController.h"
#include "editor/view/EditViewBase.h"
#include "editor/view/EditViewStatus.h"
#include "editor/view/LayoutSelectDialogController.h"
#include "editor/view/ThemeListDialogController.h"

#include "platform/core/PropertyList.h"
#include "platform/testsupport/TestSupport.h"
#include "platform/undo/UndoManager.h"
#include "templates/theme/ThemeUtility.h"
#include "workdocs/manager/WorkManager.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

using edittest::AddOnFixture;
using edittest::AlertAnswerer;

// Plays steps on the theme dialog while it runs modally, one step a tick.
class DialogDriver : public edittest::ModalDialogDriver {
public:
    // The driver has to exist before the call that opens the dialog: that call runs modally and
    // returns only after a step has closed it. The tests check done() afterwards to see that the
    // steps were played.
    explicit DialogDriver(std::deque<Step> steps)
        : ModalDialogDriver(QStringLiteral("ThemeListDialog"), std::move(steps))
    {
    }
};

// The pop-ups are found by object name, so renaming them in the dialog makes these return null.
QComboBox* paperPopup(QDialog* d) { return d->findChild<QComboBox*>(QStringLiteral("paperSize")); }
QComboBox* orientationPopup(QDialog* d) { return d->findChild<QComboBox*>(QStringLiteral("paperOrientation")); }
QPushButton* button(QDialog* d, const QString& text) { return edittest::buttonWithText(d, text); }
void clickTheme(QDialog* d, int row)
{
    // A missing row fails here but leaves just this helper; the calling step goes on.
    auto* list = d->findChild<QListWidget*>();
    ASSERT_TRUE(list && list->item(row));
    const QRect cell = list->visualItemRect(list->item(row));
    // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
    // list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}
// The paper pop-up moved one entry down with the keyboard (from the unset entry: the first paper).
void choosePaper(QDialog* d)
{
    QComboBox* paper = paperPopup(d);
    paper->setFocus();
    // A key press takes the path of a user's input, which setting the index from code would
    // bypass.
    QTest::keyClick(paper, Qt::Key_Down);
}

// Holds an editor view whose add-on has two themes installed. A test first calls
// createThroughDialog, which fills `window`, `screen` and `data`; changeThemeTo and stripCount
// depend on these. Results are checked on three sides: the files on disk, the data manager and the
// widgets on screen.
class ThemeDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.setPrintMain(&addOn.main);
        view.initialize();
        // Two themes for the add-on: the photo layout and the card sample themes.
        ProjectFileManager& files = *view.projectFileManager();
        // Installed in this order, yet the dialog lists the card theme at row 0 and the photo
        // layout theme at row 1. Those are the numbers the tests pass as `row`.
        for (const char* addOnName : { "PhotoLayoutPrint", "CardPrint" }) {
            const QString theme = edittest::sampleTheme(QString::fromLatin1(addOnName));
            ASSERT_FALSE(theme.isEmpty());
            // The theme keeps its own folder name, which later tests search for "card" or
            // "photolayout".
            const QString target = files.pathAddOnXPrintTemplate() + QLatin1Char('/') + QFileInfo(theme).fileName();
            ASSERT_TRUE(QDir().mkpath(files.pathAddOnXPrintTemplate()));
            ASSERT_TRUE(SafeFileOperations::copyItem(theme, target, true));
        }
    }
    void TearDown() override
    {
        // The free space hook is static and would otherwise stay in force for the tests that
        // follow.
        ThemeListDialogController::setFreeSpaceForTesting(nullptr);
        // The view is taken down while `window` still exists, as the fixture's members are
        // destroyed only after TearDown.
        view.destroyView();
        view.unInitialize();
    }
    QString projectThemeId()
    {
        // Reads the theme from the project folder, so it tells what is on disk and not what the
        // screen believes. Without a theme or an ID the result is empty, which is why tests check
        // for an empty ID before comparing two of them.
        ThemeUtility themes;
        const auto theme = themes.getThemeFromDirectory(view.projectFileManager()->pathAddOnXPrintWorkXPrintLmq());
        return theme ? theme->value(QStringLiteral("themeExInfo")).toMap().value(QStringLiteral("ID")).toString() : QString();
    }
    QStringList undoFolders()
    {
        return QDir(view.projectFileManager()->pathAddOnXPrintWorkXPrintLmqUndo()).entryList(QStringList { QStringLiteral("themeUndo_*") }, QDir::Dirs);
    }
    // A new project through the theme dialog with theme `row` and its first paper.
    StatusCode createThroughDialog(int row, int photos = 6)
    {
        QVariantMap info;
        if (view.createProject(&info) != kStatusOK)
            return kStatusFailure;
        // The photos are written before createView runs the dialog, so they are there when the
        // pages are made. With 0 the project has none.
        if (photos > 0)
            edittest::writePhotos(view.projectFileManager()->pathAddOnXPrintWorkXPrintLmqWorkSrcimage(), photos);
        // The first step presses OK with nothing chosen. The dialog must survive that with a
        // warning, which the alert answerer records, or the second step would find no dialog to
        // work on.
        DialogDriver driver({
            [](QDialog* d) { QTest::mouseClick(button(d, QStringLiteral("OK")), Qt::LeftButton); },
            [row](QDialog* d) {
                clickTheme(d, row);
                choosePaper(d);
                edittest::saveShot(d, "theme-dialog.png");
                QTest::mouseClick(button(d, QStringLiteral("OK")), Qt::LeftButton);
            },
        });
        QWidget* page = nullptr;
        QWidget* control = nullptr;
        QMenu* menu = nullptr;
        // Blocks while the theme dialog runs; the driver plays its steps meanwhile.
        const StatusCode status = view.createView(&window, &page, &control, &menu);
        EXPECT_TRUE(driver.done());
        if (status != kStatusOK)
            return status;
        // The layout makes `window` the parent of both widgets, so they are destroyed along with
        // it.
        auto* column = new QVBoxLayout(&window);
        column->addWidget(page, 1);
        column->addWidget(control);
        window.resize(1000, 700);
        window.show();
        // The cast gives null when the controller is of another type. Creation is finished by
        // startCreateWorkshopView, called once the widgets are laid out and shown.
        screen = dynamic_cast<EditViewBaseController*>(view.editViewBaseController());
        if (!screen || !screen->startCreateWorkshopView())
            return kStatusFailure;
        QApplication::processEvents();
        // Borrowed from the screen, and set only on success: after any other result `data` is not
        // to be used.
        data = screen->dataManager();
        return kStatusOK;
    }
    void changeThemeTo(int row)
    {
        DialogDriver driver({ [row](QDialog* d) {
            clickTheme(d, row);
            // Another theme asks for the paper again.
            EXPECT_EQ(paperPopup(d)->currentIndex(), 0);
            // The orientation depends on the paper, so it stays disabled until one is chosen
            // again.
            EXPECT_FALSE(orientationPopup(d)->isEnabled());
            choosePaper(d);
            EXPECT_TRUE(orientationPopup(d)->isEnabled());
            QTest::mouseClick(button(d, QStringLiteral("OK")), Qt::LeftButton);
        } });
        // Returns once the dialog is closed, so done() can be checked right after it.
        data->showSelectThemeDialog();
        EXPECT_TRUE(driver.done());
        QApplication::processEvents();
    }
    // The number of thumbnails in the strip. Tests compare it with previewCount() to see that the
    // screen followed the data.
    int stripCount() { return screen->pageViewController()->pageThumbnailListViewController()->count(); }

    // Declared before `view`, which is given a pointer to addOn.main: members are destroyed in
    // reverse order, so the add-on outlives the view.
    AddOnFixture addOn;
    AlertAnswerer answerer;
    edittest::PhotoLayoutView view;
    QWidget window;
    // Both pointers are null until createThroughDialog succeeds, and they do not survive
    // destroyView; a test that opens the project again sets them anew.
    EditViewBaseController* screen = nullptr;
    EditDataManagerBase* data = nullptr;
};

TEST_F(ThemeDialog, NewProjectGetsItsPagesFromTheChosenThemeAndPaper)
{
    ASSERT_EQ(createThroughDialog(0), kStatusOK);
    // OK without a paper size only warned.
    EXPECT_TRUE(answerer.texts.contains(QStringLiteral("Please choose a paper size."))) << answerer.texts.join('|').toStdString();
    ASSERT_FALSE(projectThemeId().isEmpty());
    ASSERT_GE(data->previewCount(), 1u);
    EXPECT_EQ(stripCount(), int(data->previewCount()));
    const auto settings = platform::PropertyList::readDictionaryFile(view.projectFileManager()->pathAddOnXPrintWorkAddOnSetting());
    ASSERT_TRUE(settings);
    // The add-on's settings remember the choice, so the ID saved there must match the theme copied
    // into the project.
    EXPECT_EQ(settings->value(QStringLiteral("LastThemeID")).toString(), projectThemeId());
    // The pages are made for the paper chosen.
    EXPECT_FALSE(settings->value(QStringLiteral("LastPaperSize")).toString().isEmpty());
    EXPECT_EQ(data->paperOrientation(), settings->value(QStringLiteral("LastPaperOrientation")).toString());
    edittest::saveShot(&window, "theme-new-project.png");
}

TEST_F(ThemeDialog, CancelledNewProjectIsDeleted)
{
    QVariantMap info;
    ASSERT_EQ(view.createProject(&info), kStatusOK);
    // The path is taken while the project is still open, because the cancelled dialog makes
    // createView give it up.
    const QString project = view.projectFileManager()->pathAddOnXPrintWorkXPrintLmq();
    DialogDriver driver({ [](QDialog* d) { QTest::mouseClick(button(d, QStringLiteral("Cancel")), Qt::LeftButton); } });
    QWidget* page = nullptr;
    QWidget* control = nullptr;
    QMenu* menu = nullptr;
    EXPECT_EQ(view.createView(&window, &page, &control, &menu), kStatusNewProjectAbandoned);
    EXPECT_FALSE(QFileInfo::exists(project));
}

TEST_F(ThemeDialog, ThemeChangeIsUndoneAndRedoneWithOneUndoFolder)
{
    ASSERT_EQ(createThroughDialog(0), kStatusOK);
    const QString first = projectThemeId();
    const quint32 firstPages = data->previewCount();
    changeThemeTo(1);
    const QString second = projectThemeId();
    ASSERT_FALSE(second.isEmpty());
    // With equal IDs the undo and redo checks below would pass without anything having changed.
    ASSERT_NE(second, first);
    EXPECT_EQ(undoFolders().size(), 1);
    ASSERT_GE(data->previewCount(), 1u);
    EXPECT_EQ(stripCount(), int(data->previewCount()));
    const quint32 secondPages = data->previewCount();
    edittest::saveShot(&window, "theme-changed.png");

    platform::UndoManager* undo = data->undoManager();
    // Several rounds, because a folder left behind by each undo or redo would show only as the
    // rounds add up.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(undo->canUndo());
        undo->undo();
        EXPECT_EQ(projectThemeId(), first);
        EXPECT_EQ(data->previewCount(), firstPages);
        EXPECT_EQ(stripCount(), int(firstPages));
        ASSERT_TRUE(undo->canRedo());
        undo->redo();
        EXPECT_EQ(projectThemeId(), second);
        EXPECT_EQ(data->previewCount(), secondPages);
        EXPECT_EQ(undoFolders().size(), 1);
        EXPECT_TRUE(QFileInfo::exists(view.projectFileManager()->pathAddOnXPrintWorkAddOnSetting()));
    }
}

// A layout change, then a theme change: undone in turn, the first layout comes back with every
// frame and the photo each held.
TEST_F(ThemeDialog, LayoutChangeBeforeAThemeChangeIsUndoneWithAllItsFrames)
{
    // The photo layout theme, whose papers have layouts of 5, 3 and 6 frames.
    ASSERT_EQ(createThroughDialog(1), kStatusOK);
    // The same page ID is used to the end of the test, through layout changes, undo and reopening,
    // so it must stay valid across all of them.
    const QString page = data->pageIDList().value(0);
    // One string a frame, its object ID and the photo's file name as in "id=photo.jpg", sorted so
    // that two states compare equal whatever order the frames come in. It reads `data` at each
    // call, so it also works on the manager made after reopening.
    const auto framesOf = [&] {
        QStringList frames;
        for (const QVariantMap& frame : data->arrayObjectInfoInPage(page, editkeys::kTypeImageSlot, true, true)
                                            .value_or(QList<QVariantMap>()))
            frames.append(frame.value(editkeys::kObjectID).toString() + '=' + QFileInfo(frame.value(editkeys::kSlotImagePath).toString()).fileName());
        frames.sort();
        return frames;
    };
    const auto theme = data->projectTheme();
    ASSERT_TRUE(theme);
    platform::UndoManager* undo = data->undoManager();
    // Each change is a group of its own, so that one undo() takes back one whole layout change.
    const auto applyLayout = [&](const QString& layout) {
        undo->beginUndoGrouping();
        data->changeLayout(layout, data->materialOrder(), { page });
        undo->endUndoGrouping();
    };
    // The page takes the layout with the most frames, then one with fewer.
    QMap<int, QString> byFrames;
    // Frame counts are found by applying each layout in turn. The map sorts by count, so first()
    // has the fewest frames and last() the most: counts of 5, 3 and 6 give 3 and 6. Layouts with
    // the same count share a key and the later one stays.
    for (const auto& layout : LayoutSelectDialogController::getLayoutList(*theme, data->paperName(), data->paperOrientation(),
                                                                          view.projectFileManager()->pathAddOnXPrintWorkXPrintLmq())) {
        applyLayout(layout.fileName);
        byFrames.insert(int(framesOf().size()), layout.fileName);
    }
    ASSERT_GE(byFrames.size(), 2) << "the theme has layouts of different frame counts for the paper";
    const QString current = byFrames.last();
    // Applied again because the loop left the page with whichever layout was listed last.
    applyLayout(current);
    const QStringList before = framesOf();
    ASSERT_GE(before.size(), 2);
    ASSERT_FALSE(before.join(' ').contains("=,")) << "every frame holds a photo";
    applyLayout(byFrames.first());
    const QStringList changed = framesOf();
    // The two states must differ, or the undo checks could not tell which one came back.
    ASSERT_NE(changed, before);

    changeThemeTo(0);
    ASSERT_NE(data->pageIDList().value(0), QString());
    undo->undo();
    EXPECT_EQ(framesOf(), changed) << "the theme's undo brings back the changed layout";
    undo->undo();
    EXPECT_EQ(data->workManager()->layoutWKXFileName(page).value_or(QString()).toStdString(), current.toStdString());
    EXPECT_EQ(framesOf(), before) << "the layout's undo brings back every frame";
    // So far the data was compared; this counts the frame controllers of the page on screen, which
    // undo has to rebuild too.
    int shown = 0;
    for (const auto& object : data->currentEditPageManager()->objectControllers())
        shown += object->kObjType() == editkeys::kTypeImageSlot ? 1 : 0;
    EXPECT_EQ(shown, before.size()) << "the page shows every frame";
    // And so after the project is opened again.
    ASSERT_TRUE(view.canDestroyView());
    // The identifier is read while the view still has the project; setProject needs it to open the
    // same one again.
    const QString project = view.projectFileManager()->currentIdentifier();
    view.destroyView();
    ASSERT_EQ(view.setProject(project), kStatusOK);
    QWidget again;
    QWidget* pageView = nullptr;
    QWidget* control = nullptr;
    QMenu* menu = nullptr;
    ASSERT_EQ(view.createView(&again, &pageView, &control, &menu), kStatusOK);
    // The old screen and data manager went with the destroyed view, so both pointers are fetched
    // again before framesOf uses them.
    screen = dynamic_cast<EditViewBaseController*>(view.editViewBaseController());
    ASSERT_TRUE(screen && screen->startCreateWorkshopView());
    data = screen->dataManager();
    EXPECT_EQ(framesOf(), before);
}

TEST_F(ThemeDialog, ThemeThatCannotBeCopiedLeavesTheProjectWithItsPages)
{
    ASSERT_EQ(createThroughDialog(0), kStatusOK);
    const QString first = projectThemeId();
    const quint32 pages = data->previewCount();
    // The chosen theme's files go away after the project was moved aside for undo.
    const QString themes = view.projectFileManager()->pathAddOnXPrintTemplate();
    DialogDriver driver({ [themes](QDialog* d) {
        clickTheme(d, 1);
        choosePaper(d);
        // The folder is deleted between picking the row and pressing OK: the dialog still offers
        // the theme, and what fails is the change itself.
        for (const QString& theme : QDir(themes).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (theme.contains(QStringLiteral("photolayout")))
                QDir(themes + QLatin1Char('/') + theme).removeRecursively();
        QTest::mouseClick(button(d, QStringLiteral("OK")), Qt::LeftButton);
    } });
    data->showSelectThemeDialog();
    ASSERT_TRUE(driver.done());
    QApplication::processEvents();
    EXPECT_EQ(projectThemeId(), first);
    // A failed change leaves neither an undo folder nor an undo step, as there is nothing to go
    // back to.
    EXPECT_TRUE(undoFolders().isEmpty());
    EXPECT_FALSE(data->undoManager()->canUndo());
    EXPECT_EQ(data->previewCount(), pages);
    // The project keeps the files it opens from.
    EXPECT_TRUE(QFileInfo::exists(view.projectFileManager()->pathAddOnXPrintWorkXPrintLmqWorkProjectSetting()));
    // The theme and page counts could still look right with these files gone, but the project
    // could not be opened again.
    EXPECT_TRUE(QFileInfo::exists(view.projectFileManager()->pathAddOnXPrintWorkXPrintLmq() + QStringLiteral("/work/docseq.wkx")));
}

TEST_F(ThemeDialog, ThemeChangeIsBuiltBehindAWaitWindowAndThenChecksPhotosAndFrames)
{
    // A project without photos: its pages have frames, so the user is told to add photos.
    edittest::InformationNotes notes;
    ASSERT_EQ(createThroughDialog(0, 0), kStatusOK);
    // The notes are collected from before the project is created, so the message at opening is
    // already counted and the theme change must add exactly one more.
    const int toldAtOpening = int(notes.texts.size());
    ASSERT_EQ(toldAtOpening, 1) << notes.texts.join('|').toStdString();
    // Set up before the change, as the wait window comes and goes within changeThemeTo.
    edittest::ShownWatcher wait(QStringLiteral("ThemeChangeWaitWindow"));
    changeThemeTo(1);
    EXPECT_EQ(wait.shown, 1) << "the pages are made behind the wait window";
    EXPECT_TRUE(wait.modal);
    ASSERT_GE(data->previewCount(), 1u);
    EXPECT_EQ(stripCount(), int(data->previewCount()));
    ASSERT_TRUE(data->currentEditPageManager());
    // The new pages' frames want photos too: said again.
    ASSERT_EQ(notes.texts.size(), toldAtOpening + 1);
    EXPECT_EQ(notes.texts.back(), notes.texts.front());
}

// A change to the card theme after `spoil` had its way with the installed theme: named as
// failed, and the work keeps its old theme and pages.
class SpoiltTheme : public ThemeDialog {
protected:
    // Starts from the photo layout theme so that the card theme at row 0 is a real change. `spoil`
    // gets the full path of the installed card theme and must leave it fit to be listed with a
    // paper to choose, since changeThemeTo still picks both.
    void changeToSpoiltCardTheme(const std::function<void(const QString& themeFolder)>& spoil)
    {
        ASSERT_EQ(createThroughDialog(1), kStatusOK);
        const QString first = projectThemeId();
        const QStringList pages = data->pageIDList();
        const quint32 previews = data->previewCount();
        ASSERT_GE(previews, 1u);
        const QString themes = view.projectFileManager()->pathAddOnXPrintTemplate();
        for (const QString& theme : QDir(themes).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (theme.contains(QStringLiteral("card")))
                spoil(themes + QLatin1Char('/') + theme);
        // Creating the project left the paper size warning in the list, and the comparison below
        // wants the failure message alone.
        answerer.texts.clear();
        changeThemeTo(0);
        EXPECT_EQ(answerer.texts, QStringList { QStringLiteral("The project could not be loaded.") });
        EXPECT_EQ(projectThemeId(), first);
        EXPECT_EQ(data->pageIDList(), pages);
        EXPECT_EQ(data->previewCount(), previews);
        EXPECT_EQ(stripCount(), int(previews));
        EXPECT_TRUE(data->currentEditPageManager()) << "a page is shown";
    }
};

TEST_F(SpoiltTheme, WithoutItsLayoutsTheThemeGivesNoPages)
{
    // Just the layout folder goes; theme.xml stays, so the theme can still be chosen and the
    // failure comes when its pages are made.
    changeToSpoiltCardTheme([](const QString& theme) { QDir(theme + QStringLiteral("/template/wkx")).removeRecursively(); });
}

TEST_F(SpoiltTheme, OnAPaperThePrinterTablesDoNotKnowNothingIsBuilt)
{
    changeToSpoiltCardTheme([](const QString& theme) {
        const QString xml = theme + QStringLiteral("/template/theme.xml");
        QString text = QString::fromUtf8(testsupport::readFile(xml));
        // The quotes are part of the search, so only whole values change: size="2L" becomes
        // size="Mystery2L". The dialog still has a paper to offer, but its name is unknown further
        // on.
        for (const char* paper : { "2L", "4x6", "5x7", "Post" })
            text.replace(QStringLiteral("size=\"%1\"").arg(QLatin1String(paper)),
                         QStringLiteral("size=\"Mystery%1\"").arg(QLatin1String(paper)));
        ASSERT_TRUE(testsupport::writeFile(xml, text.toUtf8()));
    });
}

TEST_F(ThemeDialog, WithoutFreeSpaceTheProjectIsSavedButKeepsItsTheme)
{
    ASSERT_EQ(createThroughDialog(0), kStatusOK);
    const QString first = projectThemeId();
    const quint32 pages = data->previewCount();
    answerer.texts.clear();
    // Installed after the project was created, so that creation runs without the hook; TearDown
    // takes it out again.
    ThemeListDialogController::setFreeSpaceForTesting([](qint64 bytes) { return bytes > 10'000'000; });
    changeThemeTo(1);
    // The user has to be told; the wording is left open here. The checks below then find no trace
    // of the change on disk, in the undo stack or in the pages.
    EXPECT_FALSE(answerer.texts.isEmpty());
    EXPECT_EQ(projectThemeId(), first);
    EXPECT_TRUE(undoFolders().isEmpty());
    EXPECT_FALSE(data->undoManager()->canUndo());
    EXPECT_EQ(data->previewCount(), pages);
}

} // namespace
