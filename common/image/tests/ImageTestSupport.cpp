/*
 * Builds byte-exact inputs for the image tests, and helps check what comes out. A list of tags
 * goes through makeTiff, which has writeDirectory lay out IFD0 and, if wanted, the EXIF directory;
 * app1Segment wraps such a block and makeJpeg inserts the segment into an encoded picture. Tag
 * values stay in host order until they are written, so the tag builders need not know the file's
 * byte order. The functions keep no state between calls.
 */
#include "ImageTestSupport.h"

#include <QBuffer>
#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <algorithm>
#include <cstring>

namespace imagetest {

Tag Tag::shortValue(uint16_t tag, uint16_t v)
{
    return {tag, 3, 1, QByteArray(reinterpret_cast<const char*>(&v), 2)};
}

Tag Tag::longValue(uint16_t tag, uint32_t v)
{
    return {tag, 4, 1, QByteArray(reinterpret_cast<const char*>(&v), 4)};
}

// The added NUL is part of the count: "Model X" gives 8 bytes and a count of 8.
Tag Tag::ascii(uint16_t tag, const QByteArray& text)
{
    QByteArray bytes = text;
    bytes.append('\0');
    return {tag, 2, uint32_t(bytes.size()), bytes};
}

Tag Tag::undefined(uint16_t tag, const QByteArray& bytes)
{
    return {tag, 7, uint32_t(bytes.size()), bytes};
}

// Two numbers make one rational, so the count is half the list: twelve numbers give count 6 and 48
// bytes. The list must therefore hold whole pairs.
Tag Tag::rationals(uint16_t tag, std::initializer_list<uint32_t> values)
{
    QByteArray bytes;
    for (uint32_t v : values)
        bytes.append(reinterpret_cast<const char*>(&v), 4);
    return {tag, 5, uint32_t(values.size() / 2), bytes};
}

namespace {

void put16(QByteArray& b, qsizetype at, uint16_t v, bool le)
{
    b[at] = char(le ? v : v >> 8);
    b[at + 1] = char(le ? v >> 8 : v);
}

// Byte i, counted from the lowest, goes to at + i, or to at + 3 - i for big-endian. The four bytes
// must already exist in the buffer.
void put32(QByteArray& b, qsizetype at, uint32_t v, bool le)
{
    for (int i = 0; i < 4; ++i)
        b[at + (le ? i : 3 - i)] = char(v >> (8 * i));
}

// Types outside the listed cases count as single bytes, so text and undefined data are not
// swapped.
int unitSize(uint16_t type)
{
    switch (type) {
    case 3:
    case 8:
        return 2;
    case 4:
    case 9:
    case 11:
        return 4;
    case 5:
    case 10:
    case 12:
        return 8;
    default:
        return 1;
    }
}

// The value bytes in the file's order: numbers swapped unit by unit.
QByteArray ordered(const Tag& tag, bool le)
{
    QByteArray bytes = tag.value;
    // A rational is two four-byte numbers. Reversing all eight bytes at once would also exchange
    // numerator and denominator.
    const int unit = tag.type == 5 || tag.type == 10 ? 4 : unitSize(tag.type);
    if (!le && unit > 1)
        for (qsizetype i = 0; i + unit <= bytes.size(); i += unit)
            std::reverse(bytes.begin() + i, bytes.begin() + i + unit);
    return bytes;
}

// Writes a directory at `at` and its long values after it; answers the end.
qsizetype writeDirectory(QByteArray& b, qsizetype at, QList<Tag> tags, bool le)
{
    // TIFF wants entries in ascending tag order. The list is a copy, so the caller's order stays
    // as it was.
    std::sort(tags.begin(), tags.end(), [](const Tag& x, const Tag& y) { return x.tag < y.tag; });
    const qsizetype entries = 2 + 12 * tags.size();
    // Long values start behind the count, the entries and the four-byte link: six entries at 8
    // give 8 + 74 + 4 = 86.
    qsizetype data = at + entries + 4;
    if (b.size() < data)
        b.resize(data, '\0');
    put16(b, at, uint16_t(tags.size()), le);
    for (int i = 0; i < tags.size(); ++i) {
        const Tag& t = tags[i];
        const qsizetype e = at + 2 + 12 * i;
        put16(b, e, t.tag, le);
        put16(b, e + 2, t.type, le);
        put32(b, e + 4, t.count, le);
        const QByteArray v = ordered(t, le);
        // Up to four bytes sit in the entry itself, left-aligned and padded with zeros; a longer
        // value leaves its offset there.
        if (v.size() <= 4) {
            for (int k = 0; k < 4; ++k)
                b[e + 8 + k] = k < v.size() ? v[k] : '\0';
        } else {
            put32(b, e + 8, uint32_t(data), le);
            if (b.size() < data + v.size())
                b.resize(data + v.size(), '\0');
            std::memcpy(b.data() + data, v.constData(), size_t(v.size()));
            data += v.size();
            // Keeps values on even offsets: 17 bytes at 86 end at 103, so the next value starts at
            // 104.
            if (data & 1)
                b.resize(++data, '\0');
        }
    }
    put32(b, at + entries, 0, le);
    return data;
}

} // namespace

QByteArray makeTiff(const TiffLayout& layout)
{
    const bool le = layout.littleEndian;
    QByteArray b(8, '\0');
    b[0] = b[1] = le ? 'I' : 'M';
    put16(b, 2, 42, le);
    put32(b, 4, layout.ifd0Offset, le);
    b.resize(std::max<qsizetype>(8, layout.ifd0Offset), '\0');
    QList<Tag> ifd0 = layout.ifd0;
    if (!layout.exif.isEmpty())
        ifd0 << Tag::longValue(0x8769, 0);  // patched below
    qsizetype end = writeDirectory(b, layout.ifd0Offset, ifd0, le);
    // The EXIF position depends on how much room IFD0's values took, so the pointer can only be
    // filled in now.
    if (!layout.exif.isEmpty()) {
        const qsizetype exifAt = end + layout.exifGap;
        b.resize(exifAt, '\0');
        // Find the pointer entry and set it.
        const uint16_t count = uint16_t(le ? (uint8_t(b[layout.ifd0Offset]) | (uint8_t(b[layout.ifd0Offset + 1]) << 8))
                                           : ((uint8_t(b[layout.ifd0Offset]) << 8) | uint8_t(b[layout.ifd0Offset + 1])));
        // Sorting may have moved the pointer away from the end of the list, so it is looked up by
        // its tag.
        for (int i = 0; i < count; ++i) {
            const qsizetype e = layout.ifd0Offset + 2 + 12 * i;
            const uint16_t tag = uint16_t(le ? (uint8_t(b[e]) | (uint8_t(b[e + 1]) << 8)) : ((uint8_t(b[e]) << 8) | uint8_t(b[e + 1])));
            if (tag == 0x8769)
                put32(b, e + 8, uint32_t(exifAt), le);
        }
        end = writeDirectory(b, exifAt, layout.exif, le);
    }
    b.resize(end);
    b.append(layout.trailer);
    return b;
}

// The length counts itself but not the marker: 274 TIFF bytes make a segment of 284 and a length
// of 282. It is big-endian whatever order the TIFF uses, and its two bytes allow at most 65527
// TIFF bytes.
QByteArray app1Segment(const QByteArray& tiff)
{
    QByteArray segment("\xFF\xE1\0\0Exif\0\0", 10);
    segment.append(tiff);
    const int length = int(segment.size() - 2);
    segment[2] = char(length >> 8);
    segment[3] = char(length);
    return segment;
}

QByteArray makeJpeg(const QImage& image, const QByteArray& tiff, bool keepApp0, int quality)
{
    QByteArray plain;
    QBuffer buffer(&plain);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    // Qt writes SOI, then the 16-byte JFIF APP0.
    const qsizetype app0Length = ((uint8_t(plain[4]) << 8) | uint8_t(plain[5])) + 2;
    const QByteArray app0 = plain.mid(2, app0Length);
    const QByteArray rest = plain.mid(2 + app0Length);
    QByteArray out = plain.left(2);
    if (keepApp0)
        out.append(app0);
    // An empty block adds no segment at all, not an empty one.
    if (!tiff.isEmpty())
        out.append(app1Segment(tiff));
    out.append(rest);
    return out;
}

// Numbers are numerator and denominator in turn: 313, 1000 is 0.313 and 22, 10 is 2.2.
TiffLayout adobeLayout(const QByteArray& exifVersion)
{
    TiffLayout layout;
    layout.ifd0 = {
        Tag::rationals(0x013E, {313, 1000, 329, 1000}),
        Tag::rationals(0x013F, {64, 100, 33, 100, 21, 100, 71, 100, 15, 100, 6, 100}),
        Tag::rationals(0x0211, {299, 1000, 587, 1000, 114, 1000}),
    };
    layout.exif = {
        Tag::undefined(0x9000, exifVersion),
        Tag::shortValue(0xA001, 65535),
        Tag::rationals(0xA500, {22, 10}),
    };
    return layout;
}

// Red rises from 0 to 255 across the width and green down the height. The divisor is at least 1,
// so a side of one pixel does not divide by zero.
QImage pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb((x * 255) / std::max(1, width - 1), (y * 255) / std::max(1, height - 1), 128);
    }
    return image;
}

// The tool prints an array with one object per file. A tool that cannot start, a timeout and
// unreadable output all end in an empty object, so callers cannot tell them apart.
QJsonObject exiftool(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("exiftool"), {QStringLiteral("-j"), QStringLiteral("-n"), QStringLiteral("-G1"), path});
    if (!process.waitForFinished(30000))
        return {};
    return QJsonDocument::fromJson(process.readAllStandardOutput()).array().at(0).toObject();
}

// The tolerance applies to each channel by itself, and alpha is ignored.
bool sameColour(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace imagetest
