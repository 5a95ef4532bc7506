#include "JpegEighthStream.h"

#include <QtMath>

#include <array>
#include <cstring>

namespace platform {

namespace {

// Coefficients 1 to 9 in zig-zag order: those the decoder's block smoothing estimates when
// any of their bits are missing.
constexpr int kSmoothedCoefficients = 10;

struct Component {
    uint8_t id = 0;
    uint8_t h = 0;
    uint8_t v = 0;
    // Coefficients brought to their last bit by an AC scan.
    std::array<bool, kSmoothedCoefficients> complete {};
    // The decoder reads this component through a larger transform than 1 x 1 (chroma halved
    // both ways is drawn at 2 x 2 rather than upsampled): its AC scans stay.
    bool keepsAc = false;
    bool acDropped = false;
};

// The bits of the empty scans, written as entropy-coded data is: 0xFF stuffed with 0x00, the
// last byte filled with ones.
class BitWriter {
public:
    explicit BitWriter(QByteArray* out)
        : m_out(out)
    {
    }
    void put(uint32_t value, int length)
    {
        for (int i = length - 1; i >= 0; --i) {
            m_byte = uint8_t(m_byte << 1 | ((value >> i) & 1));
            if (++m_bits == 8)
                flushByte();
        }
    }
    void finish()
    {
        while (m_bits)
            put(1, 1);
    }

private:
    void flushByte()
    {
        m_out->append(char(m_byte));
        if (m_byte == 0xFF)
            m_out->append('\0');
        m_byte = 0;
        m_bits = 0;
    }
    QByteArray* m_out;
    uint8_t m_byte = 0;
    int m_bits = 0;
};

// Where the entropy-coded data that starts at `at` ends: at the next marker other than a
// restart marker.
qsizetype endOfEntropyData(const QByteArray& data, qsizetype at)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    const qsizetype size = data.size();
    while (at < size) {
        const void* ff = std::memchr(bytes + at, 0xFF, size_t(size - at));
        if (!ff)
            return -1;
        const qsizetype i = static_cast<const uint8_t*>(ff) - bytes;
        if (i + 1 >= size)
            return -1;
        const uint8_t next = bytes[i + 1];
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
            at = i + 2;
            continue;
        }
        return i;
    }
    return -1;
}

// One AC scan of a component with every block empty: end-of-band runs of up to 32,767 blocks,
// coded with the table the tail defines (EOBr, r = 0..14, as the 4-bit code r).
void appendEmptyScan(QByteArray* out, const Component& c, int blocks)
{
    static const char header[] = { '\xFF', '\xDA', 0, 8, 1 };
    out->append(header, sizeof header);
    out->append(char(c.id));
    out->append('\x03');      // DC table 0 (unused), AC table 3
    out->append('\x01');      // Ss
    out->append('\x3F');      // Se
    out->append('\0');        // Ah, Al
    BitWriter bits(out);
    while (blocks > 0) {
        int r = 0;
        while (r < 14 && (2 << r) <= blocks)
            ++r;
        const int run = std::min(blocks, (2 << r) - 1);
        bits.put(uint32_t(r), 4);
        if (r)
            bits.put(uint32_t(run - (1 << r)), r);
        blocks -= run;
    }
    bits.finish();
}

} // namespace

bool jpegReadsAtEighth(int width, int height, int scaledWidth, int scaledHeight)
{
    if (width <= 0 || height <= 0 || scaledWidth <= 0 || scaledHeight <= 0)
        return false;
    const double f = qMin(double(width) / scaledWidth, double(height) / scaledHeight);
    return qCeil(8 / f) <= 1;
}

QByteArray jpegEighthStream(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    const qsizetype size = data.size();
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return {};

    QByteArray out;
    out.reserve(size / 4);
    out.append(data.constData(), 2);
    Component components[4];
    int componentCount = 0;
    int width = 0, height = 0, hMax = 1, vMax = 1;
    bool frame = false, droppedAcScan = false, ended = false;
    qsizetype at = 2;
    while (at + 1 < size) {
        if (bytes[at] != 0xFF)
            return {};
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD9) {
            ended = true;
            break;
        }
        if (marker == 0xD8 || marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            return {};
        if (at + 4 > size)
            return {};
        const qsizetype length = qsizetype(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length < 2 || at + 2 + length > size)
            return {};
        const uint8_t* segment = bytes + at + 4;
        const qsizetype body = length - 2;

        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // Only one progressive Huffman frame of 8-bit samples.
            if (marker != 0xC2 || frame || body < 6 || segment[0] != 8)
                return {};
            height = segment[1] << 8 | segment[2];
            width = segment[3] << 8 | segment[4];
            componentCount = segment[5];
            if (width == 0 || height == 0 || componentCount < 1 || componentCount > 4 || body != 6 + 3 * componentCount)
                return {};
            for (int i = 0; i < componentCount; ++i) {
                Component& c = components[i];
                c.id = segment[6 + 3 * i];
                c.h = segment[7 + 3 * i] >> 4;
                c.v = segment[7 + 3 * i] & 15;
                if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4)
                    return {};
            }
            for (int i = 0; i < componentCount; ++i) {
                hMax = std::max<int>(hMax, components[i].h);
                vMax = std::max<int>(vMax, components[i].v);
            }
            // libjpeg doubles a component's transform at an eighth while its sampling lets it.
            for (int i = 0; i < componentCount; ++i) {
                Component& c = components[i];
                int transform = 1;
                while (transform < 8 && hMax % (c.h * transform * 2) == 0 && vMax % (c.v * transform * 2) == 0)
                    transform *= 2;
                c.keepsAc = transform > 1;
            }
            frame = true;
        } else if (marker == 0xDC) {
            return {}; // the height comes after the first scan
        }

        if (marker != 0xDA) {
            out.append(data.constData() + at, 2 + length);
            at += 2 + length;
            continue;
        }

        if (!frame || body < 1)
            return {};
        const int n = segment[0];
        if (n < 1 || n > 4 || body != 4 + 2 * n)
            return {};
        const int ss = segment[1 + 2 * n], se = segment[2 + 2 * n], al = segment[3 + 2 * n] & 15;
        const qsizetype dataEnd = endOfEntropyData(data, at + 2 + length);
        if (dataEnd < 0)
            return {};
        bool keep = ss == 0;
        for (int k = 0; k < n; ++k) {
            for (int i = 0; i < componentCount; ++i) {
                Component& c = components[i];
                if (c.id != segment[1 + 2 * k] || ss == 0)
                    continue;
                keep = keep || c.keepsAc;
                if (al == 0) {
                    for (int z = std::max(ss, 1); z <= std::min(se, kSmoothedCoefficients - 1); ++z)
                        c.complete[size_t(z)] = true;
                }
            }
        }
        if (keep) {
            out.append(data.constData() + at, dataEnd - at);
        } else {
            droppedAcScan = true;
            for (int k = 0; k < n; ++k) {
                for (int i = 0; i < componentCount; ++i) {
                    if (components[i].id == segment[1 + 2 * k])
                        components[i].acDropped = true;
                }
            }
        }
        at = dataEnd;
    }
    if (!ended || !frame || !droppedAcScan)
        return {};
    for (int i = 0; i < componentCount; ++i) {
        for (int c = 1; c < kSmoothedCoefficients; ++c) {
            if (!components[i].complete[size_t(c)])
                return {};
        }
    }

    // No restart intervals in the empty scans, and their table: 15 codes of four bits.
    static const char noRestarts[] = { '\xFF', '\xDD', 0, 4, 0, 0 };
    out.append(noRestarts, sizeof noRestarts);
    char table[2 + 2 + 1 + 16 + 15] = { '\xFF', '\xC4', 0, 2 + 1 + 16 + 15, 0x13 };
    table[5 + 3] = 15;
    for (int r = 0; r < 15; ++r)
        table[5 + 16 + r] = char(r << 4);
    out.append(table, sizeof table);

    for (int i = 0; i < componentCount; ++i) {
        const Component& c = components[i];
        if (!c.acDropped)
            continue;
        // The blocks of a scan of one component, as the decoder counts them.
        const qint64 across = (qint64(width) * c.h + qint64(hMax) * 8 - 1) / (qint64(hMax) * 8);
        const qint64 down = (qint64(height) * c.v + qint64(vMax) * 8 - 1) / (qint64(vMax) * 8);
        appendEmptyScan(&out, c, int(across * down));
    }
    out.append("\xFF\xD9", 2);
    return out;
}

} // namespace platform
