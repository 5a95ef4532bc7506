// The simulated machine's state: external RAM, work memories, register records, the ring
// between the two processors, and the accessors that turn device addresses into places.
// One process-wide instance, used from one thread at a time.
#pragma once

#include "facematch/simulator/BlockPorts.h"
#include "facematch/simulator/KTR_Common.h"
#include "facematch/simulator/PatchTable.h"
#include "facematch/simulator/XdpTransferBuffer.h"

#include <array>
#include <cstdint>
#include <vector>

constexpr uint32_t KTR_SIM_EXRAM_BYTE_SIZE = 4194304;
constexpr uint32_t KTR_REGISTERED_CODES_OFFSET = 8032;
constexpr int KTR_WORK0_BYTES = 5632;
constexpr int KTR_WORK1_BYTES = 67360;
constexpr int KTR_WORK2_BYTES = 46464;
constexpr uint32_t KTR_CODED_IMAGE_OFFSET = 0xEEF0;
constexpr uint32_t KTR_XDP_SMALL_WORDS = 4096;
constexpr uint32_t KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL = 131072;
constexpr int KTR_INPUT_IMAGE_BYTES = 16129;

// Byte offsets of the register file's fields.
enum KTR_SculpRegister : int {
  KTR_REG_BASE = 0,
  KTR_REG_FACE_HEIGHT = 4,
  KTR_REG_FACE_WIDTH = 5,
  KTR_REG_WORK_BUFFER = 8,
  KTR_REG_MODEL_IMAGE = 12,
  KTR_REG_MODE = 16,
  KTR_REG_REGISTERED_COUNT = 20,
  KTR_REG_REGISTERED_TABLE = 24,
  KTR_REG_SCORES = 28,
  KTR_REG_FEATURE_OUTPUT = 32,
  KTR_REG_FEATURE_HEADER = 40,
  KTR_REG_RESERVED = 44,
  KTR_REG_EXTRA = 48
};

struct KTR_SculpRegisterFile {
  uint8_t bytes[56] = {};
  uint32_t word(int byte) const { return KTR_get32(bytes + byte); }
  void setWord(int byte, uint32_t v) { KTR_put32(bytes + byte, v); }
};

// 80-byte record handed from the alignment program to the feature program.
struct KTR_AlignmentRecord {
  uint8_t classCode = 0;
  int32_t ty = 0;
  int16_t myy = 256, myx = 0;
  int32_t tx = 0;
  int16_t mxy = 0, mxx = 256;
  uint8_t landmarks[30] = {};
  uint8_t normalisedLandmarks[30] = {};
};

struct KTR_Ring {
  int32_t size = 0;
  int32_t counter = 0;
  int32_t slot[2] = {0, 0}; // per processor
};

struct KTR_SimulatorState {
  std::vector<uint8_t> exram = std::vector<uint8_t>(KTR_SIM_EXRAM_BYTE_SIZE);
  std::vector<uint8_t> work0 = std::vector<uint8_t>(KTR_WORK0_BYTES);
  std::vector<uint8_t> work1 = std::vector<uint8_t>(KTR_WORK1_BYTES);
  std::vector<uint8_t> work2 = std::vector<uint8_t>(KTR_WORK2_BYTES);
  std::array<uint8_t, 0x43C> blockWindow{};
  std::array<uint8_t, 0x94> status{};
  KTR_SculpRegisterFile registers;
  std::vector<uint8_t> inputImage = std::vector<uint8_t>(KTR_INPUT_IMAGE_BYTES);
  uint16_t inputImageSize = 0;

  // Transfer buffers and their storage.
  std::vector<uint64_t> graylInStore = std::vector<uint64_t>(KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL);
  std::vector<uint64_t> graylOutStore = std::vector<uint64_t>(KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL);
  std::vector<uint64_t> sculpOutStore = std::vector<uint64_t>(KTR_XDP_SMALL_WORDS);
  std::vector<uint64_t> brownOutStore = std::vector<uint64_t>(KTR_XDP_SMALL_WORDS);
  KTR_XdpTransferBuffer graylIn, graylOut, sculpOut, brownOut;
  bool graylBuffersReady = false, sculpBufferReady = false, brownBufferReady = false;
  uint64_t sculpWordsPassed = 0, brownWordsPassed = 0; // words written by stage A's two drivers

  // Processors, the alignment ring and its two records.
  int currentProcessor = 0;
  bool started[2] = {false, false};
  bool firstUse[2] = {true, true};
  KTR_Ring alignmentRing;
  KTR_AlignmentRecord alignmentSlots[5];
  int32_t stageCounters[6] = {}; // A0, A1, B0, B1, C0, C1

  // Block programs as loaded through the ports, per-patch transfer sizes, and what stage C
  // remembered for the warp and transfer stages.
  uint32_t blockPrograms[3][KTR_BLOCK_PROGRAM_WORDS] = {};
  bool programLoaded[3] = {false, false, false};
  uint32_t patchSizes[64] = {};
  uint32_t stageWorkBuffer = 0;
  int8_t stagePatchX[64] = {}, stagePatchY[64] = {};
  int stagePatchCount = 0;
  int feederCount = 0, readBackCount = 0;
  KTR_SculpRegisterFile feederRegisters;
  // Processor 1's view of the patch table for the run, and its result buffers.
  KTR_PatchTableView patchView;
  std::vector<uint64_t> similarityResult = std::vector<uint64_t>(KTR_SIM_XDP_BUF_WORD_SIZE_TO_GRAYL);
  uint64_t extractionResult[2][64] = {};
};

KTR_SimulatorState& KTR_state();

// Address translation: the model place of a device address held in a register field.
uint8_t* KTR_exramPlace(uint32_t deviceAddress);
uint32_t KTR_deviceValue(uint32_t deviceAddress);
uint8_t* KTR_regionPlace(int registerByte);
uint8_t* KTR_modelSection(int headerEntry);
uint32_t KTR_modelHeader(int headerEntry);

// Aborts the run when the runner's regions would not fit external RAM.
void KTR_checkSculpRegValues();

// Ring primitives between the two processors; the programs run one after the other, so
// a wait that could not be satisfied at once is a broken calling order.
int32_t KTR_startProcessor(int n);
void KTR_initRing(KTR_Ring& ring, int32_t size);
void KTR_waitNotFull(const KTR_Ring& ring);
void KTR_waitNotEmpty(const KTR_Ring& ring);
void KTR_post(KTR_Ring& ring);
void KTR_consume(KTR_Ring& ring);
int32_t KTR_slot(const KTR_Ring& ring);

// Sets up the transfer buffers the first time a block is prepared.
void KTR_initTransferBuffers();
