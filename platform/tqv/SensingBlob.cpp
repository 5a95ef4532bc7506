/*
 * Packs what was sensed in a picture into a fixed block of 1,024 bytes and unpacks it again.
 * encode fills a zeroed block through Writer and closes it with a checksum; decode tests size,
 * magic, version and checksum before Reader takes out a single value. Both directions spell out
 * the same offsets and scale factors by hand, so a change to one has to be matched in the other.
 */
#include "platform/tqv/SensingBlob.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <zlib.h>

namespace tqv {

namespace {

constexpr uint8_t kMagic[4] = {'T', 'Q', 'V', 'S'};

// Writes numbers lowest byte first, whatever the byte order of the machine. The fractional writers
// clamp to the field's range, so an outlier sticks at the limit instead of wrapping round. The
// caller keeps the offsets inside the block.
class Writer {
public:
    explicit Writer(std::array<uint8_t, SensingBlob::kSize>& b) : m_b(b) {}
    void u8(size_t at, unsigned v) { m_b[at] = static_cast<uint8_t>(v); }
    void u16(size_t at, unsigned v)
    {
        m_b[at] = static_cast<uint8_t>(v & 0xFF);
        m_b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    }
    void u32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_b[at + static_cast<size_t>(i)] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
    }
    // 0..1 as 0..65535.
    void unit(size_t at, double v) { u16(at, static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 1.0) * 65535))); }
    // With factor 10000 a gamma of 1.2 is stored as 12000; the field holds 0 to 6.5535 and clamps
    // the rest.
    void scaled(size_t at, double v, double factor)
    {
        u16(at, static_cast<unsigned>(std::clamp<long>(std::lround(v * factor), 0, 65535)));
    }
    // A tilt of -12.34 degrees arrives as -1234 and is stored as 64302; Reader::signed16 casts
    // back through int16_t to recover the sign.
    void signed16(size_t at, double v)
    {
        const long s = std::clamp<long>(std::lround(v), -32768, 32767);
        u16(at, static_cast<unsigned>(static_cast<uint16_t>(static_cast<int16_t>(s))));
    }

private:
    std::array<uint8_t, SensingBlob::kSize>& m_b;
};

class Reader {
public:
    explicit Reader(const uint8_t* b) : m_b(b) {}
    unsigned u8(size_t at) const { return m_b[at]; }
    unsigned u16(size_t at) const { return m_b[at] | (m_b[at + 1] << 8); }
    uint32_t u32(size_t at) const
    {
        // Each byte is widened before the shift: promoted to int, a byte of 128 or more shifted by
        // 24 would run into the sign bit.
        return static_cast<uint32_t>(m_b[at]) | static_cast<uint32_t>(m_b[at + 1]) << 8 | static_cast<uint32_t>(m_b[at + 2]) << 16
            | static_cast<uint32_t>(m_b[at + 3]) << 24;
    }
    double unit(size_t at) const { return u16(at) / 65535.0; }
    double scaled(size_t at, double factor) const { return u16(at) / factor; }
    double signed16(size_t at) const { return static_cast<int16_t>(static_cast<uint16_t>(u16(at))); }

private:
    const uint8_t* m_b;
};

} // namespace

uint32_t crc32(const uint8_t* data, size_t size)
{
    // zlib's: every picture's sensing is checked again for every page laid out.
    uLong c = ::crc32(0L, Z_NULL, 0);
    while (size > 0) {
        // zlib takes its length as uInt, which can be narrower than size_t, so long data goes in
        // pieces of at most 1 GiB, each continuing the checksum so far. The leading :: picks
        // zlib's function, not this one.
        const uInt chunk = uInt(std::min<size_t>(size, 1u << 30));
        c = ::crc32(c, data, chunk);
        data += chunk;
        size -= chunk;
    }
    return uint32_t(c);
}

std::array<uint8_t, SensingBlob::kSize> SensingBlob::encode() const
{
    // The zeroing matters: byte 19, empty face slots and bytes 792 to 1019 are not written below,
    // yet the checksum covers them.
    std::array<uint8_t, kSize> b{};
    Writer w(b);
    std::memcpy(b.data(), kMagic, 4);
    w.u16(4, kVersion);
    w.u16(6, kSize);
    w.u32(8, width);
    w.u32(12, height);
    w.u8(16, orientation);
    w.u8(17, flags);
    // Faces past the eighth are dropped in list order: the eighth slot ends at byte 167 and the
    // luminance grid starts at 168.
    const size_t faceCount = std::min(faces.size(), kMaxFaces);
    w.u8(18, static_cast<unsigned>(faceCount));
    w.unit(20, meanLuma);
    w.unit(22, p01);
    w.unit(24, p50);
    w.unit(26, p99);
    w.unit(28, lumaDeviation);
    w.unit(30, meanSaturation);
    w.unit(32, meanR);
    w.unit(34, meanG);
    w.unit(36, meanB);
    w.unit(38, sharpness);
    w.unit(40, backlight);
    w.unit(42, colourfulness);
    w.unit(44, interestX);
    w.unit(46, interestY);
    w.unit(48, interestX0);
    w.unit(50, interestY0);
    w.unit(52, interestX1);
    w.unit(54, interestY1);
    w.unit(56, black);
    w.unit(58, white);
    w.scaled(60, gamma, 10000);
    w.scaled(62, gainR, 10000);
    w.scaled(64, gainG, 10000);
    w.scaled(66, gainB, 10000);
    w.scaled(68, contrast, 10000);
    w.scaled(70, shadowLift, 10000);
    for (size_t i = 0; i < faceCount; ++i) {
        const size_t at = 72 + 12 * i;
        const BlobFace& f = faces[i];
        w.unit(at, f.x0);
        w.unit(at + 2, f.y0);
        w.unit(at + 4, f.x1);
        w.unit(at + 6, f.y1);
        w.signed16(at + 8, f.tiltDegrees * 100);
        // A strength of 2 becomes 2 x 8191.875, rounded to 16384, and reads back as about 2.00003.
        w.scaled(at + 10, std::clamp(f.strength, 0.0, 8.0), 65535.0 / 8);
    }
    std::memcpy(b.data() + 168, lumaGrid.data(), lumaGrid.size());
    std::memcpy(b.data() + 424, interestGrid.data(), interestGrid.size());
    std::memcpy(b.data() + 680, colourGrid.data(), colourGrid.size());
    for (size_t i = 0; i < histogram.size(); ++i)
        w.unit(728 + 2 * i, histogram[i]);
    // Must stay the last write, as it covers all bytes before it; decode refuses a block changed
    // afterwards.
    w.u32(1020, crc32(b.data(), 1020));
    return b;
}

std::optional<SensingBlob> SensingBlob::decode(const uint8_t* data, size_t size)
{
    // The size is compared before the magic is read, so the fixed offsets used from here on lie
    // within the data.
    if (!data || size != kSize || std::memcmp(data, kMagic, 4) != 0)
        return std::nullopt;
    const Reader r(data);
    if (r.u16(4) != kVersion || r.u16(6) != kSize || r.u32(1020) != crc32(data, 1020))
        return std::nullopt;
    SensingBlob s;
    s.width = r.u32(8);
    s.height = r.u32(12);
    // encode stores the orientation unchecked; a value outside 1 to 8 comes back as 1, so 0 does
    // not survive the round trip.
    s.orientation = static_cast<uint8_t>(r.u8(16) >= 1 && r.u8(16) <= 8 ? r.u8(16) : 1);
    s.flags = static_cast<uint8_t>(r.u8(17));
    // The byte could say up to 255; the cap keeps the loop below inside the eight face slots.
    const size_t faceCount = std::min<size_t>(r.u8(18), kMaxFaces);
    s.meanLuma = r.unit(20);
    s.p01 = r.unit(22);
    s.p50 = r.unit(24);
    s.p99 = r.unit(26);
    s.lumaDeviation = r.unit(28);
    s.meanSaturation = r.unit(30);
    s.meanR = r.unit(32);
    s.meanG = r.unit(34);
    s.meanB = r.unit(36);
    s.sharpness = r.unit(38);
    s.backlight = r.unit(40);
    s.colourfulness = r.unit(42);
    s.interestX = r.unit(44);
    s.interestY = r.unit(46);
    s.interestX0 = r.unit(48);
    s.interestY0 = r.unit(50);
    s.interestX1 = r.unit(52);
    s.interestY1 = r.unit(54);
    s.black = r.unit(56);
    s.white = r.unit(58);
    s.gamma = r.scaled(60, 10000);
    s.gainR = r.scaled(62, 10000);
    s.gainG = r.scaled(64, 10000);
    s.gainB = r.scaled(66, 10000);
    s.contrast = r.scaled(68, 10000);
    s.shadowLift = r.scaled(70, 10000);
    for (size_t i = 0; i < faceCount; ++i) {
        const size_t at = 72 + 12 * i;
        BlobFace f;
        f.x0 = r.unit(at);
        f.y0 = r.unit(at + 2);
        f.x1 = r.unit(at + 4);
        f.y1 = r.unit(at + 6);
        f.tiltDegrees = r.signed16(at + 8) / 100;
        f.strength = r.scaled(at + 10, 65535.0 / 8);
        s.faces.push_back(f);
    }
    std::memcpy(s.lumaGrid.data(), data + 168, s.lumaGrid.size());
    std::memcpy(s.interestGrid.data(), data + 424, s.interestGrid.size());
    std::memcpy(s.colourGrid.data(), data + 680, s.colourGrid.size());
    for (size_t i = 0; i < s.histogram.size(); ++i)
        s.histogram[i] = r.unit(728 + 2 * i);
    return s;
}

} // namespace tqv
