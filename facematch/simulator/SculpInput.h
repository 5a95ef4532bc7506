// The Sculp image input block: stores the face one pixel per clock into the convolution
// engine's data memory (optionally turned a quarter), counts a histogram over a window,
// then reads the image back eight pixels per clock stretching its contrast between two
// percentiles, writes the stretched crop window back as the network's source layer and
// frames everything else with -127.
#pragma once

#include <cstdint>

struct KTR_SculpImageRegisters {
  uint32_t word[16] = {};
  enum { rotation, stretchBase, width, height, outX, outY, outWidth, outHeight,
         histX, histY, histWidth, histHeight, highCut, lowCut, imageBase, emitStretched };
};

struct KTR_SculpStatus {
  int imageEnd = 0;
  int flags = 0;
  int done = 0;
};

struct KTR_SculpOutput {
  uint64_t data = 0;
  int valid = 0;
  int end = 0;
  int flags = 0;
};

void KTR_receiveSculpPixel(uint8_t pixel, KTR_SculpStatus* status, const KTR_SculpImageRegisters& r,
                           uint32_t* histogram, uint32_t* dataMemory, int dataWords);
void KTR_readSculpStretched(int start, KTR_SculpOutput* out, const KTR_SculpImageRegisters& r,
                            uint32_t* histogram, uint32_t* dataMemory, int dataWords, int skipStatistics);
// The cut-offs and scale of the last stretch (for inspection).
void KTR_sculpStretchParameters(int* lo, int* hi, int* scale);
// Forgets any half-done image (a new run starts clean).
void KTR_resetSculpBlock();
struct KTR_StateIO;
void KTR_ioSculpBlock(KTR_StateIO& io);
