// The project's materials on real project folders: photos copied in under random names, the
// 1000-photo limit, a failed add that abandons only a creation of its own, the material list
// (cache pictures, in-use marks, the removal check), removal with undo and redo of the files
// and the slots, and the removal description of the records.
#include "MaterialScreen.h"

#include "editor/model/EditDataKeys.h"
#include "editor/model/EditDataManagerBase.h"
#include "editor/page/EditPageManagerBase.h"
#include "editor/page/SlotViewController.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/screen/EditUndoMaterialAddOrRemove.h"
#include "editor/screen/EditFuncViewController.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/screen/PictureThumbnailListViewController.h"
#include "editor/view/EditViewStatus.h"

#include "platform/undo/UndoManager.h"
#include "templates/theme/ThemeUtility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "common/ui/ModalWindowController.h"
#include "controls/collection/GXDragPayload.h"
#include "controls/hud/GXHUDButton.h"
#include "controls/stack/GXSelectionViewLayer.h"

#include <QDragEnterEvent>
#include <QImageReader>
#include <QMainWindow>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace editkeys;
using edittest::AddOnFixture;
using edittest::AlertAnswerer;

using edittest::Materials;
using edittest::filesIn;

// Takes one add step through its states: done, undone, redone, undone again and dropped. The
// fixture's four photos come first in the list, so the two added ones are items 4 and 5
// throughout.
TEST_F(Materials, AddedPhotosAreCopiesUnderRandomNamesThatAnUndoTakesBack)
{
    open();
    ASSERT_EQ(list->materialCount(), 4);
    // Two photos of one name from two folders, one of them read-only.
    QDir(outside.path()).mkpath("a");
    QDir(outside.path()).mkpath("b");
    const QString first = edittest::writePhotos(outside.filePath("a"), 1).front();
    const QString second = edittest::writePhotos(outside.filePath("b"), 1).front();
    // A plain file copy takes the permissions of its source along, so this read-only source is
    // what gives the check for writable copies below its meaning.
    QFile::setPermissions(second, QFileDevice::ReadOwner);
    QStringList added;
    ASSERT_EQ(view.addImagesToWorkshop({ first, second }, &added), kStatusOK);
    ASSERT_EQ(added.size(), 2);
    EXPECT_NE(added[0], added[1]);
    // Eight letters or digits, then a lower-case extension: "aB3dE6g8.jpg" matches, a copy that
    // kept a shorter or longer name does not.
    const QRegularExpression random("^[A-Za-z0-9]{8}\\.jpg$");
    for (const QString& copy : added) {
        EXPECT_TRUE(random.match(QFileInfo(copy).fileName()).hasMatch()) << copy.toStdString();
        // Both sides are made absolute, so a different spelling of the same folder cannot fail the
        // comparison.
        EXPECT_EQ(QFileInfo(copy).absolutePath(), QFileInfo(srcimage()).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(copy).isWritable());
    }
    // Adding copies and never moves: the user's own file has to stay where it was picked.
    EXPECT_TRUE(QFileInfo::exists(first));
    // Recorded, shown at the end of the list, selected with the focus on the last.
    const QString info = testsupport::readFile(project() + "/work/imageinfo.xml");
    EXPECT_TRUE(info.contains(QFileInfo(added[0]).fileName()));
    ASSERT_EQ(list->materialCount(), 6);
    // Skipping the first four items leaves just the new ones, which must stand in the order the
    // call reported them.
    EXPECT_EQ(list->settingMaterialItemOrder().mid(4), added);
    EXPECT_EQ(list->collectionView()->layoutManager()->selectedIndexes(), (GXIndexSet { 4, 5 }));
    EXPECT_EQ(list->collectionView()->layoutManager()->focusedIndex(), 5);

    // Undo takes the items out and keeps the copies in the step's undo folder; redo brings them.
    data->undoManager()->undo();
    EXPECT_EQ(list->materialCount(), 4);
    // The helper returns an empty string unless exactly one folder has the prefix, so the next
    // assertion also proves that the step made a single undo folder.
    const QString undo = undoFolder(EditUndoMaterialAddOrRemove::kUndoFolderPrefix);
    ASSERT_FALSE(undo.isEmpty());
    for (const QString& copy : added) {
        EXPECT_FALSE(QFileInfo::exists(copy));
        // The undo folder repeats the layout of the project, so a photo lies under work/srcimage
        // there as well.
        EXPECT_TRUE(QFileInfo::exists(undo + "/work/srcimage/" + QFileInfo(copy).fileName()));
    }
    data->undoManager()->redo();
    // Redo has to bring the copies back under their old random names. New names would break the
    // paths kept in `added` and in any record that refers to them.
    EXPECT_EQ(list->settingMaterialItemOrder().mid(4), added);
    for (const QString& copy : added)
        EXPECT_TRUE(QFileInfo::exists(copy));
    // Undone again and dropped from the history: the copies are gone for good.
    data->undoManager()->undo();
    // What dropping the history does depends on the state of the step: here it is undone, so the
    // copies exist only in its undo folder and go with it.
    data->undoManager()->removeAllActions();
    for (const QString& copy : added)
        EXPECT_FALSE(QFileInfo::exists(copy));
    // The helper lists files only, so the folders of the steps need the separate check on the next
    // line.
    EXPECT_TRUE(filesIn(files->pathAddOnXPrintWorkXPrintLmqUndo()).isEmpty());
    EXPECT_TRUE(QDir(files->pathAddOnXPrintWorkXPrintLmqUndo()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

// Auto Fill follows the material list's count while the same page stays shown: photos added
// to a work that had none turn it on, and taking them all out again (here by undo) turns it off.
TEST_F(Materials, AutoFillFollowsTheCountOfPhotosWithoutAnotherPageShown)
{
    // The photos go before the screen is opened, so the list starts empty instead of having items
    // taken out of it.
    for (const QString& photo : photos)
        ASSERT_TRUE(QFile::remove(photo));
    // A work without photos opens with the note that says how to add them.
    edittest::InformationNotes notes;
    open();
    ASSERT_EQ(list->materialCount(), 0);
    GXHUDButton* autoFill = screen->editFuncViewController()->button(EditFuncViewController::kAutoFlow);
    ASSERT_TRUE(autoFill);
    // The page is remembered to show later that the button changed through the photo count alone
    // and not through a page change, which could refresh it too.
    const QString page = data->currentEditPageManager()->pageID();
    // Without frames on the page the button could be off for that reason, and the check below
    // would prove nothing. A missing result is treated as no frames.
    ASSERT_FALSE(data->arrayObjectInfoInPage(page, kTypeImageSlot, true, true).value_or(QList<QVariantMap>()).isEmpty())
        << "the page has frames to fill";
    EXPECT_FALSE(autoFill->isEnabled()) << "nothing to fill with";

    QDir(outside.path()).mkpath("new");
    const QStringList two = edittest::writePhotos(outside.filePath("new"), 2);
    // The caller may pass null when it does not need the paths of the copies.
    ASSERT_EQ(view.addImagesToWorkshop(two, nullptr), kStatusOK);
    ASSERT_EQ(list->materialCount(), 2);
    EXPECT_EQ(data->currentEditPageManager()->pageID(), page);
    EXPECT_TRUE(autoFill->isEnabled()) << "the added photos can fill the page";

    // Undo and redo change the count without a new call to add photos, so the button has to follow
    // the list itself and not just the add command.
    data->undoManager()->undo();
    ASSERT_EQ(list->materialCount(), 0);
    EXPECT_FALSE(autoFill->isEnabled()) << "the photos are gone again";
    data->undoManager()->redo();
    ASSERT_EQ(list->materialCount(), 2);
    EXPECT_TRUE(autoFill->isEnabled());
}

// The limit is tried from both sides: 990 photos and 11 more would make 1001, which is refused,
// while 990 and 10 make exactly 1000, which is allowed.
TEST_F(Materials, AProjectHoldsAtMostAThousandPhotos)
{
    // The screen opens while the folder holds the fixture's four photos. The 986 files written
    // next never pass through the list, so the limit must be taken from the folder: 4 + 986 = 990.
    open();
    // 990 photos in the project (empty files count, as the folder is counted by name).
    for (int i = 0; i < 986; ++i)
        ASSERT_TRUE(testsupport::writeFile(srcimage() + QStringLiteral("/x%1.jpg").arg(i), QByteArray()));
    QDir(outside.path()).mkpath("new");
    const QStringList eleven = edittest::writePhotos(outside.filePath("new"), 11, QSize(60, 40));
    ASSERT_EQ(eleven.size(), 11);
    QStringList copied;
    // An add over the limit is refused as a whole. It does not fill the ten free places and drop
    // the eleventh photo, so the folder still holds 990 files afterwards.
    EXPECT_EQ(view.addImagesToWorkshop(eleven, &copied), kStatusInvalidArgument);
    EXPECT_TRUE(copied.isEmpty());
    EXPECT_EQ(filesIn(srcimage()).size(), 990);
    ASSERT_EQ(answerer.texts.size(), 1);
    EXPECT_TRUE(answerer.texts.front().contains("1000"));
    // The refused call must leave nothing behind that counts against the limit, or these ten would
    // no longer fit.
    EXPECT_EQ(view.addImagesToWorkshop(eleven.mid(0, 10), &copied), kStatusOK);
    EXPECT_EQ(copied.size(), 10);
    EXPECT_EQ(filesIn(srcimage()).size(), 1000);
}

// A kind that uses every photo up places at most 400 of them in a new work: more photos than
// that are told once, by the count of photos rather than of the frames filled (which stop at 400).
TEST_F(Materials, ANewWorkOfMoreThanFourHundredPhotosSaysSoOnce)
{
    // The two rounds sit on either side of the limit: 400 photos are all placed and nothing is
    // said, 401 leave one over and bring the message.
    for (const auto& [photos, told] : { std::pair { 400, false }, std::pair { 401, true } }) {
        SCOPED_TRACE(photos);
        // `data` is set by open(), so it is null in the first round, which uses the project made
        // by SetUp. The second round has to tear that work down and create a new one, as the
        // message belongs to a new work.
        if (data) {
            view.destroyView();
            view.unInitialize();
            // A Qt widget holds one layout at a time, so the old one has to go before the reused
            // window can be given another.
            delete window.layout();
            ASSERT_NO_FATAL_FAILURE(edittest::createThemedProject(view, addOn.main, "PhotoLayoutPrint"));
            // The pointer is raw and was fetched from the view before it was uninitialised, so it
            // is fetched again; srcimage() below depends on it.
            files = view.projectFileManager().get();
        }
        // The fixture's four photos among them (the same names).
        ASSERT_EQ(edittest::writePhotos(srcimage(), photos, QSize(60, 40)).size(), photos);
        // Cleared before the screen opens, so that only the messages of this opening are counted.
        answerer.texts.clear();
        open();
        // Other messages may come up while a work opens; only those that name the limit are
        // counted.
        QStringList limits;
        for (const QString& text : answerer.texts)
            if (text.contains("400"))
                limits.append(text);
        EXPECT_EQ(limits.size(), told ? 1 : 0) << answerer.texts.join('|').toStdString();
        // The number of placed photos is 400 in both rounds, so it cannot tell them apart. The
        // message has to look at how many photos there are.
        EXPECT_EQ(data->usedImageList(false, true).size(), 400);
    }
}

// A picked file that is no photo is named with why it was refused; movies and PDFs, which the
// library shows beside photos, keep their own note.
TEST_F(Materials, FilesThatAreNoPhotosAreNamedWithWhyTheyWereRefused)
{
    open();
    const QString drawing = outside.filePath("drawing.svg");
    const QString clip = outside.filePath("clip.mov");
    ASSERT_TRUE(testsupport::writeFile(drawing, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\"/>"));
    ASSERT_TRUE(testsupport::writeFile(clip, "moov"));
    QDir(outside.path()).mkpath("p");
    const QString photo = edittest::writePhotos(outside.filePath("p"), 1).front();
    // The information dialog of the movies and PDFs, answered as it comes up.
    edittest::InformationNotes notes;
    // Each row gives the picked files, the names the warning must hold, whether the separate note
    // comes up instead, and how many files end up in the project.
    struct Case {
        const char* name;
        QStringList paths;
        QStringList named;  // in the warning; none: no warning
        bool note;          // the movies-and-PDF note instead
        int copied;
    };
    // The movie is treated by its company: picked alone it brings just the note, but beside a
    // drawing it is named in the warning and the note stays away, so the user gets one message and
    // not two.
    const Case cases[] = {
        { "a drawing alone", { drawing }, { "“drawing.svg”" }, false, 0 },
        { "a drawing and a movie beside a photo", { photo, drawing, clip }, { "“drawing.svg”", "“clip.mov”" }, false, 1 },
        { "a movie alone", { clip }, {}, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerer.texts.clear();
        notes.texts.clear();
        QStringList copied;
        // The status is not looked at, because what counts here is the number of copies and the
        // messages the user sees.
        view.addImagesToWorkshop(c.paths, &copied);
        EXPECT_EQ(copied.size(), c.copied);
        EXPECT_EQ(notes.texts.size(), c.note ? 1 : 0) << notes.texts.join('|').toStdString();
        if (c.named.isEmpty()) {
            EXPECT_TRUE(answerer.texts.isEmpty()) << answerer.texts.join('|').toStdString();
            // A row without names expects no warning, so there is no text left to examine.
            continue;
        }
        // All refused files share one warning, however many there are.
        ASSERT_EQ(answerer.texts.size(), 1);
        const QString told = answerer.texts.front();
        for (const QString& name : c.named)
            EXPECT_TRUE(told.contains(name)) << told.toStdString();
        // The warning also says which kinds of file can be added.
        EXPECT_TRUE(told.contains("JPEG, PNG and TIFF")) << told.toStdString();
        // The sentence that nothing was added may appear only when no file was copied. In the
        // second row the photo got in, so it would be untrue there.
        EXPECT_EQ(told.contains("None of the files was added"), c.copied == 0) << told.toStdString();
    }
}

// Photos that cannot be read are named in the message that says they were left out; a long
// list names the first few and counts the rest.
TEST_F(Materials, PhotosThatCannotBeReadAreNamedWhenTheyAreLeftOut)
{
    open();
    QDir(outside.path()).mkpath("p");
    const QString photo = edittest::writePhotos(outside.filePath("p"), 1).front();
    QStringList broken;
    // Eight files with a photo's extension but text inside: they pass a check by name and fail
    // only when they are read.
    for (int i = 1; i <= 8; ++i) {
        broken.append(outside.filePath(QStringLiteral("broken%1.jpg").arg(i)));
        ASSERT_TRUE(testsupport::writeFile(broken.back(), "not a picture"));
    }
    // `said` must be part of the message and `unsaid` must not; null in `unsaid` means there is
    // nothing to exclude. With eight broken files five are named and 8 - 5 = 3 are counted, so
    // "broken6" must not appear.
    const struct {
        const char* name;
        QStringList paths;
        int copied;
        QString said;
        const char* unsaid;
    } cases[] = {
        { "one beside a photo", { photo, broken.first() }, 1, "These photos could not be read and were left out: “broken1.jpg”.", nullptr },
        { "eight beside a photo", QStringList { photo } + broken, 1,
          "These photos could not be read and were left out: “broken1.jpg”, “broken2.jpg”, “broken3.jpg”, “broken4.jpg”, "
          "“broken5.jpg” and 3 more.",
          "broken6" },
        { "one alone", { broken.first() }, 0, "“broken1.jpg”", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerer.texts.clear();
        QStringList copied;
        view.addImagesToWorkshop(c.paths, &copied);
        EXPECT_EQ(copied.size(), c.copied);
        // One message for the whole add, even when eight files fail.
        ASSERT_EQ(answerer.texts.size(), 1) << answerer.texts.join('|').toStdString();
        EXPECT_TRUE(answerer.texts.front().contains(c.said)) << answerer.texts.front().toStdString();
        // The null test has to come first, as a null pointer cannot be turned into a text to
        // search for.
        if (c.unsaid) {
            EXPECT_FALSE(answerer.texts.front().contains(c.unsaid)) << answerer.texts.front().toStdString();
        }
    }
}

// A failed add removes a new work the user never got (its screen never came up), and nothing
// of any other project but the copies it made.
TEST_F(Materials, AFailedAddRemovesOnlyANewWorkNeverShown)
{
    // A folder goes only if this view created the project and never showed it. The first two rows
    // meet both conditions with and without a theme, so the theme makes no difference; the third
    // was shown and the fourth was created elsewhere, so both are kept.
    struct Case {
        const char* name;
        bool createdHere;
        bool hasTheme;
        bool shown;
        bool folderKept;
    };
    const Case cases[] = {
        { "new project, no theme yet", true, false, false, false },
        { "new project with its theme", true, true, false, false },
        { "new project shown", true, true, true, true },
        { "existing project without a theme", false, false, false, true },
    };
    QDir(outside.path()).mkpath("one");
    const QString photo = edittest::writePhotos(outside.filePath("one"), 1).front();
    for (const Case& c : cases) {
        // Each row gets a view and a project of its own, because some rows end with the project
        // folder deleted, and the fixture's project must not be the one that goes.
        edittest::PhotoLayoutView other;
        other.setPrintMain(&addOn.main);
        other.initialize();
        QString folder;
        if (c.createdHere) {
            QVariantMap info;
            ASSERT_EQ(other.createProject(&info), kStatusOK);
        } else {
            // A second view creates the project and `other` just opens it by its identifier. That
            // makes it an existing project for `other`, although it is just as new on disk.
            edittest::PhotoLayoutView maker;
            maker.setPrintMain(&addOn.main);
            maker.initialize();
            QVariantMap info;
            ASSERT_EQ(maker.createProject(&info), kStatusOK);
            ASSERT_EQ(other.setProject(maker.projectFileManager()->currentIdentifier()), kStatusOK);
            maker.unInitialize();
        }
        ProjectFileManager* theirs = other.projectFileManager().get();
        // The path is read before the add, since the project it belongs to may be gone afterwards.
        folder = theirs->pathAddOnXPrintWorkXPrintLmq();
        // The template folder decides whether the project has a theme, so the rows are set up by
        // removing or making that folder.
        if (!c.hasTheme)
            QDir(theirs->pathAddOnXPrintWorkXPrintLmqTemplate()).removeRecursively();
        else
            QDir().mkpath(theirs->pathAddOnXPrintWorkXPrintLmqTemplate());
        // This flag stands in for a screen that came up, so no window has to be opened for the
        // rows.
        other.setBCreateWorkshopCompleted(c.shown);
        // Full already: the add fails before copying anything.
        for (int i = 0; i < 1000; ++i)
            testsupport::writeFile(theirs->pathAddOnXPrintWorkXPrintLmqWorkSrcimage() + QStringLiteral("/f%1.png").arg(i), {});
        // One photo on top of 1000 files goes over the limit, so the add fails in every row, and
        // the rows differ only in what happens to the folder.
        EXPECT_NE(other.addImages({ photo }), kStatusOK) << c.name;
        EXPECT_EQ(QFileInfo(folder).isDir(), c.folderKept) << c.name;
        if (c.folderKept) {
            // A kept project must keep its photos too: 1000 files mean that none was removed and
            // no copy was left behind.
            EXPECT_EQ(filesIn(theirs->pathAddOnXPrintWorkXPrintLmqWorkSrcimage()).size(), 1000) << c.name;
        }
        other.unInitialize();
    }
}

// Checks the pictures and marks the list builds when it opens, then adds a hidden and a broken
// file to the open list to see how each is sorted out.
TEST_F(Materials, ListPicturesComeFromSmallCacheFilesAndShowWhichPhotosArePlaced)
{
    // One photo too small for a cache picture.
    const QString small = edittest::writePhotos(outside.path(), 1, QSize(60, 40)).front();
    // Copied in before the screen opens, so it is read with the other four as the fifth item.
    QFile::copy(small, srcimage() + "/small.jpg");
    open();
    ASSERT_EQ(list->materialCount(), 5);
    const QString cache = files->pathAddOnXPrintWorkXPrintLmqCachePict();
    for (const auto& item : list->items()) {
        const QString name = QFileInfo(item->fileFullPath()).fileName();
        if (name == "small.jpg") {
            // A photo of 60 x 40 already fits within the 75 pixels of a cache picture, so no file
            // is made for it and the item shows the photo in its own size.
            EXPECT_TRUE(item->fileCachePath().isEmpty());
            EXPECT_FALSE(QFileInfo::exists(cache + "/small.jpg"));
            EXPECT_EQ(item->image().size(), QSize(60, 40));
        } else {
            EXPECT_EQ(item->fileCachePath(), cache + "/" + name);
            const QSize stored = QImageReader(item->fileCachePath()).size();
            // The longer side is held to 75 pixels, so the check works for upright and wide photos
            // alike.
            EXPECT_EQ(std::max(stored.width(), stored.height()), 75) << name.toStdString();
        }
    }
    // The marks follow the photos the pages show.
    const QStringList used = data->usedImageList(true, true);
    // With no photo in use, the comparison below would pass even if the marks were never set.
    ASSERT_FALSE(used.isEmpty());
    // Compared in both directions: a placed photo must be marked and an unplaced one must not be.
    for (const auto& item : list->items())
        EXPECT_EQ(item->isUsingImage(), used.contains(item->fileFullPath())) << item->fileFullPath().toStdString();
    // A hidden file is neither an item nor an invalid image.
    testsupport::writeFile(srcimage() + "/.hidden.jpg", "x");
    testsupport::writeFile(srcimage() + "/broken.jpg", "not a picture");
    list->addThumbnails({ srcimage() + "/.hidden.jpg", srcimage() + "/broken.jpg" }, false, -1);
    EXPECT_TRUE(list->validImages().isEmpty());
    // Only the broken file is reported. The hidden one is passed over in silence, and the count
    // stays at 5 because neither becomes an item.
    EXPECT_EQ(list->invalidImages(), QStringList { srcimage() + "/broken.jpg" });
    EXPECT_EQ(list->materialCount(), 5);
}

// Removing a placed photo touches the list, the files, the photo records and the slots. The test
// takes a picture of each beforehand and expects undo to restore all of them together.
TEST_F(Materials, RemovingPlacedPhotosEmptiesTheirSlotsAndUndoBringsEverythingBack)
{
    open();
    // Taken after opening, when the photos have already been placed. The map is sorted by slot id,
    // so `placed` is the photo of the slot with the lowest id.
    const QMap<QString, QString> before = filledSlots();
    ASSERT_FALSE(before.isEmpty());
    const QString placed = before.first();
    // The records are kept whole, so that undo is held to every setting in them and not just to
    // the image paths.
    const QVariantMap templateBefore = data->templateObjectsInfo();
    const QVariantList backgroundsBefore = data->backgroundDataList();
    const QString info = project() + "/work/imageinfo.xml";
    const QByteArray infoBefore = testsupport::readFile(info);
    // The photo must be recorded to begin with, or its absence after the removal would say
    // nothing.
    ASSERT_TRUE(infoBefore.contains(placed.toUtf8()));

    list->removeThumbnails({ srcimage() + "/" + placed });
    EXPECT_FALSE(names().contains(placed));
    EXPECT_FALSE(QFileInfo::exists(srcimage() + "/" + placed));
    const QString undo = undoFolder(EditUndoMaterialAddOrRemove::kUndoFolderPrefix);
    ASSERT_FALSE(undo.isEmpty());
    // The step keeps what it needs to go back: the photo, its cache picture and the photo records
    // as they were before the removal.
    EXPECT_TRUE(QFileInfo::exists(undo + "/work/srcimage/" + placed));
    EXPECT_TRUE(QFileInfo::exists(undo + "/cache/PictureThumbnail/" + placed));
    EXPECT_EQ(testsupport::readFile(undo + "/work/imageinfo.xml"), infoBefore);
    EXPECT_FALSE(testsupport::readFile(info).contains(placed.toUtf8()));
    for (const QString& shown : filledSlots())
        EXPECT_NE(shown, placed);
    // Fewer, and not exactly one fewer, because one photo may fill several slots and all of them
    // are emptied.
    EXPECT_LT(filledSlots().size(), before.size());

    data->undoManager()->undo();
    EXPECT_TRUE(names().contains(placed));
    EXPECT_TRUE(QFileInfo::exists(srcimage() + "/" + placed));
    // Slot ids and file names are both compared, so a photo that came back in another slot would
    // fail.
    EXPECT_EQ(filledSlots(), before);
    EXPECT_EQ(data->templateObjectsInfo(), templateBefore);
    EXPECT_EQ(data->backgroundDataList(), backgroundsBefore);
    // The file must match byte for byte, as the step keeps a copy of it.
    EXPECT_EQ(testsupport::readFile(info), infoBefore);
    // Undo and redo only clear the list's selection.
    EXPECT_TRUE(list->collectionView()->layoutManager()->selectedIndexes().empty());

    data->undoManager()->redo();
    EXPECT_FALSE(QFileInfo::exists(srcimage() + "/" + placed));
    EXPECT_LT(filledSlots().size(), before.size());
    // Let go in the removed state: the photo is deleted for good.
    data->undoManager()->removeAllActions();
    // The removal is in force when the history goes, so the undo folder held the last copy of the
    // photo in the project, and it is deleted with the step.
    EXPECT_FALSE(QFileInfo::exists(undo));
    EXPECT_FALSE(QFileInfo::exists(srcimage() + "/" + placed));
}

// One removal covers four photos in different conditions. A photo that may not be removed stays
// behind without stopping the others.
TEST_F(Materials, TheRemovalCheckKeepsLockedPhotosAndNeverMovesFilesAround)
{
    open();
    const QStringList order = list->settingMaterialItemOrder();
    ASSERT_EQ(order.size(), 4);
    // `removed` tells whether the item leaves the list. What becomes of the file is checked apart
    // from it, since the missing photo leaves the list without having a file.
    struct Case {
        const char* name;
        QString path;
        bool removed;
    };
    // One locked, one gone from the disk, one that can no longer be decoded (still moved
    // into the undo folder, or it would come back at the next opening), one ordinary.
    QFile::setPermissions(order[0], QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    // The file is deleted after the list was read, so the list still has an item for it. Such an
    // item must be removable although there is nothing to move.
    QFile::remove(order[1]);
    testsupport::writeFile(order[2], "damaged");
    const Case cases[] = {
        { "locked", order[0], false },
        { "missing", order[1], true },
        { "damaged", order[2], true },
        { "ordinary", order[3], true },
    };
    list->collectionView()->layoutManager()->selectAll();
    list->removeSelectedThumbnails();
    // Keeps the event loop running for a moment, so that work the removal has put off gets done
    // before the results are checked.
    QTest::qWait(50);
    // The whole selection brings up one message, not one for each photo.
    EXPECT_EQ(answerer.texts.size(), 1);
    const QString undo = undoFolder(EditUndoMaterialAddOrRemove::kUndoFolderPrefix);
    ASSERT_FALSE(undo.isEmpty());
    for (const Case& c : cases) {
        EXPECT_EQ(list->indexOfThumbnail(c.path) < 0, c.removed) << c.name;
        const QString kept = undo + "/work/srcimage/" + QFileInfo(c.path).fileName();
        // The locked photo must still be at its old place, the damaged and the ordinary one in the
        // undo folder. The missing one has no file to look for in either.
        if (QString(c.name) == "locked") {
            EXPECT_TRUE(QFileInfo::exists(c.path)) << c.name;
        } else if (QString(c.name) != "missing") {
            EXPECT_TRUE(QFileInfo::exists(kept)) << c.name;
        }
    }
    // Nothing else was made in the project folder for the check.
    EXPECT_EQ(QDir(project()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
              QDir(project()).entryList({ "work", "cache", "template", "undo" }, QDir::Dirs).size());
    // Writable again, because Windows does not delete a read-only file and the project folder
    // could not be cleared away.
    QFile::setPermissions(order[0], QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// First asks what a removal would change, then applies that description, then applies it with old
// and new swapped, which must lead back to the starting records.
TEST_F(Materials, TheRemovalDescriptionMatchesFileNamesAndReversesExactly)
{
    open();
    const QString page = data->pageIDList().value(0);
    // Three slots of the first page: two names that match IMG_1.JPG and one that does not.
    QVariantMap records = data->templateObjectsInfo();
    // toMap() returns a copy at every level, so a changed slot has to be put back into the
    // objects, the objects into the page and the page into the records. Leaving out one step would
    // lose the change.
    QVariantMap set = records.value(page).toMap();
    QVariantMap objects = set.value(kEditObjects).toMap();
    // The stacking order is used just to get the ids of three objects of the page.
    const QVariantList order = set.value(kZOrder).toList();
    ASSERT_GE(order.size(), 3);
    // Names are compared whole, without the folder and without regard to case: "/x/img_1.jpg"
    // matches IMG_1.JPG, while "/y/IMG_10.JPG" does not, although it begins the same way.
    const QStringList shown { "/x/img_1.jpg", "/y/IMG_10.JPG", "/z/IMG_1.JPG" };
    for (int i = 0; i < 3; ++i) {
        QVariantMap slot = objects.value(order[i].toString()).toMap();
        slot.insert(kSlotImagePath, shown[i]);
        slot.insert(kSlotZoomValue, "2.0");
        objects.insert(order[i].toString(), slot);
    }
    set.insert(kEditObjects, objects);
    records.insert(page, set);
    data->refleshTemplateData(records);
    // Read back after the change and not taken from `records`, so the later comparisons use the
    // form in which the data manager returns them.
    const QVariantMap before = data->templateObjectsInfo();

    const auto description = data->influencedInfoWithRemoveImages({ "IMG_1.JPG" });
    ASSERT_TRUE(description);
    // Asking for the description must leave the records alone; they change only when it is
    // applied.
    EXPECT_EQ(data->templateObjectsInfo(), before);
    // Only pages that lose a photo are listed, which here is the first page alone.
    EXPECT_EQ(description->value("undoKey_PageIDList").toStringList(), QStringList { page });
    const QVariantMap after =
        description->value("undoKey_NewTemplateInfo").toMap().value(page).toMap().value(kEditObjects).toMap();
    // An emptied slot stays in the records with an empty path; it is not taken out of the page.
    EXPECT_EQ(after.value(order[0].toString()).toMap().value(kSlotImagePath).toString(), "");
    EXPECT_EQ(after.value(order[1].toString()).toMap().value(kSlotImagePath).toString(), "/y/IMG_10.JPG");
    EXPECT_EQ(after.value(order[2].toString()).toMap().value(kSlotImagePath).toString(), "");
    // An emptied slot keeps its other settings.
    EXPECT_EQ(after.value(order[0].toString()).toMap().value(kSlotZoomValue).toString(), "2.0");

    data->replaceObjectInfos(*description);
    EXPECT_NE(data->templateObjectsInfo(), before);
    // The reverse is the same description with old and new exchanged. The values are read from the
    // unchanged `description`, so the two background entries can swap places without one
    // overwriting the other first.
    QVariantMap back = *description;
    back.insert("undoKey_NewTemplateInfo", description->value("undoKey_OldTemplateInfo"));
    back.insert("undoKey_NewEditableInfo", description->value("undoKey_OldEditableInfo"));
    back.insert("undoKey_OldBackgroundInfo", description->value("undoKey_NewBackgroundInfo"));
    back.insert("undoKey_NewBackgroundInfo", description->value("undoKey_OldBackgroundInfo"));
    data->replaceObjectInfos(back);
    EXPECT_EQ(data->templateObjectsInfo(), before);
    // No names means nothing to change, and that is told by returning no description, not an empty
    // one.
    EXPECT_FALSE(data->influencedInfoWithRemoveImages({}));
}

// The search looks at pages other than the one shown, so the records are compared before and after
// to prove that it only reads them.
TEST_F(Materials, UnusedPhotosOfOtherPagesAreFoundWithoutTouchingTheRecords)
{
    open();
    const QVariantMap templates = data->templateObjectsInfo();
    const QVariantList backgrounds = data->backgroundDataList();
    const QStringList unused = data->unusedImagesInOtherPage(true);
    EXPECT_EQ(data->templateObjectsInfo(), templates);
    EXPECT_EQ(data->backgroundDataList(), backgrounds);
    // Every photo is either unused elsewhere or placed on another page, never both.
    const QStringList shown = data->usedImagesInCurrentPage(true);
    QStringList elsewhere;
    // The page manager may cover several pages at once, so every page in its list counts as shown
    // and is skipped, not just the one with its id.
    for (const QString& page : data->pageIDList())
        if (!data->currentEditPageManager()->pageList().contains(page))
            for (const auto& object : data->arrayObjectInfoInPage(page, kTypeImageSlot, true, true).value())
                elsewhere.append(object.value(kSlotImagePath).toString());
    // Two truth values that differ mean that exactly one of them holds: the photo is unused on the
    // other pages or it is placed on one of them.
    for (const QString& material : list->settingMaterialItemOrder())
        EXPECT_NE(unused.contains(material), elsewhere.contains(material)) << material.toStdString();
    // The pages may only show photos that the list knows as materials.
    for (const QString& path : shown)
        EXPECT_TRUE(list->settingMaterialItemOrder().contains(path));
}

} // namespace

namespace {

// Sends real drag, mouse and key events to the list in its window, so the handling of the events
// is tested together with the changes they lead to.
TEST_F(Materials, TheListInAWindowTakesClicksKeysAndDrops)
{
    open();
    GXCollectionView* grid = list->collectionView();
    ASSERT_TRUE(grid->isVisible());
    ASSERT_EQ(list->materialCount(), 4);
    QWidget* viewport = grid->viewport();
    // Cell frames are in the coordinates of the whole list, so they are turned into those of the
    // visible part. The frame is looked up at each call, which keeps the result right after the
    // list has grown.
    const auto cellCentre = [&](int index) {
        return grid->viewportPointFromDocument(grid->layoutManager()->frameOfIndex(index).center()).toPoint();
    };
    // A file dropped from the file manager is added after the drop.
    QDir(outside.path()).mkpath("drop");
    const QString dropped = edittest::writePhotos(outside.filePath("drop"), 1).front();
    // Events made by hand do not take ownership of their data, so the test has to keep it alive
    // until both events are through and delete it itself.
    auto* mime = new QMimeData;
    // The second file has an extension the list does not take. The photo beside it must be added
    // all the same.
    mime->setUrls({ QUrl::fromLocalFile(dropped), QUrl::fromLocalFile(outside.filePath("drop/notes.txt")) });
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    // sendEvent() delivers the event before it returns, so the accepted state can be read at once.
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Runs the event loop until the photo is in, for at most three seconds. Checking right after
    // the drop would be too early.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->materialCount() == 5; }, 3000));
    // The unsupported file of the drop was told with the desktop-drop message.
    EXPECT_TRUE(answerer.texts.contains("The project could not be loaded."));
    delete mime;
    // The folder view's drag carries its paths in the application's payload.
    auto* payload = new QMimeData;
    // The second photo written has another name than the one dropped before, so the check on the
    // paths cannot be met by the earlier file.
    const QString fromFolderView = edittest::writePhotos(outside.filePath("drop"), 2).back();
    ASSERT_TRUE(GXDragPayload::write(payload, { { "Source", "FOLDERVIEW" },
                                                { "TypeInfoList", QVariantList { QVariantMap {
                                                      { "Type", "PathList" }, { "Content", QStringList { fromFolderView } },
                                                      { "Operation", "Copy" } } } } }));
    // The paths are read straight from the payload first, so a failure shows whether the reading
    // or the drop is to blame.
    EXPECT_EQ(PictureThumbnailListViewController::droppedPaths(payload), QStringList { fromFolderView });
    QDragEnterEvent payloadEnter(QPoint(20, 20), Qt::CopyAction, payload, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &payloadEnter);
    EXPECT_TRUE(payloadEnter.isAccepted());
    QDropEvent payloadDrop(QPointF(20, 20), Qt::CopyAction, payload, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &payloadDrop);
    EXPECT_TRUE(payloadDrop.isAccepted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->materialCount() == 6; }, 3000));
    delete payload;

    // A click selects a material; Delete removes it and Ctrl+Z in the list brings it back.
    const QString first = list->settingMaterialItemOrder().front();
    // Clicks land on the grid's selection surface over its viewport.
    QWidget* surface = grid->selectionLayer();
    QTest::mouseClick(surface, Qt::LeftButton, {}, cellCentre(0));
    EXPECT_EQ(grid->layoutManager()->selectedIndexes(), GXIndexSet { 0 });
    edittest::saveShot(&window, "material-list.png");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Delete);
    // Lets the removal finish if it waits in the event queue.
    QApplication::processEvents();
    EXPECT_EQ(list->indexOfThumbnail(first), -1);
    EXPECT_FALSE(QFileInfo::exists(first));
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    // The photo has to return to its old place at the front, not to the end of the list.
    EXPECT_EQ(list->indexOfThumbnail(first), 0);
    EXPECT_TRUE(QFileInfo::exists(first));
    // With Shift added the same key repeats the removal, so the item is gone again.
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(list->indexOfThumbnail(first), -1);
}

} // namespace

namespace {

// A JPEG whose frame header claims the size; no pixels follow (only the size is read).
void writeJpegHeader(const QString& path, quint16 width, quint16 height)
{
    // The length is given because the bytes contain a zero, at which a plain C string would end.
    QByteArray jpeg("\xff\xd8\xff\xc0\x00\x11\x08", 7);
    // The height comes before the width, each with its high byte first: 12000 is 0x2EE0 and is
    // written as 0x2E, 0xE0.
    for (quint16 v : { height, width })
        jpeg.append(char(v >> 8)).append(char(v & 0xff));
    jpeg.append("\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 10);
    jpeg.append("\xff\xda\x00\x0c\x03\x01\x00\x02\x00\x03\x00\x00\x3f\x00\xff\xd9", 16);
    testsupport::writeFile(path, jpeg);
}

// The arguments name a project and a list file. The project is checked first, then whether the
// list lies inside it, and only a list that passes both is read and deleted.
TEST_F(Materials, TheScanningProgramsReturnIsCheckedBeforeAnythingIsReadOrDeleted)
{
    const QString id = files->currentIdentifier();
    const QString keyword = "ZUL_WorkShop_PhotoLayoutPrint";
    const QString ownList = srcimage() + "/list.txt";
    const QString strangerList = outside.filePath("list.txt");
    // `f` and `list` become the -f and -d arguments. `listRead` stands for reading and deleting
    // together, as a list is deleted only when it was read.
    struct Case {
        const char* name;
        QString f;
        QString list;
        StatusCode status;
        bool listRead;
    };
    // The four refused rows come before the accepted ones, so the scan flag checked below cannot
    // be left over from an earlier row. A list outside the project is no error: the call succeeds,
    // but the list is left alone and gives no photos.
    const Case cases[] = {
        { "another add-on's keyword", "ZUL_WorkShop_Calendar:" + id, ownList, kStatusInvalidArgument, false },
        { "no project", keyword, ownList, kStatusInvalidArgument, false },
        { "a path for a project", keyword + ":../../" + id, ownList, kStatusInvalidArgument, false },
        { "a project that does not exist", keyword + ":PhotoLayoutPrint_1.2", ownList, kStatusInvalidArgument, false },
        { "a list outside the project", keyword + ":" + id, strangerList, kStatusOK, false },
        { "the project's own list", keyword + ":" + id, ownList, kStatusOK, true },
    };
    for (const Case& c : cases) {
        // Two photos of the project with an empty line between them, then a path outside the
        // project. Only the two photos may come out.
        const QByteArray lines = (photos[0] + "\r\n\r\n" + photos[1] + "\r\n" + outside.filePath("x.jpg")).toUtf8();
        // Both lists are written anew for each row, because a row that accepts its list deletes
        // it.
        testsupport::writeFile(ownList, lines);
        testsupport::writeFile(strangerList, lines);
        EXPECT_EQ(view.setScannedParameters("-f=\"" + c.f + "\" -d=\"" + c.list + "\"", keyword), c.status) << c.name;
        EXPECT_EQ(QFileInfo::exists(c.list), !c.listRead) << c.name;
        // The list that was not named must survive every row.
        EXPECT_TRUE(QFileInfo::exists(c.list == ownList ? strangerList : ownList)) << c.name;
        if (c.status != kStatusOK) {
            EXPECT_FALSE(view.isOptionBootForScan()) << c.name;
            continue;
        }
        EXPECT_TRUE(view.isOptionBootForScan()) << c.name;
        EXPECT_EQ(view.requesterProjectID(), id) << c.name;
        // Only the project's own photos are taken from the list.
        const QStringList own { QFileInfo(photos[0]).canonicalFilePath(), QFileInfo(photos[1]).canonicalFilePath() };
        EXPECT_EQ(view.scanImages(), c.listRead ? own : QStringList()) << c.name;
        // Ends the scan, which empties the photo list, so the next row does not start with the
        // photos of this one.
        view.scanDidDonePart2(false);
        EXPECT_TRUE(view.scanImages().isEmpty());
    }
    // Only a photo wider and higher than 10000 pixels is too large; one warning at most.
    writeJpegHeader(srcimage() + "/wide.jpg", 12000, 8000);
    writeJpegHeader(srcimage() + "/big.jpg", 12000, 12000);
    writeJpegHeader(srcimage() + "/big2.jpg", 12001, 12001);
    // Both sides have to go over 10000: 12000 x 8000 passes because of its height, 12000 x 12000
    // does not.
    EXPECT_FALSE(EditViewBase::checkImageSize(srcimage() + "/wide.jpg"));
    EXPECT_TRUE(EditViewBase::checkImageSize(srcimage() + "/big.jpg"));
    // Two of the three photos are too large, which shows that the warning comes once for the list
    // and not once for each photo.
    testsupport::writeFile(ownList, (srcimage() + "/wide.jpg\r\n" + srcimage() + "/big.jpg\r\n" + srcimage() + "/big2.jpg").toUtf8());
    ASSERT_EQ(view.setScannedParameters("-f=\"" + keyword + ":" + id + "\" -d=\"" + ownList + "\"", keyword), kStatusOK);
    view.scanDidDonePart1();
    // The messages were not cleared in this test, so a single one also means that none of the rows
    // above brought up a message.
    EXPECT_EQ(answerer.texts.size(), 1);
    view.scanDidDonePart2(false);
}

} // namespace

namespace {

// Goes through the answers to a drag over the navigation tree, where each row changes one thing
// about an accepted drop, and ends with a real drop that copies a photo.
TEST_F(Materials, DropsFromTheNavigationTreeAreAcceptedOnlyAsCopiesOfPhotosOntoAnotherProject)
{
    const QString id = files->currentIdentifier();
    // The target of the drop: the add-on and, as the node, the id of the project.
    const QVariantMap node { { "AddOnId", "CalendarPrint" }, { "NodeId", id } };
    const QString photo = photos.front();
    // Builds one payload entry. The last argument names the dragged object as add-on and id; when
    // it is the target itself, the project would be dropped onto itself and the drop is refused.
    const auto entry = [](const QStringList& content, const QString& operation, const QString& optional = QString()) {
        return QVariantMap { { "Type", "PathList" }, { "Content", content }, { "Operation", operation },
                             { "OptionalObject", optional } };
    };
    struct Case {
        const char* name;
        QVariantMap node;
        QVariantMap entry;
        bool accepted;
    };
    // One photo among the files is enough, wherever it stands in the list. Hidden files do not
    // count as photos, even with a photo's extension.
    const Case cases[] = {
        { "a copy of photos", node, entry({ photo }, "Copy"), true },
        { "copy or move", node, entry({ photo }, "CopyOrMove"), true },
        { "rename copy", node, entry({ photo }, "RenameCopy"), true },
        { "a move", node, entry({ photo }, "Move"), false },
        { "the project onto itself", node, entry({ photo }, "Copy", "CalendarPrint/" + id), false },
        { "onto the add-on's own node", QVariantMap { { "AddOnId", "CalendarPrint" }, { "NodeId", "CalendarPrint" } },
          entry({ photo }, "Copy"), false },
        { "onto another add-on", QVariantMap { { "AddOnId", "Other" }, { "NodeId", id } }, entry({ photo }, "Copy"), false },
        { "no photo among the files", node, entry({ "/x/notes.pdf", "/x/.hidden.jpg" }, "Copy"), false },
        { "a photo after other files", node, entry({ "/x/notes.pdf", photo }, "Copy"), true },
    };
    for (const Case& c : cases) {
        QMimeData data;
        ASSERT_TRUE(GXDragPayload::write(&data, { { "Source", "PROJECT" }, { "TypeInfoList", QVariantList { c.entry } } }));
        // Starts with a value that is no valid answer, so a call that forgot to set it would fail
        // the check.
        quint32 operation = 99;
        // A refused drop is still a successful call. The refusal is told by the operation, which
        // is 0 instead of 1.
        EXPECT_EQ(view.canExecuteDrop(&data, 0, c.node, &operation), kStatusOK) << c.name;
        EXPECT_EQ(operation, c.accepted ? 1u : 0u) << c.name;
    }
    quint32 operation = 0;
    QMimeData empty;
    // Data without the application's payload is a failure, while no data at all is an invalid
    // argument.
    EXPECT_EQ(view.canExecuteDrop(&empty, 0, node, &operation), kStatusFailure);
    EXPECT_EQ(view.canExecuteDrop(nullptr, 0, node, &operation), kStatusInvalidArgument);

    // A drop from another project copies its photos in at once.
    QDir(outside.path()).mkpath("tree");
    const QString other = edittest::writePhotos(outside.filePath("tree"), 1).front();
    QMimeData data;
    GXDragPayload::write(&data, { { "Source", "PROJECT" }, { "TypeInfoList", QVariantList { entry({ other }, "Copy") } } });
    // The copy gets a random name, so it is found by counting the files and not by looking for its
    // name.
    const qsizetype before = filesIn(srcimage()).size();
    // No screen was opened in this test, so the photos are copied into the project folder without
    // a material list.
    EXPECT_EQ(view.executeDrop(&data, node, nullptr), kStatusOK);
    EXPECT_EQ(filesIn(srcimage()).size(), before + 1);
}

} // namespace

namespace {

// The other tests show the list in a plain widget. Here a main window exists, which lets the copy
// run behind its wait window, and the result must be the same.
TEST_F(Materials, InTheApplicationsWindowTheCopyRunsBehindTheWaitWindow)
{
    open();
    QMainWindow main;
    // The main window has to be shown before photos are added; the next line makes sure that it is
    // found.
    main.show();
    ASSERT_TRUE(ModalWindowController::applicationMainWindow());
    QDir(outside.path()).mkpath("many");
    const QStringList three = edittest::writePhotos(outside.filePath("many"), 3);
    QStringList copies;
    // The call returns when the copying is finished, so the copies and the list can be checked
    // without waiting.
    EXPECT_EQ(view.addImagesToWorkshop(three, &copies), kStatusOK);
    EXPECT_EQ(copies.size(), 3);
    // The copies have to reach the list in the order in which they are reported, behind a wait
    // window as well.
    EXPECT_EQ(list->settingMaterialItemOrder().mid(4), copies);
    EXPECT_FALSE(QApplication::activeModalWidget()) << "the wait window is gone";
}

} // namespace
