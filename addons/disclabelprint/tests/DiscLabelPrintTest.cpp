// The disc label add-on: the diameters per disc paper (defaults, limits, the two files, the
// thumbnails dropped when they change, undo), the printable ring on thumbnails, prints and the
// edit page, and a disc project made, reopened and printed.
#include "addons/disclabelprint/DiscLabelPrintDataManager.h"
#include "addons/disclabelprint/DiscLabelPrintEditView.h"
#include "addons/disclabelprint/DiscLabelPrintMain.h"
#include "addons/disclabelprint/DiscLabelPrintPageManager.h"
#include "addons/disclabelprint/DiscLabelPrintDiscPreviewView.h"
#include "addons/disclabelprint/DiscLabelPrintSettingDialogController.h"

#include "controls/appearance/GXBasicColors.h"
#include "editor/model/EditDataKeys.h"
#include "editor/objects/ArcTextView.h"
#include "editor/objects/TextBoxViewController.h"
#include "editor/page/PrintPreview.h"
#include "editor/screen/EditTrackerOverlay.h"
#include "editor/screen/EditViewBaseController.h"
#include "editor/screen/PageViewController.h"
#include "editor/project/ProjectFileManager.h"
#include "editor/tests/EditorPhotos.h"
#include "editor/tests/PrintAddOnRoundTrip.h"
#include "editor/view/EditViewStatus.h"
#include "platform/core/PropertyList.h"
#include "common/contract/PositioningInfo.h"
#include "platform/undo/UndoManager.h"

#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <cmath>

#include <gtest/gtest.h>

namespace {

using Data = DiscLabelPrintDataManager;

// Both diameters go in as "%f" text, so 116 becomes "116.000000". Records can then be compared
// whole with what the two files hold, with no number parsing or tolerance.
QVariantMap record(double outer, double inner)
{
    return { { Data::kOuterKey, QString::asprintf("%f", outer) }, { Data::kInnerKey, QString::asprintf("%f", inner) } };
}

// Runs one clamping call per row, with no project or view needed. The Disc12cm rows pin the outer
// diameter to 106 to 118 and the inner to 17 to 53: 120/10 comes back as 118/17, and 100/60 as
// 106/53.
TEST(DiscLabelDiameters, DefaultsAndLimitsPerPaper)
{
    // `saved` goes in; `outer` and `inner` are the millimetres expected back, and `rewrite` tells
    // whether the caller is expected to save the result.
    struct Case {
        const char* paper;
        QVariantMap saved;
        double outer, inner;
        bool rewrite;
    };
    for (const Case& c : {
             // An empty record takes the paper's defaults and asks for a rewrite. "Postcard" gets
             // the same values as Disc12cm. Zeros also give the defaults but ask for no rewrite,
             // unlike missing keys. The last row holds a number instead of text and lacks the
             // inner diameter: 112 is kept, 43 is filled in, and a rewrite is asked for.
             Case { "Disc12cm", {}, 116, 43, true },
             Case { "Disc12cmSmall", {}, 116, 23, true },
             Case { "Disc8cm", {}, 76, 43, true },
             Case { "Disc8cmSmall", {}, 76, 23, true },
             Case { "Postcard", {}, 116, 43, true },
             Case { "Disc12cm", record(120, 10), 118, 17, true },
             Case { "Disc12cm", record(100, 60), 106, 53, true },
             Case { "Disc8cm", record(80, 43), 78, 43, true },
             Case { "Disc12cm", record(110.5, 30), 110.5, 30, false },
             Case { "Disc12cm", record(0, 0), 116, 43, false },
             Case { "Disc12cm", { { Data::kOuterKey, 112.0 } }, 112, 43, true },
         }) {
        SCOPED_TRACE(std::string(c.paper) + " " + QString::number(c.outer).toStdString());
        // Starts as the opposite of the expected answer, so a call that leaves the flag untouched
        // fails in both directions.
        bool rewrite = !c.rewrite;
        const QVariantMap got = Data::clampedDiameters(c.paper, c.saved, &rewrite);
        EXPECT_DOUBLE_EQ(Data::outer(got), c.outer);
        EXPECT_DOUBLE_EQ(Data::inner(got), c.inner);
        EXPECT_EQ(rewrite, c.rewrite);
        // The number alone would not show a change of format: 110.5 has to be stored as
        // "110.500000", or whole-record comparisons would break.
        EXPECT_EQ(got.value(Data::kOuterKey).toString(), QString::asprintf("%f", c.outer)) << "written with %f";
    }
}

// Gives each test a freshly created and opened project on a 12 cm disc with one photo. `main` and
// `home` are declared before `view`, so they are destroyed after it; `data` and `files` are plain
// pointers that the fixture does not delete, to be used only while the project is open.
class DiscLabel : public ::testing::Test {
protected:
    // The order matters: the print main is set before initialize(), the theme and photo are given
    // before createProject(), and the managers are fetched only once the project is open. A failed
    // ASSERT here skips the test body, but TearDown() still runs.
    void SetUp() override
    {
        view.setPrintMain(&main);
        view.initialize();
        ASSERT_EQ(view.setLiaisonParameters("DiscLabelPrint", nullptr,
                                            { QVariantMap { { "theme", home.themeId() },
                                                            { "images", edittest::writePhotos(home.file("P"), 1) } } }),
                  kStatusOK);
        QVariantMap info;
        ASSERT_EQ(view.createProject(&info), kStatusOK);
        // The cast checks that the add-on's own data manager came back; a null result stops here
        // rather than crashing in a test.
        data = dynamic_cast<Data*>(home.open(view, window));
        ASSERT_TRUE(data);
        files = view.projectFileManager().get();
    }
    void TearDown() override
    {
        view.destroyView();
        view.unInitialize();
    }
    // Reads the values kept for all projects, which are nested by setting and then by paper name.
    // A missing file or key yields an empty map at any level, so a comparison fails instead of
    // crashing.
    QVariantMap addOnFile() const
    {
        return platform::PropertyList::readDictionaryFile(files->pathAddOnXPrintWorkAddOnSetting())
            .value_or(QVariantMap())
            .value("setting_nonprinting_area")
            .toMap()
            .value("Disc12cm")
            .toMap();
    }
    // The project's own file holds the two diameters at its top level, without the paper name that
    // addOnFile() has to look up.
    QVariantMap projectFile() const
    {
        return platform::PropertyList::readDictionaryFile(files->pathAddOnXPrintWorkXPrintLmqWork() + "/" + Data::kDetailSettingsFile)
            .value_or(QVariantMap());
    }
    // Draws the first page in the given state as a square image. Objects are arranged before the
    // picture is taken, and the page's objects are released only after it. Without a page manager
    // the image is null, which callers check with isNull() where a clear failure helps.
    QImage page(int state, int side = 240)
    {
        const auto manager = data->makePageManagerAtPageNumber(0, state);
        if (!manager)
            return {};
        manager->arrangeObjects();
        QImage image = manager->printPreview()->imageWithSize(QSizeF(side, side));
        manager->releasePageObject();
        return image;
    }

    edittest::NamedMain<DiscLabelPrintMain> main { "DiscLabelPrint" };
    edittest::PrintAddOnHome home { main, "DiscLabelPrint" };
    DiscLabelPrintEditView view;
    QWidget window;
    Data* data = nullptr;
    ProjectFileManager* files = nullptr;
};

// The first three checks rely on SetUp() alone: opening the project has already written the
// defaults to both files.
TEST_F(DiscLabel, FirstUseWritesBothFilesAndSavedValuesAreClampedBack)
{
    EXPECT_EQ(data->paperName(), "Disc12cm");
    EXPECT_EQ(addOnFile(), record(116, 43));
    EXPECT_EQ(projectFile(), record(116, 43));

    // Values saved for all projects outside the limits: clamped, written back, and the
    // project's thumbnails, made for other diameters, go.
    QVariantMap all = platform::PropertyList::readDictionaryFile(files->pathAddOnXPrintWorkAddOnSetting()).value();
    // Only this setting is replaced in the map read from the file. The unrelated "other" key shows
    // later that the write-back keeps what it does not own.
    all.insert("setting_nonprinting_area", QVariantMap { { "Disc12cm", record(120, 10) } });
    all.insert("other", "kept");
    ASSERT_TRUE(platform::PropertyList::writeFile(files->pathAddOnXPrintWorkAddOnSetting(), all));
    const QString cache = files->pathAddOnXPrintWorkXPrintLmqCachePage();
    QDir().mkpath(cache);
    // An empty file is enough, as only its presence is checked. The temporary QFile closes at the
    // end of the statement.
    QFile(cache + "/page0.png").open(QIODevice::WriteOnly);
    // Loads the altered file again: 120/10 is outside the limits, so 118/17 is expected in memory
    // and in both files.
    data->loadSettings();
    EXPECT_EQ(data->dicPreOuterInnerValue(), record(118, 17));
    EXPECT_EQ(addOnFile(), record(118, 17));
    EXPECT_EQ(projectFile(), record(118, 17));
    // The folder itself has to remain; only its contents go.
    EXPECT_TRUE(QDir(cache).exists());
    EXPECT_TRUE(QDir(cache).isEmpty());
    EXPECT_EQ(platform::PropertyList::readDictionaryFile(files->pathAddOnXPrintWorkAddOnSetting())->value("other"), "kept");

    // Nothing changed: the thumbnails stay.
    QFile(cache + "/page0.png").open(QIODevice::WriteOnly);
    // The stored 118/17 is already within the limits, so this second load has nothing to correct.
    data->loadSettings();
    EXPECT_FALSE(QDir(cache).isEmpty());
}

// One change has to travel as a unit: the values in memory, the project's file and the file for
// all projects go back together on undo.
TEST_F(DiscLabel, ChangedDiametersAreUndoneInBothFiles)
{
    platform::UndoManager* undo = data->undoManager();
    ASSERT_TRUE(undo);
    // The group is opened before the change and closed after it, so that a single undo() takes
    // back everything the change registered.
    undo->beginUndoGrouping();
    data->refleshDisplay(record(110, 30));
    undo->endUndoGrouping();
    EXPECT_EQ(projectFile(), record(110, 30));
    EXPECT_EQ(addOnFile(), record(110, 30));
    undo->undo();
    EXPECT_EQ(data->dicPreOuterInnerValue(), record(116, 43));
    EXPECT_EQ(projectFile(), record(116, 43));
    EXPECT_EQ(addOnFile(), record(116, 43));
    // Redo has to write the files again too, not just restore the values in memory.
    undo->redo();
    EXPECT_EQ(projectFile(), record(110, 30));
}

// Samples one page in several states. With the default 116/43 the printable ring runs from 21.5 to
// 58 mm from the centre, on a disc whose edge is at 60 mm; the sample points are picked to fall in
// each zone.
TEST_F(DiscLabel, OnlyTheRingIsPrintedAndTheEditPageShadesTheRest)
{
    const int side = 240; // 2 pixels a millimetre on a 120 mm disc
    const QColor unprintable = GXBasicColors::normalColor();
    // Pixels at a distance (mm) from the centre, on the horizontal through it.
    auto at = [&](const QImage& image, double mm) { return image.pixelColor(int(side / 2 + mm * 2), side / 2); };
    // The photo's exact colours are not fixed here, so a pixel counts as photo when it is neither
    // white nor the shade for unprintable areas.
    auto isPhoto = [&](const QColor& c) { return c != QColor(Qt::white) && c != unprintable; };

    const QImage thumbnail = page(EditPageManagerBase::kStateThumbnail, side);
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_EQ(at(thumbnail, 0), QColor(Qt::white)) << "the hole";
    EXPECT_EQ(at(thumbnail, 15), unprintable) << "inside the inner diameter";
    EXPECT_TRUE(isPhoto(at(thumbnail, 40))) << "the ring";
    EXPECT_EQ(at(thumbnail, 59), unprintable) << "outside the outer diameter, on the disc";
    EXPECT_EQ(thumbnail.pixelColor(1, 1), QColor(Qt::white)) << "off the disc";

    // The same points as on the thumbnail, but the shaded zones have to come out as blank paper.
    const QImage printed = page(EditPageManagerBase::kStatePrinted, side);
    EXPECT_TRUE(isPhoto(at(printed, 40)));
    EXPECT_EQ(at(printed, 59), QColor(Qt::white)) << "printed pages mark nothing";
    EXPECT_EQ(at(printed, 15), QColor(Qt::white));

    // While editing, the hole and the corners off the disc take the grey-out colour, which keeps
    // them distinct from the shade on the disc's own unprintable bands.
    const QImage editing = page(EditPageManagerBase::kStateEditing, side);
    EXPECT_EQ(editing.pixelColor(1, 1), GXBasicColors::grayoutColor());
    EXPECT_EQ(at(editing, 0), GXBasicColors::grayoutColor());
    EXPECT_EQ(at(editing, 15), unprintable);
    EXPECT_TRUE(isPhoto(at(editing, 40)));

    // A wider ring prints further out.
    data->refleshDisplay(record(118, 17));
    // 118/17 makes the ring run from 8.5 to 59 mm, so 58.5 and 15 mm, both outside the default
    // ring, now have to show the photo.
    const QImage wider = page(EditPageManagerBase::kStatePrinted, side);
    EXPECT_TRUE(isPhoto(at(wider, 58.5)));
    EXPECT_TRUE(isPhoto(at(wider, 15)));
}

// An arched text laid over the band outside the printable ring is shaded there like the rest.
TEST_F(DiscLabel, ArchedTextOutsideTheRingIsShadedToo)
{
    const int side = 240; // 2 pixels a millimetre
    // Page coordinates are in points, 72 to the inch, so one millimetre is about 2.83 and the 120
    // mm page about 340 points wide.
    const double mm = 72 / 25.4;
    const QSizeF pageSize(120 * mm, 120 * mm);
    const QString pageId = data->pageIDList().value(0);
    ASSERT_FALSE(pageId.isEmpty());
    // Filled rings across the top of the disc: one over the outer edge of the printable ring
    // (58 mm), one over its inner edge (21.5 mm).
    QVariantMap objects;
    QVariantList order;
    // Outer and inner radius of each band in millimetres. Each straddles one edge of the ring, so
    // part of it should show and part be shaded: 55 to 58 shows and 58 to 59.5 does not; 21.5 to
    // 24 shows and 18 to 21.5 does not.
    const std::pair<double, double> bands[] = { { 59.5, 55 }, { 24, 18 } };
    for (const auto& [outside, inside] : bands) {
        // The angles run from 216 to 324 degrees, centred on 270, which points straight up where y
        // grows downwards. The vertical line sampled below therefore crosses the middle of both
        // bands.
        const ArcSector sector { float(outside * mm), float(inside * mm), float(1.2 * 3.14159265), float(1.8 * 3.14159265) };
        QRectF box;
        float rotation = 0;
        // Turns the sector into the box and rotation that a text object stores, since the object
        // is placed by those and not by radii and angles.
        ASSERT_TRUE(ArcTextView::getRectParameter(QPointF(pageSize.width() / 2, pageSize.height() / 2), false, sector, &box,
                                                  &rotation));
        TextBoxViewController ring;
        ring.initWithFrame(box, QRectF(QPointF(), pageSize), nullptr, TextBoxViewController::kObjType);
        // The count before appending gives the two objects the numbers 0 and 1, which keeps their
        // ids apart within the page.
        const QString id = pageId + editkeys::kAddedObjectMark + QString::number(order.size());
        ring.setControlID(id);
        ring.setEntryName(id);
        ring.setPageID(pageId);
        ring.setControlRotation(rotation);
        ring.setIsCircular(true);
        // The fill makes the band solid, so a sampled pixel is red wherever the text shows,
        // whether or not it falls on a letter.
        ring.setIsFillObj(QStringLiteral("1"));
        ring.setBgColorObj(QColor(200, 0, 0));
        ring.setUserText(QStringLiteral("SUMMER"));
        // Only the record is kept; the controller itself is gone at the end of each pass.
        objects.insert(id, ring.controlInfo());
        order.append(id);
    }
    QVariantMap records = data->editableObjectsInfo();
    // Replaces this page's entry as a whole, with z-order and objects naming the same ids; entries
    // of other pages stay as they were.
    records.insert(pageId, QVariantMap { { editkeys::kZOrder, order }, { editkeys::kEditObjects, objects } });
    data->refleshEditableData(records);

    // Straight up from the centre, in millimetres.
    auto up = [&](const QImage& image, double from) { return image.pixelColor(side / 2, int(side / 2 - from * 2)); };
    const QColor red(200, 0, 0);
    for (const int state : { EditPageManagerBase::kStateEditing, EditPageManagerBase::kStateThumbnail,
                             EditPageManagerBase::kStatePrintPreview }) {
        SCOPED_TRACE(state);
        const QImage shown = page(state, side);
        ASSERT_FALSE(shown.isNull());
        // 57 mm lies within both the band and the ring; 59 and 19 mm lie within a band but outside
        // the ring, so red there would mean the text was drawn over the shading.
        EXPECT_EQ(up(shown, 57), red) << "the text's ground shows on the ring";
        EXPECT_EQ(up(shown, 59), GXBasicColors::normalColor()) << "and is shaded beyond it";
        EXPECT_EQ(up(shown, 19), GXBasicColors::normalColor()) << "and inside its inner edge";
    }
    const QImage printed = page(EditPageManagerBase::kStatePrinted, side);
    EXPECT_EQ(up(printed, 57), red);
    EXPECT_EQ(up(printed, 59), QColor(Qt::white)) << "nothing prints beyond the ring";
    EXPECT_EQ(up(printed, 19), QColor(Qt::white));
}

// Hit tests have to agree with what is drawn: outside 21.5 to 58 mm neither the object nor its
// anchors may answer.
TEST_F(DiscLabel, TheEditPagesObjectsAreReachedOnlyInsideTheRing)
{
    // The label's one photo slot covers the whole disc; the overlay lets the pointer through to
    // it inside the printable ring only.
    auto* screen = dynamic_cast<EditViewBaseController*>(view.editViewBaseController());
    // Each link is checked first, as the lines below dereference the whole chain.
    ASSERT_TRUE(screen && screen->pageViewController() && screen->pageViewController()->tracker());
    const EditTrackerOverlay* tracker = screen->pageViewController()->tracker();
    const double mm = 72 / 25.4;
    const QPointF centre(60 * mm, 60 * mm); // a 120 mm disc on its own page
    const struct {
        // 58.5 and 59.5 mm are still on the disc, whose edge is at 60 mm, but past the ring's 58
        // mm edge; 15 mm lies between the hole and the ring.
        double fromCentre; // mm, to the right
        bool reaches;
    } cases[] = {{0, false}, {15, false}, {40, true}, {58.5, false}, {59.5, false}};
    for (const auto& c : cases) {
        const QPointF at = centre + QPointF(c.fromCentre * mm, 0);
        EXPECT_EQ(tracker->hitTestToObject(at) != nullptr, c.reaches) << c.fromCentre << " mm from the centre";
        int anchor = 0;
        EXPECT_EQ(tracker->hitTestToAnchor(at, &anchor) != nullptr, c.reaches) << c.fromCentre << " mm from the centre";
    }
    EXPECT_EQ(tracker->hitTestToObject(QPointF(2, 2)), nullptr) << "off the disc";
}

// Checks the positioning data first with the theme as installed, then with the picture's name
// changed in the project's copy of the theme.
TEST_F(DiscLabel, PrintPositionPictureAndFiveMillimetresEachWay)
{
    const auto positioning = data->positioningInfo();
    ASSERT_TRUE(positioning) << "the theme names its layout's print-position picture";
    EXPECT_FALSE(positioning->layoutImage().isNull());
    EXPECT_DOUBLE_EQ(positioning->minValueX().MM(), -5);
    EXPECT_DOUBLE_EQ(positioning->maxValueY().MM(), 5);
    // A name from the theme that leaves the picture folder is not followed.
    const QString project = files->pathAddOnXPrintWorkXPrintLmq();
    QFile theme(project + "/template/theme.xml");
    ASSERT_TRUE(theme.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(theme.readAll());
    theme.close();
    // The new name climbs two folders up, so the whole positioning info has to be absent, not just
    // its picture.
    text.replace(QRegularExpression("prtPositionBmp=\"[^\"]*\""), "prtPositionBmp=\"../../thumbnail.png\"");
    // The same QFile was closed first, since an open one cannot be opened again. Truncating
    // removes the old tail if the new text is shorter, and the close below flushes the text before
    // it is read.
    ASSERT_TRUE(theme.open(QIODevice::WriteOnly | QIODevice::Truncate));
    theme.write(text.toUtf8());
    theme.close();
    EXPECT_FALSE(data->positioningInfo());
}

// Works on the dialog's fields directly, without showPanel(), so nothing waits for a user. Passing
// the unit explicitly makes the results independent of the machine's locale.
TEST(DiscLabelSettingDialog, DiametersInMillimetresOrInchesWithinThePapersLimits)
{
    DiscLabelPrintSettingDialogController metric(true);
    metric.initSettingDialog("Disc12cm", record(116, 43));
    QDoubleSpinBox* outer = metric.outerField();
    EXPECT_DOUBLE_EQ(outer->minimum(), 106);
    EXPECT_DOUBLE_EQ(outer->maximum(), 118);
    outer->stepUp();
    EXPECT_DOUBLE_EQ(outer->value(), 116.1);
    EXPECT_FLOAT_EQ(metric.discPreview()->labelOuterDiameter(), 116.1f) << "the drawing follows at once";
    // Thirty more steps of 0.1 would reach 119.1; the field has to stop at 118.
    for (int i = 0; i < 30; ++i)
        outer->stepUp();
    EXPECT_DOUBLE_EQ(outer->value(), 118) << "never past the limit";
    QVariantMap out;
    metric.dialogInfo(&out);
    EXPECT_EQ(out, record(118, 43));

    DiscLabelPrintSettingDialogController inches(false);
    // Zeros ask for the defaults. Shown to 0.01 inch, the limits 106 and 118 mm become 4.17 and
    // 4.65, and the values 116 and 43 mm become 4.57 and 1.69.
    inches.initSettingDialog("Disc12cm", record(0, 0));
    EXPECT_DOUBLE_EQ(inches.outerField()->minimum(), 4.17);
    EXPECT_DOUBLE_EQ(inches.outerField()->maximum(), 4.65);
    EXPECT_DOUBLE_EQ(inches.innerField()->value(), 1.69) << "43 mm, the default";
    inches.dialogInfo(&out);
    // Rounding to inches costs a little: 4.57 x 25.4 = 116.078 gives 116.1, and 1.69 x 25.4 =
    // 42.926 gives 42.9, not the 116 and 43 it started from.
    EXPECT_EQ(out, record(116.1, 42.9)) << "back in millimetres, rounded to 0.1";
    EXPECT_DOUBLE_EQ(inches.outerField()->value(), 4.57);

    DiscLabelPrintSettingDialogController small(true);
    // An empty record counts like zeros, and the smaller disc brings its own defaults and limits.
    small.initSettingDialog("Disc8cmSmall", {});
    EXPECT_DOUBLE_EQ(small.outerField()->value(), 76);
    EXPECT_DOUBLE_EQ(small.innerField()->value(), 23);
    EXPECT_DOUBLE_EQ(small.outerField()->maximum(), 78);
    // A look at the window, when asked for.
    if (const QByteArray folder = qgetenv("LUMENO_SCREENSHOTS"); !folder.isEmpty()) {
        // The window is shown only for the grab and hidden again; without the variable the test
        // opens nothing.
        metric.window()->show();
        metric.window()->grab().save(QString::fromLocal8Bit(folder) + "/disc-settings.png");
        metric.window()->hide();
    }
}

// Checks the whole path with its own main and home instead of the fixture, because the round trip
// makes its views itself.
TEST(DiscLabelPrint, AProjectIsMadeSavedReopenedAndPrinted)
{
    edittest::NamedMain<DiscLabelPrintMain> main("DiscLabelPrint");
    edittest::PrintAddOnHome home(main, "DiscLabelPrint");
    DiscLabelPrintEditView view;
    view.setPrintMain(&main);
    // Parameters given before initialize() have to be refused with a status. This view serves only
    // these checks and is shut down before the round trip starts.
    EXPECT_EQ(view.setExecParameters("-f=\"ZUL_WorkShop_DiscLabelPrint:x\""), kStatusNotInitialized);
    view.initialize();
    EXPECT_FALSE(view.isDisplayCast());
    view.unInitialize();
    edittest::RoundTrip trip;
    // The lambda hands over a new view on each call, so a reopened project need not lean on state
    // left in an earlier view.
    edittest::runRoundTrip(home, main, [] { return std::make_unique<DiscLabelPrintEditView>(); }, 2, &trip);
    // A fatal failure inside the helper returns only from the helper, so it has to be checked here
    // before `trip` is read.
    if (HasFatalFailure())
        return;
    EXPECT_EQ(trip.sheets, 1u);
    EXPECT_EQ(trip.slotPhotos.size(), 1);
    // A printable disc is no paper an IPP printer names: the label is refused, not printed on a sheet.
    EXPECT_FALSE(trip.printAllowed);
    edittest::expectKeptAndPrinted(trip);
}

} // namespace
