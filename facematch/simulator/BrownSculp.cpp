// The compute pass visits the layers round-robin; a layer takes its next row when every
// input holds enough rows and its own ring has room. Rows are computed directly per
// output column with the engine's column mapping, which gives the same bytes as its
// 24-output blocks.
#include "facematch/simulator/BrownSculp.h"

#include "facematch/simulator/KTR_Common.h"

namespace {

constexpr int N = KTR_SIM_BROWNSCULP_NETWORK_WORD_SIZE;
constexpr int D = KTR_SIM_BROWNSCULP_DATA_WORD_SIZE;
constexpr long kMaxVisits = 4000000; // a network that never completes is a broken model

struct EngineState {
  uint32_t completion[8] = {};
  uint32_t done = 0;
  int group = 0, layer = 0;
  uint32_t bit = 0;
  int outBase[32] = {}, readLength[32] = {};
  int m = 0, x = 0, c = 0, g = 0, repeat = 0;
  int previousStart = 0, passComplete = 0, previousPassComplete = 0, pending = 0, clock = 0, phase = 0;
};

EngineState g_e;

uint32_t* nodeAt(const KTR_BrownSculpConfig& c, int link)
{
  const int a = (c.base + link) % N;
  KTR_check(a + 6 <= N, "layer node outside the network memory");
  return const_cast<uint32_t*>(c.network) + a;
}

int linkOf(const KTR_BrownSculpConfig& c, int k) { return static_cast<int>(c.network[(c.base + 2 + k) % N] & 0x1FFF); }
uint32_t* layerNode(const KTR_BrownSculpConfig& c, int layer) { return nodeAt(c, linkOf(c, layer)); }
uint32_t* inputNode(const KTR_BrownSculpConfig& c, const KTR_BrownSculpLayer& l, int i)
{
  return nodeAt(c, linkOf(c, l.inputListIndex + i));
}

uint32_t statusWord(const KTR_BrownSculpLayer& l)
{
  return uint32_t(l.rowCounter & 0x7F) << 24 | uint32_t(l.rowsAvailable & 0xFF) << 16 | uint32_t(l.writePosition & 0xFFF);
}

int roundedShift(int32_t value, int shift)
{
  if (shift <= 0)
    return value; // the device leaves a zero shift undefined; keep the value
  const int32_t half = int32_t(1) << (shift - 1);
  return value >= 0 ? (value + half) >> shift : (value - half) >> shift;
}

int8_t dataByte(const uint32_t* data, int wordIndex, int lane)
{
  const uint32_t w = data[((wordIndex % D) + D) % D];
  return static_cast<int8_t>(w >> (8 * lane));
}

int8_t weightByte(const uint32_t* net, int wordIndex, int lane)
{
  const uint32_t w = net[((wordIndex % N) + N) % N];
  return static_cast<int8_t>(w >> (8 * lane));
}

void initialise(const KTR_BrownSculpConfig& c)
{
  const uint32_t header = c.network[c.base % N];
  const int L = (header >> 24) & 31, S = (header >> 16) & 31;
  g_e.layer = S;
  for (int k = 0; k < S; ++k) {
    uint32_t* n = layerNode(c, k);
    n[5] = 0xFF0000u;
    g_e.outBase[k] = (n[3] >> 16) & 0x1FFF;
    g_e.readLength[k] = ((int(n[4] >> 8 & 0x7F) + 3) / 4) * int(n[4] & 0x7F);
  }
  for (int k = S; k < L; ++k) {
    uint32_t* n = layerNode(c, k);
    KTR_BrownSculpLayer l = KTR_decodeBrownSculpLayer(n);
    KTR_check(c.base + linkOf(c, k) + 7 + 2 * l.inputCount <= N, "layer inputs outside the network memory");
    const KTR_BrownSculpGeometry geo = KTR_computeBrownSculpGeometry(l);
    l.rowCounter = l.rowsAvailable = ((l.kh - 1) >> 1) >> l.ys;
    l.writePosition = l.rowCounter > geo.y.first ? (l.rowCounter - geo.y.first) * geo.wordsPerRow : 0;
    n[5] = statusWord(l);
    for (int i = 0; i < l.inputCount; ++i)
      n[7 + 2 * i] &= ~0xFFFu;
    g_e.outBase[k] = l.outputBase;
    g_e.readLength[k] = geo.y.count * geo.wordsPerRow;
  }
  g_e.done = 1;
  g_e.bit = 1u << S;
  for (auto& m : g_e.completion)
    m = 0;
  int member = 0;
  for (int grp = 0; grp < c.groups.count && grp < 4; ++grp)
    for (int i = 0; i < c.groups.sizes[grp]; ++i, ++member)
      g_e.completion[grp] |= 1u << (c.groups.members[member % 16] & 31);
}

void advanceReadPositions(const KTR_BrownSculpConfig& c, uint32_t* n, const KTR_BrownSculpLayer& l)
{
  const int rowWords = (l.inW + 3) / 4;
  for (int i = 0; i < l.inputCount; ++i) {
    const KTR_BrownSculpLayer in = KTR_decodeBrownSculpLayer(inputNode(c, l, i));
    int p = static_cast<int>(n[7 + 2 * i] & 0xFFF);
    for (int step = 0; step < (1 << l.ys); ++step)
      p = (p == (in.ringRows - 1) * rowWords) ? 0 : p + rowWords;
    n[7 + 2 * i] = (n[7 + 2 * i] & ~0xFFFu) | uint32_t(p & 0xFFF);
  }
}

void computeRow(const KTR_BrownSculpConfig& c, uint32_t* n, const KTR_BrownSculpLayer& l,
                const KTR_BrownSculpGeometry& geo, int r)
{
  const int bsh = l.useNonlinearTable ? l.biasShift - 1 : l.biasShift;
  const int osh = l.useNonlinearTable ? l.outputShift - 1 : l.outputShift;
  const int32_t roundedBias = roundedShift(l.bias, bsh);
  const int32_t half = osh > 0 ? int32_t(1) << (osh - 1) : 0;
  const int phase = (l.alternatePhase && ((r - (l.kh - 1) / 2) % 2 == 0)) ? (1 << l.xs) / 2 : 0;
  const int firstColumn = (((l.kw - 1) >> 1) + phase) >> l.xs;
  const int lastValidRow = ((l.inH - l.kh + (1 << l.ys)) >> l.ys) - 1 + (((l.kh - 1) >> 1) >> l.ys);
  const int span = l.inW - phase - l.kw + 1;
  const int rowWords = (l.inW + 3) / 4;
  const int weightWords = (l.kw + 3) / 4;

  const int firstWord = geo.x.first >> 2, lastWord = geo.x.last >> 2;
  for (int word = firstWord; word <= lastWord; ++word) {
    uint32_t out = 0;
    for (int lane = 0; lane < 4; ++lane) {
      const int column = 4 * word + lane;
      const int outIndex = column - firstColumn;
      int value = -127;
      if (r <= lastValidRow && outIndex >= 0 && (outIndex << l.xs) < span) {
        int32_t acc = 0;
        for (int i = 0; i < l.inputCount; ++i) {
          const uint32_t* in = inputNode(c, l, i);
          const KTR_BrownSculpLayer src = KTR_decodeBrownSculpLayer(in);
          const int weights = static_cast<int>(n[6 + 2 * i] & 0x1FFF);
          int p = static_cast<int>(n[7 + 2 * i] & 0xFFF);
          for (int j = 0; j < l.kh; ++j) {
            for (int k = 0; k < l.kw; ++k) {
              const int wIndex = c.base + weights + j * weightWords + k / 4;
              const int col = phase + (outIndex << l.xs) + k;
              acc += int32_t(weightByte(c.network, wIndex, k % 4)) *
                     int32_t(dataByte(c.data, src.outputBase + p + col / 4, col % 4));
            }
            p = (p == (src.ringRows - 1) * rowWords) ? 0 : p + rowWords;
          }
        }
        int32_t t;
        if (acc > 0)
          t = static_cast<int32_t>((static_cast<uint32_t>(acc + half)) >> osh) - roundedBias;
        else
          t = -static_cast<int32_t>(static_cast<uint32_t>(half - acc) >> osh) - roundedBias;
        value = KTR_brownSculpActivate(t, l.useNonlinearTable != 0, c.table);
      }
      out |= uint32_t(value & 0xFF) << (8 * lane);
    }
    const int address = l.outputBase + l.writePosition + (word - firstWord);
    c.data[((address % D) + D) % D] = out;
  }
  if (r <= lastValidRow)
    advanceReadPositions(c, n, l);
}

// One compute pass; answers whether it ended.
void computePass(const KTR_BrownSculpConfig& c)
{
  if (g_e.group == 0)
    initialise(c);
  const uint32_t header = c.network[c.base % N];
  const int L = (header >> 24) & 31, S = (header >> 16) & 31;
  int visited = 0;
  for (long visits = 0;; ++visits) {
    KTR_check(visits < kMaxVisits, "BrownSculp network does not complete");
    uint32_t* n = layerNode(c, g_e.layer);
    KTR_BrownSculpLayer l = KTR_decodeBrownSculpLayer(n);
    const KTR_BrownSculpGeometry geo = KTR_computeBrownSculpGeometry(l);
    int ready = 0;
    for (int i = 0; i < l.inputCount; ++i)
      if (KTR_decodeBrownSculpLayer(inputNode(c, l, i)).rowsAvailable >= l.kh)
        ++ready;
    if (ready == l.inputCount && l.rowsAvailable < l.ringRows) {
      const int r = l.rowCounter;
      ++l.rowsAvailable;
      ++l.rowCounter;
      if (l.consumeInputs) {
        for (int i = 0; i < l.inputCount; ++i) {
          uint32_t* in = inputNode(c, l, i);
          KTR_BrownSculpLayer src = KTR_decodeBrownSculpLayer(in);
          src.rowsAvailable -= 1 << l.ys;
          in[5] = statusWord(src);
        }
      }
      if (g_e.done & g_e.bit) {
        // finished layer: status only
      } else if (l.rowCounter <= geo.y.first) {
        advanceReadPositions(c, n, l);
      } else {
        computeRow(c, n, l, geo, r);
        l.writePosition = (l.writePosition == geo.wordsPerRow * (l.ringRows - 1)) ? 0 : l.writePosition + geo.wordsPerRow;
      }
      n[5] = statusWord(l);
      if (l.rowCounter - 1 == geo.y.last)
        g_e.done |= g_e.bit;
    }
    if (g_e.layer >= L - 1) {
      g_e.layer = S;
      g_e.bit = 1u << S;
    } else {
      ++g_e.layer;
      g_e.bit <<= 1;
    }
    bool endNow = false;
    if (c.stepLimit > 0 && ++visited >= c.stepLimit) {
      g_e.passComplete = 1;
      endNow = true;
    }
    const uint32_t mask = g_e.completion[g_e.group & 7];
    if ((mask & g_e.done) == mask) {
      if (g_e.group < c.groups.count - 1) {
        ++g_e.group;
        g_e.passComplete = 0;
      } else {
        g_e.group = 0;
        g_e.passComplete = 1;
      }
      return;
    }
    if (endNow)
      return;
  }
}

int readOut(const KTR_BrownSculpConfig& c, KTR_BrownSculpOutput* out)
{
  const int layer = c.groups.members[g_e.m % 16] & 31;
  const int index = g_e.outBase[layer] + 2 * g_e.x;
  out->data = uint64_t(c.data[(index + 1) % D]) << 32 | c.data[index % D];
  out->valid = 1;
  out->groupEnd = 0;
  int completed = 0;
  const int pairs = (g_e.readLength[layer] + 1) / 2;
  if (g_e.x + 1 < pairs) {
    ++g_e.x;
  } else {
    g_e.x = 0;
    if (g_e.c < c.groups.sizes[g_e.g] - 1) {
      ++g_e.c;
      ++g_e.m;
    } else {
      g_e.c = 0;
      out->groupEnd = 1;
      if (g_e.g < c.groups.count - 1) {
        ++g_e.g;
        ++g_e.m;
        g_e.phase = (c.lastRead && g_e.repeat == 1) ? 1 : 0;
      } else {
        g_e.m = g_e.g = 0;
        if (c.lastRead && g_e.repeat != 1) {
          g_e.phase = 1;
          ++g_e.repeat;
        } else {
          g_e.phase = 0;
          g_e.repeat = 0;
          completed = 1;
        }
      }
    }
  }
  return completed;
}

} // namespace

KTR_BrownSculpLayer KTR_decodeBrownSculpLayer(const uint32_t* n)
{
  KTR_BrownSculpLayer l;
  l.inputCount = (n[0] >> 26) & 31;
  l.inputListIndex = (n[0] >> 20) & 31;
  l.alternatePhase = (n[0] >> 14) & 1;
  l.useNonlinearTable = (n[0] >> 12) & 1;
  l.consumeInputs = (n[0] >> 8) & 1;
  l.xStrideCode = (n[0] >> 4) & 3;
  l.yStrideCode = n[0] & 3;
  l.xs = l.xStrideCode > 1 ? l.xStrideCode - 1 : 0;
  l.ys = l.yStrideCode > 1 ? l.yStrideCode - 1 : 0;
  l.bias = static_cast<int16_t>(n[1] >> 16);
  l.outputShift = (n[1] >> 8) & 63;
  l.biasShift = n[1] & 63;
  l.kw = (n[2] >> 24) & 31;
  l.kh = (n[2] >> 16) & 31;
  l.inW = (n[2] >> 8) & 127;
  l.inH = n[2] & 127;
  l.outputBase = (n[3] >> 16) & 0x1FFF;
  l.ringRows = n[3] & 127;
  l.xStart = (n[4] >> 24) & 127;
  l.yStart = (n[4] >> 16) & 127;
  l.xCount = (n[4] >> 8) & 127;
  l.yCount = n[4] & 127;
  l.rowCounter = (n[5] >> 24) & 127;
  l.rowsAvailable = (n[5] >> 16) & 255;
  l.writePosition = n[5] & 0xFFF;
  return l;
}

KTR_BrownSculpAxis KTR_computeBrownSculpAxis(int s, int a, int count, int k)
{
  KTR_BrownSculpAxis axis;
  if (s == 2) {
    const int sel = k & 6;
    const int p = sel == 0 ? 3 : sel == 2 ? 2 : sel == 4 ? 1 : 0;
    axis.first = (a + p) >> 2;
    axis.count = (((a + p) & 3) + count) >> 2;
  } else if (s == 1) {
    const int p = (k & 2) == 0 ? 1 : 0;
    axis.first = (a + p) >> 1;
    axis.count = (((a + p) & 1) + count) >> 1;
  } else {
    axis.first = a;
    axis.count = count;
  }
  axis.last = axis.first + axis.count - 1;
  return axis;
}

KTR_BrownSculpGeometry KTR_computeBrownSculpGeometry(const KTR_BrownSculpLayer& l)
{
  KTR_BrownSculpGeometry g;
  g.x = KTR_computeBrownSculpAxis(l.xs, l.xStart, l.xCount, l.kw);
  g.y = KTR_computeBrownSculpAxis(l.ys, l.yStart, l.yCount, l.kh);
  g.wordsPerRow = (g.x.last >> 2) - (g.x.first >> 2) + 1;
  return g;
}

int KTR_brownSculpActivate(int32_t t, bool useTable, const int32_t* table)
{
  if (!useTable)
    return static_cast<int8_t>(static_cast<uint8_t>(t));
  if (t < -1023)
    return -127;
  if (t < 0)
    return -table[(~t) & 0x3FF];
  if (t < 1024)
    return table[t];
  return 127;
}

int KTR_stepBrownSculp(const KTR_BrownSculpConfig& c, int start, KTR_BrownSculpOutput* out, uint32_t* doneMask)
{
  if (start && !g_e.previousStart)
    g_e.pending = 1;
  else if (g_e.passComplete && !g_e.previousPassComplete)
    g_e.pending = 0;
  g_e.previousStart = start;
  g_e.previousPassComplete = g_e.passComplete;
  g_e.clock ^= 1;
  out->valid = 0;
  out->groupEnd = 0;
  int status = 0;
  if (g_e.phase == 0) {
    if (g_e.pending) {
      computePass(c);
      g_e.phase = 1;
    }
  } else {
    status = readOut(c, out);
    g_e.passComplete = 0;
  }
  if (doneMask)
    *doneMask = g_e.done;
  return status;
}

std::vector<uint64_t> KTR_runBrownSculp(const KTR_BrownSculpConfig& c)
{
  std::vector<uint64_t> words;
  KTR_BrownSculpOutput out;
  int start = 1;
  for (long calls = 0;; ++calls) {
    KTR_check(calls < 1000000, "BrownSculp read-out does not complete");
    const int status = KTR_stepBrownSculp(c, start, &out, nullptr);
    if (out.valid) {
      KTR_check(words.size() < 4096, "BrownSculp output list full");
      words.push_back(out.data);
    }
    if (status)
      break;
  }
  // Drop the start level so that the next run sees a fresh edge.
  KTR_stepBrownSculp(c, 0, &out, nullptr);
  (void)start;
  return words;
}

void KTR_resetBrownSculp()
{
  g_e = EngineState{};
}

void KTR_ioBrownSculpEngine(KTR_StateIO& io)
{
  io.value(g_e);
}
