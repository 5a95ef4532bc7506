// Image slots on their own: how an image covers a slot (fit scale, centre clamp, visible
// part), the layout's crop turned into zoom and position for every EXIF orientation, and
// an unreadable image.
#include "EditorPhotos.h"

#include "editor/model/EditDataKeys.h"
#include "editor/page/SlotViewController.h"

#include "platform/testsupport/TestSupport.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace editkeys;

// The frame starts at the origin, so slot coordinates and the pixel coordinates of drawn() agree.
// The type matters: StoredStateRoundTrips builds its background and pattern by hand because other
// types treat stored state differently.
std::unique_ptr<SlotViewController> slotOf(const QSizeF& frame)
{
    auto slot = std::make_unique<SlotViewController>();
    slot->initWithFrame(QRectF(QPointF(), frame), QRectF(), nullptr, kTypeImageSlot);
    return slot;
}

// Renders the slot onto white, so a pixel that is still white was left unpainted. The clip test
// and the unreadable image test both rely on this.
QImage drawn(SlotViewController& slot)
{
    const QSize size = slot.controlFrame().size().toSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    slot.slotView()->draw(p, 1.0);
    return image;
}

::testing::AssertionResult nearPoint(const QPointF& a, const QPointF& b)
{
    // A NaN coordinate makes these comparisons false, so it fails the check instead of slipping
    // through.
    if (std::abs(a.x() - b.x()) < 1e-3 && std::abs(a.y() - b.y()) < 1e-3)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x() << ", " << a.y() << ") is not (" << b.x() << ", " << b.y() << ")";
}

// Tighter than nearPoint because it compares fractions of the image between 0 and 1, not positions
// in scaled pixels.
bool nearRect(const QRectF& a, const QRectF& b)
{
    return std::abs(a.x() - b.x()) < 1e-4 && std::abs(a.y() - b.y()) < 1e-4 && std::abs(a.width() - b.width()) < 1e-4
           && std::abs(a.height() - b.height()) < 1e-4;
}

// Gives each test its own temporary directory with a 1000 x 500 image in one dark colour that
// can't be mistaken for drawn()'s white. A failed assertion in SetUp keeps the test body from
// running.
class SlotGeometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        wide = dir.filePath("wide.jpg");
        QImage image(1000, 500, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(edittest::writeJpeg(wide, image));
    }
    QTemporaryDir dir;
    QString wide;
};

TEST_F(SlotGeometry, ThePagesClipPathsUniteInAGroupAndIntersectAcrossGroups)
{
    // Rule 0 is the default for plain rectangles; the cases below pass 1 for even-odd and 7 as a
    // value the slot doesn't know.
    auto rect = [](qreal x, qreal y, qreal w, qreal h, int rule = 0) {
        QPainterPath p;
        p.addRect(x, y, w, h);
        return SVGClipPathEntry { PathContainer(p), rule };
    };
    // A ring: an even-odd outline with a hole.
    QPainterPath ring;
    // Both rectangles run in the same direction, so a winding fill would count 2 in the middle and
    // paint it. Only even-odd leaves the hole open, which is what the sample at 50,50 tells apart.
    ring.addRect(0, 0, 100, 100);
    ring.addRect(25, 25, 50, 50);
    struct Case {
        const char* what;
        SVGClipPathList clips;
        std::vector<std::pair<QPoint, bool>> painted; // samples of the 100 x 100 slot
    };
    // Outer braces are the list, inner braces one group. In "a group of two" the strips cover x
    // 0-30 and 70-100, so x 50 lies in neither. In "two groups" the left half meets the top half:
    // 80,20 is only in the second and 20,80 only in the first, so just the top left quarter is
    // painted.
    const Case cases[] = {
        { "none", {}, { { { 10, 10 }, true }, { { 90, 90 }, true } } },
        { "a group of two", { { rect(0, 0, 30, 100), rect(70, 0, 30, 100) } },
          { { { 10, 50 }, true }, { { 90, 50 }, true }, { { 50, 50 }, false } } },
        { "two groups", { { rect(0, 0, 50, 100) }, { rect(0, 0, 100, 50) } },
          { { { 20, 20 }, true }, { { 80, 20 }, false }, { { 20, 80 }, false } } },
        { "even-odd", { { SVGClipPathEntry { PathContainer(ring), 1 } } },
          { { { 10, 10 }, true }, { { 50, 50 }, false } } },
        { "an unknown rule clips nothing", { { rect(0, 0, 10, 10, 7) } }, { { { 50, 50 }, true } } },
    };
    for (const Case& c : cases) {
        // A new slot for each case, so that no clip list carries over from the case before.
        auto slot = slotOf({ 100, 100 });
        slot->setControlInfoWithProject({ { kSlotImagePath, wide } });
        slot->slotView()->setClipPathList(c.clips);
        const QImage image = drawn(*slot);
        for (const auto& [at, painted] : c.painted)
            EXPECT_EQ(image.pixelColor(at) != QColor(Qt::white), painted) << c.what << " at " << at.x() << "," << at.y();
    }
}

TEST_F(SlotGeometry, FitScaleClampAndVisiblePart)
{
    struct Case {
        QSizeF frame;
        int rotation;
        // The larger of the two side ratios, so the image covers the slot: for 100 x 100 that is
        // max(100/1000, 100/500) = 0.2. Turned a quarter in a 200 x 100 slot it is max(200/500,
        // 100/1000) = 0.4.
        float fit;
        QPointF asked;
        // Half the slot has to fit on either side of the centre. At 0.2 the image is 200 x 100, so
        // in a 100 x 100 slot x may run from 50 to 150 while y can only be 50.
        QPointF clamped;
        // The visible part as fractions of the image, along the slot's own axes. At 90 degrees the
        // slot shows 100 of the 400 scaled pixels of image width, which appears here as height
        // 0.25, starting at 0.5 - 0.125 = 0.375.
        QRectF selection;
    };
    // A 1000 x 500 image; the centre is measured from the scaled image's lower left corner.
    const Case cases[] = {
        { { 100, 100 }, 0, 0.2f, { 0, 0 }, { 50, 50 }, { 0, 0, 0.5, 1 } },
        { { 100, 100 }, 0, 0.2f, { 500, 500 }, { 150, 50 }, { 0.5, 0, 0.5, 1 } },
        { { 100, 100 }, 0, 0.2f, { 100, 50 }, { 100, 50 }, { 0.25, 0, 0.5, 1 } },
        { { 200, 100 }, 0, 0.2f, { 10, 10 }, { 100, 50 }, { 0, 0, 1, 1 } },
        // Turned a quarter: the slot's height runs along the image's width.
        { { 200, 100 }, 90, 0.4f, { 200, 100 }, { 200, 100 }, { 0, 0.375, 1, 0.25 } },
        { { 200, 100 }, 270, 0.4f, { 0, 0 }, { 50, 100 }, { 0, 0.75, 1, 0.25 } },
        { { 200, 100 }, 180, 0.2f, { 100, 50 }, { 100, 50 }, { 0, 0, 1, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("frame %1x%2 rotation %3").arg(c.frame.width()).arg(c.frame.height()).arg(c.rotation).toStdString());
        auto slot = slotOf(c.frame);
        SlotView& view = *slot->slotView();
        view.setSlotImagePath(wide);
        view.setRotation(c.rotation);
        EXPECT_FLOAT_EQ(view.scaleFactorToFit(), c.fit);
        // No scale has been set, so the slot must already stand at the fit scale, also after the
        // rotation.
        EXPECT_FLOAT_EQ(view.scaleFactor(), c.fit);
        EXPECT_TRUE(nearPoint(view.constrainSelectionCenterPoint(c.asked), c.clamped));
        // The unclamped point is passed on purpose: the selection must come out as if the clamped
        // one had been given.
        view.setSelectionCenterPoint(c.asked);
        const QRectF selection = view.selection();
        EXPECT_TRUE(nearRect(selection, c.selection)) << selection.x() << "," << selection.y() << " " << selection.width()
                                                     << "x" << selection.height();
    }
}

TEST_F(SlotGeometry, ScalingKeepsTheMiddlePointAndClampsIt)
{
    auto slot = slotOf({ 100, 100 });
    SlotView& view = *slot->slotView();
    view.setSlotImagePath(wide);
    view.setSelectionCenterPoint({ 120, 50 });
    // Doubling the scale doubles the centre, 120,50 to 240,100, so the same image point stays in
    // the middle of the slot.
    view.setSlotScale(0.4f);
    EXPECT_TRUE(nearPoint(view.selectionCenterPoint(), QPointF(240, 100)));
    view.setSlotScale(0.2f);
    EXPECT_TRUE(nearPoint(view.selectionCenterPoint(), QPointF(120, 50)));
    // Back to the fit scale from the far right edge: clamped so nothing beyond the image shows.
    view.setSlotScale(0.8f);
    // At 0.8 the image is 800 x 400, so 750 is the rightmost centre allowed (800 - 50). Going back
    // to 0.2 divides it by four to 187.5, which is past the limit of 150.
    view.setSelectionCenterPoint({ 750, 200 });
    view.setSlotScale(0.2f);
    EXPECT_TRUE(nearPoint(view.selectionCenterPoint(), QPointF(150, 50)));
}

TEST_F(SlotGeometry, StoredStateRoundTrips)
{
    auto slot = slotOf({ 100, 100 });
    slot->setControlInfoWithProject({ { kSlotImagePath, wide },
                                      { kSlotZoomValue, "2.000000" },
                                      { kSlotRotateAngle, "0" },
                                      { kSlotTrimmingValue, "{-30, 0}" },
                                      { kSlotTransparency, "0.500000" } });
    // The stored zoom is relative to the fit scale: 2 x 0.2 = 0.4.
    EXPECT_FLOAT_EQ(slot->slotView()->scaleFactor(), 0.4f);
    // The offset from the image centre at the slot scale: 200 - 30 across, 100 down the middle.
    EXPECT_TRUE(nearPoint(slot->slotView()->selectionCenterPoint(), QPointF(170, 100)));
    // The strings must come back exactly as they were stored, six decimals included, so saving an
    // untouched slot changes nothing.
    const QVariantMap info = slot->controlInfo();
    EXPECT_EQ(info.value(kSlotZoomValue).toString(), "2.000000");
    EXPECT_EQ(info.value(kSlotTrimmingValue).toString(), "{-30, 0}");
    EXPECT_EQ(info.value(kSlotTransparency).toString(), "0.500000");
    EXPECT_EQ(info.value(kSlotImagePath).toString(), wide);
    // A background keeps no frame of its own; template patterns take no stored state at all.
    auto background = std::make_unique<SlotViewController>();
    background->initWithFrame(QRectF(0, 0, 100, 100), QRectF(), nullptr, kTypeUserImage);
    EXPECT_FALSE(background->controlInfo().contains(kObjectOrigin));
    EXPECT_FALSE(background->controlInfo().contains(kObjectSize));
    auto pattern = std::make_unique<SlotViewController>();
    pattern->initWithFrame(QRectF(0, 0, 100, 100), QRectF(), nullptr, kTypeTemplatePattern);
    pattern->setControlInfoWithProject({ { kObjectOrigin, "{5, 5}" }, { kSlotImagePath, wide } });
    EXPECT_EQ(pattern->controlFrame(), QRectF(0, 0, 100, 100));
    EXPECT_TRUE(pattern->isEmpty());
}

// The layout cuts away the stored image's top and left quarter (red); whatever the file's
// orientation, the slot shows none of it, upright: the blue stored bottom-right corner lands
// in the slot corner where that orientation puts it.
TEST_F(SlotGeometry, LayoutCropForEveryOrientation)
{
    QImage stored(400, 400, QImage::Format_RGB32);
    stored.fill(QColor(40, 170, 60));
    QPainter p(&stored);
    // Each red strip is 100 of 400 pixels, exactly the quarter that the crop removes. The blue
    // square is the last third of the 300 pixels that remain, so it fills about 33 pixels of a
    // slot corner.
    p.fillRect(0, 0, 400, 100, Qt::red);
    p.fillRect(0, 0, 100, 400, Qt::red);
    p.fillRect(300, 300, 100, 100, Qt::blue);
    p.end();
    enum Corner { TL, TR, BL, BR };
    // Indexed by orientation - 1. Orientation 6, for example, turns the stored image a quarter
    // clockwise, which takes its bottom right corner to the bottom left.
    const Corner blueAt[] = { BR, BL, TL, TR, BR, BL, TL, TR };
    // Crop values are in ten-thousandths of the side: 2500 of 400 pixels is 100.
    const QVariantMap crop { { "top", 2500 }, { "left", 2500 }, { "bottom", 0 }, { "right", 0 } };
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QString path = dir.filePath(QStringLiteral("o%1.jpg").arg(orientation));
        ASSERT_TRUE(edittest::writeJpeg(path, stored, orientation, 95));
        auto slot = slotOf({ 100, 100 });
        slot->setControlInfoWithLayout({ { kObjectID, "slot" }, { "xlink:href", path }, { "angle", 0 }, { "tqv:crop", crop } });
        EXPECT_EQ(slot->slotView()->exifOrientation(), orientation);
        // The fit scale is 100/400, but the kept 300 pixels need 100/300, and the ratio of the two
        // is 4/3.
        EXPECT_NEAR(slot->dZoomSlider(), 4.0 / 3.0, 1e-6);
        const QImage image = drawn(*slot);
        int red = 0;
        // The outer 4 pixels are skipped, since scaling and JPEG compression can blend red across
        // the crop edge. For the same reason colours are matched by range, not by exact value.
        for (int y = 4; y < 96; ++y)
            for (int x = 4; x < 96; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                    ++red;
            }
        EXPECT_EQ(red, 0);
        const QPoint corners[] = { { 12, 12 }, { 88, 12 }, { 12, 88 }, { 88, 88 } };
        // k follows the order of Corner, so each pass checks that blue is in the expected corner
        // and absent from the other three.
        for (int k = 0; k < 4; ++k) {
            const QColor c = image.pixelColor(corners[k]);
            const bool blue = c.blue() > 150 && c.red() < 80 && c.green() < 80;
            EXPECT_EQ(blue, k == blueAt[orientation - 1]) << "corner " << k;
        }
    }
}

// Cutting 2500 from both sides keeps half the width, giving zoom 2. Keeping a tenth would need 10
// and keeping a fiftieth 50, and both stop at 8.
TEST_F(SlotGeometry, CropZoomStaysWithinOneAndEight)
{
    struct Case {
        double left, right;
        double zoom;
    };
    // 1000 x 500 in a 200 x 100 slot: the whole width just fits, so the zoom is 1 / kept width.
    const Case cases[] = { { 0, 0, 1 }, { 2500, 2500, 2 }, { 4500, 4500, 8 }, { 4900, 4900, 8 } };
    for (const Case& c : cases) {
        auto slot = slotOf({ 200, 100 });
        slot->setControlInfoWithLayout({ { kObjectID, "slot" },
                                         { "xlink:href", wide },
                                         { "angle", 0 },
                                         { "tqv:crop", QVariantMap { { "left", c.left }, { "right", c.right },
                                                                     { "top", 0 }, { "bottom", 0 } } } });
        EXPECT_NEAR(slot->dZoomSlider(), c.zoom, 1e-6) << c.left;
        // Centred: the kept middle of the image.
        EXPECT_NEAR(slot->slotView()->selectionCenterPoint().x(), 1000 * 0.2 * c.zoom / 2, 1e-3);
    }
}

TEST_F(SlotGeometry, UnreadableImageGetsTheEmptyTileNotANaN)
{
    const QString broken = dir.filePath("broken.jpg");
    // The file exists but can't be decoded, so there is no image size to divide by. The angle and
    // crop below send that case through the same layout calculation as a real image.
    testsupport::writeFile(broken, "not an image at all");
    auto slot = slotOf({ 120, 80 });
    slot->setControlInfoWithLayout({ { kObjectID, "slot" },
                                     { "xlink:href", broken },
                                     { "angle", 90 },
                                     { "tqv:crop", QVariantMap { { "left", 1000 }, { "top", 1000 } } } });
    EXPECT_FLOAT_EQ(slot->slotView()->scaleFactorToFit(), 1.0f);
    EXPECT_EQ(slot->dZoomSlider(), 1.0);
    const QVariantMap info = slot->controlInfo();
    // What gets saved must be usable numbers too, because a NaN written as text would come back
    // with the project.
    EXPECT_EQ(info.value(kSlotZoomValue).toString(), "1.000000");
    EXPECT_FALSE(info.value(kSlotTrimmingValue).toString().contains("nan", Qt::CaseInsensitive));
    const QImage image = drawn(*slot);
    const QColor middle = image.pixelColor(60, 40);
    // Not white means that something was drawn in place of the image; nearly equal red and blue
    // then stand for grey.
    EXPECT_NE(middle, QColor(Qt::white));
    EXPECT_LT(std::abs(middle.red() - middle.blue()), 30) << "the tile is grey";
    EXPECT_FALSE(slot->insertImage(broken));
}

} // namespace
