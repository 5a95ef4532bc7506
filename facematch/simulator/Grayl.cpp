// The block's controller feeds a three-state machine: the receiver stores the area, the
// average and eigen vectors and the register vectors; the calculation runs the projection,
// correlation or square-sum core; the transmitter emits the results. A step works on a whole
// segment (the words of one receive target, one core run, one result group) rather than on
// one word: the transitions, the stored memories and the output stream are the block's,
// and the sums are the same exact integer sums.
//
// The register groups of one outer pass arrive back to back; when all of their words are
// at hand they are received as one segment and correlated by the transmitter straight into
// its words, in the order the block gives them one group at a time. The correlation kernels
// (8-bit dot products at 512 or 256 bits, 8-bit multiply-add on AVX2, portable) give the
// same words; the fastest one the processor runs is taken.
//
// Similarity runs repeat the same face against many dictionaries, so the projection of a
// patch (its 6-bit codes at every search position) is remembered per patch together with
// every input it depends on; it is reused only when those inputs are identical.
#include "facematch/simulator/Grayl.h"

#include "facematch/simulator/ConfigTables.h"
#include "facematch/simulator/KTR_Common.h"
#include "facematch/simulator/SimulatorState.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define KTR_HAVE_X86_KERNELS 1
#endif

static_assert(std::endian::native == std::endian::little, "correlation bytes are written in memory order");

namespace {

constexpr int kAreaRing = 248;
constexpr int kMaxK = 63;
constexpr int kMaxPositions = 4 * 7 * 15;
constexpr int kMaxPadded = (kMaxPositions + 15) & ~15;
constexpr int kVectorWords = 5 + 63 * 63;
// Correlations of K codes fit 16 bits while K x 32 x 31 does.
constexpr int kMaxK16 = 32767 / (32 * 31);
constexpr int kMaxPairs = (kMaxK16 + 1) / 2;
constexpr int kMaxBlocks = kMaxPadded / 16;
constexpr int kMaxQuads = (kMaxK16 + 3) / 4;

struct PatchMemo {
  bool valid = false;
  std::vector<uint64_t> key;
  std::vector<int8_t> q;
  // What the same codes gave besides: the kernel's code blocks and terms (for kernel
  // `prepared`, -1 when none) and the square-sum words.
  int prepared = -1;
  std::vector<int8_t> blocks;
  std::vector<int16_t> offset, keep;
  std::vector<int32_t> offset32, keep32;
  std::vector<uint64_t> squares;
};

// Decoded registers and counters of the patch in progress.
struct Context {
  KTR_GraylPatchGeometry g;
  int mode = 0, g10 = 0, g1000 = 0, odd = 0, patch = 0, N = 1;
  int row = 0, wordInRow = 0, inputWordsPerRow = 1, rowAreaWords = 1, areaWrite = 0;
  int vectorIndex = 0, group = 0;
  int component = 0, registerGroup = 0, outer = 0;
  int P = 0, Ppad = 0, rowPositions = 0;
  uint8_t permuted[16] = {}; // each nibble with its bits moved by the permutation code
  int batch = 1; // register groups received as one segment
  const PatchMemo* memo = nullptr;
};

struct Memories {
  uint16_t area[kAreaRing] = {};
  uint64_t vectors[kVectorWords] = {};
  std::vector<uint64_t> registerVectors;      // K words per register group of the segment
  int8_t q[kMaxK * kMaxPositions] = {};       // projection memory: code of vector n at position p
  int32_t projection[10 * 4 * 7 * 15] = {};   // D values of the current eigen group
  uint8_t zeroPosition[kMaxPadded] = {};
  // The codes of two vectors side by side per position, sixteen positions to a block:
  // byte 2l + e of block b, pair m is q(2m + e, 16b + l) (0 past K or P).
  alignas(32) int8_t pairs[kMaxBlocks * kMaxPairs * 32] = {};
  alignas(32) int16_t offset[kMaxPadded] = {}; // 32 x the sum of q(n, p) over n
  alignas(32) int16_t keep[kMaxPadded] = {};   // -1 where a position is in the search range
  // The same four codes to a 32-bit lane, eight positions to a block, and the terms at
  // 32 bits.
  alignas(64) int8_t quads[kMaxPadded / 8 * kMaxQuads * 32] = {};
  alignas(32) int32_t offset32[kMaxPadded] = {};
  alignas(32) int32_t keep32[kMaxPadded] = {};
  uint64_t squares[7 * 15] = {}; // the square-sum words last formed
  int squareCount = 0;           // how many, 0 when none this patch
};

KTR_GraylState g_state;
Context g_ctx;
Memories* g_mem = new Memories; // lives as long as the library
PatchMemo g_memo[64];
constexpr bool g_useMemo = true;

int permute(int nibble, int code)
{
  int out = 0;
  for (int b = 0; b < 4; ++b)
    if ((nibble >> b) & 1)
      out |= 1 << ((code >> (2 * b)) & 3);
  return out;
}

// Fast 8- and 16-bit rule for sums below 2^19 in magnitude (correlations, square sums).
inline int32_t quantiseSmall(int32_t v, int s, int b)
{
  if (s == 20 - b)
    return KTR_quantiseSymmetric(v, s, b);
  const int32_t limit = (int32_t(1) << (b - 1)) - 1;
  const int32_t r = (v + (s > 0 ? int32_t(1) << (s - 1) : 0)) >> s;
  return std::min(std::max(r, -limit), limit);
}

const int8_t* codesOf() { return g_ctx.memo ? g_ctx.memo->q.data() : g_mem->q; }

void beginPatch()
{
  const KTR_GraylRegisters& regs = KTR_graylRegisters();
  Context& c = g_ctx;
  const int patch = KTR_graylCurrentPatch();
  const KTR_GraylPatchRegisters memo = KTR_graylPatchRegisters()[patch & 63];
  const int mode = regs.word[2] & 1;
  c.g = KTR_decodeGraylPatch(memo, mode, regs.word[1] & 1);
  KTR_check(c.g.K > 0 && c.g.K <= 10 * c.g.G && c.g.Wp > 0 && c.g.Hp > 0 && c.g.A > 0 && c.g.B > 0 &&
                c.g.Wp * c.g.Hp + 5 <= kVectorWords,
            "Grayl patch registers out of range");
  c.mode = mode;
  c.g10 = regs.word[3] & 0xFFFF;
  c.g1000 = (regs.word[3] >> 16) & 0xFFFF;
  c.N = std::max<int>(1, static_cast<int>(regs.word[4]));
  const uint64_t oddMask = uint64_t(regs.word[7]) << 32 | regs.word[6];
  c.patch = patch;
  c.odd = patch < 64 ? static_cast<int>((oddMask >> patch) & 1) : 0;
  c.row = c.wordInRow = c.areaWrite = 0;
  c.inputWordsPerRow = (c.g.AW + 15) / 16;
  c.rowAreaWords = c.g.sx ? (((4 << 1) - 1 + c.g.AW) / 4) >> 1 : (c.g.AW + 3) / 4;
  c.vectorIndex = c.group = 0;
  c.component = c.registerGroup = c.outer = 0;
  c.rowPositions = 4 * c.g.A;
  for (int nibble = 0; nibble < 16; ++nibble)
    c.permuted[nibble] = static_cast<uint8_t>(permute(nibble, c.g.permutation));
  c.P = c.rowPositions * c.g.B;
  c.Ppad = (c.P + 15) & ~15;
  // Search positions outside the range read 0 before rounding (similarity only).
  const bool oddCase = c.g.sx == 0 && c.odd == 1;
  for (int p = 0; p < c.P; ++p) {
    const int a = (p % c.rowPositions) / 4, j = p % 4;
    const bool first = a == 0, last = a == c.g.A - 1;
    bool zero = false;
    if (j == 0)
      zero = first && oddCase;
    else if (j == 1 || j == 2)
      zero = last && c.g.edge == 0;
    else
      zero = last && (c.g.edge == 0 || !oddCase);
    g_mem->zeroPosition[p] = zero ? 1 : 0;
  }
  g_state.newPatch = 0;
}

// Code pixel at (row, column) of the received (subsampled) area.
inline int areaPixel(int row, int column)
{
  const int index = (row * g_ctx.rowAreaWords + column / 4) % kAreaRing;
  return (g_mem->area[index] >> (4 * (column % 4))) & 15;
}

int receiveArea(const uint64_t* in, int available)
{
  Context& c = g_ctx;
  const KTR_GraylPatchGeometry& g = c.g;
  int used = 0;
  if (c.memo) {
    // The remembered projection stands: the area is consumed but never read.
    const int at = c.row * c.inputWordsPerRow + c.wordInRow;
    used = std::min(available, g.AH * c.inputWordsPerRow - at);
    c.row = (at + used) / c.inputWordsPerRow;
    c.wordInRow = (at + used) % c.inputWordsPerRow;
    if (c.row == g.AH) {
      c.row = 0;
      g_state.receiveTarget = 1;
      c.vectorIndex = 0;
    }
    return used;
  }
  while (used < available && g_state.receiveTarget == 0) {
    const uint64_t w = in[used++];
    const int groups = g.sx ? 2 : 4;
    // Area words the row still needs before this input word.
    const int done = c.wordInRow * groups;
    for (int i = 0; i < groups && done + i < c.rowAreaWords; ++i) {
      uint16_t word = 0;
      for (int t = 0; t < 4; ++t) {
        const int nibble = g.sx ? 8 * i + 2 * t + c.odd : 4 * i + t;
        const int code = nibble < 16 ? static_cast<int>((w >> (4 * nibble)) & 15) : 0;
        word = static_cast<uint16_t>(word | c.permuted[code] << (4 * t));
      }
      if (g.sy == 0 || (c.row & 1) == 0) {
        g_mem->area[c.areaWrite] = word;
        c.areaWrite = (c.areaWrite + 1) % kAreaRing;
      }
    }
    if (++c.wordInRow == c.inputWordsPerRow) {
      c.wordInRow = 0;
      if (++c.row == g.AH) {
        c.row = 0;
        g_state.receiveTarget = 1;
        c.vectorIndex = 0;
      }
    }
  }
  return used;
}

int receiveVectors(const uint64_t* in, int available)
{
  Context& c = g_ctx;
  int used = 0;
  if (g_state.receiveTarget == 1) {
    // With the projection remembered the vectors are consumed but never read.
    if (c.memo) {
      used = std::min(available, 5 - c.vectorIndex);
      c.vectorIndex += used;
    }
    while (used < available && c.vectorIndex < 5) {
      const uint64_t w = in[used++];
      g_mem->vectors[c.vectorIndex++] = ((w >> 32) & 0xFFFFF) << 30 | (w & 0xFFFFF);
    }
    if (c.vectorIndex == 5)
      g_state.receiveTarget = 2;
    return used;
  }
  const int total = 5 + c.g.Wp * c.g.Hp;
  if (c.memo) {
    used = std::min(available, total - c.vectorIndex);
    c.vectorIndex += used;
  }
  while (used < available && c.vectorIndex < total) {
    const uint64_t w = in[used++];
    g_mem->vectors[c.vectorIndex++] = ((w >> 32) & 0x3FFFFFFF) << 30 | (w & 0x3FFFFFFF);
  }
  if (c.vectorIndex == total) {
    c.vectorIndex = 0;
    g_state.state = 1;
    if (c.group + 1 < c.g.G) {
      g_state.receiveTarget = 1;
    } else if (c.mode == 0) {
      g_state.receiveTarget = 0;
      g_state.newPatch = 1;
    } else {
      g_state.receiveTarget = 3;
    }
  }
  return used;
}

// Register words as the register memory holds them. The low half keeps all 32 bits; valid
// register words have bits 30 and 31 clear.
inline uint64_t registerWord(uint64_t w) { return ((w >> 32) & 0x3FFFFFFF) << 30 | (w & 0xFFFFFFFFu); }

#ifdef KTR_HAVE_X86_KERNELS
// GCC 12's 512-bit intrinsics start from an undefined register it then reports.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
__attribute__((target("avx512f"))) void storeRegisterWords512(const uint64_t* in, int n, uint64_t* dst)
{
  const __m512i high = _mm512_set1_epi64(0x3FFFFFFF), low = _mm512_set1_epi64(0xFFFFFFFF);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m512i w = _mm512_loadu_si512(in + i);
    _mm512_storeu_si512(dst + i, _mm512_or_si512(_mm512_slli_epi64(_mm512_and_si512(_mm512_srli_epi64(w, 32), high), 30),
                                                 _mm512_and_si512(w, low)));
  }
  for (; i < n; ++i)
    dst[i] = registerWord(in[i]);
}
#pragma GCC diagnostic pop

bool hasAvx512()
{
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") != 0;
  }();
  return has;
}
#endif

void storeRegisterWords(const uint64_t* in, int n, uint64_t* dst)
{
#ifdef KTR_HAVE_X86_KERNELS
  if (n >= 8 && hasAvx512()) {
    storeRegisterWords512(in, n, dst);
    return;
  }
#endif
  for (int i = 0; i < n; ++i)
    dst[i] = registerWord(in[i]);
}

int receiveRegisters(const uint64_t* in, int available)
{
  Context& c = g_ctx;
  const int K = c.g.K;
  if (c.component == 0) {
    // The groups left in this outer pass form one segment when all their words are here.
    const int left = c.g10 - c.registerGroup;
    c.batch = left > 1 && static_cast<int64_t>(left) * K <= available ? left : 1;
    if (g_mem->registerVectors.size() < static_cast<size_t>(c.batch) * static_cast<size_t>(K))
      g_mem->registerVectors.resize(static_cast<size_t>(c.batch) * static_cast<size_t>(K));
  }
  const int total = c.batch * K;
  const int used = std::min(available, total - c.component);
  storeRegisterWords(in, used, g_mem->registerVectors.data() + c.component);
  c.component += used;
  if (c.component == total) {
    c.component = 0;
    g_state.state = 1;
    g_state.coreMode = 1;
    if (c.registerGroup + c.batch == c.g10 && c.outer + 1 == c.g1000) {
      g_state.receiveTarget = 0;
      g_state.newPatch = 1;
    }
  }
  return used;
}

// Projection core, one eigen group: D(p, i) = sum of coefficient x code pixel - average.
void projectGroup()
{
  Context& c = g_ctx;
  const KTR_GraylPatchGeometry& g = c.g;
  const int grp = c.group;
  if (c.memo) // the same inputs gave these codes before
    return;
  int32_t mean[10];
  for (int k = 0; k < 5; ++k) {
    const uint64_t w = g_mem->vectors[k];
    mean[2 * k] = KTR_signExtend(static_cast<uint32_t>(w & 0xFFFFF), 20);
    mean[2 * k + 1] = KTR_signExtend(static_cast<uint32_t>((w >> 30) & 0xFFFFF), 20);
  }
  const int count = std::min(10, g.K - 10 * grp);
  // Unpack once: coefficients per vector, code pixels of the area.
  const int n = g.Wp * g.Hp;
  std::vector<int16_t> coef(static_cast<size_t>(10 * n));
  for (int i = 0; i < n; ++i) {
    const uint64_t w = g_mem->vectors[5 + i];
    for (int v = 0; v < 10; ++v)
      coef[static_cast<size_t>(v * n + i)] = static_cast<int16_t>(KTR_signExtend(uint32_t(w >> (6 * v)) & 63u, 6));
  }
  const int rows = g.B - 1 + g.Hp, cols = 4 * g.A - 1 + g.Wp;
  std::vector<int16_t> pix(static_cast<size_t>(rows * cols));
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x)
      pix[static_cast<size_t>(y * cols + x)] = static_cast<int16_t>(areaPixel(y, x));
  for (int p = 0; p < c.P; ++p) {
    const int b = p / c.rowPositions, col = p % c.rowPositions;
    for (int v = 0; v < 10; ++v) {
      int32_t acc = 0;
      const int16_t* cv = coef.data() + static_cast<size_t>(v * n);
      for (int y = 0; y < g.Hp; ++y) {
        const int16_t* pr = pix.data() + static_cast<size_t>((y + b) * cols + col);
        const int16_t* cr = cv + y * g.Wp;
        for (int x = 0; x < g.Wp; ++x)
          acc += int32_t(cr[x]) * pr[x];
      }
      const int32_t D = acc - mean[v];
      g_mem->projection[p * 10 + v] = D;
      if (c.mode == 1 && v < count)
        g_mem->q[(10 * grp + v) * c.P + p] = static_cast<int8_t>(KTR_quantiseSymmetric(D, g.projectionShift, 6));
    }
  }
}

int kernel();

// The codes side by side for the 8-bit multiply-add, and the per-position terms that undo
// the +32 carried by the unsigned register codes.
void preparePairs(int kernel)
{
  Context& c = g_ctx;
  const int K = c.g.K, P = c.P, Ppad = c.Ppad;
  const int8_t* q = codesOf();
  // Blocks of `lanes` positions, each position's `width` consecutive codes side by side,
  // each code + `bias` (0 past K or P).
  auto interleave = [&](int8_t* out, int lanes, int width, int bias) {
    const int groups = (K + width - 1) / width;
    for (int b = 0; b < Ppad / lanes; ++b)
      for (int m = 0; m < groups; ++m) {
        int8_t* dst = out + (b * groups + m) * lanes * width;
        for (int l = 0; l < lanes; ++l) {
          const int p = lanes * b + l;
          for (int e = 0; e < width; ++e) {
            const int n = width * m + e;
            dst[width * l + e] = p < P && n < K ? static_cast<int8_t>(q[n * P + p] + bias) : 0;
          }
        }
      }
  };
  if (kernel == 1)
    interleave(g_mem->pairs, 16, 2, 0);
  if (kernel == 2)
    interleave(g_mem->quads, 8, 4, 0);
  // Sixteen positions to a block, the codes unsigned: codes past K are 0, so whatever
  // register bytes meet them add nothing.
  if (kernel == 3)
    interleave(g_mem->quads, 16, 4, 32);
  for (int p = 0; p < Ppad; ++p) {
    int32_t sum = 0;
    for (int n = 0; p < P && n < K; ++n)
      sum += q[n * P + p];
    g_mem->offset[p] = static_cast<int16_t>(32 * sum);
    g_mem->keep[p] = p < P && !g_mem->zeroPosition[p] ? -1 : 0;
    g_mem->offset32[p] = 32 * sum;
    g_mem->keep32[p] = g_mem->keep[p];
  }
}

// Bytes of the kernel's code blocks for the patch in progress.
size_t preparedBytes(int kernel)
{
  const Context& c = g_ctx;
  return kernel >= 2 ? static_cast<size_t>(c.Ppad / 8 * ((c.g.K + 3) / 4) * 32)
                     : static_cast<size_t>(c.Ppad / 16 * ((c.g.K + 1) / 2) * 32);
}

int8_t* preparedBlocks(int kernel) { return kernel >= 2 ? g_mem->quads : g_mem->pairs; }

void rememberPrepared(PatchMemo& m, int kernel)
{
  const size_t n = static_cast<size_t>(g_ctx.Ppad);
  m.prepared = kernel;
  m.blocks.assign(preparedBlocks(kernel), preparedBlocks(kernel) + preparedBytes(kernel));
  m.offset.assign(g_mem->offset, g_mem->offset + n);
  m.keep.assign(g_mem->keep, g_mem->keep + n);
  m.offset32.assign(g_mem->offset32, g_mem->offset32 + n);
  m.keep32.assign(g_mem->keep32, g_mem->keep32 + n);
}

void restorePrepared(const PatchMemo& m)
{
  std::copy(m.blocks.begin(), m.blocks.end(), preparedBlocks(m.prepared));
  std::copy(m.offset.begin(), m.offset.end(), g_mem->offset);
  std::copy(m.keep.begin(), m.keep.end(), g_mem->keep);
  std::copy(m.offset32.begin(), m.offset32.end(), g_mem->offset32);
  std::copy(m.keep32.begin(), m.keep32.end(), g_mem->keep32);
}

// Register code k of vector word n, plus 32: 0..63 for -32..31.
inline uint8_t registerCode(uint64_t word, int k) { return static_cast<uint8_t>(((word >> (6 * k)) & 63u) ^ 32u); }

// Any K: exact 32-bit sums, one position at a time. `out` receives the block's bytes,
// 40 per position group (register k's four positions at bytes 4k..4k+3).
void correlatePortable(const uint64_t* vectors, int groups, uint8_t* out)
{
  const Context& c = g_ctx;
  const int K = c.g.K, P = c.P, s = c.g.correlationShift;
  const int8_t* q = codesOf();
  for (int grp = 0; grp < groups; ++grp) {
    const uint64_t* v = vectors + static_cast<size_t>(grp) * static_cast<size_t>(K);
    uint8_t* o = out + static_cast<size_t>(grp) * static_cast<size_t>(P) * 10;
    for (int k = 0; k < 10; ++k)
      for (int p = 0; p < P; ++p) {
        int32_t acc = 0;
        for (int n = 0; n < K; ++n)
          acc += (int32_t(registerCode(v[n], k)) - 32) * q[n * P + p];
        o[(p / 4) * 40 + 4 * k + p % 4] =
            static_cast<uint8_t>(g_mem->zeroPosition[p] ? 0 : quantiseSmall(acc, s, 8));
      }
  }
}

#ifdef KTR_HAVE_X86_KERNELS
// Register codes 0..7 of a vector word, each + 32, one to a byte: the 48 bits are halved
// into 32-bit lanes, then into 16-bit lanes, then into bytes.
inline uint64_t spreadCodes(uint64_t word)
{
  uint64_t x = word & 0xFFFFFFFFFFFFull;
  x = (x & 0xFFFFFFull) | (x & 0xFFFFFF000000ull) << 8;
  x = (x & 0x00000FFF00000FFFull) | (x & 0x00FFF00000FFF000ull) << 4;
  x = (x & 0x003F003F003F003Full) | (x & 0x0FC00FC00FC00FC0ull) << 2;
  return x ^ 0x2020202020202020ull;
}

// Register codes 8 and 9, each + 32, in bytes 0 and 1.
inline uint32_t lastCodes(uint64_t word)
{
  return static_cast<uint32_t>(((word >> 48) & 63) | ((word >> 54) & 63) << 8) ^ 0x2020u;
}

// K <= kMaxK16 on AVX2: sixteen positions of one register per vector, two codes per
// multiply-add (unsigned register code + 32 times signed projection code, pairs summed
// exactly in 16 bits), the +32 taken off through the position's offset. The true sums fit
// 16 bits, so the wrapping adds give them exactly. The 8-bit rule is quantiseSmall's for
// such sums: (v + 2^(s-1)) >> s, done as (v >> s) + bit s-1 of v so that nothing
// overflows, then limited to -127..127.
template <int NB>
__attribute__((target("avx2"))) void correlateBlocksAvx2(const int16_t* codes, int pairCount, int block0,
                                                        int positionGroups, int s, size_t groupBytes, int groups,
                                                        uint8_t* out)
{
  const __m256i* pairs = reinterpret_cast<const __m256i*>(g_mem->pairs);
  __m256i offset[NB], keep[NB];
  for (int b = 0; b < NB; ++b) {
    offset[b] = _mm256_load_si256(reinterpret_cast<const __m256i*>(g_mem->offset + 16 * (block0 + b)));
    keep[b] = _mm256_load_si256(reinterpret_cast<const __m256i*>(g_mem->keep + 16 * (block0 + b)));
  }
  const __m128i shift = _mm_cvtsi32_si128(s), shiftLess = _mm_cvtsi32_si128(s > 0 ? s - 1 : 0);
  const __m256i one = _mm256_set1_epi16(s > 0 ? 1 : 0);
  const __m128i floor = _mm_set1_epi8(-127);
  for (int grp = 0; grp < groups; ++grp) {
    uint8_t* o = out + static_cast<size_t>(grp) * groupBytes;
    const int16_t* group = codes + static_cast<size_t>(grp) * kMaxPairs * 10;
    for (int k = 0; k < 10; ++k) {
      const int16_t* u = group + k;
      __m256i acc[NB];
      for (int b = 0; b < NB; ++b)
        acc[b] = _mm256_sub_epi16(_mm256_setzero_si256(), offset[b]);
      for (int m = 0; m < pairCount; ++m) {
        const __m256i r = _mm256_set1_epi16(u[10 * m]);
        for (int b = 0; b < NB; ++b)
          acc[b] = _mm256_add_epi16(acc[b],
                                    _mm256_maddubs_epi16(r, _mm256_load_si256(pairs + (block0 + b) * pairCount + m)));
      }
      for (int b = 0; b < NB; ++b) {
        __m256i v = acc[b];
        v = _mm256_add_epi16(_mm256_sra_epi16(v, shift), _mm256_and_si256(_mm256_sra_epi16(v, shiftLess), one));
        v = _mm256_and_si256(v, keep[b]);
        __m128i bytes = _mm_packs_epi16(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
        bytes = _mm_max_epi8(bytes, floor);
        const int g0 = 4 * (block0 + b);
        uint8_t* dst = o + static_cast<size_t>(g0) * 40 + 4 * static_cast<size_t>(k);
        alignas(16) uint32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), bytes);
        for (int t = 0; t < 4 && g0 + t < positionGroups; ++t)
          std::memcpy(dst + 40 * t, &lanes[t], 4);
      }
    }
  }
}

__attribute__((target("avx2"))) void correlateAvx2(const uint64_t* vectors, int groups, uint8_t* out)
{
  const Context& c = g_ctx;
  const int K = c.g.K, pairCount = (K + 1) / 2, blocks = c.Ppad / 16, positionGroups = c.P / 4;
  // Register codes + 32 of vectors 2m and 2m + 1 side by side: entry 10 m + k of a group
  // is register k's pair m (the second code 0 past K).
  static std::vector<int16_t> codes;
  codes.resize(static_cast<size_t>(groups) * 10 * kMaxPairs);
  for (int grp = 0; grp < groups; ++grp) {
    const uint64_t* v = vectors + static_cast<size_t>(grp) * static_cast<size_t>(K);
    int16_t* u = codes.data() + static_cast<size_t>(grp) * 10 * kMaxPairs;
    int m = 0;
    // Two pairs (four vector words) at a time, the same steps on each 64-bit lane.
    for (; 2 * m + 3 < K; m += 2) {
      const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + 2 * m));
      __m256i x = _mm256_and_si256(w, _mm256_set1_epi64x(0xFFFFFFFFFFFFll));
      x = _mm256_or_si256(_mm256_and_si256(x, _mm256_set1_epi64x(0xFFFFFFll)),
                          _mm256_slli_epi64(_mm256_and_si256(x, _mm256_set1_epi64x(0xFFFFFF000000ll)), 8));
      x = _mm256_or_si256(_mm256_and_si256(x, _mm256_set1_epi64x(0x00000FFF00000FFFll)),
                          _mm256_slli_epi64(_mm256_and_si256(x, _mm256_set1_epi64x(0x00FFF00000FFF000ll)), 4));
      x = _mm256_or_si256(_mm256_and_si256(x, _mm256_set1_epi64x(0x003F003F003F003Fll)),
                          _mm256_slli_epi64(_mm256_and_si256(x, _mm256_set1_epi64x(0x0FC00FC00FC00FC0ll)), 2));
      x = _mm256_xor_si256(x, _mm256_set1_epi64x(0x2020202020202020ll));
      const __m256i sixBits = _mm256_set1_epi64x(63);
      __m256i t = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi64(w, 48), sixBits),
                                  _mm256_slli_epi64(_mm256_and_si256(_mm256_srli_epi64(w, 54), sixBits), 8));
      t = _mm256_xor_si256(t, _mm256_set1_epi64x(0x2020));
      // Bytes of the two words of a pair side by side.
      const __m256i interleave = _mm256_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 0, 8, 1, 9, 2,
                                                  10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
      x = _mm256_shuffle_epi8(x, interleave);
      t = _mm256_shuffle_epi8(t, interleave);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(u + 10 * m), _mm256_castsi256_si128(x));
      const uint32_t t0 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm256_castsi256_si128(t)));
      std::memcpy(u + 10 * m + 8, &t0, 4);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(u + 10 * m + 10), _mm256_extracti128_si256(x, 1));
      const uint32_t t1 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm256_extracti128_si256(t, 1)));
      std::memcpy(u + 10 * m + 18, &t1, 4);
    }
    for (; m < pairCount; ++m) {
      const uint64_t a = v[2 * m], b = 2 * m + 1 < K ? v[2 * m + 1] : 0;
      const uint64_t ua = spreadCodes(a), ub = 2 * m + 1 < K ? spreadCodes(b) : 0;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(u + 10 * m),
                       _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(ua)),
                                         _mm_cvtsi64_si128(static_cast<long long>(ub))));
      const uint32_t ta = lastCodes(a), tb = 2 * m + 1 < K ? lastCodes(b) : 0;
      const uint32_t tail = (ta & 0xFF) | (tb & 0xFF) << 8 | (ta >> 8) << 16 | (tb >> 8) << 24;
      std::memcpy(u + 10 * m + 8, &tail, 4);
    }
  }
  const size_t groupBytes = static_cast<size_t>(positionGroups) * 40;
  const int s = c.g.correlationShift;
  int b = 0;
  for (; b + 4 <= blocks; b += 4)
    correlateBlocksAvx2<4>(codes.data(), pairCount, b, positionGroups, s, groupBytes, groups, out);
  for (; b < blocks; ++b)
    correlateBlocksAvx2<1>(codes.data(), pairCount, b, positionGroups, s, groupBytes, groups, out);
}

// acc += the 8-bit dot products of r (unsigned) and *quads (signed). Through the intrinsic
// GCC 12 copies every accumulator of the loop twice per instruction; the instruction itself
// adds in place.
__attribute__((target("avx2,avx512f,avx512vl,avx512vnni"))) inline void dotAdd(__m256i& acc, __m256i r,
                                                                             const __m256i* quads)
{
  asm("vpdpbusd %2, %1, %0" : "+v"(acc) : "v"(r), "m"(*quads));
}

// K <= kMaxK16 with 8-bit dot-product instructions: eight positions of one register per
// vector, four codes per instruction (unsigned register code + 32 times signed projection
// code, summed into 32 bits), the +32 taken off through the position's offset; then the
// 8-bit rule of quantiseSmall on the exact sums.
template <int NB>
__attribute__((target("avx2,avx512f,avx512vl,avx512vnni"))) void
correlateBlocksVnni(const uint32_t* codes, int quadCount, int block0, int positionGroups, int s, size_t groupBytes,
                    int groups, uint8_t* out)
{
  const __m256i* quads = reinterpret_cast<const __m256i*>(g_mem->quads);
  __m256i offset[NB], keep[NB];
  for (int b = 0; b < NB; ++b) {
    const int at = 8 * (block0 + b);
    offset[b] = _mm256_load_si256(reinterpret_cast<const __m256i*>(g_mem->offset32 + at));
    keep[b] = _mm256_load_si256(reinterpret_cast<const __m256i*>(g_mem->keep32 + at));
  }
  // The keep masks of block pairs at 16 bits, in the packed order. With s > 0 the rounding
  // (v + 2^(s-1)) >> s is the rounded high half of v x 2^(15-s), and a multiplier of 0
  // clears a position: one multiply does both.
  __m256i keep16[NB / 2 > 0 ? NB / 2 : 1];
  const __m256i scale = _mm256_set1_epi16(static_cast<int16_t>(s > 0 ? 1 << (15 - s) : 0));
  for (int b = 0; b + 1 < NB; b += 2) {
    keep16[b / 2] = _mm256_packs_epi32(keep[b], keep[b + 1]);
    if (s > 0)
      keep16[b / 2] = _mm256_and_si256(keep16[b / 2], scale);
  }
  const __m128i shift = _mm_cvtsi32_si128(s);
  const __m256i half = _mm256_set1_epi32(s > 0 ? 1 << (s - 1) : 0);
  const __m128i floor = _mm_set1_epi8(-127);
  for (int grp = 0; grp < groups; ++grp) {
    uint8_t* o = out + static_cast<size_t>(grp) * groupBytes;
    const uint32_t* group = codes + static_cast<size_t>(grp) * kMaxQuads * 10;
    // Registers k and k + 1 side by side: their bytes of one position group are stored as
    // one 8-byte word.
    for (int k = 0; k < 10; k += 2) {
      __m256i acc[NB], next[NB];
      for (int b = 0; b < NB; ++b)
        next[b] = acc[b] = _mm256_sub_epi32(_mm256_setzero_si256(), offset[b]);
      for (int m = 0; m < quadCount; ++m) {
        const __m256i r = _mm256_set1_epi32(static_cast<int>(group[10 * m + k]));
        const __m256i r1 = _mm256_set1_epi32(static_cast<int>(group[10 * m + k + 1]));
        for (int b = 0; b < NB; ++b) {
          dotAdd(acc[b], r, quads + (block0 + b) * quadCount + m);
          dotAdd(next[b], r1, quads + (block0 + b) * quadCount + m);
        }
      }
      // Two blocks at a time the exact sums (they fit 16 bits) are packed and rounded at 16
      // bits as the AVX2 kernel does; the packing leaves, per register, the four position
      // groups in the order g0, g0 + 2, g0 + 1, g0 + 3.
      int b = 0;
      for (; b + 1 < NB; b += 2) {
        __m256i v = _mm256_packs_epi32(acc[b], acc[b + 1]), v1 = _mm256_packs_epi32(next[b], next[b + 1]);
        if (s > 0) {
          v = _mm256_mulhrs_epi16(v, keep16[b / 2]);
          v1 = _mm256_mulhrs_epi16(v1, keep16[b / 2]);
        } else {
          v = _mm256_and_si256(v, keep16[b / 2]);
          v1 = _mm256_and_si256(v1, keep16[b / 2]);
        }
        // Low lane k: g0, g0 + 2, k + 1: g0, g0 + 2; high lane the same for g0 + 1, g0 + 3;
        // then the two registers' words of each group side by side.
        __m256i bytes = _mm256_max_epi8(_mm256_packs_epi16(v, v1), _mm256_set1_epi8(-127));
        bytes = _mm256_shuffle_epi32(bytes, _MM_SHUFFLE(3, 1, 2, 0));
        const __m128i low = _mm256_castsi256_si128(bytes), high = _mm256_extracti128_si256(bytes, 1);
        const int g0 = 2 * (block0 + b);
        uint8_t* dst = o + static_cast<size_t>(g0) * 40 + 4 * static_cast<size_t>(k);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), low);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 40), high);
        if (g0 + 2 < positionGroups) {
          const uint64_t w = static_cast<uint64_t>(_mm_extract_epi64(low, 1));
          std::memcpy(dst + 80, &w, 8);
        }
        if (g0 + 3 < positionGroups) {
          const uint64_t w = static_cast<uint64_t>(_mm_extract_epi64(high, 1));
          std::memcpy(dst + 120, &w, 8);
        }
      }
      for (; b < NB; ++b) {
        const __m256i v = _mm256_and_si256(_mm256_sra_epi32(_mm256_add_epi32(acc[b], half), shift), keep[b]);
        const __m256i v1 = _mm256_and_si256(_mm256_sra_epi32(_mm256_add_epi32(next[b], half), shift), keep[b]);
        // Per register g0, g0 + 1; then the registers' words of each group side by side.
        const __m128i bytes = _mm_max_epi8(
            _mm_unpacklo_epi32(_mm256_mask_cvtsepi32_epi8(_mm_setzero_si128(), 0xFF, v),
                               _mm256_mask_cvtsepi32_epi8(_mm_setzero_si128(), 0xFF, v1)),
            floor);
        const int g0 = 2 * (block0 + b);
        uint8_t* dst = o + static_cast<size_t>(g0) * 40 + 4 * static_cast<size_t>(k);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), bytes);
        if (g0 + 1 < positionGroups) {
          const uint64_t w = static_cast<uint64_t>(_mm_extract_epi64(bytes, 1));
          std::memcpy(dst + 40, &w, 8);
        }
      }
    }
  }
}

__attribute__((target("avx2,avx512f,avx512vl,avx512vnni"))) void correlateVnni(const uint64_t* vectors, int groups,
                                                                             uint8_t* out)
{
  const Context& c = g_ctx;
  const int K = c.g.K, quadCount = (K + 3) / 4, positionGroups = c.P / 4, blocks = (c.P + 7) / 8;
  // Register codes + 32 of vectors 4m .. 4m + 3 side by side: entry 10 m + k of a group is
  // register k's quad m (codes past K meet projection codes 0).
  static std::vector<uint32_t> codes;
  codes.resize(static_cast<size_t>(groups) * 10 * kMaxQuads);
  const __m256i interleave = _mm256_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 0, 8, 1, 9, 2, 10,
                                              3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
  const __m256i sixBits = _mm256_set1_epi64x(63);
  for (int grp = 0; grp < groups; ++grp) {
    const uint64_t* v = vectors + static_cast<size_t>(grp) * static_cast<size_t>(K);
    uint32_t* u = codes.data() + static_cast<size_t>(grp) * 10 * kMaxQuads;
    for (int m = 0; m < quadCount; ++m) {
      uint64_t four[4] = {};
      const uint64_t* w4 = v + 4 * m;
      if (4 * m + 4 > K) {
        std::copy(w4, v + K, four);
        w4 = four;
      }
      const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w4));
      __m256i x = _mm256_and_si256(w, _mm256_set1_epi64x(0xFFFFFFFFFFFFll));
      x = _mm256_or_si256(_mm256_and_si256(x, _mm256_set1_epi64x(0xFFFFFFll)),
                          _mm256_slli_epi64(_mm256_and_si256(x, _mm256_set1_epi64x(0xFFFFFF000000ll)), 8));
      x = _mm256_or_si256(_mm256_and_si256(x, _mm256_set1_epi64x(0x00000FFF00000FFFll)),
                          _mm256_slli_epi64(_mm256_and_si256(x, _mm256_set1_epi64x(0x00FFF00000FFF000ll)), 4));
      x = _mm256_or_si256(_mm256_and_si256(x, _mm256_set1_epi64x(0x003F003F003F003Fll)),
                          _mm256_slli_epi64(_mm256_and_si256(x, _mm256_set1_epi64x(0x0FC00FC00FC00FC0ll)), 2));
      x = _mm256_xor_si256(x, _mm256_set1_epi64x(0x2020202020202020ll));
      __m256i t = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi64(w, 48), sixBits),
                                  _mm256_slli_epi64(_mm256_and_si256(_mm256_srli_epi64(w, 54), sixBits), 8));
      t = _mm256_xor_si256(t, _mm256_set1_epi64x(0x2020));
      // Words 4m, 4m + 1 in the low lane and 4m + 2, 4m + 3 in the high one: bytes of a
      // lane's two words side by side, then the two lanes' pairs side by side.
      x = _mm256_shuffle_epi8(x, interleave);
      t = _mm256_shuffle_epi8(t, interleave);
      const __m128i xl = _mm256_castsi256_si128(x), xh = _mm256_extracti128_si256(x, 1);
      const __m128i tl = _mm256_castsi256_si128(t), th = _mm256_extracti128_si256(t, 1);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(u + 10 * m), _mm_unpacklo_epi16(xl, xh));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(u + 10 * m + 4), _mm_unpackhi_epi16(xl, xh));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(u + 10 * m + 8), _mm_unpacklo_epi16(tl, th));
    }
  }
  const size_t groupBytes = static_cast<size_t>(positionGroups) * 40;
  const int s = c.g.correlationShift;
  // Up to eight blocks at a time, their count known to the compiler.
  for (int b = 0; b < blocks; b += 8) {
    const uint32_t* u = codes.data();
    switch (std::min(8, blocks - b)) {
    case 1: correlateBlocksVnni<1>(u, quadCount, b, positionGroups, s, groupBytes, groups, out); break;
    case 2: correlateBlocksVnni<2>(u, quadCount, b, positionGroups, s, groupBytes, groups, out); break;
    case 3: correlateBlocksVnni<3>(u, quadCount, b, positionGroups, s, groupBytes, groups, out); break;
    case 4: correlateBlocksVnni<4>(u, quadCount, b, positionGroups, s, groupBytes, groups, out); break;
    case 5: correlateBlocksVnni<5>(u, quadCount, b, positionGroups, s, groupBytes, groups, out); break;
    case 6: correlateBlocksVnni<6>(u, quadCount, b, positionGroups, s, groupBytes, groups, out); break;
    case 7: correlateBlocksVnni<7>(u, quadCount, b, positionGroups, s, groupBytes, groups, out); break;
    default: correlateBlocksVnni<8>(u, quadCount, b, positionGroups, s, groupBytes, groups, out); break;
    }
  }
}

#define KTR_TARGET_512 "avx2,avx512f,avx512bw,avx512vl,avx512vbmi,avx512vnni"
// GCC 12's 512-bit intrinsics start from an undefined register it then reports.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// Register codes of one group for the 512-bit kernel: 16 words per quad m, word k holding
// 4 x register k's codes of vectors 4m .. 4m + 3 (0 past K), the low two bits of each byte
// clear; then the group's starting sums, word k = 4 x (2^(s-1) - 32 x the sum of register
// k's codes), which take off what the +32 of the projection codes adds and round.
constexpr int kQuadWords = 16;
struct alignas(64) Line {
  uint32_t word[16];
};
constexpr int kGroupWords = kQuadWords * (kMaxQuads + 1);

__attribute__((target(KTR_TARGET_512))) void unpackRegisters512(const uint64_t* v, int K, int half, uint32_t* u,
                                                              int32_t* start)
{
  // Byte c of each word: bits 6c - 2 .. 6c + 5 (codes 0 to 7) and 6c + 46 .. 6c + 53
  // (codes 8, 9): each code in the byte's top six bits.
  const __m512i low = _mm512_set1_epi64(0x28221C16100A043Ell), high = _mm512_set1_epi64(0x342E);
  const __m512i clear = _mm512_set1_epi8(static_cast<char>(0xFC));
  // Byte 4k + i of a quad: code k of its word i (of four); words 0 .. 3 of the eight
  // loaded for the first quad, 4 .. 7 for the second; codes 8, 9 from the second table.
  alignas(64) static const uint8_t pick[2][64] = {
      {0,  8,  16, 24, 1,  9,  17, 25, 2,  10, 18, 26, 3,  11, 19, 27, 4,  12, 20, 28, 5,  13,
       21, 29, 6,  14, 22, 30, 7,  15, 23, 31, 64, 72, 80, 88, 65, 73, 81, 89},
      {32, 40, 48, 56, 33, 41, 49, 57, 34, 42, 50, 58, 35, 43, 51, 59, 36, 44, 52, 60, 37, 45,
       53, 61, 38, 46, 54, 62, 39, 47, 55, 63, 96, 104, 112, 120, 97, 105, 113, 121}};
  const __m512i pick0 = _mm512_load_si512(pick[0]), pick1 = _mm512_load_si512(pick[1]);
  const __m512i ones = _mm512_set1_epi8(1);
  __m512i sum = _mm512_setzero_si512();
  for (int j = 0; 8 * j < K; ++j) {
    const int left = K - 8 * j;
    const __m512i w = _mm512_maskz_loadu_epi64(static_cast<__mmask8>(left >= 8 ? 0xFF : (1u << left) - 1), v + 8 * j);
    const __m512i a = _mm512_and_si512(_mm512_multishift_epi64_epi8(low, w), clear);
    const __m512i b = _mm512_and_si512(_mm512_multishift_epi64_epi8(high, w), clear);
    const __m512i q0 = _mm512_permutex2var_epi8(a, pick0, b), q1 = _mm512_permutex2var_epi8(a, pick1, b);
    _mm512_store_si512(u + kQuadWords * 2 * j, q0);
    _mm512_store_si512(u + kQuadWords * (2 * j + 1), q1);
    sum = _mm512_dpbusd_epi32(_mm512_dpbusd_epi32(sum, ones, q0), ones, q1);
  }
  // sum is 4 x the code sums; 32 x that is taken off 4 x 2^(s-1).
  _mm512_store_si512(start, _mm512_sub_epi32(_mm512_set1_epi32(4 * half), _mm512_slli_epi32(sum, 5)));
}

// K <= kMaxK16 with 512-bit 8-bit dot products: per block of sixteen positions, all ten
// registers at once (unsigned projection code + 32 times signed 4 x register code), the
// 8-bit rule of quantiseSmall on the exact sums, and the block's four position groups
// written as one run of 160 bytes.
__attribute__((target(KTR_TARGET_512))) void correlateVnni512(const uint64_t* vectors, int groups, uint8_t* out)
{
  const Context& c = g_ctx;
  const int K = c.g.K, quadCount = (K + 3) / 4, positionGroups = c.P / 4, blocks = c.Ppad / 16;
  const int s = c.g.correlationShift;
  // Per group: its register code quads, then its starting sums.
  static std::vector<Line> lines;
  constexpr int kLines = kGroupWords / 16 + 1;
  lines.resize(static_cast<size_t>(groups) * kLines);
  const int half = s > 0 ? 1 << (s - 1) : 0;
  for (int grp = 0; grp < groups; ++grp) {
    Line* l = lines.data() + static_cast<size_t>(grp) * kLines;
    unpackRegisters512(vectors + static_cast<size_t>(grp) * static_cast<size_t>(K), K, half, l[0].word,
                       reinterpret_cast<int32_t*>(l[kLines - 1].word));
  }
  __mmask16 keep[kMaxBlocks];
  for (int b = 0; b < blocks; ++b) {
    const __m512i k = _mm512_loadu_si512(g_mem->keep32 + 16 * b);
    keep[b] = _mm512_test_epi32_mask(k, k);
  }
  const __m128i shift = _mm_cvtsi32_si128(s + 2);
  const __m512i floor = _mm512_set1_epi8(-127);
  // Qwords of the block's 160 bytes: group l is X[2l], X[2l + 1], Y[2l], Y[2l + 1], Z[2l].
  const __m512i xy0 = _mm512_setr_epi64(0, 1, 8, 9, 0, 2, 3, 10), z0 = _mm512_set1_epi64(0);
  const __m512i xy1 = _mm512_setr_epi64(11, 0, 4, 5, 12, 13, 0, 6), z1 = _mm512_setr_epi64(0, 2, 0, 0, 0, 0, 4, 0);
  const __m512i xy2 = _mm512_setr_epi64(7, 14, 15, 0, 0, 0, 0, 0), z2 = _mm512_set1_epi64(6);
  const __m512i* probe = reinterpret_cast<const __m512i*>(g_mem->quads);
  const size_t groupBytes = static_cast<size_t>(positionGroups) * 40;
  for (int grp = 0; grp < groups; ++grp) {
    const Line* l = lines.data() + static_cast<size_t>(grp) * kLines;
    const uint32_t* u = l[0].word;
    const int32_t* start = reinterpret_cast<const int32_t*>(l[kLines - 1].word);
    uint8_t* o = out + static_cast<size_t>(grp) * groupBytes;
    for (int b = 0; b < blocks; ++b) {
      __m512i a0 = _mm512_set1_epi32(start[0]), a1 = _mm512_set1_epi32(start[1]), a2 = _mm512_set1_epi32(start[2]),
              a3 = _mm512_set1_epi32(start[3]), a4 = _mm512_set1_epi32(start[4]), a5 = _mm512_set1_epi32(start[5]),
              a6 = _mm512_set1_epi32(start[6]), a7 = _mm512_set1_epi32(start[7]), a8 = _mm512_set1_epi32(start[8]),
              a9 = _mm512_set1_epi32(start[9]);
      const __m512i* pr = probe + b * quadCount;
      // Register k's word of the quad broadcast to every lane. In asm, as GCC 12 would copy
      // every accumulator twice per instruction through the intrinsic.
      for (const uint32_t* w = u; w < u + kQuadWords * quadCount; w += kQuadWords, ++pr)
        asm("vpdpbusd 0(%11)%{1to16%}, %10, %0\n\t"
            "vpdpbusd 4(%11)%{1to16%}, %10, %1\n\t"
            "vpdpbusd 8(%11)%{1to16%}, %10, %2\n\t"
            "vpdpbusd 12(%11)%{1to16%}, %10, %3\n\t"
            "vpdpbusd 16(%11)%{1to16%}, %10, %4\n\t"
            "vpdpbusd 20(%11)%{1to16%}, %10, %5\n\t"
            "vpdpbusd 24(%11)%{1to16%}, %10, %6\n\t"
            "vpdpbusd 28(%11)%{1to16%}, %10, %7\n\t"
            "vpdpbusd 32(%11)%{1to16%}, %10, %8\n\t"
            "vpdpbusd 36(%11)%{1to16%}, %10, %9"
            : "+v"(a0), "+v"(a1), "+v"(a2), "+v"(a3), "+v"(a4), "+v"(a5), "+v"(a6), "+v"(a7), "+v"(a8), "+v"(a9)
            : "v"(_mm512_load_si512(pr)), "r"(w), "m"(*reinterpret_cast<const Line*>(w)));
      // Rounded, cleared outside the range, then per 128-bit lane (one position group)
      // registers 0-3, 4-7 and 8-9 as bytes.
      const __m512i acc[10] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9};
      __m512i v[10];
      for (int k = 0; k < 10; ++k)
        v[k] = _mm512_maskz_sra_epi32(keep[b], acc[k], shift);
      const __m512i x = _mm512_max_epi8(
          _mm512_packs_epi16(_mm512_packs_epi32(v[0], v[1]), _mm512_packs_epi32(v[2], v[3])), floor);
      const __m512i y = _mm512_max_epi8(
          _mm512_packs_epi16(_mm512_packs_epi32(v[4], v[5]), _mm512_packs_epi32(v[6], v[7])), floor);
      const __m512i p89 = _mm512_packs_epi32(v[8], v[9]);
      const __m512i z = _mm512_max_epi8(_mm512_packs_epi16(p89, p89), floor);
      const __m512i o0 = _mm512_mask_permutexvar_epi64(_mm512_permutex2var_epi64(x, xy0, y), 0x10, z0, z);
      const __m512i o1 = _mm512_mask_permutexvar_epi64(_mm512_permutex2var_epi64(x, xy1, y), 0x42, z1, z);
      const __m512i o2 = _mm512_mask_permutexvar_epi64(_mm512_permutex2var_epi64(x, xy2, y), 0x08, z2, z);
      uint8_t* dst = o + 160 * static_cast<size_t>(b);
      const int valid = std::min(4, positionGroups - 4 * b);
      if (valid == 4) {
        _mm512_storeu_si512(dst, o0);
        _mm512_storeu_si512(dst + 64, o1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 128), _mm512_castsi512_si256(o2));
      } else {
        const int n = 40 * valid;
        auto bytes = [n](int from) {
          const int k = std::clamp(n - from, 0, 64);
          return k == 64 ? ~__mmask64(0) : (__mmask64(1) << k) - 1;
        };
        _mm512_mask_storeu_epi8(dst, bytes(0), o0);
        _mm512_mask_storeu_epi8(dst + 64, bytes(64), o1);
        _mm512_mask_storeu_epi8(dst + 128, bytes(128), o2);
      }
    }
  }
}
#pragma GCC diagnostic pop
#endif

// The fastest kernel this processor runs: 0 portable, 1 AVX2, 2 8-bit dot products, 3 the
// same at 512 bits with byte permutes.
int bestKernel()
{
#ifdef KTR_HAVE_X86_KERNELS
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("avx2"))
    return 0;
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
      __builtin_cpu_supports("avx512vnni"))
    return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi") ? 3 : 2;
  return 1;
#else
  return 0;
#endif
}

int g_kernel = -1; // chosen at first use

int kernel()
{
  if (g_kernel < 0)
    g_kernel = bestKernel();
  return g_kernel;
}

// Correlation core over the register groups of the segment: the 8-bit correlations of
// every register at every position, straight into the transmitted word layout.
void correlateGroups(uint64_t* words)
{
  Context& c = g_ctx;
  uint8_t* out = reinterpret_cast<uint8_t*>(words);
#ifdef KTR_HAVE_X86_KERNELS
  if (c.g.K <= kMaxK16 && kernel() == 3) {
    correlateVnni512(g_mem->registerVectors.data(), c.batch, out);
    return;
  }
  if (c.g.K <= kMaxK16 && kernel() == 2) {
    correlateVnni(g_mem->registerVectors.data(), c.batch, out);
    return;
  }
  if (c.g.K <= kMaxK16 && kernel() == 1) {
    correlateAvx2(g_mem->registerVectors.data(), c.batch, out);
    return;
  }
#endif
  correlatePortable(g_mem->registerVectors.data(), c.batch, out);
}

void calculate()
{
  Context& c = g_ctx;
  if (g_state.coreMode == 0) {
    projectGroup();
    const bool lastGroup = c.group + 1 == c.g.G;
    if (c.mode == 0) {
      g_state.state = 2;
      return;
    }
    ++c.group;
    if (!lastGroup) {
      g_state.state = 0;
      return;
    }
    if (c.g.K <= kMaxK16 && kernel() > 0) {
      if (c.memo && c.memo->prepared == kernel())
        restorePrepared(*c.memo);
      else
        preparePairs(kernel());
    }
    if (c.g10 == 0 || c.g1000 == 0) {
      // No registered features: nothing to correlate, the patch ends here.
      g_state.state = 0;
      g_state.receiveTarget = 0;
      g_state.newPatch = 1;
      return;
    }
    g_state.state = 0; // the register vectors follow
    return;
  }
  if (g_state.coreMode == 1) {
    g_state.state = 2; // the correlations are formed by the transmitter, straight into its words
    return;
  }
  g_state.state = 2; // square sums are formed by the transmitter from the projection memory
}

int transmit(uint64_t* out, int room, int* end)
{
  Context& c = g_ctx;
  const KTR_GraylPatchGeometry& g = c.g;
  *end = 0;
  if (c.mode == 0) {
    KTR_check(room >= 10, "toAddress < KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL");
    for (int i = 0; i < 10; ++i)
      out[i] = uint64_t(static_cast<uint32_t>(g_mem->projection[1 * 10 + i])) << 32 |
               static_cast<uint32_t>(g_mem->projection[0 * 10 + i]);
    g_state.state = 0;
    if (++c.group == g.G) {
      *end = 1;
      g_state.currentPatch = g_state.currentPatch + 1 >= c.N ? 0 : g_state.currentPatch + 1;
    }
    return 10;
  }
  const int groupsPerPatch = g.A * g.B;
  if (g_state.transmitMode == 0) {
    const int n = 5 * groupsPerPatch * c.batch;
    KTR_check(room >= n, "toAddress < KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL");
    correlateGroups(out);
    c.registerGroup += c.batch;
    if (c.registerGroup < c.g10) {
      g_state.state = 0;
    } else {
      c.registerGroup = 0;
      g_state.transmitMode = 1;
      g_state.coreMode = 2;
      g_state.state = 1;
    }
    return n;
  }
  // Square sums: one word per position group.
  KTR_check(room >= groupsPerPatch, "toAddress < KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL");
  int n = 0;
  if (c.memo && c.memo->squares.size() == static_cast<size_t>(groupsPerPatch)) {
    n = groupsPerPatch;
    std::copy(c.memo->squares.begin(), c.memo->squares.end(), out);
  } else {
    const int8_t* q = codesOf();
    for (int b = 0; b < g.B; ++b)
      for (int a = 0; a < g.A; ++a) {
        uint64_t w = 0;
        for (int j = 0; j < 4; ++j) {
          const int p = b * c.rowPositions + 4 * a + j;
          int32_t s = 0;
          for (int k = 0; k < g.K; ++k)
            s += int32_t(q[k * c.P + p]) * q[k * c.P + p];
          w |= uint64_t(uint16_t(quantiseSmall(s, g.squareShift, 16))) << (16 * j);
        }
        out[n++] = w;
      }
  }
  std::copy(out, out + n, g_mem->squares);
  g_mem->squareCount = n;
  g_state.transmitMode = 0;
  g_state.coreMode = 0;
  g_state.state = 0;
  if (++c.outer == c.g1000) {
    *end = 1;
    g_state.currentPatch = g_state.currentPatch + 1 >= c.N ? 0 : g_state.currentPatch + 1;
  }
  return n;
}

} // namespace

KTR_GraylPatchRegisters* KTR_graylPatchRegisters()
{
  static KTR_GraylPatchRegisters regs[64];
  return regs;
}

uint8_t& KTR_graylCurrentPatch()
{
  static uint8_t current = 0;
  return current;
}

KTR_GraylState& KTR_graylState() { return g_state; }

int KTR_setGraylKernel(int wanted)
{
  const int best = bestKernel();
  g_kernel = wanted < 0 ? best : std::min(wanted, best);
  return g_kernel;
}

void KTR_resetGrayl()
{
  g_state = KTR_GraylState{};
  g_ctx = Context{};
  for (auto& m : g_memo)
    m = PatchMemo{};
}

KTR_GraylPatchGeometry KTR_decodeGraylPatch(const KTR_GraylPatchRegisters& r, int mode, int sizeOverride)
{
  KTR_GraylPatchGeometry g;
  g.W = sizeOverride ? 25 : static_cast<int>((r.size >> 8) & 63);
  g.H = sizeOverride ? 25 : static_cast<int>(r.size & 63);
  g.edge = (r.config1 >> 28) & 1;
  g.A = mode == 1 ? static_cast<int>((r.config1 >> 24) & 7) : 1;
  g.B = mode == 1 ? static_cast<int>((r.config1 >> 20) & 15) : 1;
  g.sx = (r.config1 >> 18) & 1;
  g.sy = (r.config1 >> 16) & 1;
  g.K = (r.config1 >> 8) & 63;
  g.G = (r.config1 >> 4) & 7;
  g.projectionShift = (r.config2 >> 24) & 15;
  g.correlationShift = (r.config2 >> 16) & 15;
  g.squareShift = (r.config2 >> 8) & 15;
  g.permutation = r.config2 & 0xFF;
  g.Wp = (g.W + g.sx) >> g.sx;
  g.Hp = (g.H + g.sy) >> g.sy;
  g.AW = ((4 * g.A - 1 + g.Wp) << g.sx) - g.sx;
  g.AH = ((g.B - 1 + g.Hp) << g.sy) - g.sy;
  return g;
}

int KTR_graylInputWords(const KTR_GraylPatchGeometry& g, int mode, int g10, int g1000)
{
  int n = g.AH * ((g.AW + 15) / 16) + g.G * (g.Wp * g.Hp + 5);
  if (mode == 1)
    n += g10 * g1000 * g.K;
  return n;
}

int KTR_graylOutputWords(const KTR_GraylPatchGeometry& g, int mode, int g10, int g1000)
{
  return mode == 1 ? g.A * g.B * g1000 * (5 * g10 + 1) : g.G * 10;
}

KTR_GraylStep ktr_dotProductStep(const uint64_t* in, int available, int* consumed, uint64_t* out, int room,
                                 int* produced)
{
  KTR_GraylStep step;
  *consumed = *produced = 0;
  switch (g_state.state) {
  case 0: // ktr_dotProductDataReceiver
    KTR_check(available > 0, "Grayl input ended inside a patch");
    if (g_state.newPatch)
      beginPatch();
    switch (g_state.receiveTarget) {
    case 0: *consumed = receiveArea(in, available); break;
    case 1:
    case 2: *consumed = receiveVectors(in, available); break;
    default: *consumed = receiveRegisters(in, available); break;
    }
    // A patch without registered features ends after its projection.
    if (g_state.state == 1 && g_ctx.mode == 1 && g_state.coreMode == 0 && g_state.receiveTarget == 3 &&
        (g_ctx.g10 == 0 || g_ctx.g1000 == 0)) {
      calculate();
      step.endOfPatch = 1;
      g_state.currentPatch = g_state.currentPatch + 1 >= g_ctx.N ? 0 : g_state.currentPatch + 1;
    }
    break;
  case 1: // ktr_dotProductCalculate
    calculate();
    break;
  default: { // ktr_dotProductDataTransmitter
    int end = 0;
    *produced = transmit(out, room, &end);
    step.valid = *produced > 0;
    step.word = *produced > 0 ? out[*produced - 1] : 0;
    step.endOfPatch = end;
    break;
  }
  }
  return step;
}

int ktr_dotProductCalculateController(const uint64_t* in, int inCount, uint64_t* out, int outCapacity)
{
  int from = 0, to = 0;
  for (;;) {
    int consumed = 0, produced = 0;
    const KTR_GraylStep s = ktr_dotProductStep(in + from, inCount - from, &consumed, out + to, outCapacity - to,
                                               &produced);
    from += consumed;
    to += produced;
    KTR_check(from < static_cast<int>(KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL), "fromAddress < KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL");
    KTR_check(to < static_cast<int>(KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL), "toAddress < KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL");
    if (s.endOfPatch && g_state.state == 0)
      break;
  }
  KTR_check(from == inCount, "Grayl patch input longer than the patch");
  return to;
}

void KTR_runGrayl(KTR_XdpTransferBuffer* in, KTR_XdpTransferBuffer* out)
{
  // The block's two word buffers are kept for the life of the library.
  static std::vector<uint64_t> inputWords(KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL), outputWords(KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL);
  KTR_GraylRegisters& regs = KTR_graylRegisters();
  const int mode = regs.word[2] & 1;
  const int g10 = regs.word[3] & 0xFFFF, g1000 = (regs.word[3] >> 16) & 0xFFFF;
  const int N = static_cast<int>(regs.word[4]);
  uint8_t& current = KTR_graylCurrentPatch();
  const int patch = current;
  const KTR_GraylPatchRegisters pr = KTR_graylPatchRegisters()[patch & 63];
  const KTR_GraylPatchGeometry g = KTR_decodeGraylPatch(pr, mode, regs.word[1] & 1);
  const int inWords = KTR_graylInputWords(g, mode, g10, g1000);
  const int outWords = KTR_graylOutputWords(g, mode, g10, g1000);
  KTR_check(inWords < static_cast<int>(KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL), "fromAddress < KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL");
  KTR_check(outWords < static_cast<int>(KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL), "toAddress < KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL");
  // The patch's words are worked on where they lie in the transfer buffers when they form
  // one run there, and through the block's own buffers otherwise.
  // (One buffer both ways is read out first: its free run may cover the words just read.)
  const bool shared = in == out;
  const uint64_t* input = shared ? nullptr : KTR_xdpsmValidRun(in, inWords);
  if (input) {
    KTR_xdpsmDiscard(in, inWords);
  } else {
    KTR_xdpsmReadBuffer(in, inWords, inputWords.data());
    input = inputWords.data();
  }
  uint64_t* output = shared ? nullptr : KTR_xdpsmFreeRun(out, outWords);
  const bool direct = output != nullptr;
  if (!direct)
    output = outputWords.data();

  // The projection depends on the patch's registers, its odd-column flag and its area and
  // vector words; with all of them as before, the remembered projection stands.
  const uint64_t oddMask = uint64_t(regs.word[7]) << 32 | regs.word[6];
  const uint64_t odd = patch < 64 ? (oddMask >> patch) & 1 : 0;
  const int prefix = g.AH * ((g.AW + 15) / 16) + g.G * (g.Wp * g.Hp + 5);
  PatchMemo& memo = g_memo[patch & 63];
  const uint64_t head[3] = {uint64_t(pr.size) << 32 | pr.config1, uint64_t(pr.config2) << 32 | (regs.word[1] & 1),
                            odd};
  const bool cacheable = g_useMemo && mode == 1 && g_state.state == 0 && g_state.newPatch;
  g_ctx.memo = nullptr;
  g_mem->squareCount = 0;
  const bool hit = cacheable && memo.valid && memo.key.size() == static_cast<size_t>(prefix + 3) &&
                   std::equal(head, head + 3, memo.key.begin()) &&
                   std::equal(input, input + prefix, memo.key.begin() + 3);
  if (hit) {
    // beginPatch() runs inside the controller; the memo is attached once the patch is known.
    g_ctx.memo = &memo;
  }
  const int produced =
      ktr_dotProductCalculateController(input, inWords, output, direct ? outWords : static_cast<int>(outputWords.size()));
  KTR_check(produced == outWords, "Grayl output size");
  if (cacheable && !hit) {
    memo.valid = true;
    memo.key.assign(head, head + 3);
    memo.key.insert(memo.key.end(), input, input + prefix);
    memo.q.assign(g_mem->q, g_mem->q + static_cast<size_t>(g.K) * static_cast<size_t>(g_ctx.P));
    memo.prepared = -1;
    if (g.K <= kMaxK16 && kernel() > 0)
      rememberPrepared(memo, kernel());
    memo.squares.assign(g_mem->squares, g_mem->squares + g_mem->squareCount);
  }
  g_ctx.memo = nullptr;

  // The register file is written back at its widths (unchanged with the built-in table).
  for (int w = 1; w <= 5; ++w)
    regs.word[w] = (w == 3) ? (regs.word[3] & 0xFF) | (regs.word[3] & 0xFF0000) : regs.word[w] & 0xFF;
  regs.word[7] &= 0xFF;
  if (direct)
    KTR_xdpsmCommit(out, outWords);
  else
    KTR_xdpsmWriteBuffer(out, outWords, outputWords.data());
  current = static_cast<uint8_t>(patch + 1 >= N ? 0 : patch + 1);
}
