#include "facematch/simulator/StageDrivers.h"

#include "facematch/simulator/BrownSculp.h"
#include "facematch/simulator/ConfigTables.h"
#include "facematch/simulator/Grayl.h"
#include "facematch/simulator/ModelLayout.h"
#include "facematch/simulator/PatchTable.h"
#include "facematch/simulator/SculpInput.h"
#include "facematch/simulator/SimulatorState.h"

#include <algorithm>

namespace {

uint32_t g_dataMemory[KTR_SIM_BROWNSCULP_DATA_WORD_SIZE];
uint32_t g_histogram[128];
int g_group = 0, g_memberOffset = 0;
std::vector<uint64_t> g_networkOutput;

} // namespace

uint32_t* KTR_brownSculpDataMemory() { return g_dataMemory; }

int KTR_runSculpInputStage()
{
  auto& s = KTR_state();
  const uint8_t* rec = KTR_brownSculpRegisters().sculpInput;
  KTR_SculpImageRegisters r;
  const uint16_t h2 = KTR_get16(rec + 2), h18 = KTR_get16(rec + 18);
  r.word[KTR_SculpImageRegisters::rotation] = (h2 >> 14) & 3;
  r.word[KTR_SculpImageRegisters::stretchBase] = h2 & 0x1FFF;
  r.word[KTR_SculpImageRegisters::width] = rec[1];
  r.word[KTR_SculpImageRegisters::height] = rec[0];
  r.word[KTR_SculpImageRegisters::outX] = rec[7];
  r.word[KTR_SculpImageRegisters::outY] = rec[6];
  r.word[KTR_SculpImageRegisters::outWidth] = rec[5];
  r.word[KTR_SculpImageRegisters::outHeight] = rec[4];
  r.word[KTR_SculpImageRegisters::histX] = rec[11];
  r.word[KTR_SculpImageRegisters::histY] = rec[10];
  r.word[KTR_SculpImageRegisters::histWidth] = rec[9];
  r.word[KTR_SculpImageRegisters::histHeight] = rec[8];
  r.word[KTR_SculpImageRegisters::highCut] = rec[13];
  r.word[KTR_SculpImageRegisters::lowCut] = rec[12];
  r.word[KTR_SculpImageRegisters::imageBase] = h18 & 0x1FFF;
  r.word[KTR_SculpImageRegisters::emitStretched] = rec[16] & 1;

  // Run driver: clear the histogram, pad the output window, feed every pixel, read out.
  std::fill(std::begin(g_histogram), std::end(g_histogram), 0u);
  const uint32_t ow = r.word[KTR_SculpImageRegisters::outWidth], oh = r.word[KTR_SculpImageRegisters::outHeight];
  for (uint32_t i = 0; i < ((ow + 3) / 4) * oh; ++i)
    g_dataMemory[(r.word[KTR_SculpImageRegisters::stretchBase] + i) % KTR_SIM_BROWNSCULP_DATA_WORD_SIZE] = 0x81818181u;
  KTR_resetSculpBlock();
  const int width = s.inputImageSize & 0xFF, height = s.inputImageSize >> 8;
  KTR_check(width == static_cast<int>(r.word[KTR_SculpImageRegisters::width]) &&
                height == static_cast<int>(r.word[KTR_SculpImageRegisters::height]),
            "input image size differs from the Sculp registers");
  KTR_SculpStatus status;
  for (int i = 0; i < width * height; ++i)
    KTR_receiveSculpPixel(s.inputImage[static_cast<size_t>(i)], &status, r, g_histogram, g_dataMemory,
                          KTR_SIM_BROWNSCULP_DATA_WORD_SIZE);
  std::vector<uint64_t> list;
  KTR_SculpOutput out;
  for (int call = 0; call < height * ((width + 7) / 8); ++call) {
    KTR_readSculpStretched(1, &out, r, g_histogram, g_dataMemory, KTR_SIM_BROWNSCULP_DATA_WORD_SIZE, 0);
    if (out.valid && list.size() < 4096)
      list.push_back(out.data);
  }
  KTR_readSculpStretched(0, &out, r, g_histogram, g_dataMemory, KTR_SIM_BROWNSCULP_DATA_WORD_SIZE, 0);
  const int m = (rec[0] * rec[1]) / 8;
  KTR_check(static_cast<int>(list.size()) >= m, "Sculp output shorter than the image");
  for (int i = 0; i < m; ++i)
    KTR_xdpsmWrite(&s.sculpOut, list[static_cast<size_t>(i)]);
  return m;
}

void KTR_resetBrownSculpStage()
{
  g_group = 0;
  g_memberOffset = 0;
}

int KTR_runBrownSculpStage()
{
  auto& s = KTR_state();
  const KTR_BrownSculpRegisters& regs = KTR_brownSculpRegisters();
  KTR_BrownSculpConfig c;
  c.network = KTR_brownSculpNetwork().data();
  c.data = g_dataMemory;
  c.table = KTR_brownSculpNonlinear().data();
  c.base = regs.networkBase;
  c.stepLimit = regs.stepLimit;
  c.lastRead = regs.scheduleQ & 1;
  std::copy(regs.members, regs.members + 16, c.groups.members);
  std::copy(regs.groupSizes, regs.groupSizes + 4, c.groups.sizes);
  c.groups.count = std::min<int>(regs.groupCount, 4);
  KTR_check(c.groups.count > 0, "BrownSculp schedule without groups");
  if (g_group == 0) {
    KTR_resetBrownSculp();
    g_networkOutput = KTR_runBrownSculp(c);
  }
  // The words of group g follow those of the earlier groups in the read-out order.
  size_t start = 0;
  int member = 0;
  auto layerWords = [&](int layer) {
    const uint32_t* net = c.network;
    const int link = static_cast<int>(net[(c.base + 2 + layer) % KTR_SIM_BROWNSCULP_NETWORK_WORD_SIZE] & 0x1FFF);
    const KTR_BrownSculpLayer l = KTR_decodeBrownSculpLayer(net + (c.base + link) % KTR_SIM_BROWNSCULP_NETWORK_WORD_SIZE);
    const KTR_BrownSculpGeometry geo = KTR_computeBrownSculpGeometry(l);
    return static_cast<size_t>((geo.y.count * geo.wordsPerRow + 1) / 2);
  };
  for (int grp = 0; grp < g_group; ++grp)
    for (int i = 0; i < c.groups.sizes[grp]; ++i)
      start += layerWords(c.groups.members[member++ % 16] & 31);
  int written = 0;
  for (int i = 0; i < c.groups.sizes[g_group]; ++i) {
    const size_t n = layerWords(c.groups.members[(g_memberOffset + i) % 16] & 31);
    for (size_t k = 0; k < n && start + k < g_networkOutput.size(); ++k, ++written)
      KTR_xdpsmWrite(&s.brownOut, g_networkOutput[start + k]);
    start += n;
  }
  g_memberOffset += c.groups.sizes[g_group];
  if (++g_group >= c.groups.count) {
    g_group = 0;
    g_memberOffset = 0;
  }
  return written;
}
