// The Grayl dot-product block: for one patch of the 4-bit code image it projects the
// patch onto the model's eigen vectors (extraction) or, in similarity mode, projects it
// at every position of a search window, quantises the projections to 6-bit codes and
// correlates them with the registered features. Input and output are word streams in
// the block's formats through the transfer buffers; inside, a controller feeds a
// three-state machine (receive, calculate, transmit).
#pragma once

#include "facematch/simulator/XdpTransferBuffer.h"

#include <cstdint>

struct KTR_GraylPatchGeometry {
  int W = 0, H = 0, edge = 0, A = 1, B = 1, sx = 0, sy = 0, K = 0, G = 0;
  int projectionShift = 0, correlationShift = 0, squareShift = 0, permutation = 0xE4;
  int Wp = 0, Hp = 0, AW = 0, AH = 0;
};

struct KTR_GraylPatchRegisters {
  uint32_t size = 0, config1 = 0, config2 = 0;
};

// The block's state record; each patch ends with target 0, state 0, core mode 0 and the
// new-patch flag set.
struct KTR_GraylState {
  int receiveTarget = 0; // 0 area, 1 average, 2 eigen vectors, 3 register vectors
  int newPatch = 1;
  int coreMode = 0;      // 0 projection, 1 correlation, 2 square sums
  int transmitMode = 0;  // 0 results of the core, 1 square sums
  int state = 0;         // 0 receive, 1 calculate, 2 transmit
  int currentPatch = 0;
};

struct KTR_GraylStep {
  uint64_t word = 0;
  int valid = 0;
  int endOfPatch = 0;
};

KTR_GraylPatchGeometry KTR_decodeGraylPatch(const KTR_GraylPatchRegisters& r, int mode, int sizeOverride);
KTR_GraylPatchRegisters* KTR_graylPatchRegisters(); // 64 patches
uint8_t& KTR_graylCurrentPatch();
KTR_GraylState& KTR_graylState();
void KTR_resetGrayl();
// The correlation core's kernel: 0 portable, 1 AVX2, 2 8-bit dot products (AVX-512 VNNI),
// 3 the same at 512 bits with byte permutes (AVX-512 VBMI), -1 the fastest this processor runs; a kernel it lacks gives the next one down. All give
// the same words. Returns the kernel now in use.
int KTR_setGraylKernel(int kernel);

// Words one patch takes from the input stream and gives to the output stream.
int KTR_graylInputWords(const KTR_GraylPatchGeometry& g, int mode, int g10, int g1000);
int KTR_graylOutputWords(const KTR_GraylPatchGeometry& g, int mode, int g10, int g1000);

// One step of the state machine. `in` points at the words still to come; a receive step
// consumes the words of its current segment and reports how many in *consumed; a transmit
// step appends its words at `out` and reports how many in *produced.
KTR_GraylStep ktr_dotProductStep(const uint64_t* in, int available, int* consumed, uint64_t* out, int room,
                                 int* produced);
// Runs the state machine over one patch's input words; returns the number of output words.
int ktr_dotProductCalculateController(const uint64_t* in, int inCount, uint64_t* out, int outCapacity);

// Processes the current patch from `in` to `out` and advances the current-patch register.
void KTR_runGrayl(KTR_XdpTransferBuffer* in, KTR_XdpTransferBuffer* out);
