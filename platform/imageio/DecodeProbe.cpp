#include "platform/imageio/DecodeProbe.h"

#include "platform/core/RegularFile.h"
#include "platform/jpegscan/JpgScanCount.h"

#include <QBuffer>
#include <QHash>
#include <QIODevice>
#include <QImageReader>
#include <QLocale>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcDecode, "lumeno.imageio.decode")

// What the most compressible data of each coding can give a byte of it: deflate's longest
// match (258 bytes) in two bits; LZW's longest string (4096 codes) in a 12-bit code; PackBits'
// 128 bytes in two. JPEG in TIFF is held to a block of 4:2:0 colour in a bit a block (well
// beyond what any coder reaches); the fax codings, and codings not listed, to a white line in
// a bit.
constexpr qint64 kDeflateRatio = 1032;
constexpr qint64 kLzwPixelsPerByte = 2731;
constexpr qint64 kPackBitsRatio = 64;
constexpr qint64 kTiffJpegRatio = 2048;
constexpr qint64 kLooseRatio = 65536;

// Slack for headers, tables and a last part-filled row or block; for a JPEG, in blocks.
constexpr qint64 kSlack = 65536;
constexpr qint64 kJpegSlackBlocks = 4096;

// Chunks of a PNG, blocks of a GIF and entries of a TIFF table read at the most: past it the
// rest of the file is counted as data (which only lets more through).
constexpr int kMostChunks = 1 << 16;
constexpr qint64 kMostTableEntries = qint64(1) << 22;

// A JPEG read at an eighth is read whole, with a copy of its first scans, up to this size.
constexpr qint64 kWholeReadJpeg = qint64(64) << 20;

// Products of header values, which may be as large as 2^32 each, saturate rather than wrap.
qint64 mul(qint64 a, qint64 b)
{
    if (a <= 0 || b <= 0)
        return 0;
    if (a > std::numeric_limits<qint64>::max() / b)
        return std::numeric_limits<qint64>::max();
    return a * b;
}

qint64 add(qint64 a, qint64 b)
{
    return a > std::numeric_limits<qint64>::max() - b ? std::numeric_limits<qint64>::max() : a + b;
}

qint64 ceilDiv(qint64 a, qint64 b)
{
    return b > 0 && a > 0 ? a / b + (a % b != 0) : 0;
}

qint64 roundUp(qint64 a, qint64 b)
{
    return mul(ceilDiv(a, b), b);
}

// The bytes of one value of a TIFF field type.
int typeSize(int type)
{
    switch (type) {
    case 1: case 2: case 6: case 7: return 1;
    case 3: case 8: return 2;
    case 5: case 10: case 12: case 16: case 17: case 18: return 8;
    default: return 4;
    }
}

qint64 pixels(const QSize& s)
{
    return s.isValid() ? mul(s.width(), s.height()) : 0;
}

QString megabytes(qint64 bytes)
{
    const double mb = double(bytes) / double(1 << 20);
    return QLocale::c().toString(mb < 10 ? std::ceil(mb * 10) / 10 : std::ceil(mb), 'f', mb < 10 ? 1 : 0);
}

QString sizeText(qint64 w, qint64 h)
{
    return QStringLiteral("%1 x %2").arg(w).arg(h);
}

} // namespace

// Random access to the data, never past its end.
struct DecodeProbe::Reader {
    QIODevice* device = nullptr;
    qint64 size = 0;

    bool at(qint64 pos, void* out, qint64 n) const
    {
        if (pos < 0 || n < 0 || n > size || pos > size - n || !device->seek(pos))
            return false;
        return device->read(static_cast<char*>(out), n) == n;
    }
    QByteArray bytes(qint64 pos, qint64 n) const
    {
        if (pos < 0 || n < 0 || n > size || pos > size - n)
            return {};
        QByteArray b(n, Qt::Uninitialized);
        return at(pos, b.data(), n) ? b : QByteArray();
    }
    int u8(qint64 pos, bool* ok) const
    {
        uchar b = 0;
        if (!at(pos, &b, 1))
            *ok = false;
        return b;
    }
    quint32 be16(qint64 pos, bool* ok) const
    {
        uchar b[2] = {};
        if (!at(pos, b, 2))
            *ok = false;
        return quint32(b[0]) << 8 | b[1];
    }
    quint32 be32(qint64 pos, bool* ok) const
    {
        uchar b[4] = {};
        if (!at(pos, b, 4))
            *ok = false;
        return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3];
    }
    quint32 le16(qint64 pos, bool* ok) const
    {
        uchar b[2] = {};
        if (!at(pos, b, 2))
            *ok = false;
        return quint32(b[1]) << 8 | b[0];
    }
    quint32 le32(qint64 pos, bool* ok) const
    {
        uchar b[4] = {};
        if (!at(pos, b, 4))
            *ok = false;
        return quint32(b[3]) << 24 | quint32(b[2]) << 16 | quint32(b[1]) << 8 | b[0];
    }
};

qint64 DecodeProbe::JpegFrame::totalBlocks() const
{
    qint64 total = 0;
    for (const JpegComponent& c : components)
        total = add(total, c.storedBlocks);
    return total;
}

void DecodeProbe::applyReaderLimit()
{
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(int(kMaxBytes >> 20)); });
}

namespace {

// From the time the image layer is loaded: every reader of the process, also one that a
// screen makes of its own, refuses a picture past the bound.
const bool kReaderLimitApplied = [] {
    DecodeProbe::applyReaderLimit();
    return true;
}();

} // namespace

DecodeProbe DecodeProbe::readFile(const QString& path)
{
    const std::unique_ptr<QFile> file = RegularFile::open(path);
    if (!file) {
        DecodeProbe probe;
        probe.m_name = path;
        return probe;
    }
    return read(file.get(), path);
}

DecodeProbe DecodeProbe::read(QIODevice* device, const QString& name, qint64 fileBytes)
{
    applyReaderLimit();
    DecodeProbe probe;
    probe.m_name = name;
    if (!device || !device->isOpen() || device->isSequential())
        return probe;
    const qint64 start = device->pos();
    Reader r {device, device->size()};
    probe.m_fileBytes = std::max(r.size, fileBytes);
    const QByteArray head = r.bytes(0, std::min<qint64>(r.size, 16));
    if (head.startsWith("\xFF\xD8\xFF"))
        probe.readJpeg(r);
    else if (head.startsWith("\x89PNG\r\n\x1a\n"))
        probe.readPng(r);
    else if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        probe.readGif(r);
    else if (head.startsWith("BM"))
        probe.readBmp(r);
    else if (head.startsWith("II*\0") || head.startsWith(QByteArray("MM\0*", 4)) || head.startsWith("II+\0")
             || head.startsWith(QByteArray("MM\0+", 4)))
        probe.readTiff(r);
    else if (head.size() >= 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        probe.readWebp(r);
    else
        probe.readOther(device);
    device->seek(start);
    return probe;
}

void DecodeProbe::setDamaged(const QString& why)
{
    m_damaged = true;
    m_damage = why;
}

// ---- JPEG ---------------------------------------------------------------------------------

void DecodeProbe::readJpeg(Reader& r)
{
    m_format = "jpeg";
    bool ok = true;
    qint64 pos = 2;
    qint64 scanData = -1;
    int width = 0, height = 0;
    for (int segments = 0; segments < 4096 && ok; ++segments) {
        if (r.u8(pos, &ok) != 0xFF)
            break;
        int marker = r.u8(pos + 1, &ok);
        while (ok && marker == 0xFF) { // fill bytes
            ++pos;
            marker = r.u8(pos + 1, &ok);
        }
        if (!ok)
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            pos += 2;
            continue;
        }
        if (marker == 0xD9)
            break;
        const qint64 length = r.be16(pos + 2, &ok);
        if (!ok || length < 2)
            break;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && m_jpeg.marker == 0) {
            const QByteArray body = r.bytes(pos + 4, length - 2);
            if (body.size() < 6)
                break;
            const auto b = [&body](int i) { return int(uchar(body[i])); };
            height = b(1) << 8 | b(2);
            width = b(3) << 8 | b(4);
            const int count = b(5);
            if (count < 1 || body.size() < 6 + 3 * count)
                break;
            m_jpeg.marker = marker;
            m_jpeg.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            m_jpeg.arithmetic = marker >= 0xC9;
            int hmax = 1, vmax = 1;
            for (int i = 0; i < count; ++i) {
                JpegComponent c;
                c.h = b(7 + 3 * i) >> 4;
                c.v = b(7 + 3 * i) & 15;
                if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4) {
                    m_size = QSize(width, height);
                    setDamaged(QStringLiteral("its frame declares a sampling no decoder takes"));
                    return;
                }
                hmax = std::max(hmax, c.h);
                vmax = std::max(vmax, c.v);
                m_jpeg.components.push_back(c);
            }
            for (JpegComponent& c : m_jpeg.components) {
                // libjpeg's whole-frame store: each component's blocks, rounded up to whole MCUs.
                const qint64 wBlocks = ceilDiv(qint64(width) * c.h, qint64(hmax) * 8);
                const qint64 hBlocks = ceilDiv(qint64(height) * c.v, qint64(vmax) * 8);
                c.storedBlocks = mul(roundUp(wBlocks, c.h), roundUp(hBlocks, c.v));
            }
        } else if (marker == 0xDA) {
            const int inScan = r.u8(pos + 4, &ok);
            if (ok && m_jpeg.marker != 0)
                m_jpeg.multiScan = !m_jpeg.progressive && inScan < int(m_jpeg.components.size());
            scanData = pos + 2 + length;
            break;
        }
        pos += 2 + length;
    }
    if (m_jpeg.marker == 0) {
        setDamaged(QStringLiteral("it holds no picture frame"));
        return;
    }
    m_size = QSize(width, height);
    if (width == 0 || height == 0) {
        setDamaged(QStringLiteral("its frame declares no size"));
        return;
    }
    if (scanData < 0 || scanData > r.size) {
        setDamaged(QStringLiteral("it ends before its picture data"));
        return;
    }
    // Huffman coding gives every block at least a bit in its component's first scan; the
    // component of the fewest blocks is the one any whole file holds.
    if (!m_jpeg.arithmetic) {
        const int hmax = std::max_element(m_jpeg.components.cbegin(), m_jpeg.components.cend(),
                                          [](const auto& a, const auto& b) { return a.h < b.h; })->h;
        const int vmax = std::max_element(m_jpeg.components.cbegin(), m_jpeg.components.cend(),
                                          [](const auto& a, const auto& b) { return a.v < b.v; })->v;
        qint64 fewest = std::numeric_limits<qint64>::max();
        for (const JpegComponent& c : m_jpeg.components)
            fewest = std::min(fewest, mul(ceilDiv(qint64(width) * c.h, qint64(hmax) * 8),
                                          ceilDiv(qint64(height) * c.v, qint64(vmax) * 8)));
        const qint64 data = m_fileBytes - scanData;
        if (fewest > add(mul(data, 8), kJpegSlackBlocks))
            setDamaged(QStringLiteral("its header declares %1 pixels, more than its %2 bytes can hold")
                           .arg(sizeText(width, height))
                           .arg(m_fileBytes));
    }
}

qint64 DecodeProbe::jpegBytes(const QSize& scaled) const
{
    const qint64 w = m_size.width(), h = m_size.height();
    const bool reduced = scaled.isValid() && !scaled.isEmpty();
    // Qt's reader has libjpeg decode at the smallest of its eighths that covers the size asked
    // for, then scales smoothly to that size.
    int eighths = 8;
    if (reduced) {
        const double f = std::min(double(w) / scaled.width(), double(h) / scaled.height());
        eighths = std::clamp(int(std::ceil(8 / f)), 1, 8);
    }
    const qint64 outW = ceilDiv(mul(w, eighths), 8), outH = ceilDiv(mul(h, eighths), 8);
    const bool grey = m_jpeg.components.size() == 1;
    qint64 bytes = mul(mul(outW, outH), grey ? 1 : 4);
    if (reduced && QSize(int(outW), int(outH)) != scaled) {
        bytes = add(bytes, mul(pixels(scaled), 4));
        if (grey) // smooth scaling takes grey as RGB32
            bytes = add(bytes, mul(mul(outW, outH), 4));
    }
    // The caller's first copy (turned upright, say).
    bytes = add(bytes, reduced ? mul(pixels(scaled), 4) : mul(mul(outW, outH), 4));
    // A progressive or multi-scan frame: every coefficient of the whole frame, 64 of two bytes
    // a block, whatever the size asked for.
    if (m_jpeg.progressive || m_jpeg.multiScan)
        bytes = add(bytes, mul(m_jpeg.totalBlocks(), 128));
    // Rows of samples being upsampled and converted, and the file read whole when it is decoded
    // from its first scans at an eighth.
    int vmax = 1;
    for (const JpegComponent& c : m_jpeg.components)
        vmax = std::max(vmax, c.v);
    bytes = add(bytes, mul(mul(roundUp(outW, 16), qint64(m_jpeg.components.size())), 8 * vmax * 4));
    if (eighths == 1 && m_fileBytes <= kWholeReadJpeg)
        bytes = add(bytes, mul(m_fileBytes, 2));
    return bytes;
}

// ---- PNG ----------------------------------------------------------------------------------

void DecodeProbe::readPng(Reader& r)
{
    m_format = "png";
    bool ok = true;
    if (r.be32(8, &ok) != 13 || r.bytes(12, 4) != "IHDR" || !ok) {
        setDamaged(QStringLiteral("it has no header chunk"));
        return;
    }
    const quint32 width = r.be32(16, &ok), height = r.be32(20, &ok);
    const int depth = r.u8(24, &ok), colour = r.u8(25, &ok), interlace = r.u8(28, &ok);
    if (!ok) {
        setDamaged(QStringLiteral("its header chunk is cut short"));
        return;
    }
    m_size = width <= quint32(std::numeric_limits<int>::max()) && height <= quint32(std::numeric_limits<int>::max())
        ? QSize(int(width), int(height))
        : QSize(std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    int channels = 0;
    switch (colour) {
    case 0: channels = 1; break;
    case 2: channels = 3; break;
    case 3: channels = 1; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: break;
    }
    const bool depthFits = depth == 8 || depth == 16 || ((colour == 0 || colour == 3) && (depth == 1 || depth == 2 || depth == 4));
    if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu || channels == 0 || !depthFits
        || (colour == 3 && depth == 16)) {
        setDamaged(QStringLiteral("its header declares no picture a reader takes"));
        return;
    }
    // The picture data of every IDAT chunk, as far as the file goes.
    qint64 data = 0;
    qint64 pos = 8;
    for (int chunks = 0; pos + 8 <= r.size; ++chunks) {
        if (chunks == kMostChunks) {
            data += r.size - pos;
            break;
        }
        const qint64 length = r.be32(pos, &ok);
        const QByteArray type = r.bytes(pos + 4, 4);
        if (!ok || type.size() != 4)
            break;
        if (type == "IDAT")
            data += std::min(length, r.size - pos - 8);
        if (type == "IEND")
            break;
        pos += 12 + length;
    }
    // Each row is a filter byte and its samples; deflate gives at most 1032 bytes a byte.
    const qint64 rowBytes = add(1, ceilDiv(mul(mul(width, channels), depth), 8));
    if (mul(rowBytes, height) > add(mul(data, kDeflateRatio), kSlack)) {
        setDamaged(QStringLiteral("its header declares %1 pixels, more than its %2 bytes can hold")
                       .arg(sizeText(width, height))
                       .arg(r.size));
        return;
    }
    // Qt's picture: 16-bit grey as Grayscale16, other 16-bit pictures 64 bits a pixel, grey and
    // palette pictures a byte (or less: one bit, palette, to be converted after), colour RGB32
    // or ARGB32. Smooth scaling converts all but RGB32 and RGBX64 first, 16-bit ones to 64
    // bits. An 8-bit RGB or RGBA picture without interlace is scaled row by row as it is read.
    if (depth == 16) {
        m_pixelBytes = channels == 1 ? 2 : 8;
        m_scaleConvertBytes = colour == 2 ? 0 : 8;
    } else if (channels == 1) {
        m_pixelBytes = 1;
        m_convertsAfter = colour == 3 || depth < 8;
    } else {
        m_pixelBytes = 4;
        m_scaleConvertBytes = colour == 2 ? 0 : 4;
        m_streamsScaled = (colour == 2 || colour == 6) && interlace == 0;
    }
    // libpng's rows (this one and the one before, for the filters), the scaling rows and its
    // inflate window.
    m_libraryBytes = add(mul(rowBytes, 8), qint64(1) << 16);
}

// ---- GIF ----------------------------------------------------------------------------------

void DecodeProbe::readGif(Reader& r)
{
    m_format = "gif";
    bool ok = true;
    const int screenW = int(r.le16(6, &ok)), screenH = int(r.le16(8, &ok));
    const int packed = r.u8(10, &ok);
    if (!ok) {
        setDamaged(QStringLiteral("its header is cut short"));
        return;
    }
    m_size = QSize(screenW, screenH);
    qint64 pos = 13 + ((packed & 0x80) ? 3 * (2 << (packed & 7)) : 0);
    // Sub-blocks from `pos` to their terminator: the bytes they hold; `pos` left after it.
    const auto subBlocks = [&](qint64* at) {
        qint64 held = 0;
        for (int blocks = 0; *at < r.size; ++blocks) {
            if (blocks == kMostChunks * 16) {
                held += r.size - *at;
                *at = r.size;
                break;
            }
            const int length = r.u8(*at, &ok);
            if (!ok)
                break;
            *at += 1;
            if (length == 0)
                break;
            held += std::min<qint64>(length, r.size - *at);
            *at += length;
        }
        return held;
    };
    for (int blocks = 0; blocks < kMostChunks && ok && pos < r.size; ++blocks) {
        const int kind = r.u8(pos, &ok);
        if (!ok)
            break;
        if (kind == 0x21) {
            pos += 2;
            subBlocks(&pos);
            continue;
        }
        if (kind != 0x2C)
            break;
        const qint64 left = r.le16(pos + 1, &ok), top = r.le16(pos + 3, &ok);
        const qint64 frameW = r.le16(pos + 5, &ok), frameH = r.le16(pos + 7, &ok);
        const int frame = r.u8(pos + 9, &ok);
        if (!ok)
            break;
        pos += 10 + ((frame & 0x80) ? 3 * (2 << (frame & 7)) : 0);
        pos += 1; // the LZW code size
        const qint64 data = subBlocks(&pos);
        // Qt's reader makes the screen, or the frame where it reaches past it.
        m_canvas = QSize(int(std::max<qint64>(screenW, left + frameW)), int(std::max<qint64>(screenH, top + frameH)));
        if (!m_size.isValid() || m_size.isEmpty())
            m_size = m_canvas;
        if (m_canvas.isEmpty()) {
            setDamaged(QStringLiteral("it declares no size"));
            return;
        }
        if (mul(frameW, frameH) > add(mul(data, kLzwPixelsPerByte), kSlack)) {
            setDamaged(QStringLiteral("its first picture declares %1 pixels, more than its %2 bytes can hold")
                           .arg(sizeText(frameW, frameH))
                           .arg(r.size));
            return;
        }
        m_pixelBytes = 4;
        // The frame kept to restore what it covers, for its disposal.
        m_libraryBytes = mul(mul(frameW, frameH), 4);
        return;
    }
    setDamaged(QStringLiteral("it holds no picture"));
}

// ---- BMP ----------------------------------------------------------------------------------

void DecodeProbe::readBmp(Reader& r)
{
    m_format = "bmp";
    bool ok = true;
    const qint64 pixelsAt = r.le32(10, &ok);
    const quint32 header = r.le32(14, &ok);
    qint64 width = 0, height = 0;
    int bits = 0;
    quint32 compression = 0;
    if (ok && header == 12) {
        width = r.le16(18, &ok);
        height = r.le16(20, &ok);
        bits = int(r.le16(24, &ok));
    } else if (ok && header >= 40) {
        width = qint32(r.le32(18, &ok));
        height = qint32(r.le32(22, &ok));
        bits = int(r.le16(28, &ok));
        compression = r.le32(30, &ok);
    } else {
        ok = false;
    }
    if (!ok) {
        setDamaged(QStringLiteral("its header cannot be read"));
        return;
    }
    height = std::abs(height);
    m_size = QSize(int(std::min<qint64>(width, std::numeric_limits<int>::max())),
                   int(std::min<qint64>(height, std::numeric_limits<int>::max())));
    if (width <= 0 || height <= 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        setDamaged(QStringLiteral("its header declares no picture a reader takes"));
        return;
    }
    const qint64 stride = mul(ceilDiv(mul(width, bits), 32), 4);
    // Rows as they stand (no run-length coding, whose escapes may skip any part of the picture).
    if (compression == 0 || compression == 3 || compression == 6) {
        const qint64 held = pixelsAt >= 0 && pixelsAt <= r.size ? r.size - pixelsAt : 0;
        if (mul(stride, height) > add(held, stride)) {
            setDamaged(QStringLiteral("its header declares %1 pixels, more than its %2 bytes can hold")
                           .arg(sizeText(width, height))
                           .arg(r.size));
            return;
        }
    }
    m_pixelBytes = bits <= 8 ? 1 : 4;
    m_convertsAfter = bits <= 8;
    m_scaleConvertBytes = bits == 16 || bits == 24 ? 0 : 4;
    m_libraryBytes = stride;
}

// ---- TIFF ---------------------------------------------------------------------------------

void DecodeProbe::readTiff(Reader& r)
{
    m_format = "tiff";
    bool ok = true;
    const bool little = r.bytes(0, 2) == "II";
    const auto u16 = [&](qint64 at) { return little ? r.le16(at, &ok) : r.be16(at, &ok); };
    const auto u32 = [&](qint64 at) { return little ? r.le32(at, &ok) : r.be32(at, &ok); };
    // Offsets past the data are taken as its end, where every read fails.
    const auto u64 = [&](qint64 at) {
        const quint64 a = u32(at), b = u32(std::min(at, r.size) + 4);
        return std::min<quint64>(little ? (b << 32 | a) : (a << 32 | b), quint64(r.size));
    };
    const bool big = u16(2) == 43;
    const qint64 ifd = big ? qint64(u64(8)) : qint64(u32(4));
    const qint64 count = big ? qint64(std::min<quint64>(u64(ifd), 1u << 16)) : qint64(u16(ifd));
    if (!ok || count == 0) {
        setDamaged(QStringLiteral("its first directory cannot be read"));
        return;
    }
    const qint64 entrySize = big ? 20 : 12;
    const qint64 fieldSize = big ? 8 : 4;
    const qint64 first = ifd + (big ? 8 : 2);
    struct Entry {
        int type = 0;
        qint64 count = 0;
        qint64 field = 0; // where the values are: in the entry or at its offset
    };
    QHash<int, Entry> entries;
    for (qint64 i = 0; i < std::min<qint64>(count, 4096) && ok; ++i) {
        const qint64 at = first + i * entrySize;
        const int tag = int(u16(at));
        Entry e;
        e.type = int(u16(at + 2));
        e.count = big ? qint64(std::min<quint64>(u64(at + 4), quint64(kMostTableEntries))) : qint64(u32(at + 4));
        const int size = typeSize(e.type);
        e.field = mul(e.count, size) <= fieldSize ? at + (big ? 12 : 8) : (big ? qint64(u64(at + 12)) : qint64(u32(at + 8)));
        if (ok)
            entries.insert(tag, e);
    }
    if (!ok) {
        setDamaged(QStringLiteral("its first directory is cut short"));
        return;
    }
    // A value of the field type from its bytes in the file's order.
    const auto decodeValue = [little](int type, const uchar* p) -> qint64 {
        const auto get = [p, little](int n) {
            quint64 v = 0;
            for (int i = 0; i < n; ++i)
                v |= quint64(p[little ? i : n - 1 - i]) << (8 * i);
            return v;
        };
        const int size = typeSize(type);
        return qint64(std::min<quint64>(get(size), quint64(std::numeric_limits<qint64>::max())));
    };
    // Value k of an entry.
    const auto value = [&](const Entry& e, qint64 k) -> qint64 {
        uchar b[8] = {};
        const int size = typeSize(e.type);
        if (!r.at(e.field + k * size, b, size)) {
            ok = false;
            return 0;
        }
        return decodeValue(e.type, b);
    };
    const auto scalar = [&](int tag, qint64 fallback) {
        const auto it = entries.constFind(tag);
        return it == entries.cend() || it->count < 1 ? fallback : value(*it, 0);
    };
    const qint64 width = scalar(256, 0), height = scalar(257, 0);
    const qint64 samples = std::max<qint64>(1, scalar(277, 1));
    const qint64 compression = scalar(259, 1);
    const qint64 photometric = scalar(262, -1);
    const qint64 planar = scalar(284, 1);
    qint64 bits = 0;
    if (const auto it = entries.constFind(258); it != entries.cend()) {
        for (qint64 k = 0; k < std::min<qint64>(it->count, 16); ++k)
            bits = std::max(bits, value(*it, k));
    }
    bits = std::max<qint64>(1, bits);
    m_size = QSize(int(std::min<qint64>(width, std::numeric_limits<int>::max())),
                   int(std::min<qint64>(height, std::numeric_limits<int>::max())));
    if (!ok || width <= 0 || height <= 0 || bits > 64) {
        setDamaged(QStringLiteral("its first directory declares no picture a reader takes"));
        return;
    }
    const bool tiled = entries.contains(322) && entries.contains(323);
    const qint64 partW = tiled ? scalar(322, 0) : width;
    const qint64 partH = tiled ? scalar(323, 0) : std::clamp<qint64>(scalar(278, height), 1, height);
    // The bytes of the strips (or tiles) as far as the file goes, and the largest of them.
    qint64 held = 0, largest = 0;
    const auto counts = entries.constFind(tiled ? 325 : 279);
    const auto offsets = entries.constFind(tiled ? 324 : 273);
    if (counts == entries.cend() || offsets == entries.cend() || counts->count > kMostTableEntries) {
        held = largest = r.size;
    } else {
        // Both tables read a stretch at a time: a value at a time would be a read each.
        const qint64 n = std::min(counts->count, offsets->count);
        const int offsetSize = typeSize(offsets->type), countSize = typeSize(counts->type);
        constexpr qint64 kStretch = 8192;
        for (qint64 k = 0; k < n && ok; k += kStretch) {
            const qint64 m = std::min(kStretch, n - k);
            const QByteArray offsetBytes = r.bytes(offsets->field + k * offsetSize, m * offsetSize);
            const QByteArray countBytes = r.bytes(counts->field + k * countSize, m * countSize);
            if (offsetBytes.isEmpty() || countBytes.isEmpty()) {
                ok = false;
                break;
            }
            for (qint64 j = 0; j < m; ++j) {
                const qint64 offset = decodeValue(offsets->type, reinterpret_cast<const uchar*>(offsetBytes.constData()) + j * offsetSize);
                const qint64 bytes = decodeValue(counts->type, reinterpret_cast<const uchar*>(countBytes.constData()) + j * countSize);
                if (offset >= 0 && offset < r.size) {
                    const qint64 in = std::min(bytes, r.size - offset);
                    held = add(held, in);
                    largest = std::max(largest, in);
                }
            }
        }
        if (!ok) {
            setDamaged(QStringLiteral("its strip table is cut short"));
            return;
        }
    }
    const qint64 pixelBits = mul(samples, bits);
    const qint64 needed = mul(ceilDiv(mul(width, pixelBits), 8), height);
    qint64 ratio = kLooseRatio;
    switch (compression) {
    case 1: ratio = 1; break;
    case 32773: ratio = kPackBitsRatio; break;
    case 5: ratio = kLzwPixelsPerByte; break;
    case 8: case 32946: ratio = kDeflateRatio; break;
    case 6: case 7: ratio = kTiffJpegRatio; break;
    default: break;
    }
    if (needed > add(mul(held, ratio), kSlack)) {
        setDamaged(QStringLiteral("its directory declares %1 pixels, more than its %2 bytes can hold")
                       .arg(sizeText(width, height))
                       .arg(r.size));
        return;
    }
    // Qt's picture: floating point at 16 bytes a pixel, 16 bits at 8 (2 for grey), grey,
    // bilevel and palette pictures a byte, everything else (libtiff's RGBA reading) 4.
    const bool grey = samples == 1 && (photometric == 0 || photometric == 1 || photometric == 3 || photometric == -1);
    if (bits > 16)
        m_pixelBytes = 16;
    else if (bits == 16)
        m_pixelBytes = grey ? 2 : 8;
    else
        m_pixelBytes = grey ? 1 : 4;
    m_scaleConvertBytes = m_pixelBytes <= 4 ? 4 : m_pixelBytes;
    if (bits == 16)
        m_scaleConvertBytes = 8;
    m_convertsAfter = m_pixelBytes == 1 && (bits < 8 || photometric == 3);
    // One strip or tile decoded, and the coded bytes of the largest read in.
    const qint64 partBits = planar == 2 ? bits : pixelBits;
    m_libraryBytes = add(mul(ceilDiv(mul(std::max<qint64>(partW, 1), partBits), 8), std::max<qint64>(partH, 1)), largest);
}

// ---- WebP ---------------------------------------------------------------------------------

void DecodeProbe::readWebp(Reader& r)
{
    m_format = "webp";
    bool ok = true;
    const QByteArray chunk = r.bytes(12, 4);
    qint64 width = 0, height = 0;
    // What libwebp keeps beside the picture it hands back, a pixel: the lossless decoder's
    // picture and its transforms; an animation's canvas as well.
    int perPixel = 0;
    if (chunk == "VP8 ") {
        if (r.bytes(23, 3) != "\x9d\x01\x2a")
            ok = false;
        width = r.le16(26, &ok) & 0x3FFF;
        height = r.le16(28, &ok) & 0x3FFF;
        perPixel = 2;
    } else if (chunk == "VP8L") {
        if (r.u8(20, &ok) != 0x2F)
            ok = false;
        const quint32 sizes = r.le32(21, &ok);
        width = (sizes & 0x3FFF) + 1;
        height = ((sizes >> 14) & 0x3FFF) + 1;
        perPixel = 8;
    } else if (chunk == "VP8X") {
        const int flags = r.u8(20, &ok);
        width = qint64(r.le16(24, &ok) | quint32(r.u8(26, &ok)) << 16) + 1;
        height = qint64(r.le16(27, &ok) | quint32(r.u8(29, &ok)) << 16) + 1;
        perPixel = 8 + ((flags & 0x02) ? 8 : 0);
    } else {
        ok = false;
    }
    m_size = QSize(int(width), int(height));
    if (!ok || width <= 0 || height <= 0) {
        setDamaged(QStringLiteral("its header cannot be read"));
        return;
    }
    m_pixelBytes = 4;
    // Qt's reader holds the whole file as well.
    m_libraryBytes = add(mul(mul(width, height), perPixel), m_fileBytes);
}

// ---- Other formats ------------------------------------------------------------------------

void DecodeProbe::readOther(QIODevice* device)
{
    device->seek(0);
    QImageReader reader(device);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return;
    m_format = reader.format();
    m_size = reader.size();
    // Readers the probe does not know: their picture and as much again beside it.
    m_pixelBytes = 8;
    m_scaleConvertBytes = 8;
}

// ---- The verdict --------------------------------------------------------------------------

qint64 DecodeProbe::fullFrameBytes(const QSize& scaled) const
{
    const QSize canvas = m_canvas.isValid() ? m_canvas : m_size;
    const qint64 full = pixels(canvas);
    const bool reduced = scaled.isValid() && !scaled.isEmpty() && scaled != canvas;
    // Scaled as it is read: the scaled picture and the caller's copy, beside the rows.
    if (reduced && m_streamsScaled)
        return add(mul(pixels(scaled), 8), m_libraryBytes);
    qint64 bytes = add(mul(full, m_pixelBytes), m_libraryBytes);
    if (reduced) {
        // Decoded whole, then scaled: smooth scaling converts first what it does not take as
        // it is (a picture of less than four bytes a pixel through a copy of itself); the
        // scaled picture, its conversion after, and the caller's copy.
        if (m_scaleConvertBytes > 0)
            bytes = add(bytes, mul(full, m_scaleConvertBytes + (m_pixelBytes < 4 ? m_pixelBytes : 0)));
        bytes = add(bytes, mul(pixels(scaled), m_convertsAfter ? 12 : 8));
    } else {
        bytes = add(bytes, mul(full, m_convertsAfter ? 8 : 4));
    }
    return bytes;
}

int DecodeProbe::codecLevel(const QSize& stored, const QSize& target)
{
    int level = 2;
    while (level > 0 && (stored.width() >> (4 - level)) >= target.width() && (stored.height() >> (4 - level)) >= target.height())
        --level;
    return level;
}

// Our codec: the file read in, a block's kept coefficients and their mask (40 bytes at a half,
// 16 at a quarter or an eighth), the reduced picture, the scaled one and its conversion. It
// opens no frame whose whole store would pass a gigabyte, nor one of more than four blocks for
// each bit of its data; below kCodecStoreFrom, or above half the sides, it is not asked.
qint64 DecodeProbe::codecBytes(const QSize& target) const
{
    const qint64 blocks = m_jpeg.totalBlocks();
    if (m_damaged || m_format != "jpeg" || !m_jpeg.progressive || m_jpeg.arithmetic || !m_size.isValid()
        || !target.isValid() || target.isEmpty() || target.width() > m_size.width() / 2
        || target.height() > m_size.height() / 2 || mul(pixels(m_size), 6) <= kCodecStoreFrom
        || mul(blocks, 128) <= kCodecStoreFrom || mul(blocks, 128) > (qint64(1) << 30)
        || blocks > mul(add(mul(m_fileBytes, 8), 1024), 4))
        return -1;
    const int level = codecLevel(m_size, target);
    const int shift = 3 - level;
    const qint64 reduced = mul(std::max(1, m_size.width() >> shift), std::max(1, m_size.height() >> shift));
    const qint64 channels = m_jpeg.components.size() == 1 ? 1 : 3;
    return add(add(add(m_fileBytes, mul(blocks, level == 2 ? 40 : 16)), mul(reduced, channels)), mul(pixels(target), 8));
}

qint64 DecodeProbe::bytesFor(const QSize& scaled, Decoder decoder) const
{
    if (m_damaged || !m_size.isValid() || m_size.isEmpty())
        return -1;
    if (decoder == Decoder::Codec)
        return codecBytes(scaled);
    return m_format == "jpeg" ? jpegBytes(scaled) : fullFrameBytes(scaled);
}

DecodeProbe::Decoder DecodeProbe::decoderFor(const QSize& scaled) const
{
    const qint64 codec = codecBytes(scaled);
    return codec >= 0 && codec <= bytesFor(scaled) ? Decoder::Codec : Decoder::Reader;
}

DecodeProbe::Assessment DecodeProbe::assess(const QSize& scaled, Decoder decoder, QIODevice* given) const
{
    if (m_damaged)
        return {Verdict::Damaged, QStringLiteral("\"%1\" is damaged: %2").arg(m_name, m_damage)};
    // No reader knows the data: nothing is decoded.
    if (m_format.isEmpty())
        return {};
    if (!m_size.isValid() || m_size.isEmpty())
        return {Verdict::TooLarge, QStringLiteral("\"%1\" is not decoded: its reader tells no size before decoding").arg(m_name)};
    const bool reduced = scaled.isValid() && !scaled.isEmpty() && scaled != m_size;
    const QString at = reduced ? QStringLiteral(" at %1").arg(sizeText(scaled.width(), scaled.height())) : QString();
    const qint64 bytes = bytesFor(scaled, decoder);
    if (bytes < 0)
        return {Verdict::TooLarge, QStringLiteral("\"%1\" is not decoded: our codec does not decode its %2 pixels%3")
                                       .arg(m_name, sizeText(m_size.width(), m_size.height()), at)};
    if (bytes > kMaxBytes)
        return {Verdict::TooLarge,
                QStringLiteral("\"%1\" is too large to decode: its %2 pixels%3 would take %4 MB, more than the %5 MB a picture may take")
                    .arg(m_name, sizeText(m_size.width(), m_size.height()), at, megabytes(bytes), megabytes(kMaxBytes))};
    if (m_format != "jpeg")
        return {};
    const qint64 blocks = m_jpeg.totalBlocks();
    if (blocks > kMostJpegBlocks)
        return {Verdict::TooLarge,
                QStringLiteral("\"%1\" is too large to decode: its %2 pixels are %3 blocks to decode, more than the %4 a picture may have")
                    .arg(m_name, sizeText(m_size.width(), m_size.height()), QLocale::c().toString(blocks),
                         QLocale::c().toString(kMostJpegBlocks))};
    // Decoded scan by scan, each scan visiting every block of its components, whatever the size
    // asked for: the scans are those of what the decoder is given.
    if (!given || !(m_jpeg.progressive || m_jpeg.multiScan))
        return {};
    const quint32 scans = countJpegScans(given);
    if (scans > kJpgMaxScans)
        return {Verdict::TooLarge, QStringLiteral("\"%1\" is not decoded: its %2 scans are more than a decoder takes (%3)")
                                       .arg(m_name)
                                       .arg(scans)
                                       .arg(kJpgMaxScans)};
    if (mul(scans, blocks) > kMostJpegScanVisits)
        return {Verdict::TooLarge,
                QStringLiteral("\"%1\" is too large to decode: its %2 scans over %3 blocks are more to go through than a picture may take")
                    .arg(m_name)
                    .arg(scans)
                    .arg(blocks)};
    return {};
}

DecodeProbe::Verdict DecodeProbe::judge(const QSize& scaled, Decoder decoder, QIODevice* given) const
{
    return assess(scaled, decoder, given).verdict;
}

QString DecodeProbe::refusal(const QSize& scaled, Decoder decoder, QIODevice* given) const
{
    return assess(scaled, decoder, given).why;
}

bool DecodeProbe::allows(const QSize& scaled, Decoder decoder, QIODevice* given) const
{
    const Assessment a = assess(scaled, decoder, given);
    if (a.verdict == Verdict::Fits)
        return true;
    qCWarning(lcDecode).noquote() << a.why;
    return false;
}

namespace {

// A buffer over data held elsewhere, for the scans to be counted in it.
struct GivenData {
    explicit GivenData(const QByteArray& data)
        : bytes(QByteArray::fromRawData(data.constData(), data.size()))
        , buffer(&bytes)
    {
        buffer.open(QIODevice::ReadOnly);
    }
    QByteArray bytes;
    QBuffer buffer;
};

} // namespace

DecodeProbe::Verdict DecodeProbe::judge(const QSize& scaled, Decoder decoder, const QByteArray& given) const
{
    GivenData data(given);
    return judge(scaled, decoder, &data.buffer);
}

QString DecodeProbe::refusal(const QSize& scaled, Decoder decoder, const QByteArray& given) const
{
    GivenData data(given);
    return refusal(scaled, decoder, &data.buffer);
}

bool DecodeProbe::allows(const QSize& scaled, Decoder decoder, const QByteArray& given) const
{
    GivenData data(given);
    return allows(scaled, decoder, &data.buffer);
}

quint32 DecodeProbe::countJpegScans(QIODevice* device)
{
    if (!device || device->isSequential())
        return 0;
    const qint64 start = device->pos();
    jpgScanCount count;
    count.sequentialToo = true;
    QByteArray piece(1 << 16, Qt::Uninitialized);
    if (device->seek(0)) {
        while (!count.done && !count.tooMany()) {
            const qint64 n = device->read(piece.data(), piece.size());
            if (n <= 0)
                break;
            count.feed(reinterpret_cast<const uint8_t*>(piece.constData()), size_t(n));
        }
    }
    device->seek(start);
    return count.scans;
}

quint32 DecodeProbe::countJpegScans(const QByteArray& data)
{
    jpgScanCount count;
    count.sequentialToo = true;
    count.feed(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()));
    return count.scans;
}

} // namespace platform
