#include "facematch/simulator/Scoring.h"

#include "facematch/simulator/KTR_Common.h"
#include "facematch/simulator/ModelLayout.h"
#include "facematch/simulator/SimulatorState.h"

#include <algorithm>
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif
#include <bit>
#include <cstring>
#include <memory>

static_assert(std::endian::native == std::endian::little, "correlation bytes are read in memory order");

namespace {

// Selection record of a score table (class mask/value of the probe and of the register).
const uint8_t* selectRecord(int headerEntry, int probeClass, int registerClass)
{
  const uint8_t* sec = KTR_modelSection(headerEntry);
  const int count = sec[0];
  if (count <= 1)
    return sec + 4;
  for (int i = 0; i < count; ++i) {
    const uint8_t* r = sec + 4 + 8 * i;
    if ((probeClass & r[0]) == r[1] && (registerClass & r[2]) == r[3])
      return r;
  }
  return sec + 4 + 8 * (count - 1);
}

int weighted(int weight, int value)
{
  const int32_t product = weight * value;
  if (product & (1 << 23))
    return 0;
  return std::min(product >> 8, 255);
}

#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define KTR_HOT_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define KTR_HOT_KERNEL
#endif

typedef int8_t Bytes32 __attribute__((vector_size(32)));
typedef int8_t Bytes8 __attribute__((vector_size(8)));
typedef uint8_t Unsigned8 __attribute__((vector_size(8)));
typedef int32_t Ints8 __attribute__((vector_size(32)));

// Per byte of a position group's five words, the largest correlation so far and the first
// group that has it.
struct Best {
  Bytes32 top0 = {}, at0 = {};
  Bytes8 top1 = {}, at1 = {};
};

__attribute__((always_inline)) inline void takeGroup(Best& b, const uint64_t* words, int8_t index)
{
  Bytes32 w0;
  Bytes8 w1;
  std::memcpy(&w0, words, sizeof w0);
  std::memcpy(&w1, words + 4, sizeof w1);
  const Bytes32 larger0 = w0 > b.top0;
  const Bytes8 larger1 = w1 > b.top1;
  b.top0 = larger0 ? w0 : b.top0;
  b.at0 = larger0 ? Bytes32{} + index : b.at0;
  b.top1 = larger1 ? w1 : b.top1;
  b.at1 = larger1 ? Bytes8{} + index : b.at1;
}

// Among a register's four places the largest key: the largest correlation, then the first
// position.
__attribute__((always_inline)) inline void keysOf(const Best& b, int32_t* key)
{
  int8_t top[40];
  uint8_t at[40];
  std::memcpy(top, &b.top0, 32);
  std::memcpy(top + 32, &b.top1, 8);
  std::memcpy(at, &b.at0, 32);
  std::memcpy(at + 32, &b.at1, 8);
  const Ints8 place = {0, 1, 2, 3, 0, 1, 2, 3};
#if !defined(__clang__)
  const Ints8 swapPairs = {1, 0, 3, 2, 5, 4, 7, 6}, swapHalves = {2, 3, 0, 1, 6, 7, 4, 5};
#endif
  for (int chunk = 0; chunk < 5; ++chunk) {
    Bytes8 t;
    Unsigned8 a;
    std::memcpy(&t, top + 8 * chunk, 8);
    std::memcpy(&a, at + 8 * chunk, 8);
    const Ints8 c = __builtin_convertvector(t, Ints8), g = __builtin_convertvector(a, Ints8);
    Ints8 k = c > 0 ? (c << 12 | (4095 - (4 * g + place))) : Ints8{};
#if defined(__clang__)
    // clang has no __builtin_shuffle; its own shuffle takes the lanes as constants.
    Ints8 other = __builtin_shufflevector(k, k, 1, 0, 3, 2, 5, 4, 7, 6);
    k = k > other ? k : other;
    other = __builtin_shufflevector(k, k, 2, 3, 0, 1, 6, 7, 4, 5);
#else
    Ints8 other = __builtin_shuffle(k, swapPairs);
    k = k > other ? k : other;
    other = __builtin_shuffle(k, swapHalves);
#endif
    k = k > other ? k : other;
    key[2 * chunk] = k[0];
    key[2 * chunk + 1] = k[4];
  }
}

// Per register of one or two groups of ten (the second's words following the first's), its
// largest correlation above 0 and the first position that has it, as key = correlation
// << 12 | (4095 - position), 0 when none is above 0. The five words of a position group
// hold register k's four positions in bytes 4k..4k+3 (byte i of a word is its bits
// 8i..8i+7); position group g holds positions 4g .. 4g + 3. Two groups side by side keep
// two independent chains in flight.
KTR_HOT_KERNEL
void bestOfRegisters(const uint64_t* words, int positionGroups, int groups, int32_t* key)
{
  Best first, second;
  if (groups == 2) {
    const uint64_t* next = words + 5 * positionGroups;
    for (int g = 0; g < positionGroups; ++g) {
      takeGroup(first, words + 5 * g, static_cast<int8_t>(g));
      takeGroup(second, next + 5 * g, static_cast<int8_t>(g));
    }
    keysOf(first, key);
    keysOf(second, key + 10);
    return;
  }
  for (int g = 0; g < positionGroups; ++g)
    takeGroup(first, words + 5 * g, static_cast<int8_t>(g));
  keysOf(first, key);
}

#if defined(__GNUC__) && defined(__x86_64__)
#define KTR_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq")))
// GCC 12 takes the deliberately undefined pass-through of its unmasked intrinsics for an
// uninitialised read.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// Per register, the largest of the 16-bit keys k = correlation << 9 | (511 - position) of
// its four places (0 where the correlation is not above 0), in the low 16 bits of the
// quadword that holds the four.
KTR_AVX512 inline __m512i largestKeys16(__m512i top16, __m512i at16, __mmask32 positive)
{
  const __m512i place = _mm512_set1_epi64(0x0003000200010000);
  const __m512i reversed = _mm512_sub_epi16(_mm512_set1_epi16(511), _mm512_add_epi16(_mm512_slli_epi16(at16, 2), place));
  __m512i k = _mm512_maskz_mov_epi16(positive, _mm512_or_si512(_mm512_slli_epi16(top16, 9), reversed));
  k = _mm512_max_epu16(k, _mm512_srli_epi64(k, 32));
  return _mm512_max_epu16(k, _mm512_srli_epi64(k, 16));
}

// 16-bit keys of the 16 registers whose places are the 64 bytes of top (largest
// correlations) and at (their first position groups), in 32-bit lanes.
KTR_AVX512 inline __m512i keysOf16(__m512i top, __m512i at)
{
  const __mmask64 positive = _mm512_cmpgt_epi8_mask(top, _mm512_setzero_si512());
  const __m512i low = largestKeys16(_mm512_cvtepi8_epi16(_mm512_castsi512_si256(top)),
                                    _mm512_cvtepu8_epi16(_mm512_castsi512_si256(at)), static_cast<__mmask32>(positive));
  const __m512i high = largestKeys16(_mm512_cvtepi8_epi16(_mm512_extracti64x4_epi64(top, 1)),
                                     _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(at, 1)),
                                     static_cast<__mmask32>(positive >> 32));
  return _mm512_cvtepu16_epi32(
      _mm256_inserti128_si256(_mm256_castsi128_si256(_mm512_cvtepi64_epi16(low)), _mm512_cvtepi64_epi16(high), 1));
}

// Per byte the largest correlation so far and the first group (index) that has it.
KTR_AVX512 inline void takeBytes(__m512i& top, __m512i& at, __m512i w, __m512i index)
{
  at = _mm512_mask_mov_epi8(at, _mm512_cmpgt_epi8_mask(w, top), index);
  top = _mm512_max_epi8(top, w);
}

KTR_AVX512 inline void takeGroupAvx512(__m512i& top, __m512i& at, const uint64_t* words, __m512i index)
{
  takeBytes(top, at, _mm512_maskz_loadu_epi8((uint64_t(1) << 40) - 1, words), index);
}

// The keys of ten registers in the portable form: correlation << 12 | (4095 - position),
// from 511 - position = k & 511.
KTR_AVX512 inline void keysOfAvx512(__m512i top, __m512i at, int32_t* key)
{
  const __m512i k = keysOf16(top, at);
  const __m512i wide = _mm512_or_si512(_mm512_slli_epi32(_mm512_srli_epi32(k, 9), 12),
                                       _mm512_add_epi32(_mm512_and_si512(k, _mm512_set1_epi32(511)),
                                                        _mm512_set1_epi32(3584)));
  _mm512_mask_storeu_epi32(key, 0x3FF, _mm512_maskz_mov_epi32(_mm512_test_epi32_mask(k, k), wide));
}

// bestOfRegisters for positions below 512 (at most 128 position groups): the largest
// correlation per byte and its first group in vector registers, then 16-bit keys that the
// largest unsigned value of a register's four lanes picks.
KTR_AVX512 void bestOfRegistersAvx512(const uint64_t* words, int positionGroups, int groups, int32_t* key)
{
  __m512i top0 = _mm512_setzero_si512(), at0 = top0, top1 = top0, at1 = top0;
  if (groups == 2) {
    const uint64_t* next = words + 5 * positionGroups;
    for (int g = 0; g < positionGroups; ++g) {
      const __m512i index = _mm512_set1_epi8(static_cast<char>(g));
      takeGroupAvx512(top0, at0, words + 5 * g, index);
      takeGroupAvx512(top1, at1, next + 5 * g, index);
    }
    keysOfAvx512(top0, at0, key);
    keysOfAvx512(top1, at1, key + 10);
    return;
  }
  for (int g = 0; g < positionGroups; ++g)
    takeGroupAvx512(top0, at0, words + 5 * g, _mm512_set1_epi8(static_cast<char>(g)));
  keysOfAvx512(top0, at0, key);
}

#define KTR_AVX512_VBMI __attribute__((target("avx512f,avx512bw,avx512vl,avx512dq,avx512vbmi")))

// Scores of up to 16 registers (the lanes of live) from their 16-bit keys, when the patch
// has at most 64 positions and every register uses one score table: the reciprocals and
// the table are looked up by permutes across vector registers, shiftR is below 32.
KTR_AVX512_VBMI inline void scoreKeysVbmi(__m512i k, __mmask16 live, const __m512i* reciprocal, __m128i shiftR,
                                          const __m512i* table, uint8_t* out)
{
  // None above 0 leaves position 0.
  const __m512i low9 = _mm512_set1_epi32(511);
  const __m512i best = _mm512_srli_epi32(k, 9);
  const __m512i position = _mm512_maskz_sub_epi32(_mm512_test_epi32_mask(k, k), low9, _mm512_and_si512(k, low9));
  const __m512i r = _mm512_mask_blend_epi32(_mm512_test_epi32_mask(position, _mm512_set1_epi32(32)),
                                            _mm512_permutex2var_epi32(reciprocal[0], position, reciprocal[1]),
                                            _mm512_permutex2var_epi32(reciprocal[2], position, reciprocal[3]));
  const __m512i S = _mm512_min_epu32(_mm512_srl_epi32(_mm512_mullo_epi32(best, r), shiftR), _mm512_set1_epi32(255));
  const __m512i index = _mm512_castsi128_si512(_mm512_cvtepi32_epi8(S));
  const __m512i score = _mm512_mask_blend_epi8(_mm512_movepi8_mask(index),
                                               _mm512_permutex2var_epi8(table[0], index, table[1]),
                                               _mm512_permutex2var_epi8(table[2], index, table[3]));
  alignas(16) uint8_t bytes[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(bytes), _mm512_castsi512_si128(score));
  const int n = __builtin_popcount(live);
  for (int i = 0; i < n; ++i)
    out[static_cast<size_t>(i) * 40] = bytes[i];
}

// The register loop of a patch in that case. Three groups of ten fill two vector registers
// side by side: the first holds registers 0..15 (the first group's 40 bytes, then 24 of the
// second's), the other registers 16..29 (the second's last 16 bytes, then the third's 40).
KTR_AVX512_VBMI void scoreOneTableVbmi(const uint64_t* correlations, int positionGroups, int groups, int Z,
                                       const uint32_t* reciprocal, int shiftR, const uint8_t* table, uint8_t* out)
{
  const int positions = 4 * positionGroups;
  __m512i r[4], t[4];
  for (int i = 0; i < 4; ++i) {
    const int from = 16 * i;
    const int n = std::clamp(positions - from, 0, 16);
    r[i] = _mm512_maskz_loadu_epi32(static_cast<__mmask16>((1u << n) - 1), reciprocal + from);
    t[i] = _mm512_loadu_si512(table + 64 * i);
  }
  const __m128i count = _mm_cvtsi32_si128(shiftR);
  const size_t stride = 40 * static_cast<size_t>(positionGroups); // bytes per group of ten
  const auto* bytes = reinterpret_cast<const uint8_t*>(correlations);
  for (int rg = 0; rg < groups; rg += 3) {
    const int n = std::min(3, groups - rg);
    const uint8_t* first = bytes + static_cast<size_t>(rg) * stride;
    // The places of a missing group are left out of the loads (and read as 0).
    const __mmask64 firstMask = (uint64_t(1) << 40) - 1;
    const __mmask64 secondHigh = n >= 2 ? ~firstMask : 0, secondLow = n >= 2 ? 0xFFFF : 0;
    const __mmask64 third = n >= 3 ? ((uint64_t(1) << 56) - 1) & ~uint64_t(0xFFFF) : 0;
    const uint8_t* second = n >= 2 ? first + stride : first;
    const uint8_t* thirdAt = n >= 3 ? first + 2 * stride : first;
    __m512i topA = _mm512_setzero_si512(), atA = topA, topB = topA, atB = topA;
    for (int g = 0; g < positionGroups; ++g) {
      const size_t off = 40 * static_cast<size_t>(g);
      const __m512i index = _mm512_set1_epi8(static_cast<char>(g));
      __m512i w = _mm512_maskz_loadu_epi8(firstMask, first + off);
      w = _mm512_mask_loadu_epi8(w, secondHigh, second + off - (n >= 2 ? 40 : 0));
      __m512i x = _mm512_maskz_loadu_epi8(secondLow, second + off + (n >= 2 ? 24 : 0));
      x = _mm512_mask_loadu_epi8(x, third, thirdAt + off - (n >= 3 ? 16 : 0));
      takeBytes(topA, atA, w, index);
      takeBytes(topB, atB, x, index);
    }
    const int inTriple = std::min(10 * n, Z - 10 * rg);
    uint8_t* at = out + static_cast<size_t>(rg) * 400;
    scoreKeysVbmi(keysOf16(topA, atA), static_cast<__mmask16>((1u << std::min(inTriple, 16)) - 1), r, count, t, at);
    if (inTriple > 16)
      scoreKeysVbmi(keysOf16(topB, atB), static_cast<__mmask16>((1u << (inTriple - 16)) - 1), r, count, t,
                    at + 16 * 40);
  }
}

bool haveAvx512()
{
  static const bool avx512 = (__builtin_cpu_init(), __builtin_cpu_supports("avx512f") &&
                                                        __builtin_cpu_supports("avx512bw") &&
                                                        __builtin_cpu_supports("avx512vl") &&
                                                        __builtin_cpu_supports("avx512dq"));
  return avx512;
}

bool haveAvx512Vbmi()
{
  static const bool vbmi = haveAvx512() && __builtin_cpu_supports("avx512vbmi");
  return vbmi;
}
#pragma GCC diagnostic pop
#else
bool haveAvx512() { return false; }
bool haveAvx512Vbmi() { return false; }
#endif

// The model bytes a kept table was worked out from: the table stands while they are the
// same. One whose curve the device memory ends inside (not whole) never stands.
template <size_t N>
struct KeptSource {
  bool valid = false;
  size_t length = 0;
  uint8_t bytes[N] = {};

  // Whether the table stands for these bytes; if not, they are kept for the next time.
  bool stands(const uint8_t* source, size_t n, bool whole)
  {
    if (whole && valid && length == n && std::memcmp(bytes, source, n) == 0)
      return true;
    valid = whole;
    length = n;
    std::memcpy(bytes, source, n);
    return false;
  }
};

// Combined score l of a feature depends only on the sum over its list, limited to 0..255,
// and on the record its class picks: per record, each list and its 256 results.
struct Combination {
  // The list count, entries, offsets, weights and (when whole) the curve.
  KeptSource<1 + 160 + 40 + 80 + 256> from;
  int count = 0;
  uint8_t entries[40][4] = {}; // past a list's end, byte 40: a 0 after the row
  alignas(64) uint8_t lanes[4][64] = {}; // entries[l][e] at lanes[e][l]
  uint8_t result[40][256] = {};
  // With the whole curve at hand (valid), what the vectorised form works the results out
  // from: per list the offset as a saturating rise or fall, and the weight.
  alignas(64) uint8_t curve[256] = {};
  alignas(64) uint8_t rise[64] = {}, fall[64] = {};
  alignas(64) uint16_t weight[64] = {};
};

// Sum of the T largest of 40 bytes. The T-th largest t is found bit by bit as the largest
// value that T bytes reach; then the sum is T t plus every byte's excess over t.
uint32_t sumOfLargestPortable(const uint8_t* row, int T)
{
  int t = 0;
  for (int bit = 128; bit; bit >>= 1) {
    const int candidate = t | bit;
    int reach = 0;
    for (int i = 0; i < 40; ++i)
      reach += row[i] >= candidate;
    if (reach >= T)
      t = candidate;
  }
  uint32_t excess = 0;
  for (int i = 0; i < 40; ++i)
    excess += static_cast<uint32_t>(std::max(row[i] - t, 0));
  return excess + static_cast<uint32_t>(T * t);
}

#if defined(__GNUC__) && defined(__x86_64__)
// The same with the 40 bytes in two registers: a byte reaches c where max(byte, c) is the
// byte, and the excesses are saturating differences summed by the sum of absolute
// differences.
__attribute__((target("avx2,popcnt"))) uint32_t sumOfLargestAvx2(const uint8_t* row, int T)
{
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row));
  const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + 32));
  int t = 0;
  for (int bit = 128; bit; bit >>= 1) {
    const int candidate = t | bit;
    const __m256i c = _mm256_set1_epi8(static_cast<char>(candidate));
    const uint32_t inA = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(a, c), a)));
    const uint32_t inB = static_cast<uint32_t>(_mm_movemask_epi8(
                             _mm_cmpeq_epi8(_mm_max_epu8(b, _mm256_castsi256_si128(c)), b))) & 0xFFu;
    if (__builtin_popcount(inA) + __builtin_popcount(inB) >= T)
      t = candidate;
  }
  const __m256i tv = _mm256_set1_epi8(static_cast<char>(t));
  const __m256i sa = _mm256_sad_epu8(_mm256_subs_epu8(a, tv), _mm256_setzero_si256());
  const __m128i sb = _mm_sad_epu8(_mm_subs_epu8(b, _mm256_castsi256_si128(tv)), _mm_setzero_si128());
  const __m128i s2 = _mm_add_epi64(_mm_add_epi64(_mm256_castsi256_si128(sa), _mm256_extracti128_si256(sa, 1)), sb);
  const uint64_t excess = static_cast<uint64_t>(_mm_cvtsi128_si64(s2)) +
                          static_cast<uint64_t>(_mm_extract_epi64(s2, 1));
  return static_cast<uint32_t>(excess) + static_cast<uint32_t>(T * t);
}

bool haveAvx2()
{
  static const bool avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt"));
  return avx2;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
// The same with the 40 bytes in one register (the rest 0, which no candidate above 0 counts)
// and the bytes that reach a candidate as a mask.
__attribute__((target("avx512f,avx512bw,avx512vl,avx512dq,popcnt"))) uint32_t sumOfLargestAvx512(const uint8_t* row, int T)
{
  const __m512i a = _mm512_maskz_loadu_epi8((uint64_t(1) << 40) - 1, row);
  int t = 0;
  for (int bit = 128; bit; bit >>= 1) {
    const int candidate = t | bit;
    if (__builtin_popcountll(_mm512_cmpge_epu8_mask(a, _mm512_set1_epi8(static_cast<char>(candidate)))) >= T)
      t = candidate;
  }
  const __m512i excess =
      _mm512_sad_epu8(_mm512_subs_epu8(a, _mm512_set1_epi8(static_cast<char>(t))), _mm512_setzero_si512());
  return static_cast<uint32_t>(_mm512_reduce_add_epi64(excess)) + static_cast<uint32_t>(T * t);
}
#pragma GCC diagnostic pop

uint32_t sumOfLargest(const uint8_t* row, int T)
{
  return haveAvx512() ? sumOfLargestAvx512(row, T) : haveAvx2() ? sumOfLargestAvx2(row, T) : sumOfLargestPortable(row, T);
}
#else
bool haveAvx2() { return false; }
uint32_t sumOfLargest(const uint8_t* row, int T) { return sumOfLargestPortable(row, T); }
#endif

#if defined(__GNUC__) && defined(__x86_64__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// Combined scores of every feature and, into each person's first feature, their maxima,
// for combinations whose curves are whole. A list's sum is four byte permutes of the row
// (byte 40 and on read as 0) added with unsigned saturation, which is the sum limited to
// 255; v = the sum plus the offset within 0..255, c = curve[v] by permutes over its 256
// bytes, and weighted(w, c) from the 24-bit product w c: 0 with bit 23, else the product
// >> 8 limited to 255. Past a list's count the scores are 0, so the maxima may run over
// all 40.
KTR_AVX512_VBMI void combineAvx512(const int32_t* personIndex, const int* firstOf, const uint8_t* registerClasses,
                                   const Combination* const* ofClass, int Z, uint8_t* scores)
{
  const __mmask64 forty = (uint64_t(1) << 40) - 1;
  for (int k = 0; k < Z; ++k) {
    const Combination* m = ofClass[registerClasses[k]];
    uint8_t* row = scores + static_cast<size_t>(k) * 40;
    const __m512i r = _mm512_maskz_loadu_epi8(forty, row);
    const __m512i* lanes = reinterpret_cast<const __m512i*>(m->lanes);
    const __m512i t = _mm512_adds_epu8(
        _mm512_adds_epu8(_mm512_permutexvar_epi8(_mm512_load_si512(lanes), r),
                         _mm512_permutexvar_epi8(_mm512_load_si512(lanes + 1), r)),
        _mm512_adds_epu8(_mm512_permutexvar_epi8(_mm512_load_si512(lanes + 2), r),
                         _mm512_permutexvar_epi8(_mm512_load_si512(lanes + 3), r)));
    const __m512i v = _mm512_subs_epu8(_mm512_adds_epu8(t, _mm512_load_si512(m->rise)), _mm512_load_si512(m->fall));
    const __m512i* curve = reinterpret_cast<const __m512i*>(m->curve);
    const __m512i c = _mm512_mask_blend_epi8(
        _mm512_movepi8_mask(v), _mm512_permutex2var_epi8(_mm512_load_si512(curve), v, _mm512_load_si512(curve + 1)),
        _mm512_permutex2var_epi8(_mm512_load_si512(curve + 2), v, _mm512_load_si512(curve + 3)));
    const __m512i* weight = reinterpret_cast<const __m512i*>(m->weight);
    __m256i half[2];
    for (int h = 0; h < 2; ++h) {
      const __m512i c16 = _mm512_cvtepu8_epi16(h ? _mm512_extracti64x4_epi64(c, 1) : _mm512_castsi512_si256(c));
      const __m512i w = _mm512_load_si512(weight + h);
      const __m512i low = _mm512_mullo_epi16(c16, w), high = _mm512_mulhi_epu16(c16, w);
      const __m512i shifted = _mm512_or_si512(_mm512_srli_epi16(low, 8), _mm512_slli_epi16(high, 8));
      half[h] = _mm512_cvtepi16_epi8(_mm512_maskz_mov_epi16(_mm512_testn_epi16_mask(high, _mm512_set1_epi16(0x80)),
                                                            _mm512_min_epu16(shifted, _mm512_set1_epi16(255))));
    }
    const uint64_t live = (uint64_t(1) << m->count) - 1;
    const __m512i combined =
        _mm512_maskz_mov_epi8(live, _mm512_inserti64x4(_mm512_castsi256_si512(half[0]), half[1], 1));
    _mm512_mask_storeu_epi8(row, forty, combined);
    const int first = firstOf[static_cast<size_t>(personIndex[k])];
    if (first != k) {
      uint8_t* dst = scores + static_cast<size_t>(first) * 40;
      _mm512_mask_storeu_epi8(dst, forty, _mm512_max_epu8(_mm512_maskz_loadu_epi8(forty, dst), combined));
    }
  }
}

#pragma GCC diagnostic pop
#endif

} // namespace

bool KTR_sumOfLargest(const uint8_t* row, int T, int form, uint32_t* sum)
{
  if ((form == 1 && !haveAvx2()) || (form == 2 && !haveAvx512()))
    return false;
#if defined(__GNUC__) && defined(__x86_64__)
  *sum = form == 2 ? sumOfLargestAvx512(row, T) : form == 1 ? sumOfLargestAvx2(row, T) : sumOfLargestPortable(row, T);
#else
  *sum = sumOfLargestPortable(row, T);
#endif
  return true;
}

bool KTR_bestOfRegisters(const uint64_t* words, int positionGroups, int groups, bool vectorised, int32_t* key)
{
  if (!vectorised) {
    bestOfRegisters(words, positionGroups, groups, key);
    return true;
  }
#if defined(__GNUC__) && defined(__x86_64__)
  if (positionGroups <= 128 && haveAvx512()) {
    bestOfRegistersAvx512(words, positionGroups, groups, key);
    return true;
  }
#endif
  return false;
}

void KTR_quantisePatchFeature(const int32_t* values, int n, int G, int F, uint64_t* words)
{
  const int32_t limit = int32_t(1) << (G + 5);
  int32_t v[64];
  for (int i = 0; i < n; ++i)
    v[i] = std::clamp(values[i], -limit, limit - 1);
  int c = 0;
  while ((1 << c) < n)
    ++c;
  const int u = c + 2 * G + 12;
  const int s = u > 32 ? (u - 31) / 2 : 0;
  uint32_t Q = 0;
  for (int i = 0; i < n; ++i) {
    const int32_t t = v[i] >> s;
    Q += static_cast<uint32_t>(t * t);
  }
  const uint32_t L = KTR_isqrtRound(Q) << s;
  const uint32_t R = L == 0 ? 0x80000000u : 0x80000000u / L;
  const int32_t HI = static_cast<int32_t>((61 * static_cast<int64_t>(L)) >> (F + 1));
  const int32_t LO = static_cast<int32_t>((-63 * static_cast<int64_t>(L)) >> (F + 1));
  for (int w = 0; w < (n + 9) / 10; ++w)
    words[w] = 0;
  for (int i = 0; i < n; ++i) {
    int32_t code;
    if (v[i] >= HI) {
      code = 31;
    } else {
      const int32_t product = static_cast<int32_t>(static_cast<uint32_t>(R) * static_cast<uint32_t>(v[i]));
      code = (product + (int32_t(1) << (30 - F))) >> (31 - F);
      if (v[i] <= LO)
        code = -31;
    }
    words[i / 10] = KTR_putCode(words[i / 10], i % 10, code);
  }
}

void KTR_scorePatch(const KTR_PatchScoreInput& in, const uint8_t* registerClasses, std::vector<uint8_t>& scores)
{
  const int rowPositions = 4 * in.A;
  const int groups = (in.Z + 9) / 10;
  // Reciprocal of each position's norm (kept for the next patch).
  static std::vector<uint32_t> recip;
  recip.assign(static_cast<size_t>(rowPositions * in.v), 0);
  for (int b = 0; b < in.v; ++b)
    for (int a = 0; a < in.A; ++a) {
      const uint64_t w = in.squareSums[b * in.A + a];
      for (int j = 0; j < 4; ++j) {
        const int pos = 4 * a + j;
        if (pos < in.odd || pos > in.h - 1 + in.odd)
          continue;
        uint32_t B = static_cast<uint16_t>(w >> (16 * j));
        if (in.doubling)
          B *= 2;
        const uint32_t root = std::max<uint32_t>(KTR_isqrtRound(B * 65536u), 1);
        recip[static_cast<size_t>(b * rowPositions + pos)] = std::min<uint32_t>(0x80000000u / root, 1u << 24);
      }
    }
  const uint8_t* firstWeights = KTR_modelSection(KTR_Model::kFirstWeights);
  const uint8_t* offsets = KTR_modelSection(KTR_Model::kOffsets);
  const uint8_t* curves = KTR_modelSection(KTR_Model::kCurves);
  const uint8_t* secondWeights = KTR_modelSection(KTR_Model::kSecondWeights);
  // A register's patch score depends only on its normalised score S (0..255) and on the
  // selection record its class picks, so each record's 256 scores are worked out when a
  // register first needs them, and kept for later runs as long as every model byte they
  // come from (two weights, an offset, a curve) is the same.
  const uint8_t* selection = KTR_modelSection(KTR_Model::kPatchSelection) + 4;
  struct Table {
    KeptSource<2 + 2 + 1 + 256> from; // the two weights, the offset, the curve when whole
    uint8_t score[256] = {};
  };
  static std::vector<std::unique_ptr<Table>> kept; // 256 per patch, by record index
  if (kept.size() < 256 * static_cast<size_t>(in.patch + 1))
    kept.resize(256 * static_cast<size_t>(in.patch + 1));
  const uint8_t* tableOfClass[256] = {};
  // The one table every register uses, if they all use one.
  const uint8_t* only = nullptr;
  bool one = true;
  auto makeTable = [&](int registerClass) -> const uint8_t* {
    const uint8_t* rec = selectRecord(KTR_Model::kPatchSelection, in.probeClass, registerClass);
    const size_t index = static_cast<size_t>((rec - selection) / 8);
    std::unique_ptr<Table>& slot = kept[256 * static_cast<size_t>(in.patch) + index];
    if (!slot)
      slot = std::make_unique<Table>();
    Table& t = *slot;
    const uint8_t* firstAt = firstWeights + 80 * rec[4] + 2 * in.patch;
    const uint8_t* secondAt = secondWeights + 80 * rec[7] + 2 * in.patch;
    const uint16_t first = KTR_get16(firstAt), second = KTR_get16(secondAt);
    const uint8_t offset = offsets[40 * rec[5] + in.patch];
    const uint8_t* curve = curves + 256 * rec[6];
    // A curve that the device memory ends inside is read only where the scores reach.
    const auto& exram = KTR_state().exram;
    const bool whole = curve + 256 <= exram.data() + exram.size();
    uint8_t source[sizeof t.from.bytes];
    std::memcpy(source, firstAt, 2);
    std::memcpy(source + 2, secondAt, 2);
    source[4] = offset;
    if (whole)
      std::memcpy(source + 5, curve, 256);
    if (!t.from.stands(source, whole ? 5 + 256 : 5, whole)) {
      for (int S = 0; S < 256; ++S) {
        int E = weighted(first, S);
        E = std::max(0, E + static_cast<int8_t>(offset));
        E = curve[std::min(E, 255)];
        t.score[S] = static_cast<uint8_t>(weighted(second, E));
      }
    }
    one = one && (!only || only == t.score);
    only = t.score;
    return tableOfClass[registerClass] = t.score;
  };
  if (in.distinctClasses) {
    for (int i = 0; i < in.distinctCount; ++i)
      makeTable(in.distinctClasses[i]);
  } else {
    for (int reg = 0; reg < in.Z; ++reg)
      if (!tableOfClass[registerClasses[reg]])
        makeTable(registerClasses[reg]);
  }
  uint8_t* const out = scores.data() + in.patch;
  const uint32_t* const reciprocal = recip.data();
  const int shiftR = in.shiftR;
  const int positionGroups = in.v * in.A;
  KTR_check(positionGroups <= 256, "more position groups than a patch holds");
  // 16-bit keys hold positions below 512.
  const bool wide = !in.portable && positionGroups <= 128 && haveAvx512();
#if defined(__GNUC__) && defined(__x86_64__)
  // One table for every register, at most 64 positions: the whole loop in vector registers.
  if (wide && one && only && positionGroups <= 16 && shiftR >= 0 && shiftR < 32 && haveAvx512Vbmi()) {
    scoreOneTableVbmi(in.correlations, positionGroups, groups, in.Z, reciprocal, shiftR, only, out);
    return;
  }
#endif
  for (int rg = 0; rg < groups; rg += 2) {
    const int pair = std::min(2, groups - rg);
    const int inPair = std::min(10 * pair, in.Z - 10 * rg);
    const uint64_t* words = in.correlations + static_cast<size_t>(rg) * static_cast<size_t>(positionGroups) * 5;
    // The first position in scan order of the largest correlation; none above 0 leaves
    // position 0 (group g = b A + a holds positions 4g .. 4g + 3 of the row-major order).
    int32_t keys[20];
#if defined(__GNUC__) && defined(__x86_64__)
    if (wide)
      bestOfRegistersAvx512(words, positionGroups, pair, keys);
    else
#endif
      bestOfRegisters(words, positionGroups, pair, keys);
    for (int k = 0; k < inPair; ++k) {
      const int key = keys[k];
      const int best = key >> 12;
      const int bestPos = best > 0 ? 4095 - (key & 4095) : 0;
      const int reg = 10 * rg + k;
      // H = best x recip stays below 127 x 2^24 + 1, so 32 bits hold it, and the rule
      // (255 from 255 << sR on, 0 below 1, else H >> sR) is H >> sR limited to 255.
      const uint32_t H = static_cast<uint32_t>(best) * reciprocal[bestPos];
      const uint32_t S = std::min<uint32_t>(H >> shiftR, 255);
      out[static_cast<size_t>(reg) * 40] = tableOfClass[registerClasses[reg]][S];
    }
  }
}

void KTR_combineScores(const std::vector<int32_t>& personIndex, const uint8_t* registerClasses, int Z, int top,
                       std::vector<uint8_t>& scores, uint32_t* similarity)
{
  KTR_combineScores(personIndex, registerClasses, Z, top, scores, similarity, haveAvx512Vbmi());
}

bool KTR_combineScores(const std::vector<int32_t>& personIndex, const uint8_t* registerClasses, int Z, int top,
                       std::vector<uint8_t>& scores, uint32_t* similarity, bool vectorised)
{
  if (vectorised && !haveAvx512Vbmi())
    return false;
  const uint8_t* lists = KTR_modelSection(KTR_Model::kCombinationLists);
  const uint8_t* offsets = KTR_modelSection(KTR_Model::kCombinationOffsets);
  const uint8_t* curves = KTR_modelSection(KTR_Model::kCombinationCurves);
  const uint8_t* weights = KTR_modelSection(KTR_Model::kCombinationWeights);
  // Each record's lists and results are worked out when a feature first needs them, and
  // kept for later runs as long as every model byte they come from (the list, offsets,
  // weights and curve) is the same.
  static std::vector<Combination> combinations;
  const uint8_t* selection = KTR_modelSection(KTR_Model::kCombinationSelection) + 4;
  combinations.resize(std::max<size_t>(1, selection[-4]));
  bool made[256] = {};
  const Combination* ofClass[256] = {};
  const auto& exram = KTR_state().exram;
  auto combinationOf = [&](int registerClass) -> const Combination* {
    const uint8_t* rec = selectRecord(KTR_Model::kCombinationSelection, 0, registerClass);
    const size_t index = static_cast<size_t>((rec - selection) / 8);
    Combination& m = combinations[index];
    if (!made[index]) {
      made[index] = true;
      const uint8_t* list = lists + 164 * rec[4];
      const int count = std::min<int>(list[0], 40);
      const uint8_t* offset = offsets + 40 * rec[5];
      const uint8_t* curve = curves + 256 * rec[6];
      const uint8_t* weight = weights + 80 * rec[7];
      // A curve that the device memory ends inside is read only where the sums reach.
      const bool whole = curve + 256 <= exram.data() + exram.size();
      uint8_t source[sizeof m.from.bytes];
      int n = 0;
      source[n++] = static_cast<uint8_t>(count);
      std::memcpy(source + n, list + 4, static_cast<size_t>(4 * count));
      n += 4 * count;
      std::memcpy(source + n, offset, static_cast<size_t>(count));
      n += count;
      std::memcpy(source + n, weight, static_cast<size_t>(2 * count));
      n += 2 * count;
      if (whole) {
        std::memcpy(source + n, curve, 256);
        n += 256;
      }
      if (!m.from.stands(source, static_cast<size_t>(n), whole)) {
        if (whole)
          std::memcpy(m.curve, curve, 256);
        m.count = count;
        for (int l = 0; l < count; ++l) {
          int length = 0;
          for (int e = 0; e < 4; ++e) {
            const int p = list[4 + 4 * l + e];
            if (p == 255)
              break;
            m.entries[l][length++] = static_cast<uint8_t>(p % 40);
          }
          for (int e = length; e < 4; ++e)
            m.entries[l][e] = 40;
          for (int e = 0; e < 4; ++e)
            m.lanes[e][l] = m.entries[l][e];
          const int8_t o = static_cast<int8_t>(offset[l]);
          m.rise[l] = static_cast<uint8_t>(std::max<int>(o, 0));
          m.fall[l] = static_cast<uint8_t>(std::max<int>(-o, 0));
          m.weight[l] = KTR_get16(weight + 2 * l);
          for (int total = 0; total < 256; ++total) {
            int v = std::max(0, total + static_cast<int8_t>(offset[l]));
            v = curve[std::min(v, 255)];
            m.result[l][total] = static_cast<uint8_t>(weighted(KTR_get16(weight + 2 * l), v));
          }
        }
      }
    }
    return ofClass[registerClass] = &m;
  };
  for (int k = 0; k < Z; ++k)
    if (!ofClass[registerClasses[k]])
      combinationOf(registerClasses[k]);
  // Each person keeps, per combined score, the best over its features. The marker is -1,
  // not a byte, so that every feature index up to 999 stays distinct.
  int largest = -1;
  for (int32_t p : personIndex)
    largest = std::max(largest, static_cast<int>(p));
  static std::vector<int> firstOf;
  firstOf.assign(static_cast<size_t>(largest + 1), -1);
#if defined(__GNUC__) && defined(__x86_64__)
  // Curves that the device memory ends inside take the portable form.
  bool whole = true;
  for (const Combination* m : ofClass)
    whole = whole && (!m || m->from.valid);
  if (vectorised && whole) {
    for (int k = 0; k < Z; ++k) {
      int& first = firstOf[static_cast<size_t>(personIndex[static_cast<size_t>(k)])];
      if (first < 0)
        first = k;
    }
    combineAvx512(personIndex.data(), firstOf.data(), registerClasses, ofClass, Z, scores.data());
  } else
#endif
  {
    static std::vector<int> counts;
    counts.assign(static_cast<size_t>(Z), 0);
    for (int k = 0; k < Z; ++k) {
      const Combination* m = ofClass[registerClasses[k]];
      const int c = m->count;
      counts[static_cast<size_t>(k)] = c;
      uint8_t* row = scores.data() + static_cast<size_t>(k) * 40;
      uint8_t padded[41];
      std::copy(row, row + 40, padded);
      padded[40] = 0;
      uint8_t combined[40] = {};
      for (int l = 0; l < c; ++l) {
        const uint8_t* e = m->entries[l];
        const int total = padded[e[0]] + padded[e[1]] + padded[e[2]] + padded[e[3]];
        combined[l] = m->result[l][std::min(total, 255)];
      }
      std::copy(combined, combined + 40, row);
    }
    for (int k = 0; k < Z; ++k) {
      int& first = firstOf[static_cast<size_t>(personIndex[static_cast<size_t>(k)])];
      if (first < 0) {
        first = k;
        continue;
      }
      uint8_t* dst = scores.data() + static_cast<size_t>(first) * 40;
      const uint8_t* src = scores.data() + static_cast<size_t>(k) * 40;
      for (int l = 0; l < counts[static_cast<size_t>(k)]; ++l)
        dst[l] = std::max(dst[l], src[l]);
    }
  }
  const int T = std::clamp(top, 1, 40);
  for (int p = 0; p <= largest; ++p) {
    const int first = firstOf[static_cast<size_t>(p)];
    if (first < 0) {
      similarity[p] = 0;
      continue;
    }
    // The sum of the T largest is all the mean needs.
    similarity[p] = sumOfLargest(scores.data() + static_cast<size_t>(first) * 40, T) / static_cast<uint32_t>(T);
  }
  return true;
}
