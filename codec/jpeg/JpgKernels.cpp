// Processor-specific kernels and the routine selection by the handle's processor flag.
// On x86-64 the vector path uses SSE2 (part of the architecture's baseline). The vector
// inverse DCT keeps the portable column pass and forms the row pass's odd part with
// direct products; the vector forward DCT transforms rows first. Both stay within a
// unit or so of the portable transforms.
#include "codec/jpeg/JpgInternal.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>
#define JPG_HAVE_SSE2 1
#endif

uint32_t jpgGetProcessorArchitecture()
{
    uint32_t f = 0;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("mmx"))
        f |= JPG_CPU_MMX;
    if (__builtin_cpu_supports("sse"))
        f |= JPG_CPU_SSE;
    if (__builtin_cpu_supports("sse2"))
        f |= JPG_CPU_SSE2;
#endif
    return f;
}

jpgMcuFunc jpgGetReadMCUFunc(uint32_t id, uint32_t flag)
{
#ifdef JPG_HAVE_SSE2
    if (flag & JPG_CPU_SSE2) {
        if (id == 0x301)
            return readBaseLineMCU_SSE2;
        if (id == 0x302)
            return readProgressiveMCU_SSE2;
    }
#else
    (void)flag;
#endif
    return jpgGetReadMCUGenericFunc(id);
}

jpgConvertFunc jpgGetReadColorConvertFunc(uint32_t id) { return jpgGetReadColorConvertGenericFunc(id); }
jpgUpsampleFunc jpgGetUpSamplingFunc(uint32_t id) { return jpgGetUpSamplingGenericFunc(id); }
void* jpgGetReadIDCTFunc() { return nullptr; }
void* jpgGetWriteFDCTFunc() { return nullptr; }

#ifdef JPG_HAVE_SSE2
namespace {

inline void transpose8(__m128i r[8])
{
    __m128i a0 = _mm_unpacklo_epi16(r[0], r[1]), a1 = _mm_unpackhi_epi16(r[0], r[1]);
    __m128i a2 = _mm_unpacklo_epi16(r[2], r[3]), a3 = _mm_unpackhi_epi16(r[2], r[3]);
    __m128i a4 = _mm_unpacklo_epi16(r[4], r[5]), a5 = _mm_unpackhi_epi16(r[4], r[5]);
    __m128i a6 = _mm_unpacklo_epi16(r[6], r[7]), a7 = _mm_unpackhi_epi16(r[6], r[7]);
    __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
    __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
    __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
    __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
    r[0] = _mm_unpacklo_epi64(b0, b4);
    r[1] = _mm_unpackhi_epi64(b0, b4);
    r[2] = _mm_unpacklo_epi64(b1, b5);
    r[3] = _mm_unpackhi_epi64(b1, b5);
    r[4] = _mm_unpacklo_epi64(b2, b6);
    r[5] = _mm_unpackhi_epi64(b2, b6);
    r[6] = _mm_unpacklo_epi64(b3, b7);
    r[7] = _mm_unpackhi_epi64(b3, b7);
}

inline __m128i pair(int16_t a, int16_t b) { return _mm_set_epi16(b, a, b, a, b, a, b, a); }

// (p, q) . (ca, cb) for the low and high four lanes.
struct Wide {
    __m128i lo, hi;
};
inline Wide madd(__m128i p, __m128i q, __m128i k)
{
    return {_mm_madd_epi16(_mm_unpacklo_epi16(p, q), k), _mm_madd_epi16(_mm_unpackhi_epi16(p, q), k)};
}
inline Wide add(Wide a, Wide b) { return {_mm_add_epi32(a.lo, b.lo), _mm_add_epi32(a.hi, b.hi)}; }
inline Wide sub(Wide a, Wide b) { return {_mm_sub_epi32(a.lo, b.lo), _mm_sub_epi32(a.hi, b.hi)}; }
inline __m128i times2896(__m128i t)
{
    return _mm_add_epi32(_mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(t, 11), _mm_slli_epi32(t, 9)),
                                       _mm_add_epi32(_mm_slli_epi32(t, 8), _mm_slli_epi32(t, 6))),
                         _mm_slli_epi32(t, 4));
}
inline __m128i round9(Wide a)
{
    const __m128i k = _mm_set1_epi32(256);
    return _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(a.lo, k), 9), _mm_srai_epi32(_mm_add_epi32(a.hi, k), 9));
}
inline __m128i finish(Wide y)
{
    const __m128i k128 = _mm_set1_epi16(128);
    __m128i t = _mm_packs_epi32(_mm_srai_epi32(y.lo, 9), _mm_srai_epi32(y.hi, 9));
    t = _mm_srai_epi16(_mm_adds_epi16(t, k128), 8);
    t = _mm_adds_epi16(t, k128);
    return _mm_min_epi16(_mm_max_epi16(t, _mm_setzero_si128()), _mm_set1_epi16(255));
}

} // namespace

void jpgReadInverseDCT_SSE2(int16_t* block)
{
    __m128i x[8];
    for (int i = 0; i < 8; ++i)
        x[i] = _mm_load_si128(reinterpret_cast<const __m128i*>(block + 8 * i));
    // Column pass: the portable arithmetic on all eight columns at once.
    Wide a = madd(x[1], x[7], pair(4017, 799));
    Wide b = madd(x[1], x[7], pair(799, -4017));
    Wide c = madd(x[5], x[3], pair(2276, 3406));
    Wide d = madd(x[5], x[3], pair(3406, -2276));
    Wide o = add(a, c), hh = sub(a, c), m = add(b, d), l = sub(b, d);
    Wide u = madd(x[0], x[4], pair(2896, 2896));
    Wide v = madd(x[0], x[4], pair(2896, -2896));
    Wide e = madd(x[2], x[6], pair(3784, 1567));
    Wide f = madd(x[2], x[6], pair(1567, -3784));
    Wide w = sub(v, f);
    v = add(v, f);
    Wide A = sub(u, e);
    u = add(u, e);
    const __m128i k2048 = _mm_set1_epi32(2048);
    Wide B = {times2896(_mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(hh.lo, l.lo), k2048), 12)),
              times2896(_mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(hh.hi, l.hi), k2048), 12))};
    Wide C = {times2896(_mm_srai_epi32(_mm_add_epi32(_mm_sub_epi32(hh.lo, l.lo), k2048), 12)),
              times2896(_mm_srai_epi32(_mm_add_epi32(_mm_sub_epi32(hh.hi, l.hi), k2048), 12))};
    __m128i t[8];
    t[0] = round9(add(o, u));
    t[7] = round9(sub(u, o));
    t[1] = round9(add(B, v));
    t[6] = round9(sub(v, B));
    t[2] = round9(add(C, w));
    t[5] = round9(sub(w, C));
    t[3] = round9(add(m, A));
    t[4] = round9(sub(A, m));
    // Row pass with direct products, on the transposed intermediates.
    transpose8(t);
    Wide p04 = madd(t[0], t[4], pair(2896, 2896));
    Wide n04 = madd(t[0], t[4], pair(2896, -2896));
    Wide E0 = add(p04, madd(t[2], t[6], pair(3784, 1567)));
    Wide E1 = add(n04, madd(t[2], t[6], pair(1567, -3784)));
    Wide E2 = add(n04, madd(t[2], t[6], pair(-1567, 3784)));
    Wide E3 = add(p04, madd(t[2], t[6], pair(-3784, -1567)));
    Wide O0 = add(madd(t[1], t[3], pair(799, -2276)), madd(t[5], t[7], pair(3406, -4017)));
    Wide O1 = add(madd(t[1], t[3], pair(2276, -4017)), madd(t[5], t[7], pair(799, 3406)));
    Wide O2 = add(madd(t[1], t[3], pair(3406, -799)), madd(t[5], t[7], pair(-4017, -2276)));
    Wide O3 = add(madd(t[1], t[3], pair(4017, 3406)), madd(t[5], t[7], pair(2276, 799)));
    __m128i y[8];
    y[0] = finish(add(E0, O3));
    y[1] = finish(add(E1, O2));
    y[2] = finish(add(E2, O1));
    y[3] = finish(add(E3, O0));
    y[4] = finish(sub(E3, O0));
    y[5] = finish(sub(E2, O1));
    y[6] = finish(sub(E1, O2));
    y[7] = finish(sub(E0, O3));
    transpose8(y);
    for (int i = 0; i < 8; ++i)
        _mm_store_si128(reinterpret_cast<__m128i*>(block + 8 * i), y[i]);
}

uint32_t readBaseLineMCU_SSE2(jpgHandle* h) { return jpgDecodeMcuBlocks(h, jpgReadInverseDCT_SSE2); }
uint32_t readProgressiveMCU_SSE2(jpgHandle* h) { return jpgReconstructProgressiveMcu(h, jpgReadInverseDCT_SSE2); }
#else
void jpgReadInverseDCT_SSE2(int16_t* block) { jpgReadInverseDCT(block); }
uint32_t readBaseLineMCU_SSE2(jpgHandle* h) { return readBaseLineMCU(h); }
uint32_t readProgressiveMCU_SSE2(jpgHandle* h) { return readProgressiveMCU(h); }
#endif

jpgMcuFunc jpgGetWriteMCUFunc(uint32_t id, uint32_t flag)
{
#ifdef JPG_HAVE_SSE2
    if (flag & JPG_CPU_SSE2)
        return writeBaseLineMCU_SSE2;
#else
    (void)flag;
#endif
    return jpgGetWriteMCUGenericFunc(id);
}

#ifdef JPG_HAVE_SSE2
namespace {

// One step of the vector forward DCT over eight lanes; x[k] holds input k of each lane.
// shift 9 / round 256 for the row step, 15 / 16384 for the column step.
template <int Shift, int Round, bool DcShift>
void fdctStep(const __m128i x[8], __m128i F[8])
{
    __m128i s07 = _mm_add_epi16(x[0], x[7]), d07 = _mm_sub_epi16(x[0], x[7]);
    __m128i s16 = _mm_add_epi16(x[1], x[6]), d16 = _mm_sub_epi16(x[1], x[6]);
    __m128i s25 = _mm_add_epi16(x[2], x[5]), d25 = _mm_sub_epi16(x[2], x[5]);
    __m128i s34 = _mm_add_epi16(x[3], x[4]), d34 = _mm_sub_epi16(x[3], x[4]);
    const __m128i rnd = _mm_set1_epi32(Round);
    auto fin = [&](Wide v) {
        return _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(v.lo, rnd), Shift),
                               _mm_srai_epi32(_mm_add_epi32(v.hi, rnd), Shift));
    };
    Wide even0 = madd(s07, s16, pair(1, 1)), even1 = madd(s25, s34, pair(1, 1));
    Wide sum = add(even0, even1);
    Wide f4 = sub(madd(s07, s34, pair(1, 1)), madd(s16, s25, pair(1, 1)));
    if (DcShift) {
        F[0] = _mm_packs_epi32(_mm_slli_epi32(sum.lo, 3), _mm_slli_epi32(sum.hi, 3));
        F[4] = _mm_packs_epi32(_mm_slli_epi32(f4.lo, 3), _mm_slli_epi32(f4.hi, 3));
    } else {
        const __m128i four = _mm_set1_epi32(4);
        F[0] = _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(sum.lo, four), 3), _mm_srai_epi32(_mm_add_epi32(sum.hi, four), 3));
        F[4] = _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(f4.lo, four), 3), _mm_srai_epi32(_mm_add_epi32(f4.hi, four), 3));
    }
    __m128i a = _mm_sub_epi16(s07, s34), b = _mm_sub_epi16(s16, s25);
    F[2] = fin(madd(a, b, pair(5352, 2217)));
    F[6] = fin(madd(a, b, pair(2217, -5352)));
    F[1] = fin(add(madd(d07, d16, pair(5681, 4816)), madd(d25, d34, pair(3218, 1130))));
    F[3] = fin(add(madd(d07, d16, pair(4816, -1129)), madd(d25, d34, pair(-5680, -3218))));
    F[5] = fin(add(madd(d07, d16, pair(3218, -5680)), madd(d25, d34, pair(1130, 4816))));
    F[7] = fin(add(madd(d07, d16, pair(1130, -3217)), madd(d25, d34, pair(4816, -5681))));
}

} // namespace

void jpgWriteFDCT_SSE2(int16_t* block)
{
    __m128i r[8], F[8];
    for (int i = 0; i < 8; ++i)
        r[i] = _mm_load_si128(reinterpret_cast<const __m128i*>(block + 8 * i));
    transpose8(r); // r[k] = sample k of every row
    fdctStep<9, 256, true>(r, F); // F[u] = row coefficient u of every row
    transpose8(F); // F[row] = the row's coefficients
    fdctStep<15, 16384, false>(F, r); // r[v] = output row v
    for (int i = 0; i < 8; ++i)
        _mm_store_si128(reinterpret_cast<__m128i*>(block + 8 * i), r[i]);
}

uint32_t writeBaseLineMCU_SSE2(jpgHandle* h) { return jpgWriteMcuBlocks(h, jpgWriteFDCT_SSE2, true); }
#else
void jpgWriteFDCT_SSE2(int16_t* block) { complibIntFDCT8x8(block); }
uint32_t writeBaseLineMCU_SSE2(jpgHandle* h) { return writeBaseLineMCU(h); }
#endif
