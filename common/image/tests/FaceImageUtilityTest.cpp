// Face geometry and imaging: the formulas' tables, orientation conversions, the thumbnail
// frame, crops checked on drawn faces, and thumbnail files.
#include "common/image/FaceImageUtility.h"

#include "ImageTestSupport.h"
#include "platform/testsupport/TestSupport.h"

#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace imagetest;

namespace {

// Corners go row by row, not clockwise; swapping the last two would cross the sides. Eyes and
// mouth are left unset.
FacePosition box(QPointF lt, QPointF rt, QPointF lb, QPointF rb)
{
    FacePosition p;
    p.setLeftTop(lt);
    p.setRightTop(rt);
    p.setLeftBottom(lb);
    p.setRightBottom(rb);
    return p;
}

// The mean colour of a picture.
QColor meanOf(const QImage& image)
{
    double r = 0, g = 0, b = 0;
    // One common format lets every source be read the same way. Alpha is ignored, and the picture
    // must not be empty because its pixel count is the divisor.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            r += qRed(p), g += qGreen(p), b += qBlue(p);
        }
    const double n = double(rgb.width()) * rgb.height();
    return QColor(int(r / n), int(g / n), int(b / n));
}

} // namespace

TEST(FaceImageUtility, GeometryTables)
{
    EXPECT_EQ(FaceImageUtility::distance({0, 0}, {3, 4}), 5);
    // Differences are rounded down before they are used, so 0.9 counts as 0 while 0 - 0.5 counts
    // as -1. The result can therefore depend on the order of the two points.
    EXPECT_EQ(FaceImageUtility::distance({0.9, 0}, {0, 0}), 0);
    EXPECT_EQ(FaceImageUtility::distance({0, 0}, {0.5, 0}), 1);  // floor(-0.5) is -1
    // Corners name the outermost pixels that still belong to the face, so a side is the difference
    // plus one: 19 - 10 + 1 = 10 and 29 - 10 + 1 = 20.
    const FacePosition face = box({10, 10}, {19, 10}, {10, 29}, {19, 29});
    EXPECT_EQ(FaceImageUtility::faceSize(&face), QSize(10, 20));
    EXPECT_EQ(FaceImageUtility::faceSize(nullptr), QSize(0, 0));
    EXPECT_FLOAT_EQ(FaceImageUtility::degreeOfLeaningWithPoint1({0, 0}, {10, 10}), 45.0f);
    // For a row of 10 pixels, depth 1 needs 10 bits, hence 2 bytes. Depth 8 rounds 10 bytes up to
    // a multiple of four, 12. Depths 24 and 32 both take four bytes per pixel, and 16 is answered
    // with 0.
    for (auto [depth, bytes] : {std::pair {1, 2}, {8, 12}, {40, 12}, {24, 40}, {32, 40}, {16, 0}})
        EXPECT_EQ(FaceImageUtility::bytesPerRow(10, depth), bytes) << depth;

    struct Scale {
        QSizeF now;
        double expected;
    };
    // A factor of 0 means that no scale fits: halving 100000 x 16 to meet the upper limit would
    // leave a height of 8, below the minimum of 32. For 200000 x 100000 the wider side decides,
    // 50000 / 200000 = 0.25.
    const QSizeF min(32, 32), max(50000, 50000);
    for (const Scale& s : {Scale {{16, 16}, 2.0}, Scale {{100000, 40000}, 0.5}, Scale {{100000, 16}, 0.0},
                           Scale {{16, 100000}, 2.0}, Scale {{100, 100}, 1.0}, Scale {{100, 16}, 2.0},
                           Scale {{200000, 100000}, 0.25}})
        EXPECT_DOUBLE_EQ(FaceImageUtility::calcScaleWithNowSize(s.now, min, max), s.expected)
            << s.now.width() << "x" << s.now.height();

    // In a 100 x 60 picture the last pixel is (99, 59), so coordinates lying on the size itself
    // move in by one and the others stay put. The null call further down only has to return.
    FacePosition edge = box({5, 5}, {100, 5}, {5, 60}, {100, 60});
    FaceImageUtility::adjustFacePositionForMNL(&edge, QSize(100, 60));
    EXPECT_EQ(edge.rightTop(), QPointF(99, 5));
    EXPECT_EQ(edge.rightBottom(), QPointF(99, 59));
    EXPECT_EQ(edge.leftBottom(), QPointF(5, 59));
    EXPECT_EQ(edge.leftTop(), QPointF(5, 5));
    FaceImageUtility::adjustFacePositionForMNL(nullptr, QSize(1, 1));

    // The view's y axis points up, so y is flipped with the view height: the bottom is 200 - 20 =
    // 180 and the top 180 - 40 + 1 = 141. The left edge 10.7 is cut to 10, and the right one is 10
    // + 30 - 1 = 39.
    const auto fromView = FacePosition::initWithTrimRectOnView(QRectF(10.7, 20, 30, 40), 200);
    EXPECT_EQ(fromView->leftTop(), QPointF(10, 141));
    EXPECT_EQ(fromView->rightBottom(), QPointF(39, 180));
    EXPECT_EQ(fromView->leftEye(), QPointF(0, 0));

    EXPECT_TRUE(FaceImageUtility::allocBuffer(16));
    EXPECT_FALSE(FaceImageUtility::allocBuffer(0));
    // A terabyte must be answered with false, not an exception. The cast comes before the shift
    // because a 32-bit int cannot be shifted by 40.
    EXPECT_FALSE(FaceImageUtility::getBuffer(qint64(1) << 40, nullptr));
    std::unique_ptr<uint8_t[]> held;
    EXPECT_TRUE(FaceImageUtility::getBuffer(64, &held));
    EXPECT_TRUE(held);
}

TEST(FaceImageUtility, OrientationConversions)
{
    FacePosition p = box({10, 20}, {30, 20}, {10, 50}, {30, 50});
    p.setLeftEye({15, 30});
    p.setMouth({20, 45});
    EXPECT_FALSE(FaceImageUtility::getConsideFacePosition(&p, 9, 100, 200, true));
    EXPECT_FALSE(FaceImageUtility::getConsideFacePosition(&p, 0, 100, 200, true));
    EXPECT_FALSE(FaceImageUtility::getConsideFacePosition(nullptr, 1, 100, 200, true));
    EXPECT_EQ(*FaceImageUtility::getConsideFacePosition(&p, 1, 100, 200, true), p);
    const auto six = FaceImageUtility::getConsideFacePosition(&p, 6, 100, 200, true);
    EXPECT_EQ(six->leftTop(), QPointF(20, 90));  // (y, W - x)
    EXPECT_EQ(six->mouth(), QPointF(45, 80));
    const auto five = FaceImageUtility::getConsideFacePosition(&p, 5, 100, 200, true);
    EXPECT_EQ(five->leftTop(), QPointF(200 - 20, 100 - 10));  // (H - y, W - x)
    // The last argument picks the direction, and both calls take the size of the same unturned
    // picture, 100 x 200. For orientation 6, (10, 20) becomes (20, 90) and returns as (100 - 90,
    // 20).
    for (int o = 1; o <= 8; ++o) {
        const auto there = FaceImageUtility::getConsideFacePosition(&p, o, 100, 200, true);
        const auto back = FaceImageUtility::getConsideFacePosition(there.get(), o, 100, 200, false);
        EXPECT_EQ(*back, p) << o;
    }

    QTemporaryDir dir;
    TiffLayout tags;
    tags.ifd0 = {Tag::shortValue(0x0112, 6)};
    const QString path = dir.filePath(QStringLiteral("six.jpg"));
    ASSERT_TRUE(testsupport::writeFile(path, makeJpeg(pattern(100, 200), makeTiff(tags), true)));
    int orientation = 0, width = 0, height = 0;
    ASSERT_TRUE(FaceImageUtility::getExifInformation(path, &orientation, &width, &height));
    EXPECT_EQ(orientation, 6);
    // The size is the stored one, before any turning, although orientation 6 shows the picture as
    // 200 x 100.
    EXPECT_EQ(QSize(width, height), QSize(100, 200));
    // The view size 200 x 100 equals the turned picture, so no scaling mixes in. The expected
    // value repeats the steps by hand: flip the rectangle with view height 100, then convert with
    // the stored width and height.
    const auto trimmed = FaceImageUtility::getConsideFacePosition(path, QRectF(10, 20, 30, 40), QSizeF(200, 100), true);
    ASSERT_TRUE(trimmed);
    const auto expected = FaceImageUtility::getConsideFacePosition(
        FacePosition::initWithTrimRectOnView(QRectF(10, 20, 30, 40), 100).get(), 6, 100, 200, true);
    EXPECT_EQ(*trimmed, *expected);
    EXPECT_FALSE(FaceImageUtility::getConsideFacePosition(path, QRectF(), QSizeF(200, 100), true));
    EXPECT_FALSE(FaceImageUtility::getConsideFacePosition(path, QRectF(1, 1, 2, 2), QSizeF(0, 100), true));
    EXPECT_FALSE(FaceImageUtility::getConsideFacePosition(dir.filePath(QStringLiteral("x.jpg")), QRectF(1, 1, 2, 2),
                                                          QSizeF(10, 10), true));
}

TEST(FaceImageUtility, ThumbnailFrames)
{
    FacePosition level;
    level.setLeftEye({490, 300});
    level.setRightEye({510, 300});
    level.setLeftBottom({480, 330});
    level.setRightBottom({520, 330});
    // The eyes are 20 apart and the frame is 100 wide, five times that. It is centred between them
    // at x = 500, hence the left edge at 450.
    const auto frame = FaceImageUtility::faceThumbnailPosition(&level, 1000, 1000);
    EXPECT_NEAR(frame->rightTop().x() - frame->leftTop().x(), 100, 1e-3);
    EXPECT_NEAR(frame->leftBottom().y() - frame->leftTop().y(), 100, 1e-3);
    EXPECT_NEAR(frame->leftTop().y(), frame->rightTop().y(), 1e-3);  // upright
    EXPECT_NEAR(frame->leftTop().x(), 450, 1e-3);
    EXPECT_NEAR(frame->leftTop().y(), 260, 1e-3);  // box 290..330 about its centre 310

    // Near the border the frame shrinks about its centre until it fits.
    const auto fitted = FaceImageUtility::faceThumbnailPosition(&level, 540, 1000);
    // The last column is 539, while the full frame would reach 550. Keeping the centre at 500
    // leaves at most 39 on each side, so the frame can be no wider than 78.
    const double centreX = frame->leftTop().x() + 50;
    EXPECT_NEAR((fitted->leftTop().x() + fitted->rightTop().x()) / 2, centreX, 1e-3);
    EXPECT_LE(fitted->rightTop().x(), 539 + 1e-3);
    EXPECT_LT(fitted->rightTop().x() - fitted->leftTop().x(), 100);

    // Tilted eyes: the frame leans with them and keeps its size.
    FacePosition tilted;
    tilted.setLeftEye({500, 300});
    tilted.setRightEye({514.142136, 314.142136});  // 20 apart at 45 degrees
    const auto leaning = FaceImageUtility::faceThumbnailPosition(&tilted, 2000, 2000);
    EXPECT_NEAR(FaceImageUtility::degreeOfLeaningWithPoint1(leaning->leftTop(), leaning->rightTop()), 45, 0.01);
    // The top edge runs diagonally here, so its length is measured with hypot. The 2000 x 2000
    // picture leaves enough room that no shrinking at the border affects it.
    EXPECT_NEAR(std::hypot(leaning->rightTop().x() - leaning->leftTop().x(),
                           leaning->rightTop().y() - leaning->leftTop().y()),
                100, 0.01);

    // A null face gives a default position, not a null pointer, unlike getNewFacePosition and
    // getConsideFacePosition, whose results must be checked before use.
    const auto none = FaceImageUtility::faceThumbnailPosition(nullptr, 10, 10);
    EXPECT_EQ(*none, FacePosition());
}

// A picture with a green box; the circumscribed crop is exactly the box and the position
// moves into the crop's own coordinates.
TEST(FaceImageUtility, CircumscribedCropIsTheBox)
{
    QImage picture(60, 50, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 12; y <= 31; ++y)
        for (int x = 20; x <= 29; ++x)
            picture.setPixel(x, y, qRgb(0, 200, 0));
    const FacePosition face = box({20, 12}, {29, 12}, {20, 31}, {29, 31});
    const QRectF rect = FaceImageUtility::getCropRectCircumscribedInFacePosition(&face);
    // The rectangle's y is the lower edge, 31, not the top: its 20 rows run upward to 31 - 20 + 1
    // = 12. The crop and getNewFacePosition read it the same way, so it must not be passed on as
    // an ordinary top-left rectangle.
    EXPECT_EQ(rect, QRectF(20, 31, 10, 20));
    const QImage crop = FaceImageUtility::cropFaceImageCircumscribedInFacePosition(picture, rect);
    ASSERT_EQ(crop.size(), QSize(10, 20));
    // Checking each pixel catches a shift by a single row or column, which would bring in white at
    // an edge. Alpha is forced on so that only colour counts.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(crop.pixel(x, y) | 0xFF000000u, qRgb(0, 200, 0)) << x << "," << y;
    // The crop's top left pixel, (20, 12), is subtracted from each corner, so (29, 31) becomes (9,
    // 19).
    const auto moved = FaceImageUtility::getNewFacePosition(&face, rect);
    EXPECT_EQ(moved->leftTop(), QPointF(0, 0));
    EXPECT_EQ(moved->rightBottom(), QPointF(9, 19));
    EXPECT_FALSE(FaceImageUtility::getNewFacePosition(nullptr, rect));
    EXPECT_EQ(FaceImageUtility::getCropRectCircumscribedInFacePosition(nullptr), QRectF());
    EXPECT_TRUE(FaceImageUtility::cropFaceImageCircumscribedInFacePosition(picture, QRectF()).isNull());
}

// A red square drawn at 30 degrees: the crop by its corners and lean comes out upright and red.
TEST(FaceImageUtility, TiltedCropComesOutUpright)
{
    QImage picture(400, 400, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const double angle = 30;
    const QPointF centre(200, 200);
    {
        // The block ends the painter before the picture is read.
        QPainter painter(&picture);
        painter.translate(centre);
        painter.rotate(angle);  // clockwise on screen, y down
        painter.fillRect(QRectF(-60, -60, 120, 120), Qt::red);
    }
    // The same translate and rotate as the painter's, in the same order, so these corners sit 5
    // units inside the red square on each side and keep its blended edges out of the crop.
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(angle);
    FacePosition face;
    face.setLeftTop(t.map(QPointF(-55, -55)));
    face.setRightTop(t.map(QPointF(55, -55)));
    face.setLeftBottom(t.map(QPointF(-55, 55)));
    face.setRightBottom(t.map(QPointF(55, 55)));
    const double lean = FaceImageUtility::degreeOfLeaningWithPoint1(face.leftBottom(), face.rightBottom());
    EXPECT_NEAR(lean, angle, 1e-3);
    // The size is that of the result: a face 110 units on a side is scaled down to 100 x 100.
    const QImage upright = FaceImageUtility::cropFaceImageWithFacePosition(picture, &face, lean, QSizeF(100, 100));
    ASSERT_EQ(upright.size(), QSize(100, 100));
    // Red has no green in it and white has 255, so the green mean measures how much white got in:
    // below 25 is under a tenth of the area, above 40 more than 15 percent.
    const QColor mean = meanOf(upright);
    EXPECT_GT(mean.red(), 235);
    EXPECT_LT(mean.green(), 25);
    // Without the turn the crop catches white corners.
    const QImage straight = FaceImageUtility::cropFaceImageWithFacePosition(picture, &face, 0, QSizeF(100, 100));
    EXPECT_GT(meanOf(straight).green(), 40);
    EXPECT_TRUE(FaceImageUtility::cropFaceImageWithFacePosition(QImage(), &face, 0, QSizeF()).isNull());
    EXPECT_TRUE(FaceImageUtility::cropFaceImageWithFacePosition(picture, nullptr, 0, QSizeF()).isNull());
}

TEST(FaceImageUtility, ThumbnailFiles)
{
    QTemporaryDir dir;
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    FacePosition detected;
    detected.setLeftEye({390, 280});
    detected.setRightEye({420, 280});
    detected.setLeftBottom({380, 320});
    detected.setRightBottom({430, 320});
    const QString path = FaceImageUtility::createFaceThumbnail(picture, 17, &detected, 1, 96, dir.path(), false);
    EXPECT_EQ(path, dir.filePath(QStringLiteral("17.jpcache")));
    QImageReader reader(path);
    // The suffix says nothing about the format, so the reader has to recognise the JPEG from its
    // content.
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_EQ(reader.size(), QSize(96, 96));

    // A hand-marked face on a picture turned by its orientation: the conversion uses the
    // picture's height as its width. With it, the frame lands on the green region.
    QImage marked(800, 600, QImage::Format_RGB32);
    marked.fill(Qt::blue);
    for (int y = 400; y < 500; ++y)
        for (int x = 149; x < 349; ++x)
            marked.setPixel(x, y, qRgb(0, 255, 0));
    // With W = 600, the picture's height, the lower left corner (100, 149) turns by (y, W - x)
    // into (149, 500). The green region starts there and reaches 200 columns right and 100 rows
    // up, the mark's own size. With 800 as W the corner would fall at y = 700, below the picture.
    const FacePosition mark = box({100, 50}, {299, 50}, {100, 149}, {299, 149});
    const QString manual = FaceImageUtility::createFaceThumbnail(marked, 18, &mark, 6, 96, dir.path(), true);
    const QImage manualThumbnail(manual);
    // The mark is 200 x 100, so the 2:1 shape is kept, and its longer side is one and a half times
    // the requested 96. The detected face above gave a 96 x 96 square instead.
    ASSERT_EQ(manualThumbnail.size(), QSize(144, 72));  // the frame's aspect, longer side 144
    const QColor mean = meanOf(manualThumbnail);
    EXPECT_GT(mean.green(), 200);
    EXPECT_LT(mean.blue(), 50);

    // An empty directory still yields a path, with the slash in front. Only the text is compared
    // here; whether a file was written is not looked at.
    EXPECT_EQ(FaceImageUtility::createFaceThumbnail(picture, 19, &detected, 1, 96, QString(), false),
              QStringLiteral("/19.jpcache"));
    // All four corners coincide, so there is no area to cut out. The failure shows as a missing
    // file, which is why the disk is asked.
    const FacePosition flat = box({50, 50}, {50, 50}, {50, 50}, {50, 50});
    const QString nothing = FaceImageUtility::createFaceThumbnail(picture, 20, &flat, 1, 96, dir.path(), true);
    EXPECT_FALSE(QFile::exists(nothing));
    EXPECT_FALSE(QFile::exists(FaceImageUtility::createFaceThumbnail(QImage(), 21, &detected, 1, 96, dir.path(), false)));
}

TEST(FaceImageUtility, OpensPicturesAtAnalysisSize)
{
    QTemporaryDir dir;
    TiffLayout tags;
    tags.ifd0 = {Tag::shortValue(0x0112, 8)};
    const QString path = dir.filePath(QStringLiteral("small.jpg"));
    ASSERT_TRUE(testsupport::writeFile(path, makeJpeg(pattern(16, 8), makeTiff(tags), true)));
    int orientation = 0;
    const QImage opened = FaceImageUtility::openImageWithPath(path, QSizeF(32, 32), QSizeF(50000, 50000), true, &orientation);
    EXPECT_EQ(opened.size(), QSize(32, 64));  // turned to 8 x 16, then doubled
    EXPECT_EQ(opened.format(), QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(orientation, 8);
    // Without turning, the stored 16 x 8 keeps its shape. Its height needs 32 / 8 = 4 to reach the
    // minimum, which makes 64 x 32. The orientation output may be null.
    EXPECT_EQ(FaceImageUtility::openImageWithPath(path, QSizeF(32, 32), QSizeF(50000, 50000), false, nullptr).size(),
              QSize(64, 32));
    // No factor can bring the height of 8 up to at least 10 and also keep it within 4, so the
    // result is a null image.
    EXPECT_TRUE(FaceImageUtility::openImageWithPath(path, QSizeF(10, 10), QSizeF(12, 4), false, nullptr).isNull());
    EXPECT_TRUE(FaceImageUtility::openImageWithPath(QString(), QSizeF(1, 1), QSizeF(9, 9), false, nullptr).isNull());

    // Within the limits the picture keeps its size and its pixels, as if drawn onto a
    // transparent canvas.
    const QImage kept = FaceImageUtility::openImageWithPath(path, QSizeF(1, 1), QSizeF(50000, 50000), false, nullptr);
    ASSERT_EQ(kept.size(), QSize(16, 8));
    // QImage equality looks at the format as well as the pixels, so the reference is built in the
    // format that openImageWithPath returns.
    QImage drawn(kept.size(), QImage::Format_RGBA8888_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.drawImage(0, 0, QImage(path));
    }
    EXPECT_EQ(kept, drawn);
    // Half of 7 is 3.5, and the fraction is dropped.
    EXPECT_EQ(FaceImageUtility::scaledImageWithNormalImage(pattern(10, 7), 0.5).size(), QSize(5, 3));
    EXPECT_TRUE(FaceImageUtility::scaledImageWithNormalImage(pattern(10, 7), 0).isNull());
}

TEST(FaceImageUtility, ScaleOneGivesTheDrawnPixels)
{
    // At scale 1 the bitmap comes back as if drawn onto a transparent canvas, whatever its
    // format, partly transparent pixels included; a bitmap already in the canvas's format
    // is handed out without a copy.
    QImage translucent(13, 9, QImage::Format_ARGB32);
    // Alpha runs from 0 at the first pixel through many partial values, so blending and
    // premultiplying are both exercised. Blue and alpha are masked because they pass 255: at (12,
    // 8) they reach 672 and 508.
    for (int y = 0; y < translucent.height(); ++y)
        for (int x = 0; x < translucent.width(); ++x)
            translucent.setPixel(x, y, qRgba(x * 19, y * 27, (x * y * 7) & 0xff, (x * 31 + y * 17) & 0xff));
    const QImage sources[] = {pattern(10, 7), translucent,
                              translucent.convertToFormat(QImage::Format_RGBA8888_Premultiplied),
                              pattern(10, 7).convertToFormat(QImage::Format_RGBA8888_Premultiplied)};
    for (const QImage& source : sources) {
        SCOPED_TRACE(int(source.format()));
        QImage drawn(source.size(), QImage::Format_RGBA8888_Premultiplied);
        drawn.fill(Qt::transparent);
        {
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(source.size())), source);
        }
        const QImage scaled = FaceImageUtility::scaledImageWithNormalImage(source, 1.0);
        ASSERT_EQ(scaled.format(), QImage::Format_RGBA8888_Premultiplied);
        // Rows are packed without padding, so code may step through the buffer at four bytes per
        // pixel.
        ASSERT_EQ(scaled.bytesPerLine(), 4 * scaled.width());
        EXPECT_EQ(scaled, drawn);
        if (source.format() == QImage::Format_RGBA8888_Premultiplied) {
            // Equal addresses prove that the pixels are shared. constBits() is needed for this,
            // since bits() would detach the image and make a copy of its own.
            EXPECT_EQ(scaled.constBits(), source.constBits());
        }
    }
}

TEST(FacePosition, PointsAreNeverTorn)
{
    FacePosition shared;
    std::atomic<bool> stop {false};
    std::thread writer([&] {
        // The two points differ in both x and y, so a mixture of one x with the other y matches
        // neither. Each coordinate is exactly representable as a float, so storing it in single
        // precision would not look like tearing.
        for (int i = 0; !stop; ++i)
            shared.setMouth(i % 2 ? QPointF(1.5, -2.25) : QPointF(1e6, 3e-3f));
    });
    int torn = 0;
    for (int i = 0; i < 200000; ++i) {
        const QPointF m = shared.mouth();
        // (0, 0) is accepted because reads may happen before the writer's first store. Mismatches
        // are counted and checked after the join: a fatal assertion here would return with the
        // thread still running, and destroying it unjoined ends the program.
        if (m != QPointF(0, 0) && m != QPointF(1.5, -2.25) && m != QPointF(1e6, double(3e-3f)))
            ++torn;
    }
    // Must come before the join, since the writer loops until it sees this flag.
    stop = true;
    writer.join();
    EXPECT_EQ(torn, 0);
}
