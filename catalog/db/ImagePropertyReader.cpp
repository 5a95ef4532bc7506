/*
 * Reads size, alpha, orientation, dates, comment and keywords from JPEG, PNG and TIFF headers
 * without decoding pixels. readImageProperties picks a walker by the file's first bytes; the JPEG
 * and PNG walkers step through segments or chunks over a Prefix buffer, while a TIFF is read by
 * random access. EXIF blocks found on the way are copied into memory and go through the same
 * readTiffStructure as a TIFF file. The helpers add to one shared ImageProperties, and a broken or
 * truncated structure ends its own walk while the values already gathered stay.
 */
#include "catalog/db/ImagePropertyReader.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

namespace catalogmedia {

namespace {

// Also caps the length of a PNG chunk, and four times this value (4 MiB) is how far Prefix will
// load a file.
constexpr qint64 kMaxTagBytes = 1 << 20;  // no single tag value is read beyond this
// At 12 bytes an entry, the largest table is 49152 bytes, which stays under the limit FileSource
// puts on one read. A higher value must keep to that limit.
constexpr int kMaxIfdEntries = 4096;
// Bounds the walk over a file made of endless tiny segments; markers without a length count too.
constexpr int kMaxJpegSegments = 512;

// Random access to the bytes of a TIFF structure, in memory or in a file.
class ByteSource {
public:
    // Offsets come straight from file data, so implementations must check the range themselves.
    // Callers tell failure by comparing the size of the result with what they asked for.
    virtual ~ByteSource() = default;
    virtual qint64 size() const = 0;
    // Exactly `length` bytes at `offset`, or empty when they are not all there.
    virtual QByteArray read(qint64 offset, qint64 length) const = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(QByteArray data)
        : m_data(std::move(data))
    {
    }
    qint64 size() const override { return m_data.size(); }
    QByteArray read(qint64 offset, qint64 length) const override
    {
        // Comparing length with size() - offset, after offset is known to be in range, avoids a
        // sum that could overflow. With 12 bytes and offset 10, a length of 4 is refused because
        // only 2 remain.
        if (offset < 0 || length < 0 || offset > size() || length > size() - offset)
            return QByteArray();
        return m_data.mid(offset, length);
    }

private:
    QByteArray m_data;
};

// Borrows the open QFile, which must outlive it. Each read moves the file position, so nothing
// else may rely on that position meanwhile.
class FileSource : public ByteSource {
public:
    explicit FileSource(QFile& file)
        : m_file(file)
    {
    }
    qint64 size() const override { return m_file.size(); }
    QByteArray read(qint64 offset, qint64 length) const override
    {
        if (offset < 0 || length < 0 || offset > size() || length > size() - offset || length > kMaxTagBytes)
            return QByteArray();
        if (!m_file.seek(offset))
            return QByteArray();
        QByteArray bytes = m_file.read(length);
        // A short read is turned into an empty result, so callers never see part of a value.
        return bytes.size() == length ? bytes : QByteArray();
    }

private:
    QFile& m_file;
};

quint16 be16(const uchar* p) { return quint16((p[0] << 8) | p[1]); }
quint32 be32(const uchar* p) { return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3]; }

// Walks the directories (IFDs) of a TIFF structure. begin() must succeed first, since it sets the
// byte order that u16 and u32 use and the offset of the first directory. The source is held by
// reference and must outlive the reader.
class TiffReader {
public:
    explicit TiffReader(const ByteSource& src)
        : m_src(src)
    {
    }

    bool begin()
    {
        const QByteArray head = m_src.read(0, 8);
        if (head.size() != 8)
            return false;
        if (head.startsWith("II"))
            m_little = true;
        else if (head.startsWith("MM"))
            m_little = false;
        else
            return false;
        // The byte order is already set here, so 42 is read correctly from either "II" or "MM"
        // data. Other version numbers, such as BigTIFF's 43, are refused.
        if (u16(head, 2) != 42)
            return false;
        m_ifd0 = u32(head, 4);
        return true;
    }

    struct Entry {
        quint16 tag = 0;
        quint16 type = 0;
        quint32 count = 0;
        QByteArray inlineValue; // the four value bytes
    };

    quint32 ifd0() const { return m_ifd0; }

    // A directory is a 2-byte count followed by 12-byte entries: tag, type, count and a 4-byte
    // value field. If the table is not wholly there the list is empty; a count above the limit
    // reads just the first kMaxIfdEntries.
    QList<Entry> entries(quint32 offset)
    {
        QList<Entry> result;
        const QByteArray countBytes = m_src.read(offset, 2);
        if (countBytes.size() != 2)
            return result;
        const int n = std::min<int>(u16(countBytes, 0), kMaxIfdEntries);
        const QByteArray table = m_src.read(qint64(offset) + 2, qint64(n) * 12);
        if (table.size() != n * 12)
            return result;
        for (int i = 0; i < n; ++i) {
            Entry e;
            e.tag = u16(table, i * 12);
            e.type = u16(table, i * 12 + 2);
            e.count = u32(table, i * 12 + 4);
            e.inlineValue = table.mid(i * 12 + 8, 4);
            result.append(e);
        }
        return result;
    }

    static int typeSize(quint16 type)
    {
        switch (type) {
        case 1: case 2: case 6: case 7:
            return 1;
        case 3: case 8:
            return 2;
        case 4: case 9: case 11: case 13:
            return 4;
        case 5: case 10: case 12:
            return 8;
        default:
            return 0;
        }
    }

    // The value bytes of an entry, inline or at their offset.
    QByteArray valueBytes(const Entry& e)
    {
        const int unit = typeSize(e.type);
        if (unit == 0)
            return QByteArray();
        // Widened to 64 bits before multiplying, as a count near 2^32 times 8 would overflow 32
        // bits.
        const qint64 length = qint64(unit) * e.count;
        if (length > kMaxTagBytes)
            return QByteArray();
        // TIFF stores values of up to four bytes in the entry itself, otherwise the field holds
        // their offset. Two SHORTs (4 bytes) are inline; three (6 bytes) are read from the offset.
        if (length <= 4)
            return e.inlineValue.left(length);
        return m_src.read(u32(e.inlineValue, 0), length);
    }

    // The first value of a SHORT or LONG entry.
    bool integer(const Entry& e, quint32* out)
    {
        if (e.count < 1)
            return false;
        // A SHORT sits in the first two bytes of the value field in both byte orders, so reading
        // the field as a 32-bit number would be wrong for "MM" data. For other types the function
        // returns false and leaves *out untouched.
        if (e.type == 3) {
            *out = u16(e.inlineValue, 0);
            return true;
        }
        if (e.type == 4) {
            *out = u32(e.inlineValue, 0);
            return true;
        }
        return false;
    }

    QList<quint32> integers(const Entry& e)
    {
        QList<quint32> values;
        const QByteArray bytes = valueBytes(e);
        const int unit = typeSize(e.type);
        if (bytes.isEmpty() || (e.type != 3 && e.type != 4))
            return values;
        for (qsizetype i = 0; i + unit <= bytes.size(); i += unit)
            values.append(unit == 2 ? u16(bytes, i) : u32(bytes, i));
        return values;
    }

    // Gives 0 when the bytes are not there, so a caller that must tell a missing value from a real
    // zero has to check the size first.
    quint16 u16(const QByteArray& b, qsizetype at) const
    {
        if (at < 0 || at + 2 > b.size())
            return 0;
        const uchar* p = reinterpret_cast<const uchar*>(b.constData()) + at;
        return m_little ? quint16(p[0] | (p[1] << 8)) : be16(p);
    }

    quint32 u32(const QByteArray& b, qsizetype at) const
    {
        if (at < 0 || at + 4 > b.size())
            return 0;
        const uchar* p = reinterpret_cast<const uchar*>(b.constData()) + at;
        return m_little ? (quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24))
                        : be32(p);
    }

    bool little() const { return m_little; }

private:
    const ByteSource& m_src;
    bool m_little = true;
    quint32 m_ifd0 = 0;
};

QString asciiValue(const QByteArray& bytes)
{
    // EXIF ASCII values end with a NUL and may carry padding after it; cutting at the first NUL
    // keeps that out of the text.
    QByteArray b = bytes;
    const qsizetype nul = b.indexOf('\0');
    if (nul >= 0)
        b.truncate(nul);
    return QString::fromLatin1(b).trimmed();
}

// The first 8 bytes of the value name the character code and the text follows. UTF-16 text is read
// in the byte order of the enclosing TIFF structure: in little-endian data the bytes 41 00 give
// U+0041. An unknown code or blank text gives a null string, which stands for no comment.
QString userCommentValue(const QByteArray& bytes, bool little)
{
    if (bytes.size() < 8)
        return QString();
    const QByteArray code = bytes.left(8);
    const QByteArray text = bytes.mid(8);
    QString value;
    if (code.startsWith("ASCII")) {
        value = asciiValue(text);
    } else if (code.startsWith("UNICODE")) {
        QList<char16_t> units;
        for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
            const uchar a = uchar(text[i]), b = uchar(text[i + 1]);
            const char16_t u = little ? char16_t(a | (b << 8)) : char16_t((a << 8) | b);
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
    // Each record has a 5-byte header: the 0x1C marker, record, dataset and a 2-byte big-endian
    // length, whatever the byte order of the TIFF around it. Keywords are appended, so several
    // blocks in one file add up.
    while (i + 5 <= iim.size()) {
        if (uchar(iim[i]) != 0x1C)
            break;
        const uchar record = uchar(iim[i + 1]);
        const uchar dataset = uchar(iim[i + 2]);
        quint32 length = be16(reinterpret_cast<const uchar*>(iim.constData()) + i + 3);
        i += 5;
        if (length & 0x8000) // extended length: not used by keywords; skip it safely
            break;
        if (qint64(i) + length > iim.size())
            break;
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
    while (i + 12 <= data.size()) {
        if (data.mid(i, 4) != "8BIM")
            break;
        const auto* p = reinterpret_cast<const uchar*>(data.constData());
        const quint16 id = be16(p + i + 4);
        i += 6;
        // The name is a length byte plus its characters, padded to an even total: an empty name
        // takes 2 bytes, one of 4 characters takes 6. The loop condition guarantees that this
        // length byte is there.
        const int nameLength = p[i];
        qsizetype nameField = 1 + nameLength;
        if (nameField % 2)
            ++nameField;
        i += nameField;
        if (i + 4 > data.size())
            break;
        const quint32 size = be32(p + i);
        i += 4;
        if (qint64(i) + size > data.size())
            break;
        if (id == 0x0404)
            readIptc(data.mid(i, size), props);
        // Resource data is padded to an even length as well, so a size of 5 moves on by 6; without
        // this the next "8BIM" would be missed.
        i += size + (size % 2);
    }
}

// Reads the first directory, then the EXIF directory it points to. sizeFromTiff is true just for
// real TIFF files: in a JPEG or PNG the size and alpha come from the container's own header, and
// EXIF tags must not overwrite them.
void readTiffStructure(const ByteSource& src, ImageProperties* props, bool sizeFromTiff)
{
    TiffReader tiff(src);
    if (!tiff.begin())
        return;
    const QList<TiffReader::Entry> ifd0 = tiff.entries(tiff.ifd0());
    quint32 exifOffset = 0;
    for (const auto& e : ifd0) {
        quint32 v = 0;
        switch (e.tag) {
        case 256:
            // Clamped because a value above the int range would turn negative in the cast and fail
            // the later test for a positive size.
            if (sizeFromTiff && tiff.integer(e, &v))
                props->width = int(std::min<quint32>(v, std::numeric_limits<int>::max()));
            break;
        case 257:
            if (sizeFromTiff && tiff.integer(e, &v))
                props->height = int(std::min<quint32>(v, std::numeric_limits<int>::max()));
            break;
        case 274:
            // Values outside 1 to 8 are ignored, leaving orientation at 0, which means none.
            if (tiff.integer(e, &v) && v >= 1 && v <= 8) {
                props->orientation = int(v);
                props->hasProperties = true;
            }
            break;
        case 338: // extra samples: associated (1) or unassociated (2) alpha
            if (sizeFromTiff) {
                for (quint32 s : tiff.integers(e)) {
                    if (s == 1 || s == 2)
                        props->hasAlpha = true;
                }
            }
            break;
        case 33723: // IPTC-NAA
            readIptc(tiff.valueBytes(e), props);
            break;
        case 34377: // Photoshop resources
            readPhotoshopResources(tiff.valueBytes(e), props);
            break;
        case 34665:
            // Just the offset is kept here; the EXIF directory is read after this loop. If the tag
            // is absent or of another type, the offset stays 0 and that step is skipped.
            tiff.integer(e, &exifOffset);
            break;
        default:
            break;
        }
    }
    if (!exifOffset)
        return;
    for (const auto& e : tiff.entries(exifOffset)) {
        switch (e.tag) {
        case 0x9003:
            props->dateTimeOriginal = asciiValue(tiff.valueBytes(e));
            props->hasProperties = true;
            break;
        case 0x9004:
            props->dateTimeDigitized = asciiValue(tiff.valueBytes(e));
            props->hasProperties = true;
            break;
        case 0x9286:
            props->userComment = userCommentValue(tiff.valueBytes(e), tiff.little());
            props->hasProperties = true;
            break;
        default:
            break;
        }
    }
}

// The file's bytes from its start, read in large pieces as the parser asks for them: the
// headers of a picture lie in its first few kilobytes, so one read usually serves them all.
class Prefix {
public:
    // The file must stand at its start, because offsets are counted from the first byte read.
    explicit Prefix(QFile& file)
        : m_file(file)
    {
    }
    // True when the bytes [offset, offset + length) are there.
    bool have(qint64 offset, qint64 length)
    {
        if (offset < 0 || length < 0)
            return false;
        const qint64 end = offset + length;
        while (m_data.size() < end) {
            // Tested on each round, so a file that ends early, or a request past the limit, ends
            // the loop with false. Bytes already loaded remain usable.
            if (end > kMaxTagBytes * 4 || m_eof)
                return false;
            const QByteArray more = m_file.read(std::max<qint64>(kChunk, end - m_data.size()));
            if (more.isEmpty())
                m_eof = true;
            m_data.append(more);
        }
        return true;
    }
    // Unchecked: call have() for the range first. The pointer lasts until the next have(), which
    // may grow and move the buffer.
    const uchar* at(qint64 offset) const { return reinterpret_cast<const uchar*>(m_data.constData()) + offset; }
    QByteArray mid(qint64 offset, qint64 length) const { return m_data.mid(offset, length); }

private:
    static constexpr qint64 kChunk = 64 * 1024;
    QFile& m_file;
    QByteArray m_data;
    bool m_eof = false;
};

void readJpeg(QFile& file, ImageProperties* props)
{
    Prefix data(file);
    // Skips the two-byte start-of-image marker that the caller has already matched.
    qint64 pos = 2;
    for (int segment = 0; segment < kMaxJpegSegments; ++segment) {
        // Fill bytes before a marker are allowed.
        while (data.have(pos, 2) && data.at(pos)[0] == 0xFF && data.at(pos)[1] == 0xFF)
            ++pos;
        if (!data.have(pos, 2) || data.at(pos)[0] != 0xFF)
            return;
        const uchar type = data.at(pos)[1];
        pos += 2;
        if (type == 0xD9 || type == 0xDA) // end of image, start of scan: no more headers
            return;
        // These markers stand alone with no length field, so reading one would take the next
        // marker's bytes for a length.
        if (type == 0x01 || (type >= 0xD0 && type <= 0xD7))
            continue;
        if (!data.have(pos, 2))
            return;
        const quint16 length = be16(data.at(pos));
        // The length counts its own two bytes, so less than 2 is invalid. A length of 16 means a
        // 14-byte body, and the next marker starts at pos + 16.
        if (length < 2 || !data.have(pos, length))
            return;
        const qint64 body = pos + 2;
        const qint64 bodyLength = length - 2;
        // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // conditioning).
        const bool isSof = type >= 0xC0 && type <= 0xCF && type != 0xC4 && type != 0xC8 && type != 0xCC;
        if (isSof && bodyLength >= 6 && !props->decodable) {
            // The frame body opens with one byte of sample precision, then height before width,
            // both 16-bit. The first frame with a non-zero size wins.
            props->height = be16(data.at(body) + 1);
            props->width = be16(data.at(body) + 3);
            props->decodable = props->width > 0 && props->height > 0;
        } else if (type == 0xE1 && bodyLength >= 6 && std::memcmp(data.at(body), "Exif\0\0", 6) == 0) {
            // TIFF offsets count from the byte after "Exif\0\0", hence the copy that starts there.
            // The temporary source lives until the call returns, which is as long as the reader
            // needs it.
            readTiffStructure(MemorySource(data.mid(body + 6, bodyLength - 6)), props, false);
        } else if (type == 0xED && bodyLength >= 14 && std::memcmp(data.at(body), "Photoshop 3.0\0", 14) == 0) {
            readPhotoshopResources(data.mid(body + 14, bodyLength - 14), props);
        }
        pos += length;
    }
}

void readPng(QFile& file, ImageProperties* props)
{
    Prefix data(file);
    // Starts after the 8-byte signature. A chunk is a 4-byte length, a 4-byte type, the data and a
    // 4-byte CRC, so a 13-byte IHDR puts the next chunk at 8 + 8 + 13 + 4 = 33.
    qint64 pos = 8;
    for (int chunk = 0; chunk < 4096; ++chunk) {
        if (!data.have(pos, 8))
            return;
        const quint32 length = be32(data.at(pos));
        const QByteArray type = data.mid(pos + 4, 4);
        if (chunk == 0 && type != "IHDR")
            return;
        if (type == "IEND" || type == "IDAT")
            return; // metadata comes before the picture data
        // The picture data chunk has already ended the walk, so its size does not matter here. The
        // 4 extra bytes are the CRC.
        if (length > quint32(kMaxTagBytes) || !data.have(pos + 8, qint64(length) + 4))
            return;
        const qint64 body = pos + 8;
        if (type == "IHDR" && length >= 13) {
            const uchar* p = data.at(body);
            props->width = int(std::min<quint32>(be32(p), std::numeric_limits<int>::max()));
            props->height = int(std::min<quint32>(be32(p + 4), std::numeric_limits<int>::max()));
            const uchar colorType = p[9];
            // Colour types 4 (grey with alpha) and 6 (RGB with alpha) carry an alpha channel; for
            // the others a later tRNS chunk can still set hasAlpha.
            props->hasAlpha = colorType == 4 || colorType == 6;
            props->decodable = props->width > 0 && props->height > 0;
        } else if (type == "tRNS") {
            props->hasAlpha = true;
        } else if (type == "eXIf") {
            readTiffStructure(MemorySource(data.mid(body, length)), props, false);
        }
        pos = body + qint64(length) + 4; // CRC
    }
}

} // namespace

// A file that cannot be opened or has an unrecognised signature gives the defaults, with decodable
// false.
ImageProperties readImageProperties(const QString& path)
{
    ImageProperties props;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return props;
    const QByteArray magic = file.read(8);
    // Rewinds after the signature check, since Prefix counts its offsets from the current
    // position.
    if (!file.seek(0))
        return props;
    if (magic.startsWith("\xFF\xD8")) {
        readJpeg(file, &props);
    } else if (magic.startsWith("\x89PNG\r\n\x1a\n")) {
        // The "MM" signature contains a NUL, so its length is given explicitly; as a plain C
        // string it would end after "MM".
        readPng(file, &props);
    } else if (magic.startsWith("II*") || magic.startsWith(QByteArray("MM\0*", 4))) {
        FileSource src(file);
        readTiffStructure(src, &props, true);
        // The JPEG and PNG walkers set this themselves; the TIFF reader does not, as it also
        // serves embedded EXIF blocks.
        props.decodable = props.width > 0 && props.height > 0;
    }
    return props;
}

} // namespace catalogmedia
