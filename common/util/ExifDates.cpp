/*
 * Pulls two date strings out of the EXIF data at the start of a JPEG or TIFF file. read() loads at
 * most the first 512 KB, tiffBlock() finds the TIFF structure inside them, and Tiff follows it
 * from the header to the first directory, from there to the EXIF directory and on to the two tags.
 * Offsets in the file count from the start of the TIFF block and are checked against its length
 * before use. Tiff only views the bytes, so the buffer has to outlive it. Any failure on the way
 * gives null strings.
 */
#include "common/util/ExifDates.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cstdint>

namespace exifdates {

namespace {

// EXIF data sits at the start of a file; more than this is never read.
constexpr qint64 kReadLimit = 512 * 1024;
// A directory that claims more entries than this is taken as damaged and not searched.
constexpr int kMaxEntries = 1024;

class Tiff {
public:
    explicit Tiff(QByteArrayView data)
        : m_data(data)
    {
    }

    // Must succeed before anything else is read, because it sets the byte order that u16() and
    // u32() use, here already for the 42 that marks a TIFF header.
    bool header()
    {
        if (m_data.size() < 8)
            return false;
        if (m_data[0] == 'I' && m_data[1] == 'I')
            m_little = true;
        else if (m_data[0] == 'M' && m_data[1] == 'M')
            m_little = false;
        else
            return false;
        return u16(2) == 42;
    }

    quint32 firstIfd() const { return u32(4); }

    // The value of the tag in the directory at `ifd`: its type, count and value offset.
    bool find(quint32 ifd, quint16 tag, quint16* type, quint32* count, quint32* valueAt) const
    {
        // The entry count is checked first and then the whole table, 12 bytes an entry, so the
        // loop stays within the data. The value's own place is not checked here; that is left to
        // the caller.
        if (!inside(ifd, 2))
            return false;
        const int entries = u16(ifd);
        if (entries > kMaxEntries || !inside(ifd + 2, quint64(entries) * 12))
            return false;
        for (int i = 0; i < entries; ++i) {
            const quint32 entry = ifd + 2 + quint32(i) * 12;
            if (u16(entry) != tag)
                continue;
            *type = u16(entry + 2);
            *count = u32(entry + 4);
            *valueAt = *count <= 4 ? entry + 8 : u32(entry + 8);
            return true;
        }
        return false;
    }

    QString ascii(quint32 ifd, quint16 tag) const
    {
        // Type 2 is ASCII, one byte a character, so the count is also the length in bytes, and up
        // to 4 of them fit in the entry itself. A stored terminator and what follows it are cut
        // off.
        quint16 type = 0;
        quint32 count = 0;
        quint32 at = 0;
        if (!find(ifd, tag, &type, &count, &at) || type != 2 || count == 0 || count > 256 || !inside(at, count))
            return {};
        QByteArray text(m_data.data() + at, qsizetype(count));
        const qsizetype nul = text.indexOf('\0');
        if (nul >= 0)
            text.truncate(nul);
        return QString::fromLatin1(text);
    }

    quint32 pointer(quint32 ifd, quint16 tag) const
    {
        // Takes a single LONG (4) or IFD (13), which always sits in the entry itself. 0 can stand
        // for "none" because offset 0 is the TIFF header and never a directory.
        quint16 type = 0;
        quint32 count = 0;
        quint32 at = 0;
        if (!find(ifd, tag, &type, &count, &at) || count != 1 || (type != 4 && type != 13))
            return 0;
        return u32(at);
    }

private:
    // The sum is made in 64 bits, so a large 32-bit offset cannot wrap round and appear to fit.
    bool inside(quint64 offset, quint64 length) const { return offset + length <= quint64(m_data.size()); }
    quint16 u16(quint32 at) const
    {
        if (!inside(at, 2))
            return 0;
        const auto* p = reinterpret_cast<const uint8_t*>(m_data.data() + at);
        return m_little ? quint16(p[0] | p[1] << 8) : quint16(p[0] << 8 | p[1]);
    }
    quint32 u32(quint32 at) const
    {
        if (!inside(at, 4))
            return 0;
        const auto* p = reinterpret_cast<const uint8_t*>(m_data.data() + at);
        return m_little ? quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24
                        : quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
    }

    QByteArrayView m_data;
    bool m_little = true;
};

// The TIFF block of a JPEG's EXIF segment, or of a TIFF file itself.
QByteArrayView tiffBlock(const QByteArray& data)
{
    const auto* p = reinterpret_cast<const uint8_t*>(data.constData());
    const qsizetype size = data.size();
    if (size >= 4 && ((p[0] == 'I' && p[1] == 'I') || (p[0] == 'M' && p[1] == 'M')))
        return QByteArrayView(data);
    if (size < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return {};
    qsizetype at = 2;
    while (at + 4 <= size) {
        if (p[at] != 0xFF)
            return {};
        const uint8_t marker = p[at + 1];
        // These markers stand alone with no length after them, so only their two bytes are
        // skipped.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        // Image data or the end of the picture follows; the search for EXIF stops here.
        if (marker == 0xDA || marker == 0xD9)
            return {};
        // The length is big-endian whatever the TIFF block uses, and counts its own two bytes but
        // not the marker.
        const qsizetype length = qsizetype(p[at + 2]) << 8 | p[at + 3];
        if (length < 2 || at + 2 + length > size)
            return {};
        // The TIFF block begins after marker (2), length (2) and "Exif" with two zero bytes (6). A
        // segment at 2 with length 100 gives a block at 12 that is 92 bytes long.
        if (marker == 0xE1 && length >= 8 && std::equal(p + at + 4, p + at + 10, "Exif\0\0"))
            return QByteArrayView(data.constData() + at + 10, length - 8);
        at += 2 + length;
    }
    return {};
}

} // namespace

Dates read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.read(kReadLimit);
    Tiff tiff(tiffBlock(data));
    if (!tiff.header())
        return {};
    const quint32 exif = tiff.pointer(tiff.firstIfd(), 0x8769);
    if (exif == 0)
        return {};
    return { tiff.ascii(exif, 0x9003), tiff.ascii(exif, 0x9004) };
}

} // namespace exifdates
