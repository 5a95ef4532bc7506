// The encoder's pixel pipeline: one MCU of B,G,R (or plain) pixels into level-shifted
// component planes, subsampled 8x8 blocks with mirrored edges, the integer forward DCT,
// quantisation with rounding and the Huffman coding of the blocks.
#include "codec/jpeg/JpgInternal.h"

#include <cstdlib>
#include <cstring>

#include "codec/jpeg/JpgSimd.h"

// Writes the top n bytes (at most 4) of top, byte-stuffed, emptying a full buffer first.
void jpgWriteEmitBytes(jpgHandle* h, uint64_t top, int n);
uint32_t jpgWritePutMarkerCode(jpgHandle* h, uint32_t code);

namespace {

inline int16_t* plane(jpgEncodeContext* c, int i) { return c->planes + i * c->mcuWidth * c->mcuHeight; }

inline int32_t yOf(int b, int g, int r) { return (1225 * r + 2404 * g + 467 * b - 522240) >> 12; }
inline int32_t cbOf(int b, int g, int r) { return (2048 * b - 691 * r - 1357 * g + 2048) >> 12; }
inline int32_t crOf(int b, int g, int r) { return (2048 * r - 1715 * g - 333 * b + 2048) >> 12; }

enum class Color { Yuv, Rgb, None };

template <Color K>
void convertPlanes(jpgEncodeContext* c, int32_t x, int32_t y)
{
    const int x1 = x + c->mcuWidth < c->width ? x + c->mcuWidth : c->width;
    const int y1 = y + c->mcuHeight < c->lines ? y + c->mcuHeight : c->lines;
    const int mw = c->mcuWidth;
    for (int yy = y; yy < y1; ++yy) {
        const uint8_t* p = c->source + int64_t(yy) * c->rowBytes + int64_t(x) * c->bytesPerPixel;
        int base = (yy - y) * mw;
        for (int xx = x; xx < x1; ++xx, p += c->bytesPerPixel) {
            int o = base + (xx - x);
            if constexpr (K == Color::Yuv) {
                plane(c, 0)[o] = int16_t(yOf(p[0], p[1], p[2]));
                plane(c, 1)[o] = int16_t(cbOf(p[0], p[1], p[2]));
                plane(c, 2)[o] = int16_t(crOf(p[0], p[1], p[2]));
            } else if constexpr (K == Color::Rgb) {
                plane(c, 0)[o] = int16_t(p[2] - 128);
                plane(c, 1)[o] = int16_t(p[1] - 128);
                plane(c, 2)[o] = int16_t(p[0] - 128);
            } else {
                for (int k = 0; k < c->bytesPerPixel; ++k)
                    plane(c, k)[o] = int16_t(p[k] - 128);
            }
        }
    }
}

void divisionPoint(jpgEncodeContext* c)
{
    const int hmax = c->mcuWidth / 8, vmax = c->mcuHeight / 8, mw = c->mcuWidth;
    int16_t* blk = c->blocks;
    for (int i = 0; i < c->components; ++i) {
        const int H = c->hv[i][0], V = c->hv[i][1], dx = hmax / H, dy = vmax / V;
        const int16_t* pl = plane(c, i);
        for (int by = 0; by < V; ++by)
            for (int bx = 0; bx < H; ++bx, blk += 64)
                for (int r = 0; r < 8; ++r) {
                    const int16_t* src = pl + (by * 8 * dy + r * dy) * mw + bx * 8 * dx;
                    for (int k = 0; k < 8; ++k)
                        blk[r * 8 + k] = src[k * dx];
                }
    }
}

// The mean of n samples summing to s, rounded to the nearest with halves up: floor((s + n/2) / n).
// (A division truncating toward zero would lift every negative mean, that is the chroma of
// every bluish or greenish cell, by up to a unit.)
inline int meanOf(int s, int n)
{
    const int t = s + n / 2;
    return t >= 0 ? t / n : -((n - 1 - t) / n);
}

// Averaging over each subsampling cell, counting only samples inside validW x validH.
void divisionAverage(jpgEncodeContext* c, int validW, int validH, bool edge)
{
    const int hmax = c->mcuWidth / 8, vmax = c->mcuHeight / 8, mw = c->mcuWidth;
    int16_t* blk = c->blocks;
    for (int i = 0; i < c->components; ++i) {
        const int H = c->hv[i][0], V = c->hv[i][1], dx = hmax / H, dy = vmax / V;
        const int16_t* pl = plane(c, i);
        for (int by = 0; by < V; ++by)
            for (int bx = 0; bx < H; ++bx, blk += 64)
                for (int r = 0; r < 8; ++r)
                    for (int k = 0; k < 8; ++k) {
                        int y0 = by * 8 * dy + r * dy, x0 = bx * 8 * dx + k * dx;
                        int ny = dy, nx = dx;
                        if (edge) {
                            ny = validH - y0 < dy ? validH - y0 : dy;
                            nx = validW - x0 < dx ? validW - x0 : dx;
                            if (ny <= 0 || nx <= 0)
                                continue;
                        }
                        int count = nx * ny;
                        int sum = 0;
                        for (int a = 0; a < ny; ++a)
                            for (int b = 0; b < nx; ++b)
                                sum += pl[(y0 + a) * mw + x0 + b];
                        blk[r * 8 + k] = int16_t(meanOf(sum, count));
                    }
    }
}

inline int ceilDiv(int a, int d) { return a > 0 ? (a + d - 1) / d : -((-a) / d); }

void mirrorBlock(int16_t* b, int l, int m)
{
    const int L = l < 8 ? l : 8, M = m < 8 ? m : 8;
    for (int r = 0; r < M; ++r)
        for (int t = L; t < 8; t *= 2)
            for (int k = 0; k < t && t + k < 8; ++k)
                b[r * 8 + t + k] = b[r * 8 + t - 1 - k];
    for (int t = M; t < 8; t *= 2)
        for (int k = 0; k < t && t + k < 8; ++k)
            std::memcpy(b + (t + k) * 8, b + (t - 1 - k) * 8, 16);
}

int blockMean(const int16_t* b)
{
    int s = 0;
    for (int i = 0; i < 64; ++i)
        s += b[i];
    return s >> 6;
}

void edgeOptimize(jpgEncodeContext* c, int validW, int validH)
{
    const int hmax = c->mcuWidth / 8, vmax = c->mcuHeight / 8;
    int16_t* blk = c->blocks;
    for (int i = 0; i < c->components; ++i) {
        const int H = c->hv[i][0], V = c->hv[i][1], dx = hmax / H, dy = vmax / V;
        int16_t* first = blk;
        bool have = false;
        int mean = 0;
        for (int by = 0; by < V; ++by) {
            int m = ceilDiv(validH - by * 8 * dy, dy);
            bool rowComputed = false;
            for (int bx = 0; bx < H; ++bx, blk += 64) {
                int l = ceilDiv(validW - bx * 8 * dx, dx);
                if (l >= 8 && m >= 8)
                    continue;
                if (l > 0 && m > 0) {
                    mirrorBlock(blk, l, m);
                    continue;
                }
                if (m > 0) {
                    if (!rowComputed) {
                        mean = blockMean(blk - 64);
                        rowComputed = have = true;
                    }
                } else if (!have) {
                    mean = blockMean(blk > first ? blk - 64 : blk);
                    have = true;
                }
                for (int k = 0; k < 64; ++k)
                    blk[k] = int16_t(mean);
            }
        }
    }
}

template <Color K, bool HQ>
void convertMcu(jpgEncodeContext* c, int32_t x, int32_t y)
{
    convertPlanes<K>(c, x, y);
    bool edge = x + c->mcuWidth > c->width || y + c->mcuHeight > c->lines;
    int vw = c->width - x < c->mcuWidth ? c->width - x : c->mcuWidth;
    int vh = c->lines - y < c->mcuHeight ? c->lines - y : c->mcuHeight;
    if (HQ)
        divisionAverage(c, vw, vh, edge);
    else
        divisionPoint(c);
    if (edge)
        edgeOptimize(c, vw, vh);
}

} // namespace

void jpgWriteRGB2YUVRect(jpgEncodeContext* c, int32_t x, int32_t y) { convertMcu<Color::Yuv, false>(c, x, y); }
void jpgWriteRGB2YUVRectHQ(jpgEncodeContext* c, int32_t x, int32_t y) { convertMcu<Color::Yuv, true>(c, x, y); }
void jpgWriteRGB2RGBRect(jpgEncodeContext* c, int32_t x, int32_t y) { convertMcu<Color::Rgb, false>(c, x, y); }
void jpgWriteRGB2RGBRectHQ(jpgEncodeContext* c, int32_t x, int32_t y) { convertMcu<Color::Rgb, true>(c, x, y); }
void jpgWriteXXX2Rect(jpgEncodeContext* c, int32_t x, int32_t y) { convertMcu<Color::None, false>(c, x, y); }
void jpgWriteXXX2RectHQ(jpgEncodeContext* c, int32_t x, int32_t y) { convertMcu<Color::None, true>(c, x, y); }

uint32_t jpgWriteMakeClrCvtID(jpgHandle* h)
{
    uint32_t kind = h->components != 3 ? 0 : (h->flags & JPG_FLAG_NO_CONVERSION) ? 1 : 2;
    return uint32_t(h->components & 0xFF) | uint32_t(h->vmax) << 8 | uint32_t(h->hmax) << 16 | kind << 24 |
           (h->precision != 8 ? 1u << 29 : 0) | (h->subsamplingMethod ? 1u << 31 : 0);
}

jpgWriteConvertFunc jpgGetWriteColorConvertGenericFunc(uint32_t id)
{
    if (id & (1u << 29))
        return nullptr;
    bool hq = id & (1u << 31);
    switch ((id >> 24) & 15) {
    case 0: return hq ? jpgWriteXXX2RectHQ : jpgWriteXXX2Rect;
    case 1: return hq ? jpgWriteRGB2RGBRectHQ : jpgWriteRGB2RGBRect;
    case 2: return hq ? jpgWriteRGB2YUVRectHQ : jpgWriteRGB2YUVRect;
    default: return nullptr;
    }
}

void complibIntFDCT8x8(int16_t* blk)
{
    int32_t t[64];
    for (int pass = 0; pass < 2; ++pass) {
        const int S = pass == 0 ? 9 : 15;
        const int32_t R = pass == 0 ? 256 : 16384;
        for (int i = 0; i < 8; ++i) {
            int32_t x[8];
            for (int k = 0; k < 8; ++k)
                x[k] = pass == 0 ? blk[k * 8 + i] : t[i * 8 + k];
            int32_t s07 = x[0] + x[7], d07 = x[0] - x[7], s16 = x[1] + x[6], d16 = x[1] - x[6];
            int32_t s25 = x[2] + x[5], d25 = x[2] - x[5], s34 = x[3] + x[4], d34 = x[3] - x[4];
            int32_t F[8];
            if (pass == 0) {
                F[0] = (s07 + s16 + s25 + s34) << 3;
                F[4] = (s07 + s34 - s16 - s25) << 3;
            } else {
                F[0] = (s07 + s16 + s25 + s34 + 4) >> 3;
                F[4] = (s07 + s34 - s16 - s25 + 4) >> 3;
            }
            int32_t e = (s07 - s34 + s16 - s25) * 2217 + R;
            F[2] = (e + (s07 - s34) * 3135) >> S;
            F[6] = (e - (s16 - s25) * 7569) >> S;
            int32_t v = ((d16 - d25) * 2896 + 2048) >> 12;
            int32_t w = ((d16 + d25) * 2896 + 2048) >> 12;
            int32_t a = (v + d34 + w + d07) * 1130 + R;
            F[1] = (a + (w + d07) * 4551) >> S;
            F[7] = (a - (v + d34) * 6811) >> S;
            int32_t b = (d07 + d34 - w - v) * 4816 + R;
            F[3] = (b - (d34 - v) * 8034) >> S;
            F[5] = (b - (d07 - w) * 1598) >> S;
            for (int k = 0; k < 8; ++k) {
                if (pass == 0)
                    t[k * 8 + i] = F[k];
                else
                    blk[i * 8 + k] = int16_t(F[k]);
            }
        }
    }
}

namespace {

// The output writer's bit state in locals while an MCU is coded. Codes gather in a 64-bit
// accumulator and go out eight bytes at a time when it is full: stored at once when none of
// the eight is 0xFF and the buffer has room, else stuffed byte by byte (jpgWriteEmitBytes).
// Between MCUs the handle holds fewer than 8 bits: the whole bytes go out at the end of each.
struct Writer {
    jpgHandle* h;
    uint64_t acc;  // the waiting bits in its low 64 - free bits; the bits above are not meaningful
    int free;      // 1 to 64
    uint8_t* out;
    uint8_t* limit;

    explicit Writer(jpgHandle* handle) : h(handle) { load(); }
    void load()
    {
        acc = h->dBits;
        free = 64 - h->dBitCount;
        out = h->bs.buffer + h->bs.bufPos;
        limit = h->bs.buffer + (h->bs.bufferSize - 16);
    }
    // The first `bytes` (1 to 8) bytes of top (most significant first), stuffed.
    inline __attribute__((always_inline)) void emit(uint64_t top, int bytes)
    {
        const uint64_t inverted = ~top;
        const uint64_t ff = (inverted - 0x0101010101010101ull) & ~inverted & 0x8080808080808080ull &
                            (~uint64_t(0) << (64 - 8 * bytes));
        if (__builtin_expect(ff == 0 && out <= limit, 1)) {
            const uint64_t be = __builtin_bswap64(top);
            __builtin_memcpy(out, &be, 8);
            out += bytes;
        } else {
            h->bs.bufPos = int32_t(out - h->bs.buffer);
            jpgWriteEmitBytes(h, top, bytes);
            out = h->bs.buffer + h->bs.bufPos;
        }
    }
    void save()
    {
        const int held = 64 - free;
        if (held >= 8)
            emit(acc << free, held >> 3);
        const int left = held & 7;
        h->dBits = left ? acc & ((uint64_t(1) << left) - 1) : 0;
        h->dBitCount = left;
        h->bs.bufPos = int32_t(out - h->bs.buffer);
    }
    // n from 1 to 32 bits.
    inline __attribute__((always_inline)) void put(uint32_t bits, int n)
    {
        free -= n;
        if (__builtin_expect(free >= 0, 1)) {
            acc = (acc << n) | bits;
            return;
        }
        // The accumulator completed with the top bits of these; the rest wait.
        const int rest = -free;
        emit((acc << (n - rest)) | (uint64_t(bits) >> rest), 8);
        acc = bits;
        free += 64;
    }
};

// Codes one quantised block (T.81 F.1.2, Encode_DC_difference and Encode_AC_coefficients):
// the DC difference, then the non-zero AC values (zig-zag order, bits of nonzero) with their
// runs; sizeAndBits(k) gives the size of value k and its additional bits.
template <typename SizeAndBits>
inline __attribute__((always_inline)) void codeBlock(Writer& w, jpgComponent& comp, int32_t dc, uint64_t nonzero,
                                                    SizeAndBits sizeAndBits)
{
    int32_t diff = dc - comp.predictor;
    diff = diff < -2047 ? -2047 : diff > 2047 ? 2047 : diff;
    comp.predictor = dc;
    const uint32_t* e = comp.encDiff + 2 * diff;
    w.put(e[1], int(e[0]));
    const uint64_t* ac = comp.encAc;
    int last = 0;
    while (nonzero) {
        int k = __builtin_ctzll(nonzero);
        nonzero &= nonzero - 1;
        int run = k - last - 1;
        while (run >= 16) {
            w.put(uint32_t(ac[0xF0] >> 32), int(uint32_t(ac[0xF0])));
            run -= 16;
        }
        uint32_t extra;
        const int size = sizeAndBits(k, &extra);
        const uint64_t ent = ac[(run << 4) + size]; // size < 16: the sum is the code's RRRRSSSS
        w.put(uint32_t(ent >> 32) | extra, int(uint32_t(ent)));
        last = k;
    }
    if (63 - last)
        w.put(uint32_t(ac[0] >> 32), int(uint32_t(ac[0])));
}

// The size and additional bits of a value: the value, or for a negative one its complement
// (value - 1), without a branch on the sign, which follows no pattern.
inline int sizeAndBitsOf(int32_t val, uint32_t* extra)
{
    const int32_t sign = val >> 31;
    const int size = 32 - __builtin_clz(uint32_t((val ^ sign) - sign));
    *extra = uint32_t(val + sign) & ((1u << size) - 1);
    return size;
}

// Division by Q through its reciprocal: exact for these magnitudes (n x Q < 2^32).
inline uint32_t divide(uint32_t n, uint32_t recip) { return uint32_t((uint64_t(n) * recip) >> 32); }

} // namespace

void jpgQuantizerConstants(uint32_t q, uint16_t* out)
{
    int l = 0;
    while ((1u << l) < q)
        ++l;
    out[0] = uint16_t(q / 2);
    out[64] = uint16_t(((uint64_t(1) << 16) * ((uint64_t(1) << l) - q)) / q + 1);
    out[128] = uint16_t(1u << (17 - l));
}

#if defined(__SSE2__)
uint64_t jpgQuantize_SSE2(const int16_t* blk, const uint16_t* divNatural, int16_t* out, uint32_t* coded)
{
    if (jpgHaveAvx2())
        return jpgQuantize_AVX2(blk, divNatural, out, coded);
    return quantizeKernel<Sse2>(blk, divNatural, out, coded);
}

namespace {

uint64_t quantizeSse2(const int16_t* blk, const uint16_t* divNatural, int16_t* out, uint32_t* coded)
{
    return quantizeKernel<Sse2>(blk, divNatural, out, coded);
}

// For each byte of a natural-order mask of a block's coefficients, the same coefficients'
// bits in zig-zag order: a mask goes over in eight lookups.
struct ZigzagMasks {
    uint64_t bits[8][256];
};

const ZigzagMasks& zigzagMasks()
{
    static const ZigzagMasks masks = [] {
        ZigzagMasks m{};
        for (int i = 0; i < 8; ++i)
            for (int b = 0; b < 256; ++b)
                for (int bit = 0; bit < 8; ++bit)
                    if ((b >> bit) & 1)
                        m.bits[i][b] |= uint64_t(1) << jpgNaturalToZigzag[8 * i + bit];
        return m;
    }();
    return masks;
}

inline uint64_t toZigzag(const ZigzagMasks& z, uint64_t natural)
{
    uint64_t out = 0;
    for (int i = 0; i < 8; ++i)
        out |= z.bits[i][(natural >> (8 * i)) & 255];
    return out;
}

// The size of a value in the vector quantiser's coding form is its magnitude's bit length,
// found from the form as a whole; its low half is the additional bits.
inline int sizeAndBitsOfForm(uint32_t form, uint32_t* extra)
{
    *extra = form & 0xFFFF;
    // The index of the top bit less 15 (written so that it compiles to the bit scan alone).
    return (31 ^ __builtin_clz(form)) - 15;
}

} // namespace
#endif

namespace {

inline __attribute__((always_inline)) uint32_t mcuBlocks(jpgHandle* h, void (*fdct)(int16_t*), bool vectorQuantizer)
{
    int16_t* blk = h->blockBuffer;
#if defined(__SSE2__)
    if (vectorQuantizer) {
        int blocks = 0;
        for (int i = 0; i < h->components; ++i)
            blocks += h->comp[i].blocks;
        jpgWriteFDCTBatch_SSE2(blk, blocks);
    }
#endif
    Writer w(h);
#if defined(__SSE2__)
    const ZigzagMasks& zigzag = zigzagMasks();
    // Chosen once for the MCU, not for each block.
    const auto quantize = jpgHaveAvx2() ? jpgQuantize_AVX2 : quantizeSse2;
#endif
    for (int i = 0; i < h->components; ++i) {
        jpgComponent& comp = h->comp[i];
        const int32_t* q = comp.quant;
        const uint32_t* m = comp.recip;
        for (int b = 0; b < comp.blocks; ++b, blk += 64) {
            if (!vectorQuantizer)
                fdct(blk);
            int32_t f0 = blk[0], Q = q[0];
            int32_t mag = int32_t(divide(uint32_t((f0 < 0 ? -f0 : f0) + Q / 2), m[0]));
            const int32_t dc = f0 >= 0 ? mag : -mag;
            // Quantise the 63 AC coefficients without branches, then code only the
            // non-zero ones, walking a bit mask of them.
#if defined(__SSE2__)
            if (vectorQuantizer) {
                alignas(32) int16_t natural[64];
                alignas(32) uint32_t coded[64];
                const uint64_t naturalMask = quantize(blk, comp.divNatural, natural, coded) & ~uint64_t(1);
                codeBlock(w, comp, dc, toZigzag(zigzag, naturalMask), [&](int k, uint32_t* extra) {
                    return sizeAndBitsOfForm(coded[jpgZigzagToNatural[k]], extra);
                });
                continue;
            }
#endif
            int32_t qv[64];
            uint64_t nonzero = 0;
            {
                for (int k = 1; k < 64; ++k) {
                    int32_t coef = blk[jpgZigzagToNatural[k]];
                    int32_t a = coef < 0 ? -coef : coef;
                    // (|c| + Q/2) / Q, which is 0 exactly when |c| + Q/2 < Q
                    uint32_t v = divide(uint32_t(a + q[k] / 2), m[k]);
                    v = v > 1023 ? 1023 : v;
                    qv[k] = coef < 0 ? -int32_t(v) : int32_t(v);
                    nonzero |= uint64_t(v != 0) << k;
                }
            }
            codeBlock(w, comp, dc, nonzero, [&](int k, uint32_t* extra) { return sizeAndBitsOf(qv[k], extra); });
        }
    }
    w.save();
    if (h->restartInterval && ++h->restartCounter == int32_t(h->restartInterval)) {
        jpgWritePutMarkerCode(h, 0xFFD0u + uint32_t(h->restartNumber));
        h->restartNumber = (h->restartNumber + 1) & 7;
        for (auto& c : h->comp)
            c.predictor = 0;
        h->restartCounter = 0;
    }
    return h->bs.errorState ? COMPLIB_E_WRITE : COMPLIB_OK;
}

#if defined(__x86_64__)
// The same for processors with BMI2, whose shifts by a register amount need neither the
// count register nor the flags: the bit writer's every step is a few instructions shorter.
__attribute__((target("bmi,bmi2"))) uint32_t mcuBlocksBmi2(jpgHandle* h, void (*fdct)(int16_t*))
{
    return mcuBlocks(h, fdct, true);
}

bool haveBmi2()
{
    static const bool have = __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    return have;
}
#endif

} // namespace

uint32_t jpgWriteMcuBlocks(jpgHandle* h, void (*fdct)(int16_t*), bool vectorQuantizer)
{
#if defined(__x86_64__)
    // With the AVX2 kernels only, so that the tests that turn those off cover the other.
    if (vectorQuantizer && jpgHaveAvx2() && haveBmi2())
        return mcuBlocksBmi2(h, fdct);
#endif
    return mcuBlocks(h, fdct, vectorQuantizer);
}

uint32_t writeBaseLineMCU(jpgHandle* h) { return jpgWriteMcuBlocks(h, complibIntFDCT8x8); }

jpgMcuFunc jpgGetWriteMCUGenericFunc(uint32_t id) { return id == 0x301 ? writeBaseLineMCU : nullptr; }

// ---- vector-path converters ------------------------------------------------------------------
// They write the blocks of whole MCUs directly, with the same integer formulas as the
// planes above (so their blocks equal the portable ones), and hand edge MCUs on.

namespace {

#if defined(__SSE2__)
bool haveSsse3()
{
    static const bool have = __builtin_cpu_supports("ssse3");
    return have;
}

struct Bgr {
    __m128i b, g, r; // eight 16-bit samples each
};

__attribute__((target("ssse3"))) inline __m128i pickSsse3(__m128i v0, __m128i v1, int channel)
{
    return _mm_or_si128(_mm_shuffle_epi8(v0, bgrPick(channel, 0)), _mm_shuffle_epi8(v1, bgrPick(channel, 1)));
}

// The 24 bytes of 8 pixels (a 16-byte load at the start and an 8-byte one behind it).
__attribute__((target("ssse3"))) Bgr loadBgrSsse3(const uint8_t* p)
{
    __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i v1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 16));
    Bgr o;
    o.b = pickSsse3(v0, v1, 0);
    o.g = pickSsse3(v0, v1, 1);
    o.r = pickSsse3(v0, v1, 2);
    return o;
}

inline Bgr loadBgr(const uint8_t* p)
{
    if (haveSsse3())
        return loadBgrSsse3(p);
    alignas(16) int16_t b[8], g[8], r[8];
    for (int j = 0; j < 8; ++j) {
        b[j] = p[3 * j];
        g[j] = p[3 * j + 1];
        r[j] = p[3 * j + 2];
    }
    return {_mm_load_si128(reinterpret_cast<const __m128i*>(b)), _mm_load_si128(reinterpret_cast<const __m128i*>(g)),
            _mm_load_si128(reinterpret_cast<const __m128i*>(r))};
}

// Lanes 0, 2, 4, 6 of two vectors: the point-sampled pixels of 16.
inline __m128i evens(__m128i a, __m128i b)
{
    return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16), _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
}

inline void storeY(const Bgr& p, int16_t* out)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), lumaOf<Sse2>(p.b, p.g, p.r));
}

inline void storeChroma(const Bgr& p, int16_t* cb, int16_t* cr)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cb), blueDiffOf<Sse2>(p.b, p.g, p.r));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cr), redDiffOf<Sse2>(p.b, p.g, p.r));
}

// The sums of neighbouring pairs of eight values, as four 32-bit lanes.
inline __m128i pairSums(__m128i v) { return _mm_madd_epi16(v, _mm_set1_epi16(1)); }

// The means of eight 2 x 2 cells from their four pair sums of each row: (s + 2) >> 2.
inline __m128i cellMeans(__m128i topLeft, __m128i topRight, __m128i bottomLeft, __m128i bottomRight)
{
    auto mean = [](__m128i s) { return _mm_srai_epi32(_mm_add_epi32(s, _mm_set1_epi32(2)), 2); };
    return _mm_packs_epi32(mean(_mm_add_epi32(topLeft, bottomLeft)), mean(_mm_add_epi32(topRight, bottomRight)));
}
#endif

// The mean of a 2 x 2 cell of chroma samples as the portable averaging gives it.
inline int16_t cellMean(int a, int b, int c, int d)
{
    return int16_t((a + b + c + d + 2) >> 2);
}

template <int Mode> // 0: 4:4:4, 1: 4:2:2 point, 2: 4:2:2 averaging, 3: 4:2:0 point, 4: 4:2:0 averaging
void directYuv(jpgEncodeContext* c, int32_t x, int32_t y)
{
#if defined(__SSE2__)
    if (jpgHaveAvx2()) {
        jpgWriteYccMcu_AVX2(c->source + int64_t(y) * c->rowBytes + int64_t(x) * 3, c->rowBytes, Mode, c->blocks);
        return;
    }
    if constexpr (Mode == 4) {
        // Two rows at a time: their luma, and the means of their 2 x 2 chroma cells.
        int16_t* cb = c->blocks + 4 * 64;
        int16_t* cr = cb + 64;
        for (int r = 0; r < 16; r += 2) {
            const uint8_t* p = c->source + int64_t(y + r) * c->rowBytes + int64_t(x) * 3;
            int16_t* yrow = c->blocks + (r >> 3) * 128 + (r & 7) * 8;
            const Bgr a0 = loadBgr(p), a1 = loadBgr(p + 24), b0 = loadBgr(p + c->rowBytes), b1 = loadBgr(p + c->rowBytes + 24);
            storeY(a0, yrow);
            storeY(a1, yrow + 64);
            storeY(b0, yrow + 8);
            storeY(b1, yrow + 72);
            const int crow = (r >> 1) * 8;
            auto blue = [](const Bgr& g) { return pairSums(blueDiffOf<Sse2>(g.b, g.g, g.r)); };
            auto red = [](const Bgr& g) { return pairSums(redDiffOf<Sse2>(g.b, g.g, g.r)); };
            _mm_storeu_si128(reinterpret_cast<__m128i*>(cb + crow), cellMeans(blue(a0), blue(a1), blue(b0), blue(b1)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(cr + crow), cellMeans(red(a0), red(a1), red(b0), red(b1)));
        }
        return;
    } else if constexpr (Mode != 2) {
        int16_t* yb = c->blocks;
        const int lumaBlocks = Mode == 0 ? 1 : Mode == 3 ? 4 : 2;
        int16_t* cb = c->blocks + 64 * lumaBlocks;
        int16_t* cr = cb + 64;
        const int rows = Mode == 3 ? 16 : 8;
        for (int r = 0; r < rows; ++r) {
            const uint8_t* p = c->source + int64_t(y + r) * c->rowBytes + int64_t(x) * 3;
            int16_t* yrow = yb + (Mode == 3 ? (r >> 3) * 128 : 0) + (r & 7) * 8;
            int crow = (Mode == 3 ? r >> 1 : r) * 8;
            Bgr g0 = loadBgr(p);
            storeY(g0, yrow);
            if (Mode == 0) {
                storeChroma(g0, cb + crow, cr + crow);
                continue;
            }
            Bgr g1 = loadBgr(p + 24);
            storeY(g1, yrow + 64);
            if (Mode == 3 && (r & 1))
                continue;
            storeChroma(Bgr{evens(g0.b, g1.b), evens(g0.g, g1.g), evens(g0.r, g1.r)}, cb + crow, cr + crow);
        }
        return;
    }
#endif
    int16_t* yb = c->blocks;
    constexpr bool both = Mode == 3 || Mode == 4; // 4:2:0
    const int lumaBlocks = Mode == 0 ? 1 : both ? 4 : 2;
    int16_t* cb = c->blocks + 64 * lumaBlocks;
    int16_t* cr = cb + 64;
    const int rows = both ? 16 : 8, cols = Mode == 0 ? 8 : 16;
    for (int r = 0; r < rows; ++r) {
        const uint8_t* p = c->source + int64_t(y + r) * c->rowBytes + int64_t(x) * 3;
        int16_t* yrow = yb + (both ? (r >> 3) * 128 : 0) + (r & 7) * 8;
        for (int k = 0; k < cols; ++k)
            yrow[(k >> 3) * 64 + (k & 7)] = int16_t(yOf(p[3 * k], p[3 * k + 1], p[3 * k + 2]));
        if (both && (r & 1))
            continue;
        const int crow = (both ? r >> 1 : r) * 8;
        if (Mode == 4) {
            const uint8_t* q = p + c->rowBytes;
            for (int k = 0; k < 8; ++k) {
                const uint8_t* a = p + 6 * k;
                const uint8_t* b = q + 6 * k;
                cb[crow + k] = cellMean(cbOf(a[0], a[1], a[2]), cbOf(a[3], a[4], a[5]), cbOf(b[0], b[1], b[2]),
                                        cbOf(b[3], b[4], b[5]));
                cr[crow + k] = cellMean(crOf(a[0], a[1], a[2]), crOf(a[3], a[4], a[5]), crOf(b[0], b[1], b[2]),
                                        crOf(b[3], b[4], b[5]));
            }
        } else if (Mode == 0) {
            for (int k = 0; k < 8; ++k) {
                cb[crow + k] = int16_t(cbOf(p[3 * k], p[3 * k + 1], p[3 * k + 2]));
                cr[crow + k] = int16_t(crOf(p[3 * k], p[3 * k + 1], p[3 * k + 2]));
            }
        } else if (Mode == 2) {
            for (int k = 0; k < 8; ++k) {
                const uint8_t* a = p + 6 * k;
                int sb = cbOf(a[0], a[1], a[2]) + cbOf(a[3], a[4], a[5]);
                int sr = crOf(a[0], a[1], a[2]) + crOf(a[3], a[4], a[5]);
                cb[crow + k] = int16_t((sb + 1) >> 1);
                cr[crow + k] = int16_t((sr + 1) >> 1);
            }
        } else {
            for (int k = 0; k < 8; ++k) {
                const uint8_t* a = p + 6 * k;
                cb[crow + k] = int16_t(cbOf(a[0], a[1], a[2]));
                cr[crow + k] = int16_t(crOf(a[0], a[1], a[2]));
            }
        }
    }
}

bool wholeMcu(const jpgEncodeContext* c, int32_t x, int32_t y)
{
    return x + c->mcuWidth <= c->width && y + c->mcuHeight <= c->lines;
}

} // namespace

void jpgWriteRGB2YUVRect111SSE2(jpgEncodeContext* c, int32_t x, int32_t y)
{
    if (wholeMcu(c, x, y))
        directYuv<0>(c, x, y);
    else
        jpgWriteRGB2YUVRect(c, x, y);
}
void jpgWriteRGB2YUVRect211SSE2(jpgEncodeContext* c, int32_t x, int32_t y)
{
    if (wholeMcu(c, x, y))
        directYuv<1>(c, x, y);
    else
        jpgWriteRGB2YUVRect(c, x, y);
}
void jpgWriteRGB2YUVRect211HSSE2(jpgEncodeContext* c, int32_t x, int32_t y)
{
    if (wholeMcu(c, x, y))
        directYuv<2>(c, x, y);
    else
        jpgWriteRGB2YUVRectHQ(c, x, y);
}
void jpgWriteRGB2YUVRect411SSE2(jpgEncodeContext* c, int32_t x, int32_t y)
{
    if (wholeMcu(c, x, y))
        directYuv<3>(c, x, y);
    else
        jpgWriteRGB2YUVRect(c, x, y);
}
void jpgWriteRGB2YUVRect411HSSE2(jpgEncodeContext* c, int32_t x, int32_t y)
{
    if (wholeMcu(c, x, y))
        directYuv<4>(c, x, y);
    else
        jpgWriteRGB2YUVRectHQ(c, x, y);
}

jpgWriteConvertFunc jpgGetWriteColorConvertFunc(uint32_t id, const int32_t (*hv)[2], uint32_t flag)
{
    if (flag & JPG_CPU_SSE2) {
        auto is = [&](int i, int a, int b) { return hv[i][0] == a && hv[i][1] == b; };
        bool chroma11 = is(1, 1, 1) && is(2, 1, 1);
        switch (id) {
        case 0x02010103:
        case 0x82010103: return jpgWriteRGB2YUVRect111SSE2;
        case 0x02020103:
            if (is(0, 2, 1) && chroma11)
                return jpgWriteRGB2YUVRect211SSE2;
            break;
        case 0x82020103:
            if (is(0, 2, 1) && chroma11)
                return jpgWriteRGB2YUVRect211HSSE2;
            break;
        case 0x02020203:
            if (is(0, 2, 2) && chroma11)
                return jpgWriteRGB2YUVRect411SSE2;
            break;
        case 0x82020203:
            if (is(0, 2, 2) && chroma11)
                return jpgWriteRGB2YUVRect411HSSE2;
            break;
        default: break;
        }
    }
    return jpgGetWriteColorConvertGenericFunc(id);
}
