// The hand-off buffers: APP1 segments found in JPEGs and built from TIFFs (checked byte by
// byte and by exiv2 reading the built block as a TIFF), malformed TIFFs refused without a
// read past their end, and the bitmap header and pixels of decoded pictures.
#include "common/image/MendraUtility.h"

#include "ImageTestSupport.h"
#include "platform/imageio/ImageDestination.h"
#include "platform/imageio/ImageMetadata.h"
#include "platform/imageio/ImageProperties.h"
#include "platform/imageio/ImageSource.h"
#include "platform/mendra/BitmapInfoHeader.h"
#include "platform/testsupport/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ip = platform::imageprops;
using namespace imagetest;

namespace {

// Going through uint8_t keeps bytes above 0x7F from being sign-extended into the higher bits. The
// caller must make sure that four bytes exist at the offset.
uint32_t read32(const QByteArray& b, qsizetype at, bool le)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(b[at + i])) << (le ? 8 * i : 24 - 8 * i);
    return v;
}

uint16_t read16(const QByteArray& b, qsizetype at, bool le)
{
    return le ? uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8)) : uint16_t((uint8_t(b[at]) << 8) | uint8_t(b[at + 1]));
}

// Mixes values stored inside the entries with values stored behind the directory, so both kinds
// get tested. With IFD0 at 8, its values start at 86, the EXIF directory at 128 and the trailer at
// 210, for 274 bytes in all.
TiffLayout photoLayout(bool le, uint32_t ifd0Offset)
{
    TiffLayout layout;
    layout.littleEndian = le;
    layout.ifd0Offset = ifd0Offset;
    layout.ifd0 = {Tag::ascii(0x010F, "Maker of cameras"), Tag::ascii(0x0110, "Model X"),
                   Tag::rationals(0x011A, {300, 1}), Tag::rationals(0x011B, {300, 1}), Tag::shortValue(0x0112, 1)};
    layout.exif = {Tag::undefined(0x9000, "0230"), Tag::ascii(0x9003, "2020:02:03 04:05:06"),
                   Tag::rationals(0x829A, {1, 250}), Tag::shortValue(0x8827, 200)};
    layout.trailer = QByteArray(64, 'p');
    return layout;
}

// The TIFF inside a built APP1 block, as exiv2 reads it.
QVariantMap readBlock(const QByteArray& app1)
{
    // Skips the marker (2 bytes), the length (2) and the Exif identifier (6); the TIFF header
    // follows directly.
    return platform::ImageMetadata::readData(app1.mid(10));
}

} // namespace

// Case does not matter and only the last suffix counts; a bare "tiff" without a dot is no TIFF
// name. An unknown type has size 0.
TEST(MendraUtility, Names)
{
    EXPECT_TRUE(MendraUtility::isJpegFile(QStringLiteral("/a/B.JPEG")));
    EXPECT_TRUE(MendraUtility::isJpegFile(QStringLiteral("x.jpg")));
    EXPECT_FALSE(MendraUtility::isJpegFile(QStringLiteral("x.jpg.png")));
    EXPECT_TRUE(MendraUtility::isTiffFile(QStringLiteral("x.TIF")));
    EXPECT_TRUE(MendraUtility::isTiffFile(QStringLiteral("x.tiff")));
    EXPECT_FALSE(MendraUtility::isTiffFile(QStringLiteral("tiff")));
    EXPECT_EQ(MendraUtility::sizeOfType(5), 8);
    EXPECT_EQ(MendraUtility::sizeOfType(7), 1);
    EXPECT_EQ(MendraUtility::sizeOfType(13), 0);
    // The conversions swap the bytes in place, through the pointer.
    uint16_t w = 0x1234;
    uint32_t d = 0x11223344;
    MendraUtility::convWORD_LB(&w);
    MendraUtility::convDWORD_LB(&d);
    EXPECT_EQ(w, 0x3412);
    EXPECT_EQ(d, 0x44332211u);
}

TEST(MendraUtility, App1OfJpegFiles)
{
    QTemporaryDir dir;
    const QByteArray tiff = makeTiff(photoLayout(true, 8));
    // The expected result comes from the fixture code, not from the utility, so the two have to
    // agree byte for byte.
    const QByteArray segment = app1Segment(tiff);
    const QImage image = pattern(16, 16);
    struct Row {
        const char* name;
        QByteArray bytes;
        bool found;
    };
    QByteArray cut = makeJpeg(image, tiff, false);
    cut.truncate(2 + 40);  // the segment claims more than the file holds
    // Covers the segment directly after SOI and behind APP0, a JPEG without one, a segment cut off
    // after 40 of its 284 bytes, and a file too short for any segment header.
    const Row rows[] = {
        {"first.jpg", makeJpeg(image, tiff, false), true},
        {"after-app0.JPEG", makeJpeg(image, tiff, true), true},
        {"none.jpg", makeJpeg(image, QByteArray(), false), false},
        {"cut.jpg", cut, false},
        {"tiny.jpg", QByteArray("\xFF\xD8\xFF", 3), false},
    };
    // Confirms that the fixtures really put APP1 first, APP0 first, or neither, before the search
    // is judged by them.
    EXPECT_TRUE(rows[0].bytes.startsWith(QByteArray("\xFF\xD8\xFF\xE1", 4)));
    EXPECT_TRUE(rows[1].bytes.startsWith(QByteArray("\xFF\xD8\xFF\xE0", 4)));
    EXPECT_TRUE(rows[2].bytes.startsWith(QByteArray("\xFF\xD8\xFF\xDB", 4)));
    for (const Row& r : rows) {
        const QString path = dir.filePath(QString::fromLatin1(r.name));
        ASSERT_TRUE(testsupport::writeFile(path, r.bytes));
        // The call returns 0 whether or not a segment is found, so only the buffer tells the cases
        // apart: without a find it must keep its old content.
        QByteArray app1("untouched");
        EXPECT_EQ(MendraUtility::getExifInfoFromJpegFile(path, &app1), 0);
        if (r.found) {
            EXPECT_EQ(app1, segment) << r.name;
            EXPECT_EQ(MendraUtility::app1AtPath(path), segment) << r.name;
        } else {
            EXPECT_EQ(app1, QByteArray("untouched")) << r.name;
            EXPECT_TRUE(MendraUtility::app1AtPath(path).isEmpty()) << r.name;
        }
    }
    // The same JPEG bytes under a PNG name give nothing, as app1AtPath goes by the name.
    const QString other = dir.filePath(QStringLiteral("first.png"));
    ASSERT_TRUE(testsupport::writeFile(other, rows[0].bytes));
    EXPECT_TRUE(MendraUtility::app1AtPath(other).isEmpty());
}

// Big-endian, directories where the block puts them: only the link changes.
TEST(MendraUtility, TiffAtOffsetEightIsCopied)
{
    const TiffLayout layout = photoLayout(false, 8);
    const QByteArray tiff = makeTiff(layout);
    QByteArray app1;
    ASSERT_EQ(MendraUtility::makeTiffExifAPP1(tiff, &app1), 0);
    ASSERT_FALSE(app1.isEmpty());
    // The block's own length bytes are put into the expected prefix, so this line checks the
    // marker and the identifier; the next one checks the length.
    EXPECT_EQ(app1.left(10), QByteArray("\xFF\xE1\0\0Exif\0\0", 10).replace(2, 2, app1.mid(2, 2)));
    EXPECT_EQ((uint8_t(app1[2]) << 8 | uint8_t(app1[3])), app1.size() - 2);
    const QByteArray copied = app1.mid(10);
    // The block ends with the EXIF values at 210; the 64 trailer bytes belong to no directory and
    // must be left out.
    const QByteArray expected = tiff.left(tiff.size() - layout.trailer.size());
    EXPECT_EQ(copied, expected);  // the source's next-directory link was already 0
    const QVariantMap read = readBlock(app1);
    EXPECT_EQ(read.value(ip::kTIFFDictionary).toMap().value(QStringLiteral("Model")).toString(), QStringLiteral("Model X"));
    EXPECT_EQ(read.value(ip::kExifDictionary).toMap().value(ip::kExifDateTimeOriginal).toString(),
              QStringLiteral("2020:02:03 04:05:06"));
}

// Little-endian with IFD0 at 1000, a gap before the EXIF directory and an IFD1 behind it.
TEST(MendraUtility, TiffDirectoriesAreRebased)
{
    TiffLayout layout = photoLayout(true, 1000);
    layout.exifGap = 24;
    QByteArray tiff = makeTiff(layout);
    // Link IFD0 to a second directory that must be dropped.
    const qsizetype linkAt = 1000 + 2 + 12 * (layout.ifd0.size() + 1);
    // Taken before the append, so it is the offset where the new directory will start. The extra
    // entry in linkAt is the EXIF pointer that makeTiff adds: 1000 + 2 + 12 * 6 = 1074.
    const qsizetype ifd1 = tiff.size();
    tiff.append(QByteArray("\x01\x00\x12\x01\x03\x00\x01\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00", 18));
    for (int i = 0; i < 4; ++i)
        tiff[linkAt + i] = char(uint32_t(ifd1) >> (8 * i));

    QByteArray app1;
    ASSERT_EQ(MendraUtility::makeTiffExifAPP1(tiff, &app1), 0);
    ASSERT_FALSE(app1.isEmpty());
    const QByteArray block = app1.mid(10);
    EXPECT_EQ(read32(block, 4, true), 8u);
    const int count = read16(block, 8, true);
    EXPECT_EQ(read32(block, 8 + 2 + 12 * count, true), 0u) << "the link to IFD1 is dropped";
    uint32_t exifAt = 0;
    // Entries keep their order, so entry i of the block is compared with entry i of the source,
    // one directory at 8 and the other at 1000.
    for (int i = 0; i < count; ++i) {
        const qsizetype e = 8 + 2 + 12 * i;
        const qsizetype s = 1000 + 2 + 12 * i;
        const uint16_t tag = read16(block, e, true);
        // The pointer's new value is not predicted here, only remembered; the entry count found at
        // that offset is checked after the loop.
        if (tag == 0x8769) {
            exifAt = read32(block, e + 8, true);
            continue;
        }
        // Offsets move with the directory, by 1000 - 8 = 992: the first value goes from 1078 to
        // 86. A value held in the entry itself is no offset and must stay as it is.
        const uint32_t stored = read32(tiff, s + 8, true);
        if (tag == 0x010F || tag == 0x0110 || tag == 0x011A || tag == 0x011B)
            EXPECT_EQ(read32(block, e + 8, true), stored - 992) << tag;
        else
            EXPECT_EQ(read32(block, e + 8, true), stored) << tag;
    }
    // Has to be fatal: if no pointer was found, exifAt is still 0 and the next check would read
    // the header as a directory.
    ASSERT_GT(exifAt, 8u);
    EXPECT_EQ(read16(block, exifAt, true), uint16_t(layout.exif.size()));
    const QVariantMap read = readBlock(app1);
    EXPECT_EQ(read.value(ip::kTIFFDictionary).toMap().value(ip::kTIFFMake).toString(), QStringLiteral("Maker of cameras"));
    EXPECT_DOUBLE_EQ(read.value(ip::kExifDictionary).toMap().value(QStringLiteral("ExposureTime")).toDouble(), 0.004);
    EXPECT_EQ(read.value(ip::kExifDictionary).toMap().value(QStringLiteral("ISOSpeedRatings")).toInt(), 200);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scan.tiff"));
    ASSERT_TRUE(testsupport::writeFile(path, tiff));
    // The way through a file must give the same block as the call on the bytes.
    EXPECT_EQ(MendraUtility::app1AtPath(path), app1);
    // A file that cannot be read gives 2, the code that empty data also gives.
    QByteArray none;
    EXPECT_EQ(MendraUtility::getExifInfoFromTiffFile(dir.filePath(QStringLiteral("missing.tif")), &none), 2);
}

TEST(MendraUtility, MalformedTiffsYieldNothing)
{
    // Unlike the JPEG search, a refusal here empties the buffer, so old content must not survive.
    QByteArray app1("old");
    EXPECT_EQ(MendraUtility::makeTiffExifAPP1(QByteArray(), &app1), 2);
    EXPECT_TRUE(app1.isEmpty());
    // A wrong byte-order mark still returns 0. The empty buffer, not the code, says that no block
    // was made.
    EXPECT_EQ(MendraUtility::makeTiffExifAPP1(QByteArray("XX*\0\x08\0\0\0", 8), &app1), 0);
    EXPECT_TRUE(app1.isEmpty());

    // Too large for one segment: 65517 bytes of directory data and more.
    TiffLayout big = photoLayout(true, 8);
    // The directories and their values now end at 65622, while the segment's two length bytes
    // reach only 65535.
    big.exif << Tag::undefined(0x927C, QByteArray(65400, 'm'));
    EXPECT_EQ(MendraUtility::makeTiffExifAPP1(makeTiff(big), &app1), 0);
    EXPECT_TRUE(app1.isEmpty());

    // Values before their directory.
    TiffLayout late = photoLayout(true, 8);
    QByteArray tiff = makeTiff(late);
    const qsizetype makeEntry = 8 + 2;  // the first entry (Make, tag 0x010F) holds an offset
    // Offset 2 lies inside the header, before the directory at 8. The 17 bytes would still fit in
    // the file, so a check against the file's end alone would not catch this.
    tiff[makeEntry + 8] = 2;
    tiff[makeEntry + 9] = tiff[makeEntry + 10] = tiff[makeEntry + 11] = 0;
    EXPECT_EQ(MendraUtility::makeTiffExifAPP1(tiff, &app1), 0);
    EXPECT_TRUE(app1.isEmpty());

    // Every cut of a valid file: refused or built from bytes inside the cut, never a read past it.
    const QByteArray whole = makeTiff(photoLayout(false, 40));
    for (qsizetype n = 1; n < whole.size(); ++n) {
        const QByteArray prefix = whole.left(n);
        // The result is not checked, because both outcomes are allowed: cuts from 242 bytes on
        // lose only trailer bytes and leave the directories whole.
        MendraUtility::makeTiffExifAPP1(prefix, &app1);
        // The most a block can hold is the 10-byte segment prefix, an 8-byte TIFF header and the n
        // bytes given.
        EXPECT_LE(app1.size(), 18 + n);
    }
    // A huge entry count and a count times type size beyond 32 bits.
    QByteArray counts = makeTiff(photoLayout(true, 8));
    // 65535 entries of 12 bytes would need 786420 bytes, and the file has 274.
    counts[8] = char(0xFF);
    counts[9] = char(0xFF);
    EXPECT_EQ(MendraUtility::makeTiffExifAPP1(counts, &app1), 0);
    EXPECT_TRUE(app1.isEmpty());
    QByteArray wide = makeTiff(photoLayout(true, 8));
    // Sets the first entry's count to 4294967295. Added to its offset of 86 in 32 bits, that would
    // wrap round to 85 and look like an end inside the file.
    for (int i = 0; i < 4; ++i)
        wide[8 + 2 + 4 + i] = char(0xFF);
    EXPECT_EQ(MendraUtility::makeTiffExifAPP1(wide, &app1), 0);
    EXPECT_TRUE(app1.isEmpty());
}

TEST(MendraUtility, BitmapsForTheEngine)
{
    QTemporaryDir dir;
    QImage picture(30, 20, QImage::Format_RGB32);
    // One flat colour survives JPEG compression well enough for the channel checks below.
    picture.fill(qRgb(250, 10, 10));
    TiffLayout turned;
    // Orientation 6 is a quarter turn, so the 30 by 20 picture has to come out as 20 by 30.
    turned.ifd0 = {Tag::shortValue(0x0112, 6)};
    const QString rgb = dir.filePath(QStringLiteral("rgb.jpg"));
    ASSERT_TRUE(testsupport::writeFile(rgb, makeJpeg(picture, QByteArray(), true)));
    const QString rotated = dir.filePath(QStringLiteral("rotated.jpg"));
    ASSERT_TRUE(testsupport::writeFile(rotated, makeJpeg(picture, makeTiff(turned), true)));
    const QString grey = dir.filePath(QStringLiteral("grey.png"));
    ASSERT_TRUE(picture.convertToFormat(QImage::Format_Grayscale8).save(grey));
    const QString deep = dir.filePath(QStringLiteral("deep.png"));
    ASSERT_TRUE(picture.convertToFormat(QImage::Format_RGBX64).save(deep));

    struct Row {
        QString path;
        int width, height, bits;
        QSize limit;
    };
    // Only the upright RGB JPEG stays at 24 bits; the grey, deep and turned pictures come out at
    // 32. For the limit of 15 by 8 the larger ratio wins, 15 / 30 = 0.5 over 8 / 20 = 0.4, so the
    // height is 10 and exceeds its limit. An empty QSize passes -1 for both sides, which must mean
    // no limit.
    const Row rows[] = {{rgb, 30, 20, 24, {}},     {grey, 30, 20, 32, {}},      {deep, 30, 20, 32, {}},
                        {rotated, 20, 30, 32, {}}, {rgb, 15, 10, 24, {15, 8}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path.toStdString());
        BITMAPINFOHEADER* header = nullptr;
        uchar* pixels = nullptr;
        QVariantMap metadata;
        const QImage bitmap = MendraUtility::newNSImageWithBitmapInfoHeader(r.path, &header, &pixels, r.limit.width(),
                                                                            r.limit.height(), &metadata);
        ASSERT_FALSE(bitmap.isNull());
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->biSize, 40u);
        EXPECT_EQ(header->biWidth, r.width);
        // A negative height marks the rows as stored from the top down.
        EXPECT_EQ(header->biHeight, -r.height);
        EXPECT_EQ(header->biPlanes, 1);
        EXPECT_EQ(header->biBitCount, r.bits);
        EXPECT_EQ(header->biCompression, 0u);
        // Counted with bytesPerLine and not from width and depth, so padding at the end of the
        // rows is included.
        EXPECT_EQ(header->biSizeImage, uint32_t(r.height * bitmap.bytesPerLine()));
        EXPECT_EQ(header->biXPelsPerMeter, 0);
        EXPECT_EQ(header->biClrUsed, 0u);
        // The pixels are the image's own memory: they are valid only while bitmap lives and are
        // not released separately.
        EXPECT_EQ(pixels, bitmap.constBits());
        EXPECT_FALSE(metadata.isEmpty());
        // Grey has equal channels, so it cannot be above 200 in one and below 60 in another.
        if (r.path != grey) {
            EXPECT_GT(pixels[0], 200);  // red first
            EXPECT_LT(pixels[2], 60);
        }
        // Every successful call hands over a header that the caller must release; a null header is
        // accepted too, as the call after the loop shows.
        MendraUtility::releaseBitmapInfoHeader(header);
    }
    MendraUtility::releaseBitmapInfoHeader(nullptr);

    BITMAPINFOHEADER* header = nullptr;
    uchar* pixels = nullptr;
    // A QImage brings no file to read properties from, so they are passed in. Orientation 8 is a
    // quarter turn as well, hence the width of 20.
    const QVariantMap eightBit {{ip::kColorModel, ip::kColorModelRGB}, {ip::kDepth, 8}, {ip::kOrientation, 8}};
    const QImage fromImage = MendraUtility::newNSImageWithBitmapInfoHeaderFromCGImage(picture, &eightBit, &header,
                                                                                      &pixels, 0, 0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->biWidth, 20);  // turned by the metadata's orientation
    MendraUtility::releaseBitmapInfoHeader(header);
    const QImage plain = MendraUtility::newNSImageWithBitmapInfoHeaderFromCGImage(picture, nullptr, &header, &pixels, 0, 0);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->biBitCount, 32);  // no metadata: redrawn at depth 32
    MendraUtility::releaseBitmapInfoHeader(header);
    // Both pointers still hold values from the previous call, and that header is already released.
    // A failed load must therefore set them to null rather than leave them alone.
    EXPECT_TRUE(MendraUtility::newNSImageWithBitmapInfoHeader(dir.filePath(QStringLiteral("none.jpg")), &header,
                                                              &pixels, 0, 0).isNull());
    EXPECT_EQ(header, nullptr);
    EXPECT_EQ(pixels, nullptr);
}

TEST(MendraUtility, SavesByTheNamesType)
{
    QTemporaryDir dir;
    const QImage picture = pattern(12, 8);
    // The folders a/b do not exist in the new directory, so saving has to create them; the
    // upper-case suffix must work like the lower-case one.
    for (const char* name : {"a/b/out.jpg", "out.TIF", "out.png"})
        EXPECT_TRUE(MendraUtility::saveImage(picture, dir.filePath(QString::fromLatin1(name)), {}, nullptr)) << name;
    EXPECT_EQ(platform::ImageSource::open(dir.filePath(QStringLiteral("out.TIF")))->typeIdentifier(), ip::kTypeTIFF);
    // Three refusals, each with one bad argument: a type that is not supported for saving, a null
    // image and a missing path.
    EXPECT_FALSE(MendraUtility::saveImage(picture, dir.filePath(QStringLiteral("out.bmp")), {}, nullptr));
    EXPECT_FALSE(MendraUtility::saveImage(QImage(), dir.filePath(QStringLiteral("null.png")), {}, nullptr));
    EXPECT_FALSE(MendraUtility::saveImage(picture, QString(), {}, nullptr));
}
