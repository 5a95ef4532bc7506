/*
 * Checks the interface's status codes and its dictionary rules: which error wins when several
 * apply, how feature ids are given out, and what a refused call leaves untouched. The library
 * holds one session at a time, so the fixture opens it before a test and closes it afterwards, and
 * its dictionary starts empty. Bookkeeping tests register constant-filled features, since the
 * content does not matter there; the extraction and ranking tests use synthetic faces.
 */
#include "facematch/api/MNL.h"

#include "facematch/tests/FaceFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Library : ::testing::Test {
  void SetUp() override { ASSERT_EQ(MNLinitialize(), MNL_OK); }
  void TearDown() override { MNLuninitialize(); }
  // Four zero bytes followed by 624 copies of fill. The zeros in bytes 1 to 3 agree with what the
  // extraction test expects of a real feature.
  static std::vector<uint8_t> feature(uint8_t fill)
  {
    std::vector<uint8_t> f(628, fill);
    f[0] = 0;
    f[1] = f[2] = f[3] = 0;
    return f;
  }
  // Returns the id the library assigned. The check is EXPECT because ASSERT cannot be used in a
  // function that returns a value; -1 can then reach the caller's comparison.
  static int32_t add(int32_t person, uint8_t fill = 1)
  {
    auto f = feature(fill);
    int32_t id = -1;
    uint8_t isNew = 9;
    EXPECT_EQ(MNLregisterFeature(628, f.data(), person, &id, &isNew), MNL_OK);
    return id;
  }
};

// Uses plain TEST because it needs the library closed at the start. It must also leave it closed:
// the next fixture's SetUp would otherwise get MNL_E_ALREADY_INITIALIZED.
TEST(InterfaceLifecycle, CodesBeforeAndAfterInitialisation)
{
  int32_t n = 0;
  EXPECT_EQ(MNLuninitialize(), MNL_E_NOT_INITIALIZED);
  EXPECT_EQ(MNLgetPersonalIDCount(nullptr), MNL_E_NOT_INITIALIZED); // 1 beats the null check
  EXPECT_EQ(MNLgetFaceImage(nullptr, nullptr, nullptr), MNL_E_NOT_INITIALIZED);
  ASSERT_EQ(MNLinitialize(), MNL_OK);
  EXPECT_EQ(MNLinitialize(), MNL_E_ALREADY_INITIALIZED);
  EXPECT_EQ(MNLgetDictionaryDataSize(&n), MNL_OK);
  EXPECT_EQ(n, 1048576);
  EXPECT_EQ(MNLgetFeatureSize(&n), MNL_OK);
  EXPECT_EQ(n, 628);
  EXPECT_EQ(MNLuninitialize(), MNL_OK);
  EXPECT_EQ(MNLgetFeatureSize(&n), MNL_E_NOT_INITIALIZED);
}

TEST_F(Library, CheckOrderOfArguments)
{
  int32_t out = 0;
  std::vector<tagMNLsimilarity> sims(4);
  auto face = syntheticFace();
  MNLfaceImage f{96, 120, 1, 96, 1, face.data()};
  EXPECT_EQ(MNLgetPersonalID(0, nullptr), MNL_E_INDEX); // index before the null pointer
  EXPECT_EQ(MNLcalcSimilarity(&f, 0, sims.data(), &out), MNL_E_EMPTY);
  std::vector<uint8_t> blob(1048576);
  EXPECT_EQ(MNLgetDictionaryData(10, blob.data(), &out), MNL_E_EMPTY); // empty beats a small buffer
  // With one feature stored, the same zero-capacity call gets past the empty check and fails on
  // its argument instead.
  add(3);
  EXPECT_EQ(MNLcalcSimilarity(&f, 0, sims.data(), &out), MNL_E_BAD_ARGUMENT);
  auto fe = feature(1);
  int32_t id = 0;
  uint8_t isNew = 0;
  EXPECT_EQ(MNLregisterFeature(627, fe.data(), 3, &id, &isNew), MNL_E_BAD_ARGUMENT);
  MNLfaceImage colour{96, 120, 3, 288, 1, face.data()};
  std::vector<uint8_t> buf(628);
  EXPECT_EQ(MNLextractFeature(&colour, 628, buf.data(), &out), MNL_E_BAD_ARGUMENT);
  EXPECT_EQ(MNLextractFeature(&f, 627, buf.data(), &out), MNL_E_BAD_ARGUMENT);
  // Person 3 has one feature, so index 1 is out of range; person 4 does not exist at all, which is
  // a different code.
  EXPECT_EQ(MNLgetFeatureID(3, 1, &out), MNL_E_INDEX);
  EXPECT_EQ(MNLgetFeatureID(4, 0, &out), MNL_E_BAD_ARGUMENT);
  uint8_t available = 7;
  EXPECT_EQ(MNLremoveFeature(3, 5, &available), MNL_E_BAD_ARGUMENT);
}

TEST_F(Library, FeatureIdsReuseTheSmallestFreeOne)
{
  EXPECT_EQ(add(7), 0);
  EXPECT_EQ(add(7), 1);
  EXPECT_EQ(add(7), 2);
  uint8_t available = 0;
  ASSERT_EQ(MNLremoveFeature(7, 1, &available), MNL_OK);
  EXPECT_EQ(available, 1);
  EXPECT_EQ(add(7), 1);
  int32_t id = -1;
  // The list is now 0, 2, 1, because the reused id 1 was appended. Removing id 0 leaves 2 at index
  // 0; a list sorted by id would give 1.
  ASSERT_EQ(MNLremoveFeature(7, 0, &available), MNL_OK);
  ASSERT_EQ(MNLgetFeatureID(7, 0, &id), MNL_OK);
  EXPECT_EQ(id, 2); // list order is the order of addition
}

TEST_F(Library, LastFeatureRemovesThePerson)
{
  add(1);
  add(2);
  // A marker value: removing a person's last feature succeeds without writing to it.
  uint8_t available = 42;
  ASSERT_EQ(MNLremoveFeature(1, 0, &available), MNL_OK);
  EXPECT_EQ(available, 42);
  int32_t count = 0;
  MNLgetPersonalIDCount(&count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(MNLremoveFeaturesOfPersonalID(1), MNL_E_BAD_ARGUMENT);
}

TEST_F(Library, ThousandFeaturesThenFull)
{
  for (int i = 0; i < 1000; ++i)
    add(i % 37);
  auto f = feature(2);
  int32_t id = -5;
  uint8_t isNew = 3;
  EXPECT_EQ(MNLregisterFeature(628, f.data(), 999, &id, &isNew), MNL_E_FULL);
  // The refused call leaves the output alone, and the count of 37 below shows that person 999 was
  // not created.
  EXPECT_EQ(id, -5);
  int32_t count = 0;
  MNLgetPersonalIDCount(&count);
  EXPECT_EQ(count, 37);
}

TEST_F(Library, RefusedBlobKeepsTheDictionary)
{
  add(5);
  std::vector<uint8_t> bad(1048576, 0);
  EXPECT_EQ(MNLsetDictionaryData(1048576, bad.data()), MNL_E_MALFORMED);
  EXPECT_EQ(MNLsetDictionaryData(1048575, bad.data()), MNL_E_BAD_ARGUMENT);
  int32_t count = 0;
  MNLgetPersonalIDCount(&count);
  EXPECT_EQ(count, 1);
}

TEST_F(Library, ExtractionIsDeterministicAndShaped)
{
  auto face = syntheticFace();
  MNLfaceImage f{96, 120, 1, 96, 1, face.data()};
  // Different fills expose an unwritten byte: it would be 0xAA in one buffer and 0xBB in the
  // other, so the comparison would fail. The 72 extra bytes reveal an overrun.
  std::vector<uint8_t> a(700, 0xAA), b(700, 0xBB);
  int32_t n = 0;
  ASSERT_EQ(MNLextractFeature(&f, 700, a.data(), &n), MNL_OK);
  EXPECT_EQ(n, 628);
  ASSERT_EQ(MNLextractFeature(&f, 700, b.data(), &n), MNL_OK);
  EXPECT_TRUE(std::equal(a.begin(), a.begin() + 628, b.begin()));
  EXPECT_EQ(a[1] | a[2] | a[3], 0);
  EXPECT_EQ(a[628], 0xAA); // nothing written past the feature
  int nonZero = 0;
  for (int i = 4; i < 628; ++i)
    nonZero += a[static_cast<size_t>(i)] != 0;
  EXPECT_GT(nonZero, 300);
}

TEST_F(Library, SelfScoresAboveOtherAndTiesKeepListOrder)
{
  auto faceA = syntheticFace(0), faceB = syntheticFace(5);
  MNLfaceImage fa{96, 120, 1, 96, 1, faceA.data()}, fb{96, 120, 1, 96, 1, faceB.data()};
  std::vector<uint8_t> ea(628), eb(628);
  int32_t n = 0, id = 0;
  uint8_t isNew = 0;
  ASSERT_EQ(MNLextractFeature(&fa, 628, ea.data(), &n), MNL_OK);
  ASSERT_EQ(MNLextractFeature(&fb, 628, eb.data(), &n), MNL_OK);
  // Person 20 is registered first yet must come last, so score outranks list order; list order
  // decides only between the equal persons 10 and 30.
  MNLregisterFeature(628, eb.data(), 20, &id, &isNew);
  MNLregisterFeature(628, ea.data(), 10, &id, &isNew);
  MNLregisterFeature(628, ea.data(), 30, &id, &isNew); // same feature as person 10
  std::vector<tagMNLsimilarity> sims(3);
  int32_t count = 0;
  ASSERT_EQ(MNLcalcSimilarity(&fa, 3, sims.data(), &count), MNL_OK);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(sims[0].personalID, 10);
  EXPECT_EQ(sims[1].personalID, 30);
  EXPECT_EQ(sims[0].similarity, sims[1].similarity);
  EXPECT_GT(sims[0].similarity, 200);
  EXPECT_EQ(sims[2].personalID, 20);
  EXPECT_LT(sims[2].similarity, sims[0].similarity);
  int32_t one = 0;
  ASSERT_EQ(MNLcalcSimilarityOfPersonalID(&fa, 20, &one), MNL_OK);
  EXPECT_EQ(one, sims[2].similarity);
}

} // namespace

namespace {

// The device compares features only against a face: two features alone it cannot compare,
// and says so rather than give a score; arguments are checked first.
TEST_F(Library, TheDeviceDoesNotCompareTwoFeatures)
{
  const auto a = feature(1), b = feature(2);
  int32_t s = -99;
  EXPECT_EQ(MNLcalcFeatureSimilarity(628, a.data(), b.data(), &s), MNL_E_UNSUPPORTED);
  EXPECT_EQ(s, -99);
  EXPECT_EQ(MNLcalcFeatureSimilarity(627, a.data(), b.data(), &s), MNL_E_BAD_ARGUMENT);
  EXPECT_EQ(MNLcalcFeatureSimilarity(628, nullptr, b.data(), &s), MNL_E_BAD_ARGUMENT);
  EXPECT_EQ(MNLcalcFeatureSimilarity(628, a.data(), b.data(), nullptr), MNL_E_BAD_ARGUMENT);
  // Closes the session midway to reach the uninitialised code, then reopens it for TearDown.
  MNLuninitialize();
  EXPECT_EQ(MNLcalcFeatureSimilarity(628, a.data(), b.data(), &s), MNL_E_NOT_INITIALIZED);
  ASSERT_EQ(MNLinitialize(), MNL_OK);
}

} // namespace
