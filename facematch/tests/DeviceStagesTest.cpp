// Block ports, descriptors, stage counters and the Grayl state machine, against values
// worked out from their rules.
#include "facematch/api/MNL.h"
#include "facematch/simulator/BlockPorts.h"
#include "facematch/simulator/ConfigTables.h"
#include "facematch/simulator/Grayl.h"
#include "facematch/simulator/KTR_Common.h"
#include "facematch/simulator/ModelLayout.h"
#include "facematch/simulator/Scoring.h"
#include "facematch/simulator/SimulatorState.h"
#include "facematch/simulator/StageDrivers.h"

#include "facematch/tests/FaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Device : ::testing::Test {
  void SetUp() override
  {
    ASSERT_EQ(MNLinitialize(), MNL_OK);
    face = syntheticFace(1);
    MNLfaceImage f{96, 120, 1, 96, 1, face.data()};
    std::vector<uint8_t> feature(628);
    int32_t n = 0;
    ASSERT_EQ(MNLextractFeature(&f, 628, feature.data(), &n), MNL_OK);
  }
  void TearDown() override { MNLuninitialize(); }
  std::vector<uint8_t> face;
};

TEST_F(Device, PortsDescriptorAddressAndAcknowledge)
{
  KTR_writeBlockPort(1, KTR_PORT_ENABLE, 0xF);
  KTR_setBlockDescriptor(1, 0x1234);
  EXPECT_EQ(KTR_blockProgram(1)[KTR_DESCRIPTOR_TABLE_ADDRESS], 0x1234u);
  EXPECT_EQ(KTR_readBlockPort(1, KTR_PORT_TABLE_ADDRESS), 2064u);
  EXPECT_EQ(KTR_readBlockPort(1, KTR_PORT_ENABLE), 0xCu);
  EXPECT_EQ(KTR_readBlockPort(1, KTR_PORT_CONFIG), 0u);
  KTR_acknowledgeBlock(1, 2);
  EXPECT_EQ(KTR_readBlockPort(1, KTR_PORT_ENABLE), 0x8u);
  EXPECT_EQ(KTR_readBlockPort(1, KTR_PORT_ACK), 4u);
  // The programs loaded at the first run, variant 0 for block 0.
  EXPECT_EQ(KTR_blockProgramLength(0, 0), 51);
  EXPECT_EQ(KTR_blockProgramLength(0, 1), 93);
  EXPECT_NE(KTR_blockProgram(0)[50], 0u);
  EXPECT_NE(KTR_blockProgram(2)[98], 0u);
  EXPECT_EQ(KTR_alignmentSlotBytes(), 11520u); // 96 x 120, already a multiple of 32
}

TEST_F(Device, StageCountersAfterARunAndBalancedBuffers)
{
  const auto& s = KTR_state();
  const int N = 39;
  EXPECT_EQ(s.stageCounters[0], 1 + 2 * 3); // the Sculp kick, then three groups in each of two passes
  EXPECT_EQ(s.stageCounters[2], N + 1);     // warp stage kicks; only the first runs the warp
  EXPECT_EQ(s.stageCounters[3], N + 1);     // patch transfer kicks
  EXPECT_EQ(s.stageCounters[4], N + 2);     // Grayl stage: works on kicks 1 .. N
  EXPECT_EQ(s.stageCounters[5], N + 2);     // read-back: works from kick 2
  EXPECT_EQ(s.feederCount, N);
  EXPECT_EQ(s.readBackCount, N);
  EXPECT_EQ(KTR_xdpsmValidCount(&s.graylIn), 0);
  EXPECT_EQ(KTR_xdpsmValidCount(&s.graylOut), 0);
  EXPECT_EQ(KTR_graylCurrentPatch(), 0);
  const KTR_GraylState& g = KTR_graylState();
  EXPECT_EQ(g.state, 0);
  EXPECT_EQ(g.receiveTarget, 0);
  EXPECT_EQ(g.coreMode, 0);
  EXPECT_EQ(g.newPatch, 1);
}

TEST_F(Device, Block2DescriptorLanesAndRows)
{
  const int8_t x[1] = {7}, y[1] = {0}; // f = 0xC0016EF0 + 3: lane pattern 3
  const uint32_t address = KTR_buildBlock2Descriptor(x, y, 1);
  EXPECT_EQ(address, KTR_deviceValue(KTR_state().registers.word(KTR_REG_MODEL_IMAGE)) + KTR_modelHeader(92));
  const uint8_t* d = KTR_modelSection(92);
  auto word = [&](int i) { return KTR_get32(d + 4 * i); };
  EXPECT_EQ(word(0), KTR_alignmentSlotWorkBuffer());
  EXPECT_EQ(word(5), 48u);
  EXPECT_EQ(word(8), 0xC0016EF0u);
  EXPECT_EQ(word(9), 0x02050430u);
  EXPECT_EQ(word(10) & 1, 1u);
  EXPECT_EQ(word(10) >> 16, 2u); // 22 codes a row: two words (extraction)
  EXPECT_EQ(word(11), 2u << 16 | 19u);
  const uint32_t rows = (366 >> 2) | (366 & 3) << 16; // one eigen group: 366 words
  EXPECT_EQ(word(12), rows);
  EXPECT_EQ(word(16), rows);
}

TEST_F(Device, FeederSendsAreaThenTheDescribedVectors)
{
  auto& s = KTR_state();
  KTR_resetPatchFeeder();
  KTR_feedPatch();
  // 19 rows of 2 words, then two groups of 5 average and 361 eigen words.
  ASSERT_EQ(KTR_xdpsmValidCount(&s.graylIn), 19 * 2 + 2 * 366);
  std::vector<uint64_t> words(19 * 2 + 2 * 366);
  KTR_xdpsmReadBuffer(&s.graylIn, static_cast<int32_t>(words.size()), words.data());
  const uint8_t* list = KTR_modelSection(88);
  const uint8_t* first = KTR_exramPlace(KTR_get32(list + 8 * 2));
  EXPECT_EQ(words[38], KTR_get64(first));
  EXPECT_EQ(words[38 + 366], KTR_get64(KTR_exramPlace(KTR_get32(list + 8 * 3))));
}

// One tiny patch through the Grayl block: W x H = 4 x 2 with horizontal subsampling, ten
// eigen vectors in one group.
struct TinyPatch {
  std::vector<uint64_t> input;
  int pixel[2][16] = {};
  int coef[2][2][10] = {};
  int mean[10] = {};
};

TinyPatch tinyPatch(int mode, int odd, int registered)
{
  KTR_resetGrayl();
  auto& regs = KTR_graylRegisters();
  regs.word[1] = 0;
  regs.word[2] = static_cast<uint32_t>(mode);
  regs.word[3] = registered ? 1u | 1u << 16 : 0u;
  regs.word[4] = 1;
  regs.word[6] = static_cast<uint32_t>(odd);
  regs.word[7] = 0;
  KTR_graylCurrentPatch() = 0;
  // Size 4 x 2, sx = 1, K = 10, G = 1, A = B = 1, edge 0; shifts 2, 0, 0; identity codes.
  KTR_graylPatchRegisters()[0] = {0x0402u, 1u << 24 | 1u << 20 | 1u << 18 | 10u << 8 | 1u << 4, 2u << 24 | 0xE4u};
  TinyPatch t;
  for (int r = 0; r < 2; ++r) {
    uint64_t w = 0;
    for (int c = 0; c < 16; ++c) {
      t.pixel[r][c] = (3 * r + 5 * c + 1) % 16;
      w |= uint64_t(t.pixel[r][c]) << (4 * c);
    }
    t.input.push_back(w);
  }
  for (int k = 0; k < 5; ++k) {
    t.mean[2 * k] = 7 * k - 20;
    t.mean[2 * k + 1] = 100 - 9 * k;
    t.input.push_back(uint64_t(uint32_t(t.mean[2 * k + 1]) & 0xFFFFF) << 32 | (uint32_t(t.mean[2 * k]) & 0xFFFFF));
  }
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      uint64_t w = 0;
      for (int i = 0; i < 10; ++i) {
        t.coef[y][x][i] = ((y * 7 + x * 3 + i * 5) % 21) - 10;
        w = KTR_putCode(w, i, t.coef[y][x][i]);
      }
      t.input.push_back(w);
    }
  if (registered)
    for (int n = 0; n < 10; ++n) {
      uint64_t w = 0;
      for (int k = 0; k < 10; ++k)
        w = KTR_putCode(w, k, ((n + 2 * k) % 7) - 3);
      t.input.push_back(w);
    }
  return t;
}

// D of position j: sum over the kernel of coefficient x the code pixel of subsampled column
// x + j, which is picture column 2 (x + j) + odd.
int32_t expectedD(const TinyPatch& t, int odd, int j, int i)
{
  int32_t acc = 0;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      acc += t.coef[y][x][i] * t.pixel[y][2 * (x + j) + odd];
  return acc - t.mean[i];
}

TEST(GraylBlock, ExtractionWithSubsampledOddColumns)
{
  for (int odd : {0, 1}) {
    TinyPatch t = tinyPatch(0, odd, 0);
    std::vector<uint64_t> out(16);
    ASSERT_EQ(ktr_dotProductCalculateController(t.input.data(), static_cast<int>(t.input.size()), out.data(), 16), 10);
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(out[static_cast<size_t>(i)])), expectedD(t, odd, 0, i));
      EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(out[static_cast<size_t>(i)] >> 32)), expectedD(t, odd, 1, i));
    }
    EXPECT_EQ(KTR_graylState().state, 0);
    EXPECT_EQ(KTR_graylState().newPatch, 1);
  }
}

TEST(GraylBlock, SimilarityCorrelationsSquareSumsAndNoRegisters)
{
  TinyPatch t = tinyPatch(1, 0, 1);
  std::vector<uint64_t> out(16);
  ASSERT_EQ(ktr_dotProductCalculateController(t.input.data(), static_cast<int>(t.input.size()), out.data(), 16), 6);
  int32_t q[4][10];
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 10; ++i)
      q[j][i] = KTR_quantiseSymmetric(expectedD(t, 0, j, i), 2, 6);
  for (int k = 0; k < 10; ++k)
    for (int j = 0; j < 4; ++j) {
      int32_t sum = 0;
      for (int n = 0; n < 10; ++n)
        sum += (((n + 2 * k) % 7) - 3) * q[j][n];
      // One group, first and last: edge flag 0 clears positions 1 to 3.
      const int expected = j == 0 ? KTR_quantiseSymmetric(sum, 0, 8) : 0;
      const int byte = static_cast<int8_t>(out[static_cast<size_t>(k / 2)] >> (8 * ((k & 1) * 4 + j)));
      EXPECT_EQ(byte, expected) << "register " << k << " position " << j;
    }
  for (int j = 0; j < 4; ++j) {
    int32_t s = 0;
    for (int i = 0; i < 10; ++i)
      s += q[j][i] * q[j][i];
    EXPECT_EQ(static_cast<int16_t>(out[5] >> (16 * j)), KTR_quantiseSymmetric(s, 0, 16));
  }
  // Without registered features the patch ends after its projection, with no output.
  TinyPatch none = tinyPatch(1, 0, 0);
  EXPECT_EQ(ktr_dotProductCalculateController(none.input.data(), static_cast<int>(none.input.size()), out.data(), 16), 0);
  EXPECT_EQ(KTR_graylState().receiveTarget, 0);
  EXPECT_EQ(KTR_graylState().newPatch, 1);
}

// A similarity patch with an odd number of eigen vectors over two groups, 24 search
// positions and three register groups, with random areas, vectors and register codes
// (-32 among them).
std::vector<uint64_t> searchPatch(int odd, int edge, int correlationShift, uint32_t seed)
{
  KTR_resetGrayl();
  auto& regs = KTR_graylRegisters();
  regs.word[1] = 0;
  regs.word[2] = 1;
  regs.word[3] = 3u | 1u << 16;
  regs.word[4] = 1;
  regs.word[6] = static_cast<uint32_t>(odd);
  regs.word[7] = 0;
  KTR_graylCurrentPatch() = 0;
  const int W = 3, H = 2, K = 15, G = 2, A = 2, B = 3;
  KTR_graylPatchRegisters()[0] = {uint32_t(W) << 8 | H,
                                  uint32_t(edge) << 28 | A << 24 | B << 20 | K << 8 | G << 4,
                                  5u << 24 | uint32_t(correlationShift) << 16 | 0xE4u};
  uint32_t x = seed;
  auto next = [&x](int n) {
    x = x * 1664525u + 1013904223u;
    return static_cast<int>((x >> 8) % static_cast<uint32_t>(n));
  };
  std::vector<uint64_t> in;
  for (int r = 0; r < B - 1 + H; ++r) {
    uint64_t w = 0;
    for (int c = 0; c < 16; ++c)
      w |= uint64_t(next(16)) << (4 * c);
    in.push_back(w);
  }
  for (int g = 0; g < G; ++g) {
    for (int k = 0; k < 5; ++k)
      in.push_back(uint64_t(uint32_t(next(400) - 200) & 0xFFFFF) << 32 | (uint32_t(next(400) - 200) & 0xFFFFF));
    for (int i = 0; i < W * H; ++i) {
      uint64_t w = 0;
      for (int v = 0; v < 10; ++v)
        w = KTR_putCode(w, v, next(63) - 31);
      in.push_back(w);
    }
  }
  for (int n = 0; n < 3 * K; ++n) {
    uint64_t w = 0;
    for (int k = 0; k < 10; ++k)
      w = KTR_putCode(w, k, n % 7 == k ? -32 : next(64) - 32);
    in.push_back(w);
  }
  return in;
}

// The block fed one word per step, as the hardware takes them.
int runWordByWord(const std::vector<uint64_t>& in, std::vector<uint64_t>& out)
{
  int from = 0, to = 0;
  for (;;) {
    int consumed = 0, produced = 0;
    const KTR_GraylStep s = ktr_dotProductStep(in.data() + from, std::min(1, static_cast<int>(in.size()) - from),
                                               &consumed, out.data() + to, static_cast<int>(out.size()) - to, &produced);
    from += consumed;
    to += produced;
    if (s.endOfPatch && KTR_graylState().state == 0)
      break;
  }
  EXPECT_EQ(from, static_cast<int>(in.size()));
  return to;
}

TEST(GraylBlock, CorrelationKernelsAndWordByWordFeedingAgree)
{
  struct Case {
    int odd, edge, shift;
  };
  const Case cases[] = {{0, 1, 3}, {1, 1, 0}, {1, 0, 12}, {0, 0, 15}, {1, 1, 7}};
  const int expectedWords = 2 * 3 * (5 * 3 + 1);
  for (const Case& c : cases) {
    std::vector<std::vector<uint64_t>> results;
    for (int kernel : {3, 2, 1, 0}) {
      if (KTR_setGraylKernel(kernel) != kernel)
        continue; // not on this processor
      for (int wordByWord : {0, 1}) {
        std::vector<uint64_t> in = searchPatch(c.odd, c.edge, c.shift, 17u + static_cast<uint32_t>(c.shift));
        std::vector<uint64_t> out(256);
        const int n = wordByWord ? runWordByWord(in, out)
                                 : ktr_dotProductCalculateController(in.data(), static_cast<int>(in.size()), out.data(),
                                                                     static_cast<int>(out.size()));
        ASSERT_EQ(n, expectedWords);
        EXPECT_EQ(KTR_graylState().receiveTarget, 0);
        EXPECT_EQ(KTR_graylState().newPatch, 1);
        out.resize(static_cast<size_t>(n));
        results.push_back(out);
      }
    }
    KTR_setGraylKernel(-1);
    for (size_t i = 1; i < results.size(); ++i)
      EXPECT_EQ(results[i], results[0]) << "odd " << c.odd << " edge " << c.edge << " shift " << c.shift << " run " << i;
    // Correlations reach both signs, and the cleared positions read 0.
    int positive = 0, negative = 0;
    for (int w = 0; w < 2 * 3 * 5 * 3; ++w)
      for (int b = 0; b < 8; ++b) {
        const int8_t v = static_cast<int8_t>(results[0][static_cast<size_t>(w)] >> (8 * b));
        const int a = (w / 5) % 2, j = b % 4; // horizontal group and place of the byte
        const bool cleared = (a == 0 && j == 0 && c.odd) || (a == 1 && j >= 1 && j <= 2 && !c.edge) ||
                             (a == 1 && j == 3 && (!c.edge || !c.odd));
        if (cleared) {
          EXPECT_EQ(v, 0) << "word " << w << " byte " << b;
        }
        positive += v > 0;
        negative += v < 0;
        EXPECT_NE(v, -128);
      }
    if (c.shift < 12) {
      EXPECT_GT(positive, 0);
      EXPECT_GT(negative, 0);
    }
  }
}

// A similarity patch of any shape. With `extreme` the eigen coefficients are +-31 over
// pixels 0 or 15, so that most projection codes sit at -31 or 31, and the register codes
// are -32 or 31; with `merged` some register words carry bit 30 or 31, which the register
// memory merges into code 5.
struct Shape {
  int K, A, B, odd, edge, shift, g10, g1000;
  bool extreme, merged = false;
};

std::vector<uint64_t> shapedPatch(const Shape& s, uint32_t seed)
{
  KTR_resetGrayl();
  auto& regs = KTR_graylRegisters();
  regs.word[1] = 0;
  regs.word[2] = 1;
  regs.word[3] = uint32_t(s.g10) | uint32_t(s.g1000) << 16;
  regs.word[4] = 1;
  regs.word[6] = static_cast<uint32_t>(s.odd);
  regs.word[7] = 0;
  KTR_graylCurrentPatch() = 0;
  const int W = 3, H = 2, G = (s.K + 9) / 10;
  KTR_graylPatchRegisters()[0] = {uint32_t(W) << 8 | H,
                                  uint32_t(s.edge) << 28 | s.A << 24 | s.B << 20 | s.K << 8 | G << 4,
                                  3u << 24 | uint32_t(s.shift) << 16 | 0xE4u};
  uint32_t x = seed;
  auto next = [&x](int n) {
    x = x * 1664525u + 1013904223u;
    return static_cast<int>((x >> 8) % static_cast<uint32_t>(n));
  };
  std::vector<uint64_t> in;
  const int rowWords = (4 * s.A - 1 + W + 15) / 16;
  for (int r = 0; r < s.B - 1 + H; ++r)
    for (int i = 0; i < rowWords; ++i) {
      uint64_t w = 0;
      for (int c = 0; c < 16; ++c)
        w |= uint64_t(s.extreme ? 15 * next(2) : next(16)) << (4 * c);
      in.push_back(w);
    }
  for (int g = 0; g < G; ++g) {
    for (int k = 0; k < 5; ++k)
      in.push_back(uint64_t(uint32_t(next(400) - 200) & 0xFFFFF) << 32 | (uint32_t(next(400) - 200) & 0xFFFFF));
    for (int i = 0; i < W * H; ++i) {
      uint64_t w = 0;
      for (int v = 0; v < 10; ++v)
        w = KTR_putCode(w, v, s.extreme ? 62 * next(2) - 31 : next(63) - 31);
      in.push_back(w);
    }
  }
  for (int n = 0; n < s.g10 * s.g1000 * s.K; ++n) {
    uint64_t w = 0;
    for (int k = 0; k < 10; ++k)
      w = KTR_putCode(w, k, s.extreme ? 63 * next(2) - 32 : next(64) - 32);
    if (s.merged && n % 5 == 2)
      w |= uint64_t(1 + next(3)) << 30;
    in.push_back(w);
  }
  return in;
}

// Every kernel gives the portable words for K on both sides of the multiples of 4 and of
// the 16-bit limit, position counts on both sides of the multiples of 8 and 16, codes at
// their ends, cleared positions and several outer passes.
TEST(GraylBlock, CorrelationKernelsAgreeAcrossShapes)
{
  const Shape shapes[] = {
      {20, 2, 7, 0, 1, 6, 4, 2, false}, // 56 positions
      {20, 2, 7, 1, 0, 0, 3, 1, true},  {33, 2, 7, 1, 1, 0, 3, 1, true}, {33, 4, 4, 0, 0, 12, 2, 2, true},
      {1, 1, 1, 0, 1, 0, 2, 1, true},   {5, 3, 5, 0, 1, 3, 2, 1, false}, {9, 1, 3, 1, 1, 15, 3, 1, true},
      {32, 7, 15, 0, 1, 5, 2, 1, false}, {34, 2, 2, 0, 1, 4, 2, 1, true}, {63, 2, 3, 1, 1, 9, 1, 1, false},
      {20, 2, 7, 0, 1, 2, 4, 2, false, true}, {13, 2, 3, 1, 1, 0, 3, 1, true, true},
  };
  for (const Shape& s : shapes) {
    const int expectedWords = s.A * s.B * s.g1000 * (5 * s.g10 + 1);
    std::vector<uint64_t> portable;
    for (int kernel : {0, 1, 2, 3}) {
      if (KTR_setGraylKernel(kernel) != kernel)
        continue; // not on this processor
      for (int wordByWord : {0, 1}) {
        std::vector<uint64_t> in = shapedPatch(s, 91u + static_cast<uint32_t>(s.K * 7 + s.A));
        std::vector<uint64_t> out(static_cast<size_t>(expectedWords) + 8, 0x5A5A5A5A5A5A5A5Aull);
        const int n = wordByWord ? runWordByWord(in, out)
                                 : ktr_dotProductCalculateController(in.data(), static_cast<int>(in.size()), out.data(),
                                                                     static_cast<int>(out.size()));
        ASSERT_EQ(n, expectedWords) << "K " << s.K << " kernel " << kernel;
        EXPECT_EQ(out[static_cast<size_t>(n)], 0x5A5A5A5A5A5A5A5Aull) << "written past the patch's words";
        out.resize(static_cast<size_t>(n));
        if (portable.empty())
          portable = out;
        else
          EXPECT_EQ(out, portable) << "K " << s.K << " A " << s.A << " B " << s.B << " kernel " << kernel
                                   << " word by word " << wordByWord;
      }
    }
    KTR_setGraylKernel(-1);
    if (s.extreme && s.shift == 0) {
      // The fixture reaches the ends of the 8-bit range.
      bool top = false, bottom = false;
      for (uint64_t w : portable)
        for (int b = 0; b < 8; ++b) {
          top |= static_cast<int8_t>(w >> (8 * b)) == 127;
          bottom |= static_cast<int8_t>(w >> (8 * b)) == -127;
        }
      EXPECT_TRUE(top && bottom) << "K " << s.K;
    }
  }
}

// Model bytes changed for one test, put back as they were when it ends (also when an
// assertion ends it early), so that later tests see the built-in model.
struct ModelBytes {
  std::vector<std::pair<uint8_t*, uint8_t>> saved;
  void set(uint8_t* p, uint8_t v)
  {
    saved.emplace_back(p, *p);
    *p = v;
  }
  ~ModelBytes()
  {
    for (auto it = saved.rbegin(); it != saved.rend(); ++it)
      *it->first = it->second;
  }
};

// The combination sections of the model.
struct CombinationModel : ModelBytes {
  const uint8_t* selection = KTR_modelSection(KTR_Model::kCombinationSelection);
  uint8_t* lists = KTR_modelSection(KTR_Model::kCombinationLists);
  uint8_t* offsets = KTR_modelSection(KTR_Model::kCombinationOffsets);
  uint8_t* curves = KTR_modelSection(KTR_Model::kCombinationCurves);
  uint8_t* weights = KTR_modelSection(KTR_Model::kCombinationWeights);
  const int records = std::max<int>(selection[0], 1);
};

// Combination tables are kept from run to run as well; a changed list, offset, curve or
// weight must show in the next run's similarity.
TEST_F(Device, CombinedScoresFollowChangedModelBytes)
{
  CombinationModel m;
  // Every record: one list of the given entries, offset, curve value = sum, one weight.
  auto model = [&](std::vector<uint8_t> entries, int offset, int weight) {
    for (int i = 0; i < m.records; ++i) {
      const uint8_t* rec = m.selection + 4 + 8 * i;
      uint8_t* list = m.lists + 164 * rec[4];
      m.set(list, 1);
      for (int e = 0; e < 4; ++e)
        m.set(list + 4 + e, e < static_cast<int>(entries.size()) ? entries[static_cast<size_t>(e)] : 255);
      m.set(m.offsets + 40 * rec[5], static_cast<uint8_t>(offset));
      for (int v = 0; v < 256; ++v)
        m.set(m.curves + 256 * rec[6] + v, static_cast<uint8_t>(v));
      m.set(m.weights + 80 * rec[7], static_cast<uint8_t>(weight));
      m.set(m.weights + 80 * rec[7] + 1, static_cast<uint8_t>(weight >> 8));
    }
  };
  const std::vector<int32_t> persons = {0};
  const uint8_t classes[1] = {0};
  const struct {
    std::vector<uint8_t> entries;
    int offset, weight, expected;
  } steps[] = {{{0, 1}, 0, 256, 30},    {{0, 1}, 0, 256, 30},    {{0, 1, 2}, 0, 256, 60}, {{0, 1, 2}, 5, 256, 65},
               {{0, 1, 2}, 5, 128, 32}, {{2, 42}, -100, 256, 0}, {{2, 42}, 0, 256, 60}};
  for (const auto& step : steps) {
    model(step.entries, step.offset, step.weight);
    std::vector<uint8_t> scores(40);
    for (int i = 0; i < 40; ++i)
      scores[static_cast<size_t>(i)] = static_cast<uint8_t>(10 + 10 * i);
    uint32_t similarity = 99;
    KTR_combineScores(persons, classes, 1, 1, scores, &similarity);
    EXPECT_EQ(similarity, static_cast<uint32_t>(step.expected)) << "offset " << step.offset << " weight " << step.weight;
  }
}

// Both forms of the combination on random lists (short, full, past 40, entries past the
// row), offsets, curves and weights (small and large), with persons of several features, persons with none,
// and feature counts that are not whole groups of ten.
TEST_F(Device, CombinedScoresAgreeInBothForms)
{
  CombinationModel m;
  uint32_t seed = 3;
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int trial = 0; trial < 6; ++trial) {
    for (int i = 0; i < m.records; ++i) {
      const uint8_t* rec = m.selection + 4 + 8 * i;
      uint8_t* list = m.lists + 164 * rec[4];
      m.set(list, static_cast<uint8_t>(trial == 0 ? 40 : trial == 1 ? 45 : next(41)));
      for (int e = 0; e < 160; ++e)
        m.set(list + 4 + e, static_cast<uint8_t>(next(4) == 0 ? 255 : next(120)));
      for (int l = 0; l < 40; ++l) {
        m.set(m.offsets + 40 * rec[5] + l, static_cast<uint8_t>(next(256)));
        m.set(m.weights + 80 * rec[7] + 2 * l, static_cast<uint8_t>(next(256)));
        // Small weights, and large ones whose products reach bit 23.
        m.set(m.weights + 80 * rec[7] + 2 * l + 1, static_cast<uint8_t>(next(trial % 2 ? 256 : 3)));
      }
      for (int v = 0; v < 256; ++v)
        m.set(m.curves + 256 * rec[6] + v, static_cast<uint8_t>(next(256)));
    }
    for (int Z : {1, 7, 10, 37, 200}) {
      std::vector<int32_t> persons(static_cast<size_t>(Z));
      std::vector<uint8_t> classes(static_cast<size_t>(Z)), row(static_cast<size_t>(Z) * 40);
      for (auto& p : persons)
        p = static_cast<int32_t>(next(static_cast<uint32_t>(Z / 3 + 2)));
      for (auto& c : classes)
        c = static_cast<uint8_t>(next(256));
      for (auto& b : row)
        b = static_cast<uint8_t>(trial == 2 ? 255 : trial == 3 ? 0 : next(256));
      const int top = static_cast<int>(next(42));
      std::vector<uint8_t> scores[2] = {row, row};
      std::vector<uint32_t> similarity[2] = {std::vector<uint32_t>(static_cast<size_t>(Z) + 2, 7),
                                             std::vector<uint32_t>(static_cast<size_t>(Z) + 2, 7)};
      ASSERT_TRUE(KTR_combineScores(persons, classes.data(), Z, top, scores[0], similarity[0].data(), false));
      if (!KTR_combineScores(persons, classes.data(), Z, top, scores[1], similarity[1].data(), true))
        continue; // not on this processor
      EXPECT_EQ(similarity[1], similarity[0]) << "trial " << trial << " Z " << Z;
      EXPECT_EQ(scores[1], scores[0]) << "trial " << trial << " Z " << Z;
    }
  }
}

// Patch scores in the vectorised forms against the portable one: one score table or
// several, patches of up to 64 positions and larger ones, odd rows, doubled sums, every
// shift, and register counts that are not whole pairs of groups of ten.
TEST_F(Device, PatchScoresAgreeInAllForms)
{
  uint32_t seed = 9;
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  const struct {
    int A, v, Z, classes;
    const char* correlations;
  } cases[] = {{2, 7, 1000, 1, "spread"}, {2, 7, 37, 1, "127 last"}, {1, 1, 1, 1, "at most 0"},
               {2, 8, 25, 1, "ties"},     {4, 4, 10, 3, "spread"},   {3, 9, 15, 1, "spread"},
               {4, 40, 21, 1, "127 last"}, {8, 20, 11, 2, "ties"},   {2, 7, 20, 1, "ties"},
               {1, 3, 50, 1, "127 last"}};
  for (const auto& c : cases)
    for (int shiftR : {0, 9, 17, 31}) {
      const int positionGroups = c.A * c.v, groups = (c.Z + 9) / 10;
      std::vector<uint64_t> correlations(static_cast<size_t>(5 * positionGroups * groups));
      auto* bytes = reinterpret_cast<int8_t*>(correlations.data());
      for (size_t i = 0; i < 40 * static_cast<size_t>(positionGroups * groups); ++i) {
        const size_t place = i % 40, group = i / 40;
        const bool last = group % static_cast<size_t>(positionGroups) == static_cast<size_t>(positionGroups - 1);
        const std::string kind = c.correlations;
        bytes[i] = kind == "at most 0"  ? static_cast<int8_t>(-static_cast<int>(next(129)))
                   : kind == "127 last" ? static_cast<int8_t>(last && place % 4 == 3 ? 127 : next(127))
                   : kind == "ties"     ? static_cast<int8_t>(next(3) == 0 ? 100 : next(100))
                                        : static_cast<int8_t>(static_cast<int>(next(256)) - 128);
      }
      std::vector<uint64_t> squareSums(static_cast<size_t>(positionGroups));
      for (auto& w : squareSums)
        w = uint64_t(next(65536)) | uint64_t(next(65536)) << 16 | uint64_t(next(65536)) << 32 |
            uint64_t(next(256)) << 48;
      std::vector<uint8_t> registerClasses(static_cast<size_t>(c.Z));
      for (auto& k : registerClasses)
        k = static_cast<uint8_t>(c.classes == 1 ? 5 : next(256));
      KTR_PatchScoreInput in;
      in.correlations = correlations.data();
      in.squareSums = squareSums.data();
      in.A = c.A;
      in.v = c.v;
      in.h = 4 * c.A - 1;
      in.odd = shiftR & 1;
      in.doubling = shiftR > 9;
      in.shiftR = shiftR;
      in.Z = c.Z;
      in.patch = 3;
      in.probeClass = 1;
      std::vector<uint8_t> scores[2] = {std::vector<uint8_t>(static_cast<size_t>(c.Z) * 40, 1),
                                        std::vector<uint8_t>(static_cast<size_t>(c.Z) * 40, 1)};
      in.portable = true;
      KTR_scorePatch(in, registerClasses.data(), scores[0]);
      in.portable = false;
      KTR_scorePatch(in, registerClasses.data(), scores[1]);
      EXPECT_EQ(scores[1], scores[0]) << c.correlations << " A " << c.A << " v " << c.v << " Z " << c.Z << " shift "
                                      << shiftR;
      int nonzero = 0;
      for (int k = 0; k < c.Z; ++k)
        nonzero += scores[0][static_cast<size_t>(k) * 40 + 3] != 0;
      if (std::string(c.correlations) == "spread" && shiftR == 9) {
        EXPECT_GT(nonzero, 0) << "scores all 0: the comparison would show nothing";
      }
    }
}

} // namespace

// Patch score tables are kept from run to run; a changed curve or weight in the model must
// show in the next run's scores.
TEST_F(Device, PatchScoresFollowChangedModelBytes)
{
  const uint8_t* selection = KTR_modelSection(KTR_Model::kPatchSelection);
  uint8_t* curves = KTR_modelSection(KTR_Model::kCurves);
  uint8_t* second = KTR_modelSection(KTR_Model::kSecondWeights);
  const int records = std::max<int>(selection[0], 1);
  ModelBytes model;
  auto set = [&](uint8_t* p, uint8_t v) { model.set(p, v); };
  // Every record's second weight 256 (the curve value passes unchanged) and its curve flat.
  auto flatCurves = [&](uint8_t value) {
    for (int i = 0; i < records; ++i)
      for (int e = 0; e < 256; ++e)
        set(curves + 256 * selection[4 + 8 * i + 6] + e, value);
  };
  auto secondWeight = [&](int weight) {
    for (int i = 0; i < records; ++i) {
      uint8_t* w = second + 80 * selection[4 + 8 * i + 7];
      set(w, static_cast<uint8_t>(weight));
      set(w + 1, static_cast<uint8_t>(weight >> 8));
    }
  };
  const uint64_t correlations[5] = {0x0102030405060708ull, 0, 0, 0, 0};
  const uint64_t squareSums[1] = {0x0040004000400040ull};
  const uint8_t classes[1] = {0};
  KTR_PatchScoreInput in;
  in.correlations = correlations;
  in.squareSums = squareSums;
  in.h = 4;
  in.v = 1;
  in.A = 1;
  in.Z = 1;
  auto score = [&] {
    std::vector<uint8_t> scores(40, 0);
    KTR_scorePatch(in, classes, scores);
    return static_cast<int>(scores[0]);
  };
  const struct {
    int curve, weight, expected;
  } steps[] = {{90, 256, 90}, {90, 256, 90}, {200, 256, 200}, {200, 128, 100}, {17, 128, 8}};
  for (const auto& step : steps) {
    flatCurves(static_cast<uint8_t>(step.curve));
    secondWeight(step.weight);
    EXPECT_EQ(score(), step.expected) << "curve " << step.curve << " weight " << step.weight;
  }
}
