/*
 * Runs the blocks of the pipeline in software and carries their words through the transfer buffers
 * to the next memory. The Sculp stage leaves the source layer in g_dataMemory, which the
 * BrownSculp stage then reads, so it must run first for each face. The Ravv stage writes the coded
 * face to work memory 1, from which KTR_feedPatch cuts one patch per call. Feeding and reading
 * back count patches separately, and both rely on the register copy taken by KTR_resetPatchFeeder.
 */
#include "facematch/simulator/StageDrivers.h"

#include "facematch/simulator/BlockPorts.h"
#include "facematch/simulator/BrownSculp.h"
#include "facematch/simulator/ConfigTables.h"
#include "facematch/simulator/Grayl.h"
#include "facematch/simulator/ModelLayout.h"
#include "facematch/simulator/PatchTable.h"
#include "facematch/simulator/Ravv.h"
#include "facematch/simulator/SculpInput.h"
#include "facematch/simulator/SimulatorState.h"

#include <algorithm>
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "external RAM words are copied in memory order");

namespace {

uint32_t g_dataMemory[KTR_SIM_BROWNSCULP_DATA_WORD_SIZE];
uint32_t g_histogram[128];
// Position in the group schedule; g_networkOutput holds the whole network result from the call for
// group 0 until the last group has been handed out.
int g_group = 0, g_memberOffset = 0;
std::vector<uint64_t> g_networkOutput;

} // namespace

uint32_t* KTR_brownSculpDataMemory() { return g_dataMemory; }

int KTR_runSculpInputStage()
{
  auto& s = KTR_state();
  const uint8_t* rec = KTR_brownSculpRegisters().sculpInput;
  KTR_SculpImageRegisters r;
  // The top two bits select the rotation and the low 13 a word address: 0x4100 means rotation 1
  // and base 0x100. The record stores each height or y before its width or x.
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
  // Covers the inside of the output window, which the frame written at the end of the read-out
  // skips; words the stretch does not write stay at -127.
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
  // The image has ended by now, so this call emits nothing and lowers start for the next rising
  // edge.
  KTR_readSculpStretched(0, &out, r, g_histogram, g_dataMemory, KTR_SIM_BROWNSCULP_DATA_WORD_SIZE, 0);
  // Only whole words of the image are passed on: 64 by 64 pixels give 512.
  const int m = (rec[0] * rec[1]) / 8;
  KTR_check(static_cast<int>(list.size()) >= m, "Sculp output shorter than the image");
  for (int i = 0; i < m; ++i)
    KTR_xdpsmWrite(&s.sculpOut, list[static_cast<size_t>(i)]);
  s.sculpWordsPassed += static_cast<uint64_t>(m);
  return m;
}

void KTR_ioBrownSculpStage(KTR_StateIO& io)
{
  io.io(g_dataMemory, sizeof g_dataMemory);
  io.io(g_histogram, sizeof g_histogram);
  io.value(g_group);
  io.value(g_memberOffset);
  io.vector(g_networkOutput);
}

void KTR_resetBrownSculpStage()
{
  g_group = 0;
  g_memberOffset = 0;
}

// The network runs only when the group counter is 0; later calls serve the next group from the
// stored output, so registers and schedule must stay the same until the last group.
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
    // Two layer words share one output word, with an odd total rounded up: 5 rows of 3 words take
    // 8.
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
  s.brownWordsPassed += static_cast<uint64_t>(written);
  g_memberOffset += c.groups.sizes[g_group];
  // After the last group the counter wraps, so the next call computes the network anew.
  if (++g_group >= c.groups.count) {
    g_group = 0;
    g_memberOffset = 0;
  }
  return written;
}

namespace {

// Takes a value already relative to the device base, where KTR_exramPlace would subtract the base
// itself.
uint8_t* exramAtValue(uint32_t value) { return KTR_state().exram.data() + (value & 0x3FFFFFu); }

// Ravv runs repeat for the same face; its output and the blocks' state after it are kept
// with every input the run reads, and replayed only when all of them are identical.
struct RavvMemo {
  bool valid = false;
  std::vector<uint8_t> key, after;
  std::vector<uint64_t> coded;
};
RavvMemo g_ravvMemo;
constexpr bool kReplayRavv = true;

} // namespace

void KTR_runSculpStageToSlot()
{
  auto& s = KTR_state();
  const int m = KTR_runSculpInputStage();
  const uint32_t bytes = KTR_alignmentSlotBytes();
  KTR_check(static_cast<uint32_t>(m) * 8 <= bytes, "Sculp output larger than the alignment slot");
  uint8_t* dst = exramAtValue(KTR_alignmentSlotWorkBuffer());
  for (int i = 0; i < m; ++i)
    KTR_put64(dst + 8 * i, KTR_xdpsmRead(&s.sculpOut));
}

void KTR_runBrownSculpStageToWork0()
{
  auto& s = KTR_state();
  const int n = KTR_runBrownSculpStage();
  KTR_check(n * 8 <= KTR_WORK0_BYTES, "response maps larger than work memory 0");
  for (int i = 0; i < n; ++i)
    KTR_put64(s.work0.data() + 8 * i, KTR_xdpsmRead(&s.brownOut));
}

void KTR_runRavvStage(uint32_t workBuffer)
{
  auto& s = KTR_state();
  const uint8_t* source = exramAtValue(workBuffer);
  const size_t bytes = KTR_alignmentSlotBytes();
  KTR_check((workBuffer & 0x3FFFFFu) + bytes <= KTR_SIM_EXRAM_BYTE_SIZE, "work buffer outside external RAM");
  const KTR_RavvRegisters& regs = KTR_ravvRegisters();
  std::vector<uint8_t> key(source, source + bytes);
  key.insert(key.end(), regs.a, regs.a + sizeof regs.a);
  key.insert(key.end(), regs.b, regs.b + sizeof regs.b);
  // The state has to be taken before the run, since it is one of the inputs that decide whether
  // the stored result fits.
  KTR_saveRavvState(key);
  std::vector<uint64_t> coded;
  if (kReplayRavv && g_ravvMemo.valid && g_ravvMemo.key == key) {
    coded = g_ravvMemo.coded;
    const uint8_t* p = g_ravvMemo.after.data();
    // The run is skipped, so its effect on the state has to be put back too, or the next key would
    // be built from the wrong state.
    KTR_restoreRavvState(p);
  } else {
    coded = KTR_runRavv(source, bytes);
    g_ravvMemo.key.swap(key);
    g_ravvMemo.coded = coded;
    g_ravvMemo.after.clear();
    KTR_saveRavvState(g_ravvMemo.after);
    g_ravvMemo.valid = true;
  }
  // Sixteen 4-bit pixels make a word: a 64 by 64 face takes 256. Work memory 1 has room for 774
  // words from the offset on.
  const size_t words = static_cast<size_t>(regs.b[0]) * regs.b[1] / 16;
  KTR_check(coded.size() >= words && KTR_CODED_IMAGE_OFFSET + 8 * words <= KTR_WORK1_BYTES,
            "coded face shorter than the face");
  for (size_t i = 0; i < words; ++i)
    KTR_put64(s.work1.data() + KTR_CODED_IMAGE_OFFSET + 8 * i, coded[i]);
}

void KTR_resetPatchFeeder()
{
  auto& s = KTR_state();
  s.feederCount = s.readBackCount = 0;
  // A copy, so that both feeder and read-back keep this run's mode and addresses when s.registers
  // is written meanwhile.
  s.feederRegisters = s.registers;
}

// Queues the patch's pixels in graylIn first and its vector blocks after them; patches go strictly
// in the order of feederCount.
void KTR_feedPatch()
{
  auto& s = KTR_state();
  const int n = s.feederCount;
  const KTR_SculpRegisterFile& reg = s.feederRegisters;
  const int mode = reg.bytes[KTR_REG_MODE] & 1;
  const KTR_PatchTableView& v = s.patchView;
  int x = s.stagePatchX[n], y = s.stagePatchY[n];
  // An even start makes each word begin on a whole byte; 5 becomes 4 and -3 becomes -4.
  if (x & 1)
    x -= 1;
  const int A = mode == 1 ? v.searchWidth(n) : 1;
  const int shift = (v.record(n)[10] >> 2) & 1;
  // The search width is padded to a multiple of 4, each added position costing a step of 1 or 2
  // pixels: window 40, A 5 and shift 1 give 40 + 3 * 2 = 46, hence 3 words.
  const int L = (v.windowWidth(n) + ((A + 3) / 4 * 4 - A) * (1 << shift)) % 256;
  const int words = (L + 15) / 16;
  const int rowBytes = (reg.bytes[KTR_REG_FACE_WIDTH] + 1) / 2;
  static std::vector<uint64_t> area;
  area.clear();
  for (int r = y; r < y + v.windowHeight(n); ++r)
    for (int j = 0; j < words; ++j) {
      // x is even, so the sixteen code pixels of a word are eight whole bytes, low nibble
      // first: the word is those bytes in little-endian order.
      const long first = static_cast<long>(KTR_CODED_IMAGE_OFFSET) + long(r) * rowBytes + ((x + 16 * j) >> 1);
      if (x + 16 * j >= 0 && first >= 0 && first + 8 <= static_cast<long>(KTR_WORK1_BYTES)) {
        area.push_back(KTR_get64(s.work1.data() + first));
        continue;
      }
      uint64_t w = 0;
      // Columns before the face are read pixel by pixel: column -1 is the high nibble of the byte
      // before the row, and each byte is checked against the memory's bounds.
      for (int i = 0; i < 16; ++i) {
        const long col = x + 16 * j + i;
        const long byte = static_cast<long>(KTR_CODED_IMAGE_OFFSET) + long(r) * rowBytes + (col >> 1);
        KTR_check(byte >= 0 && byte < KTR_WORK1_BYTES, "patch outside work memory 1");
        const uint8_t b = s.work1[static_cast<size_t>(byte)];
        w |= uint64_t((col & 1) ? (b >> 4) : (b & 15)) << (4 * i);
      }
      area.push_back(w);
    }
  KTR_xdpsmWriteBuffer(&s.graylIn, static_cast<int>(area.size()), area.data());

  // The vector stream's address list (block 1's descriptor) and block list (block 2's).
  const int listEntry = mode ? KTR_Model::kBlock1Similarity : KTR_Model::kBlock1Extraction;
  const int blockEntry = mode ? KTR_Model::kBlock2Similarity : KTR_Model::kBlock2Extraction;
  const uint32_t listBytes = KTR_modelHeader(mode ? KTR_Model::kBlock1SimilaritySize : KTR_Model::kBlock1ExtractionSize);
  const uint32_t blockBytes = KTR_modelHeader(mode ? KTR_Model::kBlock2SimilaritySize : KTR_Model::kBlock2ExtractionSize);
  KTR_check(uint64_t(KTR_modelHeader(listEntry)) + listBytes <= KTR_Model::kModelImageSize &&
                uint64_t(KTR_modelHeader(blockEntry)) + blockBytes <= KTR_Model::kModelImageSize,
            "vector stream lists outside the model image");
  const uint8_t* list = KTR_modelSection(listEntry);
  const uint8_t* blocks = KTR_modelSection(blockEntry);
  const uint32_t listCount = listBytes / 8, blockCount = blockBytes / 16;
  uint32_t li = 2, bi = 2;
  // Patches take a varying number of records, so patch n is found by walking past the earlier
  // ones. The block list has a header record per patch, the address list does not: after patches
  // of 3 and 2 blocks, bi is 9 and li 7.
  for (int m = 0; m < n; ++m) {
    KTR_check(bi < blockCount, "block list shorter than the patches");
    const uint32_t k = KTR_get16(blocks + 16 * bi + 14);
    bi += 1 + k;
    li += k;
  }
  KTR_check(bi < blockCount, "block list shorter than the patches");
  const uint32_t k = KTR_get16(blocks + 16 * bi + 14);
  ++bi;
  const uint32_t modelDevice = KTR_deviceValue(reg.word(KTR_REG_MODEL_IMAGE));
  const uint32_t vectorsDevice = modelDevice + KTR_modelHeader(KTR_Model::kVectors);
  const uint32_t vectorsEnd = modelDevice + KTR_Model::kModelImageSize;
  // List addresses are relative to the device base, so the limits are made relative too. The codes
  // region ends where the scores begin, so the scores must lie above the table.
  const uint32_t codesDevice = KTR_deviceValue(reg.word(KTR_REG_REGISTERED_TABLE)) + KTR_REGISTERED_CODES_OFFSET;
  const uint32_t codesEnd = KTR_deviceValue(reg.word(KTR_REG_SCORES));
  for (uint32_t e = 0; e < k; ++e, ++bi, ++li) {
    KTR_check(bi < blockCount && li < listCount, "vector stream lists shorter than the patches");
    const uint8_t* b = blocks + 16 * bi;
    const uint32_t first = KTR_get32(b);
    // The low half counts groups of four words and the high half the rest: 0x00020003 means 3 * 4
    // + 2 = 14 words.
    const uint32_t count = (first & 0xFFFF) * 4 + (first >> 16);
    const bool registered = KTR_get16(b + 10) != 0 && mode == 1;
    const uint32_t address = KTR_get32(list + 8 * li);
    const uint32_t lo = registered ? codesDevice : vectorsDevice, hi = registered ? codesEnd : vectorsEnd;
    KTR_check(address >= lo && uint64_t(address) + 8ull * count <= hi, "vector block outside its region");
    const uint8_t* src = exramAtValue(address);
    KTR_check(static_cast<int64_t>(count) <= static_cast<int64_t>(s.graylIn.bufferSize) - KTR_xdpsmValidCount(&s.graylIn),
              "Grayl input buffer full");
    // Straight into the transfer buffer where the words fit in one run of it.
    if (uint64_t* room = KTR_xdpsmFreeRun(&s.graylIn, static_cast<int32_t>(count))) {
      std::memcpy(room, src, 8 * static_cast<size_t>(count)); // little-endian words, as KTR_get64 reads them
      KTR_xdpsmCommit(&s.graylIn, static_cast<int32_t>(count));
    } else {
      static std::vector<uint64_t> words;
      words.resize(count);
      for (uint32_t i = 0; i < count; ++i)
        words[i] = KTR_get64(src + 8 * i);
      KTR_xdpsmWriteBuffer(&s.graylIn, static_cast<int32_t>(count), words.data());
    }
    // A block marked here closes the patch even if k allows more, but only after its words have
    // been sent.
    if (KTR_get16(b + 10) != 0)
      break;
  }
  ++s.feederCount;
}

void KTR_readBackPatch()
{
  auto& s = KTR_state();
  const int n = s.readBackCount;
  const KTR_SculpRegisterFile& reg = s.feederRegisters;
  const int mode = reg.bytes[KTR_REG_MODE] & 1;
  const KTR_PatchTableView& v = s.patchView;
  if (mode == 1) {
    const uint32_t Z = reg.word(KTR_REG_REGISTERED_COUNT);
    const uint32_t M = static_cast<uint32_t>((v.searchWidth(n) + 3) / 4 * v.searchHeight(n));
    // Widths go in fours and registered entries in tens, five words per ten: with 23 entries and a
    // 5 by 7 search, M is 14 and correlations 3 * 5 * 14 = 210.
    const uint32_t correlations = (Z + 9) / 10 * 5 * M;
    KTR_check(KTR_patchSize(n) + M <= s.similarityResult.size() && correlations <= s.similarityResult.size(),
              "similarity results larger than their buffer");
    // The buffer delivers words in order, so the correlations have to be taken before the M words
    // that follow them.
    KTR_xdpsmReadBuffer(&s.graylOut, static_cast<int32_t>(correlations), s.similarityResult.data());
    KTR_xdpsmReadBuffer(&s.graylOut, static_cast<int32_t>(M), s.similarityResult.data() + KTR_patchSize(n));
  } else {
    // Values come in tens, so 24 are read as 30 words and at most 60 fit the buffer.
    const int words = (v.valueCount(n) + 9) / 10 * 10;
    KTR_check(words <= 64, "projection larger than its buffer");
    // Two buffers alternate, so a patch's projection stays until the patch two later is read.
    KTR_xdpsmReadBuffer(&s.graylOut, words, s.extractionResult[n & 1]);
  }
  s.graylOut.bBufferFull = 0;
  ++s.readBackCount;
}
