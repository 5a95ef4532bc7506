// Blocks of the simulated device against results worked out by hand from their rules.
#include "facematch/simulator/Alignment.h"
#include "facematch/simulator/BrownSculp.h"
#include "facematch/simulator/ConfigTables.h"
#include "facematch/simulator/KTR_Common.h"
#include "facematch/simulator/Ravv.h"
#include "facematch/simulator/Scoring.h"
#include "facematch/simulator/SculpInput.h"
#include "facematch/simulator/XdpTransferBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace {

TEST(Arithmetic, SymmetricQuantisationAndRoundedRoot)
{
  struct Case { int32_t v; int s, b, code; };
  const Case cases[] = {
      {-32 * 128, 7, 6, -31},  // exactly -32 becomes -31
      {31 * 128, 7, 6, 31},    {100000, 7, 6, 31}, {-100000, 7, 6, -31}, // saturation by the sign
      {-64, 7, 6, -0},         {63, 7, 6, 0},      {64, 7, 6, 1},       // rounding half up
      {1 << 19, 14, 6, -31},   // shift 14: no saturation test, -32 replaced
      {1016, 3, 8, 127},       {-1024, 3, 8, -127}, {19220, 0, 16, 19220}};
  for (const auto& c : cases)
    EXPECT_EQ(KTR_quantiseSymmetric(c.v, c.s, c.b), c.code) << c.v << " >> " << c.s;
  EXPECT_EQ(KTR_isqrtRound(0), 0u);
  EXPECT_EQ(KTR_isqrtRound(2), 1u);
  EXPECT_EQ(KTR_isqrtRound(3), 2u); // 3 - 1 > 1
  EXPECT_EQ(KTR_isqrtRound(4294967295u), 65536u);
  // Around every square the rounding turns at n^2 + n: below it n, from n^2 + n + 1 on n + 1.
  for (uint64_t n = 2; n < 65536; n += n < 64 ? 1 : 997) {
    EXPECT_EQ(KTR_isqrtRound(static_cast<uint32_t>(n * n - 1)), n) << n;
    EXPECT_EQ(KTR_isqrtRound(static_cast<uint32_t>(n * n)), n) << n;
    EXPECT_EQ(KTR_isqrtRound(static_cast<uint32_t>(n * n + n)), n) << n;
    EXPECT_EQ(KTR_isqrtRound(static_cast<uint32_t>(n * n + n + 1)), n + 1) << n;
  }
  uint64_t w = 0;
  for (int j = 0; j < 10; ++j)
    w = KTR_putCode(w, j, j % 2 ? -31 : j);
  for (int j = 0; j < 10; ++j)
    EXPECT_EQ(KTR_getCode(w, j), j % 2 ? -31 : j);
  EXPECT_EQ(w & (3ull << 30 | 3ull << 62), 0u);
}

TEST(XdpTransferBuffer, FullFlagWrapAndPeek)
{
  std::vector<uint64_t> store(4);
  KTR_XdpTransferBuffer b;
  KTR_xdpsmInit(&b, store.data(), 4);
  for (uint64_t i = 0; i < 4; ++i) {
    EXPECT_EQ(b.bBufferFull, 0);
    KTR_xdpsmWrite(&b, i);
  }
  EXPECT_EQ(b.bBufferFull, 1);
  EXPECT_EQ(KTR_xdpsmValidCount(&b), 4);
  EXPECT_THROW(KTR_xdpsmWrite(&b, 9), KTR_InternalError);
  KTR_xdpsmReadBuffer(&b, 0, nullptr);
  EXPECT_EQ(b.bBufferFull, 1);
  EXPECT_EQ(KTR_xdpsmRead(&b), 0u);
  EXPECT_EQ(b.bBufferFull, 0);
  const uint64_t more[2] = {7, 8};
  KTR_xdpsmRead(&b);
  KTR_xdpsmWriteBuffer(&b, 2, more); // wraps to index 0
  uint64_t peek[4], again[4];
  KTR_xdpsmPeekBuffer(&b, 4, peek);
  KTR_xdpsmPeekBuffer(&b, 4, again);
  EXPECT_EQ(peek[3], 8u);
  EXPECT_EQ(std::vector<uint64_t>(peek, peek + 4), std::vector<uint64_t>(again, again + 4));
  EXPECT_THROW(KTR_xdpsmReadBuffer(&b, 5, peek), KTR_InternalError);
}

TEST(XdpTransferBuffer, RunsInPlaceOnlyWhereTheyDoNotWrap)
{
  std::vector<uint64_t> store(4);
  KTR_XdpTransferBuffer b;
  KTR_xdpsmInit(&b, store.data(), 4);
  uint64_t* room = KTR_xdpsmFreeRun(&b, 3);
  ASSERT_EQ(room, store.data());
  room[0] = 5, room[1] = 6, room[2] = 7;
  EXPECT_EQ(KTR_xdpsmValidCount(&b), 0); // nothing enters before the commit
  KTR_xdpsmCommit(&b, 3);
  EXPECT_EQ(KTR_xdpsmValidCount(&b), 3);
  EXPECT_EQ(KTR_xdpsmFreeRun(&b, 2), nullptr); // only one word free
  EXPECT_EQ(KTR_xdpsmValidRun(&b, 4), nullptr);
  const uint64_t* words = KTR_xdpsmValidRun(&b, 2);
  ASSERT_EQ(words, store.data());
  EXPECT_EQ(words[1], 6u);
  KTR_xdpsmDiscard(&b, 2);
  EXPECT_EQ(KTR_xdpsmRead(&b), 7u);
  // Read and write positions at 3: two free words would wrap, one does not.
  EXPECT_EQ(KTR_xdpsmFreeRun(&b, 2), nullptr);
  ASSERT_EQ(KTR_xdpsmFreeRun(&b, 1), store.data() + 3);
  const uint64_t wrap[3] = {1, 2, 3};
  KTR_xdpsmWriteBuffer(&b, 3, wrap);
  EXPECT_EQ(KTR_xdpsmValidRun(&b, 2), nullptr);
  ASSERT_EQ(KTR_xdpsmValidRun(&b, 1), store.data() + 3);
  KTR_xdpsmDiscard(&b, 1);
  EXPECT_EQ(KTR_xdpsmFreeRun(&b, 3), nullptr); // two words free
  ASSERT_EQ(KTR_xdpsmFreeRun(&b, 2), store.data() + 2);
  KTR_xdpsmCommit(&b, 2); // the write position wraps onto the read position: full again
  EXPECT_EQ(b.bBufferFull, 1);
  EXPECT_THROW(KTR_xdpsmCommit(&b, 1), KTR_InternalError);
  EXPECT_THROW(KTR_xdpsmDiscard(&b, 5), KTR_InternalError);
}

TEST(RegisterTables, BuiltInValuesAndFieldRules)
{
  KTR_BrownSculpRegisters bs;
  const KTR_RegisterPair stop[] = {{8, 0x00006078}, {36, 0x80000003}, {40, 0x00040308}, {44, 0x100F0A09},
                                   {0x80000000u, 0}, {12, 0x000C6060}};
  KTR_applyBrownSculpPairs(bs, stop, 6);
  EXPECT_EQ(bs.sculpInput[0], 120);
  EXPECT_EQ(bs.sculpInput[1], 96);
  EXPECT_EQ(bs.groupCount, 3);
  EXPECT_EQ(bs.groupSizes[0], 8);
  EXPECT_EQ(bs.groupSizes[1], 3);
  EXPECT_EQ(bs.members[3], 16);
  EXPECT_EQ(bs.sculpInput[4], 0); // after the end marker nothing applies
  KTR_RavvRegisters rv;
  const KTR_RegisterPair pairs[] = {{24, 0x0000FFFF}, {28, 0x00007FFF}, {4, 0xFFFFFFFF}};
  KTR_applyRavvPairs(rv, pairs, 3);
  EXPECT_EQ(KTR_get32(rv.a + 16) & 0x1FFFF, 0x1FFFFu);
  EXPECT_EQ(KTR_get32(rv.a + 20) & 0x1FFFF, 0x07FFFu);
}

TEST(RavvWarp, PatternSequenceAndBilinearSample)
{
  uint16_t reg = 0x294A;
  const uint8_t expected[4] = {0xE3, 0x8C, 0xF1, 0xC6};
  for (uint8_t e : expected)
    EXPECT_EQ(KTR_nextPatternByte(&reg), e);
  const int width = 16;
  std::vector<int32_t> cache(static_cast<size_t>(35 * width), 0);
  int keys[35];
  for (int i = 0; i < 35; ++i)
    keys[i] = i;
  cache[2 * width + 3] = 100;
  cache[2 * width + 4] = 200;
  cache[3 * width + 3] = 0;
  cache[3 * width + 4] = 0;
  // Row 2, column 3.5, fy 0: (128*200 + 128*100 + 128) >> 8 = 150.
  EXPECT_EQ(KTR_sampleRavvBilinear(2 << 8, (3 << 8) | 128, cache, width, keys), 150);
  // Halfway down to row 3 (all zero): (0*128 + 150*128 + 128) >> 8 = 75.
  EXPECT_EQ(KTR_sampleRavvBilinear((2 << 8) | 128, (3 << 8) | 128, cache, width, keys), 75);
}

// A face whose warp samples outside the picture takes pattern bytes for those pixels; the
// next face must not see a sequence moved on by the one before it.
TEST(RavvWarp, BorderPatternRestartsWithEveryImage)
{
  const KTR_RavvRegisters saved = KTR_ravvRegisters();
  KTR_loadRavvRegisterTable();
  KTR_writeRavvRegister(16, 256);             // stepX 1 pixel, rowStepX 0
  KTR_writeRavvRegister(20, 256u << 16);      // stepY 0, rowStepY 1 row
  KTR_writeRavvRegister(24, 0xFC00);          // startX -4 pixels: four border bytes a row
  KTR_writeRavvRegister(28, 0);
  KTR_writeRavvRegister(40, 1u << 9);         // coder bypass: the warped bytes come out
  KTR_resetRavv();
  std::vector<uint8_t> a(96 * 120), b(96 * 120);
  for (size_t i = 0; i < a.size(); ++i) {
    a[i] = static_cast<uint8_t>(i * 7 + 3);
    b[i] = static_cast<uint8_t>(255 - i % 251);
  }
  const std::vector<uint64_t> first = KTR_runRavv(a.data(), a.size());
  KTR_runRavv(b.data(), b.size());
  const std::vector<uint64_t> again = KTR_runRavv(a.data(), a.size());
  ASSERT_EQ(first.size(), 96u * 120 / 8);
  EXPECT_EQ(first, again);
  for (const auto* run : {&first, &again}) {
    // Row 0: the load value's first pattern bytes, then the picture's first bytes.
    EXPECT_EQ((*run)[0] & 0xFFFFFFFFu, 0xC6F18CE3u);
    EXPECT_EQ((*run)[0] >> 32, uint64_t(a[3]) << 24 | uint64_t(a[2]) << 16 | uint64_t(a[1]) << 8 | a[0]);
  }
  KTR_ravvRegisters() = saved;
  KTR_resetRavv();
}

TEST(SculpInput, SingleBinStretchAndFrame)
{
  KTR_SculpImageRegisters r;
  using R = KTR_SculpImageRegisters;
  r.word[R::width] = 8;
  r.word[R::height] = 2;
  r.word[R::outWidth] = 8;
  r.word[R::outHeight] = 2;
  r.word[R::histWidth] = 8;
  r.word[R::histHeight] = 2;
  r.word[R::lowCut] = 10;
  r.word[R::highCut] = 10;
  r.word[R::imageBase] = 8;
  r.word[R::stretchBase] = 0;
  std::vector<uint32_t> data(32, 0);
  uint32_t hist[128] = {};
  KTR_resetSculpBlock();
  KTR_SculpStatus st;
  for (int i = 0; i < 16; ++i)
    KTR_receiveSculpPixel(80, &st, r, hist, data.data(), 32); // bin 40
  EXPECT_EQ(st.imageEnd, 1);
  EXPECT_EQ(hist[40], 16u);
  KTR_SculpOutput out;
  KTR_readSculpStretched(1, &out, r, hist, data.data(), 32, 0);
  int lo, hi, scale;
  KTR_sculpStretchParameters(&lo, &hi, &scale);
  EXPECT_EQ(lo, 40);
  EXPECT_EQ(hi, 41);
  EXPECT_EQ(scale, 32512);
  KTR_readSculpStretched(1, &out, r, hist, data.data(), 32, 0);
  EXPECT_EQ(out.end, 1);
  EXPECT_EQ(data[0], 0u); // u = lo maps to 0
  EXPECT_EQ(data[20], 0x81818181u); // everything outside the crop is -127
  EXPECT_EQ(hist[40], 0u);
}

TEST(BrownSculp, ActivationAndGeometry)
{
  std::vector<int32_t> table(1024);
  for (int i = 0; i < 1024; ++i)
    table[static_cast<size_t>(i)] = i / 8;
  EXPECT_EQ(KTR_brownSculpActivate(-1, true, table.data()), -table[0]);
  EXPECT_EQ(KTR_brownSculpActivate(-1023, true, table.data()), -table[1022]);
  EXPECT_EQ(KTR_brownSculpActivate(1023, true, table.data()), table[1023]);
  EXPECT_EQ(KTR_brownSculpActivate(1024, true, table.data()), 127);
  EXPECT_EQ(KTR_brownSculpActivate(-1024, true, table.data()), -127);
  EXPECT_EQ(KTR_brownSculpActivate(300, false, table.data()), 44);
  const KTR_BrownSculpAxis half = KTR_computeBrownSculpAxis(1, 24, 32, 5);
  EXPECT_EQ(half.first, 12);
  EXPECT_EQ(half.count, 16);
  const KTR_BrownSculpAxis quarter = KTR_computeBrownSculpAxis(2, 0, 96, 5); // k & 6 = 4: phase 1
  EXPECT_EQ(quarter.first, 0);
  EXPECT_EQ(quarter.count, 24);
}

TEST(Alignment, VoteTransformAndCentroid)
{
  // Three classifiers over one value, all scoring 0: class 0 wins with two votes.
  std::vector<uint8_t> vote(4 + 3 * 4 * 4, 0);
  vote[0] = 3;
  vote[1] = 1;
  int32_t features[1] = {5};
  EXPECT_EQ(KTR_voteLandmarkClass(vote.data(), features, 8), 0);
  // Canonical points give the identity; a degenerate triangle falls back to it too.
  KTR_Point p[15] = {{26, 42}, {34, 42}, {30, 40}, {30, 44}, {64, 42}, {72, 42}, {68, 40}, {68, 44},
                     {49, 64}, {44, 68}, {54, 68}, {38, 84}, {60, 84}, {49, 81}, {49, 87}};
  KTR_Transform t = KTR_normalisingTransform(p, {30, 42}, {68, 42}, {49, 56}, 1, 96);
  EXPECT_FALSE(t.identity);
  EXPECT_EQ(t.mxx, 256);
  EXPECT_EQ(t.myy, 256);
  EXPECT_EQ(t.mxy, 0);
  EXPECT_EQ(t.tx, 0);
  EXPECT_EQ(KTR_forwardMap(t, 40, 50, false), 40);
  // Scaled face (eyes twice as far apart): x_src = 2 x - 49 around the centre.
  KTR_Point q[15];
  for (int i = 0; i < 15; ++i)
    q[i] = {2 * p[i].x - 49, 2 * p[i].y - 56};
  t = KTR_normalisingTransform(q, {30, 42}, {68, 42}, {49, 56}, 1, 96);
  EXPECT_EQ(t.mxx, 512);
  EXPECT_EQ(t.myy, 512);
  KTR_Point flat[15];
  for (int i = 0; i < 15; ++i)
    flat[i] = {i, 10};
  EXPECT_TRUE(KTR_normalisingTransform(flat, {30, 42}, {68, 42}, {49, 56}, 1, 96).identity);
  // A map of all -127 gives the window centre with weight 0.
  std::vector<int8_t> map(16 * 24, -127);
  const KTR_Centroid c = KTR_landmarkCentroid(map.data(), 33, 1, 0, 0, 16, 4, 4, 11, 11);
  EXPECT_EQ(c.weight, 0u);
  EXPECT_EQ(c.point.x, 9);
  map[static_cast<size_t>(8 * 16 + 5)] = 127; // one bright sample on an even row, column 10 + 1
  const KTR_Centroid d = KTR_landmarkCentroid(map.data(), 33, 1, 0, 0, 16, 4, 4, 11, 11);
  EXPECT_EQ(d.point.x, 11);
  EXPECT_EQ(d.point.y, 8);
}

// The mean of the best combined scores sums the T largest of a person's 40: every form
// against a sort, on rows with ties around the T-th largest and at the ends of the range.
TEST(CombinedScores, SumOfTheLargestAgreesWithASort)
{
  uint32_t seed = 5;
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  const std::vector<std::pair<const char*, std::function<uint8_t(int)>>> rows = {
      {"spread", [&](int) { return static_cast<uint8_t>(next(256)); }},
      {"few values", [&](int) { return static_cast<uint8_t>(100 + 20 * next(3)); }},
      {"all 255", [](int) { return uint8_t(255); }},
      {"all 0", [](int) { return uint8_t(0); }},
      {"one high", [](int i) { return static_cast<uint8_t>(i == 37 ? 255 : 1); }},
      {"rising", [](int i) { return static_cast<uint8_t>(6 * i); }},
  };
  for (const auto& [name, value] : rows)
    for (int T : {1, 2, 5, 13, 39, 40}) {
      uint8_t row[40];
      for (int i = 0; i < 40; ++i)
        row[i] = value(i);
      std::vector<int> sorted(row, row + 40);
      std::sort(sorted.rbegin(), sorted.rend());
      const uint32_t expected = static_cast<uint32_t>(std::accumulate(sorted.begin(), sorted.begin() + T, 0));
      for (int form : {0, 1, 2}) {
        uint32_t sum = 0;
        if (!KTR_sumOfLargest(row, T, form, &sum))
          continue; // not on this processor
        EXPECT_EQ(sum, expected) << name << " T " << T << " form " << form;
      }
    }
}

// A register's best correlation and its first position, both forms against a plain scan:
// the largest value at the last position, nothing above 0, ties at several positions, one
// group of ten, and the position counts around the vectorised form's limit.
TEST(PatchScores, BestOfRegistersAgreesWithAScan)
{
  uint32_t seed = 11;
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  // Correlation of register r, position p (of 4 x position groups) in group i.
  using Fill = std::function<int8_t(int i, int r, int p, int positions)>;
  const std::vector<std::pair<const char*, Fill>> fills = {
      {"spread", [&](int, int, int, int) { return static_cast<int8_t>(static_cast<int>(next(256)) - 128); }},
      {"127 at the last position", [](int, int, int p, int n) { return static_cast<int8_t>(p == n - 1 ? 127 : 126); }},
      {"all at most 0", [&](int, int, int, int) { return static_cast<int8_t>(-static_cast<int>(next(129))); }},
      {"ties", [&](int, int r, int p, int) { return static_cast<int8_t>(p % (3 + r) == 1 ? 90 : next(90)); }},
      {"one above 0", [](int i, int r, int p, int n) { return static_cast<int8_t>(p == (7 * r + 3 * i) % n ? 1 : 0); }},
      {"-128 and 127", [&](int, int, int, int) { return static_cast<int8_t>(next(2) ? 127 : -128); }},
  };
  for (const auto& [name, fill] : fills)
    for (int positionGroups : {1, 14, 127, 128, 129, 256})
      for (int groups : {1, 2}) {
        const int positions = 4 * positionGroups;
        std::vector<uint64_t> words(static_cast<size_t>(5 * positionGroups * groups), 0);
        int32_t expected[20] = {};
        for (int i = 0; i < groups; ++i)
          for (int r = 0; r < 10; ++r) {
            int best = 0, at = 0;
            for (int p = 0; p < positions; ++p) {
              const int8_t c = fill(i, r, p, positions);
              auto* bytes = reinterpret_cast<uint8_t*>(words.data() + 5 * (positionGroups * i + p / 4));
              bytes[4 * r + p % 4] = static_cast<uint8_t>(c);
              if (c > best) {
                best = c;
                at = p;
              }
            }
            expected[10 * i + r] = best > 0 ? best << 12 | (4095 - at) : 0;
          }
        for (bool vectorised : {false, true}) {
          int32_t key[20] = {};
          if (!KTR_bestOfRegisters(words.data(), positionGroups, groups, vectorised, key))
            continue; // not on this processor, or more positions than its keys hold
          for (int k = 0; k < 10 * groups; ++k)
            EXPECT_EQ(key[k], expected[k]) << name << " position groups " << positionGroups << " groups " << groups
                                           << " register " << k << (vectorised ? " vectorised" : " portable");
        }
      }
}

} // namespace
