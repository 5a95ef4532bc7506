// The photo layout add-on over a fake host: its hooks by theme sub-category, the scanning
// program's return, and a project made by the "PhotoLayoutPrint" liaison with photos, shown,
// saved and reopened.
#include "addons/photolayoutprint/PhotoLayoutPrintDataManager.h"
#include "addons/photolayoutprint/PhotoLayoutPrintEditView.h"
#include "addons/photolayoutprint/PhotoLayoutPrintMain.h"
#include "addons/photolayoutprint/PhotoLayoutPrintPageManager.h"
#include "addons/photolayoutprint/PhotoLayoutPrintSettingDialogController.h"

#include "editor/model/EditDataKeys.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/tests/EditorFixtures.h"
#include "editor/tests/EditorPhotos.h"
#include "editor/tests/PrintAddOnRoundTrip.h"
#include "editor/view/EditViewStatus.h"
#include "platform/core/PropertyList.h"
#include "platform/undo/UndoManager.h"

#include <QDir>
#include <QFileInfo>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Holds the main object and the add-on's home for one test. No theme is there at the start; a test
// that needs one calls installTheme, which lets the case without themes be tested too.
class PhotoLayout : public ::testing::Test {
protected:
    QString installTheme() { return home.installTheme(); }
    EditDataManagerBase* open(PhotoLayoutPrintEditView& view, QWidget& window) { return home.open(view, window); }
    static QStringList slotPhotos(const EditDataManagerBase& data, const QStringList& sources = {})
    {
        return edittest::slotPhotos(data, sources);
    }

    // Members are built in the order of declaration, and home is given main, so main has to stay
    // first.
    edittest::NamedMain<PhotoLayoutPrintMain> main { "PhotoLayoutPrint" };
    edittest::PrintAddOnHome home { main, "PhotoLayoutPrint", false };
};

// The three choices are static functions of the sub-category name, so the table needs no project
// or theme on disk.
TEST(PhotoLayoutHooks, SubCategoryChoosesFlowAndScaling)
{
    struct Case {
        const char* subCategory;
        int flow;
        bool e2e;
        bool edgeOver;
    };
    // Index sheets alone have flow 2 and share the edge-over answer with PL_Bordered. The
    // lower-case "pl_idphoto" shows that the comparison is exact: like an empty name it falls back
    // to 0, false, false.
    for (const Case& c : { Case { "PL_Basic", 0, false, false }, Case { "PL_Index", 2, false, true },
                           Case { "PL_Bordered", 0, false, true }, Case { "PL_IDPhoto", 0, true, false },
                           Case { "pl_idphoto", 0, false, false }, Case { "", 0, false, false } }) {
        SCOPED_TRACE(c.subCategory);
        EXPECT_EQ(PhotoLayoutPrintDataManager::flowTypeFor(c.subCategory), c.flow);
        EXPECT_EQ(PhotoLayoutPrintDataManager::isScalingNoneE2EFor(c.subCategory), c.e2e);
        EXPECT_EQ(PhotoLayoutPrintDataManager::isScalingNoneEdgeOverFor(c.subCategory), c.edgeOver);
    }
    PhotoLayoutPrintDataManager data;
    EXPECT_EQ(data.category(), 3);
    EXPECT_TRUE(data.isUseUpImages());
}

TEST_F(PhotoLayout, LaunchOptionsServeOnlyTheScanReturnToOneOfItsProjects)
{
    PhotoLayoutPrintEditView view;
    view.setPrintMain(&main);
    // The option is well formed, so the status can only come from the missing initialize() call.
    EXPECT_EQ(view.setExecParameters("-f=\"ZUL_WorkShop_PhotoLayoutPrint:x\""), kStatusNotInitialized);
    view.initialize();
    EXPECT_FALSE(view.isDisplayCast());
    installTheme();
    QVariantMap info;
    // A real project is needed, because the last row is accepted only if the id leads to an
    // existing project folder.
    ASSERT_EQ(view.createProject(&info), kStatusOK);
    const QString id = info.value("identifier").toString();
    ASSERT_FALSE(id.isEmpty());
    struct Case {
        QString options;
        StatusCode status;
    };
    // The refused rows stop at different checks in turn: no options, another add-on's keyword, an
    // id that is no plain name, and a plain name without a folder. The good row comes last, after
    // the refusals, on the same view.
    for (const Case& c : { Case { "", kStatusInvalidArgument },
                           Case { "-f=\"ZUL_WorkShop_CalendarPrint:" + id + "\"", kStatusInvalidArgument },
                           Case { "-f=\"ZUL_WorkShop_PhotoLayoutPrint:../" + id + "\"", kStatusInvalidArgument },
                           Case { "-f=\"ZUL_WorkShop_PhotoLayoutPrint:nosuchproject\"", kStatusInvalidArgument },
                           Case { "-f=\"ZUL_WorkShop_PhotoLayoutPrint:" + id + "\"", kStatusOK } }) {
        SCOPED_TRACE(c.options.toStdString());
        EXPECT_EQ(view.setExecParameters(c.options), c.status);
    }
    view.unInitialize();
}

TEST_F(PhotoLayout, ANewProjectFromTheHostsSelectionTakesTheFirstTheme)
{
    PhotoLayoutPrintEditView view;
    view.setPrintMain(&main);
    view.initialize();
    QVariantMap info;
    // The failure leaves the view usable: the same object makes the project once a theme is
    // installed.
    EXPECT_EQ(view.createProject(&info), kStatusFailure) << "no theme installed";
    const QString theme = installTheme();
    ASSERT_EQ(view.createProject(&info), kStatusOK);
    ProjectFileManager& files = *view.projectFileManager();
    EXPECT_TRUE(QFileInfo(files.pathAddOnXPrintWorkXPrintLmqTemplate()).isDir());
    // The selection as the host hands it over: a photo, a name taken twice, and no picture.
    QStringList photos = edittest::writePhotos(home.file("A"), 1) + edittest::writePhotos(home.file("B"), 1);
    photos.append(home.file("A/notes.txt"));
    // Opening for writing creates an empty file, so the entry exists but holds no picture.
    QFile(photos.last()).open(QIODevice::WriteOnly);
    // The one that is no photo is named, with why it was left out.
    home.answers.texts.clear();
    // One unusable file does not fail the call: the status stays OK and the user gets a single
    // message about it.
    ASSERT_EQ(view.addImages(photos), kStatusOK);
    ASSERT_EQ(home.answers.texts.size(), 1);
    EXPECT_TRUE(home.answers.texts.front().contains("“notes.txt”")) << home.answers.texts.front().toStdString();
    // Both photos of one name, each under a name of the project's own.
    const QDir srcimage(files.pathAddOnXPrintWorkXPrintLmqWorkSrcimage());
    const QStringList copied = srcimage.entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(copied.size(), 2);
    for (const QString& copy : copied) {
        // Even the photo that arrives first is renamed, so neither copy may keep the source name.
        EXPECT_NE(copy, "photo000.jpg");
        // Both copies are compared with the first source, which relies on writePhotos giving photo
        // 0 the same bytes in either folder.
        EXPECT_EQ(testsupport::readFile(srcimage.filePath(copy)), testsupport::readFile(photos.front()));
    }
    EXPECT_TRUE(QFileInfo(files.pathAddOnXPrintWorkXPrintLmqWork() + "/imageinfo.xml").isFile());
    view.unInitialize();
}

TEST_F(PhotoLayout, LiaisonMakesAProjectWithItsPhotosThatReopens)
{
    const QString theme = installTheme();
    const QStringList photos = edittest::writePhotos(home.file("Pictures"), 5);
    ASSERT_EQ(photos.size(), 5);

    PhotoLayoutPrintEditView view;
    view.setPrintMain(&main);
    view.initialize();
    // A theme name must stay inside the theme folders.
    EXPECT_EQ(view.setLiaisonParameters("PhotoLayoutPrint", nullptr, { QVariantMap { { "theme", "../" + theme } } }),
              kStatusFailure);
    EXPECT_EQ(view.setLiaisonParameters("CardPrint", nullptr, { QVariantMap {} }), kStatusInvalidArgument);
    ASSERT_EQ(view.setLiaisonParameters("PhotoLayoutPrint", nullptr,
                                        { QVariantMap { { "theme", theme }, { "images", photos } } }),
              kStatusOK);
    // The host makes the project once the liaison is accepted.
    QVariantMap info;
    ASSERT_EQ(view.createProject(&info), kStatusOK);
    // The id is read while the view is alive, because it is all that the second view is given to
    // find the project again.
    const QString projectId = view.getProjectID().toString();
    ASSERT_FALSE(projectId.isEmpty());
    const QString srcimage = view.projectFileManager()->pathAddOnXPrintWorkXPrintLmqWorkSrcimage();
    EXPECT_EQ(QDir(srcimage).entryList(QDir::Files).size(), 5) << "the photos are copied into the project";

    QWidget window;
    EditDataManagerBase* data = open(view, window);
    ASSERT_TRUE(data);
    ASSERT_GE(data->previewCount(), 1u);
    const QStringList shown = slotPhotos(*data, photos);
    // The expected list holds the source file names in sorted order, so the comparison does not
    // depend on which slot a photo landed in.
    QStringList expected;
    for (const QString& photo : photos)
        expected.append(QFileInfo(photo).fileName());
    expected.sort();
    EXPECT_EQ(shown, expected) << "every photo in one slot";
    const quint32 pages = data->previewCount();
    // The view is destroyed before unInitialize, and both happen before the second view opens, so
    // what that one shows has to come from the stored project.
    ASSERT_TRUE(view.canDestroyView());
    view.destroyView();
    view.unInitialize();

    PhotoLayoutPrintEditView reopened;
    reopened.setPrintMain(&main);
    reopened.initialize();
    ASSERT_EQ(reopened.setProject(projectId), kStatusOK);
    QWidget second;
    EditDataManagerBase* again = open(reopened, second);
    ASSERT_TRUE(again);
    // The same sheet count and the same photos together show that reopening neither lays the
    // pictures out anew on more sheets nor loses one.
    EXPECT_EQ(again->previewCount(), pages);
    EXPECT_EQ(slotPhotos(*again, photos), expected);
    reopened.destroyView();
    reopened.unInitialize();
}

} // namespace

// ---- Detail settings ---------------------------------------------------------------------------

namespace {

using Data = PhotoLayoutPrintDataManager;

// Gives one entry per picture slot (object type 16), in the order of the object keys and not the
// z-order. An empty slot adds an empty name, so the size is the number of slots; a page index out
// of range gives an empty list.
QStringList picturesOfPage(const EditDataManagerBase& data, int page)
{
    QStringList out;
    const QString id = data.pageIDList().value(page);
    for (const QVariant& object : data.templateObjectsInfo().value(id).toMap().value(editkeys::kEditObjects).toMap())
        if (object.toMap().value(editkeys::kObjectType).toInt() == 16)
            out.append(QFileInfo(object.toMap().value(editkeys::kSlotImagePath).toString()).fileName());
    return out;
}

TEST(PhotoLayoutDateSwitch, SlotsWithAPictureShowOrHideTheirDate)
{
    // One page mixes a slot with a picture, an empty slot and an object of another type, and its
    // z-order names "gone", which has no object. P2 has neither objects nor order.
    const QVariantMap withPicture { { "objectData_objType", 16 }, { "imageslotData_imagePath", "/a.jpg" },
                                    { "imageslotData_dateDisplay", "0" } };
    const QVariantMap empty { { "objectData_objType", 16 }, { "imageslotData_imagePath", "" } };
    const QVariantMap text { { "objectData_objType", 32 } };
    const EditDataManagerBase::ObjectSets pages {
        { "P1", QVariantMap { { "pageObjectData_editObjects", QVariantMap { { "a", withPicture }, { "b", empty }, { "c", text } } },
                              { "pageObjectData_zOrder", QStringList { "c", "gone", "a", "b" } } } },
        { "P2", QVariantMap { { "pageObjectData_editObjects", QVariantMap {} }, { "pageObjectData_zOrder", QStringList {} } } },
    };
    const auto on = Data::changeAllDate(pages, true);
    ASSERT_TRUE(on);
    EXPECT_FALSE(on->contains("P2"));
    const QVariantMap p1 = on->value("P1").toMap();
    // "gone" is dropped while the remaining ids keep their order.
    EXPECT_EQ(p1.value("pageObjectData_zOrder").toStringList(), (QStringList { "c", "a", "b" }));
    const QVariantMap objects = p1.value("pageObjectData_editObjects").toMap();
    EXPECT_EQ(objects.value("a").toMap().value("imageslotData_dateDisplay"), "1");
    // The empty slot does not even gain the key, so hiding is not written where no picture exists.
    EXPECT_FALSE(objects.value("b").toMap().contains("imageslotData_dateDisplay"));
    EXPECT_EQ(objects.value("c").toMap(), text);
    // Run on the first result, the switch goes back to "0"; the values are strings, as in the
    // input.
    EXPECT_EQ(Data::changeAllDate(*on, false)->value("P1").toMap().value("pageObjectData_editObjects").toMap().value("a").toMap().value("imageslotData_dateDisplay"), "0");
    // An empty input gives no value at all, which a caller can tell from an empty set of pages.
    EXPECT_FALSE(Data::changeAllDate({}, true));
}

TEST_F(PhotoLayout, SettingsComeFromTheProjectOrTheLastIDPhotoChoice)
{
    const QString theme = installTheme();
    PhotoLayoutPrintEditView view;
    view.setPrintMain(&main);
    view.initialize();
    ASSERT_EQ(view.setLiaisonParameters("PhotoLayoutPrint", nullptr,
                                        { QVariantMap { { "theme", theme }, { "images", edittest::writePhotos(home.file("P"), 2) } } }),
              kStatusOK);
    QVariantMap info;
    ASSERT_EQ(view.createProject(&info), kStatusOK);
    // The stored theme is changed before the view opens, because opening loads the settings and
    // they depend on whether the theme is for ID photos.
    ASSERT_TRUE(edittest::setThemeSubCategory(view.projectFileManager()->pathAddOnXPrintWorkXPrintLmq(), "PL_IDPhoto"));
    QWidget window;
    auto* data = dynamic_cast<Data*>(open(view, window));
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->isIDPhoto());
    EXPECT_EQ(data->detailSettings().value(Data::kSynchronizeKey).toInt(), 1) << "no earlier choice";
    EXPECT_TRUE(data->synchronizeSlot());
    EXPECT_EQ(data->detailSettings().value(Data::kSizeKey).toInt(), 1);
    EXPECT_EQ(data->detailSettings().value(Data::kColorKey).value<QColor>(), Data::defaultDateColor());

    // Starting from a copy of the current settings leaves exactly two differences, synchronisation
    // and colour.
    QVariantMap changed = data->detailSettings();
    changed.insert(Data::kSynchronizeKey, 0);
    changed.insert(Data::kColorKey, QColor(Qt::blue));
    EXPECT_FALSE(data->isSettingChanged(data->detailSettings(), false));
    EXPECT_TRUE(data->isSettingChanged(changed, true)) << "the colour is part of the date style";
    platform::UndoManager* undo = data->undoManager();
    // applyDetailSettings registers its undo step with this manager, so the caller opens and
    // closes the group around it; the single undo() below then takes back the whole change.
    undo->beginUndoGrouping();
    EXPECT_TRUE(data->applyDetailSettings(changed, nullptr));
    undo->endUndoGrouping();
    EXPECT_FALSE(data->synchronizeSlot());
    // The whole file is compared: only the synchronisation choice is carried over to later
    // projects, never the colour.
    EXPECT_EQ(platform::PropertyList::readDictionaryFile(data->previousSettingsFilePath()),
              (QVariantMap { { Data::kSynchronizeKey, 0 } }));
    const auto stored = platform::PropertyList::readDictionaryFile(data->detailSettingsFilePath());
    ASSERT_TRUE(stored);
    // The drop is an action and not a setting, so it must not be stored and repeated on opening.
    EXPECT_FALSE(stored->contains(Data::kDropAllSlotKey));
    // Situation 4 reads the project's own file and finds blue; situation 0 below seeds a new
    // project, where synchronisation is 0 from the last choice and not the initial 1.
    data->loadDetailSettings(4);
    EXPECT_EQ(data->detailSettings().value(Data::kColorKey).value<QColor>(), QColor(Qt::blue)) << "the colour's archive reads back";
    data->loadDetailSettings(0);
    EXPECT_EQ(data->detailSettings().value(Data::kSynchronizeKey).toInt(), 0) << "a new project takes the last choice";

    // The undo step holds the replaced settings, so it works even though loadDetailSettings ran in
    // between. It also writes the previous-settings file again, back to 1.
    undo->undo();
    EXPECT_EQ(data->detailSettings().value(Data::kColorKey).value<QColor>(), Data::defaultDateColor());
    EXPECT_EQ(platform::PropertyList::readDictionaryFile(data->previousSettingsFilePath()),
              (QVariantMap { { Data::kSynchronizeKey, 1 } }));
    view.destroyView();
    view.unInitialize();
}

TEST_F(PhotoLayout, DropPutsOnePictureOnEverySlotOfASheetAndIsUndone)
{
    const QString theme = installTheme();
    PhotoLayoutPrintEditView view;
    view.setPrintMain(&main);
    view.initialize();
    ASSERT_EQ(view.setLiaisonParameters("PhotoLayoutPrint", nullptr,
                                        { QVariantMap { { "theme", theme },
                                                        { "images", edittest::writePhotos(home.file("P"), 10, QSize(60, 40)) } } }),
              kStatusOK);
    QVariantMap info;
    ASSERT_EQ(view.createProject(&info), kStatusOK);
    QWidget window;
    auto* data = dynamic_cast<Data*>(open(view, window));
    ASSERT_TRUE(data);
    // Ten photos at four a sheet fill two sheets and leave two photos for a third.
    ASSERT_EQ(data->previewCount(), 3u) << "ten photos on four-slot sheets";
    QVariantMap drop = data->detailSettings();
    drop.insert(Data::kDropAllSlotKey, 1);
    // Both keys are needed: the first applies the switch to all pictures, the second says that the
    // date is to be shown.
    drop.insert(Data::kSetToAllImageKey, 1);
    drop.insert(Data::kDateOnKey, 1);
    platform::UndoManager* undo = data->undoManager();
    undo->beginUndoGrouping();
    // Starts as true so that the false expected below proves that the call wrote it.
    bool overLimit = true;
    EXPECT_TRUE(data->applyDetailSettings(drop, &overLimit));
    undo->endUndoGrouping();
    EXPECT_FALSE(overLimit);
    // One sheet per picture now, so three sheets become ten.
    ASSERT_EQ(data->previewCount(), 10u);
    for (int page : { 0, 9 }) {
        const QStringList shown = picturesOfPage(*data, page);
        ASSERT_EQ(shown.size(), 4);
        // Four slots whose names all equal the first one mean one picture throughout; the first
        // and the last sheet stand for the rest.
        EXPECT_EQ(shown.count(shown.front()), 4) << "one picture in every slot of sheet " << page;
    }
    EXPECT_NE(picturesOfPage(*data, 0).front(), picturesOfPage(*data, 9).front());
    const QString page0 = data->pageIDList().front();
    // The drop fills slots anew, so a date switch applied before it could be lost; each object on
    // the first sheet must carry "1".
    for (const QVariant& object : data->templateObjectsInfo().value(page0).toMap().value(editkeys::kEditObjects).toMap())
        EXPECT_EQ(object.toMap().value(editkeys::kSlotDateDisplay), "1") << "the date switch after the drop";

    undo->undo();
    EXPECT_EQ(data->previewCount(), 3u);
    const QStringList restored = picturesOfPage(*data, 0);
    // More than one distinct name on the first sheet shows that the mixed layout is back, not just
    // the sheet count.
    EXPECT_GT(QSet<QString>(restored.begin(), restored.end()).size(), 1);
    undo->redo();
    EXPECT_EQ(data->previewCount(), 10u);
    view.destroyView();
    view.unInitialize();
}

TEST(PhotoLayoutDateStamp, DrawnInTheChosenCornerInTheChosenColour)
{
    QImage image(400, 200, QImage::Format_ARGB32);
    // QRect's bottom and right are the last pixel inside, hence the <= in both loops: a top of 100
    // and a height of 100 run from 100 to 199.
    auto count = [&](const QRect& area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += image.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
        return n;
    };
    struct Case {
        int position;
        QRect inside, outside;
    };
    // Positions 0 and 3 are opposite corners, so each case's inside quarter is the other's
    // outside. At size 2 the text is 18 pixels high with a margin of 8 and fits within one 200 by
    // 100 quarter.
    for (const Case& c : { Case { 0, QRect(200, 100, 200, 100), QRect(0, 0, 200, 100) },
                           Case { 3, QRect(0, 0, 200, 100), QRect(200, 100, 200, 100) } }) {
        SCOPED_TRACE(c.position);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Smoothed edges would blend red with white and miss the exact colour comparison, so both
        // kinds of antialiasing are off.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        PhotoLayoutPrintPageManager::drawDate(painter, QRectF(0, 0, 400, 200), QDate(2024, 3, 1), 0, c.position, 2,
                                              Qt::red);
        // The painter is ended before the image is read.
        painter.end();
        // The low bound only asks for visible text and does not tie the test to the exact shapes
        // of a font.
        EXPECT_GT(count(c.inside), 20);
        EXPECT_EQ(count(c.outside), 0);
    }
}

TEST(PhotoLayoutSettingDialog, TheDateOnBoxFollowsTheSwitchAndIDPhotoOptionsShowOnlyForIDPhotos)
{
    PhotoLayoutPrintSettingDialogController dialog;
    // Colour, direction and size are absent on purpose for the check of the defaults; position 2
    // and synchronisation 1 have to come back unchanged.
    dialog.initSettingDialog({ { Data::kSynchronizeKey, 1 }, { Data::kPositionKey, 2 } }, false);
    EXPECT_FALSE(dialog.dateOn()->isEnabled());
    // The window is never shown here: toggled is emitted by setChecked itself, which is enough to
    // run actDateSetChange.
    dialog.dateSetToAllImage()->setChecked(true);
    EXPECT_TRUE(dialog.dateOn()->isEnabled());
    dialog.dateOn()->setChecked(true);
    dialog.dateSetToAllImage()->setChecked(false);
    EXPECT_FALSE(dialog.dateOn()->isChecked());
    QVariantMap out;
    dialog.dialogInfo(&out);
    EXPECT_EQ(out.value(Data::kPositionKey).toInt(), 2);
    EXPECT_EQ(out.value(Data::kDropAllSlotKey).toInt(), 0);
    // Synchronisation survives although its box is hidden for a theme that is not for ID photos.
    EXPECT_EQ(out.value(Data::kSynchronizeKey).toInt(), 1);
    EXPECT_EQ(out.value(Data::kColorKey).value<QColor>(), Data::defaultDateColor());
    // A look at the window, when asked for.
    if (const QByteArray folder = qgetenv("LUMENO_SCREENSHOTS"); !folder.isEmpty()) {
        dialog.initSettingDialog({ { Data::kSynchronizeKey, 1 } }, true);
        dialog.window()->show();
        // save() does not create the folder and its result is not checked, so a wrong folder gives
        // no picture and no failure.
        dialog.window()->grab().save(QString::fromLocal8Bit(folder) + "/photolayout-settings.png");
        dialog.window()->hide();
    }
}

} // namespace
