// The geometry of printed pages and previews: how a picture is decoded, turned and cut for
// the page, where it lands (fit or cover), how a PDF page is turned to the paper, which pages
// a range prints, which order a page belongs to, and the zoom and turn steps of the slot.
#include "printplugin/base/PrintDialogControllerBase.h"
#include "printplugin/image/IImagePrintSourceOwner.h"
#include "printplugin/image/ImagePrintOrder.h"
#include "printplugin/image/ImagePrintPageContent.h"
#include "printplugin/image/ImagePrintSource.h"
#include "printplugin/page/PageContentBase.h"
#include "common/contract/PaperInfo.h"
#include "printplugin/pdf/PDFPrintPageContent.h"
#include "printplugin/preview/EditablePreviewItemController.h"
#include "printplugin/tests/DialogTestSupport.h"
#include "printplugin/tests/PrintTestSupport.h"
#include "printplugin/tree/PrinterSettingTreeValue.h"
#include "printplugin/workshop/WorkshopPrintDialogController.h"

#include "platform/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the page arithmetic with worked numbers, mostly through static functions that need no
// printer or window: crop, target size, placement, ranges and zoom steps. The picture tests write
// real files whose halves differ in colour, so that a wrong turn shows in the pixels. Where a
// picture source is needed, this stub stands in for its dialog: the source asks it for the two
// flags and reports the total copies back to it. The source holds a pointer to the stub, so the
// tests declare the stub first and it is destroyed last.
struct Owner : IImagePrintSourceOwner {
    bool perImage = false;
    bool thumbnails = false;
    unsigned total = 0;
    bool isEnableCopiesPerImage() const override { return perImage; }
    bool isShowingThumbnails() const override { return thumbnails; }
    void moveTotalNumCopies(unsigned t) override { total = t; }
};

std::string str(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Each component may differ by just under 0.01, since the expected values are written rounded, as
// 66.6667 for 200 / 3.
bool close(const QRectF& a, const QRectF& b)
{
    return std::abs(a.x() - b.x()) < 0.01 && std::abs(a.y() - b.y()) < 0.01 && std::abs(a.width() - b.width()) < 0.01
        && std::abs(a.height() - b.height()) < 0.01;
}

} // namespace

TEST(PrintGeometry, TheCropKeepsTheWholeBorderedPictureAndCutsBorderlessToTheArea)
{
    const QRectF area32(0, 0, 432, 288); // 3:2
    struct Case {
        const char* what;
        QSizeF picture;
        QRectF area;
        QPointF centre;
        double scale;
        bool borderless;
        std::optional<QRectF> trim;
    };
    // Borderless, 1600 wide at 3:2 leaves 1066.6667 of 1200 in height, and the spare 133.3333 is
    // split into 66.6667 on either side. With the centre at 0.98 the crop stops at 133.3333, where
    // it ends exactly on 1200. Bordered, 1600 x 1200 fits 432 x 288 at 0.24; zoom 2 makes that
    // 0.48, so the area shows 432 / 0.48 = 900 by 288 / 0.48 = 600, starting at (800 - 450, 600 -
    // 300).
    const Case cases[] = {
        {"bordered at zoom 1 keeps all", {1600, 1200}, area32, {0.5, 0.5}, 1.0, false, std::nullopt},
        {"borderless 4:3 on 3:2 cuts top and bottom", {1600, 1200}, area32, {0.5, 0.5}, 1.0, true,
         QRectF(0, 66.6667, 1600, 1066.6667)},
        {"a centre near the top is pulled back in", {1600, 1200}, area32, {0.5, 0.98}, 1.0, true,
         QRectF(0, 133.3333, 1600, 1066.6667)},
        {"bordered zoom 2 crops around the centre", {1600, 1200}, area32, {0.5, 0.5}, 2.0, false,
         QRectF(350, 300, 900, 600)},
        {"a picture of the area's shape is not cut", {1500, 1000}, area32, {0.5, 0.5}, 1.0, true, std::nullopt},
        {"an empty picture is not cut", {0, 1000}, area32, {0.5, 0.5}, 1.0, true, std::nullopt},
        {"without paper information nothing is cut", {1600, 1200}, QRectF(), {0.5, 0.5}, 1.0, true, std::nullopt},
        {"a zero zoom is not divided by", {1600, 1200}, area32, {0.5, 0.5}, 0.0, false, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<QRectF> trim = ImagePrintOrder::trimRect(c.picture, c.area, c.centre, c.scale, c.borderless);
        // A mismatch has to stop here, because c.trim is dereferenced below whenever a crop came
        // back.
        ASSERT_EQ(trim.has_value(), c.trim.has_value()) << c.what;
        if (trim) {
            EXPECT_TRUE(close(*trim, *c.trim)) << c.what << ": " << str(*trim);
            EXPECT_TRUE(QRectF(QPointF(0, 0), c.picture).contains(*trim)) << c.what;
        }
    }
}

TEST(PrintGeometry, PicturesAreDecodedToThePagesSizeAndTurnedToLandscape)
{
    // The short side is brought to 1200 times the zoom and the long side follows: 4000 x 1200 /
    // 3000 = 1600, and 2400 at zoom 1.5. A side of 0 gives 0, not a division by it.
    EXPECT_EQ(ImagePrintOrder::targetLongSide(3000, 4000, 1200, 1.0), 1600);
    EXPECT_EQ(ImagePrintOrder::targetLongSide(4000, 3000, 1200, 1.5), 2400);
    EXPECT_EQ(ImagePrintOrder::targetLongSide(0, 3000, 1200, 1.0), 0);
    // A wanted turn adds 90 to the angle, so -90 becomes 0; otherwise the angle is kept.
    EXPECT_EQ(ImagePrintOrder::preparedRotation(0, true), 90);
    EXPECT_EQ(ImagePrintOrder::preparedRotation(-90, true), 0);
    EXPECT_EQ(ImagePrintOrder::preparedRotation(-270, false), -270);

    testsupport::TempHome home;
    const QString portrait = home.file("portrait.jpg");
    const QString small = home.file("small.png");
    const QString sideways = home.file("sideways.jpg");
    ASSERT_TRUE(writeHalvesImage(portrait, QSize(300, 400), Qt::red, Qt::blue));
    ASSERT_TRUE(writeHalvesImage(small, QSize(90, 60), Qt::red, Qt::blue));
    // Stored landscape (red left) but to be shown turned a quarter clockwise: red on top.
    ASSERT_TRUE(writeHalvesImage(sideways, QSize(400, 300), Qt::red, Qt::blue, 6));

    ImagePrintOrder order(portrait);
    order.makeImageForShortSideSize(120, 300, true);
    ASSERT_FALSE(order.isBroken());
    EXPECT_EQ(order.image().size(), QSize(160, 120)) << "reduced to 120 x 160, then turned";
    // Turned counterclockwise: the top half (red) is now on the left.
    EXPECT_TRUE(near(order.image().pixelColor(20, 60), Qt::red));
    EXPECT_TRUE(near(order.image().pixelColor(140, 60), Qt::blue));
    EXPECT_TRUE(order.date().isValid());

    ImagePrintOrder tiny(small);
    tiny.makeImageForShortSideSize(1200, 300, true);
    EXPECT_EQ(tiny.image().size(), QSize(90, 60)) << "never enlarged";

    ImagePrintOrder turned(sideways);
    // The short side is measured after the stored orientation is applied: 300 x 400 is reduced to
    // 150 x 200 and then turned to 200 x 150.
    turned.makeImageForShortSideSize(150, 300, true);
    ASSERT_FALSE(turned.image().isNull());
    // Shown as portrait (red on top), then turned to landscape: red on the left.
    EXPECT_EQ(turned.image().size(), QSize(200, 150));
    EXPECT_TRUE(near(turned.image().pixelColor(20, 75), Qt::red));
    EXPECT_TRUE(near(turned.image().pixelColor(180, 75), Qt::blue));

    // A file that cannot be read marks the order as broken but keeps its count of 1, and freeing
    // it without a picture does no harm.
    ImagePrintOrder missing(home.file("gone.jpg"));
    missing.makeImageForShortSideSize(120, 300, false);
    EXPECT_TRUE(missing.isBroken());
    EXPECT_EQ(missing.count(), 1u);
    missing.freeImage();
    EXPECT_TRUE(missing.image().isNull());
}

TEST(PrintGeometry, PrintedPagesHaveTheNextPagesPicturesMadeOnWorkersAsTheyWouldBeMadeThemselves)
{
    testsupport::TempHome home;
    // Both landscape and portrait sizes are present, so some of the pages need the turn to
    // landscape and others do not.
    const QList<QPair<QSize, QColor>> files {{{400, 300}, Qt::red},   {{300, 400}, Qt::green}, {{500, 250}, Qt::blue},
                                             {{240, 320}, Qt::yellow}, {{360, 240}, Qt::cyan}};
    QStringList paths;
    for (int i = 0; i < files.size(); ++i) {
        paths << home.file(QStringLiteral("photo%1.jpg").arg(i));
        ASSERT_TRUE(writeHalvesImage(paths.last(), files[i].first, files[i].second, Qt::black));
    }
    Owner owner;
    ImagePrintSource source(paths, &owner);
    // Turned after its picture was started ahead: the picture is made again for the turn.
    const int turnedPage = std::min(ImagePrintSource::aheadLimit(), int(paths.size()) - 1) + 1;
    // Pages count from 1 and orders from 0, hence the shift by one.
    for (unsigned page = 1; page <= unsigned(paths.size()); ++page) {
        ImagePrintOrder* order = source.makeImageAtPage(page, 120, 300, true);
        ASSERT_EQ(order, source.orderAt(int(page) - 1));
        if (page == 1) {
            // At most four pages follow the first of five, so the expected number is capped at 4
            // even if the limit is higher.
            EXPECT_EQ(source.preparingAheadCount(), std::min(ImagePrintSource::aheadLimit(), int(paths.size()) - 1))
                << "the next pages' pictures are being made";
            // turnedPage is the last page started ahead from page 1: with a limit of 2, pages 2
            // and 3 are under way and page 3 is turned. The picture begun with the old angle must
            // not be the one returned later.
            source.orderAt(turnedPage - 1)->setAngle(90);
        }
        // The reference is made by a lone order with the same angle and sizes, then compared pixel
        // by pixel, so working ahead may not change the result.
        ImagePrintOrder alone(paths[int(page) - 1]);
        alone.setAngle(order->angle());
        alone.makeImageForShortSideSize(120, 300, true);
        ASSERT_FALSE(order->image().isNull()) << "page " << page;
        EXPECT_TRUE(order->image() == alone.image()) << "page " << page;
        EXPECT_EQ(order->date(), alone.date());
        order->freeImage();
    }
    EXPECT_EQ(source.preparingAheadCount(), 0);
    // The turn to landscape is not written back: the angle is still the 90 set above.
    EXPECT_EQ(source.orderAt(turnedPage - 1)->angle(), 90);
}

TEST(PrintGeometry, PagesPlaceThePictureToFitOrCoverAndPdfPagesTurnToThePaper)
{
    // Fit scales 400 x 200 by 288 / 400 to 288 x 144 and centres it, leaving (432 - 144) / 2 = 144
    // above and below.
    const QRectF portraitBounds(0, 0, 288, 432);
    // A landscape picture on a portrait page: fit spans the width, cover the height.
    EXPECT_TRUE(close(PageContentBase::centredRect(portraitBounds, {400, 200}, false), QRectF(0, 144, 288, 144)));
    // Cover scales by 432 / 200 to 864 x 432. The left edge is then (288 - 864) / 2 = -288, so the
    // picture overhangs the page equally on both sides.
    EXPECT_TRUE(close(PageContentBase::centredRect(portraitBounds, {400, 200}, true), QRectF(-288, 0, 864, 432)));

    struct Case {
        QSizeF page;
        bool rotated;
        QRectF rect;
    };
    // Bounds 400 wide, 600 high at (10, 20): top edge at y = 620.
    const QRectF bounds(10, 20, 400, 600);
    // A landscape page is turned first, then scaled to fit and placed at the left edge, not
    // centred. 100 x 300 doubles to 200 x 600 at x = 10; 600 x 100 is turned to 100 x 600 and fits
    // unscaled.
    const Case cases[] = {
        {{200, 300}, false, QRectF(10, 20, 400, 600)},
        {{300, 200}, true, QRectF(10, 20, 400, 600)},
        {{100, 300}, false, QRectF(10, 20, 200, 600)},
        {{600, 100}, true, QRectF(10, 20, 100, 600)},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the function has to write the flag in
        // both cases, false included.
        bool rotated = !c.rotated;
        const QRectF rect = PDFPrintPageContent::printRect(bounds, c.page, &rotated);
        EXPECT_EQ(rotated, c.rotated);
        EXPECT_TRUE(close(rect, c.rect)) << str(rect);
        EXPECT_DOUBLE_EQ(rect.top() + rect.height(), 620) << "placed at the top edge";
    }

    // One resolution of 0 is enough to fall back to 600 on both axes when printing; the 300 beside
    // it is not used.
    PaperInfo noResolution(QRectF(0, 0, 288, 432), QRectF(0, 0, 288, 432), QRectF(9, 9, 270, 414), QRectF(), 0, 300);
    ImagePrintPageContent print(&noResolution, true, nullptr);
    EXPECT_EQ(print.dpi(), QPointF(600, 600));
    EXPECT_EQ(print.resolution(), 600u);
    ImagePrintPageContent screen(&noResolution, false, nullptr);
    EXPECT_EQ(screen.dpi(), QPointF(72, 72));
    PaperInfo photo(QRectF(0, 0, 432, 288), QRectF(0, 0, 432, 288), QRectF(0, 0, 288, 432), QRectF(), 300, 300);
    ImagePrintPageContent at300(&photo, true, nullptr);
    // 288 points are 4 inches, so 300 dpi gives 1200 pixels. Taking the smaller side keeps the
    // check independent of which way round the paper is.
    EXPECT_EQ(std::min(at300.imageablePixelSize().width(), at300.imageablePixelSize().height()), 1200);
}

TEST(PrintGeometry, RangesPrintTheirPagesAndTheTotalGrowsToTheLeft)
{
    struct Case {
        int enabled;
        qint64 first;
        qint64 last;
        unsigned pages;
        int location;
    };
    // A last page of 0 means to the end: 3 to 10 is 8 pages. A first page of 0 counts as 1, and a
    // last page of 20 is cut to 10, so 8 to 20 prints 3. A range that starts after page 10 is
    // ignored, as is a disabled one, and the whole document prints from page 1.
    const Case cases[] = {
        {1, 3, 5, 3, 3}, {1, 3, 0, 8, 3}, {0, 3, 5, 10, 1}, {1, 0, 4, 4, 1}, {1, 12, 15, 10, 1}, {1, 8, 20, 3, 8},
    };
    for (const Case& c : cases) {
        PrinterSettingTreeValue values;
        values.setEnablePrintRangeValue(c.enabled);
        values.setPrintRangeFirstPageValue(c.first);
        values.setPrintRangeLastPageValue(c.last);
        EXPECT_EQ(WorkshopPrintDialogController::pagesToPrint(10, &values), c.pages) << c.first << "-" << c.last;
        EXPECT_EQ(WorkshopPrintDialogController::firstPageToPrint(10, &values), c.location) << c.first << "-" << c.last;
    }
    EXPECT_EQ(PrintDialogControllerBase::totalNumCopiesShift(1234), 36);
    EXPECT_EQ(PrintDialogControllerBase::totalNumCopiesShift(0), 0);
}

TEST(PrintGeometry, PagesMapToOrdersByCopiesAndOneCopiesValueServesAllOutsideTheGrid)
{
    Owner owner;
    ImagePrintSource source({"/a.jpg", "/b.jpg", "/c.jpg"}, &owner);
    owner.thumbnails = true;
    owner.perImage = true;
    source.subsetPrintOrders(1);
    source.orderAt(0)->setCopies(2);
    source.orderAt(1)->setCopies(0);
    source.orderAt(2)->setCopies(3);
    EXPECT_EQ(source.printPageCount(), 5u);
    EXPECT_EQ(owner.total, 5u);
    // Copies of 2, 0 and 3 give five pages: 1 and 2 belong to the first order, 3 to 5 to the
    // third, and the order with no copies is passed over.
    const int expected[] = {0, 0, 2, 2, 2};
    for (unsigned page = 1; page <= 5; ++page)
        EXPECT_EQ(source.printOrderAtPage(page, true), source.orderAt(expected[page - 1])) << page;
    EXPECT_EQ(source.printOrderAtPage(6, true), nullptr);
    // The broken order's two copies drop out of the total, 5 - 2 = 3.
    source.orderAt(0)->setIsBroken(true);
    EXPECT_EQ(source.printPageCount(), 3u);
    EXPECT_EQ(source.printOrderAtPage(1, false), source.orderAt(0)) << "previews count broken files";
    // With copies per image off, the separate counts no longer matter: the second order gets a
    // page although its copies are 0, and it becomes page 1, so page 2 is the third order.
    owner.perImage = false;
    EXPECT_EQ(source.printPageCount(), 2u) << "one page per usable file";
    EXPECT_EQ(source.printOrderAtPage(2, true), source.orderAt(2));

    // Without the grid the observed first order's copies go to all.
    owner.thumbnails = false;
    source.resetCopies();
    source.orderAt(0)->setCopies(4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(source.orderAt(i)->copies(), 4);
    EXPECT_EQ(source.totalNumCopies(), 12u);
    EXPECT_TRUE(source.isPrintable());

    QStringList twelve;
    for (int i = 0; i < 12; ++i)
        twelve << QStringLiteral("/%1.jpg").arg(i);
    // The grid holds nine orders a page, so the second page of twelve has the three at indexes 9
    // to 11.
    ImagePrintSource grid(twelve, &owner);
    const QList<ImagePrintOrder*> second = grid.subsetPrintOrders(2);
    ASSERT_EQ(second.size(), 3);
    EXPECT_EQ(second.first(), grid.orderAt(9));
    EXPECT_EQ(grid.observationFirst(), 9);
}

TEST(PrintGeometry, TheSlotZoomsByTenthsTurnsInQuartersAndFitsOrCovers)
{
    using Slot = EditablePreviewItemController;
    struct Step {
        double value;
        double out;
        double in;
    };
    // A value between tenths moves to the nearest tenth in that direction, 1.23 to 1.2 or 1.3,
    // while one already on a tenth moves a whole step. Tenths have no exact binary form, so the
    // results are compared with a tolerance.
    const Step steps[] = {{1.23, 1.2, 1.3}, {1.2, 1.1, 1.3}, {0.7, 0.6, 0.8}, {1.0, 0.9, 1.1}, {2.95, 2.9, 3.0}};
    for (const Step& s : steps) {
        EXPECT_NEAR(Slot::zoomOutStep(s.value, 0.5), s.out, 1e-9) << s.value;
        EXPECT_NEAR(Slot::zoomInStep(s.value, 3.0), s.in, 1e-9) << s.value;
    }
    EXPECT_DOUBLE_EQ(Slot::zoomOutStep(1.05, 1.0), 1.0) << "not below the minimum";
    EXPECT_DOUBLE_EQ(Slot::zoomInStep(3.0, 3.0), 3.0) << "not above the maximum";

    int angle = 0;
    QList<int> angles;
    // Each result is fed into the next turn. The fourth gives 0, not -360, so the angle stays
    // between -270 and 0.
    for (int i = 0; i < 4; ++i)
        angles << (angle = Slot::rotateRight(angle));
    EXPECT_EQ(angles, (QList<int> {-90, -180, -270, 0}));

    // A 4:3 picture in a 3:2 frame: fit spans the height, cover the width.
    EXPECT_EQ(Slot::displaySize({400, 300}, {300, 200}, 0, false), QSizeF(266.6666666666667, 200));
    // Cover takes the larger of the ratios 300 / 400 and 200 / 300, so 0.75 gives 300 x 225. The
    // result is in the picture's own sides, before any turn, which is why the turned case below is
    // still wider than high.
    EXPECT_EQ(Slot::displaySize({400, 300}, {300, 200}, 0, true), QSizeF(300, 225));
    // Turned a quarter, the frame's sides swap.
    EXPECT_EQ(Slot::displaySize({400, 300}, {300, 200}, -90, false), QSizeF(200, 150));
    // An empty picture gives a default QSizeF, which is invalid (-1 x -1) and not a size of zero.
    EXPECT_EQ(Slot::displaySize({0, 300}, {300, 200}, 0, false), QSizeF());
}
