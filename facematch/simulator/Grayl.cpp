// The block's controller feeds a three-state machine: the receiver stores the area, the
// average and eigen vectors and the register vectors; the calculation runs the projection,
// correlation or square-sum core; the transmitter emits the results. A step works on a whole
// segment (the words of one receive target, one core run, one result group) rather than on
// one word: the transitions, the stored memories and the output stream are the block's,
// and the sums are the same exact integer sums.
//
// Similarity runs repeat the same face against many dictionaries, so the projection of a
// patch (its 6-bit codes at every search position and the product table the correlation
// core reads) is remembered per patch together with every input it depends on; it is
// reused only when those inputs are identical.
#include "facematch/simulator/Grayl.h"

#include "facematch/simulator/ConfigTables.h"
#include "facematch/simulator/KTR_Common.h"
#include "facematch/simulator/SimulatorState.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define KTR_HOT_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define KTR_HOT_KERNEL
#endif

namespace {

constexpr int kAreaRing = 248;
constexpr int kMaxK = 63;
constexpr int kMaxPositions = 4 * 7 * 15;
constexpr int kMaxPadded = (kMaxPositions + 15) & ~15;
constexpr int kVectorWords = 5 + 63 * 63;
constexpr int kTableCodes = 64; // a register code c in -32..31 reads row c + 32
// Correlations of K codes fit 16 bits while K x 32 x 31 does.
constexpr int kMaxK16 = 32767 / (32 * 31);

struct PatchMemo {
  bool valid = false;
  std::vector<uint64_t> key;
  std::vector<int8_t> q;
  std::vector<int16_t> table;
};

// Decoded registers and counters of the patch in progress.
struct Context {
  KTR_GraylPatchGeometry g;
  int mode = 0, g10 = 0, g1000 = 0, odd = 0, patch = 0, N = 1;
  int row = 0, wordInRow = 0, inputWordsPerRow = 1, rowAreaWords = 1, areaWrite = 0;
  int vectorIndex = 0, group = 0;
  int component = 0, registerGroup = 0, outer = 0;
  int P = 0, Ppad = 0, rowPositions = 0;
  const PatchMemo* memo = nullptr;
};

struct Memories {
  uint16_t area[kAreaRing] = {};
  uint64_t vectors[kVectorWords] = {};
  uint64_t registerVectors[kMaxK] = {};
  int8_t q[kMaxK * kMaxPositions] = {};       // projection memory: code of vector n at position p
  int32_t projection[10 * 4 * 7 * 15] = {};   // D values of the current eigen group
  int8_t correlation[10 * kMaxPositions] = {};
  int16_t accumulator[10 * kMaxPadded] = {};
  uint8_t zeroPosition[kMaxPadded] = {};
  std::vector<int16_t> table;                  // (c - 32) x q(n, p) for n, c, p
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

const int16_t* tableOf() { return g_ctx.memo ? g_ctx.memo->table.data() : g_mem->table.data(); }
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
        word = static_cast<uint16_t>(word | permute(code, g.permutation) << (4 * t));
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
    while (used < available && c.vectorIndex < 5) {
      const uint64_t w = in[used++];
      g_mem->vectors[c.vectorIndex++] = ((w >> 32) & 0xFFFFF) << 30 | (w & 0xFFFFF);
    }
    if (c.vectorIndex == 5)
      g_state.receiveTarget = 2;
    return used;
  }
  const int total = 5 + c.g.Wp * c.g.Hp;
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

int receiveRegisters(const uint64_t* in, int available)
{
  Context& c = g_ctx;
  int used = 0;
  while (used < available && c.component < c.g.K) {
    const uint64_t w = in[used++];
    // The low half keeps all 32 bits; valid register words have bits 30 and 31 clear.
    g_mem->registerVectors[c.component++] = ((w >> 32) & 0x3FFFFFFF) << 30 | (w & 0xFFFFFFFFu);
  }
  if (c.component == c.g.K) {
    c.component = 0;
    g_state.state = 1;
    g_state.coreMode = 1;
    if (c.registerGroup + 1 == c.g10 && c.outer + 1 == c.g1000) {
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
  int32_t mean[10];
  for (int k = 0; k < 5; ++k) {
    const uint64_t w = g_mem->vectors[k];
    mean[2 * k] = KTR_signExtend(static_cast<uint32_t>(w & 0xFFFFF), 20);
    mean[2 * k + 1] = KTR_signExtend(static_cast<uint32_t>((w >> 30) & 0xFFFFF), 20);
  }
  const int count = std::min(10, g.K - 10 * grp);
  if (c.memo) { // the same inputs gave these codes before
    return;
  }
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

void buildTable()
{
  Context& c = g_ctx;
  const int K = c.g.K, P = c.P, Ppad = c.Ppad;
  auto& t = g_mem->table;
  t.assign(static_cast<size_t>(K) * kTableCodes * static_cast<size_t>(Ppad), 0);
  for (int n = 0; n < K; ++n)
    for (int code = 0; code < kTableCodes; ++code) {
      int16_t* row = t.data() + (static_cast<size_t>(n) * kTableCodes + static_cast<size_t>(code)) * Ppad;
      for (int p = 0; p < P; ++p)
        row[p] = static_cast<int16_t>((code - 32) * g_mem->q[n * P + p]);
    }
}

typedef int16_t Lanes16 __attribute__((vector_size(32)));

KTR_HOT_KERNEL
void accumulateGroup(const int16_t* table, int K, int Ppad, const uint8_t* rows, int16_t* acc)
{
  // Sixteen positions at a time, the ten registers' sums side by side so that the table
  // reads do not wait on one another. The sums wrap at 16 bits, as the adds did one by one.
  for (int p0 = 0; p0 < Ppad; p0 += 16) {
    Lanes16 sum[10] = {};
    for (int n = 0; n < K; ++n) {
      const int16_t* base = table + static_cast<size_t>(n) * kTableCodes * static_cast<size_t>(Ppad) + p0;
      for (int k = 0; k < 10; ++k) {
        Lanes16 t;
        std::memcpy(&t, base + static_cast<size_t>(rows[k * kMaxK + n]) * static_cast<size_t>(Ppad), sizeof t);
        sum[k] += t;
      }
    }
    for (int k = 0; k < 10; ++k)
      std::memcpy(acc + k * Ppad + p0, &sum[k], sizeof(Lanes16));
  }
}

// accumulateGroup followed by the 8-bit rule of quantiseSmall for a shift other than 12,
// sixteen positions at a time while their sums are still in registers.
KTR_HOT_KERNEL
void accumulateAndRound(const int16_t* table, int K, int Ppad, int P, const uint8_t* rows, int s, const uint8_t* zero,
                        int8_t* correlation)
{
  const int32_t half = s > 0 ? int32_t(1) << (s - 1) : 0;
  for (int p0 = 0; p0 < Ppad; p0 += 16) {
    Lanes16 sum[10] = {};
    for (int n = 0; n < K; ++n) {
      const int16_t* base = table + static_cast<size_t>(n) * kTableCodes * static_cast<size_t>(Ppad) + p0;
      for (int k = 0; k < 10; ++k) {
        Lanes16 t;
        std::memcpy(&t, base + static_cast<size_t>(rows[k * kMaxK + n]) * static_cast<size_t>(Ppad), sizeof t);
        sum[k] += t;
      }
    }
    const int lanes = std::min(16, P - p0);
    for (int k = 0; k < 10; ++k) {
      int16_t v[16];
      int8_t r[16];
      std::memcpy(v, &sum[k], sizeof v);
      for (int l = 0; l < 16; ++l)
        r[l] = static_cast<int8_t>(zero[p0 + l] ? 0 : std::min(std::max((int32_t(v[l]) + half) >> s, -127), 127));
      std::memcpy(correlation + k * kMaxPositions + p0, r, static_cast<size_t>(std::max(lanes, 0)));
    }
  }
}

// Correlation core, one register group: the 8-bit correlations at every position.
void correlateGroup()
{
  Context& c = g_ctx;
  const KTR_GraylPatchGeometry& g = c.g;
  const int K = g.K, P = c.P, Ppad = c.Ppad;
  const int s = g.correlationShift;
  uint8_t rows[10 * kMaxK];
  for (int n = 0; n < K; ++n)
    for (int k = 0; k < 10; ++k)
      rows[k * kMaxK + n] = static_cast<uint8_t>(((g_mem->registerVectors[n] >> (6 * k)) & 63u) ^ 32u);
  if (K <= kMaxK16) {
    if (s == 12) {
      accumulateGroup(tableOf(), K, Ppad, rows, g_mem->accumulator);
      for (int k = 0; k < 10; ++k) {
        const int16_t* a = g_mem->accumulator + k * Ppad;
        int8_t* out = g_mem->correlation + k * kMaxPositions;
        for (int p = 0; p < P; ++p)
          out[p] = static_cast<int8_t>(g_mem->zeroPosition[p] ? 0 : quantiseSmall(a[p], s, 8));
      }
      return;
    }
    accumulateAndRound(tableOf(), K, Ppad, P, rows, s, g_mem->zeroPosition, g_mem->correlation);
    return;
  }
  const int8_t* q = codesOf();
  for (int k = 0; k < 10; ++k)
    for (int p = 0; p < P; ++p) {
      int32_t acc = 0;
      for (int n = 0; n < K; ++n)
        acc += (int32_t(rows[k * kMaxK + n]) - 32) * q[n * P + p];
      g_mem->correlation[k * kMaxPositions + p] =
          static_cast<int8_t>(g_mem->zeroPosition[p] ? 0 : quantiseSmall(acc, s, 8));
    }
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
    if (!c.memo && c.g.K <= kMaxK16)
      buildTable();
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
    correlateGroup();
    g_state.state = 2;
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
    KTR_check(room >= 5 * groupsPerPatch, "toAddress < KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL");
    int n = 0;
    for (int b = 0; b < g.B; ++b)
      for (int a = 0; a < g.A; ++a) {
        const int p0 = b * c.rowPositions + 4 * a;
        for (int pair = 0; pair < 5; ++pair) {
          const int8_t* even = g_mem->correlation + (2 * pair) * kMaxPositions + p0;
          const int8_t* oddReg = g_mem->correlation + (2 * pair + 1) * kMaxPositions + p0;
          uint32_t lo, hi;
          std::memcpy(&lo, even, 4);
          std::memcpy(&hi, oddReg, 4);
          out[n++] = uint64_t(hi) << 32 | lo;
        }
      }
    if (++c.registerGroup < c.g10) {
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
  const int8_t* q = codesOf();
  int n = 0;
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
  KTR_xdpsmReadBuffer(in, inWords, inputWords.data());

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
  const bool hit = cacheable && memo.valid && memo.key.size() == static_cast<size_t>(prefix + 3) &&
                   std::equal(head, head + 3, memo.key.begin()) &&
                   std::equal(inputWords.begin(), inputWords.begin() + prefix, memo.key.begin() + 3);
  if (hit) {
    // beginPatch() runs inside the controller; the memo is attached once the patch is known.
    g_ctx.memo = &memo;
  }
  const int produced = ktr_dotProductCalculateController(inputWords.data(), inWords, outputWords.data(),
                                                         static_cast<int>(outputWords.size()));
  KTR_check(produced == outWords, "Grayl output size");
  if (cacheable && !hit && g.K <= kMaxK16) {
    memo.valid = true;
    memo.key.assign(head, head + 3);
    memo.key.insert(memo.key.end(), inputWords.begin(), inputWords.begin() + prefix);
    memo.q.assign(g_mem->q, g_mem->q + static_cast<size_t>(g.K) * static_cast<size_t>(g_ctx.P));
    memo.table = g_mem->table;
  }
  g_ctx.memo = nullptr;

  // The register file is written back at its widths (unchanged with the built-in table).
  for (int w = 1; w <= 5; ++w)
    regs.word[w] = (w == 3) ? (regs.word[3] & 0xFF) | (regs.word[3] & 0xFF0000) : regs.word[w] & 0xFF;
  regs.word[7] &= 0xFF;
  KTR_xdpsmWriteBuffer(out, outWords, outputWords.data());
  current = static_cast<uint8_t>(patch + 1 >= N ? 0 : patch + 1);
}
