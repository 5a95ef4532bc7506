// Parts images from bundles, the drawn bitmaps of the library's own bundle, and the colour
// tables' rules (forwarding, caching, the pressed colour equal to the normal one).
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
    QDir().mkpath(root + QStringLiteral("/Resources"));
    testsupport::writeFile(root + QStringLiteral("/Info.plist"),
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                           "<key>CFBundleIdentifier</key><string>org.lumeno.test.parts</string></dict></plist>\n");
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    for (const QString& file : files)
        image.save(root + QStringLiteral("/Resources/") + file, "PNG");
    return platform::Bundle::open(root);
}

TEST(GXPartsImage, LoadsTheFiveStatesAndLeavesMissingOnesNull)
{
    QTemporaryDir dir;
    auto bundle = bundleWith(dir, {"Knob_N.png", "Knob_R.png", "Knob_C.png", "Knob_D.png", "Plate_N.PNG"});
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
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->normal().isNull());

    // A caller may replace an image after loading.
    QImage other(5, 5, QImage::Format_ARGB32);
    knob->setHold(other);
    EXPECT_EQ(knob->hold().size(), QSize(5, 5));
}

TEST(GXPartsImage, TheLibraryBundleHoldsEveryDrawnSetInAllStates)
{
    struct Set {
        const char* base;
        const char* ext;
        QSize size;
    };
    const Set sets[] = {
        {"CheckBox_Checked", "PNG", {14, 14}},         {"CheckBox_Unchecked", "PNG", {14, 14}},
        {"RadioButton_Checked", "png", {14, 14}},      {"RadioButton_Unchecked", "png", {14, 14}},
        {"ActionButton_Print", "png", {96, 28}},       {"PrintOrder_Print", "png", {96, 28}},
        {"BottomView_ScaleSlider_Thumb", "png", {12, 16}}, {"ArrowListBox_LeftArrowButton", "png", {20, 32}},
        {"ArrowListBox_UpArrowButton", "png", {32, 20}},   {"ArrowListBox_RightArrowButton", "png", {20, 32}},
        {"ArrowListBox_DownArrowButton", "png", {32, 20}},
    };
    ASSERT_TRUE(GXPartsImage::libraryBundle());
    for (const Set& set : sets) {
        SCOPED_TRACE(set.base);
        auto parts = GXPartsImage::libraryPartsImage(set.base, set.ext);
        const QImage states[] = {parts->normal(), parts->select(), parts->click(), parts->hold(), parts->grayout()};
        for (const QImage& state : states) {
            ASSERT_FALSE(state.isNull());
            EXPECT_EQ(state.size(), set.size);
        }
        // Pointer-over and disabled states must look different from the normal one.
        EXPECT_NE(parts->normal(), parts->select());
        EXPECT_NE(parts->normal(), parts->grayout());
        // Something is drawn.
        const QImage n = parts->normal().convertToFormat(QImage::Format_ARGB32);
        bool painted = false;
        for (int y = 0; y < n.height() && !painted; ++y)
            for (int x = 0; x < n.width() && !painted; ++x)
                painted = qAlpha(n.pixel(x, y)) > 0;
        EXPECT_TRUE(painted);
    }
    // The check boxes are not found under the lower-case extension.
    EXPECT_TRUE(GXPartsImage::libraryPartsImage("CheckBox_Checked", "png")->normal().isNull());
    for (const char* single : {"Splitbar_Knob_Vertical_N", "Splitbar_Knob_Vertical_R", "Splitbar_Knob_Horizontal_N",
                               "Splitbar_Knob_Horizontal_R", "FolderView_Thumbnail_PDFIcon_N", "FolderView_Thumbnail_Movie_N",
                               "FolderView_Thumbnail_DecodeFailed_N", "PDFEdit_ThumbnailMode_Separater_N",
                               "PDFEdit_PreviewMode_Separater_N"})
        EXPECT_FALSE(GXPartsImage::libraryImage(single).isNull()) << single;
}

TEST(GXColorTables, ForwardingRowsAnswerTheirSourcesAndTheGreysAreThePalettes)
{
    // Title colours: type 0 forwards to its normal colour; type 1 has its own of the same grey.
    EXPECT_EQ(&GXFontColors::titleColor(), &GXColorType0FontColors::normalColor());
    EXPECT_EQ(&GXColorType0FontColors::titleColor(), &GXColorType0FontColors::normalColor());
    expectGrey(GXColorType0FontColors::titleColor(), 200);
    expectGrey(GXColorType1FontColors::titleColor(), 176);
    EXPECT_NE(&GXColorType1FontColors::titleColor(), &GXColorType1FontColors::normalColor());
    EXPECT_EQ(GXColorType1FontColors::titleColor(), GXColorType1FontColors::normalColor());
    // The area background is the second area colour.
    EXPECT_EQ(GXBasicWindowColors::areaBackgroundColor(), GXBasicWindowColors::areaBackgroundColor2());
    EXPECT_NE(GXBasicWindowColors::areaBackgroundColor(), GXBasicWindowColors::areaBackgroundColor1());
    expectGrey(GXBasicWindowColors::areaBackgroundColor(), 64);
    // Rows that forward to the font table answer its white.
    EXPECT_EQ(&GXTextBoxColors::mouseOverFontColor(), &GXFontColors::mouseOverColor());
    EXPECT_EQ(&GXPullDownColors::mouseOverButtonColor(), &GXFontColors::mouseOverColor());
    expectGrey(GXComboBoxColors::mouseOverButtonColor(), 255);

    // Pressing changes no text or outline colour.
    EXPECT_EQ(GXColorType0FontColors::clickColor(), GXColorType0FontColors::normalColor());
    EXPECT_EQ(GXColorType1FontColors::clickColor(), GXColorType1FontColors::normalColor());
    EXPECT_EQ(GXBasicColors::clickColor(), GXBasicColors::normalColor());
    expectGrey(GXBasicColors::clickColor(), 160);

    // Translucent and coloured rows.
    expectGrey(GXTextBoxColors::counterBackgroundColor(), 44, 0.8);
    expectGrey(GXScrollBarColors::normalBackgroundColor(), 255, 0.1);
    const QColor yellow = GXBasicColors::selectThumbnailColor();
    EXPECT_EQ(yellow.toRgb(), QColor(239, 225, 67).toRgb());
    EXPECT_EQ(yellow.spec(), QColor::Rgb);
}

TEST(GXColorTables, CachingTablesAnswerOneObjectOthersAFreshColour)
{
    EXPECT_EQ(&GXColorType0FontColors::normalColor(), &GXColorType0FontColors::normalColor());
    EXPECT_EQ(&GXSelectFrameColors::innerColor(), &GXSelectFrameColors::innerColor());
    expectGrey(GXSelectFrameColors::innerColor(), 66);
    expectGrey(GXSelectFrameColors::frameColor(), 80);
    // A fresh value each call: changing one does not change the table.
    QColor first = GXTextBoxColors::normalFontColor();
    first.setRed(0);
    expectGrey(GXTextBoxColors::normalFontColor(), 192);
}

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
