/*
 * Checks the picture layer by setting it against independent tools. Pictures are drawn by
 * `pattern`, saved by Qt and tagged by exiftool, then opened through `ImageSource`, whose
 * properties and pixels are compared with what was put in. For writing, the path runs the other
 * way: `ImageDestination::encode` turns an image and a property map into bytes, which go to a file
 * that exiftool or `ImageSource` reads back. Nothing is shared between tests, but exiftool and
 * ImageMagick's convert must be on the path and LUMENO_JPEG_SCAN_FIXTURES must be set, or the
 * tests that need them fail instead of being skipped.
 */
#include "platform/imageio/ImageDestination.h"
#include "platform/imageio/ImageMetadata.h"
#include "platform/imageio/ImageProperties.h"
#include "platform/imageio/ImageSource.h"

#include "platform/testsupport/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ip = platform::imageprops;
using platform::ImageDestination;
using platform::ImageMetadata;
using platform::ImageSource;

namespace {

// exiftool's reading of a file, numbers as stored (-n), keys "Group:Tag".
QJsonObject exiftool(const QString& path, const QStringList& extra = {})
{
    QProcess process;
    // -G1 puts the group before each tag name, as in "IFD0:Make", and -j asks for JSON. The path
    // goes last, after the extra options.
    process.start(QStringLiteral("exiftool"), QStringList {QStringLiteral("-j"), QStringLiteral("-G1"),
                                                           QStringLiteral("-n")} + extra + QStringList {path});
    // A program that cannot be started also ends here, as `waitForFinished` then returns false.
    // The caller gets an empty object, in which every tag looks absent.
    if (!process.waitForFinished(30000))
        return {};
    // The output is an array with one object per file, and one file was named, so the first
    // element is the whole answer. Output that is not JSON gives an empty object.
    return QJsonDocument::fromJson(process.readAllStandardOutput()).array().at(0).toObject();
}

// False for a program that is missing, runs past 30 seconds or exits with an error. Callers assert
// on it, since a file left untagged would make the later comparisons meaningless.
bool runExiftool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("exiftool"), arguments);
    return process.waitForFinished(30000) && process.exitCode() == 0;
}

// A picture whose channels vary differently with position, so that shifted, flipped or swapped
// pixels show up in a comparison. Pixel (40, 10) is red 280 % 256 = 24, green 50 and blue 50. It
// is the same at every call, which lets tests compare a decoded file with the image it was made
// from.
QImage pattern(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y, QColor((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    return image;
}

} // namespace

// What exiftool writes comes back under the dictionary names, with version bytes as numbers
// and the layout tags of a TIFF left out.
TEST(ImageSource, ReadsPropertiesOfTaggedFiles)
{
    QTemporaryDir dir;
    const QString jpeg = dir.filePath(QStringLiteral("tagged.jpg"));
    ASSERT_TRUE(pattern(64, 48).save(jpeg, "JPEG", 90));
    // The # after Orientation makes exiftool take 6 as the stored number, not as a description to
    // look up. Keywords is a list tag, so naming it twice stores two entries. Without
    // -overwrite_original a backup copy would be left beside the file.
    ASSERT_TRUE(runExiftool({QStringLiteral("-q"), QStringLiteral("-overwrite_original"), QStringLiteral("-Make=Maker"),
                             QStringLiteral("-Orientation#=6"), QStringLiteral("-ExifVersion=0221"),
                             QStringLiteral("-DateTimeOriginal=2021:05:04 03:02:01"),
                             QStringLiteral("-XResolution=300"), QStringLiteral("-YResolution=300"),
                             QStringLiteral("-ResolutionUnit=inches"), QStringLiteral("-ISO=400"),
                             QStringLiteral("-IPTC:Keywords=one"), QStringLiteral("-IPTC:Keywords=two"), jpeg}));
    auto source = ImageSource::open(jpeg);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->typeIdentifier(), ip::kTypeJPEG);
    // Orientation 6 calls for a quarter turn, yet the size stays 64 by 48: it is that of the
    // stored pixels, with width and height not exchanged.
    EXPECT_EQ(source->size(), QSize(64, 48));
    const QVariantMap props = source->properties();
    EXPECT_EQ(props.value(ip::kPixelWidth).toInt(), 64);
    EXPECT_EQ(props.value(ip::kOrientation).toInt(), 6);
    EXPECT_EQ(props.value(ip::kColorModel).toString(), ip::kColorModelRGB);
    EXPECT_EQ(props.value(ip::kDepth).toInt(), 8);
    EXPECT_DOUBLE_EQ(props.value(ip::kDPIWidth).toDouble(), 300.0);
    const QVariantMap tiff = props.value(ip::kTIFFDictionary).toMap();
    EXPECT_EQ(tiff.value(ip::kTIFFMake).toString(), QStringLiteral("Maker"));
    // The orientation is found twice, at the top level and in the TIFF dictionary, and both must
    // agree.
    EXPECT_EQ(tiff.value(ip::kTIFFOrientation).toInt(), 6);
    const QVariantMap exif = props.value(ip::kExifDictionary).toMap();
    // The stored text 0221 is read as major 02, then minor 2 and 1, hence the list 2, 2, 1.
    EXPECT_EQ(exif.value(ip::kExifVersion).toList(), (QVariantList {2, 2, 1}));
    EXPECT_EQ(exif.value(ip::kExifDateTimeOriginal).toString(), QStringLiteral("2021:05:04 03:02:01"));
    EXPECT_EQ(exif.value(QStringLiteral("ISOSpeedRatings")).toInt(), 400);
    EXPECT_EQ(props.value(ip::kIPTCDictionary).toMap().value(QStringLiteral("Keywords")).toList(),
              (QVariantList {QStringLiteral("one"), QStringLiteral("two")}));
    // No argument given to exiftool sets this; it comes from the JFIF header the JPEG writer made,
    // version 1.01.
    EXPECT_EQ(props.value(ip::kJFIFDictionary).toMap().value(ip::kJFIFVersion).toList(), (QVariantList {1, 1}));

    const QString tif = dir.filePath(QStringLiteral("plain.tif"));
    ASSERT_TRUE(pattern(20, 10).save(tif, "TIFF"));
    auto tiffSource = ImageSource::open(tif);
    ASSERT_TRUE(tiffSource);
    EXPECT_EQ(tiffSource->typeIdentifier(), ip::kTypeTIFF);
    const QVariantMap tiffDict = tiffSource->properties().value(ip::kTIFFDictionary).toMap();
    // Strip offsets and dimensions describe how this one file is laid out. Handed on with the
    // other tags, they would be wrong for any file they were written into.
    EXPECT_FALSE(tiffDict.contains(QStringLiteral("StripOffsets")));
    EXPECT_FALSE(tiffDict.contains(QStringLiteral("ImageWidth")));

    // Depth is counted in two ways here: the property gives bits per channel, 16, while
    // `QImage::depth` gives bits per pixel, 4 channels of 16 making 64.
    QImage deep = pattern(8, 8).convertToFormat(QImage::Format_RGBA64);
    const QString png16 = dir.filePath(QStringLiteral("deep.png"));
    ASSERT_TRUE(deep.save(png16, "PNG"));
    auto deepSource = ImageSource::open(png16);
    ASSERT_TRUE(deepSource);
    EXPECT_EQ(deepSource->properties().value(ip::kDepth).toInt(), 16);
    EXPECT_EQ(deepSource->decode().depth(), 64);

    const QString junk = dir.filePath(QStringLiteral("junk.jpg"));
    // The name ends in .jpg but the content is text, so the refusal has to come from the bytes and
    // not from the suffix.
    ASSERT_TRUE(testsupport::writeFile(junk, QByteArray("not a picture at all")));
    EXPECT_FALSE(ImageSource::open(junk));
    EXPECT_TRUE(ImageMetadata::read(junk).isEmpty());
}

// A FIFO under a picture's name is not a picture: nothing waits at it for a writer.
TEST(ImageSource, OnlyRegularFilesAreRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("photo.jpg"));
    // Opening a FIFO for reading normally blocks until something opens it for writing, so a
    // careless open would hang the caller.
    testsupport::FifoTrap trap(fifo);
    ASSERT_TRUE(trap.made());
    EXPECT_FALSE(ImageSource::open(fifo));
    EXPECT_TRUE(ImageMetadata::read(fifo).isEmpty());
    // Asked only after both calls above, so it covers the opening of the source and the reading of
    // the metadata.
    EXPECT_FALSE(trap.readerWaited());
    // A link to a picture is one.
    const QString real = dir.filePath(QStringLiteral("real.png"));
    ASSERT_TRUE(pattern(6, 4).save(real));
    const QString link = dir.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(real, link));
    auto linked = ImageSource::open(link);
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->decode().size(), QSize(6, 4));
}

// Headers the JPEG reader refuses (lossless, 12 bits) give no picture, rather than a source
// whose size is unknown and whose pixel format is whatever the reader's memory held.
TEST(ImageSource, PicturesWhoseHeaderTheReaderRefusesDoNotOpen)
{
    QTemporaryDir dir;
    const QStringList names{QStringLiteral("lossless.jpg"), QStringLiteral("twelve-bits.jpg")};
    ASSERT_TRUE(testsupport::makeDamagedPictures(dir.path(), names));
    for (const QString& name : names)
        EXPECT_FALSE(ImageSource::open(dir.filePath(name))) << name.toStdString();
}

TEST(ImageSource, DecodesAtReducedSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.jpg"));
    ASSERT_TRUE(pattern(2000, 1500).save(path, "JPEG", 85));
    auto source = ImageSource::open(path);
    ASSERT_TRUE(source);
    // Both sides are a quarter of the original, so the proportions are kept. The full decode that
    // follows shows that a reduced one does not use up the source or change its later results.
    EXPECT_EQ(source->decode(QSize(500, 375)).size(), QSize(500, 375));
    EXPECT_EQ(source->decode().size(), QSize(2000, 1500));
}

// The quality a JPEG was written with, from its own table: Qt's writer and ImageMagick's at
// several qualities, and none for a file that is no JPEG.
// A progressive JPEG of more scans than the limit is opened (its header is sound) but not
// decoded, where Qt's reader took a quarter of a minute over 60,000 empty scans and then gave
// a picture; one at the limit is decoded, the even grey of its DC scan.
TEST(ImageSource, RefusesToDecodeProgressiveJpegsOfTooManyScans)
{
    const QString folder = qEnvironmentVariable("LUMENO_JPEG_SCAN_FIXTURES");
    ASSERT_FALSE(folder.isEmpty());
    for (const char* name : {"scans-501.jpg", "scans-60000.jpg"}) {
        auto source = ImageSource::open(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_NE(source, nullptr) << name;
        // The size is known from the header alone, without decoding. The reduced size asked for
        // below, 128 by 256, is an eighth of it each way, and must be refused just like the full
        // one.
        EXPECT_EQ(source->size(), QSize(1024, 2048)) << name;
        EXPECT_TRUE(source->decode().isNull()) << name;
        EXPECT_TRUE(source->decode(QSize(128, 256)).isNull()) << name;
    }
    auto atLimit = ImageSource::open(folder + QStringLiteral("/scans-500.jpg"));
    ASSERT_NE(atLimit, nullptr);
    const QImage picture = atLimit->decode(QSize(128, 256));
    ASSERT_EQ(picture.size(), QSize(128, 256));
    // In 8-bit JPEG a sample of zero is shifted up to 128, so empty coefficients give mid grey.
    // The first and last pixels are tested, (127, 255) being the last in a picture of 128 by 256.
    EXPECT_EQ(qGray(picture.pixel(0, 0)), 128);
    EXPECT_EQ(qGray(picture.pixel(127, 255)), 128);
}

// The answer must be the exact number, not a near one. libjpeg scales a standard table by quality:
// its first luminance entry, 16, becomes 27 at quality 30, 8 at 75, 3 at 92 and 1 at 100.
TEST(ImageSource, TellsTheQualityAJpegWasWrittenWith)
{
    QTemporaryDir dir;
    const QImage image = pattern(64, 48);
    for (int quality : { 30, 75, 92, 100 }) {
        const QString path = dir.filePath(QStringLiteral("q%1.jpg").arg(quality));
        ASSERT_TRUE(image.save(path, "JPEG", quality));
        auto source = ImageSource::open(path);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->jpegQuality(), quality);
    }
    const QString png = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(image.save(png));
    // Zero stands for "no JPEG quality to tell", so callers must not take it for a very low
    // quality.
    EXPECT_EQ(ImageSource::open(png)->jpegQuality(), 0);
    const QString magick = dir.filePath(QStringLiteral("im.jpg"));
    // The PNG serves as input because it has no quality of its own; the 88 found afterwards can
    // only come from this command.
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), { png, QStringLiteral("-quality"), QStringLiteral("88"), magick }), 0);
    EXPECT_EQ(ImageSource::open(magick)->jpegQuality(), 88);
}

// Each writable format: the dictionary's tags as exiftool reads them, null values left out,
// and the pixels still decodable after exiv2 has rewritten the file.
TEST(ImageDestination, WritesMetadataThatExiftoolReads)
{
    QTemporaryDir dir;
    const QImage image = pattern(40, 30);
    // The white point is a null value among real ones: it must be dropped without spoiling its
    // neighbours.
    QVariantMap tiff {{ip::kTIFFMake, QStringLiteral("Ralvo")},
                      {ip::kTIFFSoftware, QStringLiteral("Lumeno")},
                      {ip::kTIFFXResolution, 300},
                      {ip::kTIFFYResolution, 300},
                      {ip::kTIFFResolutionUnit, 2},
                      {ip::kTIFFWhitePoint, QVariant()},
                      {ip::kTIFFDateTime, QStringLiteral("2024:01:02 03:04:05")}};
    // Versions are given as number lists and the components as one packed number, whose bytes 01
    // 02 03 00 should be read back as "1 2 3 0".
    QVariantMap exif {{ip::kExifVersion, QVariantList {2, 3}},
                      {ip::kExifComponentsConfiguration, 0x01020300u},
                      {ip::kExifFlashPixVersion, QVariantList {1, 0}},
                      {ip::kExifColorSpace, 1},
                      {QStringLiteral("ExposureTime"), 0.004},
                      {ip::kExifDateTimeOriginal, QStringLiteral("2024:01:02 03:04:05")}};
    // Orientation is given only at the top level and must still reach the file's tag. The IPTC
    // dictionary is null as a whole, and the quality goes to PNG and TIFF too, where it must not
    // cost any pixels.
    const QVariantMap props {{ip::kTIFFDictionary, tiff}, {ip::kExifDictionary, exif}, {ip::kOrientation, 3},
                             {ip::kIPTCDictionary, QVariant()}, {ip::kLossyCompressionQuality, 0.9}};

    for (const auto& [type, suffix] : {std::pair {ip::kTypeJPEG, "jpg"}, std::pair {ip::kTypePNG, "png"},
                                       std::pair {ip::kTypeTIFF, "tif"}}) {
        SCOPED_TRACE(suffix);
        QString error;
        const QByteArray bytes = ImageDestination::encode(image, type, props, &error);
        ASSERT_FALSE(bytes.isEmpty()) << error.toStdString();
        const QString path = dir.filePath(QStringLiteral("out.") + QLatin1String(suffix));
        ASSERT_TRUE(testsupport::writeFile(path, bytes));
        const QJsonObject read = exiftool(path);
        // Finds a tag whatever its group, since formats may keep it in different places. The colon
        // in the comparison stops a longer name with the same ending from matching. Keys are
        // walked in sorted order, so "IFD0:XResolution" is met before "JFIF:XResolution".
        auto tag = [&](const char* name) -> QJsonValue {
            for (auto it = read.begin(); it != read.end(); ++it)
                if (it.key().endsWith(QLatin1Char(':') + QLatin1String(name)))
                    return it.value();
            return QJsonValue(QJsonValue::Undefined);
        };
        EXPECT_EQ(tag("Make").toString(), QStringLiteral("Ralvo"));
        EXPECT_EQ(tag("Software").toString(), QStringLiteral("Lumeno"));
        EXPECT_EQ(tag("Orientation").toInt(), 3);
        EXPECT_EQ(tag("XResolution").toDouble(), 300.0);
        // The list 2, 3 is filled out to the four characters 0230, and 1, 0 below to 0100.
        EXPECT_EQ(tag("ExifVersion").toVariant().toString(), QStringLiteral("0230"));
        EXPECT_EQ(tag("FlashpixVersion").toVariant().toString(), QStringLiteral("0100"));
        EXPECT_EQ(tag("ComponentsConfiguration").toString(), QStringLiteral("1 2 3 0"));
        EXPECT_EQ(tag("ColorSpace").toInt(), 1);
        EXPECT_DOUBLE_EQ(tag("ExposureTime").toDouble(), 0.004);
        EXPECT_EQ(tag("DateTimeOriginal").toString(), QStringLiteral("2024:01:02 03:04:05"));
        // Undefined means the key is absent altogether, which an empty or zero value would not
        // satisfy.
        EXPECT_TRUE(tag("WhitePoint").isUndefined());

        auto back = ImageSource::open(path);
        ASSERT_TRUE(back);
        const QImage decoded = back->decode();
        ASSERT_EQ(decoded.size(), image.size());
        // JPEG loses detail, so only its size is compared. The others must match exactly, after
        // conversion to the format of `image`, because images of different formats do not compare
        // equal. Orientation 3 is a half turn, so the match also shows that `decode` returns the
        // pixels as stored, unturned.
        if (type != ip::kTypeJPEG) {
            EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), image);
        }
        EXPECT_EQ(back->properties().value(ip::kOrientation).toInt(), 3);
    }
}

// A dictionary read from one TIFF, written into another: the second keeps its own strips.
TEST(ImageDestination, TiffMetadataMovesBetweenFiles)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.tif"));
    ASSERT_TRUE(pattern(50, 20).save(first, "TIFF"));
    ASSERT_TRUE(runExiftool({QStringLiteral("-q"), QStringLiteral("-overwrite_original"), QStringLiteral("-Make=First"),
                             QStringLiteral("-Artist=Someone"), first}));
    const QVariantMap props = ImageSource::open(first)->properties();
    // The size differs from the first picture's 50 by 20 in both directions, so any layout tag
    // carried over would show in the decoded result.
    const QImage other = pattern(13, 77);
    // The map goes in just as it was read, with nothing removed by the caller.
    const QByteArray bytes = ImageDestination::encode(other, ip::kTypeTIFF, props);
    ASSERT_FALSE(bytes.isEmpty());
    const QString second = dir.filePath(QStringLiteral("second.tif"));
    ASSERT_TRUE(testsupport::writeFile(second, bytes));
    auto back = ImageSource::open(second);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->decode().convertToFormat(QImage::Format_RGB32), other);
    const QVariantMap tiff = back->properties().value(ip::kTIFFDictionary).toMap();
    EXPECT_EQ(tiff.value(QStringLiteral("Artist")).toString(), QStringLiteral("Someone"));
    EXPECT_EQ(tiff.value(ip::kTIFFMake).toString(), QStringLiteral("First"));
}

TEST(ImageDestination, RefusesWhatItCannotWrite)
{
    QString error;
    // Each case has one thing wrong: here the type is writable but the image is null, and below
    // the image is good but the type is GIF.
    EXPECT_TRUE(ImageDestination::encode(QImage(), ip::kTypePNG, {}, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(ImageDestination::encode(pattern(4, 4), ip::kTypeGIF, {}, &error).isEmpty());
    // `write` works on the bytes in memory through the pointer, so it has to recognise the format
    // from their content.
    QByteArray notAnImage("plain text");
    EXPECT_FALSE(ImageMetadata::write(&notAnImage, {}, &error));
}
