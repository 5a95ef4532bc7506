// The BrownSculp convolution engine: a line-buffered network of up to 31 layers described
// in its network memory. Layers run in dataflow order, one output row at a time, with
// 8-bit weights, rounding, a bias and a 1,024-entry nonlinear table; the member layers
// of each group are streamed out eight bytes at a time once the group is complete.
#pragma once

#include <cstdint>
#include <vector>

constexpr int KTR_SIM_BROWNSCULP_NETWORK_WORD_SIZE = 5186;
constexpr int KTR_SIM_BROWNSCULP_DATA_WORD_SIZE = 7904;

struct KTR_BrownSculpLayer {
  int inputCount = 0, inputListIndex = 0, alternatePhase = 0, useNonlinearTable = 0, consumeInputs = 0;
  int xs = 0, ys = 0, xStrideCode = 0, yStrideCode = 0;
  int bias = 0, outputShift = 0, biasShift = 0;
  int kw = 0, kh = 0, inW = 0, inH = 0;
  int outputBase = 0, ringRows = 0;
  int xStart = 0, yStart = 0, xCount = 0, yCount = 0;
  int rowCounter = 0, rowsAvailable = 0, writePosition = 0;
};

struct KTR_BrownSculpAxis {
  int first = 0, count = 0, last = -1;
};

struct KTR_BrownSculpGeometry {
  KTR_BrownSculpAxis x, y;
  int wordsPerRow = 0;
};

struct KTR_BrownSculpGroups {
  uint8_t members[16] = {};
  uint8_t sizes[4] = {};
  int count = 0;
};

struct KTR_BrownSculpOutput {
  uint64_t data = 0;
  int valid = 0;
  int groupEnd = 0;
};

struct KTR_BrownSculpConfig {
  const uint32_t* network = nullptr;
  uint32_t* data = nullptr;
  const int32_t* table = nullptr;
  int base = 0;
  int stepLimit = 0;
  int lastRead = 0;
  KTR_BrownSculpGroups groups;
};

KTR_BrownSculpLayer KTR_decodeBrownSculpLayer(const uint32_t* node);
KTR_BrownSculpAxis KTR_computeBrownSculpAxis(int strideShift, int start, int count, int kernel);
KTR_BrownSculpGeometry KTR_computeBrownSculpGeometry(const KTR_BrownSculpLayer& layer);
// The activation of one accumulated value t.
int KTR_brownSculpActivate(int32_t t, bool useTable, const int32_t* table);

// One clock: returns the reported status (1 once the last group has been read out).
int KTR_stepBrownSculp(const KTR_BrownSculpConfig& c, int start, KTR_BrownSculpOutput* out, uint32_t* doneMask);
// Runs the engine from a start edge until the last group is read out and returns the words.
std::vector<uint64_t> KTR_runBrownSculp(const KTR_BrownSculpConfig& c);
void KTR_resetBrownSculp();
struct KTR_StateIO;
void KTR_ioBrownSculpEngine(KTR_StateIO& io);
