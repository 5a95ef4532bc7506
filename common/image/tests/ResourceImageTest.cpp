// Images of resource files read when needed: sizes from the header without decoding, the
// decoded image the same as QImage reads, and the QVariant form the add-on attributes use.
#include "common/image/ResourceImage.h"
#include "common/image/ResourceImageCache.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

// A flat fill makes the pixels predictable, so a test image is fully described by its size and
// colour.
QImage solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The file is closed on return, so a later read by path finds the bytes. A failed open or a short
// count gives false, which the callers assert on.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Encodes in memory so that a test can cut the bytes before they reach the disk.
QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Runs each file through two stages whose order matters: first the header answers, with nothing
// decoded yet, then image() decodes and must agree with both QImage and the header.
TEST(ResourceImage, SizesFromTheHeaderAndImagesAsQImageReadsThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto at = [&dir](const char* name) { return dir.filePath(QLatin1String(name)); };
    ASSERT_TRUE(solid({6, 4}, Qt::red).save(at("plain.png")));
    ASSERT_TRUE(solid({8, 6}, Qt::green).save(at("icon@2x.png")));
    ASSERT_TRUE(solid({5, 3}, Qt::blue).save(at("photo.jpg"), "JPEG"));
    ASSERT_TRUE(writeBytes(at("text.png"), "not an image\n"));
    // These eight bytes are the PNG signature alone. The file is recognisable as PNG but has no
    // header to take a size from.
    ASSERT_TRUE(writeBytes(at("short.png"), QByteArray("\x89PNG\r\n\x1a\n", 8)));

    // size is in pixels and paintSize is that divided by the device pixel ratio. Qt gives a file
    // named @2x a ratio of 2, so 8 x 6 pixels paint as 4 x 3.
    struct Case {
        const char* name;
        bool null;
        QSize size;
        QSizeF paintSize;
    } cases[] = {
        {"plain.png", false, {6, 4}, {6, 4}},
        {"icon@2x.png", false, {8, 6}, {4, 3}},
        {"photo.jpg", false, {5, 3}, {5, 3}},
        {"text.png", true, {0, 0}, {0, 0}},
        {"short.png", true, {0, 0}, {0, 0}},
        {"missing.png", true, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = at(c.name);
        const ResourceImage image = ResourceImage::fromFile(path);
        EXPECT_EQ(image.path(), path);
        EXPECT_EQ(image.isNull(), c.null);
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.deviceIndependentSize(), c.paintSize);
        EXPECT_FALSE(ResourceImageCache::isDecoded(path)) << "a size reads no pixels";

        // QImage is the yardstick rather than the solid() original, since JPEG need not give back
        // the exact colours.
        const QImage read(path);
        const QImage decoded = image.image();
        // This holds for the null cases too: a failed decode is also remembered as done.
        EXPECT_TRUE(ResourceImageCache::isDecoded(path));
        EXPECT_EQ(decoded, read);
        EXPECT_EQ(decoded.isNull(), c.null);
        EXPECT_EQ(decoded.size(), image.size());
        EXPECT_EQ(decoded.deviceIndependentSize(), image.deviceIndependentSize());
        EXPECT_EQ(decoded.devicePixelRatio(), read.devicePixelRatio());
    }
}

// A null check made before decoding can differ from one made after it, so code that needs pixels
// has to test the decoded image.
TEST(ResourceImage, AFileWithAGoodHeaderAndABrokenBodyDecodesToNull)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.png"));
    const QByteArray whole = pngBytes(solid({30, 20}, Qt::red));
    // The signature takes 8 bytes and the header chunk 25, so the first 40 hold the whole header
    // (33) and only 7 bytes of what follows. The file must be longer than that for the cut to
    // remove anything.
    ASSERT_GT(whole.size(), 40);
    ASSERT_TRUE(writeBytes(path, whole.left(40)));
    const ResourceImage image = ResourceImage::fromFile(path);
    // Only decoding finds the fault: the header promises an image.
    EXPECT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(30, 20));
    EXPECT_TRUE(image.image().isNull());
    EXPECT_EQ(image.image(), QImage(path));
}

// Covers images that have no file behind them, the trip through QVariant, and equality between the
// two kinds.
TEST(ResourceImage, ReadyMadeImagesAndTheVariantForm)
{
    QTemporaryDir dir;
    const QString red = dir.filePath(QStringLiteral("red.png"));
    const QString blue = dir.filePath(QStringLiteral("blue.png"));
    ASSERT_TRUE(solid({3, 3}, Qt::red).save(red));
    ASSERT_TRUE(solid({3, 3}, Qt::blue).save(blue));

    const ResourceImage given(solid({2, 5}, Qt::yellow));
    EXPECT_TRUE(given.path().isEmpty());
    EXPECT_FALSE(given.isNull());
    EXPECT_EQ(given.size(), QSize(2, 5));
    EXPECT_TRUE(ResourceImage().isNull());
    EXPECT_EQ(ResourceImage().size(), QImage().size());

    const QVariant value = QVariant::fromValue(ResourceImage::fromFile(red));
    // Wrapping the image in a variant must not decode it, so this check has to stay ahead of the
    // conversion below.
    EXPECT_FALSE(ResourceImageCache::isDecoded(red));
    EXPECT_TRUE(value.canConvert<QImage>());
    EXPECT_EQ(value.value<QImage>(), QImage(red)) << "value<QImage>() decodes it";
    EXPECT_EQ(ResourceImage::fromVariant(value).path(), red);
    // A variant that holds a plain QImage is accepted as well, while one that holds a string gives
    // a null image.
    EXPECT_EQ(ResourceImage::fromVariant(QVariant(QImage(blue))).image(), QImage(blue));
    EXPECT_TRUE(ResourceImage::fromVariant(QVariant(QStringLiteral("red.png"))).isNull());

    // Equal as their pixels are, like QImage.
    EXPECT_EQ(value, QVariant::fromValue(ResourceImage::fromFile(red)));
    // One side has a path and the other has none, so the path takes no part in equality.
    EXPECT_EQ(ResourceImage::fromFile(red), ResourceImage(QImage(red)));
    EXPECT_NE(value, QVariant::fromValue(ResourceImage::fromFile(blue)));
    EXPECT_NE(ResourceImage::fromFile(red), ResourceImage());
}
