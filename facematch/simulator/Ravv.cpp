#include "facematch/simulator/Ravv.h"

#include "facematch/simulator/ConfigTables.h"

#include <algorithm>
#include <cstring>

namespace {

struct WarpState {
  int needsInit = 1, state = 0;
  int topEmitted = 0, bottomEmitted = 0;
  int rowY = 0, rowX = 0, y = 0, x = 0;
  int rowsDone = 0, column = 0, newRow = 0, bytesInRow = 0, received = 0, writeIndex = 0;
  int keys[KTR_SIM_RAVV_LINE_CACHE_ROWS] = {};
  int newest = 34, next = 0;
  std::vector<int32_t> cache;
};

struct CoderState {
  int state = 0, rowsReceived = 0, w = 0, s = 0, fill = 0, produced = 0;
  int codes[16] = {};
  std::vector<int32_t> ring;
};

WarpState g_w;
CoderState g_c;

void storeCache(const KTR_RavvInput& in)
{
  for (int k = 0; k < 8; ++k) {
    const size_t i = static_cast<size_t>(g_w.writeIndex + k);
    if (i < g_w.cache.size())
      g_w.cache[i] = static_cast<int32_t>((in.data >> (8 * k)) & 0xFF);
  }
  g_w.writeIndex += 8;
  g_w.received += 8;
}

uint64_t borderWord(const KTR_RavvWarpRegisters& r)
{
  uint64_t w = 0;
  for (int k = 0; k < 8; ++k) {
    const uint8_t b = r.patternMode ? KTR_nextPatternByte(&KTR_ravvShiftRegister()) : static_cast<uint8_t>(r.padValue);
    w |= uint64_t(b) << (8 * k);
  }
  return w;
}

void loadRow(const KTR_RavvInput& in, const KTR_RavvWarpRegisters& r, int nextState)
{
  if (!in.valid)
    return;
  if (g_w.bytesInRow == 0) {
    const int slot = g_w.next;
    g_w.keys[slot] = g_w.keys[g_w.newest] + 1;
    g_w.writeIndex = slot * r.width;
    g_w.newest = slot;
    g_w.next = (g_w.next == 34) ? 0 : g_w.next + 1;
  }
  storeCache(in);
  g_w.bytesInRow += 8;
  if (g_w.bytesInRow >= r.width) {
    g_w.bytesInRow = 0;
    g_w.state = nextState;
  }
}

} // namespace

namespace {
constexpr uint16_t kPatternLoad = 0x294A; // b0..b14 = 0,1,0,1,0,0,1,0,1,0,0,1,0,1,0
}

uint16_t& KTR_ravvShiftRegister()
{
  static uint16_t reg = kPatternLoad;
  return reg;
}

uint8_t KTR_nextPatternByte(uint16_t* shiftRegister)
{
  uint16_t v = *shiftRegister;
  const uint16_t feedback = static_cast<uint16_t>((v ^ (v >> 1)) & 1);
  v = static_cast<uint16_t>((v >> 1) | (feedback << 14));
  *shiftRegister = v;
  uint8_t byte = 0;
  for (int i = 0; i < 8; ++i)
    byte |= static_cast<uint8_t>(((v >> (2 * i)) & 1) << i);
  return byte;
}

int KTR_sampleRavvBilinear(uint32_t y, uint32_t x, const std::vector<int32_t>& cache, int width, const int* keys)
{
  y &= 0xFFFF;
  x &= 0xFFFF;
  const int r = static_cast<int>(y >> 8), fy = static_cast<int>(y & 255), fx = static_cast<int>(x & 255);
  const int c = static_cast<int>(x >> 8);
  auto slotOf = [&](int key) {
    int slot = 0;
    for (int i = 0; i < KTR_SIM_RAVV_LINE_CACHE_ROWS; ++i)
      if (keys[i] == key)
        slot = i;
    return slot;
  };
  const int end = KTR_SIM_RAVV_LINE_CACHE_ROWS * width;
  auto h = [&](int slot) {
    const int i = std::min(slot * width + c, end - 1);
    const int right = (i + 1 == end) ? i : i + 1;
    return (fx * cache[static_cast<size_t>(right)] + (256 - fx) * cache[static_cast<size_t>(i)] + 128) >> 8;
  };
  return (h(slotOf(r + 1)) * fy + h(slotOf(r)) * (256 - fy) + 128) >> 8;
}

namespace {

template <typename T> void put(std::vector<uint8_t>& out, const T& v)
{
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  out.insert(out.end(), p, p + sizeof v);
}
template <typename T> void get(const uint8_t*& in, T& v)
{
  std::memcpy(&v, in, sizeof v);
  in += sizeof v;
}
void putInts(std::vector<uint8_t>& out, const std::vector<int32_t>& v)
{
  put(out, v.size());
  const auto* p = reinterpret_cast<const uint8_t*>(v.data());
  out.insert(out.end(), p, p + v.size() * sizeof(int32_t));
}
void getInts(const uint8_t*& in, std::vector<int32_t>& v)
{
  size_t n = 0;
  get(in, n);
  v.resize(n);
  std::memcpy(v.data(), in, n * sizeof(int32_t));
  in += n * sizeof(int32_t);
}

} // namespace

void KTR_saveRavvState(std::vector<uint8_t>& out)
{
  const int wi[] = {g_w.needsInit, g_w.state, g_w.topEmitted, g_w.bottomEmitted, g_w.rowY, g_w.rowX, g_w.y, g_w.x,
                    g_w.rowsDone, g_w.column, g_w.newRow, g_w.bytesInRow, g_w.received, g_w.writeIndex,
                    g_w.newest, g_w.next};
  put(out, wi);
  put(out, g_w.keys);
  putInts(out, g_w.cache);
  const int ci[] = {g_c.state, g_c.rowsReceived, g_c.w, g_c.s, g_c.fill, g_c.produced};
  put(out, ci);
  put(out, g_c.codes);
  putInts(out, g_c.ring);
  put(out, KTR_ravvShiftRegister());
}

void KTR_restoreRavvState(const uint8_t*& in)
{
  int wi[16];
  get(in, wi);
  int* w[] = {&g_w.needsInit, &g_w.state, &g_w.topEmitted, &g_w.bottomEmitted, &g_w.rowY, &g_w.rowX, &g_w.y, &g_w.x,
              &g_w.rowsDone, &g_w.column, &g_w.newRow, &g_w.bytesInRow, &g_w.received, &g_w.writeIndex,
              &g_w.newest, &g_w.next};
  for (int i = 0; i < 16; ++i)
    *w[i] = wi[i];
  get(in, g_w.keys);
  getInts(in, g_w.cache);
  int ci[6];
  get(in, ci);
  int* c[] = {&g_c.state, &g_c.rowsReceived, &g_c.w, &g_c.s, &g_c.fill, &g_c.produced};
  for (int i = 0; i < 6; ++i)
    *c[i] = ci[i];
  get(in, g_c.codes);
  getInts(in, g_c.ring);
  get(in, KTR_ravvShiftRegister());
}

void KTR_resetRavv()
{
  g_w = WarpState{};
  g_c = CoderState{};
}

void KTR_stepRavvWarp(int* wantsInput, const KTR_RavvInput& in, KTR_StreamWord* out, int* monitor,
                      const KTR_RavvWarpRegisters& r)
{
  *out = KTR_StreamWord{};
  const size_t cacheSize = static_cast<size_t>(KTR_SIM_RAVV_LINE_CACHE_ROWS * r.width);
  if (g_w.cache.size() != cacheSize)
    g_w.cache.assign(cacheSize, 0);
  switch (g_w.state) {
  case 0:
    *monitor = 1;
    if (!in.valid)
      break;
    if (g_w.needsInit) {
      g_w.needsInit = 0;
      g_w.rowY = g_w.y = r.startY;
      g_w.rowX = g_w.x = r.startX;
      g_w.topEmitted = g_w.bottomEmitted = g_w.rowsDone = g_w.column = g_w.bytesInRow = g_w.received = 0;
      g_w.writeIndex = 0;
      for (int i = 0; i < KTR_SIM_RAVV_LINE_CACHE_ROWS; ++i)
        g_w.keys[i] = i;
      g_w.newest = 34;
      g_w.next = 0;
      g_w.newRow = 1;
      // Every image starts the border pattern afresh: a running sequence would make a
      // face's codes depend on how many border bytes the faces before it used.
      KTR_ravvShiftRegister() = kPatternLoad;
    }
    storeCache(in);
    out->start = 1;
    if (g_w.received == r.width * KTR_SIM_RAVV_LINE_CACHE_ROWS)
      g_w.state = 1;
    break;
  case 1:
  case 5: {
    *monitor = g_w.state == 1 ? 2 : 6;
    int& emitted = g_w.state == 1 ? g_w.topEmitted : g_w.bottomEmitted;
    const int limit = (g_w.state == 1 ? r.topRows : r.bottomRows) * r.width;
    if (emitted >= limit) {
      g_w.state = g_w.state == 1 ? 2 : 6;
    } else {
      out->data = borderWord(r);
      out->valid = 1;
      emitted += 8;
    }
    break;
  }
  case 2: {
    *monitor = 3;
    uint64_t word = 0;
    for (int k = 0; k < 8; ++k) {
      int v;
      if (g_w.y < 0 || g_w.x < 0 || g_w.y > (r.rows - 1) * 256 || g_w.x > (r.width - 1) * 256)
        v = r.patternMode ? KTR_nextPatternByte(&KTR_ravvShiftRegister()) : r.padValue;
      else
        v = KTR_sampleRavvBilinear(static_cast<uint32_t>(g_w.y), static_cast<uint32_t>(g_w.x), g_w.cache, r.width,
                                   g_w.keys);
      word |= uint64_t(v & 0xFF) << (8 * k);
      g_w.y += r.stepY;
      g_w.x += r.stepX;
      if (++g_w.column == r.width) {
        g_w.column = 0;
        ++g_w.rowsDone;
        g_w.rowY += r.rowStepY;
        g_w.rowX += r.rowStepX;
        g_w.y = g_w.rowY;
        g_w.x = g_w.rowX;
        g_w.state = g_w.rowsDone == r.rows ? 5 : 3;
        break;
      }
    }
    out->data = word;
    out->valid = 1;
    break;
  }
  case 3: {
    *monitor = 4;
    const int v = (r.rowStepY & 0x3FF) * g_w.rowsDone;
    int need = r.width * (((v + r.startY) >> 8) + 1);
    if (r.stepY >= 0)
      need = r.width * (((v + r.startY + r.width * (r.stepY & 0x3FF)) >> 8) + 1);
    g_w.state = (g_w.received < r.width * r.rows && need >= g_w.received) ? 4 : 2;
    break;
  }
  case 4:
    *monitor = 5;
    loadRow(in, r, 3);
    break;
  case 6:
    *monitor = 7;
    g_w.state = g_w.received != r.width * r.rows ? 7 : 8;
    break;
  case 7:
    *monitor = 8;
    loadRow(in, r, 6);
    break;
  default:
    *monitor = 9;
    g_w.needsInit = 1;
    out->end = 1;
    g_w.state = 0;
    break;
  }
  *wantsInput = (g_w.state == 0 || g_w.state == 4 || g_w.state == 7) ? 1 : 0;
}

namespace {

int codePixel(int i, int w, const KTR_RavvCoderRegisters& r)
{
  const int width = r.width;
  const int size = 3 * width;
  const int s = g_c.s;
  const int centreSlot = (s + 2) % 3, aboveSlot = (s + 1) % 3, belowSlot = s;
  const int a = i + w + width * centreSlot;
  const int last = size - 1;
  const int centre = (a >= 8 && a <= last + 7) ? g_c.ring[static_cast<size_t>(a - 8)] : g_c.ring[static_cast<size_t>(last)];
  auto at = [&](int X) { return g_c.ring[static_cast<size_t>(std::clamp(X - 8, 0, last))]; };
  const int col = i + w;
  auto neighbour = [&](int dir) {
    switch (dir) {
    case 0: return at(col + width * aboveSlot - 1);
    case 1: return at(col + width * aboveSlot);
    case 2: return at(col + width * aboveSlot + 1);
    case 3: return at(a + 1);
    case 4: return at(col + width * belowSlot + 1);
    case 5: return at(col + width * belowSlot);
    case 6: return at(col + width * belowSlot - 1);
    case 7: return at(a - 1);
    default: return g_c.ring[0];
    }
  };
  int code = 0;
  for (int b = 0; b < 4; ++b) {
    const int d = neighbour(r.neighbour[b]) - centre;
    int bit;
    if (d < 0)
      bit = r.polarity != 0 ? 1 : 0;
    else
      bit = (d >= r.threshold && r.polarity == 0) ? 1 : 0;
    code |= bit << (3 - b);
  }
  return code;
}

void storeRing(const KTR_StreamWord& in, const KTR_RavvCoderRegisters& r)
{
  for (int k = 0; k < 8; ++k)
    g_c.ring[static_cast<size_t>(g_c.s * r.width + g_c.w + k)] = static_cast<int32_t>((in.data >> (8 * k)) & 0xFF);
}

void endOfWord(const KTR_RavvCoderRegisters& r)
{
  g_c.w += 8;
  if (g_c.w >= r.width) {
    g_c.w = 0;
    ++g_c.rowsReceived;
    g_c.s = (g_c.s + 1) % 3;
  }
}

void codeBatch(int count, int w, const KTR_RavvCoderRegisters& r)
{
  const int first = w - 8;
  for (int i = 0; i < count; ++i) {
    int code = codePixel(i, w, r);
    const int column = first + i;
    if (column == 0 || column == r.width - 1)
      code = 0;
    g_c.codes[g_c.fill] = code;
    g_c.fill = (g_c.fill + 1) % 16;
  }
}

uint64_t packCodes()
{
  uint64_t word = 0;
  for (int k = 0; k < 16; ++k)
    word |= uint64_t(g_c.codes[k] & 15) << (4 * k);
  return word;
}

} // namespace

void KTR_stepRavvCoder(const KTR_StreamWord& in, KTR_StreamWord* out, int* monitor, const KTR_RavvCoderRegisters& r)
{
  *out = KTR_StreamWord{};
  if (g_c.ring.size() != static_cast<size_t>(3 * r.width))
    g_c.ring.assign(static_cast<size_t>(3 * r.width), 0);
  const int lastWord = r.width - 8;
  switch (g_c.state) {
  case 0:
    *monitor = 1;
    if (in.start)
      g_c.state = r.bypass ? 10 : 1;
    break;
  case 1:
    *monitor = 2;
    if (!in.valid)
      break;
    storeRing(in, r);
    endOfWord(r);
    if (g_c.rowsReceived == 1)
      g_c.state = 2;
    break;
  case 2:
  case 3:
    *monitor = g_c.state == 2 ? 3 : 4;
    if (!in.valid)
      break;
    storeRing(in, r);
    endOfWord(r);
    if (g_c.state == 3) {
      out->valid = 1;
      out->data = 0;
      g_c.state = g_c.rowsReceived == 2 ? 4 : 2;
    } else {
      g_c.state = 3;
    }
    break;
  case 4:
    *monitor = 5;
    if (!in.valid)
      break;
    storeRing(in, r);
    endOfWord(r);
    g_c.state = 5;
    break;
  case 5:
  case 6: {
    *monitor = g_c.state == 5 ? 6 : 7;
    if (!in.valid)
      break;
    const int w = g_c.w;
    storeRing(in, r);
    codeBatch(8, w, r);
    endOfWord(r);
    if (g_c.state == 6) {
      out->valid = 1;
      out->data = packCodes();
      g_c.state = (w + 8 == lastWord) ? 7 : 5;
    } else {
      g_c.state = 6;
    }
    break;
  }
  case 7: {
    *monitor = 8;
    if (!in.valid)
      break;
    const int w = g_c.w;
    storeRing(in, r);
    codeBatch(16, w, r);
    endOfWord(r);
    out->valid = 1;
    out->data = packCodes();
    g_c.state = g_c.rowsReceived == r.rows ? 8 : 4;
    break;
  }
  case 8:
    *monitor = 9;
    out->valid = 1;
    out->data = 0;
    g_c.w += 8;
    if (g_c.w >= r.width / 2) {
      g_c.state = 9;
    }
    break;
  case 9:
    *monitor = 10;
    {
      std::vector<int32_t> ring;
      ring.swap(g_c.ring);
      g_c = CoderState{};
      g_c.ring.swap(ring);
    }
    out->end = 1;
    break;
  case 10:
    *monitor = 11;
    if (!in.valid)
      break;
    out->valid = 1;
    out->data = in.data;
    g_c.produced += 8;
    if (g_c.produced >= r.rows * r.width)
      g_c.state = 9;
    break;
  default:
    g_c.state = 0;
    break;
  }
}

KTR_RavvWarpRegisters KTR_decodeRavvWarpRegisters()
{
  const uint8_t* A = KTR_ravvRegisters().a;
  KTR_RavvWarpRegisters w;
  w.topRows = A[3];
  w.bottomRows = A[2];
  w.rows = A[0];
  w.width = A[1];
  w.stepX = KTR_signExtend(KTR_get16(A + 8), 11);
  w.rowStepX = KTR_signExtend(KTR_get16(A + 10), 11);
  w.stepY = KTR_signExtend(KTR_get16(A + 12), 11);
  w.rowStepY = KTR_signExtend(KTR_get16(A + 14), 11);
  w.startX = KTR_signExtend(KTR_get32(A + 16), 17);
  w.startY = KTR_signExtend(KTR_get32(A + 20), 17);
  w.patternMode = A[5] & 1;
  w.padValue = A[4];
  return w;
}

KTR_RavvCoderRegisters KTR_decodeRavvCoderRegisters()
{
  const uint8_t* B = KTR_ravvRegisters().b;
  KTR_RavvCoderRegisters c;
  c.rows = B[0];
  c.width = B[1];
  c.neighbour[0] = B[7];
  c.neighbour[1] = B[6];
  c.neighbour[2] = B[5];
  c.neighbour[3] = B[4];
  c.bypass = (B[9] >> 1) & 1;
  c.polarity = B[9] & 1;
  c.threshold = B[8];
  return c;
}

std::vector<uint64_t> KTR_runRavv(const uint8_t* source, size_t sourceBytes)
{
  const KTR_RavvWarpRegisters wr = KTR_decodeRavvWarpRegisters();
  const KTR_RavvCoderRegisters cr = KTR_decodeRavvCoderRegisters();
  KTR_check(wr.width > 0 && wr.width % 16 == 0 && wr.rows > 0 && cr.width == 96, "Ravv registers out of range");
  std::vector<uint64_t> coded;
  KTR_RavvInput input;
  size_t readPos = 0;
  bool warpEnded = false, coderEnded = false;
  for (long clocks = 0; !(warpEnded && coderEnded); ++clocks) {
    KTR_check(clocks < 2000000, "Ravv run does not end");
    int wants = 0, monitor = 0;
    KTR_StreamWord warpOut, coderOut;
    KTR_stepRavvWarp(&wants, input, &warpOut, &monitor, wr);
    KTR_stepRavvCoder(warpOut, &coderOut, &monitor, cr);
    if (coderOut.valid)
      coded.push_back(coderOut.data);
    warpEnded = warpEnded || warpOut.end;
    coderEnded = coderEnded || coderOut.end;
    input = KTR_RavvInput{};
    if (wants && !warpEnded) {
      uint64_t word = 0;
      for (int k = 0; k < 8; ++k)
        if (readPos + static_cast<size_t>(k) < sourceBytes)
          word |= uint64_t(source[readPos + static_cast<size_t>(k)]) << (8 * k);
      readPos += 8;
      input.data = word;
      input.valid = 1;
    }
  }
  return coded;
}
