/*
 * Prepares pictures and EXIF data for the correction engine and saves the result. Pictures are
 * loaded or taken over, brought to 8-bit RGB and passed to bitmapOf, which makes the pixel buffer
 * and a separately allocated header. EXIF data is cut out of a JPEG as it stands, or rebuilt from
 * a TIFF: each directory is measured, copied into a scratch block and has its offsets shifted to
 * its new place, with MendraExifWork carrying notes between the passes. Measuring must come first,
 * because the copies rely on its range checks.
 */
#include "common/image/MendraUtility.h"

#include "common/image/CGImageUtility.h"
#include "common/image/ImageMemory.h"
#include "platform/imageio/ImageProperties.h"
#include "platform/mendra/BitmapInfoHeader.h"
#include "platform/core/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <new>

namespace ip = platform::imageprops;

namespace {

// `le` is the byte order of the file, not of the machine: the bytes 12 34 (hex) give 0x3412 when
// it is true and 0x1234 when it is false.
uint16_t get16(const uint8_t* p, bool le)
{
    return le ? uint16_t(p[0] | (p[1] << 8)) : uint16_t((p[0] << 8) | p[1]);
}

uint32_t get32(const uint8_t* p, bool le)
{
    return le ? uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24)
              : (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Works byte by byte, so `p` needs no alignment, which matters for directory entries at arbitrary
// offsets.
void put32(uint8_t* p, uint32_t v, bool le)
{
    for (int i = 0; i < 4; ++i)
        p[le ? i : 3 - i] = uint8_t(v >> (8 * i));
}

void fillHeader(BITMAPINFOHEADER* h, const QImage& rep)
{
    *h = {};
    h->biSize = 40;
    h->biWidth = rep.width();
    // A negative height marks a bitmap stored from the top row down, which is how QImage keeps its
    // rows; a positive one would show the picture upside down.
    h->biHeight = -rep.height();
    h->biPlanes = 1;
    h->biBitCount = uint16_t(rep.depth());
    h->biCompression = 0;
    // Counts the padding of each row to a multiple of four bytes, which QImage and the bitmap
    // format share: 5 pixels of 24 bits take 15 bytes, padded to 16, so 10 rows give 160.
    h->biSizeImage = uint32_t(qint64(rep.height()) * rep.bytesPerLine());
}

// The bitmap the engine reads: 8-bit red, green, blue (and alpha when the picture has one)
// in a buffer of its own.
QImage bitmapOf(const QImage& image, BITMAPINFOHEADER** ppBMPIH, uchar** ppDIBData)
{
    if (image.isNull())
        return {};
    // Four bytes per pixel is the larger of the two formats below, so the probe covers either.
    if (!imagememory::probe(qint64(image.width()) * image.height() * 4))
        return {};
    QImage rep = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_RGBA8888_Premultiplied)
                                         : image.convertToFormat(QImage::Format_RGB888);
    if (rep.isNull())
        return {};
    // A conversion to the format the picture already has returns shared pixels; detaching gives
    // the engine a buffer it can write without changing the source.
    rep.detach();
    // Allocated only once the pixels exist, so a failed conversion leaves no header to free. The
    // caller owns it.
    if (ppBMPIH) {
        *ppBMPIH = new (std::nothrow) BITMAPINFOHEADER;
        if (!*ppBMPIH)
            return {};
        fillHeader(*ppBMPIH, rep);
    }
    // Must follow the detach, which may move the pixels. Returning `rep` does not copy them, so
    // the pointer stays good in the caller's picture.
    if (ppDIBData)
        *ppDIBData = rep.bits();
    return rep;
}

// Null metadata answers false, which sends the picture through the depth conversion.
bool isEightBitRGB(const QVariantMap* metadata)
{
    return metadata && metadata->value(ip::kColorModel).toString() == ip::kColorModelRGB
        && metadata->value(ip::kDepth).toInt() == 8;
}

} // namespace

bool MendraUtility::isJpegFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName().toLower();
    return name.endsWith(QLatin1String(".jpg")) || name.endsWith(QLatin1String(".jpeg"));
}

bool MendraUtility::isTiffFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName().toLower();
    return name.endsWith(QLatin1String(".tif")) || name.endsWith(QLatin1String(".tiff"));
}

// The getters' codes are dropped here: an unreadable file and one without EXIF data both give an
// empty array.
QByteArray MendraUtility::app1AtPath(const QString& path)
{
    QByteArray app1;
    if (isJpegFile(path))
        getExifInfoFromJpegFile(path, &app1);
    else if (isTiffFile(path))
        getExifInfoFromTiffFile(path, &app1);
    return app1;
}

int MendraUtility::getExifInfoFromJpegFile(const QString& path, QByteArray* app1)
{
    const auto opened = app1 ? platform::RegularFile::open(path) : nullptr;
    if (!opened)
        return 0;
    QFile& file = *opened;
    // Start marker, first segment's marker and its length, with two bytes to spare.
    const QByteArray head = file.read(8);
    if (head.size() < 8)
        return 0;
    auto byte = [](const QByteArray& b, qsizetype i) { return quint8(b[i]); };
    if (byte(head, 0) != 0xFF || byte(head, 1) != 0xD8)
        return 0;
    qint64 at = 2;  // where the APP1 marker must be
    quint16 marker = quint16((byte(head, 2) << 8) | byte(head, 3));
    quint16 length = quint16((byte(head, 4) << 8) | byte(head, 5));
    // An APP0 segment may stand before APP1 and is stepped over. Its length field sits at offset 4
    // and counts itself, so a length of 16 puts the next marker at 4 + 16 = 20. An APP1 segment
    // further back is not looked for.
    if (marker == 0xFFE0) {
        if (length == 0)
            return 0;
        at = 4 + qint64(length);
        if (!file.seek(at))
            return 0;
        const QByteArray next = file.read(4);
        if (next.size() < 4)
            return 0;
        marker = quint16((byte(next, 0) << 8) | byte(next, 1));
        length = quint16((byte(next, 2) << 8) | byte(next, 3));
    }
    if (marker != 0xFFE1 || length < 2)
        return 0;
    // The segment runs from its marker through its last byte: length + 2 bytes.
    if (!file.seek(at))
        return 0;
    const QByteArray segment = file.read(qint64(length) + 2);
    // A file that ends inside the segment leaves `app1` as the caller passed it.
    if (segment.size() != qsizetype(length) + 2)
        return 0;
    *app1 = segment;
    return 0;
}

int MendraUtility::getExifInfoFromTiffFile(const QString& path, QByteArray* app1)
{
    const auto opened = platform::RegularFile::open(path);
    if (!opened)
        return 2;
    QFile& file = *opened;
    // A file above the cap gets the same answer as a failed allocation.
    if (file.size() > imagememory::kMaxBufferBytes)
        return 1;
    QByteArray data;
    try {
        data = file.readAll();
    } catch (const std::bad_alloc&) {
        return 1;
    }
    if (data.size() != file.size())
        return 2;
    return makeTiffExifAPP1(data, app1);
}

// Bytes per value of a TIFF field type; 0 for an unknown type, which the directory pass then
// counts as one byte.
int MendraUtility::sizeOfType(int type)
{
    switch (type) {
    case 1:  // BYTE
    case 2:  // ASCII
    case 6:  // SBYTE
    case 7:  // UNDEFINED
        return 1;
    case 3:  // SHORT
    case 8:  // SSHORT
        return 2;
    case 4:   // LONG
    case 9:   // SLONG
    case 11:  // FLOAT
        return 4;
    case 5:   // RATIONAL
    case 10:  // SRATIONAL
    case 12:  // DOUBLE
        return 8;
    default:
        return 0;
    }
}

void MendraUtility::convWORD_LB(uint16_t* value)
{
    if (value)
        *value = uint16_t((*value >> 8) | (*value << 8));
}

void MendraUtility::convDWORD_LB(uint32_t* value)
{
    if (value)
        *value = (*value >> 24) | ((*value >> 8) & 0xFF00u) | ((*value << 8) & 0xFF0000u) | (*value << 24);
}

// Value offsets count from the start of the TIFF data, not from the directory. When measuring,
// `data` is the whole source; when moving, it is a copied block with its directory at 0, and
// `amount` is how far the block moved down (negative for up). A moving pass answers just the size
// of entries and link, so its callers only compare it with 0.
qint64 MendraUtility::getSizeOrChangeOffsetIFD(uint8_t* data, qint64 length, qint64 directoryOffset, qint64 amount,
                                               bool le, MendraExifWork* work, bool getSize)
{
    if (!data || !work || directoryOffset < 0 || directoryOffset + 2 > length)
        return 0;
    uint8_t* dir = data + directoryOffset;
    const qint64 available = length - directoryOffset;
    const qint64 count = get16(dir, le);
    const qint64 entryArea = 2 + 12 * count;
    // The four bytes are the link to the next directory: 10 entries need 2 + 120 + 4 = 126 bytes.
    if (entryArea + 4 > available)
        return 0;
    qint64 size = 12 * count + 6;
    if (getSize)
        work->entryArea = entryArea;
    for (qint64 i = 0; i < count; ++i) {
        uint8_t* entry = dir + 2 + 12 * i;
        const uint16_t tag = get16(entry, le);
        const int typeSize = sizeOfType(get16(entry + 2, le));
        // Computed in 64 bits, since the count read from the file can be close to 2^32 and is
        // multiplied by up to 8.
        const qint64 dataSize = qint64(typeSize ? typeSize : 1) * qint64(get32(entry + 4, le));
        const uint32_t value = get32(entry + 8, le);
        // The position is noted relative to the directory, so it also fits the copied block, where
        // the pointer is later rewritten.
        if (getSize && tag == kExifPointerTag) {
            work->exifOffset = value;
            work->exifPointerValueAt = 2 + 12 * i + 8;
        }
        // Values of up to four bytes lie in the entry itself; there is no offset to check or move.
        // This also leaves the EXIF pointer untouched by the moving pass.
        if (dataSize <= 4)
            continue;
        if (getSize) {
            // The values must lie after the directory's entries and link, inside the data.
            const qint64 start = qint64(value) - directoryOffset;
            const qint64 end = start + dataSize;
            if (start < entryArea + 4 || end > available)
                return 0;
            // The block reaches to the furthest value, so gaps between values are copied along and
            // distances inside it stay the same.
            size = std::max(size, end);
        } else {
            // With a directory moved from 1000 to 8, `amount` is 992 and an offset of 1200 becomes
            // 208, still 200 bytes past the directory.
            const qint64 moved = qint64(value) - amount;
            if (moved < 0 || moved > qint64(UINT32_MAX))
                return 0;
            put32(entry + 8, uint32_t(moved), le);
        }
    }
    return size;
}

// Lays out the segment as marker and length (4 bytes), EXIF identifier (6), TIFF header (8),
// primary block and EXIF block. `app1` is cleared first and set only at the very end, so each
// earlier return leaves it empty.
int MendraUtility::makeTiffExifAPP1(const QByteArray& tiff, QByteArray* app1)
{
    if (app1)
        app1->clear();
    if (tiff.isEmpty() || !app1)
        return 2;
    if (tiff.size() < 8 || (tiff[0] != 'I' && tiff[0] != 'M'))
        return 0;
    const bool le = tiff[0] == 'I';
    // A private copy: the passes read it and never write into the caller's bytes.
    QByteArray source = tiff;
    auto* data = reinterpret_cast<uint8_t*>(source.data());
    const qint64 length = source.size();
    MendraExifWork work;

    const qint64 primaryOffset = get32(data + 4, le);
    const qint64 primarySize = getSizeOrChangeOffsetIFD(data, length, primaryOffset, 0, le, &work, true);
    // Keeps the block within what a segment can hold and, with that, inside the 65536-byte scratch
    // buffer it is copied to.
    if (primarySize == 0 || primarySize + 8 > 65535)
        return 0;
    // Taken out now because measuring the EXIF directory writes to the same `work`.
    const qint64 primaryEntryArea = work.entryArea;
    const qint64 exifOffset = work.exifOffset;
    const qint64 pointerAt = work.exifPointerValueAt;

    std::memcpy(work.header, data, 4);
    // The primary directory now follows the 8-byte header directly.
    put32(work.header + 4, 8, le);
    std::memcpy(work.primary.data(), data + primaryOffset, size_t(primarySize));
    put32(work.primary.data() + primaryEntryArea, 0, le);  // later directories are dropped
    if (primaryOffset != 8
        && getSizeOrChangeOffsetIFD(work.primary.data(), primarySize, 0, primaryOffset - 8, le, &work, false) == 0)
        return 0;

    qint64 exifSize = 0;
    if (exifOffset >= 0) {
        exifSize = getSizeOrChangeOffsetIFD(data, length, exifOffset, 0, le, &work, true);
        if (exifSize == 0 || exifSize > 65535)
            return 0;
        std::memcpy(work.exif.data(), data + exifOffset, size_t(exifSize));
        const qint64 newPlace = 8 + primarySize;
        // The EXIF block goes right behind the primary one: with a primary size of 200 it starts
        // at 208, so a directory from 1000 has its offsets lowered by 792. If it already lay
        // there, its offsets and the pointer are right as they are.
        if (newPlace != exifOffset) {
            if (getSizeOrChangeOffsetIFD(work.exif.data(), exifSize, 0, exifOffset - newPlace, le, &work, false) == 0)
                return 0;
            put32(work.primary.data() + pointerAt, uint32_t(newPlace), le);
        }
    }

    const qint64 total = 18 + primarySize + exifSize;
    if (total > 65535)
        return 0;
    QByteArray block;
    try {
        block.resize(total);
    } catch (const std::bad_alloc&) {
        return 1;
    }
    auto* out = reinterpret_cast<uint8_t*>(block.data());
    out[0] = 0xFF;
    out[1] = 0xE1;
    // The length is big-endian whatever the TIFF's order and leaves out the two marker bytes: a
    // total of 518 is written as 516, bytes 02 04.
    out[2] = uint8_t((total - 2) >> 8);
    out[3] = uint8_t(total - 2);
    std::memcpy(out + 4, "Exif\0\0", 6);
    // Offsets in both blocks count from here, which puts the primary block at 8.
    std::memcpy(out + 10, work.header, 8);
    std::memcpy(out + 18, work.primary.data(), size_t(primarySize));
    if (exifSize > 0)
        std::memcpy(out + 18 + primarySize, work.exif.data(), size_t(exifSize));
    *app1 = block;
    return 0;
}

QImage MendraUtility::newNSImageWithBitmapInfoHeader(const QString& path, BITMAPINFOHEADER** ppBMPIH,
                                                     uchar** ppDIBData, int width, int height,
                                                     QVariantMap* outMetadata)
{
    // Cleared before anything can fail, so a null picture comes with null pointers and empty
    // metadata.
    if (ppBMPIH)
        *ppBMPIH = nullptr;
    if (ppDIBData)
        *ppDIBData = nullptr;
    if (outMetadata)
        outMetadata->clear();
    QVariantMap metadata;
    // The larger side serves as a single limit: 800 by 600 passes 800. If either is 0, no limit is
    // passed.
    QImage image = width != 0 && height != 0
        ? CGImageUtility::newCGImageAtPath(path, &metadata, true, std::max(width, height))
        : CGImageUtility::newCGImageAtPath(path, &metadata);
    if (image.isNull())
        return {};
    if (!isEightBitRGB(&metadata)) {
        image = CGImageUtility::newDepthConvertedCGImage(image, CGImageUtility::kDepth32);
        if (image.isNull())
            return {};
    }
    QImage rep = bitmapOf(image, ppBMPIH, ppDIBData);
    if (!rep.isNull() && outMetadata)
        *outMetadata = metadata;
    return rep;
}

QImage MendraUtility::newNSImageWithBitmapInfoHeader(const QString& path, BITMAPINFOHEADER** ppBMPIH,
                                                     uchar** ppDIBData, int width, int height)
{
    return newNSImageWithBitmapInfoHeader(path, ppBMPIH, ppDIBData, width, height, nullptr);
}

QImage MendraUtility::newNSImageWithBitmapInfoHeaderFromCGImage(const QImage& source, const QVariantMap* metadata,
                                                                BITMAPINFOHEADER** ppBMPIH, uchar** ppDIBData,
                                                                int, int)
{
    if (ppBMPIH)
        *ppBMPIH = nullptr;
    if (ppDIBData)
        *ppDIBData = nullptr;
    QImage image = source;
    if (image.isNull())
        return {};
    // If orienting fails, the picture goes on as it was given.
    if (metadata) {
        const QImage oriented = CGImageUtility::newMetadataReflectedCGImage(image, *metadata);
        if (!oriented.isNull())
            image = oriented;
    }
    if (!isEightBitRGB(metadata)) {
        image = CGImageUtility::newDepthConvertedCGImage(image, CGImageUtility::kDepth32);
        if (image.isNull())
            return {};
    }
    return bitmapOf(image, ppBMPIH, ppDIBData);
}

// Pairs with the `new` in bitmapOf; null is allowed.
void MendraUtility::releaseBitmapInfoHeader(BITMAPINFOHEADER* header)
{
    delete header;
}

// `err` may be null. It stays untouched for a null picture, an empty path or a file type that is
// not handled, so false does not imply that it was filled.
bool MendraUtility::saveImage(const QImage& image, const QString& path, const QVariantMap& metaData,
                              const QVariantMap* orgImgMetadata, FileError* err)
{
    if (image.isNull() || path.isEmpty())
        return false;
    const QString folder = QFileInfo(path).absolutePath();
    int code = 0;
    if (!QFileInfo(folder).isDir() && !FileUtility::createDirectoryAtPath(folder, true, {}, &code)) {
        if (err) {
            err->domain = QLatin1String(FileError::kPOSIXDomain);
            err->code = code;
        }
        return false;
    }
    QString type;
    if (FileUtility::isJpgFile(path))
        type = ip::kTypeJPEG;
    else if (FileUtility::isTifFile(path))
        type = ip::kTypeTIFF;
    else if (FileUtility::isPngFile(path))
        type = ip::kTypePNG;
    else
        return false;
    return CGImageUtility::saveToOrgImgMetadata(image, path, type, metaData, orgImgMetadata, err);
}

bool MendraUtility::saveImage(const QImage& image, const QString& path, const QVariantMap& metaData,
                              const QVariantMap* orgImgMetadata)
{
    return saveImage(image, path, metaData, orgImgMetadata, nullptr);
}
