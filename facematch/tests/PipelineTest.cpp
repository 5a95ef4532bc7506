// The device end to end through the runner, on the built model: a face and a shifted
// copy score far above a different face, and repeated runs alternate ring slots
// without changing results.
#include "facematch/api/MNL.h"

#include "facematch/tests/FaceFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <vector>

namespace {

TEST(Pipeline, ShiftedCopyScoresAboveOtherFace)
{
  ASSERT_EQ(MNLinitialize(), MNL_OK);
  auto a = syntheticFace(0), b = syntheticFace(0);
  // Another picture: the same lighting crossed by stripes, so that its local gradients differ.
  for (int r = 0; r < 120; ++r)
    for (int c = 0; c < 96; ++c)
      b[static_cast<size_t>(r * 96 + c)] = static_cast<uint8_t>(b[static_cast<size_t>(r * 96 + c)] / 2 + 60 +
                                                                 50 * ((r / 5 + c / 7) % 2));
  std::vector<uint8_t> shifted(a.size(), 0);
  for (int r = 0; r < 120; ++r)
    for (int c = 2; c < 96; ++c)
      shifted[static_cast<size_t>(r * 96 + c)] = a[static_cast<size_t>(r * 96 + c - 2)];
  MNLfaceImage fa{96, 120, 1, 96, 1, a.data()}, fb{96, 120, 1, 96, 1, b.data()},
      fs{96, 120, 1, 96, 1, shifted.data()};
  std::vector<uint8_t> feature(628);
  int32_t n = 0, id = 0;
  uint8_t isNew = 0;
  ASSERT_EQ(MNLextractFeature(&fa, 628, feature.data(), &n), MNL_OK);
  ASSERT_EQ(MNLregisterFeature(628, feature.data(), 1, &id, &isNew), MNL_OK);
  int32_t self = 0, moved = 0, other = 0, again = 0;
  ASSERT_EQ(MNLcalcSimilarityOfPersonalID(&fa, 1, &self), MNL_OK);
  ASSERT_EQ(MNLcalcSimilarityOfPersonalID(&fs, 1, &moved), MNL_OK);
  ASSERT_EQ(MNLcalcSimilarityOfPersonalID(&fb, 1, &other), MNL_OK);
  ASSERT_EQ(MNLcalcSimilarityOfPersonalID(&fa, 1, &again), MNL_OK);
  EXPECT_EQ(self, again);
  EXPECT_GE(self, 240);
  EXPECT_GT(moved, other + 20);
  EXPECT_LE(self, 255);
  MNLuninitialize();
}

TEST(Pipeline, MissingModelFailsInitialisationCleanly)
{
  // The program's model comes back afterwards, so that later tests in this process use it.
  const char* old = std::getenv("MIENLIB_MODEL");
  const std::string kept = old ? old : "";
  setenv("MIENLIB_MODEL", "/nonexistent/MienLib.model", 1);
  EXPECT_EQ(MNLinitialize(), MNL_E_MEMORY);
  int32_t n = 0;
  EXPECT_EQ(MNLgetFeatureSize(&n), MNL_E_NOT_INITIALIZED);
  // The reason names the file, cut to the caller's buffer.
  char why[256] = {};
  EXPECT_EQ(MNLgetStartError(sizeof why, why), MNL_OK);
  EXPECT_NE(std::string(why).find("/nonexistent/MienLib.model"), std::string::npos) << why;
  char cut[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(MNLgetStartError(sizeof cut, cut), MNL_OK);
  EXPECT_EQ(std::string(cut), std::string(why).substr(0, 5));
  EXPECT_EQ(MNLgetStartError(0, cut), MNL_E_BAD_ARGUMENT);
  if (old)
    setenv("MIENLIB_MODEL", kept.c_str(), 1);
  else
    unsetenv("MIENLIB_MODEL");
  // A start that works again leaves no reason behind.
  ASSERT_EQ(MNLinitialize(), MNL_OK);
  EXPECT_EQ(MNLgetStartError(sizeof why, why), MNL_OK);
  EXPECT_STREQ(why, "");
  MNLuninitialize();
}

} // namespace
