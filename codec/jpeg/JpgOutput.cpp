// Output converters: one up-sampled MCU into the caller's rectangle, as B,G,R from
// YCbCr or RGB data, or the components as stored. One routine per pixel format, each
// instantiated for full size (8 samples per block side) and the reduced squares. On the
// vector path YCbCr is converted eight (SSE2) or sixteen (AVX2) pixels a step, exactly as
// the portable lines do it.
#include "codec/jpeg/JpgInternal.h"

#include "codec/jpeg/JpgSimd.h"

namespace {

#if defined(__SSE2__)
// The processor is asked once and the answer kept in the static. interleave is compiled for SSSE3
// while the rest of the file may be built for SSE2 alone, so it must not run unless this returns
// true.
bool haveSsse3()
{
    static const bool have = __builtin_cpu_supports("ssse3");
    return have;
}

// Eight B, G, R byte triples from three vectors of 8 bytes, in exactly 24 stored bytes.
__attribute__((target("ssse3"))) void interleave(__m128i b, __m128i g, __m128i r, uint8_t* o)
{
    // Indexes 0 to 7 pick a blue byte and 8 to 15 a green one; -1 leaves a zero where the red
    // shuffle puts its byte, so the OR merges the two without overlap. The first 16 bytes end on
    // the blue of pixel 5, and the second store goes on with its green, index 13.
    __m128i bg = _mm_unpacklo_epi64(b, g);
    const __m128i m0 = _mm_setr_epi8(0, 8, -1, 1, 9, -1, 2, 10, -1, 3, 11, -1, 4, 12, -1, 5);
    const __m128i r0 = _mm_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1);
    const __m128i m1 = _mm_setr_epi8(13, -1, 6, 14, -1, 7, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i r1 = _mm_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, -1, -1, -1, -1, -1, -1);
    __m128i first = _mm_or_si128(_mm_shuffle_epi8(bg, m0), _mm_shuffle_epi8(r, r0));
    __m128i rest = _mm_or_si128(_mm_shuffle_epi8(bg, m1), _mm_shuffle_epi8(r, r1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), first);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o + 16), rest);
}

// Eight pixels of Y, Cb, Cr to B, G, R.
inline void yuvEight(const int16_t* y, const int16_t* cb, const int16_t* cr, uint8_t* o)
{
    __m128i blue, green, red;
    yccToBgr16<Sse2>(Sse2::load(y, y), Sse2::load(cb, cb), Sse2::load(cr, cr), &blue, &green, &red);
    // Packing saturates the 16-bit results to 0..255, the clamp that the scalar lines get from
    // jpgClamp. Each vector is packed with itself, so only its lower eight bytes matter.
    __m128i b8v = _mm_packus_epi16(blue, blue), g8v = _mm_packus_epi16(green, green), r8v = _mm_packus_epi16(red, red);
    if (haveSsse3()) {
        interleave(b8v, g8v, r8v, o);
        return;
    }
    alignas(16) uint8_t b8[16], g8[16], r8[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(b8), b8v);
    _mm_store_si128(reinterpret_cast<__m128i*>(g8), g8v);
    _mm_store_si128(reinterpret_cast<__m128i*>(r8), r8v);
    for (int j = 0; j < 8; ++j) {
        o[3 * j] = b8[j];
        o[3 * j + 1] = g8[j];
        o[3 * j + 2] = r8[j];
    }
}
#endif


// The Any kinds keep the stored component order, Rgb3 reverses it, and Yuv converts.
enum Kind { Gray, Any2, Any3, Any4, Rgb3, Yuv };

// K fixes the pixel format and N the samples per block side at compile time, so the tests on them
// cost nothing in the pixel loop. x is the pixel column in the rectangle where the MCU starts, and
// width is the number of pixels to write, which may end inside a block.
template <Kind K, int N>
void convertMcu(jpgHandle* h, const complibRect* rect, int32_t x, int32_t width)
{
    constexpr int bpp = K == Gray ? 1 : K == Any2 ? 2 : K == Any4 ? 4 : 3;
    const int hmax = h->hmax;
    // The rectangle may cut the MCU at the bottom: with N 8 and vmax 2, a height of 5 gives 5
    // lines rather than 16.
    const int lines = rect->height < N * h->vmax ? rect->height : N * h->vmax;
    const bool vector = (h->cpuFlag & JPG_CPU_SSE2) != 0;
#if defined(__SSE2__)
    if constexpr (K == Yuv && N == 8) {
        // The AVX2 kernel takes the whole MCU at once, so partial blocks at the right edge are
        // left to it through width.
        if (vector && jpgHaveAvx2()) {
            jpgReadYccMcu_AVX2(h->blockPtr, h->blockIndex, hmax, lines, rect->data + int64_t(x) * 3, rect->rowBytes,
                               width);
            return;
        }
    }
#endif
    int16_t* const* ptr = h->blockPtr;
    const int32_t* idx = h->blockIndex;
    for (int line = 0; line < lines; ++line) {
        const int band = line / N, row = line % N;
        uint8_t* out = rect->data + int64_t(line) * rect->rowBytes + int64_t(x) * bpp;
        for (int p = 0; p < hmax; ++p) {
            int first = p * N;
            if (first >= width)
                break;
            // A width of 13 at N 8 takes 8 pixels from the first block and 5 from the second.
            int count = width - first < N ? width - first : N;
            // The index table has four entries for each block position, one per component, and
            // each entry is a position in blockPtr. Rows stay 8 values apart within a block at the
            // reduced sizes too.
            const int32_t* ix = idx + (band * hmax + p) * 4;
            const int16_t* s0 = ptr[ix[0]] + row * 8;
            const int16_t* s1 = bpp > 1 ? ptr[ix[1]] + row * 8 : nullptr;
            const int16_t* s2 = bpp > 2 ? ptr[ix[2]] + row * 8 : nullptr;
            const int16_t* s3 = bpp > 3 ? ptr[ix[3]] + row * 8 : nullptr;
            uint8_t* o = out + first * bpp;
#if defined(__SSE2__)
            if constexpr (K == Yuv && N == 8) {
                // yuvEight writes 24 bytes in one go, so a block cut by the right edge takes the
                // scalar loop instead and nothing past width is touched.
                if (count == 8 && vector) {
                    yuvEight(s0, s1, s2, o);
                    continue;
                }
            }
#endif
            for (int j = 0; j < count; ++j, o += bpp) {
                if constexpr (K == Gray) {
                    o[0] = uint8_t(s0[j]);
                } else if constexpr (K == Any2) {
                    o[0] = uint8_t(s0[j]);
                    o[1] = uint8_t(s1[j]);
                } else if constexpr (K == Any3) {
                    o[0] = uint8_t(s0[j]);
                    o[1] = uint8_t(s1[j]);
                    o[2] = uint8_t(s2[j]);
                } else if constexpr (K == Any4) {
                    o[0] = uint8_t(s0[j]);
                    o[1] = uint8_t(s1[j]);
                    o[2] = uint8_t(s2[j]);
                    o[3] = uint8_t(s3[j]);
                } else if constexpr (K == Rgb3) {
                    o[0] = uint8_t(s2[j]);
                    o[1] = uint8_t(s1[j]);
                    o[2] = uint8_t(s0[j]);
                } else {
                    // The masks keep the table indexes in 0..255. Blue depends on Cb alone and red
                    // on Cr alone, while green adds a term from each table.
                    int y = s0[j] & 0xFF, cb = s1[j] & 0xFF, cr = s2[j] & 0xFF;
                    o[0] = jpgClamp[y + jpgCbTable[cb][0]];
                    o[1] = jpgClamp[y + jpgCrTable[cr][0] + jpgCbTable[cb][1]];
                    o[2] = jpgClamp[y + jpgCrTable[cr][1]];
                }
            }
        }
    }
}

// Reduced converters take the square size from the handle's output level.
template <Kind K>
void convertReduced(jpgHandle* h, const complibRect* rect, int32_t x, int32_t width)
{
    // Level 0 gives one sample per block, level 1 a square of 2 by 2, and any other value 4 by 4.
    switch (h->outputLevel) {
    case 0: convertMcu<K, 1>(h, rect, x, width); break;
    case 1: convertMcu<K, 2>(h, rect, x, width); break;
    default: convertMcu<K, 4>(h, rect, x, width); break;
    }
}

} // namespace

void jpgReadGRAY2Rect(jpgHandle* h, const complibRect* r, int32_t x, int32_t w) { convertMcu<Gray, 8>(h, r, x, w); }
void jpgReadANY2ToRect(jpgHandle* h, const complibRect* r, int32_t x, int32_t w) { convertMcu<Any2, 8>(h, r, x, w); }
void jpgReadANY3ToRect(jpgHandle* h, const complibRect* r, int32_t x, int32_t w) { convertMcu<Any3, 8>(h, r, x, w); }
void jpgReadANY4ToRect(jpgHandle* h, const complibRect* r, int32_t x, int32_t w) { convertMcu<Any4, 8>(h, r, x, w); }
void jpgReadRGB3ToRect(jpgHandle* h, const complibRect* r, int32_t x, int32_t w) { convertMcu<Rgb3, 8>(h, r, x, w); }
void jpgReadYUV2Rect(jpgHandle* h, const complibRect* r, int32_t x, int32_t w) { convertMcu<Yuv, 8>(h, r, x, w); }
void jpgReadScaleOutputGRAY2Rect(jpgHandle* h, const complibRect* r, int32_t x, int32_t w) { convertReduced<Gray>(h, r, x, w); }
void jpgReadScaleOutputANY2ToRect(jpgHandle* h, const complibRect* r, int32_t x, int32_t w) { convertReduced<Any2>(h, r, x, w); }
void jpgReadScaleOutputANY3ToRect(jpgHandle* h, const complibRect* r, int32_t x, int32_t w) { convertReduced<Any3>(h, r, x, w); }
void jpgReadScaleOutputANY4ToRect(jpgHandle* h, const complibRect* r, int32_t x, int32_t w) { convertReduced<Any4>(h, r, x, w); }
void jpgReadScaleOutputRGB3ToRect(jpgHandle* h, const complibRect* r, int32_t x, int32_t w) { convertReduced<Rgb3>(h, r, x, w); }
void jpgReadScaleOutputYUV2Rect(jpgHandle* h, const complibRect* r, int32_t x, int32_t w) { convertReduced<Yuv>(h, r, x, w); }

// Bit 0x40000000 chooses the reduced converter and is masked off before the switch, so both sizes
// share one case. An unknown id gives nullptr, which the caller has to test before the call.
jpgConvertFunc jpgGetReadColorConvertGenericFunc(uint32_t id)
{
    bool reduced = id & 0x40000000u;
    switch (id & ~0x40000000u) {
    case 0x20201: return reduced ? jpgReadScaleOutputGRAY2Rect : jpgReadGRAY2Rect;
    case 0x20202: return reduced ? jpgReadScaleOutputANY2ToRect : jpgReadANY2ToRect;
    case 0x20203: return reduced ? jpgReadScaleOutputANY3ToRect : jpgReadANY3ToRect;
    case 0x20204: return reduced ? jpgReadScaleOutputANY4ToRect : jpgReadANY4ToRect;
    case 0x1020203: return reduced ? jpgReadScaleOutputRGB3ToRect : jpgReadRGB3ToRect;
    case 0x2020203: return reduced ? jpgReadScaleOutputYUV2Rect : jpgReadYUV2Rect;
    default: return nullptr;
    }
}

// Converts one pixel with the same tables and sums as the scalar branch of convertMcu, so the two
// agree. A null output pointer skips that colour, and the inputs are cut to their low 8 bits.
void jpgReadYuv2RGB(uint8_t* r, uint8_t* g, uint8_t* b, int y, int cb, int cr)
{
    y &= 0xFF;
    cb &= 0xFF;
    cr &= 0xFF;
    if (r)
        *r = jpgClamp[y + jpgCrTable[cr][1]];
    if (g)
        *g = jpgClamp[y + jpgCrTable[cr][0] + jpgCbTable[cb][1]];
    if (b)
        *b = jpgClamp[y + jpgCbTable[cb][0]];
}
