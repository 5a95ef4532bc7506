/*
 * Loads, reshapes, recolours and saves pictures as QImage values, with metadata carried beside
 * them as nested maps. The path loaders open a source and go through loadOpened, which decodes
 * (reduced where it can), settles the colour, resizes and then turns the pixels. The savers meet
 * in saveTo, which encodes in memory before the target file is replaced. Failure is a null image,
 * an empty byte array or false, so results must be tested before use. The orientation helpers also
 * return null when there is nothing to turn, and their callers then keep the image they had.
 */
#include "common/image/CGImageUtility.h"

#include "common/image/DCFWrapper.h"
#include "common/image/ImageFileWriter.h"
#include "common/image/ImageMemory.h"
#include "common/image/ReducedJpeg.h"
#include "common/util/GXHelper.h"
#include "platform/core/SecureFile.h"
#include "platform/core/TemporaryFolder.h"
#include "platform/imageio/ImageDestination.h"
#include "platform/imageio/ImageProperties.h"
#include "platform/imageio/DecodeProbe.h"
#include "platform/imageio/ImageSource.h"
#include "platform/imageio/PictureReader.h"
#include "platform/core/RegularFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTransform>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ip = platform::imageprops;

namespace {

const QString kInterpolateKey = QStringLiteral("org.lumeno.shouldInterpolate");

// err may be null; the callers here pass theirs on without testing it.
void setErr(FileError* err, int code)
{
    if (err) {
        err->domain = QLatin1String(FileError::kPOSIXDomain);
        err->code = code;
    }
}

bool isGreyFormat(QImage::Format f)
{
    return f == QImage::Format_Grayscale8 || f == QImage::Format_Grayscale16 || f == QImage::Format_Mono
        || f == QImage::Format_MonoLSB || f == QImage::Format_Alpha8;
}

int componentsOf(const QImage& image)
{
    // An indexed picture counts as grey only when its whole palette is grey, so the answer depends
    // on the colour table and not on the format alone.
    if (image.format() == QImage::Format_Indexed8)
        return image.allGray() ? 1 : 3;
    return isGreyFormat(image.format()) ? 1 : 3;
}

// Byte offsets of red, green and blue in a pixel of an 8-bit format, and the pixel's size.
struct ByteLayout {
    int r, g, b, stride;
};

// Tells newSRGBConvertedCGImage where to read and write each component. Formats outside the list,
// among them grey, indexed and 16-bit ones, return false and leave layout as it was. With a stride
// of 4 the fourth byte is stepped over and so kept.
bool byteLayoutOf(QImage::Format format, ByteLayout* layout)
{
    switch (format) {
    case QImage::Format_RGB888:
        *layout = {0, 1, 2, 3};
        return true;
    case QImage::Format_BGR888:
        *layout = {2, 1, 0, 3};
        return true;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        *layout = {0, 1, 2, 4};
        return true;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        // 0xAARRGGBB words in host order.
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
            *layout = {2, 1, 0, 4};
        else
            *layout = {1, 2, 3, 4};
        return true;
    default:
        return false;
    }
}

// Linearisation (256 entries, 0..1024) and sRGB encoding (4096 entries) of the conversion.
struct SRGBTables {
    std::array<quint16, 256> linear {};
    std::array<quint8, 4096> encode {};
    SRGBTables()
    {
        // The exponent 2.2 matches the 22/10 gamma that isAdobeRGBOfIFD0Handle demands. Values are
        // rounded down: 255 gives 1024 and 128 gives 224.
        for (int v = 0; v < 256; ++v)
            linear[v] = quint16(std::floor(1024.0 * std::pow(v / 255.0, 2.2)));
        for (int j = 0; j < 4096; ++j) {
            const double x = j / 4095.0;
            // The sRGB curve starts as a straight line and goes on as a power. Entry 0 encodes to
            // 0 and entry 4095 to 255.
            const double s = x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 1.0 / 2.4) - 0.055;
            encode[j] = quint8(std::lround(std::clamp(255.0 * s, 0.0, 255.0)));
        }
    }
};

const SRGBTables& srgbTables()
{
    // Built on the first call and shared afterwards; C++ makes the initialisation of a local
    // static thread-safe.
    static const SRGBTables tables;
    return tables;
}

// The container's substitution table: a fixed permutation of the byte values.
quint8 tsxTable(quint8 b)
{
    // Multiplying by an odd number modulo 256 is one-to-one, and so is adding a constant, so no
    // two stored values restore to the same byte. For example 0 gives 91 and 1 gives 2.
    return quint8((b * 167u + 91u) & 0xFFu);
}

quint32 be32(const QByteArray& b, qsizetype i)
{
    // The quint8 casts stop a byte of 0x80 or more from being sign-extended where char is signed,
    // which would set the higher bits as well. The caller makes sure that four bytes exist from i
    // on.
    return (quint32(quint8(b[i])) << 24) | (quint32(quint8(b[i + 1])) << 16) | (quint32(quint8(b[i + 2])) << 8)
        | quint32(quint8(b[i + 3]));
}

QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"));
}

int inverseOrientation(int orientation)
{
    // Orientations 6 and 8 are opposite quarter turns and undo each other. The flips, the half
    // turn and the two diagonal mirrors undo themselves.
    return orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
}

} // namespace

// --- Depths, contexts, pictures over a buffer ----------------------------------------------------

qint64 CGImageUtility::calcBytesPerRow(qint64 width, int depth)
{
    // Rows of 1-bit pixels are rounded up to whole bytes and grey rows to a multiple of 4: a width
    // of 10 gives 2 and 12 bytes. Depth 24 takes 4 bytes a pixel because its format has a filler
    // byte. An unknown depth gives -1, which callers must not use as a size.
    switch (depth) {
    case kDepth1:
        return (width + 7) / 8;
    case kDepth24:
    case kDepth32:
        return 4 * width;
    case 8:
    case kDepth40:
        return (width + 3) & ~qint64(3);
    default:
        return -1;
    }
}

QImage::Format CGImageUtility::formatOfDepth(int depth)
{
    // Depth 8 has a row size above but no format here, so functions that test this result refuse
    // it; kDepth40 is the constant to pass for 8-bit grey.
    switch (depth) {
    case kDepth1:
        return QImage::Format_Mono;
    case kDepth24:
        return QImage::Format_RGBX8888;
    case kDepth32:
        return QImage::Format_RGBA8888_Premultiplied;
    case kDepth40:
        return QImage::Format_Grayscale8;
    default:
        return QImage::Format_Invalid;
    }
}

std::unique_ptr<CGBitmapContext> CGImageUtility::newCGBitmapContextWithDepth(int depth, const QSize& size)
{
    if (formatOfDepth(depth) == QImage::Format_Invalid || size.isEmpty())
        return nullptr;
    // A 1-bit context draws into 8-bit grey while its depth() still reports kDepth1, so the memory
    // check and the buffer must both go by storedDepth.
    const int storedDepth = depth == kDepth1 ? kDepth40 : depth;
    if (!imagememory::probe(qint64(size.height()) * calcBytesPerRow(size.width(), storedDepth)))
        return nullptr;
    QImage buffer(size, formatOfDepth(storedDepth));
    if (buffer.isNull())
        return nullptr;
    // Qt leaves the pixels of a new QImage uninitialised, and later drawing need not cover them
    // all.
    buffer.fill(0);
    return std::make_unique<CGBitmapContext>(depth, std::move(buffer));
}

void CGImageUtility::releaseCGBitmapContext(std::unique_ptr<CGBitmapContext>* context)
{
    if (context)
        context->reset();
}

// Makes a picture whose pixels the caller fills in through *bitmap; they start uninitialised
// whichever branch allocates them. After a failure *bitmap is null.
QImage CGImageUtility::newCGImageWithDepth(int depth, const QSize& size, uchar** bitmap, bool interpolate)
{
    if (bitmap)
        *bitmap = nullptr;
    const QImage::Format format = formatOfDepth(depth);
    if (format == QImage::Format_Invalid || size.isEmpty())
        return {};
    const qint64 rowBytes = calcBytesPerRow(size.width(), depth);
    const qint64 bytes = rowBytes * size.height();
    if (bytes <= 0 || bytes > imagememory::kMaxBufferBytes)
        return {};
    QImage image;
    if (depth == kDepth1) {
        // Rows of (w + 7) / 8 bytes, tighter than QImage's own alignment.
        auto* buffer = static_cast<uchar*>(std::malloc(size_t(bytes)));
        if (!buffer)
            return {};
        // The QImage frees the buffer through its cleanup function when the last image sharing it
        // goes. A constructor that fails takes no ownership, hence the free below.
        image = QImage(buffer, size.width(), size.height(), rowBytes, format, [](void* p) { std::free(p); }, buffer);
        if (image.isNull()) {
            std::free(buffer);
            return {};
        }
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    } else {
        image = QImage(size, format);
        if (image.isNull())
            return {};
    }
    image.setText(kInterpolateKey, interpolate ? QStringLiteral("1") : QStringLiteral("0"));
    // Taken last, while the image holds the only reference to its pixels, since bits() would
    // detach a shared one. The pointer is good only as long as those pixels live.
    if (bitmap)
        *bitmap = image.bits();
    return image;
}

bool CGImageUtility::shouldInterpolate(const QImage& image)
{
    // A picture that carries no such text gives false.
    return image.text(kInterpolateKey) == QLatin1String("1");
}

// --- Loading -------------------------------------------------------------------------------------

bool CGImageUtility::tryDecode(const QString& path)
{
    // Decodes the whole picture and throws it away, so the test costs as much as a full load.
    return !newCGImageAtPathWithNoTransform(path).isNull();
}

bool CGImageUtility::isDecodableWithinBound(const QString& path, int pixel, QString* why)
{
    return isDecodableWithinBound(platform::DecodeProbe::readFile(path), pixel, why);
}

bool CGImageUtility::isDecodableWithinBound(const platform::DecodeProbe& probe, int pixel, QString* why)
{
    if (why)
        why->clear();
    // A file no reader here knows, or one whose size only its decode tells, is left to it.
    if (!probe.damaged() && (probe.format().isEmpty() || !probe.size().isValid() || probe.size().isEmpty()))
        return true;
    // The smallest decode the load pipeline makes, by the decoder it takes it to.
    QSize smallest;
    // For a damaged file smallest stays the invalid QSize and goes to refusal() like that.
    if (!probe.damaged()) {
        // A very thin picture can lose a side to truncation: 4000 x 10 at 100 gives 100 x 0, so
        // each side is raised to at least 1. The target counts only when it is smaller both ways;
        // otherwise the full size is judged.
        const QSize target = sizeForLongestSide(probe.size(), pixel).expandedTo(QSize(1, 1));
        smallest = target.width() < probe.size().width() && target.height() < probe.size().height() ? target : probe.size();
    }
    const QString refused = probe.refusal(smallest, probe.decoderFor(smallest));
    if (why)
        *why = refused;
    return refused.isEmpty();
}

QImage CGImageUtility::newCGImageAtPath(const QString& path, QVariantMap* outMetadata, bool exifOrientation,
                                        bool convertARGB, int pixel)
{
    // Cleared before the first return, so that after a failure the caller does not see entries of
    // an earlier picture.
    if (outMetadata)
        outMetadata->clear();
    if (path.isEmpty())
        return {};
    auto source = platform::ImageSource::open(path);
    if (!source)
        return {};
    return loadOpened(*source, outMetadata, exifOrientation, convertARGB, pixel, true);
}

// Loads for display, without enlarging, and reports how large the whole picture is once turned. A
// 6000 x 4000 file with orientation 6 and a pixel of 1500 is decoded for 1500 x 1000, comes out as
// 1000 x 1500 and reports 4000 x 6000.
QImage CGImageUtility::newScreenCGImageAtPath(const QString& path, int pixel, QSize* outShownSize)
{
    if (outShownSize)
        *outShownSize = QSize();
    if (path.isEmpty())
        return {};
    auto source = platform::ImageSource::open(path);
    if (!source)
        return {};
    QVariantMap metadata;
    const QImage image = loadOpened(*source, &metadata, true, true, pixel, false);
    if (!image.isNull() && outShownSize) {
        // The whole picture's size as shown; the decoded one when the file does not tell.
        const QSize stored = source->size();
        *outShownSize = !stored.isValid()                      ? image.size()
            : isSizeReplacementOrientation(metadata) ? stored.transposed()
                                                     : stored;
        // The reported size is not allowed below the image in hand, so a scale taken as shown over
        // decoded is at least 1.
        if (outShownSize->width() < image.width() || outShownSize->height() < image.height())
            *outShownSize = image.size();
    }
    return image;
}

// The pipeline shared by the path loaders and imageSizeAtPath. The limit is applied to the stored
// sides before any turning, which is sound because a turn only swaps them and the longest side
// stays the same. With convertARGB false the tag check for Adobe RGB is skipped altogether.
QImage CGImageUtility::loadOpened(const platform::ImageSource& source, QVariantMap* outMetadata, bool exifOrientation,
                                  bool convertARGB, int pixel, bool enlarge)
{
    // Only a smaller picture is wanted: decode at that size directly.
    QImage image;
    bool sized = false;
    if (pixel != kNoSizeLimit && source.size().isValid()) {
        const QSize target = sizeForLongestSide(source.size(), pixel);
        if (!target.isEmpty() && target.width() <= source.size().width()
            && target.height() <= source.size().height() && target != source.size()) {
            // A large progressive JPEG reduced by our codec, which keeps only the coefficients
            // the reduction reads; anything else (or a file it refuses) by the image layer.
            if (source.typeIdentifier() == platform::imageprops::kTypeJPEG)
                image = reducedjpeg::decode(source.path(), source.probe(), target);
            if (image.isNull())
                image = source.decode(target);
            // A failed reduced decode leaves sized false, so the full decode and the resize
            // further down do the work instead.
            sized = !image.isNull();
        } else if (!enlarge) {
            // Marking the picture as sized skips the later resize. For 800 x 600 and a pixel of
            // 1600, enlarge gives 1600 x 1200, while without it the picture stays 800 x 600.
            sized = true;
        }
    }
    if (image.isNull())
        image = source.decode();
    if (image.isNull())
        return {};

    // Relabelled in place: the decoded pixels have one owner, so nothing is copied.
    if (convertARGB && isAdobeRGBAtPath(source.path())) {
        // Gives null for pixels that are not in an 8-bit RGB layout; the picture then goes on as
        // decoded, with the label it has.
        const QImage converted = newSRGBConvertedCGImage(image);
        if (!converted.isNull())
            image = converted;
    } else {
        // A one-component picture does not match device RGB, so the call returns false and leaves
        // its label alone.
        relabelColorSpace(&image, CGColorSpace::deviceRGB());
    }

    // Reached when the source tells no size, when the reduced decode failed, or when the target
    // was not smaller and enlarge is set.
    if (pixel != kNoSizeLimit && !sized) {
        image = newResizedCGImage(image, pixel);
        if (image.isNull())
            return {};
    }

    const QVariantMap metadata = source.properties();
    if (exifOrientation) {
        const QImage oriented = newMetadataReflectedCGImage(image, metadata);
        if (!oriented.isNull())
            image = oriented;
    }
    // The orientation entry is handed over as read, even when the pixels are already turned. Saved
    // together unchanged, the two would make a viewer turn the picture twice;
    // removeOrientationMetadata or newOrientationMetadata prevents that.
    if (outMetadata)
        *outMetadata = metadata;
    return image;
}

QImage CGImageUtility::newCGImageAtPath(const QString& path, QVariantMap* outMetadata, bool exifOrientation, int pixel)
{
    return newCGImageAtPath(path, outMetadata, exifOrientation, true, pixel);
}

QImage CGImageUtility::newCGImageAtPath(const QString& path, QVariantMap* outMetadata)
{
    return newCGImageAtPath(path, outMetadata, true, true, kNoSizeLimit);
}

QImage CGImageUtility::newCGImageAtPathWithNoTransform(const QString& path)
{
    return newCGImageAtPath(path, nullptr, false, false, kNoSizeLimit);
}

QImage CGImageUtility::newCGImageFromNSImage(const QImage& image)
{
    // copy() gives the result pixels of its own, whereas cgImageFromNSImage below shares them
    // until one side is written to.
    return image.isNull() ? QImage() : image.copy();
}

QImage CGImageUtility::cgImageFromNSImage(const QImage& image)
{
    return image;
}

// --- Resizing, trimming, depth, orientation, rotation --------------------------------------------

QImage CGImageUtility::newResizedCGImage(const QImage& image, const QSizeF& size, bool usesAntialias)
{
    // The negated tests also refuse NaN, for which a comparison is false, and the upper bound
    // keeps the casts to int in range. Fractions are dropped: 99.9 becomes 99.
    if (image.isNull() || !(size.width() >= 1) || !(size.height() >= 1) || size.width() > 1e6 || size.height() > 1e6)
        return {};
    const QSize whole(int(size.width()), int(size.height()));
    // The result is 32-bit premultiplied RGBA whatever came in, grey included. It carries no
    // colour space label or text, since only pixels are painted across.
    auto context = newCGBitmapContextWithDepth(kDepth32, whole);
    if (!context)
        return {};
    QPainter* painter = context->painter();
    if (usesAntialias) {
        // High quality: an area-averaging scale, then a plain copy.
        painter->setRenderHint(QPainter::Antialiasing);
        painter->drawImage(QPoint(0, 0), image.scaled(whole, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(QRectF(QPointF(0, 0), QSizeF(whole)), image);
    }
    return context->makeImage();
}

QSize CGImageUtility::sizeForLongestSide(const QSize& size, int pixel)
{
    if (size.isEmpty())
        return {};
    // The longer side becomes pixel and the other is truncated: 4000 x 2000 at 1000 gives 1000 x
    // 500. A very narrow picture can end up with an empty size, as 10 x 4000 at 100 gives 0 x 100,
    // so callers have to test for that.
    const double ratio = double(size.width()) / double(size.height());
    if (ratio > 1)
        return QSize(pixel, int(pixel / ratio));
    return QSize(int(pixel * ratio), pixel);
}

QImage CGImageUtility::newResizedCGImage(const QImage& image, int pixel)
{
    if (image.isNull())
        return {};
    return newResizedCGImage(image, QSizeF(sizeForLongestSide(image.size(), pixel)));
}

QImage CGImageUtility::newTrimmedCGImage(const QImage& image, const QRectF& rect)
{
    if (image.isNull())
        return {};
    // toAlignedRect grows outwards to whole pixels: x 10.5 with width 5 covers columns 10 to 15.
    // The intersection then cuts off what lies outside the picture.
    const QRect part = rect.toAlignedRect() & image.rect();
    if (part.isEmpty())
        return {};
    // Relabelling wants three components, so a grey picture gives a null result here.
    return newColorSpaceConvertedCGImage(image.copy(part), CGColorSpace::deviceRGB());
}

QImage CGImageUtility::newTrimmedCGImage(const QImage& image, const QRectF& rect, double sourceHeight)
{
    if (image.isNull())
        return {};
    // This overload takes a rectangle measured from the bottom edge and flips it to Qt's top-left
    // origin. With a sourceHeight of 100, a y of 10 and a height of 30, the top row is 60.
    const QRectF topLeft(rect.x(), sourceHeight - rect.y() - rect.height(), rect.width(), rect.height());
    const QRect part = topLeft.toAlignedRect() & image.rect();
    if (part.isEmpty())
        return {};
    return newResizedCGImage(image.copy(part), rect.size());
}

QImage CGImageUtility::newDepthConvertedCGImage(const QImage& image, int depth)
{
    if (image.isNull() || formatOfDepth(depth) == QImage::Format_Invalid)
        return {};
    // As in the contexts, kDepth1 yields 8-bit grey: the grey levels are kept and not reduced to
    // black and white.
    const int storedDepth = depth == kDepth1 ? kDepth40 : depth;
    if (!imagememory::probe(qint64(image.height()) * calcBytesPerRow(image.width(), storedDepth)))
        return {};
    return image.convertToFormat(formatOfDepth(storedDepth));
}

QImage CGImageUtility::newExifOrientedCGImage(const QImage& image, int orientation)
{
    // Null also means that there is nothing to turn: 1, and the 0 of a missing tag, lie outside 2
    // to 8. Callers should keep the image they have instead of reporting a failure.
    if (image.isNull() || orientation < 2 || orientation > 8)
        return {};
    if (!imagememory::probe(qint64(image.width()) * image.height() * 4))
        return {};
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    switch (orientation) {
    case 2:
        return rgba.mirrored(true, false);
    case 3:
        return rgba.mirrored(true, true);
    case 4:
        return rgba.mirrored(false, true);
    case 5:  // transpose
        // The clockwise quarter turn takes (x, y) to (H-1-y, x); flipping that across the new
        // width H gives (y, x).
        return rgba.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6:
        return rgba.transformed(QTransform().rotate(90));
    case 7:  // transverse
        return rgba.transformed(QTransform().rotate(90)).mirrored(false, true);
    default:
        // Only 8 gets here, because of the range test at the top: three clockwise quarter turns,
        // or one to the left.
        return rgba.transformed(QTransform().rotate(270));
    }
}

QImage CGImageUtility::newMetadataReflectedCGImage(const QImage& image, const QVariantMap& metadata)
{
    return newExifOrientedCGImage(image, orientationOf(metadata));
}

QImage CGImageUtility::newRotatedCGImage(const QImage& image, double angle, bool rotateRight)
{
    if (image.isNull() || !std::isfinite(angle))
        return {};
    // fmod keeps the sign of the angle, hence the negative partners below. 450 gives 90 and -270
    // stays -270, and both mean the same quarter turn. A full turn returns the picture
    // unconverted, the other supported angles return 32-bit RGBA, and an angle between quarter
    // turns gives null.
    const double r = std::fmod(angle, 360.0);
    if (r == 0)
        return image;
    if (r == 90 || r == -270)
        return newExifOrientedCGImage(image, rotateRight ? 6 : 8);
    if (r == 180 || r == -180)
        return newExifOrientedCGImage(image, 3);
    if (r == 270 || r == -90)
        return newExifOrientedCGImage(image, rotateRight ? 8 : 6);
    return {};
}

// --- Metadata ------------------------------------------------------------------------------------

int CGImageUtility::orientationOf(const QVariantMap& metadata)
{
    // A missing tag reads as 0, which is not an Exif orientation, so it can be told from a stored
    // 1.
    return metadata.value(ip::kOrientation, 0).toInt();
}

QVariantMap CGImageUtility::newOrientationMetadata(const QVariantMap& metadata, int orientation)
{
    QVariantMap result = metadata;
    result.insert(ip::kOrientation, orientation);
    // The orientation is held in two places that must agree, or readers of one and of the other
    // would show the picture differently. A missing TIFF dictionary is not created for it.
    if (result.contains(ip::kTIFFDictionary)) {
        QVariantMap tiff = result.value(ip::kTIFFDictionary).toMap();
        tiff.insert(ip::kTIFFOrientation, orientation);
        result.insert(ip::kTIFFDictionary, tiff);
    }
    return result;
}

QVariantMap CGImageUtility::removeOrientationMetadata(const QVariantMap& metadata)
{
    QVariantMap result = metadata;
    result.remove(ip::kOrientation);
    if (result.contains(ip::kTIFFDictionary)) {
        QVariantMap tiff = result.value(ip::kTIFFDictionary).toMap();
        tiff.remove(ip::kTIFFOrientation);
        result.insert(ip::kTIFFDictionary, tiff);
    }
    return result;
}

QVariantMap CGImageUtility::appMergedMetadata(const QVariantMap& metadata, bool removeOrientation)
{
    QVariantMap result;
    mergeDictionary(&result, removeOrientation ? removeOrientationMetadata(metadata) : metadata);
    const QString now = nowText();

    QVariantMap tiff = result.value(ip::kTIFFDictionary).toMap();
    const QVariantMap jfif = result.value(ip::kJFIFDictionary).toMap();
    // A picture without JFIF density may still name its resolution (a PNG's pHYs): that is
    // kept rather than replaced by 72, or a saved copy of a scan would read back at 72 dpi.
    auto ownResolution = [&result](const QString& key) {
        const double dpi = result.value(key).toDouble();
        return dpi > 0 ? QVariant(int(std::lround(dpi))) : QVariant(72);
    };
    // Maker, resolution and unit are filled in only when the source lacks them, while software and
    // date are overwritten each time.
    if (!tiff.contains(ip::kTIFFMake))
        tiff.insert(ip::kTIFFMake, QStringLiteral("Ralvo"));
    // The order of preference is the TIFF value, the JFIF density, the picture's own dpi rounded
    // to a whole number, and then 72. A dpi of 299.9994 becomes 300.
    if (!tiff.contains(ip::kTIFFXResolution))
        tiff.insert(ip::kTIFFXResolution, jfif.value(ip::kJFIFXDensity, ownResolution(ip::kDPIWidth)));
    if (!tiff.contains(ip::kTIFFYResolution))
        tiff.insert(ip::kTIFFYResolution, jfif.value(ip::kJFIFYDensity, ownResolution(ip::kDPIHeight)));
    if (!tiff.contains(ip::kTIFFResolutionUnit))
        tiff.insert(ip::kTIFFResolutionUnit, QVariant::fromValue(quint16(2)));
    tiff.insert(ip::kTIFFSoftware, QStringLiteral("Lumeno"));
    tiff.insert(ip::kTIFFDateTime, now);

    QVariantMap exif = result.value(ip::kExifDictionary).toMap();
    if (!exif.contains(ip::kExifVersion))
        exif.insert(ip::kExifVersion, QVariantList {2, 3});
    if (!exif.contains(ip::kExifDateTimeOriginal))
        exif.insert(ip::kExifDateTimeOriginal, now);
    if (!exif.contains(ip::kExifDateTimeDigitized))
        exif.insert(ip::kExifDateTimeDigitized, now);
    exif.insert(ip::kExifComponentsConfiguration, QVariant::fromValue(quint32(0x01020300)));
    if (!exif.contains(ip::kExifFlashPixVersion))
        exif.insert(ip::kExifFlashPixVersion, QVariantList {1, 0});
    // Overwrites what the source said: 1 is sRGB in Exif. It is also not the 65535 that
    // isAdobeRGBOfIFD0Handle requires, so a file written with it is not converted a second time on
    // loading.
    exif.insert(ip::kExifColorSpace, 1);

    // A null value tells the writer to leave the entry out.
    for (const QString& key : {ip::kTIFFWhitePoint, ip::kTIFFPrimaryChromaticities})
        if (tiff.contains(key))
            tiff.insert(key, QVariant());
    // A null QVariant is not a map, so mergeDictionary puts it in place of the original's whole
    // dictionary. If the key were merely removed, saveToOrgImgMetadata would bring the original's
    // entries back.
    for (const QString& key : {ip::kExifAuxDictionary, ip::kIPTCDictionary})
        if (result.contains(key))
            result.insert(key, QVariant());

    // toMap() returned copies, so the edited dictionaries take effect only once they are put back.
    result.insert(ip::kTIFFDictionary, tiff);
    result.insert(ip::kExifDictionary, exif);
    return result;
}

QVariantMap CGImageUtility::appMergedMetadataWithPath(const QString& path, bool removeOrientation)
{
    auto source = platform::ImageSource::open(path);
    // A path that cannot be opened still gives a full set of defaults, built from an empty map.
    return appMergedMetadata(source ? source->properties() : QVariantMap(), removeOrientation);
}

void CGImageUtility::mergeDictionary(QVariantMap* destination, const QVariantMap& source)
{
    if (!destination)
        return;
    for (auto it = source.cbegin(); it != source.cend(); ++it) {
        const QVariant& value = it.value();
        const auto existing = destination->constFind(it.key());
        if (value.typeId() == QMetaType::QVariantMap && existing != destination->cend()
            && existing->typeId() == QMetaType::QVariantMap) {
            // Dictionaries on both sides are merged entry by entry, with the source winning: {A:
            // {x: 1, y: 2}} merged with {A: {y: 3}} gives {A: {x: 1, y: 3}}. A plain value on
            // either side is replaced as a whole.
            QVariantMap merged = existing->toMap();
            mergeDictionary(&merged, value.toMap());
            destination->insert(it.key(), merged);
        } else {
            destination->insert(it.key(), value);
        }
    }
}

bool CGImageUtility::isSizeReplacementOrientationAtValue(int orientation)
{
    // These four contain a quarter turn, so width and height change places.
    return orientation >= 5 && orientation <= 8;
}

bool CGImageUtility::isSizeReplacementOrientation(const QVariantMap& metadata)
{
    return isSizeReplacementOrientationAtValue(orientationOf(metadata));
}

QSizeF CGImageUtility::getResolution(const QVariantMap& metadata)
{
    double x = metadata.value(ip::kDPIWidth).toDouble();
    double y = metadata.value(ip::kDPIHeight).toDouble();
    // A missing entry also arrives as 0, because an empty QVariant converts to that.
    if (x == 0)
        x = 72;
    if (y == 0)
        y = 72;
    // The resolution turns with the pixels: 300 x 150 dpi with orientation 6 is 150 x 300 as
    // shown.
    return isSizeReplacementOrientation(metadata) ? QSizeF(y, x) : QSizeF(x, y);
}

QSize CGImageUtility::imageSizeOfCGImage(const QImage& image, const QVariantMap& metadata)
{
    if (image.isNull())
        return {};
    return isSizeReplacementOrientation(metadata) ? image.size().transposed() : image.size();
}

QSize CGImageUtility::imageSizeAtPath(const QString& path)
{
    auto source = platform::ImageSource::open(path);
    // Failure is reported as 0 x 0 and not as the -1 x -1 of a default QSize, so callers must test
    // with isEmpty() and not isValid().
    if (!source || !source->size().isValid())
        return QSize(0, 0);
    // The data must decode; an eighth of the size proves it at a fraction of the cost (through
    // the load pipeline, which reduces a large progressive JPEG within the bound).
    const QSize stored = source->size();
    // A 4000 x 3000 picture is tried with a limit of 500. The limit is kept at 1 or more, since a
    // longest side below 8 would divide to 0.
    QVariantMap metadata;
    if (loadOpened(*source, &metadata, false, false, std::max(1, std::max(stored.width(), stored.height()) / 8), true)
            .isNull())
        return QSize(0, 0);
    return isSizeReplacementOrientation(metadata) ? stored.transposed() : stored;
}

// --- Colour --------------------------------------------------------------------------------------

bool CGImageUtility::isAdobeRGBAtPath(const QString& path)
{
    void* file = DCFWrapper::openFile(path);
    if (!file)
        return false;
    // Both handles start null so that the cleanup closes just what was opened, before the file the
    // handles came from.
    void* ifd0 = nullptr;
    void* exif = nullptr;
    bool result = false;
    if (DCFWrapper::tagOpenIFD(file, 0, &ifd0) && DCFWrapper::tagOpenIFD(file, -1, &exif))
        result = isAdobeRGBOfIFD0Handle(ifd0, exif);
    if (exif)
        DCFWrapper::tagCloseIFD(exif);
    if (ifd0)
        DCFWrapper::tagCloseIFD(ifd0);
    DCFWrapper::closeFile(file);
    return result;
}

bool CGImageUtility::isAdobeRGBOfIFD0Handle(void* ifd0Handle, void* exifHandle)
{
    if (!ifd0Handle || !exifHandle)
        return false;
    // Each tag must be present with exactly this count and these values, as stored.
    auto read = [](void* ifd, unsigned tag, int type, uint32_t count, QByteArray* value) {
        DCFWTagEntry entry;
        // Reset so that an entry the lookup did not fill in cannot pass the tag comparison.
        entry.setTag(0);
        if (!DCFWrapper::getValueWithTag(ifd, tag, &entry, value) || entry.tag() != tag)
            return false;
        // A negative type accepts any type. The size test protects the reads that follow, since
        // the count in the entry does not prove how many bytes were delivered.
        return (type < 0 || entry.type() == type) && entry.count() == count
            && value->size() >= qsizetype(count) * DCFWrapper::dataSizeWithTagType(entry.type());
    };
    auto rationalsAre = [&](void* ifd, unsigned tag, std::initializer_list<uint32_t> values) {
        QByteArray value;
        if (!read(ifd, tag, 5, uint32_t(values.size() / 2), &value))
            return false;
        // Sixteen slots cover the longest list used below, twelve numbers for six rationals; a
        // longer list would need a larger array.
        uint32_t stored[16] = {};
        std::memcpy(stored, value.constData(), values.size() * 4);
        size_t i = 0;
        // Numerators and denominators are compared separately, so an equal fraction in other
        // terms, such as 3130/10000 for 313/1000, does not match.
        for (uint32_t v : values)
            if (stored[i++] != v)
                return false;
        return true;
    };

    QByteArray value;
    if (!read(exifHandle, 0x9000, -1, 4, &value))
        return false;
    int version = 0;
    // The Exif version is four ASCII digits: 0221 becomes 221 and 0230 becomes 230. A byte that is
    // not a digit ends the test.
    for (int i = 0; i < 4; ++i) {
        if (value[i] < '0' || value[i] > '9')
            return false;
        version = version * 10 + (value[i] - '0');
    }
    if (version < 221 || version > 299)
        return false;

    value.clear();
    if (!read(exifHandle, 0xA001, 3, 1, &value))
        return false;
    quint16 colorSpace = 0;
    std::memcpy(&colorSpace, value.constData(), 2);
    // In Exif 65535 means uncalibrated and names no space, so white point, primaries, gamma and
    // luminance coefficients below have to settle it together.
    if (colorSpace != 65535)
        return false;

    return rationalsAre(ifd0Handle, 0x013E, {313, 1000, 329, 1000})
        && rationalsAre(ifd0Handle, 0x013F, {64, 100, 33, 100, 21, 100, 71, 100, 15, 100, 6, 100})
        && rationalsAre(exifHandle, 0xA500, {22, 10})
        && rationalsAre(ifd0Handle, 0x0211, {299, 1000, 587, 1000, 114, 1000});
}

QImage CGImageUtility::newSRGBConvertedCGImage(const QImage& image)
{
    ByteLayout layout {};
    if (image.isNull() || !byteLayoutOf(image.format(), &layout))
        return {};
    if (!imagememory::probe(qint64(image.bytesPerLine()) * image.height()))
        return {};
    // A deep copy, so the caller's picture keeps its pixels.
    QImage result = image.copy();
    if (result.isNull())
        return {};
    const SRGBTables& t = srgbTables();
    for (int y = 0; y < result.height(); ++y) {
        uchar* p = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x, p += layout.stride) {
            const int r = t.linear[p[layout.r]];
            const int g = t.linear[p[layout.g]];
            const int b = t.linear[p[layout.b]];
            // The coefficients of a row add up to about 4 x 16384, so the shift by 14 takes the
            // 0..1024 scale to about 0..4096. White (1024 three times) gives 4093, 4097 and 4095
            // before clamping and still encodes to 255. The clamp keeps the table index valid:
            // pure green gives -1631 for red, which becomes 0, and 4096 for green, one past the
            // last entry, which becomes 4095.
            const int r2 = std::clamp((91606 * r - 26096 * g - 7 * b) >> 14, 0, 4095);
            const int g2 = std::clamp((26 * r + 65536 * g) >> 14, 0, 4095);
            const int b2 = std::clamp((7 * r - 2811 * g + 68334 * b) >> 14, 0, 4095);
            p[layout.r] = t.encode[r2];
            p[layout.g] = t.encode[g2];
            p[layout.b] = t.encode[b2];
        }
    }
    // The old profile has to go, or a colour-managed reader would apply it to values that are
    // already sRGB.
    result.setColorSpace(QColorSpace());
    return result;
}

QImage CGImageUtility::newColorSpaceConvertedCGImage(const QImage& image, const CGColorSpace& colorSpace)
{
    // The pixels are shared until the relabelling detaches them, so the caller's image keeps its
    // own label.
    QImage result = image;
    return relabelColorSpace(&result, colorSpace) ? result : QImage();
}

bool CGImageUtility::relabelColorSpace(QImage* image, const CGColorSpace& colorSpace)
{
    if (image->isNull() || componentsOf(*image) != colorSpace.numberOfComponents())
        return false;
    // The palette is resolved into 32-bit pixels first, with an alpha channel only if the palette
    // had one. The component count above must be taken before this, because a grey palette would
    // count as three components afterwards.
    if (image->format() == QImage::Format_Indexed8)
        *image = image->convertToFormat(image->hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image->setColorSpace(colorSpace.colorSpace());
    return true;
}

QImage CGImageUtility::newColorSpaceConvertedCGImage(const QImage& image, const QString& colorSpaceName)
{
    const auto space = CGColorSpace::withName(colorSpaceName);
    return space ? newColorSpaceConvertedCGImage(image, *space) : QImage();
}

// --- Bits per component --------------------------------------------------------------------------

bool CGImageUtility::checkImageBitsPerPixel(const QString& path)
{
    // Loads the whole picture just to learn its decoded format. Formats with an alpha channel,
    // RGBA64 among them, give false.
    const QImage image = newCGImageAtPath(path, nullptr);
    switch (image.format()) {
    case QImage::Format_RGBX64:
    case QImage::Format_RGBX16FPx4:
        return true;  // 48 bits of colour per pixel
    case QImage::Format_Grayscale16:
        return true;
    default:
        return false;
    }
}

bool CGImageUtility::convert48bitTo24bit(const QString& path, FileError* err)
{
    QImage image = newCGImageAtPath(path, nullptr, false, true, kNoSizeLimit);
    if (image.isNull())
        return false;
    // Grey stays a single component, and the rest goes to 8 bits per component in RGBA.
    image = newDepthConvertedCGImage(image, componentsOf(image) == 1 ? kDepth40 : kDepth32);
    if (image.isNull())
        return false;
    auto source = platform::ImageSource::open(path);
    QString type = source ? source->typeIdentifier() : QString();
    if (type.isEmpty())
        type = ip::kTypeTIFF;
    // The new bytes exist in full before the file is touched, so a failed encoding leaves the
    // original in place.
    const QByteArray data = newEncodedData(image, type, {}, err);
    if (data.isEmpty())
        return false;
    int e = 0;
    if (!imagefilewriter::replace(path, data, imagefilewriter::kKeepMode, &e)) {
        setErr(err, FileUtility::errorCodeOfErrno(e));
        return false;
    }
    return true;
}

// --- Saving --------------------------------------------------------------------------------------

QByteArray CGImageUtility::newEncodedData(const QImage& image, const QString& fileType, const QVariantMap& property,
                                          FileError*)
{
    if (image.isNull())
        return {};
    QImage source = image;
    // Pictures with floating-point components go out at 8 bits per component.
    switch (source.format()) {
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        source = newDepthConvertedCGImage(source, kDepth32);
        break;
    // Integer formats, the 16-bit ones included, go to the encoder as they are.
    default:
        break;
    }
    return platform::ImageDestination::encode(source, fileType, property);
}

// The last step of the savers below. err is filled in when the folder cannot be made or the file
// cannot be written; a failed encoding returns false and leaves err as it was. The folder is made
// before encoding, so it can remain after a failure.
bool CGImageUtility::saveTo(const QImage& image, const QString& filepath, const QString& fileType,
                            const QVariantMap& property, FileError* err)
{
    if (image.isNull() || filepath.isEmpty())
        return false;
    const QString folder = QFileInfo(filepath).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        int code = 0;
        if (!FileUtility::createDirectoryAtPath(folder, true, {}, &code)) {
            setErr(err, code);
            return false;
        }
    }
    const QByteArray data = newEncodedData(image, fileType, property, err);
    if (data.isEmpty())
        return false;
    int e = 0;
    if (!imagefilewriter::replace(filepath, data, imagefilewriter::kUserFileMode, &e)) {
        setErr(err, FileUtility::errorCodeOfErrno(e));
        return false;
    }
    return true;
}

bool CGImageUtility::saveToOrgImgMetadata(const QImage& image, const QString& filepath, const QString& fileType,
                                          const QVariantMap& metadata, const QVariantMap* orgImgMetadata,
                                          FileError* err)
{
    QVariantMap properties = orgImgMetadata ? *orgImgMetadata : QVariantMap();
    QImage picture = image;
    const int original = orgImgMetadata ? orientationOf(*orgImgMetadata) : 0;
    // With an original orientation of 6 the pixels are turned by 8, and a viewer applying the tag
    // turns them back. An orientation given in metadata describes the pixels as passed in, so
    // nothing is turned then.
    if (!metadata.contains(ip::kOrientation) && original != 0) {
        // The saved pixels are turned back so that the original's orientation tag, which
        // stays, shows them the right way up.
        const QImage turned = newExifOrientedCGImage(picture, inverseOrientation(original));
        if (!turned.isNull())
            picture = turned;
    }
    mergeDictionary(&properties, metadata);
    if (orgImgMetadata) {
        const QSize size = isSizeReplacementOrientationAtValue(original) ? picture.size().transposed() : picture.size();
        // Done after the merge, so the sizes replace those from metadata as well as the
        // original's. Only entries that already exist are changed.
        if (properties.contains(ip::kPixelWidth))
            properties.insert(ip::kPixelWidth, size.width());
        if (properties.contains(ip::kPixelHeight))
            properties.insert(ip::kPixelHeight, size.height());
        QVariantMap exif = properties.value(ip::kExifDictionary).toMap();
        if (exif.contains(ip::kExifPixelXDimension) || exif.contains(ip::kExifPixelYDimension)) {
            if (exif.contains(ip::kExifPixelXDimension))
                exif.insert(ip::kExifPixelXDimension, size.width());
            if (exif.contains(ip::kExifPixelYDimension))
                exif.insert(ip::kExifPixelYDimension, size.height());
            properties.insert(ip::kExifDictionary, exif);
        }
    }
    return saveTo(picture, filepath, fileType, properties, err);
}

bool CGImageUtility::saveToOriginalPath(const QImage& image, const QString& filepath, const QString& fileType,
                                        const QVariantMap& metadata, const QString& originalPath, FileError* err)
{
    auto source = originalPath.isEmpty() ? nullptr : platform::ImageSource::open(originalPath);
    const QVariantMap original = source ? source->properties() : QVariantMap();
    // Without a readable original a null pointer goes on, which skips both the turning and the
    // size entries.
    return saveToOrgImgMetadata(image, filepath, fileType, metadata, source ? &original : nullptr, err);
}

bool CGImageUtility::saveToJPEG(const QImage& image, const QString& filepath, double quality, FileError* err)
{
    return saveTo(image, filepath, ip::kTypeJPEG, {{ip::kLossyCompressionQuality, quality}}, err);
}

bool CGImageUtility::saveToJPEG(const QImage& image, const QString& filepath, const QVariantMap& metadata,
                                const QString& originalPath, double quality, FileError* err)
{
    QVariantMap withQuality = metadata;
    // The quality travels as a top-level entry beside the metadata and replaces one that is
    // already there.
    withQuality.insert(ip::kLossyCompressionQuality, quality);
    return saveToJPEG(image, filepath, withQuality, originalPath, err);
}

bool CGImageUtility::saveToJPEG(const QImage& image, const QString& filepath, const QVariantMap& metadata,
                                const QString& originalPath, FileError* err)
{
    return saveToOriginalPath(image, filepath, ip::kTypeJPEG, metadata, originalPath, err);
}

bool CGImageUtility::saveToPNG(const QImage& image, const QString& filepath, FileError* err)
{
    return saveTo(image, filepath, ip::kTypePNG, {}, err);
}

bool CGImageUtility::saveToTIFF(const QImage& image, const QString& filepath, FileError* err)
{
    return saveTo(image, filepath, ip::kTypeTIFF, {}, err);
}

// --- The image container -------------------------------------------------------------------------

quint8 CGImageUtility::tsxRestoredByte(quint8 stored)
{
    // Gives callers the same substitution that newCGImageFromTSX applies.
    return tsxTable(stored);
}

QString CGImageUtility::temporaryPathForTSX(const QString& path, const QString& extension)
{
    const QString folder = platform::TemporaryFolder::path();
    if (folder.isEmpty())
        return {};
    // Hashing the absolute path gives one fixed name per container, so removeTemporaryFileWithTSX
    // finds the file again without any record being kept, and containers of the same name in
    // different folders do not collide.
    const QByteArray key = QCryptographicHash::hash(QFileInfo(path).absoluteFilePath().toUtf8(),
                                                    QCryptographicHash::Sha1).toHex();
    return folder + QStringLiteral("/tsx-") + QString::fromLatin1(key) + QLatin1Char('.') + extension;
}

QImage CGImageUtility::newCGImageFromTSX(const QString& path)
{
    if (QFileInfo(path).suffix().toLower() != QLatin1String("tsx"))
        return {};
    const auto file = platform::RegularFile::open(path);
    if (!file || file->size() < 48 || file->size() > imagememory::kMaxBufferBytes)
        return {};
    QByteArray data = file->readAll();
    // The read can deliver less than the size seen at opening, and the fields below are indexed
    // without checks of their own.
    if (data.size() < 48)
        return {};
    const quint32 offset = be32(data, 4);
    // Widened to 64 bits because an offset close to 4294967295 would wrap around when 16 is added
    // and pass the test.
    if (offset == 0 || qint64(offset) + 16 > data.size())
        return {};
    const int kind = (quint8(data[44]) << 8) | quint8(data[45]);
    // Only the first 16 bytes of the embedded picture are substituted; the rest is stored plainly.
    for (qsizetype i = offset; i < qsizetype(offset) + 16; ++i)
        data[i] = char(tsxTable(quint8(data[i])));
    const QImage picture = platform::PictureReader::readImage(data.sliced(offset), path);
    if (picture.isNull())
        return {};
    QString target;
    bool written = false;
    // The kind picks the temporary format: 2 gives PNG and 1 gives JPEG at quality 1.0. Another
    // value ends in null, even though the picture was decoded.
    if (kind == 2) {
        target = temporaryPathForTSX(path, QStringLiteral("png"));
        written = !target.isEmpty() && saveToPNG(picture, target, nullptr);
    } else if (kind == 1) {
        target = temporaryPathForTSX(path, QStringLiteral("jpg"));
        written = !target.isEmpty() && saveToJPEG(picture, target, 1.0, nullptr);
    }
    if (!written)
        return {};
    // Loaded again from the temporary file so that it passes through the normal pipeline. The file
    // stays on disk until removeTemporaryFileWithTSX is called with the container's path.
    return newCGImageAtPath(target, nullptr);
}

void CGImageUtility::removeTemporaryFileWithTSX(const QString& path)
{
    if (QFileInfo(path).suffix().toLower() != QLatin1String("tsx"))
        return;
    const QString jpg = temporaryPathForTSX(path, QStringLiteral("jpg"));
    const QString png = temporaryPathForTSX(path, QStringLiteral("png"));
    // At most one file goes per call, and the JPEG is looked for first. An empty path means that
    // there is no temporary folder and is passed over.
    if (!jpg.isEmpty() && QFile::exists(jpg))
        QFile::remove(jpg);
    else if (!png.isEmpty() && QFile::exists(png))
        QFile::remove(png);
}

// --- Rectangles ----------------------------------------------------------------------------------

QRectF CGImageUtility::exifOrientedRect(const QRectF& r, int orientation, double W, double H)
{
    // Moves a rectangle along with the pixels that newExifOrientedCGImage turns, with the origin
    // at the bottom left and W x H the size before turning.
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    switch (orientation) {
    case 2:
        return QRectF(W - x - w, y, w, h);
    case 3:
        return QRectF(W - x - w, H - y - h, w, h);
    case 4:
        return QRectF(x, H - y - h, w, h);
    case 5:
        return QRectF(H - y - h, W - x - w, h, w);
    case 6:
        // In a 400 x 300 picture the rectangle at (10, 20) of size 50 x 30 moves to (20, 340) with
        // size 30 x 50.
        return QRectF(y, W - x - w, h, w);
    case 7:
        return QRectF(y, x, h, w);
    case 8:
        return QRectF(H - y - h, x, h, w);
    default:
        return r;
    }
}

QRectF CGImageUtility::exifOrientedRect(const QRectF& rect, const QVariantMap& metadata, double width, double height)
{
    return exifOrientedRect(rect, orientationOf(metadata), width, height);
}

QRectF CGImageUtility::reverseExifOrientedRect(const QRectF& rect, int orientation, double width, double height)
{
    // width and height are the same unturned size that the forward call takes. After a quarter
    // turn the picture is height x width, so they are swapped here: the example above, (20, 340)
    // of size 30 x 50, goes through orientation 8 with 300 x 400 and returns to (10, 20) of size
    // 50 x 30.
    if (isSizeReplacementOrientationAtValue(orientation))
        return exifOrientedRect(rect, inverseOrientation(orientation), height, width);
    return exifOrientedRect(rect, inverseOrientation(orientation), width, height);
}

QRectF CGImageUtility::reverseExifOrientedRect(const QRectF& rect, const QVariantMap& metadata, double width,
                                               double height)
{
    return reverseExifOrientedRect(rect, orientationOf(metadata), width, height);
}
