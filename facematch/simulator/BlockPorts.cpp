// Ports and descriptors are stored as the programs produce them; no block model interprets
// the sequencer programs, and the patch feeder reads the descriptors back.
#include "facematch/simulator/BlockPorts.h"

#include "facematch/simulator/ConfigTables.h"
#include "facematch/simulator/Grayl.h"
#include "facematch/simulator/ModelLayout.h"
#include "facematch/simulator/PatchTable.h"
#include "facematch/simulator/SimulatorState.h"
#include "facematch/simulator/StageDrivers.h"

#include <algorithm>

namespace {

// Sequencer program lengths: block 0 (extraction, similarity), block 1, block 2.
int programLength(int block, int variant)
{
  if (block == 0)
    return variant ? 93 : 51;
  return block == 1 ? 63 : 99;
}

// The program words themselves: a fixed pattern of ours (opcode, block, index).
uint32_t programWord(int block, int variant, int i)
{
  return 0xA5000000u | uint32_t(block) << 20 | uint32_t(variant) << 16 | uint32_t(i);
}

uint8_t* port(int block, int byte)
{
  KTR_check(block >= 0 && block < 3 && byte >= 0 && byte + 4 <= 32, "block port out of range");
  return KTR_state().blockWindow.data() + 256 + 32 * block + byte;
}

uint32_t ceilDiv(uint32_t a, uint32_t b) { return (a + b - 1) / b; }

// The descriptor of a header entry, checked to lie inside the model image.
uint32_t* descriptorWords(int entry, int sizeEntry, uint32_t* words)
{
  const uint32_t offset = KTR_modelHeader(entry), bytes = KTR_modelHeader(sizeEntry);
  KTR_check(offset >= KTR_Model::kHeaderSize && bytes % 4 == 0 && offset % 4 == 0 &&
                uint64_t(offset) + bytes <= KTR_Model::kModelImageSize,
            "descriptor outside the model image");
  *words = bytes / 4;
  return reinterpret_cast<uint32_t*>(KTR_modelSection(entry));
}

uint32_t descriptorAddress(int entry)
{
  return KTR_deviceValue(KTR_state().registers.word(KTR_REG_MODEL_IMAGE)) + KTR_modelHeader(entry);
}

uint32_t roundup(uint32_t v, uint32_t m) { return (v + m - 1) / m * m; }

// Row-size form of the block list: (g >> 2) | (g AND 3) << 16.
uint32_t rowForm(uint32_t g) { return (g >> 2) | (g & 3) << 16; }

} // namespace

uint32_t KTR_readBlockPort(int block, int byte) { return KTR_get32(port(block, byte)); }
void KTR_writeBlockPort(int block, int byte, uint32_t value) { KTR_put32(port(block, byte), value); }
void KTR_runBlock(int block) { KTR_writeBlockPort(block, KTR_PORT_RUN, 1); }
void KTR_stopBlock(int block) { KTR_writeBlockPort(block, KTR_PORT_RUN, 0); }
void KTR_beginBlockConfig(int block) { KTR_writeBlockPort(block, KTR_PORT_CONFIG, 1); }
void KTR_endBlockConfig(int block) { KTR_writeBlockPort(block, KTR_PORT_CONFIG, 0); }

static void tableWrite(int block, uint32_t address, uint32_t data)
{
  KTR_writeBlockPort(block, KTR_PORT_TABLE_ADDRESS, address);
  KTR_writeBlockPort(block, KTR_PORT_TABLE_DATA, data);
  if (address < KTR_BLOCK_PROGRAM_WORDS)
    KTR_state().blockPrograms[block][address] = data;
}

void KTR_setBlockDescriptor(int block, uint32_t address)
{
  KTR_beginBlockConfig(block);
  tableWrite(block, KTR_DESCRIPTOR_TABLE_ADDRESS, address);
  KTR_writeBlockPort(block, KTR_PORT_ENABLE, KTR_readBlockPort(block, KTR_PORT_ENABLE) & ~3u);
  KTR_endBlockConfig(block);
}

void KTR_loadBlockProgram(int block, int variant)
{
  KTR_beginBlockConfig(block);
  KTR_stopBlock(block);
  for (int i = 0; i < programLength(block, variant); ++i)
    tableWrite(block, static_cast<uint32_t>(i), programWord(block, variant, i));
  KTR_endBlockConfig(block);
  KTR_state().programLoaded[block] = true;
}

void KTR_disableBlockInterrupt(int block, int bit)
{
  KTR_writeBlockPort(block, KTR_PORT_ENABLE, KTR_readBlockPort(block, KTR_PORT_ENABLE) & ~(1u << bit));
}

void KTR_acknowledgeBlock(int block, int bit)
{
  KTR_disableBlockInterrupt(block, bit);
  KTR_writeBlockPort(block, KTR_PORT_ACK, 1u << bit);
}

const uint32_t* KTR_blockProgram(int block) { return KTR_state().blockPrograms[block]; }
int KTR_blockProgramLength(int block, int variant) { return programLength(block, variant); }

void KTR_prepareBlocks(int block)
{
  // Variant 1 only when the mode register is negative, never with modes 0 and 1.
  const int variant = static_cast<int32_t>(KTR_state().registers.word(KTR_REG_MODE)) < 0 ? 1 : 0;
  KTR_loadBlockProgram(block, variant);
  KTR_initTransferBuffers();
}

void KTR_computePatchSizes()
{
  auto& s = KTR_state();
  const KTR_PatchTableView& v = s.patchView;
  const uint32_t n = s.registers.word(KTR_REG_REGISTERED_COUNT);
  for (int i = 0; i < v.patchCount && i < 64; ++i) {
    const uint32_t w = static_cast<uint32_t>(v.searchWidth(i)), h = static_cast<uint32_t>(v.searchHeight(i));
    s.patchSizes[i] = ((w + 3) / 4) * ceilDiv(n, 10) * 5 * h;
  }
}

uint32_t KTR_patchSize(int patch) { return KTR_state().patchSizes[patch & 63]; }

uint32_t KTR_alignmentSlotBytes()
{
  const uint8_t* r = KTR_brownSculpRegisters().sculpInput; // register byte 8: the image size
  const uint32_t size = KTR_get16(r);
  const uint32_t width = (size >> 8) & 0x7F, height = size & 0xFF;
  return (roundup(width, 16) * height + 31) & ~31u;
}

uint32_t KTR_alignmentSlotWorkBuffer()
{
  auto& s = KTR_state();
  return KTR_deviceValue(s.registers.word(KTR_REG_WORK_BUFFER)) +
         static_cast<uint32_t>(KTR_slot(s.alignmentRing)) * KTR_alignmentSlotBytes();
}

uint32_t KTR_buildBlock0Descriptor(uint32_t geometry0, uint32_t geometry1)
{
  uint32_t n = 0;
  uint32_t* d = descriptorWords(KTR_Model::kBlock0Descriptor, KTR_Model::kBlock0Size, &n);
  KTR_check(n >= 4, "block 0 descriptor too short");
  d[0] = KTR_alignmentSlotWorkBuffer();
  d[2] = geometry0;
  d[3] = geometry1;
  return descriptorAddress(KTR_Model::kBlock0Descriptor); // cache write-back: nothing to do here
}

uint32_t KTR_buildBlock1Descriptor()
{
  auto& s = KTR_state();
  const int mode = s.registers.bytes[KTR_REG_MODE] & 1;
  const int entry = mode ? KTR_Model::kBlock1Similarity : KTR_Model::kBlock1Extraction;
  uint32_t n = 0;
  uint32_t* d = descriptorWords(entry, mode ? KTR_Model::kBlock1SimilaritySize : KTR_Model::kBlock1ExtractionSize, &n);
  KTR_check(n >= 4, "block 1 descriptor too short");
  const uint32_t face = uint32_t(s.registers.bytes[KTR_REG_FACE_WIDTH]) * s.registers.bytes[KTR_REG_FACE_HEIGHT];
  d[1] = (d[1] & 0xFFFF0000u) | ((face >> 4) & 0xFFFF);
  const KTR_PatchTableView& v = s.patchView;
  if (mode == 1 && v.patchCount > 0) {
    const uint32_t Z = s.registers.word(KTR_REG_REGISTERED_COUNT);
    const uint32_t entries = std::min<uint32_t>(v.vectorEntries(1), (n - 4) / 2);
    const uint8_t* geometry = KTR_modelSection(KTR_Model::kPatchGeometry);
    const uint32_t vectors = KTR_deviceValue(s.registers.word(KTR_REG_MODEL_IMAGE)) + KTR_modelHeader(KTR_Model::kVectors);
    uint32_t registered = KTR_deviceValue(s.registers.word(KTR_REG_REGISTERED_TABLE)) + KTR_REGISTERED_CODES_OFFSET;
    int patch = 0, k = 0;
    uint32_t model = 0;
    auto registeredEntry = [&](uint32_t* e) {
      const uint32_t units = ceilDiv(static_cast<uint32_t>(v.valueCount(patch)) * ceilDiv(Z, 10), 4);
      e[0] = registered;
      e[1] = (e[1] & 0xFFFF0000u) | (units & 0xFFFF);
      registered += units * 32;
      patch = std::min(patch + 1, v.patchCount - 1);
      k = 0;
    };
    for (uint32_t i = 0; i + 1 < entries; ++i) {
      uint32_t* e = d + 4 + 2 * i;
      if (e[1] < 0x10000) {
        const uint8_t* rec = geometry + 12 * v.set[patch];
        if (k == 0)
          model = vectors + KTR_get32(rec);
        const uint32_t units = ceilDiv(KTR_get16(rec + 4 + 2 * (k & 3)), 32);
        e[0] = model;
        e[1] = units & 0xFFFF;
        model += units * 32;
        ++k;
      } else {
        registeredEntry(e);
      }
    }
    if (entries > 0)
      registeredEntry(d + 4 + 2 * (entries - 1));
  }
  return descriptorAddress(entry);
}

uint32_t KTR_buildBlock2Descriptor(const int8_t* x, const int8_t* y, int patches)
{
  auto& s = KTR_state();
  const int mode = s.registers.bytes[KTR_REG_MODE] & 1;
  const int entry = mode ? KTR_Model::kBlock2Similarity : KTR_Model::kBlock2Extraction;
  uint32_t n = 0;
  uint32_t* d = descriptorWords(entry, mode ? KTR_Model::kBlock2SimilaritySize : KTR_Model::kBlock2ExtractionSize, &n);
  KTR_check(n >= 8, "block 2 descriptor too short");
  const int width = s.registers.bytes[KTR_REG_FACE_WIDTH];
  d[0] = KTR_alignmentSlotWorkBuffer();
  d[5] = static_cast<uint32_t>(width / 2);
  const KTR_PatchTableView& v = s.patchView;
  const uint32_t Z = s.registers.word(KTR_REG_REGISTERED_COUNT);
  const uint8_t* geometry = KTR_modelSection(KTR_Model::kPatchGeometry);
  uint32_t at = 8;
  for (int i = 0; i < patches; ++i) {
    KTR_check(at + 4 <= n, "block 2 descriptor shorter than its patches");
    uint32_t* h = d + at;
    const uint32_t k = h[3] >> 16;
    KTR_check(at + 4 + 4 * k <= n, "block 2 descriptor shorter than its patches");
    const uint32_t f = 0xC0016EF0u + static_cast<uint32_t>(int32_t(y[i]) * (width / 2) + (int32_t(x[i]) >> 1));
    static const uint32_t lanes[8] = {0x07000700, 0x00070610, 0x01060520, 0x02050430,
                                      0x03040340, 0x04030250, 0x05020160, 0x06010070};
    const uint32_t dd = mode ? static_cast<uint32_t>(v.searchWidth(i)) : 1;
    const uint32_t shift = (v.record(i)[10] >> 2) & 1;
    const uint32_t a = static_cast<uint32_t>(v.windowWidth(i)), b = static_cast<uint32_t>(v.windowHeight(i));
    h[0] = f & ~7u;
    h[1] = lanes[f & 7];
    h[2] = ((f & 7) ? 1u : 0u) | ((((((roundup(dd, 4) - dd) << shift) + a + 1) >> 1) + 7) >> 3) << 16;
    h[3] = (h[3] & 0xFFFF0000u) | (b & 0xFFFF);
    // Row sizes of the patch's vector records, one block entry each, then (similarity)
    // the entry of the registered features.
    const uint8_t* rec = geometry + 12 * v.set[i];
    const int rows = (v.record(i)[8] >> 4) & 15;
    uint32_t e = at + 4;
    for (int r = 0; r < rows && r < 4 && e + 4 <= at + 4 + 4 * k; ++r, e += 4)
      d[e] = rowForm(ceilDiv(KTR_get16(rec + 4 + 2 * r), 8));
    if (mode == 1 && e + 4 <= at + 4 + 4 * k) {
      const uint32_t l = static_cast<uint32_t>(v.valueCount(i)) * ceilDiv(Z, 10);
      const uint32_t m = static_cast<uint32_t>(v.positionCount(i));
      d[e] = rowForm(l);
      d[e + 2] = (s.patchSizes[i & 63] + m / 4 + (m % 4 ? 1 : 0)) | 0x10000u;
    }
    at += 4 + 4 * k;
  }
  return descriptorAddress(entry);
}

void KTR_startStageA(uint32_t geometry0, uint32_t geometry1)
{
  auto& s = KTR_state();
  KTR_setBlockDescriptor(0, KTR_buildBlock0Descriptor(geometry0, geometry1));
  s.stageCounters[0] = s.stageCounters[1] = 0;
}

void KTR_startStageB()
{
  auto& s = KTR_state();
  KTR_setBlockDescriptor(1, KTR_buildBlock1Descriptor());
  s.stageCounters[2] = s.stageCounters[3] = 0;
}

void KTR_startStageC(const int8_t* x, const int8_t* y, int patches)
{
  auto& s = KTR_state();
  KTR_setBlockDescriptor(2, KTR_buildBlock2Descriptor(x, y, patches));
  KTR_resetPatchFeeder();
  s.stageWorkBuffer = KTR_alignmentSlotWorkBuffer();
  s.stagePatchCount = std::min(patches, 64);
  std::copy(x, x + s.stagePatchCount, s.stagePatchX);
  std::copy(y, y + s.stagePatchCount, s.stagePatchY);
  s.stageCounters[4] = s.stageCounters[5] = 0;
}

void KTR_stepStageA()
{
  auto& s = KTR_state();
  if (s.stageCounters[0] == 0)
    KTR_runSculpStageToSlot();
  else
    KTR_runBrownSculpStageToWork0();
  ++s.stageCounters[0];
}

void KTR_stepStageA2() { ++KTR_state().stageCounters[1]; }

void KTR_stepStageB()
{
  auto& s = KTR_state();
  if (s.stageCounters[2] == 0)
    KTR_runRavvStage(s.stageWorkBuffer);
  ++s.stageCounters[2];
}

void KTR_stepStageB2()
{
  auto& s = KTR_state();
  if (s.stageCounters[3] == 0)
    for (int n = 0; n < s.stagePatchCount; ++n)
      KTR_feedPatch();
  ++s.stageCounters[3];
}

void KTR_stepStageC()
{
  auto& s = KTR_state();
  if (s.stageCounters[4] > 0 && s.stageCounters[4] <= s.stagePatchCount)
    KTR_runGrayl(&s.graylIn, &s.graylOut);
  ++s.stageCounters[4];
}

void KTR_stepStageC2()
{
  auto& s = KTR_state();
  if (s.stageCounters[5] > 1)
    KTR_readBackPatch();
  ++s.stageCounters[5];
}
