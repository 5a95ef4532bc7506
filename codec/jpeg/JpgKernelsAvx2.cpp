// The vector kernels on AVX2, two blocks (or sixteen pixels) per step: the arithmetic of
// the SSE2 kernels on both halves of each register. This file is built for AVX2 and is
// entered only when the processor has it (jpgHaveAvx2).
#include "codec/jpeg/JpgKernelsAvx2.h"
#include "codec/jpeg/JpgSimd.h"

#if defined(__AVX2__)
// Transforms and quantises coefficient blocks, turns decoded Y, Cb, Cr samples into packed B, G, R
// rows, and splits B, G, R pixels into the luma and chroma blocks of an MCU. The transforms and
// the quantiser only instantiate the shared kernel templates, while the two colour routines do
// their own walking over blocks and rows. Each 128-bit lane carries its own block, row or run of
// eight pixels, since the byte shuffles and packs used here do not cross lanes. Where a result
// must be gathered from both lanes, a 64-bit permute follows the pack. No state is kept between
// calls.
void jpgReadInverseDCT2_AVX2(int16_t* a, int16_t* b) { idctKernel<Avx2>(a, b); }
void jpgReadInverseDCT1_AVX2(int16_t* a) { idctKernel<Avx2One>(a, a); }
void jpgWriteFDCT2_AVX2(int16_t* a, int16_t* b) { fdctKernel<Avx2>(a, b); }
void jpgWriteFDCT1_AVX2(int16_t* a) { fdctKernel<Avx2One>(a, a); }
uint64_t jpgQuantize_AVX2(const int16_t* blk, const uint16_t* divNatural, int16_t* out, uint32_t* coded)
{
    return quantizeKernel<Avx2>(blk, divNatural, out, coded);
}
#endif

#if defined(__AVX2__)
namespace {

// Two rows of eight Y, Cb, Cr samples (one per lane) to 24 bytes of B, G, R each.
inline void yccTwoRows(const int16_t* const* a, const int16_t* const* b, uint8_t* oa, uint8_t* ob)
{
    __m256i blue, green, red;
    yccToBgr16<Avx2>(Avx2::load(a[0], b[0]), Avx2::load(a[1], b[1]), Avx2::load(a[2], b[2]), &blue, &green, &red);
    // The pack clamps to 0..255, so 260 becomes 255 and -5 becomes 0. It repeats its eight bytes
    // in both halves of a lane, and the unpack below then puts B in bytes 0 to 7 and G in bytes 8
    // to 15.
    const __m256i b8 = _mm256_packus_epi16(blue, blue), g8 = _mm256_packus_epi16(green, green);
    const __m256i r8 = _mm256_packus_epi16(red, red);
    const __m256i bg = _mm256_unpacklo_epi64(b8, g8);
    // An index of -1 yields a zero byte. The masks for B and G leave every third byte zero and the
    // masks for R fill just those, so a plain OR merges them. Sixteen bytes end after the B of
    // pixel 5; m1 and r1 therefore resume with its G (index 13) and R (index 5).
    const __m256i m0 = _mm256_setr_epi8(0, 8, -1, 1, 9, -1, 2, 10, -1, 3, 11, -1, 4, 12, -1, 5, 0, 8, -1, 1, 9, -1, 2,
                                        10, -1, 3, 11, -1, 4, 12, -1, 5);
    const __m256i r0 = _mm256_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1, -1, 0, -1, -1,
                                        1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1);
    const __m256i m1 = _mm256_setr_epi8(13, -1, 6, 14, -1, 7, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, 13, -1, 6, 14,
                                        -1, 7, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i r1 = _mm256_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, 5, -1, -1, 6,
                                        -1, -1, 7, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i first = _mm256_or_si256(_mm256_shuffle_epi8(bg, m0), _mm256_shuffle_epi8(r8, r0));
    const __m256i rest = _mm256_or_si256(_mm256_shuffle_epi8(bg, m1), _mm256_shuffle_epi8(r8, r1));
    // Stores of 16 and 8 bytes make exactly 24 per row, so nothing beyond the eight pixels is
    // overwritten.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(oa), _mm256_castsi256_si128(first));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(oa + 16), _mm256_castsi256_si128(rest));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(ob), _mm256_extracti128_si256(first, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(ob + 16), _mm256_extracti128_si256(rest, 1));
}

} // namespace

// Converts one MCU, clipped to width pixels and lines rows. The index table has four entries for
// each 8 x 8 position, of which the first three choose the Y, Cb and Cr blocks from ptr. All three
// are read at the same row and column, so chroma must already be at full resolution.
void jpgReadYccMcu_AVX2(int16_t* const* ptr, const int32_t* index, int hmax, int lines, uint8_t* out,
                        int64_t rowBytes, int width)
{
    // Block position by block position, two of its rows at a time.
    for (int band = 0; 8 * band < lines; ++band) {
        // The last band may be short: 12 lines give 8 rows, then 4.
        const int rows = lines - 8 * band < 8 ? lines - 8 * band : 8;
        for (int p = 0; p < hmax && 8 * p < width; ++p) {
            const int32_t* ix = index + (band * hmax + p) * 4;
            const int16_t* s[3] = {ptr[ix[0]], ptr[ix[1]], ptr[ix[2]]};
            uint8_t* o = out + int64_t(8 * band) * rowBytes + 24 * p;
            // A width of 13 gives 8 pixels at the first position and 5 at the second; positions
            // that start at or past the width are not visited.
            const int count = width - 8 * p < 8 ? width - 8 * p : 8;
            int r = 0;
            // Paired rows are written straight to the output, 24 bytes each, so this is allowed
            // only when all eight pixels are wanted.
            if (count == 8)
                for (; r + 1 < rows; r += 2, o += 2 * rowBytes) {
                    const int16_t* a[3] = {s[0] + 8 * r, s[1] + 8 * r, s[2] + 8 * r};
                    const int16_t* b[3] = {a[0] + 8, a[1] + 8, a[2] + 8};
                    yccTwoRows(a, b, o, o + rowBytes);
                }
            // Takes an odd last row, or every row of a clipped position. The conversion goes to a
            // local buffer and only the wanted bytes are copied: 5 pixels copy 15.
            for (; r < rows; ++r, o += rowBytes) {
                const int16_t* a[3] = {s[0] + 8 * r, s[1] + 8 * r, s[2] + 8 * r};
                uint8_t part[24], unused[24];
                yccTwoRows(a, a, part, unused);
                __builtin_memcpy(o, part, size_t(count) * 3);
            }
        }
    }
}

namespace {

struct Bgr2 {
    __m256i b, g, r;
};

// Eight pixels at p (low lane) and eight at q (high lane) as 16-bit B, G, R: a 16-byte and
// an 8-byte load at each, so exactly their 24 bytes are read.
inline Bgr2 loadBgr2(const uint8_t* p, const uint8_t* q)
{
    const __m256i v0 = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), 1);
    const __m256i v1 = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 16))),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + 16)), 1);
    // A channel's bytes are spread over both loads (pixel 5 has its B at byte 15 and its G at byte
    // 16), so each load is shuffled with its own mask and the halves are joined by OR.
    auto pick = [&](int channel) {
        return _mm256_or_si256(_mm256_shuffle_epi8(v0, _mm256_broadcastsi128_si256(bgrPick(channel, 0))),
                               _mm256_shuffle_epi8(v1, _mm256_broadcastsi128_si256(bgrPick(channel, 1))));
    };
    Bgr2 o;
    o.b = pick(0);
    o.g = pick(1);
    o.r = pick(2);
    return o;
}

// Lanes 0, 2, 4, ... 14 of sixteen values: the point-sampled chroma of sixteen pixels.
inline __m128i evens(__m256i v)
{
    // The shift pair sign-extends each even lane to 32 bits, so the signed pack cannot saturate.
    const __m256i e = _mm256_srai_epi32(_mm256_slli_epi32(v, 16), 16);
    // The pack leaves values 0 to 3 in quadword 0 and 4 to 7 in quadword 2; 0x08 brings these two
    // together in the low half.
    return _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packs_epi32(e, e), 0x08));
}

// The means of neighbouring pairs of sixteen values, s = a + b as (s + 1) >> 1.
inline __m128i pairMeans(__m256i v)
{
    // Multiplying by one and adding neighbours forms the sums in 32 bits, where they cannot
    // overflow. Halves round upwards: 3 and 4 give 4, -3 and -4 give -3.
    const __m256i s = _mm256_madd_epi16(v, _mm256_set1_epi16(1));
    const __m256i m = _mm256_srai_epi32(_mm256_add_epi32(s, _mm256_set1_epi32(1)), 1);
    return _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packs_epi32(m, m), 0x08));
}

inline void store128(int16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// The means of eight 2 x 2 cells of two rows of sixteen values: (s + 2) >> 2.
inline __m128i cellMeans(__m256i top, __m256i bottom)
{
    const __m256i one = _mm256_set1_epi16(1);
    // The cell 1, 2 over 3, 4 sums to 10, and (10 + 2) >> 2 is 3.
    const __m256i t = _mm256_add_epi32(_mm256_add_epi32(_mm256_madd_epi16(top, one), _mm256_madd_epi16(bottom, one)),
                                       _mm256_set1_epi32(2));
    const __m256i m = _mm256_srai_epi32(t, 2);
    return _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packs_epi32(m, m), 0x08));
}

} // namespace

// Fills the blocks in the order luma, Cb, Cr. Mode 0 reads 8 x 8 pixels, modes 3 and 4 read 16 x
// 16, and the remaining modes 16 x 8. There is no clipping, so the source must hold the full MCU.
void jpgWriteYccMcu_AVX2(const uint8_t* src, int64_t rowBytes, int mode, int16_t* blocks)
{
    if (mode == 0) {
        int16_t* cb = blocks + 64;
        int16_t* cr = blocks + 128;
        for (int r = 0; r < 8; r += 2) {
            // The lanes hold two successive rows, which are also successive in a block, so each
            // result is stored as 16 values in one piece.
            const Bgr2 p = loadBgr2(src + r * rowBytes, src + (r + 1) * rowBytes);
            Avx2::storeRows(blocks + 8 * r, lumaOf<Avx2>(p.b, p.g, p.r));
            Avx2::storeRows(cb + 8 * r, blueDiffOf<Avx2>(p.b, p.g, p.r));
            Avx2::storeRows(cr + 8 * r, redDiffOf<Avx2>(p.b, p.g, p.r));
        }
        return;
    }
    if (mode == 4) {
        int16_t* cb = blocks + 4 * 64;
        int16_t* cr = cb + 64;
        for (int r = 0; r < 16; r += 2) {
            const uint8_t* row = src + r * rowBytes;
            const Bgr2 a = loadBgr2(row, row + 24), b = loadBgr2(row + rowBytes, row + rowBytes + 24);
            // Luma blocks run left to right, then down. Row 10 gives 128 + 16 = 144, row 2 of the
            // third block, and y + 64 is the same row of its right neighbour. As r is even, row r
            // + 1 stays in the same block.
            int16_t* y = blocks + (r >> 3) * 128 + (r & 7) * 8;
            Avx2::store(y, y + 64, lumaOf<Avx2>(a.b, a.g, a.r));
            Avx2::store(y + 8, y + 72, lumaOf<Avx2>(b.b, b.g, b.r));
            const int c = (r >> 1) * 8;
            // Colour differences are formed for each pixel at full resolution and averaged
            // afterwards, two pixel rows to one chroma row.
            store128(cb + c, cellMeans(blueDiffOf<Avx2>(a.b, a.g, a.r), blueDiffOf<Avx2>(b.b, b.g, b.r)));
            store128(cr + c, cellMeans(redDiffOf<Avx2>(a.b, a.g, a.r), redDiffOf<Avx2>(b.b, b.g, b.r)));
        }
        return;
    }
    const int rows = mode == 3 ? 16 : 8;
    int16_t* cb = blocks + 64 * (mode == 3 ? 4 : 2);
    int16_t* cr = cb + 64;
    for (int r = 0; r < rows; ++r) {
        const uint8_t* row = src + r * rowBytes;
        const Bgr2 p = loadBgr2(row, row + 24);
        int16_t* y = blocks + (r >> 3) * 128 + (r & 7) * 8;
        Avx2::store(y, y + 64, lumaOf<Avx2>(p.b, p.g, p.r));
        // Mode 3 takes chroma from the even rows alone; odd rows add only luma.
        if (mode == 3 && (r & 1))
            continue;
        const int c = (mode == 3 ? r >> 1 : r) * 8;
        const __m256i u = blueDiffOf<Avx2>(p.b, p.g, p.r), v = redDiffOf<Avx2>(p.b, p.g, p.r);
        // Mode 2 averages horizontal pairs; the other modes that get here keep the left pixel of
        // each pair.
        store128(cb + c, mode == 2 ? pairMeans(u) : evens(u));
        store128(cr + c, mode == 2 ? pairMeans(v) : evens(v));
    }
}
#endif
