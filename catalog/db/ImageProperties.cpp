#include "catalog/db/ImageProperties.h"

#include "codec/dcf/dcf.h"
#include "common/image/DCFWrapper.h"
#include "common/image/CGImageUtility.h"
#include "platform/core/RegularFile.h"
#include "platform/imageio/DecodeProbe.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace catalogmedia {

namespace {

constexpr int kPrimaryIfd = 0;
constexpr int kExifIfd = -1;
constexpr qint64 kMaxChunk = 1 << 20; // no metadata block is read beyond this
// The size pictures are shown at in the grids: the smallest decode a picture must allow.
constexpr int kThumbnailSide = 288;

Q_LOGGING_CATEGORY(lcProperties, "lumeno.catalog.properties")

quint16 be16(const uchar* p)
{
    return quint16((p[0] << 8) | p[1]);
}

quint32 be32(const uchar* p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

QByteArray tagValue(void* ifd, unsigned tag, DCFWTagEntry* entry = nullptr)
{
    DCFWTagEntry found;
    QByteArray value;
    if (!DCFWrapper::getValueWithTag(ifd, tag, &found, &value))
        return QByteArray();
    if (entry)
        *entry = found;
    return value;
}

// The first value of a SHORT or LONG tag (the wrapper hands values out in host order).
bool integerTag(void* ifd, unsigned tag, quint32* out)
{
    DCFWTagEntry entry;
    const QByteArray value = tagValue(ifd, tag, &entry);
    if (entry.type() == 3 && value.size() >= 2) {
        quint16 v;
        std::memcpy(&v, value.constData(), 2);
        *out = v;
        return true;
    }
    if (entry.type() == 4 && value.size() >= 4) {
        quint32 v;
        std::memcpy(&v, value.constData(), 4);
        *out = v;
        return true;
    }
    return false;
}

QString asciiText(const QByteArray& bytes)
{
    QByteArray b = bytes;
    const qsizetype nul = b.indexOf('\0');
    if (nul >= 0)
        b.truncate(nul);
    return QString::fromLatin1(b).trimmed();
}

// EXIF UserComment: an eight-byte character code, then the text.
QString userCommentText(const QByteArray& bytes, bool bigEndian)
{
    if (bytes.size() < 8)
        return QString();
    const QByteArray code = bytes.left(8);
    const QByteArray text = bytes.mid(8);
    QString value;
    if (code.startsWith("ASCII")) {
        value = asciiText(text);
    } else if (code.startsWith("UNICODE")) {
        QList<char16_t> units;
        for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
            const uchar a = uchar(text[i]), b = uchar(text[i + 1]);
            const char16_t u = bigEndian ? char16_t((a << 8) | b) : char16_t(a | (b << 8));
            if (u == 0)
                break;
            units.append(u);
        }
        value = QString::fromUtf16(units.constData(), units.size()).trimmed();
    } else if (code == QByteArray(8, '\0')) {
        value = QString::fromUtf8(text).remove(QChar(0)).trimmed();
    } else {
        return QString();
    }
    return value.isEmpty() ? QString() : value;
}

// IPTC IIM records: dataset 2:25 holds one keyword each.
void readIptc(const QByteArray& iim, ImageProperties* props)
{
    qsizetype i = 0;
    while (i + 5 <= iim.size()) {
        if (uchar(iim[i]) != 0x1C)
            break;
        const uchar record = uchar(iim[i + 1]);
        const uchar dataset = uchar(iim[i + 2]);
        const quint32 length = be16(reinterpret_cast<const uchar*>(iim.constData()) + i + 3);
        i += 5;
        if ((length & 0x8000) || qint64(i) + length > iim.size())
            break; // extended lengths are never used by keywords
        if (record == 2 && dataset == 25) {
            const QString keyword = QString::fromUtf8(iim.mid(i, length)).trimmed();
            if (!keyword.isEmpty())
                props->keywords.append(keyword);
            props->hasProperties = true;
        }
        i += length;
    }
}

// Photoshop image resources: resource 0x0404 is the IPTC block.
void readPhotoshopResources(const QByteArray& data, ImageProperties* props)
{
    qsizetype i = 0;
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    while (i + 12 <= data.size() && data.mid(i, 4) == "8BIM") {
        const quint16 id = be16(p + i + 4);
        i += 6;
        qsizetype nameField = 1 + p[i];
        nameField += nameField % 2;
        i += nameField;
        if (i + 4 > data.size())
            break;
        const quint32 size = be32(p + i);
        i += 4;
        if (qint64(i) + size > data.size())
            break;
        if (id == 0x0404)
            readIptc(data.mid(i, size), props);
        i += qsizetype(size) + qsizetype(size % 2);
    }
}

// The tags of an opened container (a file or a block of tag data).
void readTags(void* dcf, bool fromTiff, ImageProperties* props)
{
    uint16_t order = 0;
    dcfGetByteOrder(static_cast<dcfFile*>(dcf), &order);
    const bool bigEndian = order == 0x4D4D;
    void* primary = nullptr;
    if (DCFWrapper::tagOpenIFD(dcf, kPrimaryIfd, &primary) && primary) {
        quint32 v = 0;
        if (integerTag(primary, 274, &v) && v >= 1 && v <= 8) {
            props->orientation = int(v);
            props->hasProperties = true;
        }
        if (fromTiff) {
            DCFWTagEntry entry;
            const QByteArray extra = tagValue(primary, 338, &entry); // associated (1) or unassociated (2) alpha
            for (qsizetype i = 0; entry.type() == 3 && i + 2 <= extra.size(); i += 2) {
                quint16 s;
                std::memcpy(&s, extra.constData() + i, 2);
                props->hasAlpha = props->hasAlpha || s == 1 || s == 2;
            }
        }
        if (const QByteArray iptc = tagValue(primary, 33723); !iptc.isEmpty())
            readIptc(iptc, props);
        if (const QByteArray resources = tagValue(primary, 34377); !resources.isEmpty())
            readPhotoshopResources(resources, props);
        DCFWrapper::tagCloseIFD(primary);
    }
    void* exif = nullptr;
    if (DCFWrapper::tagOpenIFD(dcf, kExifIfd, &exif) && exif) {
        DCFWTagEntry entry;
        if (const QByteArray v = tagValue(exif, 0x9003); !v.isNull()) {
            props->dateTimeOriginal = asciiText(v);
            props->hasProperties = true;
        }
        if (const QByteArray v = tagValue(exif, 0x9004); !v.isNull()) {
            props->dateTimeDigitized = asciiText(v);
            props->hasProperties = true;
        }
        if (const QByteArray v = tagValue(exif, 0x9286); !v.isNull()) {
            props->userComment = userCommentText(v, bigEndian);
            props->hasProperties = true;
        }
        DCFWrapper::tagCloseIFD(exif);
    }
}

// The JPEG's Photoshop segment (APP13), where IPTC keywords live.
void readJpegResources(void* dcf, ImageProperties* props)
{
    auto* f = static_cast<dcfFile*>(dcf);
    uint32_t length = 0;
    if (dcfFindJPEGMarkerCode(f, 0, 0xFFED, &length) != COMPLIB_OK || length < 14 || length > kMaxChunk)
        return;
    QByteArray segment(qsizetype(length), '\0');
    uint32_t count = 0;
    if (dcfReadJPEGMarkerData(f, reinterpret_cast<uint8_t*>(segment.data()), length, &count) != COMPLIB_OK)
        return;
    segment.truncate(count);
    if (segment.startsWith(QByteArray("Photoshop 3.0\0", 14)))
        readPhotoshopResources(segment.mid(14), props);
}

// A PNG's EXIF block (chunk "eXIf", before the picture data), or none.
QByteArray pngExifBlock(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(8) != "\x89PNG\r\n\x1a\n")
        return QByteArray();
    for (int chunk = 0; chunk < 4096; ++chunk) {
        const QByteArray head = file.read(8);
        if (head.size() != 8)
            return QByteArray();
        const quint32 length = be32(reinterpret_cast<const uchar*>(head.constData()));
        const QByteArray type = head.mid(4);
        if (type == "IDAT" || type == "IEND" || length > kMaxChunk)
            return QByteArray();
        if (type == "eXIf") {
            const QByteArray body = file.read(length);
            return body.size() == qsizetype(length) ? body : QByteArray();
        }
        if (!file.seek(file.pos() + qint64(length) + 4))
            return QByteArray();
    }
    return QByteArray();
}

bool hasAlphaFormat(QImage::Format format)
{
    switch (format) {
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_ARGB8565_Premultiplied:
    case QImage::Format_ARGB6666_Premultiplied:
    case QImage::Format_ARGB8555_Premultiplied:
    case QImage::Format_ARGB4444_Premultiplied:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
    case QImage::Format_A2BGR30_Premultiplied:
    case QImage::Format_A2RGB30_Premultiplied:
    case QImage::Format_Alpha8:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_RGBA16FPx4:
    case QImage::Format_RGBA16FPx4_Premultiplied:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return true;
    default:
        return false;
    }
}

// A JPEG's bytes from its start through its first scan's header, read in one or a few reads
// (all the container reader and the picture's header need); empty when the file is not a
// JPEG, cannot be read, or its segments run past the limit before a scan. Opened without
// waiting and refused unless it is a regular file: a FIFO under a picture's name must not
// block.
QByteArray jpegHead(const QString& path, qint64* fileSize)
{
    *fileSize = -1;
    constexpr qint64 kFirstRead = 64 * 1024;
    constexpr qint64 kLimit = 4 * kMaxChunk;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    QByteArray head;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const qint64 size = qint64(st.st_size);
        *fileSize = size;
        qint64 have = 0;
        // Reads until `wanted` bytes (or the whole file) are there; false on a failed read.
        const auto readTo = [&](qint64 wanted) {
            wanted = std::min(size, wanted);
            if (wanted <= have)
                return true;
            head.resize(wanted);
            while (have < wanted) {
                const ssize_t got = ::pread(fd, head.data() + have, size_t(wanted - have), off_t(have));
                if (got < 0 && errno == EINTR)
                    continue;
                if (got <= 0)
                    return false;
                have += got;
            }
            return true;
        };
        bool found = false;
        if (readTo(kFirstRead) && have >= 4 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8) {
            // Segment by segment to the start of scan; standalone markers have no length.
            qint64 at = 2;
            for (;;) {
                if (!readTo(at + 4) || at + 4 > have || uchar(head[at]) != 0xFF)
                    break;
                const uchar code = uchar(head[at + 1]);
                if (code == 0xFF) {
                    ++at; // fill byte
                    continue;
                }
                if (code == 0x01 || (code >= 0xD0 && code <= 0xD8)) {
                    at += 2;
                    continue;
                }
                if (code == 0xD9)
                    break;
                const qint64 end = at + 2 + be16(reinterpret_cast<const uchar*>(head.constData()) + at + 2);
                if (end > kLimit || !readTo(end + 2) || end > have)
                    break;
                if (code == 0xDA) {
                    found = true;
                    head.truncate(std::min(have, end + 2));
                    break;
                }
                at = end;
            }
        }
        if (!found)
            head.clear();
    }
    ::close(fd);
    return head;
}

// The container opened on a JPEG's head in memory (`head` must outlive it), else on the file.
void* openContainer(const QString& path, const QByteArray& head)
{
    if (head.isEmpty())
        return DCFWrapper::openFile(path);
    dcfFile* file = nullptr;
    // Lenient, as DCFWrapper opens files: an EXIF file opens even when IFD0 lacks the EXIF pointer.
    if (dcfOpenFileOnMemory(reinterpret_cast<const uint8_t*>(head.constData()), uint64_t(head.size()), DCF_FLAG_LENIENT,
                            &file)
        != COMPLIB_OK)
        return nullptr;
    return file;
}

// What the container gives of a picture; `tiff`, its ExtraSamples' alpha and a damaged
// directory are told for the header reader that may follow.
struct ContainerRead {
    ImageProperties props;
    bool tiff = false;
    bool tiffAlpha = false;
    bool malformed = false;
};

ContainerRead readContainer(const QString& path, const QByteArray& head)
{
    ContainerRead read;
    ImageProperties& props = read.props;
    if (void* dcf = openContainer(path, head)) {
        int format = -1;
        DCFWrapper::getFileFormat(dcf, &format);
        read.tiff = format == DCF_FORMAT_TIFF || format == DCF_FORMAT_EXIF_TIFF;
        int32_t width = 0, height = 0;
        const uint32_t sized = dcfGetImageSize(static_cast<dcfFile*>(dcf), &width, &height, 0);
        if (sized == COMPLIB_OK && width > 0 && height > 0) {
            props.width = width;
            props.height = height;
            props.decodable = true;
        }
        readTags(dcf, read.tiff, &props);
        read.tiffAlpha = props.hasAlpha;
        if (!read.tiff)
            readJpegResources(dcf, &props);
        DCFWrapper::closeFile(dcf);
        read.malformed = read.tiff && sized == COMPLIB_E_MALFORMED;
    }
    return read;
}

// Whether a decode within the image layer's bound can show the picture at a thumbnail's
// size (Qt's readers, or our codec for a large progressive JPEG): a header that declares more
// than the file holds, or a picture that only gigabytes decode, is not registered as one.
bool showable(const QString& path, const QByteArray& head, qint64 fileSize)
{
    QString why;
    bool fits = false;
    if (!head.isEmpty()) {
        QBuffer buffer;
        buffer.setData(head);
        buffer.open(QIODevice::ReadOnly);
        fits = CGImageUtility::isDecodableWithinBound(platform::DecodeProbe::read(&buffer, path, fileSize), kThumbnailSide, &why);
    } else {
        fits = CGImageUtility::isDecodableWithinBound(path, kThumbnailSide, &why);
    }
    if (!fits)
        qCInfo(lcProperties).noquote() << why;
    return fits;
}

ImageProperties readImagePropertiesOf(const QString& path, const QByteArray& head)
{
    ContainerRead read = readContainer(path, head);
    if (!read.props.decodable && !head.isEmpty())
        read = readContainer(path, QByteArray());
    if (read.props.decodable)
        return read.props;
    // A directory the codec finds damaged (a size its strips cannot hold) is not asked of
    // another reader, which would take the size as it stands.
    if (read.malformed)
        return ImageProperties();
    const bool tiff = read.tiff;
    const bool tiffAlpha = read.tiffAlpha;
    ImageProperties props;
    // Formats without the container, and TIFF layouts the codec does not read (five samples
    // and more): the header through Qt, and a PNG's EXIF block.
    const auto file = platform::RegularFile::open(path);
    if (!file)
        return ImageProperties();
    QImageReader reader(file.get());
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return ImageProperties();
    // Its data must be able to hold the pixels at a bit each, coded as tightly as the fax
    // codings code a blank page.
    if (tiff && double(size.width()) * double(size.height()) > double(file->size()) * 8 * 65536)
        return ImageProperties();
    props = ImageProperties();
    props.width = size.width();
    props.height = size.height();
    // Qt gives a TIFF of extra samples (CMYK and a fifth, 200 samples) a format with alpha
    // whatever they hold: the file's ExtraSamples say whether one is alpha.
    props.hasAlpha = tiff ? tiffAlpha : hasAlphaFormat(reader.imageFormat());
    props.decodable = true;
    const QByteArray exif = pngExifBlock(path);
    if (!exif.isEmpty()) {
        if (void* block = DCFWrapper::openTagData(exif.constData(), exif, 0)) {
            readTags(block, false, &props);
            DCFWrapper::closeFile(block);
        }
    }
    return props;
}

} // namespace

ImageProperties readImageProperties(const QString& path)
{
    // A JPEG's metadata and header from its head, read at once: through the file, the
    // container and the picture's header each opened it and read it in small steps, most of
    // the registration's reading. Anything the head does not give is read from the file.
    qint64 fileSize = -1;
    const QByteArray head = jpegHead(path, &fileSize);
    ImageProperties props = readImagePropertiesOf(path, head);
    if (props.decodable && !showable(path, head, fileSize))
        return ImageProperties();
    return props;
}

PictureRefusal pictureRefusal(const QString& path)
{
    const platform::DecodeProbe probe = platform::DecodeProbe::readFile(path);
    if (probe.damaged())
        return PictureRefusal::Damaged;
    if (probe.format().isEmpty() || CGImageUtility::isDecodableWithinBound(probe, kThumbnailSide))
        return PictureRefusal::None;
    return PictureRefusal::TooLarge;
}

} // namespace catalogmedia
