/*
 * Takes an image in pixel by pixel, packs it into data memory while counting a 128-bin histogram,
 * then reads it back with stretched contrast. Both halves are clocked functions: each call does
 * one step and keeps its place in g_rx or g_st. They meet only in the caller's histogram and data
 * memory, so the whole image has to be received before the read-out starts and derives its
 * cut-offs from the histogram.
 */
#include "facematch/simulator/SculpInput.h"

#include "facematch/simulator/KTR_Common.h"

namespace {

struct ReceiveState {
  bool running = false;
  uint32_t x = 0, y = 0, cols = 0, rows = 0;
  uint32_t hx0 = 0, hw = 0, hy0 = 0, hh = 0;
};

// The defaults pass 7-bit values through unchanged, as a scale of 256 followed by the shift by 8
// is a factor of one.
struct StretchState {
  int lo = 0, hi = 127, scale = 256;
  uint32_t readPointer = 0, writePointer = 0, x = 0, y = 0;
  bool running = false;
  int previousStart = 0, clock = 0;
};

ReceiveState g_rx;
StretchState g_st;

using R = KTR_SculpImageRegisters;

} // namespace

void KTR_ioSculpBlock(KTR_StateIO& io)
{
  io.value(g_rx);
  io.value(g_st);
}

void KTR_resetSculpBlock()
{
  g_rx = ReceiveState{};
  g_st = StretchState{};
}

void KTR_sculpStretchParameters(int* lo, int* hi, int* scale)
{
  *lo = g_st.lo;
  *hi = g_st.hi;
  *scale = g_st.scale;
}

void KTR_receiveSculpPixel(uint8_t pixel, KTR_SculpStatus* status, const KTR_SculpImageRegisters& r,
                           uint32_t* histogram, uint32_t* dataMemory, int dataWords)
{
  const uint32_t W = r.word[R::width], H = r.word[R::height];
  const uint32_t rot = r.word[R::rotation] & 3;
  int first = 0;
  // The first pixel latches the geometry, but W, H and rot are read afresh on each call, so the
  // registers must not change until the image ends.
  if (!g_rx.running) {
    g_rx.running = true;
    g_rx.x = g_rx.y = 0;
    first = 1;
    const uint32_t hX = r.word[R::histX], hY = r.word[R::histY], hW = r.word[R::histWidth], hH = r.word[R::histHeight];
    if (rot == 1) {
      g_rx.cols = H; g_rx.rows = W;
      // The stored column is W - 1 - y here, so the window is mirrored: W 128, hX 10 and hW 20
      // give hy0 98, and incoming rows 98 to 117 land in columns 29 to 10.
      g_rx.hx0 = hY; g_rx.hw = hH; g_rx.hy0 = W - hX - hW; g_rx.hh = hW;
    } else if (rot == 2) {
      g_rx.cols = H; g_rx.rows = W;
      g_rx.hx0 = H - hY - hH; g_rx.hw = hH; g_rx.hy0 = hX; g_rx.hh = hW;
    } else {
      g_rx.cols = W; g_rx.rows = H;
      g_rx.hx0 = hX; g_rx.hw = hW; g_rx.hy0 = hY; g_rx.hh = hH;
    }
  }
  const uint32_t x = g_rx.x, y = g_rx.y;
  uint32_t index;
  if (rot == 1)
    index = W * (x + 1) - y - 1;
  else if (rot == 2)
    index = (H - x - 1) * W + y;
  else
    index = W * y + x;
  if (x >= g_rx.hx0 && x < g_rx.hx0 + g_rx.hw && y >= g_rx.hy0 && y < g_rx.hy0 + g_rx.hh)
    ++histogram[pixel >> 1];
  const uint32_t word = (r.word[R::imageBase] + index / 4) % static_cast<uint32_t>(dataWords);
  const int shift = 8 * static_cast<int>(index % 4);
  dataMemory[word] = (dataMemory[word] & ~(0xFFu << shift)) | (uint32_t(pixel) << shift);
  if (++g_rx.x == g_rx.cols) {
    g_rx.x = 0;
    ++g_rx.y;
  }
  int end = 0;
  if (g_rx.y == g_rx.rows) {
    g_rx.running = false;
    end = 1;
  }
  status->imageEnd = end;
  status->flags = 2 * first + (g_rx.running ? 1 : 0);
  status->done = end;
}

void KTR_readSculpStretched(int start, KTR_SculpOutput* out, const KTR_SculpImageRegisters& r,
                            uint32_t* histogram, uint32_t* dataMemory, int dataWords, int skipStatistics)
{
  const uint32_t dw = static_cast<uint32_t>(dataWords);
  int startedNow = 0;
  out->valid = 0;
  out->end = 0;
  // Only a rising start while idle begins a read-out; holding start at 1 continues it and cannot
  // restart it.
  if (start == 1 && g_st.previousStart == 0 && !g_st.running) {
    g_st.lo = 0;
    g_st.hi = 127;
    if (!skipStatistics) {
      const uint64_t pixels = uint64_t(r.word[R::histWidth]) * r.word[R::histHeight];
      const uint64_t lowTarget = uint64_t(r.word[R::lowCut]) * pixels;
      const uint64_t highTarget = uint64_t(100 - static_cast<int64_t>(r.word[R::highCut])) * pixels;
      uint64_t sum = 0;
      bool loFound = false, hiFound = false;
      // Sums are scaled by 100 to compare percentages without dividing. The bin that sets lo may
      // not also set hi: with all 100 window pixels in bin 50 and both cuts at 5, lo is 50 and hi
      // 51.
      for (int bin = 0; bin < 128; ++bin) {
        sum += uint64_t(histogram[bin]) * 100;
        bool justFound = false;
        if (!loFound && sum >= lowTarget) {
          g_st.lo = bin;
          loFound = true;
          justFound = true;
        }
        if (!justFound && !hiFound && sum > highTarget) {
          g_st.hi = bin;
          hiFound = true;
        }
      }
    }
    // 15-step restoring division of 127 x 256 by the cut-off span.
    if (g_st.hi > g_st.lo) {
      // 32512 fits in 15 bits, so fifteen steps give the whole quotient: lo 20 and hi 84 give 508,
      // and a value of 52 later becomes 32 * 508 >> 8 = 63.
      const uint32_t d = static_cast<uint32_t>(g_st.hi - g_st.lo);
      uint32_t q = 0, rem = 0;
      for (int bit = 14; bit >= 0; --bit) {
        rem = (rem << 1) | ((32512u >> bit) & 1);
        q <<= 1;
        if (rem >= d) {
          rem -= d;
          q |= 1;
        }
      }
      g_st.scale = static_cast<int>(q);
    } else {
      // With hi not above lo, the scale is multiplied by nothing but zero, so its size never
      // reaches a pixel.
      g_st.scale = 32767;
    }
    g_st.readPointer = r.word[R::imageBase];
    g_st.writePointer = r.word[R::stretchBase];
    g_st.x = g_st.y = 0;
    g_st.running = true;
    startedNow = 1;
  }
  g_st.previousStart = start;
  g_st.clock ^= 1;

  if (g_st.running) {
    const uint32_t w0 = dataMemory[g_st.readPointer % dw], w1 = dataMemory[(g_st.readPointer + 1) % dw];
    g_st.readPointer += 2;
    uint32_t s[2] = {0, 0};
    for (int i = 0; i < 8; ++i) {
      const uint32_t v = ((i < 4 ? w0 : w1) >> (8 * (i % 4))) & 0xFF;
      const int u = static_cast<int>(v >> 1);
      int o;
      if (u < g_st.lo)
        o = 0;
      else if (u > g_st.hi)
        o = 127;
      else
        o = ((u - g_st.lo) * g_st.scale) >> 8;
      s[i / 4] |= uint32_t(o & 0xFF) << (8 * (i % 4));
    }
    const uint32_t W = r.word[R::width], H = r.word[R::height];
    const uint32_t ox = r.word[R::outX], oy = r.word[R::outY];
    // x is the first of eight pixels, so groups are kept or dropped whole: outX 8 with outWidth 16
    // keeps the groups at 8 and 16.
    if (g_st.x >= ox && g_st.x < ox + r.word[R::outWidth] && g_st.y >= oy && g_st.y < oy + r.word[R::outHeight]) {
      dataMemory[g_st.writePointer % dw] = s[0];
      dataMemory[(g_st.writePointer + 1) % dw] = s[1];
      g_st.writePointer += 2;
    }
    if (r.word[R::emitStretched] == 0)
      out->data = uint64_t(w1) << 32 | w0;
    else
      out->data = uint64_t((s[1] << 1) & 0xFEFEFEFEu) << 32 | ((s[0] << 1) & 0xFEFEFEFEu);
    out->valid = 1;
    g_st.x += 8;
    if (g_st.x >= W) {
      g_st.x = 0;
      ++g_st.y;
    }
    if (g_st.y >= H) {
      for (int b = 0; b < 128; ++b)
        histogram[b] = 0;
      // Raw image words outside the stretched window are overwritten as well, so another read-out
      // needs the pixels received again.
      const uint32_t lo = r.word[R::stretchBase];
      const uint32_t hi = lo + ((r.word[R::outWidth] + 3) / 4) * r.word[R::outHeight];
      for (uint32_t i = 0; i < dw; ++i)
        if (i < lo || i >= hi)
          dataMemory[i] = 0x81818181u;
      g_st.running = false;
      out->end = 1;
    }
  }
  out->flags = g_st.clock << 2 | 2 * startedNow | (g_st.running ? 1 : 0);
}
