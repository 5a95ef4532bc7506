/*
 * Opening a picture checks it and records its format, type, size, image count and pixel format;
 * later queries combine that record with fresh reads of the file. No handle is kept, so
 * properties(), jpegQuality() and decode() go back to the stored path, and a file changed after
 * open() can disagree with what was recorded. Properties are layered: the metadata dictionary
 * first, then the values taken from the image reader and from raw JPEG or PNG header bytes. A
 * decode passes the probe's judgement before the reader produces pixels.
 */
#include "platform/imageio/ImageSource.h"

#include "platform/jpegscan/JpgScanCount.h"
#include "platform/imageio/ImageMetadata.h"
#include "platform/imageio/JpegEighthStream.h"
#include "platform/imageio/ImageProperties.h"

#include "platform/core/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace ip = imageprops;

namespace {

// Big-endian, as JPEG and PNG store their numbers. There is no bounds check: the caller must have
// made sure that i and i + 1 lie inside b. The quint8 casts keep a byte of 0x80 or more from being
// sign-extended where char is signed.
quint16 be16(const QByteArray& b, qsizetype i)
{
    return quint16((quint8(b[i]) << 8) | quint8(b[i + 1]));
}

quint32 be32(const QByteArray& b, qsizetype i)
{
    return (quint32(be16(b, i)) << 16) | be16(b, i + 2);
}

// The JFIF header of a JPEG's first segment, when it has one.
QVariantMap jfifOf(const QByteArray& head)
{
    // The 20 bytes are the start marker (2), the APP0 marker (2) and a segment of at least 16, so
    // the fixed offsets read below, up to 17, are in range. The explicit length of 5 makes the
    // terminating zero part of the identifier compared.
    if (head.size() < 20 || quint8(head[0]) != 0xFF || quint8(head[1]) != 0xD8 || quint8(head[2]) != 0xFF
        || quint8(head[3]) != 0xE0 || be16(head, 4) < 16 || head.mid(6, 5) != QByteArray("JFIF\0", 5))
        return {};
    QVariantMap jfif;
    jfif.insert(ip::kJFIFVersion, QVariantList {int(quint8(head[11])), int(quint8(head[12]))});
    jfif.insert(ip::kJFIFDensityUnit, int(quint8(head[13])));
    jfif.insert(ip::kJFIFXDensity, int(be16(head, 14)));
    jfif.insert(ip::kJFIFYDensity, int(be16(head, 16)));
    return jfif;
}

// The luminance table of the JPEG standard's example, in the zig-zag order of the file.
constexpr int kStandardLuminance[64] = {
    16, 11, 12, 14, 12, 10, 16, 14, 13, 14, 18, 17, 16, 19, 24, 40, 26, 24, 22, 22, 24, 49,
    35, 37, 29, 40, 58, 51, 61, 60, 57, 51, 56, 55, 64, 72, 92, 78, 64, 68, 87, 69, 55, 56,
    80, 109, 81, 87, 95, 98, 103, 104, 103, 62, 77, 113, 121, 112, 100, 120, 92, 101, 103, 99,
};

// The first table of the file's DQT segments (read only up to the scan), or false.
bool luminanceTable(QFile& file, int table[64])
{
    // The read position must be at the start of the file, and the table comes out in the file's
    // zig-zag order, matching kStandardLuminance. When false is returned, table must not be used.
    uchar b[4];
    if (file.read(reinterpret_cast<char*>(b), 2) != 2 || b[0] != 0xFF || b[1] != 0xD8)
        return false;
    for (int segments = 0; segments < 256; ++segments) {
        if (file.read(reinterpret_cast<char*>(b), 4) != 4 || b[0] != 0xFF)
            return false;
        const int marker = b[1];
        // A segment's length counts its own two bytes, hence the minimum of 2 here and the length
        // - 2 wherever the body is skipped or read.
        const qint64 length = (qint64(b[2]) << 8) | b[3];
        if (marker == 0xDA || marker == 0xD9 || length < 2)
            return false;
        if (marker != 0xDB) {
            if (!file.seek(file.pos() + length - 2))
                return false;
            continue;
        }
        const QByteArray body = file.read(length - 2);
        // One DQT segment can hold several tables, each led by a byte with the precision in its
        // high half and the id in its low half. For example, 0x01 is table 1 with 8-bit entries,
        // so 1 + 64 bytes are stepped over to reach the next. A body cut short by the end of the
        // file fails the size check.
        for (qsizetype at = 0; at < body.size();) {
            const int precision = quint8(body[at]) >> 4, id = quint8(body[at]) & 0x0F;
            const qsizetype size = precision ? 128 : 64;
            if (at + 1 + size > body.size())
                return false;
            // Table 0 is taken as the luminance table, by the usual convention of JPEG writers.
            if (id == 0) {
                for (int i = 0; i < 64; ++i)
                    table[i] = precision ? int(be16(body, at + 1 + 2 * i)) : int(quint8(body[at + 1 + i]));
                return true;
            }
            at += 1 + size;
        }
    }
    return false;
}

// Pixels per metre of a PNG's pHYs chunk, found among the chunks before the image data.
bool pngDensity(const QByteArray& head, double* xdpi, double* ydpi)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!head.startsWith(signature))
        return false;
    qsizetype at = 8;
    while (at + 8 <= head.size()) {
        const quint32 length = be32(head, at);
        const QByteArray type = head.mid(at + 4, 4);
        if (type == "IDAT" || type == "IEND")
            return false;
        // The chunk's data begins at + 8, after length and type: four bytes for x, four for y and
        // the unit at + 16. Unit 1 is the metre, so 3780 pixels per metre become 3780 * 0.0254 =
        // 96.012 dpi.
        if (type == "pHYs" && length == 9 && at + 8 + 9 <= head.size()) {
            if (quint8(head[at + 16]) != 1)
                return false;  // aspect ratio only
            *xdpi = be32(head, at + 8) * 0.0254;
            *ydpi = be32(head, at + 12) * 0.0254;
            return true;
        }
        // This bounds the step below: at grows by no more than the size of head plus 12. The 12
        // bytes are the chunk's length, type and checksum, which length doesn't count.
        if (length > quint32(head.size()))
            return false;
        at += 12 + qsizetype(length);
    }
    return false;
}

// Files read whole for the eighth's stream; larger ones are left to the reader.
constexpr qint64 kMaxEighthFile = qint64(64) << 20;

// Indexed8 isn't listed, so properties() reports a palette picture as RGB even where decode()
// finds only greys in it and returns a grey image.
bool isGrey(QImage::Format f)
{
    return f == QImage::Format_Grayscale8 || f == QImage::Format_Grayscale16 || f == QImage::Format_Mono
        || f == QImage::Format_MonoLSB || f == QImage::Format_Alpha8;
}

int bitsPerComponent(QImage::Format f)
{
    switch (f) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    case QImage::Format_Grayscale16:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_RGBX16FPx4:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
        return 16;
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return 32;
    default:
        return 8;
    }
}

} // namespace

// Unlisted formats get a generated identifier, such as "webp" to "public.webp".
// formatOfTypeIdentifier() doesn't turn those back but answers an empty array, so the two
// functions are inverses just for the five named types.
QString ImageSource::typeIdentifierOfFormat(const QByteArray& format)
{
    const QByteArray f = format.toLower();
    if (f == "jpeg" || f == "jpg")
        return ip::kTypeJPEG;
    if (f == "png")
        return ip::kTypePNG;
    if (f == "tiff" || f == "tif")
        return ip::kTypeTIFF;
    if (f == "gif")
        return ip::kTypeGIF;
    if (f == "bmp")
        return ip::kTypeBMP;
    return f.isEmpty() ? QString() : QStringLiteral("public.") + QString::fromLatin1(f);
}

QByteArray ImageSource::formatOfTypeIdentifier(const QString& type)
{
    if (type == ip::kTypeJPEG)
        return "jpeg";
    if (type == ip::kTypePNG)
        return "png";
    if (type == ip::kTypeTIFF)
        return "tiff";
    if (type == ip::kTypeGIF)
        return "gif";
    if (type == ip::kTypeBMP)
        return "bmp";
    return {};
}

std::unique_ptr<ImageSource> ImageSource::open(const QString& path)
{
    const std::unique_ptr<QFile> file = RegularFile::open(path);
    if (!file)
        return nullptr;
    // Before any reader has read a byte.
    DecodeProbe probe = DecodeProbe::read(file.get(), path);
    // The file is refused whatever allows() answers, so its result is dropped.
    if (probe.damaged()) {
        probe.allows();
        return nullptr;
    }
    QImageReader reader(file.get());
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return nullptr;
    // A reader that refused the header (a lossless or 12-bit JPEG) tells no size, and its
    // pixel format is then whatever its memory held.
    const QSize size = reader.size();
    // The size is demanded just of readers that claim to support it. Others may pass with an
    // invalid size, which properties() then leaves out.
    if (reader.supportsOption(QImageIOHandler::Size) && (!size.isValid() || size.isEmpty()))
        return nullptr;
    // The constructor is private, so std::make_unique couldn't reach it.
    std::unique_ptr<ImageSource> source(new ImageSource);
    source->m_path = path;
    source->m_format = reader.format();
    source->m_type = typeIdentifierOfFormat(source->m_format);
    // A reader may report 0 when it can't tell the number of images; a readable file counts as
    // having at least one.
    source->m_count = qMax(1, reader.imageCount());
    source->m_size = size;
    source->m_probe = std::move(probe);
    const QImage::Format pixelFormat = reader.imageFormat();
    // A value outside the enumeration becomes Format_Invalid, which makes properties() omit depth,
    // colour model and alpha instead of deriving them from a meaningless number.
    source->m_pixelFormat = pixelFormat > QImage::Format_Invalid && pixelFormat < QImage::NImageFormats
        ? pixelFormat
        : QImage::Format_Invalid;
    return source;
}

QVariantMap ImageSource::properties() const
{
    QVariantMap props = ImageMetadata::read(m_path);
    // Inserting after the metadata was read replaces equal keys, so the size the reader found wins
    // over one the metadata may claim.
    if (m_size.isValid()) {
        props.insert(ip::kPixelWidth, m_size.width());
        props.insert(ip::kPixelHeight, m_size.height());
    }
    if (m_pixelFormat != QImage::Format_Invalid) {
        props.insert(ip::kDepth, bitsPerComponent(m_pixelFormat));
        props.insert(ip::kColorModel, isGrey(m_pixelFormat) ? ip::kColorModelGray : ip::kColorModelRGB);
        props.insert(ip::kHasAlpha,
                     QImage::toPixelFormat(m_pixelFormat).alphaUsage() == QPixelFormat::UsesAlpha);
    }

    // If the file can't be opened now, head stays empty and the header parsers find nothing; the
    // recorded values are still returned.
    QByteArray head;
    if (const auto file = RegularFile::open(m_path))
        head = file->read(1 << 20);
    const QVariantMap jfif = m_type == ip::kTypeJPEG ? jfifOf(head) : QVariantMap();
    if (!jfif.isEmpty())
        props.insert(ip::kJFIFDictionary, jfif);

    double xdpi = 0, ydpi = 0;
    const QVariantMap tiff = props.value(ip::kTIFFDictionary).toMap();
    // The first source that applies decides: TIFF tags, then a JFIF density with a real unit, then
    // PNG. Unit 3 is the centimetre and a missing unit counts as 2, the inch; 118 per centimetre
    // becomes 118 * 2.54 = 299.72 dpi. JFIF numbers its units differently: 1 is the inch, 2 the
    // centimetre, and 0 gives just an aspect ratio.
    if (tiff.contains(ip::kTIFFXResolution) && tiff.contains(ip::kTIFFYResolution)) {
        const double perCentimetre = tiff.value(ip::kTIFFResolutionUnit, 2).toInt() == 3 ? 2.54 : 1.0;
        xdpi = tiff.value(ip::kTIFFXResolution).toDouble() * perCentimetre;
        ydpi = tiff.value(ip::kTIFFYResolution).toDouble() * perCentimetre;
    } else if (!jfif.isEmpty() && jfif.value(ip::kJFIFDensityUnit).toInt() != 0) {
        const double perCentimetre = jfif.value(ip::kJFIFDensityUnit).toInt() == 2 ? 2.54 : 1.0;
        xdpi = jfif.value(ip::kJFIFXDensity).toDouble() * perCentimetre;
        ydpi = jfif.value(ip::kJFIFYDensity).toDouble() * perCentimetre;
    } else if (m_type == ip::kTypePNG) {
        pngDensity(head, &xdpi, &ydpi);
    }
    if (xdpi > 0 && ydpi > 0) {
        props.insert(ip::kDPIWidth, xdpi);
        props.insert(ip::kDPIHeight, ydpi);
    }
    return props;
}

int ImageSource::jpegQuality() const
{
    if (m_type != ip::kTypeJPEG)
        return 0;
    const auto file = RegularFile::open(m_path);
    int table[64];
    if (!file || !luminanceTable(*file, table))
        return 0;
    // The writers scale the example table by 5000 / q below 50 and by 200 - 2q above.
    int best = 0;
    qint64 bestDistance = -1;
    // Each candidate table is rebuilt in integer arithmetic and compared entry by entry. At q = 75
    // the scale is 50, so the first entry, 16, becomes (16 * 50 + 50) / 100 = 8. The clamp keeps
    // entries in the 8-bit range; at q = 100 the scale is 0 and each one becomes 1.
    for (int q = 1; q <= 100; ++q) {
        const int scale = q < 50 ? 5000 / q : 200 - 2 * q;
        qint64 distance = 0;
        for (int i = 0; i < 64; ++i)
            distance += std::abs(std::clamp((kStandardLuminance[i] * scale + 50) / 100, 1, 255) - table[i]);
        // With <= a tie goes to the higher quality.
        if (bestDistance < 0 || distance <= bestDistance) {
            bestDistance = distance;
            best = q;
        }
    }
    return best;
}

QImage ImageSource::decode(const QSize& scaledSize) const
{
    const auto file = RegularFile::open(m_path);
    if (!file)
        return {};
    // A JPEG read at an eighth is read whole once: when it is progressive, its DC scans give
    // the same picture. One of more scans than a decoder takes is given whole, to be refused.
    const bool atEighth = m_type == ip::kTypeJPEG && scaledSize.isValid() && file->size() <= kMaxEighthFile
        && jpegReadsAtEighth(m_size.width(), m_size.height(), scaledSize.width(), scaledSize.height());
    QByteArray whole, eighth;
    if (atEighth) {
        whole = file->readAll();
        if (DecodeProbe::countJpegScans(whole) <= kJpgMaxScans)
            eighth = jpegEighthStream(whole);
    }
    // The buffer refers to whole or eighth without copying, so both arrays must stay unchanged and
    // outlive the reader. An empty eighth, whether from too many scans or from no stream being
    // made, falls back to the whole file's bytes.
    QBuffer buffer(eighth.isEmpty() ? &whole : &eighth);
    QIODevice* device = file.get();
    if (!whole.isEmpty() && buffer.open(QIODevice::ReadOnly))
        device = &buffer;
    // What the reader is given is what is judged (its scans counted in it).
    if (!m_probe.allows(scaledSize, DecodeProbe::Decoder::Reader, device))
        return {};
    QImageReader reader(device, m_format);
    // Orientation is left for the caller to apply, as properties() still reports it.
    reader.setAutoTransform(false);
    if (scaledSize.isValid() && !scaledSize.isEmpty())
        reader.setScaledSize(scaledSize);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Callers thus needn't handle colour tables or packed bits; other formats pass through
    // unchanged, 16-bit ones included.
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        if (image.allGray())
            image = image.convertToFormat(QImage::Format_Grayscale8);
        else
            image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        break;
    default:
        break;
    }
    return image;
}

} // namespace platform
