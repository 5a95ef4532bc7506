// Lane-wise vector operations and the vector kernels written on them, shared by the SSE2
// and the AVX2 file. An AVX2 register is used as two independent 128-bit lanes, so one
// kernel transforms one block (SSE2) or two blocks side by side (AVX2) with the same
// arithmetic on every lane: the two give identical results.
//
// Everything here has internal linkage: each including file gets its own copy, compiled
// for its own instruction set, and no AVX2 code can stand in for an SSE2 copy at link time.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstdint>

namespace {

struct Sse2 {
    using R = __m128i;
    static constexpr bool OneWide = false;
    // One block per call: the second block pointer is ignored.
    static R load(const int16_t* a, const int16_t*) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(a)); }
    static void store(int16_t* a, int16_t*, R v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(a), v); }
    static R zero() { return _mm_setzero_si128(); }
    static R set16(int16_t v) { return _mm_set1_epi16(v); }
    static R set32(int32_t v) { return _mm_set1_epi32(v); }
    static R pair(int16_t a, int16_t b) { return _mm_set_epi16(b, a, b, a, b, a, b, a); }
    static R add16(R a, R b) { return _mm_add_epi16(a, b); }
    static R sub16(R a, R b) { return _mm_sub_epi16(a, b); }
    static R adds16(R a, R b) { return _mm_adds_epi16(a, b); }
    static R mullo16(R a, R b) { return _mm_mullo_epi16(a, b); }
    static R min16(R a, R b) { return _mm_min_epi16(a, b); }
    static R max16(R a, R b) { return _mm_max_epi16(a, b); }
    static R avgu16(R a, R b) { return _mm_avg_epu16(a, b); }
    static R add32(R a, R b) { return _mm_add_epi32(a, b); }
    static R sub32(R a, R b) { return _mm_sub_epi32(a, b); }
    template <int N> static R srai16(R a) { return _mm_srai_epi16(a, N); }
    template <int N> static R srai32(R a) { return _mm_srai_epi32(a, N); }
    template <int N> static R slli32(R a) { return _mm_slli_epi32(a, N); }
    static R madd(R a, R b) { return _mm_madd_epi16(a, b); }
    static R packs32(R a, R b) { return _mm_packs_epi32(a, b); }
    static R lo16(R a, R b) { return _mm_unpacklo_epi16(a, b); }
    static R hi16(R a, R b) { return _mm_unpackhi_epi16(a, b); }
    static R lo32(R a, R b) { return _mm_unpacklo_epi32(a, b); }
    static R hi32(R a, R b) { return _mm_unpackhi_epi32(a, b); }
    static R lo64(R a, R b) { return _mm_unpacklo_epi64(a, b); }
    static R hi64(R a, R b) { return _mm_unpackhi_epi64(a, b); }
    static R cmpeq16(R a, R b) { return _mm_cmpeq_epi16(a, b); }
    static R mulhiu16(R a, R b) { return _mm_mulhi_epu16(a, b); }
    template <int N> static R srli16(R a) { return _mm_srli_epi16(a, N); }
    static R bitAnd(R a, R b) { return _mm_and_si128(a, b); }
    static R bitOr(R a, R b) { return _mm_or_si128(a, b); }
    static R bitXor(R a, R b) { return _mm_xor_si128(a, b); }
    // The 16-bit lanes of a and b in pairs (a low, b high) as 32-bit values, in lane order.
    static void storePairs(uint32_t* p, R a, R b)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_unpacklo_epi16(a, b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 4), _mm_unpackhi_epi16(a, b));
    }
    // Registers of 8 x Rows consecutive 16-bit values, and the set lanes of 64 / (8 x Rows)
    // such lane masks as bits in memory order.
    static constexpr int Rows = 1;
    static R loadRows(const int16_t* a) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(a)); }
    static void storeRows(int16_t* a, R v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(a), v); }
    static uint64_t laneBits(const R* m)
    {
        uint64_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= uint64_t(uint16_t(_mm_movemask_epi8(_mm_packs_epi16(m[2 * i], m[2 * i + 1])))) << (16 * i);
        return bits;
    }
};

#if defined(__AVX2__)
struct Avx2 {
    using R = __m256i;
    static constexpr bool OneWide = false;
    // Row i of block a in the low lane, of block b in the high lane.
    static R load(const int16_t* a, const int16_t* b)
    {
        return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a))),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)), 1);
    }
    static void store(int16_t* a, int16_t* b, R v)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(a), _mm256_castsi256_si128(v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b), _mm256_extracti128_si256(v, 1));
    }
    static R zero() { return _mm256_setzero_si256(); }
    static R set16(int16_t v) { return _mm256_set1_epi16(v); }
    static R set32(int32_t v) { return _mm256_set1_epi32(v); }
    static R pair(int16_t a, int16_t b) { return _mm256_set1_epi32(int32_t(uint32_t(uint16_t(a)) | uint32_t(uint16_t(b)) << 16)); }
    static R add16(R a, R b) { return _mm256_add_epi16(a, b); }
    static R sub16(R a, R b) { return _mm256_sub_epi16(a, b); }
    static R adds16(R a, R b) { return _mm256_adds_epi16(a, b); }
    static R mullo16(R a, R b) { return _mm256_mullo_epi16(a, b); }
    static R min16(R a, R b) { return _mm256_min_epi16(a, b); }
    static R max16(R a, R b) { return _mm256_max_epi16(a, b); }
    static R avgu16(R a, R b) { return _mm256_avg_epu16(a, b); }
    static R add32(R a, R b) { return _mm256_add_epi32(a, b); }
    static R sub32(R a, R b) { return _mm256_sub_epi32(a, b); }
    template <int N> static R srai16(R a) { return _mm256_srai_epi16(a, N); }
    template <int N> static R srai32(R a) { return _mm256_srai_epi32(a, N); }
    template <int N> static R slli32(R a) { return _mm256_slli_epi32(a, N); }
    static R madd(R a, R b) { return _mm256_madd_epi16(a, b); }
    static R packs32(R a, R b) { return _mm256_packs_epi32(a, b); }
    static R lo16(R a, R b) { return _mm256_unpacklo_epi16(a, b); }
    static R hi16(R a, R b) { return _mm256_unpackhi_epi16(a, b); }
    static R lo32(R a, R b) { return _mm256_unpacklo_epi32(a, b); }
    static R hi32(R a, R b) { return _mm256_unpackhi_epi32(a, b); }
    static R lo64(R a, R b) { return _mm256_unpacklo_epi64(a, b); }
    static R hi64(R a, R b) { return _mm256_unpackhi_epi64(a, b); }
    static R cmpeq16(R a, R b) { return _mm256_cmpeq_epi16(a, b); }
    static R mulhiu16(R a, R b) { return _mm256_mulhi_epu16(a, b); }
    template <int N> static R srli16(R a) { return _mm256_srli_epi16(a, N); }
    static R bitAnd(R a, R b) { return _mm256_and_si256(a, b); }
    static R bitOr(R a, R b) { return _mm256_or_si256(a, b); }
    static R bitXor(R a, R b) { return _mm256_xor_si256(a, b); }
    static void storePairs(uint32_t* p, R a, R b)
    {
        const R lo = _mm256_unpacklo_epi16(a, b), hi = _mm256_unpackhi_epi16(a, b);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_permute2x128_si256(lo, hi, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 8), _mm256_permute2x128_si256(lo, hi, 0x31));
    }
    static constexpr int Rows = 2;
    static R loadRows(const int16_t* a) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a)); }
    static void storeRows(int16_t* a, R v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(a), v); }
    static uint64_t laneBits(const R* m)
    {
        uint64_t bits = 0;
        for (int i = 0; i < 2; ++i)
            bits |= uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_permute4x64_epi64(
                        _mm256_packs_epi16(m[2 * i], m[2 * i + 1]), 0xD8))))
                    << (32 * i);
        return bits;
    }
};

// One block on AVX2: 16-bit rows in SSE registers, their 32-bit values in one AVX2 register.
struct Avx2One : Sse2 {
    static constexpr bool OneWide = true;
    using W = __m256i;
    static W wmadd(R p, R q, int16_t ka, int16_t kb)
    {
        const W pq = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi16(p, q)), _mm_unpackhi_epi16(p, q), 1);
        return _mm256_madd_epi16(pq, _mm256_set1_epi32(int32_t(uint32_t(uint16_t(ka)) | uint32_t(uint16_t(kb)) << 16)));
    }
    static W wadd(W a, W b) { return _mm256_add_epi32(a, b); }
    static W wsub(W a, W b) { return _mm256_sub_epi32(a, b); }
    static W wset(int32_t v) { return _mm256_set1_epi32(v); }
    template <int N> static W wsrai(W a) { return _mm256_srai_epi32(a, N); }
    template <int N> static W wslli(W a) { return _mm256_slli_epi32(a, N); }
    static R wpacks(W a) { return _mm_packs_epi32(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1)); }
};
#endif

// The 32-bit values of a register's 16-bit lanes: for Sse2 and Avx2 two registers (the low
// and the high four lanes of each 128-bit lane), for Avx2One a single AVX2 register.
template <class K>
struct Wide {
    typename K::R lo, hi;
};
template <class K, bool = K::OneWide>
struct WideType {
    using T = Wide<K>;
};
template <class K>
struct WideType<K, true> {
    using T = typename K::W;
};
template <class K>
using W = typename WideType<K>::T;

template <class K>
inline void transpose8(typename K::R r[8])
{
    using R = typename K::R;
    R a0 = K::lo16(r[0], r[1]), a1 = K::hi16(r[0], r[1]);
    R a2 = K::lo16(r[2], r[3]), a3 = K::hi16(r[2], r[3]);
    R a4 = K::lo16(r[4], r[5]), a5 = K::hi16(r[4], r[5]);
    R a6 = K::lo16(r[6], r[7]), a7 = K::hi16(r[6], r[7]);
    R b0 = K::lo32(a0, a2), b1 = K::hi32(a0, a2);
    R b2 = K::lo32(a1, a3), b3 = K::hi32(a1, a3);
    R b4 = K::lo32(a4, a6), b5 = K::hi32(a4, a6);
    R b6 = K::lo32(a5, a7), b7 = K::hi32(a5, a7);
    r[0] = K::lo64(b0, b4);
    r[1] = K::hi64(b0, b4);
    r[2] = K::lo64(b1, b5);
    r[3] = K::hi64(b1, b5);
    r[4] = K::lo64(b2, b6);
    r[5] = K::hi64(b2, b6);
    r[6] = K::lo64(b3, b7);
    r[7] = K::hi64(b3, b7);
}

// (p, q) . (ka, kb) for every lane, as 32-bit values.
template <class K>
inline W<K> madd(typename K::R p, typename K::R q, int16_t ka, int16_t kb)
{
    if constexpr (K::OneWide) {
        return K::wmadd(p, q, ka, kb);
    } else {
        const auto k = K::pair(ka, kb);
        return {K::madd(K::lo16(p, q), k), K::madd(K::hi16(p, q), k)};
    }
}
template <class K>
inline W<K> add(W<K> a, W<K> b)
{
    if constexpr (K::OneWide)
        return K::wadd(a, b);
    else
        return {K::add32(a.lo, b.lo), K::add32(a.hi, b.hi)};
}
template <class K>
inline W<K> sub(W<K> a, W<K> b)
{
    if constexpr (K::OneWide)
        return K::wsub(a, b);
    else
        return {K::sub32(a.lo, b.lo), K::sub32(a.hi, b.hi)};
}
template <class K>
inline W<K> wideSet(int32_t v)
{
    if constexpr (K::OneWide)
        return K::wset(v);
    else
        return {K::set32(v), K::set32(v)};
}
template <class K, int N>
inline W<K> shiftRight(W<K> a)
{
    if constexpr (K::OneWide)
        return K::template wsrai<N>(a);
    else
        return {K::template srai32<N>(a.lo), K::template srai32<N>(a.hi)};
}
template <class K, int N>
inline W<K> shiftLeft(W<K> a)
{
    if constexpr (K::OneWide)
        return K::template wslli<N>(a);
    else
        return {K::template slli32<N>(a.lo), K::template slli32<N>(a.hi)};
}
// Back to 16-bit lanes, saturating.
template <class K>
inline typename K::R packWide(W<K> a)
{
    if constexpr (K::OneWide)
        return K::wpacks(a);
    else
        return K::packs32(a.lo, a.hi);
}
template <class K, int Shift, int Round>
inline typename K::R narrow(W<K> a)
{
    return packWide<K>(shiftRight<K, Shift>(add<K>(a, wideSet<K>(Round))));
}
// t x 2896 in shifts and adds (SSE2 has no 32-bit low multiply).
template <class K>
inline W<K> times2896(W<K> t)
{
    return add<K>(add<K>(add<K>(shiftLeft<K, 11>(t), shiftLeft<K, 9>(t)), add<K>(shiftLeft<K, 8>(t), shiftLeft<K, 6>(t))),
                  shiftLeft<K, 4>(t));
}
// ((h + l + 2048) >> 12) x 2896 (the 45-degree step of the odd part).
template <class K, bool Minus>
inline W<K> rotate(W<K> h, W<K> l)
{
    return times2896<K>(shiftRight<K, 12>(add<K>(Minus ? sub<K>(h, l) : add<K>(h, l), wideSet<K>(2048))));
}
template <class K>
inline typename K::R finishIdct(W<K> y)
{
    const auto k128 = K::set16(128);
    auto t = packWide<K>(shiftRight<K, 9>(y));
    t = K::template srai16<8>(K::adds16(t, k128));
    t = K::adds16(t, k128);
    return K::min16(K::max16(t, K::zero()), K::set16(255));
}

// The vector inverse DCT in place: the portable column pass on all eight columns, the row
// pass with direct products, saturating as it goes.
template <class K>
inline void idctKernel(int16_t* a, int16_t* b)
{
    using R = typename K::R;
    R x[8];
    for (int i = 0; i < 8; ++i)
        x[i] = K::load(a + 8 * i, b + 8 * i);
    W<K> pa = madd<K>(x[1], x[7], 4017, 799);
    W<K> pb = madd<K>(x[1], x[7], 799, -4017);
    W<K> pc = madd<K>(x[5], x[3], 2276, 3406);
    W<K> pd = madd<K>(x[5], x[3], 3406, -2276);
    W<K> o = add<K>(pa, pc), hh = sub<K>(pa, pc), m = add<K>(pb, pd), l = sub<K>(pb, pd);
    W<K> u = madd<K>(x[0], x[4], 2896, 2896);
    W<K> v = madd<K>(x[0], x[4], 2896, -2896);
    W<K> e = madd<K>(x[2], x[6], 3784, 1567);
    W<K> f = madd<K>(x[2], x[6], 1567, -3784);
    W<K> w = sub<K>(v, f);
    v = add<K>(v, f);
    W<K> A = sub<K>(u, e);
    u = add<K>(u, e);
    W<K> B = rotate<K, false>(hh, l), C = rotate<K, true>(hh, l);
    R t[8];
    t[0] = narrow<K, 9, 256>(add<K>(o, u));
    t[7] = narrow<K, 9, 256>(sub<K>(u, o));
    t[1] = narrow<K, 9, 256>(add<K>(B, v));
    t[6] = narrow<K, 9, 256>(sub<K>(v, B));
    t[2] = narrow<K, 9, 256>(add<K>(C, w));
    t[5] = narrow<K, 9, 256>(sub<K>(w, C));
    t[3] = narrow<K, 9, 256>(add<K>(m, A));
    t[4] = narrow<K, 9, 256>(sub<K>(A, m));
    transpose8<K>(t);
    W<K> p04 = madd<K>(t[0], t[4], 2896, 2896);
    W<K> n04 = madd<K>(t[0], t[4], 2896, -2896);
    W<K> E0 = add<K>(p04, madd<K>(t[2], t[6], 3784, 1567));
    W<K> E1 = add<K>(n04, madd<K>(t[2], t[6], 1567, -3784));
    W<K> E2 = add<K>(n04, madd<K>(t[2], t[6], -1567, 3784));
    W<K> E3 = add<K>(p04, madd<K>(t[2], t[6], -3784, -1567));
    W<K> O0 = add<K>(madd<K>(t[1], t[3], 799, -2276), madd<K>(t[5], t[7], 3406, -4017));
    W<K> O1 = add<K>(madd<K>(t[1], t[3], 2276, -4017), madd<K>(t[5], t[7], 799, 3406));
    W<K> O2 = add<K>(madd<K>(t[1], t[3], 3406, -799), madd<K>(t[5], t[7], -4017, -2276));
    W<K> O3 = add<K>(madd<K>(t[1], t[3], 4017, 3406), madd<K>(t[5], t[7], 2276, 799));
    R y[8];
    y[0] = finishIdct<K>(add<K>(E0, O3));
    y[1] = finishIdct<K>(add<K>(E1, O2));
    y[2] = finishIdct<K>(add<K>(E2, O1));
    y[3] = finishIdct<K>(add<K>(E3, O0));
    y[4] = finishIdct<K>(sub<K>(E3, O0));
    y[5] = finishIdct<K>(sub<K>(E2, O1));
    y[6] = finishIdct<K>(sub<K>(E1, O2));
    y[7] = finishIdct<K>(sub<K>(E0, O3));
    transpose8<K>(y);
    for (int i = 0; i < 8; ++i)
        K::store(a + 8 * i, b + 8 * i, y[i]);
}

// One step of the vector forward DCT over the lanes; x[k] holds input k of each lane.
// Shift 9 / round 256 and F0, F4 << 3 for the row step; 15 / 16384 and (+4) >> 3 for the
// column step.
template <class K, int Shift, int Round, bool First>
inline void fdctStep(const typename K::R x[8], typename K::R F[8])
{
    using R = typename K::R;
    R s07 = K::add16(x[0], x[7]), d07 = K::sub16(x[0], x[7]);
    R s16 = K::add16(x[1], x[6]), d16 = K::sub16(x[1], x[6]);
    R s25 = K::add16(x[2], x[5]), d25 = K::sub16(x[2], x[5]);
    R s34 = K::add16(x[3], x[4]), d34 = K::sub16(x[3], x[4]);
        W<K> sum = add<K>(madd<K>(s07, s16, 1, 1), madd<K>(s25, s34, 1, 1));
    W<K> f4 = sub<K>(madd<K>(s07, s34, 1, 1), madd<K>(s16, s25, 1, 1));
    if (First) {
        F[0] = packWide<K>(shiftLeft<K, 3>(sum));
        F[4] = packWide<K>(shiftLeft<K, 3>(f4));
    } else {
        F[0] = narrow<K, 3, 4>(sum);
        F[4] = narrow<K, 3, 4>(f4);
    }
    R a = K::sub16(s07, s34), b = K::sub16(s16, s25);
    F[2] = narrow<K, Shift, Round>(madd<K>(a, b, 5352, 2217));
    F[6] = narrow<K, Shift, Round>(madd<K>(a, b, 2217, -5352));
    F[1] = narrow<K, Shift, Round>(add<K>(madd<K>(d07, d16, 5681, 4816), madd<K>(d25, d34, 3218, 1130)));
    F[3] = narrow<K, Shift, Round>(add<K>(madd<K>(d07, d16, 4816, -1129), madd<K>(d25, d34, -5680, -3218)));
    F[5] = narrow<K, Shift, Round>(add<K>(madd<K>(d07, d16, 3218, -5680), madd<K>(d25, d34, 1130, 4816)));
    F[7] = narrow<K, Shift, Round>(add<K>(madd<K>(d07, d16, 1130, -3217), madd<K>(d25, d34, 4816, -5681)));
}

// The vector forward DCT in place: rows first, then columns.
template <class K>
inline void fdctKernel(int16_t* a, int16_t* b)
{
    using R = typename K::R;
    R r[8], F[8];
    for (int i = 0; i < 8; ++i)
        r[i] = K::load(a + 8 * i, b + 8 * i);
    transpose8<K>(r);
    fdctStep<K, 9, 256, true>(r, F);
    transpose8<K>(F);
    fdctStep<K, 15, 16384, false>(F, r);
    for (int i = 0; i < 8; ++i)
        K::store(a + 8 * i, b + 8 * i, r[i]);
}

// Progressive dequantisation of a block: each stored coefficient times its quantisation
// entry, low 16 bits kept (q holds the entries' low 16 bits in natural order).
template <class K>
inline void dequantKernel(const int16_t* src, const int16_t* q, int16_t* out)
{
    for (int i = 0; i < 64; i += 8 * K::Rows)
        K::storeRows(out + i, K::mullo16(K::loadRows(src + i), K::loadRows(q + i)));
}

// The 64 quantised values of a block in natural order: floor((|c| + Q/2) / Q) with the sign
// of c, capped at 1023. n = |c| + Q/2 stays below 2^16; with t = the high half of n x m,
// floor(n / Q) = ((t + ((n - t) >> 1)) >> (l - 1)), the last shift done as the high half of
// a product with the scale 2^(17 - l). Returns the natural-order mask of the non-zero values.
// Each value also in the form its Huffman coding takes (T.81 F.1.2.2.1): its magnitude in
// the high half of coded, and in the low half its additional bits, the value itself or, for
// a negative one, its complement within its size (the magnitude's bits smeared downward).
template <class K>
inline uint64_t quantizeKernel(const int16_t* blk, const uint16_t* divNatural, int16_t* out, uint32_t* coded)
{
    using R = typename K::R;
    const int16_t* half = reinterpret_cast<const int16_t*>(divNatural);
    const int16_t* mul = half + 64;
    const int16_t* scale = half + 128;
    const R zero = K::zero(), cap = K::set16(1023);
    R isZero[8 / K::Rows];
    for (int i = 0; i < 64; i += 8 * K::Rows) {
        const R c = K::loadRows(blk + i);
        const R neg = K::template srai16<15>(c);
        const R n = K::add16(K::sub16(K::bitXor(c, neg), neg), K::loadRows(half + i));
        const R t = K::mulhiu16(n, K::loadRows(mul + i));
        const R u = K::add16(t, K::template srli16<1>(K::sub16(n, t)));
        const R q = K::min16(K::mulhiu16(u, K::loadRows(scale + i)), cap);
        K::storeRows(out + i, K::sub16(K::bitXor(q, neg), neg));
        R smear = K::bitOr(q, K::template srli16<1>(q));
        smear = K::bitOr(smear, K::template srli16<2>(smear));
        smear = K::bitOr(smear, K::template srli16<4>(smear));
        smear = K::bitOr(smear, K::template srli16<8>(smear));
        K::storePairs(coded + i, K::bitXor(q, K::bitAnd(smear, neg)), q);
        isZero[i / (8 * K::Rows)] = K::cmpeq16(q, zero);
    }
    const uint64_t mask = ~K::laneBits(isZero);
    return mask;
}

// Byte shuffles that take the B, G and R bytes of eight packed pixels into 16-bit lanes: for
// each channel one for the first 16 bytes and one for the last 8 (-1 gives a zero byte).
alignas(16) constexpr int8_t kBgrPick[3][2][16] = {
    {{0, -1, 3, -1, 6, -1, 9, -1, 12, -1, 15, -1, -1, -1, -1, -1},
     {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, -1, 5, -1}},
    {{1, -1, 4, -1, 7, -1, 10, -1, 13, -1, -1, -1, -1, -1, -1, -1},
     {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, -1, 3, -1, 6, -1}},
    {{2, -1, 5, -1, 8, -1, 11, -1, 14, -1, -1, -1, -1, -1, -1, -1},
     {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, -1, 4, -1, 7, -1}}};
inline __m128i bgrPick(int channel, int half)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(kBgrPick[channel][half]));
}

// The encoder's colour formulas on 16-bit B, G, R lanes: (a, b) . (ka, kb) + (c, d) . (kc, kd),
// >> 12, with 32-bit products: exactly the portable integer formulas.
template <class K>
inline typename K::R colourFormula(typename K::R a, typename K::R b, int16_t ka, int16_t kb, typename K::R c,
                                   typename K::R d, int16_t kc, int16_t kd)
{
    const auto k1 = K::pair(ka, kb), k2 = K::pair(kc, kd);
    return K::packs32(K::template srai32<12>(K::add32(K::madd(K::lo16(a, b), k1), K::madd(K::lo16(c, d), k2))),
                      K::template srai32<12>(K::add32(K::madd(K::hi16(a, b), k1), K::madd(K::hi16(c, d), k2))));
}
// Y - 128 (467 B - 522240 as B x 467 + 2048 x -255), Cb and Cr.
template <class K>
inline typename K::R lumaOf(typename K::R b, typename K::R g, typename K::R r)
{
    return colourFormula<K>(r, g, 1225, 2404, b, K::set16(2048), 467, -255);
}
template <class K>
inline typename K::R blueDiffOf(typename K::R b, typename K::R g, typename K::R r)
{
    return colourFormula<K>(b, r, 2048, -691, g, K::set16(1), -1357, 2048);
}
template <class K>
inline typename K::R redDiffOf(typename K::R b, typename K::R g, typename K::R r)
{
    return colourFormula<K>(r, g, 2048, -1715, b, K::set16(1), -333, 2048);
}

// Y, Cb, Cr samples (0..255) to unclamped B, G, R, in 16-bit lanes: each chroma offset is
// floor((d x M + R) / 2^14) with d = C - 128, which equals the chroma tables entry for entry.
template <class K>
inline void yccToBgr16(typename K::R Y, typename K::R Cb, typename K::R Cr, typename K::R* blue,
                       typename K::R* green, typename K::R* red)
{
    using R = typename K::R;
    const R k128 = K::set16(128), one = K::set16(1);
    const R B = K::sub16(Cb, k128), Rr = K::sub16(Cr, k128);
    auto term = [&](R d, int16_t m, int16_t r) {
        const R k = K::pair(m, r);
        return K::packs32(K::template srai32<14>(K::madd(K::lo16(d, one), k)),
                          K::template srai32<14>(K::madd(K::hi16(d, one), k)));
    };
    *blue = K::add16(Y, term(B, 29033, 8192));
    *green = K::add16(K::add16(Y, term(B, -5638, 8192)), term(Rr, -11712, 8160));
    *red = K::add16(Y, term(Rr, 22970, 8192));
}

} // namespace
#endif
