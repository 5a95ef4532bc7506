// Results on real faces depend on the call's own inputs only: a query gives the same
// feature and the same scores whatever the library computed before it, including the runs
// the device remembers and replays when a query repeats; and each face is alike only to itself.
#include "facematch/api/MNL.h"

#include "facematch/tests/FaceFixture.h"
#include "facematch/tests/RealFaces.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

uint64_t fnv1a(const std::vector<uint8_t>& v)
{
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : v)
    h = (h ^ b) * 1099511628211ull;
  return h;
}

void clearDictionary()
{
  int32_t persons = 0;
  ASSERT_EQ(MNLgetPersonalIDCount(&persons), MNL_OK);
  for (int32_t i = persons - 1; i >= 0; --i) {
    int32_t id = 0;
    ASSERT_EQ(MNLgetPersonalID(i, &id), MNL_OK);
    ASSERT_EQ(MNLremoveFeaturesOfPersonalID(id), MNL_OK);
  }
}

void registerAll(const std::vector<std::vector<uint8_t>>& features, int32_t firstPerson)
{
  for (size_t k = 0; k < features.size(); ++k) {
    int32_t id = 0;
    uint8_t isNew = 0;
    ASSERT_EQ(MNLregisterFeature(628, features[k].data(), firstPerson + static_cast<int32_t>(k), &id, &isNew), MNL_OK);
  }
}

// Everything a caller sees of one query: its feature, its ranked scores against one
// feature per face, and its score against one person.
std::string outcome(std::vector<uint8_t>& query, const std::vector<std::vector<uint8_t>>& dictionary)
{
  clearDictionary();
  registerAll(dictionary, 1);
  MNLfaceImage f{96, 120, 1, 96, 1, query.data()};
  std::vector<tagMNLsimilarity> ranked(dictionary.size());
  int32_t count = 0;
  EXPECT_EQ(MNLcalcSimilarity(&f, static_cast<int32_t>(ranked.size()), ranked.data(), &count), MNL_OK);
  char text[32];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(fnv1a(extractFeature(query))));
  std::string s = text;
  // Appended piece by piece: GCC 12 at -O3 takes " " + a temporary for an overlapping copy.
  for (int32_t i = 0; i < count; ++i) {
    s += ' ';
    s += std::to_string(ranked[static_cast<size_t>(i)].personalID);
    s += ':';
    s += std::to_string(ranked[static_cast<size_t>(i)].similarity);
  }
  int32_t score = -1;
  EXPECT_EQ(MNLcalcSimilarityOfPersonalID(&f, 2, &score), MNL_OK);
  return s + " 2=" + std::to_string(score);
}

struct RealFaces : ::testing::Test {
  void SetUp() override
  {
    ASSERT_EQ(MNLinitialize(), MNL_OK);
    faces = loadRealFaces();
    ASSERT_EQ(faces.size(), 5u) << "opencv-doc's sample faces (messi5.jpg, Megamind.avi) are missing";
    for (auto& f : faces)
      features.push_back(extractFeature(f.pixels));
  }
  void TearDown() override { MNLuninitialize(); }
  std::vector<RealFace> faces;
  std::vector<std::vector<uint8_t>> features;
};

TEST_F(RealFaces, ResultsDoNotDependOnEarlierCalls)
{
  std::vector<uint8_t> grey(96 * 120, 128), noise(96 * 120);
  uint32_t seed = 11;
  for (auto& b : noise)
    b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
  const size_t n = faces.size();
  for (size_t q = 0; q < n; ++q) {
    auto& query = faces[q].pixels;
    auto& other = faces[(q + 1) % n].pixels;
    // Another face first, so that nothing of the query is remembered: a computed run.
    extractFeature(other);
    const std::string computed = outcome(query, features);
    const std::vector<std::pair<const char*, std::function<void()>>> before = {
        {"the same query again", [] {}},
        {"another face's feature", [&] { extractFeature(other); }},
        {"a flat grey face and noise", [&] { extractFeature(grey); extractFeature(noise); }},
        // The device is left as it was found, as before a repeated query: only the face
        // tells the runs apart.
        {"another face against the same dictionary, four times",
         [&] {
           clearDictionary();
           registerAll(features, 1);
           MNLfaceImage f{96, 120, 1, 96, 1, other.data()};
           std::vector<tagMNLsimilarity> out(n);
           int32_t count = 0;
           for (int k = 0; k < 4; ++k)
             EXPECT_EQ(MNLcalcSimilarity(&f, static_cast<int32_t>(n), out.data(), &count), MNL_OK);
         }},
        {"another face against a one-feature dictionary",
         [&] {
           clearDictionary();
           registerAll({features[(q + 2) % n]}, 7);
           MNLfaceImage f{96, 120, 1, 96, 1, other.data()};
           int32_t score = 0;
           EXPECT_EQ(MNLcalcSimilarityOfPersonalID(&f, 7, &score), MNL_OK);
         }},
        // The rebuilt dictionary's features may take the freed places of the others.
        {"the query against the same features in reverse order",
         [&] {
           clearDictionary();
           registerAll(std::vector<std::vector<uint8_t>>(features.rbegin(), features.rend()), 1);
           MNLfaceImage f{96, 120, 1, 96, 1, query.data()};
           std::vector<tagMNLsimilarity> out(n);
           int32_t count = 0;
           EXPECT_EQ(MNLcalcSimilarity(&f, static_cast<int32_t>(n), out.data(), &count), MNL_OK);
         }},
        {"the query against 1,000 features",
         [&] {
           clearDictionary();
           std::vector<std::vector<uint8_t>> many;
           for (int k = 0; k < 1000; ++k)
             many.push_back(features[static_cast<size_t>(k) % n]);
           registerAll(many, 100);
           MNLfaceImage f{96, 120, 1, 96, 1, query.data()};
           std::vector<tagMNLsimilarity> out(1000);
           int32_t count = 0;
           EXPECT_EQ(MNLcalcSimilarity(&f, 1000, out.data(), &count), MNL_OK);
         }},
    };
    for (const auto& [name, call] : before) {
      call();
      EXPECT_EQ(outcome(query, features), computed) << faces[q].source << " #" << q << " after " << name;
    }
  }
}

// On real pictures as on made ones, each face is alike only to itself: with one feature of
// each face registered, a face ranks its own above the bar and every other face below it, and
// the one-person score says the same as the list.
TEST_F(RealFaces, EachFaceIsAlikeOnlyToItself)
{
  clearDictionary();
  registerAll(features, 1);
  const int32_t persons = static_cast<int32_t>(faces.size());
  for (int32_t q = 0; q < persons; ++q) {
    SCOPED_TRACE(faces[static_cast<size_t>(q)].source + " #" + std::to_string(q));
    MNLfaceImage f{96, 120, 1, 96, 1, faces[static_cast<size_t>(q)].pixels.data()};
    std::vector<tagMNLsimilarity> ranked(static_cast<size_t>(persons));
    int32_t count = 0;
    ASSERT_EQ(MNLcalcSimilarity(&f, persons, ranked.data(), &count), MNL_OK);
    ASSERT_EQ(count, persons);
    EXPECT_EQ(ranked.front().personalID, q + 1);
    for (const tagMNLsimilarity& s : ranked) {
      if (s.personalID == q + 1)
        EXPECT_GT(s.similarity, kAlike) << "its own face";
      else
        EXPECT_LT(s.similarity, kAlike) << "person " << s.personalID;
      int32_t score = -1;
      EXPECT_EQ(MNLcalcSimilarityOfPersonalID(&f, s.personalID, &score), MNL_OK);
      EXPECT_EQ(score, s.similarity) << "person " << s.personalID;
    }
  }
}

} // namespace
