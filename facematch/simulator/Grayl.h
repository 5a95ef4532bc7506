// The Grayl dot-product block: for one patch of the 4-bit code image it projects the
// patch onto the model's eigen vectors (extraction) or, in similarity mode, projects it
// at every position of a search window, quantises the projections to 6-bit codes and
// correlates them with the registered features. Input and output are word streams in
// the block's formats through the transfer buffers.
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

KTR_GraylPatchGeometry KTR_decodeGraylPatch(const KTR_GraylPatchRegisters& r, int mode, int sizeOverride);
KTR_GraylPatchRegisters* KTR_graylPatchRegisters(); // 64 patches
uint8_t& KTR_graylCurrentPatch();

// Words one patch takes from the input stream and gives to the output stream.
int KTR_graylInputWords(const KTR_GraylPatchGeometry& g, int mode, int g10, int g1000);
int KTR_graylOutputWords(const KTR_GraylPatchGeometry& g, int mode, int g10, int g1000);

// Processes the current patch from `in` to `out` and advances the current-patch register.
void KTR_runGrayl(KTR_XdpTransferBuffer* in, KTR_XdpTransferBuffer* out);
