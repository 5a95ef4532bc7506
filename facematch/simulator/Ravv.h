// The Ravv blocks: the face warp resamples the face along an affine walk (bilinear, with
// a 35-row line cache) and the pattern coder turns the warped face into 4-bit local
// comparison codes, sixteen to a 64-bit word. Both are clocked step functions.
#pragma once

#include "facematch/simulator/KTR_Common.h"

#include <cstdint>
#include <vector>

constexpr int KTR_SIM_RAVV_LINE_CACHE_ROWS = 35;

struct KTR_RavvWarpRegisters {
  int topRows = 0, bottomRows = 0, rows = 0, width = 0;
  int rowStepX = 0, rowStepY = 0, stepX = 0, stepY = 0;
  int startY = 0, startX = 0;
  int patternMode = 0, padValue = 0;
};

struct KTR_RavvCoderRegisters {
  int rows = 0, width = 0;
  int neighbour[4] = {};
  int bypass = 0, polarity = 0, threshold = 0;
};

struct KTR_RavvInput {
  uint64_t data = 0;
  int valid = 0;
};

uint8_t KTR_nextPatternByte(uint16_t* shiftRegister);
uint16_t& KTR_ravvShiftRegister();
int KTR_sampleRavvBilinear(uint32_t y, uint32_t x, const std::vector<int32_t>& cache, int width, const int* keys);

// One clock of the warp; `wantsInput` says whether the next call reads the input word.
void KTR_stepRavvWarp(int* wantsInput, const KTR_RavvInput& in, KTR_StreamWord* out, int* monitor,
                      const KTR_RavvWarpRegisters& r);
// One clock of the coder.
void KTR_stepRavvCoder(const KTR_StreamWord& in, KTR_StreamWord* out, int* monitor, const KTR_RavvCoderRegisters& r);
void KTR_resetRavv();
// Appends the blocks' whole state (warp, coder, pattern register) / reads it back.
void KTR_saveRavvState(std::vector<uint8_t>& out);
void KTR_restoreRavvState(const uint8_t*& in);

KTR_RavvWarpRegisters KTR_decodeRavvWarpRegisters();
KTR_RavvCoderRegisters KTR_decodeRavvCoderRegisters();
// The whole Ravv run: warps and codes `source` (rows x width bytes); returns the code words.
std::vector<uint64_t> KTR_runRavv(const uint8_t* source, size_t sourceBytes);
