// The sticker add-on: where its synchronisation setting comes from, the drop into all slots
// of a confirmed dialog with its undo, and a sticker project made, reopened and printed.
#include "addons/stickerprint/StickerPrintDataManager.h"
#include "addons/stickerprint/StickerPrintEditView.h"
#include "addons/stickerprint/StickerPrintMain.h"
#include "addons/stickerprint/StickerPrintSettingDialogController.h"

#include "editor/tests/EditorPhotos.h"
#include "editor/tests/PrintAddOnRoundTrip.h"
#include "editor/view/EditViewStatus.h"
#include "platform/core/PropertyList.h"
#include "common/contract/PositioningInfo.h"
#include "platform/undo/UndoManager.h"

#include <QDialog>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using Data = StickerPrintDataManager;

class Sticker : public ::testing::Test {
protected:
    // Takes the view through its steps in order: main and initialisation, the liaison's theme and
    // photos, the new project, then the window. Gives null if opening yields no sticker model, so
    // callers assert the result before using it.
    Data* open(int photos)
    {
        view.setPrintMain(&main);
        view.initialize();
        EXPECT_EQ(view.setLiaisonParameters("StickerPrint", nullptr,
                                            { QVariantMap { { "theme", home.themeId() },
                                                            { "images", edittest::writePhotos(home.file("P"), photos) } } }),
                  kStatusOK);
        QVariantMap info;
        EXPECT_EQ(view.createProject(&info), kStatusOK);
        return dynamic_cast<Data*>(home.open(view, window));
    }
    // Runs before the members are destroyed, so the view is taken down while `window`, `home` and
    // `main` still exist.
    void TearDown() override
    {
        view.destroyView();
        view.unInitialize();
    }
    // The distinct file names in the image slots of one page. An unfilled slot contributes an
    // empty name, so a single name that is not empty means that every slot shows that picture.
    static QStringList picturesOfPage(const Data& data, int page)
    {
        QStringList out;
        const QString id = data.pageIDList().value(page);
        for (const QVariant& object :
             data.templateObjectsInfo().value(id).toMap().value("pageObjectData_editObjects").toMap())
            if (object.toMap().value("objectData_objType").toInt() == 16)
                out.append(QFileInfo(object.toMap().value("imageslotData_imagePath").toString()).fileName());
        out.removeDuplicates();
        return out;
    }

    // Declared first because `home` is built from it; members are destroyed in reverse order, so
    // it also outlives `home` and the view.
    edittest::NamedMain<StickerPrintMain> main { "StickerPrint" };
    edittest::PrintAddOnHome home { main, "StickerPrint" };
    StickerPrintEditView view;
    QWidget window;
};

TEST_F(Sticker, SynchronisationStartsOnAndFollowsTheLastConfirmedChoice)
{
    Data* data = open(2);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->detailSettings().value(Data::kSynchronizeKey).toInt(), 1) << "no earlier choice";
    EXPECT_TRUE(data->synchronizeSlot());
    // Synchronisation goes from 1 to 0, which is the change reported; without a drop there is
    // nothing to say about the limit, hence the null pointer.
    EXPECT_TRUE(data->applyDetailSettings({ { Data::kSynchronizeKey, 0 }, { Data::kDropAllSlotKey, 0 } }, nullptr));
    EXPECT_FALSE(data->synchronizeSlot());
    const auto previous = platform::PropertyList::readDictionaryFile(data->previousSettingsFilePath());
    ASSERT_TRUE(previous);
    // Compares the whole map, so any extra key in the file fails here.
    EXPECT_EQ(*previous, (QVariantMap { { Data::kSynchronizeKey, 0 } })) << "the drop request is never stored";
    // Nothing changed: nothing saved, no change reported.
    EXPECT_FALSE(data->applyDetailSettings({ { Data::kSynchronizeKey, 0 }, { Data::kDropAllSlotKey, 0 } }, nullptr));

    // A new project takes the last choice; a reopened one its own file.
    data->loadDetailSettings(0);
    EXPECT_FALSE(data->synchronizeSlot());
    // The project's file now says 1 while the last choice says 0, so the result shows which of the
    // two situation 4 reads.
    platform::PropertyList::writeFile(data->detailSettingsFilePath(), QVariantMap { { Data::kSynchronizeKey, 1 } });
    data->loadDetailSettings(4);
    EXPECT_TRUE(data->synchronizeSlot());
    // The value just loaded was 1, so a missing file has to reset the setting rather than leave it
    // as it was.
    QFile::remove(data->detailSettingsFilePath());
    data->loadDetailSettings(4);
    EXPECT_FALSE(data->synchronizeSlot()) << "a project without its file";
}

TEST_F(Sticker, DropFillsASheetPerPictureUpToFourHundredSlotsAndIsUndone)
{
    Data* data = open(30);
    ASSERT_TRUE(data);
    const quint32 before = data->previewCount();
    EXPECT_EQ(before, 2u) << "thirty photos on sixteen-slot sheets";
    platform::UndoManager* undo = data->undoManager();
    // One group around the call makes everything it registers a single step, so one undo() below
    // has to bring back both the sheets and their pictures.
    undo->beginUndoGrouping();
    bool overLimit = false;
    EXPECT_TRUE(data->applyDetailSettings({ { Data::kSynchronizeKey, 1 }, { Data::kDropAllSlotKey, 1 } }, &overLimit));
    undo->endUndoGrouping();
    // Thirty pictures would need 30 x 16 = 480 slots; 25 sheets make up 400, so five pictures are
    // left out.
    EXPECT_TRUE(overLimit);
    ASSERT_EQ(data->previewCount(), 25u);
    const QStringList first = picturesOfPage(*data, 0);
    ASSERT_EQ(first.size(), 1) << "one picture in every slot of a sheet";
    EXPECT_EQ(picturesOfPage(*data, 24).size(), 1);
    EXPECT_NE(picturesOfPage(*data, 24), first);
    EXPECT_FALSE(platform::PropertyList::readDictionaryFile(data->detailSettingsFilePath())->contains(Data::kDropAllSlotKey));

    undo->undo();
    EXPECT_EQ(data->previewCount(), before);
    // Before the drop the first sheet held different photos, so more than one name shows that the
    // old filling is back, not just the old page count.
    EXPECT_GT(picturesOfPage(*data, 0).size(), 1);
    undo->redo();
    EXPECT_EQ(data->previewCount(), 25u);
    EXPECT_EQ(picturesOfPage(*data, 0), first);
}

TEST_F(Sticker, PrintPositionPictureOfTheFirstPagesLayoutAndTwoMillimetresEachWay)
{
    Data* data = open(1);
    ASSERT_TRUE(data);
    const auto positioning = data->positioningInfo();
    ASSERT_TRUE(positioning);
    EXPECT_FALSE(positioning->layoutImage().isNull());
    EXPECT_DOUBLE_EQ(positioning->minValueY().MM(), -2);
    EXPECT_DOUBLE_EQ(positioning->maxValueX().MM(), 2);
}

TEST(StickerPrint, AProjectIsMadeSavedReopenedAndPrinted)
{
    edittest::NamedMain<StickerPrintMain> main("StickerPrint");
    edittest::PrintAddOnHome home(main, "StickerPrint");
    edittest::RoundTrip trip;
    edittest::runRoundTrip(home, main, [] { return std::make_unique<StickerPrintEditView>(); }, 20, &trip);
    // A fatal failure inside runRoundTrip only leaves that helper, so the test has to stop itself
    // before it reads a half-filled `trip`.
    if (HasFatalFailure())
        return;
    // Every photo used: twenty photos on sheets of sixteen.
    EXPECT_EQ(trip.sheets, 2u);
    EXPECT_EQ(trip.slotPhotos.size(), 20);
    // Sticker sheets are no paper an IPP printer names: the project is refused, not printed on another sheet.
    EXPECT_FALSE(trip.printAllowed);
    edittest::expectKeptAndPrinted(trip);
}

} // namespace

namespace {

TEST(StickerPrintSettingDialog, OpensWithTheDropUntickedAndTheStoredSynchronisation)
{
    StickerPrintSettingDialogController dialog;
    for (int stored : { 0, 1 }) {
        // The drop is passed in as 1 and has to come out as 0, while synchronisation has to come
        // back as given for both values.
        dialog.initSettingDialog({ { Data::kSynchronizeKey, stored }, { Data::kDropAllSlotKey, 1 } });
        QVariantMap out;
        dialog.dialogInfo(&out);
        EXPECT_EQ(out, (QVariantMap { { Data::kSynchronizeKey, stored }, { Data::kDropAllSlotKey, 0 } }));
    }
    // A look at the window, when asked for.
    if (const QByteArray folder = qgetenv("LUMENO_SCREENSHOTS"); !folder.isEmpty()) {
        dialog.window()->show();
        dialog.window()->grab().save(QString::fromLocal8Bit(folder) + "/sticker-settings.png");
        dialog.window()->hide();
    }
}

} // namespace
