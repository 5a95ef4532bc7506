// Conversion between the caller's images (three layouts, 8 to 16 bits) and the two
// working frame formats. Every per-sample step is a table lookup or a copy; the tables
// for 9 to 15 bits are built for the depth in use and kept in the work block.
#include "framecorrect/DQZInternal.h"

#include <cstdlib>
#include <cstring>

namespace {

// Rounds to the nearest 8-bit value, 257 being 65535 / 255: 128 gives 0, 129 gives 1 and 65535
// gives 255.
struct Table16to8 {
    uint8_t v[65536];
    constexpr Table16to8() : v()
    {
        for (uint32_t i = 0; i < 65536; ++i)
            v[i] = static_cast<uint8_t>((i + 128) / 257);
    }
};
// Multiplying by 257 repeats the byte in both halves, so 0x12 becomes 0x1212 and 255 becomes
// 65535. Table16to8 turns each of these values back into the byte it came from.
struct Table8to16 {
    uint16_t v[256];
    constexpr Table8to16() : v()
    {
        for (uint32_t i = 0; i < 256; ++i)
            v[i] = static_cast<uint16_t>(i * 257);
    }
};
constexpr Table16to8 k16to8{};
constexpr Table8to16 k8to16{};

// kDepthDeep covers 9 to 15 bits, the depths that need a table built at run time; 8 and 16 bits
// use the constant tables or a plain copy.
enum Depth { kDepth8, kDepth16, kDepthDeep, kDepthBad };

Depth depthOf(uint16_t bits)
{
    if (bits == 8)
        return kDepth8;
    if (bits == 16)
        return kDepth16;
    if (bits >= 9 && bits <= 15)
        return kDepthDeep;
    return kDepthBad;
}

// Stretches samples of the given depth to the full 16-bit range. At 10 bits, 512 becomes 512 *
// 65535 / 1023 = 32799 and 1023 becomes 65535. bits must not be 0, which would make top the zero
// divisor; readRectangle calls this for 9 to 15 only.
bool ensureIn16(DQZWORK *work, DQZWORD bits)
{
    if (work->in16Table && work->in16Bits == bits)
        return true;
    dqzRelease(work->in16Table);
    work->in16Table = static_cast<uint16_t *>(std::malloc(65536 * sizeof(uint16_t)));
    if (!work->in16Table)
        return false;
    const uint64_t top = (uint64_t(1) << bits) - 1;
    // All 65536 entries are filled, so a sample with bits set above its depth still finds one, and
    // it reads as full white.
    for (uint64_t i = 0; i < 65536; ++i)
        work->in16Table[i] = static_cast<uint16_t>(i <= top ? i * 65535 / top : 65535);
    // Recorded after the fill, so that the test at the top matches only a finished table.
    work->in16Bits = bits;
    return true;
}

// Counterpart of ensureIn16 for 8-bit frames. The division rounds down: at 10 bits, 512 gives 512
// * 255 / 1023 = 127.
bool ensureIn8(DQZWORK *work, DQZWORD bits)
{
    if (work->in8Table && work->in8Bits == bits)
        return true;
    dqzRelease(work->in8Table);
    work->in8Table = static_cast<uint8_t *>(std::malloc(65536));
    if (!work->in8Table)
        return false;
    const uint64_t top = (uint64_t(1) << bits) - 1;
    for (uint64_t i = 0; i < 65536; ++i)
        work->in8Table[i] = static_cast<uint8_t>(i <= top ? i * 255 / top : 255);
    work->in8Bits = bits;
    return true;
}

// Goes the other way, from the 16-bit working range to the caller's depth, also rounding down: for
// 10 bits, 32768 gives 511 and 65535 gives 1023. The index is a working value, so the whole 16-bit
// range is in use.
bool ensureOut(DQZWORK *work, DQZWORD bits)
{
    if (work->outTable && work->outBits == bits)
        return true;
    dqzRelease(work->outTable);
    work->outTable = static_cast<uint16_t *>(std::malloc(65536 * sizeof(uint16_t)));
    if (!work->outTable)
        return false;
    const uint64_t top = (uint64_t(1) << bits) - 1;
    for (uint64_t i = 0; i < 65536; ++i)
        work->outTable[i] = static_cast<uint16_t>(i * top / 65535);
    work->outBits = bits;
    return true;
}

// The sign tests come first because the sums are formed after a cast to DQZWORD. An empty
// rectangle passes; the writers then return 0 without writing a pixel, while the readers refuse
// zero columns or rows.
bool rectangleInside(const DQZINFO *info)
{
    return info->x >= 0 && info->y >= 0 && info->w >= 0 && info->h >= 0
        && DQZWORD(info->x) + DQZWORD(info->w) <= info->width && DQZWORD(info->y) + DQZWORD(info->h) <= info->height;
}

// Value of one output channel, from a 16-bit or an 8-bit source value.
struct Sink {
    Depth depth;
    // Read for 9 to 15 bits only; at other depths it may be null or belong to an earlier call's
    // depth.
    const uint16_t *outTable;
    // v indexes a table of 65536 entries at every depth but 16, so it must not exceed 65535.
    inline void put16(uint8_t *p, uint32_t v) const
    {
        if (depth == kDepth8)
            *p = k16to8.v[v];
        else if (depth == kDepth16)
            *reinterpret_cast<uint16_t *>(p) = static_cast<uint16_t>(v);
        else
            *reinterpret_cast<uint16_t *>(p) = outTable[v];
    }
    // v must not exceed 255. Deep outputs take two lookups: first up to 16 bits, then down to the
    // caller's depth.
    inline void put8(uint8_t *p, uint32_t v) const
    {
        if (depth == kDepth8)
            *p = static_cast<uint8_t>(v);
        else if (depth == kDepth16)
            *reinterpret_cast<uint16_t *>(p) = k8to16.v[v];
        else
            *reinterpret_cast<uint16_t *>(p) = outTable[k8to16.v[v]];
    }
};

// Frame value of one input channel: 16-bit (the frame's working depth) or 8-bit.
struct Source {
    Depth depth;
    const uint16_t *in16Table;
    const uint8_t *in8Table;
    inline uint32_t get16(const uint8_t *p) const
    {
        if (depth == kDepth8)
            return k8to16.v[*p];
        const uint16_t v = *reinterpret_cast<const uint16_t *>(p);
        return depth == kDepth16 ? v : in16Table[v];
    }
    inline uint8_t get8(const uint8_t *p) const
    {
        if (depth == kDepth8)
            return *p;
        const uint16_t v = *reinterpret_cast<const uint16_t *>(p);
        return depth == kDepth16 ? k16to8.v[v] : in8Table[v];
    }
};

// Shared frame of the two readers: check, make the input table ready, then hand every pixel
// of the caller's rectangle (its samples' addresses and its index in the frame) to `get`.
template <typename Get>
int32_t readRectangle(DQZWORK *work, const void *pixels, const DQZINFO *info, DQZWORD columns, DQZWORD rows,
                      bool (*ensure)(DQZWORK *, DQZWORD), Get get)
{
    if (!work || !pixels || !info || columns == 0 || rows == 0)
        return -1;
    // The frame has no row stride of its own, so its size must equal the rectangle's exactly.
    if (DQZSWORD(columns) != info->w || DQZSWORD(rows) != info->h)
        return -1;
    DQZPixelWalk walk(info);
    if (!walk.valid || !rectangleInside(info))
        return -1;
    // kDepthBad cannot occur here, because the walk is not valid for such a depth.
    const Depth depth = depthOf(info->bits);
    if (depth == kDepthDeep && !ensure(work, info->bits))
        return -2;
    // Only the table that `ensure` prepared is sure to match this depth; the other may be null or
    // left from another depth. Hence a `get` that calls get16 must come with ensureIn16, and one
    // that calls get8 with ensureIn8.
    const Source source{depth, depth == kDepthDeep ? work->in16Table : nullptr,
                        depth == kDepthDeep ? work->in8Table : nullptr};
    const auto *base = static_cast<const uint8_t *>(pixels);
    for (DQZWORD r = 0; r < rows; ++r) {
        const uint8_t *row = base + walk.rowOffset(r);
        for (DQZWORD c = 0; c < columns; ++c) {
            const uint8_t *p = row + c * walk.pixelBytes;
            get(source, p + walk.red, p + walk.green, p + walk.blue, r * columns + c);
        }
    }
    return 0;
}

// Shared frame of the three writers: check, make the output table ready, then hand
// every output pixel (its address and its packed source position) to `put`.
template <typename Put>
int32_t writeRectangle(DQZWORK *work, void *pixels, const DQZINFO *info, Put put)
{
    if (!work || !pixels || !info)
        return -1;
    DQZPixelWalk walk(info);
    if (!walk.valid || !rectangleInside(info))
        return -1;
    Depth depth = depthOf(info->bits);
    if (depth == kDepthDeep && !ensureOut(work, info->bits))
        return -2;
    Sink sink{depth, work->outTable};
    // The source is taken as packed rows of exactly w pixels, its first pixel landing on the
    // rectangle's top left corner. Its size is not known here, so the caller must supply w * h
    // pixels.
    const DQZWORD w = DQZWORD(info->w), h = DQZWORD(info->h);
    auto *base = static_cast<uint8_t *>(pixels);
    for (DQZWORD r = 0; r < h; ++r) {
        uint8_t *row = base + walk.rowOffset(r);
        for (DQZWORD c = 0; c < w; ++c) {
            uint8_t *p = row + c * walk.pixelBytes;
            // Three channels are handed over; a fourth sample in the caller's pixel keeps its
            // value.
            put(sink, p + walk.red, p + walk.green, p + walk.blue, r * w + c);
        }
    }
    return 0;
}

}  // namespace

const uint8_t *const DQZ_16to08BitTBL = k16to8.v;
const uint16_t *const DQZ_08to16BitTBL = k8to16.v;

// Works out where each channel lies inside a pixel. Type 4 has red first, types 2 and 0x1002 blue
// first. For type 2 with four 16-bit samples a pixel takes 8 bytes, with blue at 0, green at 2 and
// red at 4. The walk keeps the pointer to the info, which must outlive it.
DQZPixelWalk::DQZPixelWalk(const DQZINFO *i) : info(i), bytesPerSample(0), pixelBytes(0), red(0), green(0), blue(0),
                                               valid(false)
{
    if (!i || depthOf(i->bits) == kDepthBad || (i->type != 2 && i->type != 4 && i->type != 0x1002) || i->samples < 3)
        return;
    bytesPerSample = i->bits == 8 ? 1 : 2;
    pixelBytes = i->samples * bytesPerSample;
    const bool rgb = i->type == 4;
    red = (rgb ? 0 : 2) * bytesPerSample;
    green = bytesPerSample;
    blue = (rgb ? 2 : 0) * bytesPerSample;
    valid = true;
}

// Type 0x1002 stores its bottom row first: with height 100 and y = 10, r = 0 lies in memory row
// 89. The rectangle must be known to lie inside the image, or the subtraction would pass zero; the
// callers here test that before the first offset is taken.
DQZWORD DQZPixelWalk::rowOffset(DQZWORD r) const
{
    const DQZWORD imageRow = DQZWORD(info->y) + r;
    const DQZWORD memoryRow = info->type == 0x1002 ? info->height - 1 - imageRow : imageRow;
    return memoryRow * info->rowBytes + DQZWORD(info->x) * pixelBytes;
}

// Stricter than the walk, which accepts more than four samples and does not look at the image
// size.
bool DQZValidInfo(const DQZINFO *info)
{
    if (!info)
        return false;
    DQZPixelWalk walk(info);
    if (!walk.valid || info->samples > 4 || info->width == 0 || info->height == 0)
        return false;
    if (info->width > (DQZWORD(1) << 20) || info->height > (DQZWORD(1) << 20))
        return false;
    // A shorter row would overlap the next one, since rowOffset steps by rowBytes.
    if (info->rowBytes < info->width * walk.pixelBytes)
        return false;
    return rectangleInside(info);
}

extern "C" {

int32_t SetupFrameData(DQZWORK *work, const void *pixels, const DQZINFO *info, uint16_t *frame, DQZWORD columns,
                       DQZWORD rows)
{
    if (!frame)
        return -1;
    return readRectangle(work, pixels, info, columns, rows, ensureIn16,
                         [&](const Source &s, const uint8_t *r, const uint8_t *g, const uint8_t *b, DQZWORD at) {
                             const uint32_t R = s.get16(r), G = s.get16(g), B = s.get16(b);
                             uint16_t *out = frame + at * 4;
                             out[0] = static_cast<uint16_t>(R);
                             out[1] = static_cast<uint16_t>(G);
                             out[2] = static_cast<uint16_t>(B);
                             // The weights add up to 256, so the shift by 8 gives a weighted mean:
                             // white stays 65535, and the sum before the shift still fits 32 bits.
                             // The filters find edges by this fourth component.
                             out[3] = static_cast<uint16_t>((77 * R + 151 * G + 28 * B) >> 8);
                         });
}

int32_t SetupFrameData08(DQZWORK *work, const void *pixels, const DQZINFO *info, uint8_t *frame, DQZWORD columns,
                         DQZWORD rows)
{
    if (!frame)
        return -1;
    return readRectangle(work, pixels, info, columns, rows, ensureIn8,
                         [&](const Source &s, const uint8_t *r, const uint8_t *g, const uint8_t *b, DQZWORD at) {
                             uint8_t *out = frame + at * 3;
                             out[0] = s.get8(r);
                             out[1] = s.get8(g);
                             out[2] = s.get8(b);
                         });
}

int32_t Setup16bitRGBYToDstData(DQZWORK *work, const uint16_t *frame, void *pixels, const DQZINFO *info)
{
    if (!frame)
        return -1;
    return writeRectangle(work, pixels, info, [&](const Sink &s, uint8_t *r, uint8_t *g, uint8_t *b, DQZWORD at) {
        const uint16_t *v = frame + at * 4;
        s.put16(r, v[0]);
        s.put16(g, v[1]);
        s.put16(b, v[2]);
    });
}

// Each entry holds three weighted colour sums and, in sum[3], the total weight. Sums of 3000 under
// a weight of 3 give 1000. The quotient must be a 16-bit value, as put16 uses it as an index.
int32_t SetupSynthToDstData(DQZWORK *work, const DQZSYNTH *synth, void *pixels, const DQZINFO *info)
{
    if (!synth)
        return -1;
    return writeRectangle(work, pixels, info, [&](const Sink &s, uint8_t *r, uint8_t *g, uint8_t *b, DQZWORD at) {
        const DQZSYNTH &e = synth[at];
        // A pixel that received no weight is divided by 1 instead of 0.
        const uint32_t w = e.sum[3] ? e.sum[3] : 1;
        s.put16(r, e.sum[0] / w);
        s.put16(g, e.sum[1] / w);
        s.put16(b, e.sum[2] / w);
    });
}

// Same division for sums gathered from 8-bit frames, so the quotients must stay within 255.
int32_t SetupSynthToDstData08(DQZWORK *work, const DQZSYNTH *synth, void *pixels, const DQZINFO *info)
{
    if (!synth)
        return -1;
    return writeRectangle(work, pixels, info, [&](const Sink &s, uint8_t *r, uint8_t *g, uint8_t *b, DQZWORD at) {
        const DQZSYNTH &e = synth[at];
        const uint32_t w = e.sum[3] ? e.sum[3] : 1;
        s.put8(r, e.sum[0] / w);
        s.put8(g, e.sum[1] / w);
        s.put8(b, e.sum[2] / w);
    });
}

int32_t DQZWrite8bitRGBToDst(DQZWORK *work, const uint8_t *rgb, void *pixels, const DQZINFO *info)
{
    if (!rgb)
        return -1;
    return writeRectangle(work, pixels, info, [&](const Sink &s, uint8_t *r, uint8_t *g, uint8_t *b, DQZWORD at) {
        s.put8(r, rgb[at * 3]);
        s.put8(g, rgb[at * 3 + 1]);
        s.put8(b, rgb[at * 3 + 2]);
    });
}

// Differs from Setup16bitRGBYToDstData at 8 bits only: it rounds down where the table rounds to
// nearest, so 200 gives 0 here and 1 there.
int32_t DQZWriteStretchToDst(DQZWORK *work, const uint16_t *frame, void *pixels, const DQZINFO *info)
{
    if (!frame)
        return -1;
    // info is tested here because writeRectangle's own null check comes later.
    const bool eight = info && info->bits == 8;
    return writeRectangle(work, pixels, info, [&](const Sink &s, uint8_t *r, uint8_t *g, uint8_t *b, DQZWORD at) {
        const uint16_t *v = frame + at * 4;
        if (eight) {
            *r = uint8_t(v[0] / 257);
            *g = uint8_t(v[1] / 257);
            *b = uint8_t(v[2] / 257);
        } else {
            s.put16(r, v[0]);
            s.put16(g, v[1]);
            s.put16(b, v[2]);
        }
    });
}

int32_t SetupSynthData_16to16bit(DQZWORK *work, const DQZSYNTH *synth, uint16_t *frame, DQZWORD columns, DQZWORD rows)
{
    (void)work;
    if (!synth || !frame || columns == 0 || rows == 0)
        return -1;
    const DQZWORD n = columns * rows;
    // The fourth component of the frame is left as it was and does not follow the new colours.
    for (DQZWORD i = 0; i < n; ++i) {
        const DQZSYNTH &e = synth[i];
        const uint32_t w = e.sum[3] ? e.sum[3] : 1;
        frame[i * 4] = static_cast<uint16_t>(e.sum[0] / w);
        frame[i * 4 + 1] = static_cast<uint16_t>(e.sum[1] / w);
        frame[i * 4 + 2] = static_cast<uint16_t>(e.sum[2] / w);
    }
    return 0;
}

}  // extern "C"
