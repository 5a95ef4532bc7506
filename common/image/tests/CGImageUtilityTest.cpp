// The image utilities: depths, the eight orientations against the orientation table, the
// rectangle mappings, rotation, the load pipeline's sizes, the Adobe RGB test and conversion,
// merged metadata read back by exiftool, the 16-to-8-bit rewrite and the image container.
#include "common/image/CGImageUtility.h"
#include "common/image/NSImageUtility.h"

#include "ImageTestSupport.h"
#include "platform/core/TemporaryFolder.h"
#include "platform/imageio/ImageDestination.h"
#include "platform/imageio/ImageProperties.h"
#include "platform/imageio/ImageSource.h"
#include "platform/testsupport/TestSupport.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace ip = platform::imageprops;
using namespace imagetest;

namespace {

// Builds the JPEG with makeJpeg, passing an empty tag block when tags is null. A failed write is
// recorded by EXPECT_TRUE but does not stop the test, and the path is returned all the same.
QString writeJpeg(const QTemporaryDir& dir, const QString& name, const QImage& image, const TiffLayout* tags = nullptr)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(testsupport::writeFile(path, makeJpeg(image, tags ? makeTiff(*tags) : QByteArray(), true)));
    return path;
}

// The fewest tags the orientation tests need: Orientation (0x0112) in the first directory and
// ExifVersion (0x9000) in the Exif one. Callers may append more to either list before writing.
TiffLayout orientationLayout(uint16_t orientation)
{
    TiffLayout layout;
    layout.ifd0 = {Tag::shortValue(0x0112, orientation)};
    layout.exif = {Tag::undefined(0x9000, "0230")};
    return layout;
}

// Alpha is forced to 255 so that pictures in formats with and without an alpha channel are
// compared by colour alone.
QRgb rgbAt(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000u;
}

} // namespace

TEST(CGImageUtility, DepthsContextsAndBuffers)
{
    struct Row {
        int depth;
        qint64 rowBytes;
    };
    // For 10 pixels, one bit each packs into (10 + 7) / 8 = 2 bytes. Depths 8 and 40 take 10
    // bytes, rounded up to 12, and depths 24 and 32 both take four bytes a pixel, which makes 40.
    // Depth 16 is not supported and gives -1.
    for (const Row& r : {Row {1, 2}, Row {40, 12}, Row {24, 40}, Row {32, 40}, Row {8, 12}, Row {16, -1}})
        EXPECT_EQ(CGImageUtility::calcBytesPerRow(10, r.depth), r.rowBytes) << r.depth;

    // The row here is 12 bytes, where calcBytesPerRow answers 2 for the same depth and width. A
    // caller therefore has to take the row length from the context and not work it out from the
    // depth it asked for.
    auto grey = CGImageUtility::newCGBitmapContextWithDepth(1, QSize(10, 3));
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->bytesPerRow(), 12);  // made as 8-bit grey
    EXPECT_FALSE(CGImageUtility::newCGBitmapContextWithDepth(16, QSize(10, 3)));
    // At four bytes a pixel this size would need 2^42 bytes, or 4 TiB.
    EXPECT_FALSE(CGImageUtility::newCGBitmapContextWithDepth(32, QSize(1 << 20, 1 << 20)));  // beyond the cap
    auto rgba = CGImageUtility::newCGBitmapContextWithDepth(32, QSize(4, 4));
    ASSERT_TRUE(rgba);
    // Only columns 0 and 1 are painted. Column 3 must still have alpha 0, which shows that a new
    // 32-bit context starts out transparent.
    rgba->painter()->fillRect(0, 0, 2, 4, Qt::red);
    const QImage drawn = rgba->makeImage();
    EXPECT_EQ(drawn.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(drawn.pixel(3, 0)), 0);
    // Release takes the address of the owning pointer so that it can empty it as well, and the
    // check after it relies on that.
    CGImageUtility::releaseCGBitmapContext(&rgba);
    EXPECT_FALSE(rgba);

    // A one-bit picture over rows of (w + 7) / 8 bytes, filled by the caller.
    uchar* bits = nullptr;
    // The last argument is what shouldInterpolate reports later: true here, and false for the
    // 24-bit picture below, which leaves the argument out.
    QImage mono = CGImageUtility::newCGImageWithDepth(1, QSize(10, 2), &bits, true);
    ASSERT_FALSE(mono.isNull());
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(mono.bytesPerLine(), 2);
    // Bits run from the most significant down: 0x80 in byte 0 is pixel 0, and 0x40 in byte 1 is
    // pixel 8 + 1 = 9. They are copied in after the picture was made, so the picture has to read
    // from this very buffer and not from a copy.
    const uchar rows[4] = {0x80, 0x40, 0x00, 0x00};  // row 0: pixel 0 and pixel 9 white
    std::memcpy(bits, rows, 4);
    EXPECT_EQ(mono.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(mono.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(mono.pixel(9, 0), qRgb(255, 255, 255));
    EXPECT_TRUE(CGImageUtility::shouldInterpolate(mono));
    QImage rgb = CGImageUtility::newCGImageWithDepth(24, QSize(5, 5), &bits);
    EXPECT_EQ(rgb.format(), QImage::Format_RGBX8888);
    EXPECT_EQ(bits, rgb.bits());
    EXPECT_FALSE(CGImageUtility::shouldInterpolate(rgb));
    // The pointer still holds the 24-bit picture's address from the call above, so the null check
    // after this line shows that a refused depth resets it.
    EXPECT_TRUE(CGImageUtility::newCGImageWithDepth(16, QSize(5, 5), &bits).isNull());
    EXPECT_EQ(bits, nullptr);
}

// Every stored pixel lands where the orientation table's rectangle mapping puts a one-pixel
// rectangle: the picture transforms and the rectangle table agree, for all eight values.
TEST(CGImageUtility, OrientationsFollowTheTable)
{
    // Six different colours: red is 40 or 140 and green is 20, 100 or 180, so a pixel that lands
    // in the wrong place cannot match by chance. The sides differ so that a missing swap shows in
    // the size.
    QImage stored(2, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            stored.setPixel(x, y, qRgb(40 + 100 * x, 20 + 80 * y, 7));
    for (int o = 1; o <= 8; ++o) {
        SCOPED_TRACE(o);
        const QImage oriented = o == 1 ? stored : CGImageUtility::newExifOrientedCGImage(stored, o);
        ASSERT_FALSE(oriented.isNull());
        // Values 5 to 8 exchange the axes, so 2 x 3 becomes 3 x 2, while 1 to 4 keep the size.
        const bool swaps = CGImageUtility::isSizeReplacementOrientationAtValue(o);
        EXPECT_EQ(swaps, o >= 5);
        ASSERT_EQ(oriented.size(), swaps ? QSize(3, 2) : QSize(2, 3));
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 2; ++x) {
                // Rectangles have their origin at the lower left.
                const QRectF cell = CGImageUtility::exifOrientedRect(QRectF(x, 2 - y, 1, 1), o, 2, 3);
                // Turns the lower-left origin back into QImage's rows from the top. For value 6,
                // stored pixel (0, 0) is the rectangle at (0, 2), which maps to (2, 1). In a
                // picture 2 high that is column 2, row 2 - 1 - 1 = 0, the top right corner, as a
                // clockwise quarter turn should give.
                const int ox = int(cell.x());
                const int oy = oriented.height() - 1 - int(cell.y());
                EXPECT_EQ(rgbAt(oriented, ox, oy), rgbAt(stored, x, y)) << x << "," << y;
            }
        }
    }
    // Null has two meanings here: value 1 needs no turning, while 0 and 9 lie outside the table. A
    // caller has to treat 1 on its own before the call, as the loop above does, or it would take
    // an upright picture for a failed one.
    EXPECT_TRUE(CGImageUtility::newExifOrientedCGImage(stored, 1).isNull());
    EXPECT_TRUE(CGImageUtility::newExifOrientedCGImage(stored, 9).isNull());
    EXPECT_TRUE(CGImageUtility::newExifOrientedCGImage(stored, 0).isNull());
    // The source is RGB32, so a turned picture does not keep its input's format.
    EXPECT_EQ(CGImageUtility::newExifOrientedCGImage(stored, 6).format(), QImage::Format_RGBA8888_Premultiplied);
}

TEST(CGImageUtility, RectangleMappingsRoundTrip)
{
    // For value 6 the new x is the old y, 20, and the new y is the width less the rectangle's
    // right edge, 100 - (10 + 30) = 60; the rectangle's sides change places. Both directions are
    // given the stored picture's size, 100 x 200, and not the turned one.
    EXPECT_EQ(CGImageUtility::exifOrientedRect(QRectF(10, 20, 30, 40), 6, 100, 200), QRectF(20, 60, 40, 30));
    EXPECT_EQ(CGImageUtility::reverseExifOrientedRect(QRectF(20, 60, 40, 30), 6, 100, 200), QRectF(10, 20, 30, 40));
    // Four different numbers in a picture with unequal sides, so that an exchanged axis or a wrong
    // edge shows in the result.
    const QRectF r(3, 5, 7, 11);
    for (int o = 1; o <= 8; ++o)
        EXPECT_EQ(CGImageUtility::reverseExifOrientedRect(CGImageUtility::exifOrientedRect(r, o, 50, 80), o, 50, 80), r)
            << o;
    // An unknown value leaves the rectangle as it is, unlike newExifOrientedCGImage, which gives a
    // null picture for 9.
    EXPECT_EQ(CGImageUtility::exifOrientedRect(r, 9, 50, 80), r);
    // Value 3 is a half turn, so the position is measured from the opposite corner: x is 50 - 3 -
    // 7 = 40 and y is 80 - 5 - 11 = 64, with the size unchanged. This overload takes the value
    // from the metadata, and without an entry the rectangle stays as it is.
    EXPECT_EQ(CGImageUtility::exifOrientedRect(r, QVariantMap {{ip::kOrientation, 3}}, 50, 80),
              QRectF(50 - 3 - 7, 80 - 5 - 11, 7, 11));
    EXPECT_EQ(CGImageUtility::exifOrientedRect(r, QVariantMap(), 50, 80), r);
}

TEST(CGImageUtility, RotationsByQuarterTurns)
{
    const QImage image = pattern(4, 2);
    struct Row {
        double angle;
        bool right;
        int orientation;  // 0: no picture, 1: the same picture
    };
    // Whole turns drop out: 450 to the right is 90, which is value 6, and 720 gives the picture
    // back. A negative angle turns the other way, so -90 to the right and 90 to the left are both
    // value 8. The direction makes no difference to a half turn, and 45 matches no orientation, so
    // it gives a null picture.
    for (const Row& r : {Row {450, true, 6}, Row {90, false, 8}, Row {-90, true, 8}, Row {-90, false, 6},
                         Row {270, true, 8}, Row {-270, true, 6}, Row {180, true, 3}, Row {-180, false, 3},
                         Row {45, true, 0}, Row {0, true, 1}, Row {720, false, 1}}) {
        SCOPED_TRACE(r.angle);
        const QImage turned = CGImageUtility::newRotatedCGImage(image, r.angle, r.right);
        if (r.orientation == 0)
            EXPECT_TRUE(turned.isNull());
        else if (r.orientation == 1)
            EXPECT_EQ(turned, image);
        else
            EXPECT_EQ(turned, CGImageUtility::newExifOrientedCGImage(image, r.orientation));
    }
    // Counter-clockwise by default: the top-right corner comes to the top left.
    const QImage left = NSImageUtility::newRotatedNSImage(image, 90);
    EXPECT_EQ(rgbAt(left, 0, 0), rgbAt(image, 3, 0));
}

TEST(CGImageUtility, LoadPipelineSizesAndOrientation)
{
    QTemporaryDir dir;
    const QString landscape = writeJpeg(dir, QStringLiteral("l.jpg"), pattern(4000, 3000));
    const QString portrait = writeJpeg(dir, QStringLiteral("p.jpg"), pattern(3000, 4000));
    const QString small = writeJpeg(dir, QStringLiteral("s.jpg"), pattern(100, 50));
    const TiffLayout six = orientationLayout(6);
    const QString turned = writeJpeg(dir, QStringLiteral("t.jpg"), pattern(4000, 3000), &six);

    // The limit sets the longer side and the other follows: 4000 x 3000 becomes 1000 x 750, and
    // the portrait picture 750 x 1000. It is a target and not only a bound, since 100 x 50 is
    // enlarged to 1000 x 500.
    EXPECT_EQ(CGImageUtility::newCGImageAtPath(landscape, nullptr, true, 1000).size(), QSize(1000, 750));
    EXPECT_EQ(CGImageUtility::newCGImageAtPath(portrait, nullptr, true, 1000).size(), QSize(750, 1000));
    EXPECT_EQ(CGImageUtility::newCGImageAtPath(small, nullptr, true, 1000).size(), QSize(1000, 500));
    // The stale key shows that the map is replaced by the file's metadata and not merged with it.
    QVariantMap metadata {{QStringLiteral("stale"), 1}};
    const QImage upright = CGImageUtility::newCGImageAtPath(turned, &metadata);
    EXPECT_EQ(upright.size(), QSize(3000, 4000));
    // The metadata still says 6 although the pixels have already been turned upright. Code that
    // uses both must not turn the picture a second time.
    EXPECT_EQ(metadata.value(ip::kOrientation).toInt(), 6);
    EXPECT_FALSE(metadata.contains(QStringLiteral("stale")));
    // The limit bounds the stored picture's longer side, before it is turned.
    EXPECT_EQ(CGImageUtility::newCGImageAtPath(turned, nullptr, true, 1000).size(), QSize(750, 1000));
    // Without the transform the stored 4000 x 3000 comes back, whereas imageSizeAtPath answers
    // with the size as shown, its sides exchanged for value 6.
    EXPECT_EQ(CGImageUtility::newCGImageAtPathWithNoTransform(turned).size(), QSize(4000, 3000));
    EXPECT_EQ(CGImageUtility::imageSizeAtPath(turned), QSize(3000, 4000));
    EXPECT_EQ(NSImageUtility::imageSizeAtPath(landscape), QSize(4000, 3000));
    // The reduced decode shows the same picture as a full decode scaled down.
    const QImage reduced = CGImageUtility::newCGImageAtPath(landscape, nullptr, false, 400);
    // One picture is decoded whole and then resized, the other is asked for at 400 directly. The
    // two ways filter the pixels differently, hence the tolerance of 6. Of the two points
    // compared, (200, 150) is the centre of 400 x 300, and (390, 290) is near the far corner,
    // where an error of scale would have added up.
    const QImage full = CGImageUtility::newResizedCGImage(CGImageUtility::newCGImageAtPathWithNoTransform(landscape), 400);
    ASSERT_EQ(reduced.size(), full.size());
    EXPECT_TRUE(sameColour(rgbAt(reduced, 200, 150), rgbAt(full, 200, 150), 6));
    EXPECT_TRUE(sameColour(rgbAt(reduced, 390, 290), rgbAt(full, 390, 290), 6));

    // Filled again so that the empty path below can be seen to clear the map, even though no file
    // is opened for it.
    metadata = {{QStringLiteral("stale"), 1}};
    EXPECT_TRUE(CGImageUtility::newCGImageAtPath(QString(), &metadata).isNull());
    EXPECT_TRUE(metadata.isEmpty());
    EXPECT_TRUE(CGImageUtility::newCGImageAtPath(dir.filePath(QStringLiteral("none.jpg")), &metadata).isNull());
    const QString junk = dir.filePath(QStringLiteral("junk.png"));
    // The name says PNG but the bytes are no picture, so the ending alone must not satisfy
    // tryDecode. The size for such a file is (0, 0) and not an invalid QSize.
    ASSERT_TRUE(testsupport::writeFile(junk, QByteArray(300, 'j')));
    EXPECT_FALSE(CGImageUtility::tryDecode(junk));
    EXPECT_EQ(CGImageUtility::imageSizeAtPath(junk), QSize(0, 0));
    EXPECT_TRUE(CGImageUtility::tryDecode(small));
    EXPECT_TRUE(CGImageUtility::newCGImageAtPath(small, nullptr, true, 0).isNull());  // a failed size limit
}

// The viewer's read: one decode, reduced only when larger, with the whole picture's shown size.
TEST(CGImageUtility, ScreenPictureFromOneRead)
{
    QTemporaryDir dir;
    const TiffLayout six = orientationLayout(6);
    // With a limit of 1000, the first picture is reduced to 1000 x 750. The second stays at 100 x
    // 50, where newCGImageAtPath would enlarge it. The third is reduced first and then turned, and
    // the last lies exactly on the limit and must be left alone.
    const struct {
        QString path;
        QSize image;
        QSize shown;
    } cases[] = {
        {writeJpeg(dir, QStringLiteral("l.jpg"), pattern(4000, 3000)), QSize(1000, 750), QSize(4000, 3000)},
        {writeJpeg(dir, QStringLiteral("s.jpg"), pattern(100, 50)), QSize(100, 50), QSize(100, 50)},
        {writeJpeg(dir, QStringLiteral("t.jpg"), pattern(4000, 3000), &six), QSize(750, 1000), QSize(3000, 4000)},
        {writeJpeg(dir, QStringLiteral("e.jpg"), pattern(1000, 600)), QSize(1000, 600), QSize(1000, 600)},
    };
    for (const auto& c : cases) {
        // Starts as a valid size that no case expects, so a call that fails to write it cannot
        // pass.
        QSize shown(1, 1);
        const QImage image = CGImageUtility::newScreenCGImageAtPath(c.path, 1000, &shown);
        EXPECT_EQ(image.size(), c.image) << qPrintable(c.path);
        EXPECT_EQ(shown, c.shown) << qPrintable(c.path);
        // The same pixels and colour space as the general load pipeline gives.
        const bool reduced = c.image.width() * c.image.height() < c.shown.width() * c.shown.height();
        // The areas tell whether the picture was reduced. When it was not, the general pipeline
        // has to be asked without a limit, because 1000 would enlarge the 100 x 50 picture and the
        // comparison would fail.
        const QImage general =
            CGImageUtility::newCGImageAtPath(c.path, nullptr, true, reduced ? 1000 : CGImageUtility::kNoSizeLimit);
        EXPECT_EQ(image, general) << qPrintable(c.path);
        EXPECT_EQ(image.colorSpace(), general.colorSpace()) << qPrintable(c.path);
    }
    const QString junk = dir.filePath(QStringLiteral("junk.jpg"));
    ASSERT_TRUE(testsupport::writeFile(junk, QByteArray(300, 'j')));
    // Unreadable bytes, a missing file and an empty path are treated alike: the picture is null
    // and the size is overwritten with an invalid one instead of being left at (1, 1).
    for (const QString& path : {junk, dir.filePath(QStringLiteral("none.jpg")), QString()}) {
        QSize shown(1, 1);
        EXPECT_TRUE(CGImageUtility::newScreenCGImageAtPath(path, 1000, &shown).isNull());
        EXPECT_FALSE(shown.isValid());
    }
}

TEST(CGImageUtility, ResizeTrimAndDepth)
{
    const QImage image = pattern(40, 20);
    // Fractions are cut off and not rounded, so 10.9 x 5.2 gives 10 x 5. A side of 0.5 would come
    // to nothing, and the call below gives a null picture for it.
    EXPECT_EQ(CGImageUtility::newResizedCGImage(image, QSizeF(10.9, 5.2)).size(), QSize(10, 5));
    EXPECT_EQ(CGImageUtility::newResizedCGImage(image, QSizeF(10, 5), true).format(),
              QImage::Format_RGBA8888_Premultiplied);
    EXPECT_TRUE(CGImageUtility::newResizedCGImage(image, QSizeF(0.5, 5)).isNull());
    // With equal sides there is no longer one to pick, and both have to come out at 7.
    EXPECT_EQ(CGImageUtility::newResizedCGImage(pattern(30, 30), 7).size(), QSize(7, 7));

    // Without a source height, y counts from the top, so the part's first pixel is (5, 2) of the
    // source. A rectangle starting at x 50 misses the 40-wide picture altogether and gives null,
    // and so does an 8-bit grey source.
    const QImage part = CGImageUtility::newTrimmedCGImage(image, QRectF(5, 2, 10, 4));
    ASSERT_EQ(part.size(), QSize(10, 4));
    EXPECT_EQ(rgbAt(part, 0, 0), rgbAt(image, 5, 2));
    EXPECT_TRUE(CGImageUtility::newTrimmedCGImage(image, QRectF(50, 2, 10, 4)).isNull());
    EXPECT_TRUE(CGImageUtility::newTrimmedCGImage(image.convertToFormat(QImage::Format_Grayscale8), QRectF(0, 0, 4, 4))
                    .isNull());
    // From the lower left: y 2 of a 20-high picture is row 14 from the top for a 4-high part.
    const QImage lower = CGImageUtility::newTrimmedCGImage(image, QRectF(5, 2, 10, 4), 20);
    ASSERT_EQ(lower.size(), QSize(10, 4));
    // A tolerance of 2 is allowed here, where the part counted from the top has to match exactly.
    EXPECT_TRUE(sameColour(rgbAt(lower, 0, 0), rgbAt(image, 5, 14), 2));

    // Depths 40 and 1 both end as 8-bit grey, so asking for one bit does not give a one-bit
    // picture. Depth 24 is stored in four bytes a pixel, and 16 is refused as it is for contexts.
    EXPECT_EQ(CGImageUtility::newDepthConvertedCGImage(image, 40).format(), QImage::Format_Grayscale8);
    EXPECT_EQ(CGImageUtility::newDepthConvertedCGImage(image, 1).format(), QImage::Format_Grayscale8);
    EXPECT_EQ(CGImageUtility::newDepthConvertedCGImage(image, 24).format(), QImage::Format_RGBX8888);
    EXPECT_TRUE(CGImageUtility::newDepthConvertedCGImage(image, 16).isNull());

    // A colour picture is not converted to the grey space; that gives null, just as an unknown
    // name does at the end of this test.
    EXPECT_TRUE(CGImageUtility::newColorSpaceConvertedCGImage(image, QStringLiteral("kCGColorSpaceGenericGray")).isNull());
    // The result carries the Adobe RGB colour space while the checked pixel keeps its numbers.
    // Recomputing the values is the work of newSRGBConvertedCGImage, tested next.
    const QImage adobe = CGImageUtility::newColorSpaceConvertedCGImage(image, QStringLiteral("kCGColorSpaceAdobeRGB1998"));
    EXPECT_EQ(adobe.colorSpace(), QColorSpace(QColorSpace::AdobeRgb));
    EXPECT_EQ(rgbAt(adobe, 3, 3), rgbAt(image, 3, 3));
    EXPECT_TRUE(CGImageUtility::newColorSpaceConvertedCGImage(image, QStringLiteral("nonsense")).isNull());
}

TEST(CGImageUtility, AdobeRGBConversionValues)
{
    struct Row {
        QRgb in, out;
    };
    // Adobe RGB values in, sRGB values out. Grey 128 is 0.502 of full scale, about 0.22 in linear
    // light at a gamma of 2.2, which the sRGB curve encodes as about 0.506, or 129. Black and
    // white are fixed points, and the full primaries stay at 255 in their own channel.
    const Row rows[] = {{qRgb(255, 0, 0), qRgb(255, 1, 0)},   {qRgb(0, 255, 0), qRgb(0, 255, 0)},
                        {qRgb(0, 0, 255), qRgb(0, 0, 255)},   {qRgb(128, 128, 128), qRgb(129, 129, 129)},
                        {qRgb(255, 255, 255), qRgb(255, 255, 255)}, {qRgb(0, 0, 0), qRgb(0, 0, 0)}};
    // The formats differ in bytes a pixel and in channel order (BGR888 is the reverse of RGB888),
    // so running one table over all of them shows up a conversion that takes a channel from the
    // wrong byte. The input's format has to be kept.
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888, QImage::Format_RGBX8888,
                                  QImage::Format_ARGB32, QImage::Format_BGR888}) {
        QImage image(6, 1, format);
        for (int i = 0; i < 6; ++i)
            image.setPixel(i, 0, rows[i].in);
        const QImage converted = CGImageUtility::newSRGBConvertedCGImage(image);
        ASSERT_EQ(converted.format(), format);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(rgbAt(converted, i, 0), rows[i].out) << "format " << format << " pixel " << i;
    }
    // Null here says that the format is not handled, not that the pixels need no change. Grey and
    // 16 bits a channel are both refused.
    EXPECT_TRUE(CGImageUtility::newSRGBConvertedCGImage(QImage(2, 2, QImage::Format_Grayscale8)).isNull());
    EXPECT_TRUE(CGImageUtility::newSRGBConvertedCGImage(QImage(2, 2, QImage::Format_RGBX64)).isNull());
}

// The tag test reads through the DCF wrapper; each variant breaks one rule of the table.
TEST(CGImageUtility, AdobeRGBTestAndLoading)
{
    QTemporaryDir dir;
    // Conversion moves grey 128 by a single step, to 129. A flat picture is used because JPEG has
    // no detail to lose in it, so that one step can still be read from a loaded pixel.
    QImage flat(32, 32, QImage::Format_RGB32);
    flat.fill(qRgb(128, 128, 128));
    const TiffLayout adobe = adobeLayout();
    const QString yes = writeJpeg(dir, QStringLiteral("adobe.jpg"), flat, &adobe);
    EXPECT_TRUE(CGImageUtility::isAdobeRGBAtPath(yes));

    // Each variant starts from a fresh adobeLayout() and changes it once. The changes find their
    // tags by position in the lists, so reordering the tags in adobeLayout() would make a variant
    // break a different rule from the one its file name gives.
    auto variant = [&](const char* name, auto change) {
        TiffLayout layout = adobeLayout();
        change(layout);
        return writeJpeg(dir, QString::fromLatin1(name), flat, &layout);
    };
    // Each of these alone turns the answer to no: Exif version 0220 or 0300, a white point of
    // 0.3130 by 0.3290, a colour space of 1 (sRGB), the third Exif tag missing, and YCbCr
    // coefficients cut to two of their three.
    const QStringList noes = {
        variant("v0220.jpg", [](TiffLayout& l) { l.exif[0] = Tag::undefined(0x9000, "0220"); }),
        variant("v0300.jpg", [](TiffLayout& l) { l.exif[0] = Tag::undefined(0x9000, "0300"); }),
        variant("white.jpg", [](TiffLayout& l) { l.ifd0[0] = Tag::rationals(0x013E, {3130, 10000, 3290, 10000}); }),
        variant("srgb.jpg", [](TiffLayout& l) { l.exif[1] = Tag::shortValue(0xA001, 1); }),
        variant("nogamma.jpg", [](TiffLayout& l) { l.exif.removeAt(2); }),
        variant("ycbcr.jpg", [](TiffLayout& l) { l.ifd0[2] = Tag::rationals(0x0211, {299, 1000, 587, 1000}); }),
    };
    for (const QString& path : noes)
        EXPECT_FALSE(CGImageUtility::isAdobeRGBAtPath(path)) << path.toStdString();
    // The same tags with the bytes of each number in the other order must give the same answer.
    TiffLayout bigEndian = adobeLayout();
    bigEndian.littleEndian = false;
    EXPECT_TRUE(CGImageUtility::isAdobeRGBAtPath(writeJpeg(dir, QStringLiteral("mm.jpg"), flat, &bigEndian)));
    const QString png = dir.filePath(QStringLiteral("plain.png"));
    ASSERT_TRUE(flat.save(png));
    // False is also the answer for a picture without these tags and for a missing file, so it does
    // not mean that the file could be read.
    EXPECT_FALSE(CGImageUtility::isAdobeRGBAtPath(png));
    EXPECT_FALSE(CGImageUtility::isAdobeRGBAtPath(dir.filePath(QStringLiteral("missing.jpg"))));

    // Loading converts only when asked, and only Adobe RGB pictures.
    EXPECT_EQ(qRed(CGImageUtility::newCGImageAtPath(yes, nullptr).pixel(5, 5)), 129);
    EXPECT_EQ(qRed(CGImageUtility::newCGImageAtPathWithNoTransform(yes).pixel(5, 5)), 128);
    // The 0220 variant has the same pixels as the accepted file, so its 128 shows that the tags
    // alone decide whether loading converts.
    EXPECT_EQ(qRed(CGImageUtility::newCGImageAtPath(noes[0], nullptr).pixel(5, 5)), 128);
}

TEST(CGImageUtility, MergedMetadataRules)
{
    // Each entry serves one rule: a maker to keep, a program name and date to replace, a white
    // point and colour space to override, densities to carry over, and an IPTC block that must not
    // go through.
    const QVariantMap original {
        {ip::kOrientation, 6},
        {ip::kTIFFDictionary, QVariantMap {{ip::kTIFFMake, QStringLiteral("Other")},
                                           {ip::kTIFFSoftware, QStringLiteral("Old")},
                                           {ip::kTIFFDateTime, QStringLiteral("2001:01:01 00:00:00")},
                                           {ip::kTIFFOrientation, 6},
                                           {ip::kTIFFWhitePoint, QVariantList {0.3, 0.3}}}},
        {ip::kExifDictionary, QVariantMap {{ip::kExifDateTimeOriginal, QStringLiteral("2001:01:01 00:00:00")},
                                           {ip::kExifColorSpace, 65535}}},
        {ip::kJFIFDictionary, QVariantMap {{ip::kJFIFXDensity, 300}, {ip::kJFIFYDensity, 200}}},
        {ip::kIPTCDictionary, QVariantMap {{QStringLiteral("Keywords"), QStringLiteral("x")}}},
    };
    // The stamp holds whole seconds, so one made at 12:00:05.7 reads 12:00:05 and would be earlier
    // than a time taken just before it. Two seconds of slack allow for that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    const QVariantMap merged = CGImageUtility::appMergedMetadata(original, true);
    const QVariantMap tiff = merged.value(ip::kTIFFDictionary).toMap();
    const QVariantMap exif = merged.value(ip::kExifDictionary).toMap();
    EXPECT_EQ(tiff.value(ip::kTIFFMake).toString(), QStringLiteral("Other"));
    EXPECT_EQ(tiff.value(ip::kTIFFSoftware).toString(), QStringLiteral("Lumeno"));
    const QDateTime stamped = QDateTime::fromString(tiff.value(ip::kTIFFDateTime).toString(), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    EXPECT_GE(stamped, before);
    // The JFIF densities, 300 across and 200 down, become the TIFF resolution, and unit 2 means
    // per inch.
    EXPECT_EQ(tiff.value(ip::kTIFFXResolution).toInt(), 300);
    EXPECT_EQ(tiff.value(ip::kTIFFYResolution).toInt(), 200);
    EXPECT_EQ(tiff.value(ip::kTIFFResolutionUnit).toInt(), 2);
    // A key that is present with a null value is a different result from a missing key, so both
    // are checked. The white point and the IPTC block come back as nulls, while the orientation
    // and the auxiliary Exif dictionary are absent.
    EXPECT_TRUE(tiff.contains(ip::kTIFFWhitePoint));
    EXPECT_TRUE(tiff.value(ip::kTIFFWhitePoint).isNull());
    EXPECT_FALSE(tiff.contains(ip::kTIFFOrientation));
    EXPECT_FALSE(merged.contains(ip::kOrientation));
    // The version is held as a list of numbers here. In a saved file it reads as 0230, as the
    // exiftool test below shows.
    EXPECT_EQ(exif.value(ip::kExifVersion).toList(), (QVariantList {2, 3}));
    EXPECT_EQ(exif.value(ip::kExifDateTimeOriginal).toString(), QStringLiteral("2001:01:01 00:00:00"));
    // The original date given above is kept, but the digitized date was not given and so takes the
    // new stamp.
    EXPECT_EQ(exif.value(ip::kExifDateTimeDigitized).toString(), tiff.value(ip::kTIFFDateTime).toString());
    // Four bytes packed into one number with the first in the highest place; exiftool shows them
    // as 1 2 3 0.
    EXPECT_EQ(exif.value(ip::kExifComponentsConfiguration).toUInt(), 0x01020300u);
    EXPECT_EQ(exif.value(ip::kExifFlashPixVersion).toList(), (QVariantList {1, 0}));
    // The input said 65535, which is uncalibrated in Exif; 1 is sRGB.
    EXPECT_EQ(exif.value(ip::kExifColorSpace).toInt(), 1);
    EXPECT_TRUE(merged.contains(ip::kIPTCDictionary) && merged.value(ip::kIPTCDictionary).isNull());
    EXPECT_FALSE(merged.contains(ip::kExifAuxDictionary));

    // With nothing to merge, the maker gets a default and the resolution falls back to 72.
    const QVariantMap empty = CGImageUtility::appMergedMetadata({}, false);
    EXPECT_EQ(empty.value(ip::kTIFFDictionary).toMap().value(ip::kTIFFMake).toString(), QStringLiteral("Ralvo"));
    EXPECT_EQ(empty.value(ip::kTIFFDictionary).toMap().value(ip::kTIFFXResolution).toInt(), 72);
    // Without JFIF density the picture's own resolution stays (pixels per metre read back).
    const QVariantMap scan = CGImageUtility::appMergedMetadata({{ip::kDPIWidth, 299.9994}, {ip::kDPIHeight, 150.0124}}, false);
    // The odd inputs come from whole pixels per metre: 300 / 0.0254 is 11811.02, stored as 11811,
    // and 11811 * 0.0254 is 299.9994. The value has to be rounded, since cutting it off would give
    // 299.
    EXPECT_EQ(scan.value(ip::kTIFFDictionary).toMap().value(ip::kTIFFXResolution).toInt(), 300);
    EXPECT_EQ(scan.value(ip::kTIFFDictionary).toMap().value(ip::kTIFFYResolution).toInt(), 150);

    // Nested maps are merged key by key, so x stays 1 while y becomes 3. A plain value is replaced
    // outright, even by a null one.
    QVariantMap destination {{QStringLiteral("a"), QVariantMap {{QStringLiteral("x"), 1}, {QStringLiteral("y"), 2}}},
                             {QStringLiteral("keep"), 5}};
    CGImageUtility::mergeDictionary(&destination, {{QStringLiteral("a"), QVariantMap {{QStringLiteral("y"), 3}}},
                                                   {QStringLiteral("keep"), QVariant()}});
    EXPECT_EQ(destination.value(QStringLiteral("a")).toMap(),
              (QVariantMap {{QStringLiteral("x"), 1}, {QStringLiteral("y"), 3}}));
    EXPECT_TRUE(destination.value(QStringLiteral("keep")).isNull());

    // The orientation is written both at the top level and inside the TIFF dictionary, which is
    // passed in empty.
    const QVariantMap six = CGImageUtility::newOrientationMetadata({{ip::kTIFFDictionary, QVariantMap()}}, 6);
    EXPECT_EQ(six.value(ip::kOrientation).toInt(), 6);
    EXPECT_EQ(six.value(ip::kTIFFDictionary).toMap().value(ip::kTIFFOrientation).toInt(), 6);
    // The height of 0 counts as missing and becomes 72, which makes 300 x 72. Value 8 then
    // exchanges the sides, giving 72 x 300.
    EXPECT_EQ(CGImageUtility::getResolution({{ip::kDPIWidth, 300}, {ip::kDPIHeight, 0}, {ip::kOrientation, 8}}),
              QSizeF(72, 300));
    // A picture of 4 x 2 under value 6 is reported as it is shown, 2 x 4.
    EXPECT_EQ(CGImageUtility::imageSizeOfCGImage(pattern(4, 2), six), QSize(2, 4));
}

// A corrected picture saved against its original: turned back to the original's stored
// orientation, whose tag stays, so that it shows as the user saw it; read back by exiftool.
TEST(CGImageUtility, SavesWithMergedMetadataReadByExiftool)
{
    QTemporaryDir dir;
    QImage shown(30, 40, QImage::Format_RGB32);  // as the user sees it: red top half
    shown.fill(Qt::blue);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            shown.setPixel(x, y, qRgb(255, 0, 0));
    // The original is stored as 40 x 30 with value 6, so it shows as 30 x 40, the size of the
    // corrected picture. The two long values are the Exif width and height and match the stored
    // sides, so the save has to replace them.
    TiffLayout layout = orientationLayout(6);
    layout.ifd0 << Tag::ascii(0x010F, "Camera Maker");
    layout.exif << Tag::longValue(0xA002, 40) << Tag::longValue(0xA003, 30);
    const QString original = writeJpeg(dir, QStringLiteral("original.jpg"), pattern(40, 30), &layout);

    const QVariantMap metadata = CGImageUtility::appMergedMetadataWithPath(original, true);
    // Neither folder exists yet, so a successful save also shows that missing folders are made.
    const QString saved = dir.filePath(QStringLiteral("out/nested/saved.jpg"));
    FileError err;
    ASSERT_TRUE(CGImageUtility::saveToJPEG(shown, saved, metadata, original, 0.9, &err));
    const QJsonObject read = exiftool(saved);
    EXPECT_EQ(read.value(QStringLiteral("IFD0:Orientation")).toInt(), 6);
    EXPECT_EQ(read.value(QStringLiteral("IFD0:Make")).toString(), QStringLiteral("Camera Maker"));
    EXPECT_EQ(read.value(QStringLiteral("IFD0:Software")).toString(), QStringLiteral("Lumeno"));
    EXPECT_EQ(read.value(QStringLiteral("ExifIFD:ColorSpace")).toInt(), 1);
    EXPECT_EQ(read.value(QStringLiteral("ExifIFD:ExifVersion")).toVariant().toString(), QStringLiteral("0230"));
    EXPECT_EQ(read.value(QStringLiteral("ExifIFD:ComponentsConfiguration")).toString(), QStringLiteral("1 2 3 0"));
    // The Exif size is that of the picture as it was passed in, 30 x 40, while the file's own
    // width below is 40. The two do not stand for the same thing and cannot be used in place of
    // each other.
    EXPECT_EQ(read.value(QStringLiteral("ExifIFD:ExifImageWidth")).toInt(), 30);
    EXPECT_EQ(read.value(QStringLiteral("ExifIFD:ExifImageHeight")).toInt(), 40);
    EXPECT_EQ(read.value(QStringLiteral("File:ImageWidth")).toInt(), 40);  // stored turned back
    const QImage again = CGImageUtility::newCGImageAtPath(saved, nullptr);
    ASSERT_EQ(again.size(), QSize(30, 40));
    // Rows 5 and 35 lie well away from row 20, where red meets blue and JPEG mixes them. The wide
    // tolerance allows for what lossy coding does to strong colours.
    EXPECT_TRUE(sameColour(rgbAt(again, 15, 5), qRgb(255, 0, 0), 40));
    EXPECT_TRUE(sameColour(rgbAt(again, 15, 35), qRgb(0, 0, 255), 40));

    // PNG and TIFF keep what they are given; an existing file keeps its mode when replaced.
    const QString png = dir.filePath(QStringLiteral("copy.png"));
    // The file is there beforehand and is given mode 0640 below. Under the common umask of 022 a
    // new file would get 0644, so 0640 after the save has to come from the old file.
    ASSERT_TRUE(testsupport::writeFile(png, "old"));
    ::chmod(QFile::encodeName(png).constData(), 0640);
    ASSERT_TRUE(CGImageUtility::saveTo(shown, png, ip::kTypePNG, CGImageUtility::appMergedMetadata({}, true), &err));
    EXPECT_EQ(exiftool(png).value(QStringLiteral("IFD0:Software")).toString(), QStringLiteral("Lumeno"));
    struct stat info {};
    ::stat(QFile::encodeName(png).constData(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // PNG and TIFF lose nothing, so after conversion to one format every pixel has to be equal,
    // with no tolerance.
    EXPECT_EQ(CGImageUtility::newCGImageAtPathWithNoTransform(png).convertToFormat(QImage::Format_RGB32), shown);
    const QString tif = dir.filePath(QStringLiteral("copy.tif"));
    ASSERT_TRUE(CGImageUtility::saveToTIFF(shown, tif, &err));
    EXPECT_EQ(CGImageUtility::newCGImageAtPathWithNoTransform(tif).convertToFormat(QImage::Format_RGB32), shown);

    // A folder that cannot be made: a file stands where it should be.
    const QString blocked = dir.filePath(QStringLiteral("copy.png/inside.jpg"));
    // Cleared because the saves above used the same object; only then does a non-zero code show
    // that this failure set it.
    err = {};
    EXPECT_FALSE(CGImageUtility::saveToJPEG(shown, blocked, 0.8, &err));
    EXPECT_NE(err.code, 0);
    EXPECT_FALSE(CGImageUtility::saveToPNG(QImage(), dir.filePath(QStringLiteral("null.png")), &err));
    EXPECT_FALSE(NSImageUtility::saveToTIFF(QImage(), dir.filePath(QStringLiteral("null.tif")), &err));
}

// Saved pictures (scans, corrected copies, pages saved as pictures) are the user's files: a
// new one gets what the umask leaves of 0666, as any program's new file does.
TEST(CGImageUtility, NewPicturesTakeTheUmask)
{
    QTemporaryDir dir;
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString original = dir.filePath(QStringLiteral("original.jpg"));
    ASSERT_TRUE(picture.save(original, "JPEG"));
    // umask() reports the old value only by setting a new one, so a value has to be passed here.
    // The setting belongs to the whole process, and the old one is put back after the loop so that
    // later tests are not affected.
    const mode_t before = ::umask(022);
    // The mask's bits are cleared from 0666: 022 leaves 0644, 027 leaves 0640 and 077 leaves 0600.
    for (const auto& [mask, expected] : {std::pair {022, 0644u}, std::pair {027, 0640u}, std::pair {077, 0600u}}) {
        ::umask(mode_t(mask));
        // The mask in octal goes into the names so that each round makes new files. A file left by
        // an earlier round would keep its old mode when replaced.
        const QString tag = QString::number(mask, 8);
        FileError err;
        const QString jpeg = dir.filePath(QStringLiteral("scan%1.jpg").arg(tag));
        const QString tiff = dir.filePath(QStringLiteral("sub%1/corrected.tif").arg(tag));
        ASSERT_TRUE(CGImageUtility::saveToJPEG(picture, jpeg, {}, original, 0.9, &err));
        // Covers the second way of saving, this time into a folder that has to be made first.
        ASSERT_TRUE(CGImageUtility::saveToOriginalPath(picture, tiff, ip::kTypeTIFF, {}, original, &err));
        for (const QString& path : {jpeg, tiff}) {
            struct stat info {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, expected) << path.toStdString() << " under umask " << tag.toStdString();
        }
    }
    ::umask(before);
}

TEST(CGImageUtility, SixteenBitsRewrittenByRename)
{
    QTemporaryDir dir;
    QImage deep(20, 10, QImage::Format_RGBX64);
    // The largest values are 19 * 3000 = 57000 and 9 * 6000 = 54000, both within the 65535 a
    // 16-bit channel can hold.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            deep.setPixelColor(x, y, QColor::fromRgba64(qRgba64(x * 3000, y * 6000, 40000, 65535)));
    const QString png = dir.filePath(QStringLiteral("deep.png"));
    ASSERT_TRUE(deep.save(png, "PNG"));
    ::chmod(QFile::encodeName(png).constData(), 0644);
    const QString tif = dir.filePath(QStringLiteral("grey.tif"));
    // Deep grey has only 16 bits a pixel in all, fewer than ordinary 24-bit colour, so a check
    // that looked for 48 bits or more would miss it.
    ASSERT_TRUE(deep.convertToFormat(QImage::Format_Grayscale16).save(tif, "TIFF"));
    const QString turned = dir.filePath(QStringLiteral("turned.png"));
    ASSERT_TRUE(testsupport::writeFile(
        turned, platform::ImageDestination::encode(deep, ip::kTypePNG, {{ip::kOrientation, 6}})));

    EXPECT_TRUE(CGImageUtility::checkImageBitsPerPixel(png));
    EXPECT_TRUE(CGImageUtility::checkImageBitsPerPixel(tif));
    EXPECT_FALSE(CGImageUtility::checkImageBitsPerPixel(turned));  // redrawn at 8 bits when turned
    struct stat before {};
    ::stat(QFile::encodeName(png).constData(), &before);

    FileError err;
    ASSERT_TRUE(CGImageUtility::convert48bitTo24bit(png, &err));
    ASSERT_TRUE(CGImageUtility::convert48bitTo24bit(tif, &err));
    EXPECT_FALSE(CGImageUtility::checkImageBitsPerPixel(png));
    EXPECT_FALSE(CGImageUtility::checkImageBitsPerPixel(tif));
    // Only the depth may change: a PNG stays a PNG and a TIFF a TIFF, so that the file's name
    // still fits its contents.
    EXPECT_EQ(platform::ImageSource::open(png)->typeIdentifier(), ip::kTypePNG);
    EXPECT_EQ(platform::ImageSource::open(tif)->typeIdentifier(), ip::kTypeTIFF);
    const QImage eight = CGImageUtility::newCGImageAtPathWithNoTransform(png);
    ASSERT_EQ(eight.size(), QSize(20, 10));
    // At (10, 5) red is 10 * 3000 and green 5 * 6000, both 30000. Dividing by 257, which is 65535
    // / 255, gives 116, 116 and 155, and 1 is allowed for rounding.
    EXPECT_TRUE(sameColour(rgbAt(eight, 10, 5), qRgb(30000 / 257, 30000 / 257, 40000 / 257), 1));
    struct stat after {};
    ::stat(QFile::encodeName(png).constData(), &after);
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file renamed into place
    // A new file does not take over the old one's mode by being renamed onto it, so the mode is
    // checked apart from the inode.
    EXPECT_EQ(after.st_mode & 07777, 0644u);

    // A picture of a type that cannot be written back is left exactly as it was.
    const QString gif = dir.filePath(QStringLiteral("anim.gif"));
    // The smallest GIF: one white pixel.
    ASSERT_TRUE(testsupport::writeFile(
        gif, QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00"
                        ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;", 43)));
    // Shows first that the GIF can be read, so that the refusal below is due to its type and not
    // to broken bytes.
    ASSERT_TRUE(CGImageUtility::tryDecode(gif));
    // Bytes are compared and not pixels, since a rewritten file could still show the same picture.
    const QByteArray gifBytes = testsupport::readFile(gif);
    EXPECT_FALSE(CGImageUtility::convert48bitTo24bit(gif, &err));
    EXPECT_EQ(testsupport::readFile(gif), gifBytes);
    EXPECT_FALSE(CGImageUtility::convert48bitTo24bit(dir.filePath(QStringLiteral("missing.png")), &err));
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    // An underscore marks a leftover only because none of the files this test names has one. Keep
    // it out of the names of files added here.
    for (const QString& name : left)
        EXPECT_FALSE(name.contains(QLatin1Char('_'))) << "temporary file left: " << name.toStdString();
}

namespace {

// A container: 48-byte header, the embedded picture at `offset`, its first 16 bytes stored
// substituted.
QByteArray makeContainer(const QByteArray& picture, int kind, quint32 offset = 48)
{
    // At least 48 bytes even for a smaller offset, so that a bad offset such as 0 can be written
    // into a header that is otherwise whole. With offset 100, the 52 bytes between header and
    // picture are zeros.
    QByteArray stored(std::max<qsizetype>(offset, 48), '\0');
    // Numbers are stored with the high byte first: the offset in bytes 4 to 7 and the kind in
    // bytes 44 and 45. An offset of 100 is written as 0, 0, 0, 100.
    stored[4] = char(offset >> 24);
    stored[5] = char(offset >> 16);
    stored[6] = char(offset >> 8);
    stored[7] = char(offset);
    stored[44] = char(kind >> 8);
    stored[45] = char(kind);
    QByteArray body = picture;
    // Finds each stored byte by trying all 256 values until tsxRestoredByte gives the wanted one,
    // so the substitution is inverted without keeping a second table here that would have to
    // match. A picture shorter than 16 bytes is substituted as far as it goes.
    for (int i = 0; i < 16 && i < body.size(); ++i)
        for (int s = 0; s < 256; ++s)
            if (CGImageUtility::tsxRestoredByte(quint8(s)) == quint8(body[i])) {
                body[i] = char(s);
                // The search has to stop here: the byte it compares with has just been
                // overwritten, and going on would look for the new value.
                break;
            }
    return stored + body;
}

} // namespace

TEST(CGImageUtility, ContainerReadsIntoPrivateTemporaryFiles)
{
    testsupport::TempHome home;
    QTemporaryDir dir;
    const QImage picture = pattern(12, 9);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    // Every byte value has exactly one stored form.
    QSet<int> images;
    for (int s = 0; s < 256; ++s)
        images.insert(CGImageUtility::tsxRestoredByte(quint8(s)));
    // makeContainer relies on this. If a value had no stored form, its search would end without a
    // match and leave the byte as it was.
    EXPECT_EQ(images.size(), 256);

    // The ending is in capitals here and in small letters for the JPEG below, so both have to be
    // accepted.
    const QString container = dir.filePath(QStringLiteral("work.TSX"));
    // Kind 2 goes with an embedded PNG and kind 1, further down, with a JPEG.
    ASSERT_TRUE(testsupport::writeFile(container, makeContainer(png, 2)));
    // A user's own picture of the same name beside the container is never touched.
    const QString neighbour = dir.filePath(QStringLiteral("work.png"));
    ASSERT_TRUE(testsupport::writeFile(neighbour, "the user's own file"));

    const QImage read = CGImageUtility::newCGImageFromTSX(container);
    ASSERT_EQ(read.size(), picture.size());
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), picture);
    // Reading leaves a temporary file on disk after the picture has been returned. It goes away
    // only when the removal below is called, and that takes the container's path and not the
    // temporary one.
    const QString temporary = CGImageUtility::temporaryPathForTSX(container, QStringLiteral("png"));
    EXPECT_TRUE(platform::TemporaryFolder::contains(temporary));
    EXPECT_TRUE(QFile::exists(temporary));
    CGImageUtility::removeTemporaryFileWithTSX(container);
    EXPECT_FALSE(QFile::exists(temporary));
    EXPECT_EQ(testsupport::readFile(neighbour), QByteArray("the user's own file"));

    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPEG", 95);
    }
    const QString jpegContainer = dir.filePath(QStringLiteral("photo.tsx"));
    // The picture starts at 100 instead of right after the header, which shows that it is found
    // through the offset field.
    ASSERT_TRUE(testsupport::writeFile(jpegContainer, makeContainer(jpeg, 1, 100)));
    // JPEG does not keep the exact pixels, so only the size is compared.
    EXPECT_EQ(NSImageUtility::newNSImageFromTSX(jpegContainer).size(), picture.size());
    NSImageUtility::removeTemporaryFileWithTSX(jpegContainer);
    EXPECT_FALSE(QFile::exists(CGImageUtility::temporaryPathForTSX(jpegContainer, QStringLiteral("jpg"))));

    struct Bad {
        const char* name;
        QByteArray bytes;
    };
    // In order: a header one byte short of 48, a kind that is neither 1 nor 2, an offset of 0,
    // only 10 bytes after the header where 16 are substituted, a wrong file ending, and 64 bytes
    // that are no picture. All of them have to end in a null picture.
    const Bad bad[] = {
        {"short.tsx", makeContainer(png, 2).left(47)},
        {"kind3.tsx", makeContainer(png, 3)},
        {"nooffset.tsx", makeContainer(png, 2, 0)},
        {"pastend.tsx", makeContainer(QByteArray(10, 'x'), 2)},
        {"wrong.tsv", makeContainer(png, 2)},
        {"garbage.tsx", makeContainer(QByteArray(64, 'x'), 2)},
    };
    for (const Bad& b : bad) {
        const QString path = dir.filePath(QString::fromLatin1(b.name));
        ASSERT_TRUE(testsupport::writeFile(path, b.bytes));
        EXPECT_TRUE(CGImageUtility::newCGImageFromTSX(path).isNull()) << b.name;
    }
}
