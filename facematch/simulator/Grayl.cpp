// The receiver, calculation cores and transmitter of the block are folded into one pass
// per patch: the sums are the same exact integer sums, in a cache-friendly order.
#include "facematch/simulator/Grayl.h"

#include "facematch/simulator/ConfigTables.h"
#include "facematch/simulator/KTR_Common.h"
#include "facematch/simulator/SimulatorState.h"

#include <vector>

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

namespace {

int permute(int nibble, int code)
{
  int out = 0;
  for (int b = 0; b < 4; ++b)
    if ((nibble >> b) & 1)
      out |= 1 << ((code >> (2 * b)) & 3);
  return out;
}

} // namespace

void KTR_runGrayl(KTR_XdpTransferBuffer* in, KTR_XdpTransferBuffer* out)
{
  const KTR_GraylRegisters& regs = KTR_graylRegisters();
  const int mode = regs.word[2] & 1;
  const int g10 = regs.word[3] & 0xFFFF, g1000 = (regs.word[3] >> 16) & 0xFFFF;
  const int N = static_cast<int>(regs.word[4]);
  uint8_t& current = KTR_graylCurrentPatch();
  const int patch = current;
  const uint64_t oddMask = uint64_t(regs.word[7]) << 32 | regs.word[6];
  const int odd = patch < 64 ? static_cast<int>((oddMask >> patch) & 1) : 0;
  const KTR_GraylPatchGeometry g = KTR_decodeGraylPatch(KTR_graylPatchRegisters()[patch & 63], mode, regs.word[1] & 1);

  const int inWords = KTR_graylInputWords(g, mode, g10, g1000);
  const int outWords = KTR_graylOutputWords(g, mode, g10, g1000);
  KTR_check(inWords < static_cast<int>(KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL), "fromAddress < KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL");
  KTR_check(outWords < static_cast<int>(KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL), "toAddress < KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL");
  KTR_check(g.K > 0 && g.K <= 10 * g.G && g.Wp > 0 && g.Hp > 0 && g.A > 0 && g.B > 0, "Grayl patch registers out of range");
  std::vector<uint64_t> input(static_cast<size_t>(inWords));
  KTR_xdpsmReadBuffer(in, inWords, input.data());
  size_t pos = 0;

  // Area: code pixels row by row (subsampled rows and columns dropped), permuted.
  const int wordsPerRow = (g.AW + 15) / 16;
  std::vector<int> area(static_cast<size_t>(g.AH * g.AW));
  for (int y = 0; y < g.AH; ++y) {
    for (int x = 0; x < g.AW; ++x) {
      const uint64_t w = input[pos + static_cast<size_t>(y * wordsPerRow + x / 16)];
      area[static_cast<size_t>(y * g.AW + x)] = permute(static_cast<int>((w >> (4 * (x % 16))) & 15), g.permutation);
    }
  }
  pos += static_cast<size_t>(g.AH * wordsPerRow);
  const int positionsPerRow = 4 * g.A;
  const int positions = positionsPerRow * g.B;
  // D values per position and vector component.
  std::vector<int32_t> D(static_cast<size_t>(positions * g.K));
  for (int grp = 0; grp < g.G; ++grp) {
    int32_t mean[10];
    for (int k = 0; k < 5; ++k) {
      const uint64_t w = input[pos + static_cast<size_t>(k)];
      mean[2 * k] = KTR_signExtend(static_cast<uint32_t>(w & 0xFFFFF), 20);
      mean[2 * k + 1] = KTR_signExtend(static_cast<uint32_t>((w >> 32) & 0xFFFFF), 20);
    }
    pos += 5;
    const uint64_t* eigen = input.data() + pos;
    pos += static_cast<size_t>(g.Wp * g.Hp);
    const int count = std::min(10, g.K - 10 * grp);
    for (int b = 0; b < g.B; ++b) {
      for (int j = 0; j < positionsPerRow; ++j) {
        int32_t acc[10] = {};
        for (int y = 0; y < g.Hp; ++y) {
          const int* row = area.data() + static_cast<size_t>(((y + b) << g.sy) * g.AW);
          for (int x = 0; x < g.Wp; ++x) {
            const int P = row[(x << g.sx) + j];
            if (!P)
              continue;
            const uint64_t w = eigen[y * g.Wp + x];
            for (int i = 0; i < 10; ++i)
              acc[i] += KTR_getCode(w, i) * P;
          }
        }
        for (int i = 0; i < count; ++i)
          D[static_cast<size_t>((b * positionsPerRow + j) * g.K + 10 * grp + i)] = acc[i] - mean[i];
      }
    }
  }

  std::vector<uint64_t> output;
  output.reserve(static_cast<size_t>(outWords));
  if (mode == 0) {
    for (int grp = 0; grp < g.G; ++grp)
      for (int i = 0; i < 10; ++i) {
        const int n = 10 * grp + i;
        const int32_t d0 = n < g.K ? D[static_cast<size_t>(0 * g.K + n)] : 0;
        const int32_t d1 = n < g.K ? D[static_cast<size_t>(1 * g.K + n)] : 0;
        output.push_back(uint64_t(static_cast<uint32_t>(d1)) << 32 | static_cast<uint32_t>(d0));
      }
  } else {
    std::vector<int32_t> q(D.size());
    for (size_t i = 0; i < D.size(); ++i)
      q[i] = KTR_quantiseSymmetric(D[i], g.projectionShift, 6);
    const uint64_t* registers = input.data() + pos;
    for (int outer = 0; outer < g1000; ++outer) {
      for (int rg = 0; rg < g10; ++rg) {
        const uint64_t* vec = registers + static_cast<size_t>((outer * g10 + rg) * g.K);
        int32_t r[10][64];
        for (int n = 0; n < g.K; ++n)
          for (int k = 0; k < 10; ++k)
            r[k][n] = KTR_getCode(vec[n], k);
        for (int b = 0; b < g.B; ++b) {
          for (int a = 0; a < g.A; ++a) {
            int32_t corr[4][10];
            for (int j = 0; j < 4; ++j) {
              const int32_t* qj = q.data() + static_cast<size_t>((b * positionsPerRow + 4 * a + j) * g.K);
              for (int k = 0; k < 10; ++k) {
                int32_t s = 0;
                for (int n = 0; n < g.K; ++n)
                  s += r[k][n] * qj[n];
                corr[j][k] = s;
              }
            }
            const bool first = a == 0, last = a == g.A - 1;
            const bool oddCase = g.sx == 0 && odd == 1;
            for (int k = 0; k < 10; ++k) {
              if (first && oddCase)
                corr[0][k] = 0;
              if (last && g.edge == 0)
                corr[1][k] = corr[2][k] = 0;
              if (last && (g.edge == 0 || !oddCase))
                corr[3][k] = 0;
            }
            for (int pair = 0; pair < 5; ++pair) {
              uint64_t w = 0;
              for (int j = 0; j < 4; ++j) {
                w |= uint64_t(uint8_t(KTR_quantiseSymmetric(corr[j][2 * pair], g.correlationShift, 8))) << (8 * j);
                w |= uint64_t(uint8_t(KTR_quantiseSymmetric(corr[j][2 * pair + 1], g.correlationShift, 8))) << (8 * (4 + j));
              }
              output.push_back(w);
            }
          }
        }
      }
    }
    for (int b = 0; b < g.B; ++b)
      for (int a = 0; a < g.A; ++a) {
        uint64_t w = 0;
        for (int j = 0; j < 4; ++j) {
          const int32_t* qj = q.data() + static_cast<size_t>((b * positionsPerRow + 4 * a + j) * g.K);
          int32_t s = 0;
          for (int n = 0; n < g.K; ++n)
            s += qj[n] * qj[n];
          w |= uint64_t(uint16_t(KTR_quantiseSymmetric(s, g.squareShift, 16))) << (16 * j);
        }
        output.push_back(w);
      }
  }
  KTR_check(static_cast<int>(output.size()) == outWords, "Grayl output size");
  KTR_xdpsmWriteBuffer(out, outWords, output.data());
  current = static_cast<uint8_t>(patch + 1 >= N ? 0 : patch + 1);
}
