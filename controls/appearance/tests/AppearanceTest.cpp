// Parts images from bundles, the drawn bitmaps of the library's own bundle, and the colour each
// state of the colour tables gives.
#include "controls/appearance/GXBasicColors.h"
#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/appearance/GXColorType0FontColors.h"
#include "controls/appearance/GXColorType1FontColors.h"
#include "controls/appearance/GXComboBoxColors.h"
#include "controls/appearance/GXControlColor.h"
#include "controls/appearance/GXFontColors.h"
#include "controls/appearance/GXPartsImage.h"
#include "controls/appearance/GXPullDownColors.h"
#include "controls/appearance/GXScrollBarColors.h"
#include "controls/appearance/GXSelectFrameColors.h"
#include "controls/appearance/GXTextBoxColors.h"
#include "platform/core/Bundle.h"
#include "platform/testsupport/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Components are compared with a tolerance because QColor stores them in 16 bits, so 200/255 comes
// back slightly rounded. Neighbouring grey levels lie about 0.0039 apart, so 1e-4 still fails a
// colour that is one level off. The opacity check is looser, yet 0.1 rounded to 8 bits (26/255,
// about 0.102) would fail it.
void expectGrey(const QColor& color, int level, double alpha = 1.0)
{
    EXPECT_NEAR(color.redF(), level / 255.0, 1e-4);
    EXPECT_NEAR(color.greenF(), level / 255.0, 1e-4);
    EXPECT_NEAR(color.blueF(), level / 255.0, 1e-4);
    EXPECT_NEAR(color.alphaF(), alpha, 1e-3);
}

// A bundle folder with the given image files (each a 3x2 red PNG).
std::shared_ptr<platform::Bundle> bundleWith(const QTemporaryDir& dir, const QStringList& files)
{
    const QString root = dir.path() + QStringLiteral("/Test.plugin");
    // Making Resources also makes the bundle folder above it, which has to exist before Info.plist
    // can be written there.
    QDir().mkpath(root + QStringLiteral("/Resources"));
    testsupport::writeFile(root + QStringLiteral("/Info.plist"),
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                           "<key>CFBundleIdentifier</key><string>org.lumeno.test.parts</string></dict></plist>\n");
    // Every file gets the same picture, so the tests can tell a found file from a missing one but
    // not one file from another. Width and height differ, so a swapped size would show.
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    for (const QString& file : files)
        image.save(root + QStringLiteral("/Resources/") + file, "PNG");
    // Opened last, when the property list and all pictures are in place.
    return platform::Bundle::open(root);
}

// Knob gets four of its five files, so normal, select, click and grayout have to load while hold
// alone stays null. Plate exists only with the upper-case extension, which lets the same base name
// be asked for once in vain and once with success.
TEST(GXPartsImage, LoadsTheFiveStatesAndLeavesMissingOnesNull)
{
    // The folder is deleted when this object goes out of scope, so it has to stay alive for as
    // long as pictures are read from it.
    QTemporaryDir dir;
    auto bundle = bundleWith(dir, {"Knob_N.png", "Knob_R.png", "Knob_C.png", "Knob_D.png", "Plate_N.PNG"});
    // An assertion rather than an expectation: the lines after it use the pointer and would crash
    // on null.
    ASSERT_TRUE(bundle);
    auto knob = GXPartsImage::partsImageWithBaseFileName("Knob", "png", bundle);
    ASSERT_TRUE(knob);
    EXPECT_EQ(knob->normal().size(), QSize(3, 2));
    EXPECT_FALSE(knob->select().isNull());
    EXPECT_FALSE(knob->click().isNull());
    EXPECT_TRUE(knob->hold().isNull());
    EXPECT_FALSE(knob->grayout().isNull());

    // The extension is asked for as given.
    EXPECT_TRUE(GXPartsImage::partsImageWithBaseFileName("Plate", "png", bundle)->normal().isNull());
    EXPECT_FALSE(GXPartsImage::partsImageWithBaseFileName("Plate", "PNG", bundle)->normal().isNull());

    // No bundle or no files: a set of null images, never a failure.
    auto none = GXPartsImage::partsImageWithBaseFileName("Knob", "png", nullptr);
    // The set itself must exist even without a bundle; only the images inside it are null.
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->normal().isNull());

    // A caller may replace an image after loading.
    QImage other(5, 5, QImage::Format_ARGB32);
    // Hold is the state that was null after loading, so a 5x5 picture there can only have come
    // from the setter.
    knob->setHold(other);
    EXPECT_EQ(knob->hold().size(), QSize(5, 5));
}

// Checks each drawn set for its five pictures, their size, visible differences between states and
// at least one painted pixel, then looks up the pictures that stand alone.
TEST(GXPartsImage, TheLibraryBundleHoldsEveryDrawnSetInAllStates)
{
    struct Set {
        const char* base;
        const char* ext;
        QSize size;
    };
    // The extension belongs to the expectation: the two check box sets are stored as PNG and the
    // others as png, and the lookup does not change the case.
    const Set sets[] = {
        {"CheckBox_Checked", "PNG", {14, 14}},         {"CheckBox_Unchecked", "PNG", {14, 14}},
        {"RadioButton_Checked", "png", {14, 14}},      {"RadioButton_Unchecked", "png", {14, 14}},
        {"ActionButton_Print", "png", {96, 28}},       {"PrintOrder_Print", "png", {96, 28}},
        {"BottomView_ScaleSlider_Thumb", "png", {12, 16}}, {"ArrowListBox_LeftArrowButton", "png", {20, 32}},
        {"ArrowListBox_UpArrowButton", "png", {32, 20}},   {"ArrowListBox_RightArrowButton", "png", {20, 32}},
        {"ArrowListBox_DownArrowButton", "png", {32, 20}},
    };
    // Without the bundle each set would hold null images, as the test above shows for a null
    // bundle. Stopping here names the real cause instead of a missing picture.
    ASSERT_TRUE(GXPartsImage::libraryBundle());
    for (const Set& set : sets) {
        // Adds the set's name to any failure inside the loop, which would otherwise not tell which
        // of the sets was meant.
        SCOPED_TRACE(set.base);
        auto parts = GXPartsImage::libraryPartsImage(set.base, set.ext);
        const QImage states[] = {parts->normal(), parts->select(), parts->click(), parts->hold(), parts->grayout()};
        for (const QImage& state : states) {
            // Ends the whole test at the first missing picture, because the comparisons below mean
            // little on null images.
            ASSERT_FALSE(state.isNull());
            EXPECT_EQ(state.size(), set.size);
        }
        // Pointer-over and disabled states must look different from the normal one.
        EXPECT_NE(parts->normal(), parts->select());
        // Only select and grayout have to differ from normal; click and hold are not compared, so
        // a set may draw them alike.
        EXPECT_NE(parts->normal(), parts->grayout());
        // Something is drawn.
        const QImage n = parts->normal().convertToFormat(QImage::Format_ARGB32);
        bool painted = false;
        // Both loops stop at the first pixel with an alpha above 0. A picture of the right size
        // that is transparent throughout leaves the flag false and fails.
        for (int y = 0; y < n.height() && !painted; ++y)
            for (int x = 0; x < n.width() && !painted; ++x)
                painted = qAlpha(n.pixel(x, y)) > 0;
        EXPECT_TRUE(painted);
    }
    // The check boxes are not found under the lower-case extension.
    EXPECT_TRUE(GXPartsImage::libraryPartsImage("CheckBox_Checked", "png")->normal().isNull());
    // These pictures are looked up by their full name, state suffix included, and not as a set of
    // five.
    for (const char* single : {"Splitbar_Knob_Vertical_N", "Splitbar_Knob_Vertical_R", "Splitbar_Knob_Horizontal_N",
                               "Splitbar_Knob_Horizontal_R", "FolderView_Thumbnail_PDFIcon_N", "FolderView_Thumbnail_Movie_N",
                               "FolderView_Thumbnail_DecodeFailed_N", "PDFEdit_ThumbnailMode_Separater_N",
                               "PDFEdit_PreviewMode_Separater_N"})
        EXPECT_FALSE(GXPartsImage::libraryImage(single).isNull()) << single;
}

// Every state of the colour tables gives its grey and opacity; a row that forwards (the HUD font
// table to colour type 0, the mouse-over rows to the font table's white, the area background to
// its second colour) gives what its source gives. Pressing changes no text or outline colour.
TEST(GXColorTables, EachStateGivesItsColour)
{
    // The colour is held by value, so rows whose source returns a reference and rows whose source
    // returns a new colour are treated alike. Opacity defaults to 1, and only the counter
    // background (0.8) and the scroll bar track (0.1) give their own.
    struct Row {
        const char* name;
        QColor color;
        int grey;
        double alpha = 1.0;
    };
    const Row rows[] = {
        {"font grayout", GXFontColors::grayoutColor(), 64},
        {"font normal", GXFontColors::normalColor(), 200},
        {"font click", GXFontColors::clickColor(), 200},
        {"font mouse-over", GXFontColors::mouseOverColor(), 255},
        {"font select", GXFontColors::selectColor(), 255},
        {"font title", GXFontColors::titleColor(), 200},
        {"type 0 grayout", GXColorType0FontColors::grayoutColor(), 64},
        {"type 0 normal", GXColorType0FontColors::normalColor(), 200},
        {"type 0 click", GXColorType0FontColors::clickColor(), 200},
        {"type 0 mouse-over", GXColorType0FontColors::mouseOverColor(), 255},
        {"type 0 select", GXColorType0FontColors::selectColor(), 255},
        {"type 0 title", GXColorType0FontColors::titleColor(), 200},
        {"type 0 edit", GXColorType0FontColors::editColor(), 255},
        {"type 1 grayout", GXColorType1FontColors::grayoutColor(), 80},
        {"type 1 normal", GXColorType1FontColors::normalColor(), 176},
        {"type 1 click", GXColorType1FontColors::clickColor(), 176},
        {"type 1 mouse-over", GXColorType1FontColors::mouseOverColor(), 255},
        {"type 1 select", GXColorType1FontColors::selectColor(), 255},
        {"type 1 title", GXColorType1FontColors::titleColor(), 176},
        {"type 1 edit", GXColorType1FontColors::editColor(), 255},
        {"text box normal border", GXTextBoxColors::normalBorderColor(), 80},
        {"text box normal background", GXTextBoxColors::normalBackgroundColor(), 80},
        {"text box normal font", GXTextBoxColors::normalFontColor(), 192},
        {"text box edit border", GXTextBoxColors::editBorderColor(), 80},
        {"text box edit background", GXTextBoxColors::editBackgroundColor(), 24},
        {"text box edit font", GXTextBoxColors::editFontColor(), 255},
        {"text box mouse-over font", GXTextBoxColors::mouseOverFontColor(), 255},
        {"text box select background", GXTextBoxColors::selectBackgroundColor(), 80},
        {"text box select font", GXTextBoxColors::selectFontColor(), 255},
        {"text box grayout border", GXTextBoxColors::grayoutBorderColor(), 62},
        {"text box grayout background", GXTextBoxColors::grayoutBackgroundColor(), 62},
        {"text box grayout font", GXTextBoxColors::grayoutFontColor(), 120},
        {"text box insertion point", GXTextBoxColors::InsertionPointColor(), 255},
        {"text box counter background", GXTextBoxColors::counterBackgroundColor(), 44, 0.8},
        {"text box counter font", GXTextBoxColors::counterFontColor(), 255},
        {"outline grayout", GXBasicColors::grayoutColor(), 64},
        {"outline normal", GXBasicColors::normalColor(), 160},
        {"outline click", GXBasicColors::clickColor(), 160},
        {"outline mouse-over", GXBasicColors::mouseOverColor(), 255},
        {"outline select", GXBasicColors::selectColor(), 255},
        {"pop-up grayout font", GXPullDownColors::grayoutFontColor(), 120},
        {"pop-up grayout background", GXPullDownColors::grayoutBackgroundColor(), 54},
        {"pop-up grayout button", GXPullDownColors::grayoutButtonColor(), 120},
        {"pop-up normal font", GXPullDownColors::normalFontColor(), 176},
        {"pop-up normal background", GXPullDownColors::normalBackgroundColor(), 64},
        {"pop-up normal button", GXPullDownColors::normalButtonColor(), 176},
        {"pop-up mouse-over font", GXPullDownColors::mouseOverFontColor(), 255},
        {"pop-up mouse-over background", GXPullDownColors::mouseOverBackgroundColor(), 64},
        {"pop-up mouse-over button", GXPullDownColors::mouseOverButtonColor(), 255},
        {"combo grayout font", GXComboBoxColors::grayoutFontColor(), 120},
        {"combo grayout text background", GXComboBoxColors::grayoutTextBackgroundColor(), 62},
        {"combo grayout border", GXComboBoxColors::grayoutBorderColor(), 62},
        {"combo grayout button", GXComboBoxColors::grayoutButtonColor(), 120},
        {"combo grayout button background", GXComboBoxColors::grayoutButtonBackgroundColor(), 54},
        {"combo normal font", GXComboBoxColors::normalFontColor(), 192},
        {"combo normal text background", GXComboBoxColors::normalTextBackgroundColor(), 80},
        {"combo normal border", GXComboBoxColors::normalBorderColor(), 80},
        {"combo normal button", GXComboBoxColors::normalButtonColor(), 176},
        {"combo normal button background", GXComboBoxColors::normalButtonBackgroundColor(), 64},
        {"combo mouse-over font", GXComboBoxColors::mouseOverFontColor(), 255},
        {"combo mouse-over text background", GXComboBoxColors::mouseOverTextBackgroundColor(), 80},
        {"combo mouse-over border", GXComboBoxColors::mouseOverBorderColor(), 80},
        {"combo mouse-over button", GXComboBoxColors::mouseOverButtonColor(), 255},
        {"combo mouse-over button background", GXComboBoxColors::mouseOverButtonBackgroundColor(), 64},
        {"scroll bar track", GXScrollBarColors::normalBackgroundColor(), 255, 0.1},
        {"window base", GXBasicWindowColors::baseColor(), 24},
        {"window header separator", GXBasicWindowColors::lineHeaderSeparatorColor(), 128},
        {"window block separator", GXBasicWindowColors::lineBlockSeparatorColor(), 80},
        {"window separator", GXBasicWindowColors::lineSeparatorColor(), 128},
        {"window separator mouse-over", GXBasicWindowColors::lineSeparatorMouseOverColor(), 204},
        {"window area background", GXBasicWindowColors::areaBackgroundColor(), 64},
        {"window area background 1", GXBasicWindowColors::areaBackgroundColor1(), 44},
        {"window area background 2", GXBasicWindowColors::areaBackgroundColor2(), 64},
        {"selected footer fill", GXSelectFrameColors::innerColor(), 66},
        {"selected footer outline", GXSelectFrameColors::frameColor(), 80},
    };
    // One loop checks all rows, and the trace names the row that failed. Expectations are used
    // instead of assertions, so one wrong colour does not hide the next.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Checked apart from the grey, because redF() and its siblings convert from other colour
        // models: a grey held as HSV would pass expectGrey() and still break the rule that the
        // tables answer RGB.
        EXPECT_EQ(row.color.spec(), QColor::Rgb);
        expectGrey(row.color, row.grey, row.alpha);
    }
    // The selected thumbnail's outline is the one colour that is not grey.
    const QColor yellow = GXBasicColors::selectThumbnailColor();
    // QColor's equality also compares the colour model, so both sides are turned to RGB here to
    // compare the components alone; the next line checks the model.
    EXPECT_EQ(yellow.toRgb(), QColor(239, 225, 67).toRgb());
    EXPECT_EQ(yellow.spec(), QColor::Rgb);
}

// A slot that was never set holds a default QColor, for which isValid() is false. Setting two
// states must leave the others as they were, which the final check on grayout shows.
TEST(GXControlColor, StartsEmptyAndKeepsOneColourPerState)
{
    GXControlColor colors;
    EXPECT_FALSE(colors.normal().isValid());
    EXPECT_FALSE(colors.edit().isValid());
    colors.setNormal(GXColorType0FontColors::normalColor());
    colors.setMouseOver(GXColorType0FontColors::mouseOverColor());
    expectGrey(colors.normal(), 200);
    expectGrey(colors.mouseOver(), 255);
    EXPECT_FALSE(colors.grayout().isValid());
}

} // namespace
