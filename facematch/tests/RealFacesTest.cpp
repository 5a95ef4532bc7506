// Results on real faces depend on the call's own inputs only: a query gives the same
// feature and the same scores whatever the library computed before it, including the runs
// the device remembers and replays when a query repeats. The values on these faces are
// pinned as well (MIENLIB_PIN_PRINT=1 prints what the build computes).
#include "facematch/api/MNL.h"

#include "facematch/tests/RealFaces.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

std::vector<uint8_t> extract(std::vector<uint8_t>& face)
{
  MNLfaceImage f{96, 120, 1, 96, 1, face.data()};
  std::vector<uint8_t> feature(628);
  int32_t n = 0;
  EXPECT_EQ(MNLextractFeature(&f, 628, feature.data(), &n), MNL_OK);
  return feature;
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
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(fnv1a(extract(query))));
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
      features.push_back(extract(f.pixels));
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
    extract(other);
    const std::string computed = outcome(query, features);
    const std::vector<std::pair<const char*, std::function<void()>>> before = {
        {"the same query again", [] {}},
        {"another face's feature", [&] { extract(other); }},
        {"a flat grey face and noise", [&] { extract(grey); extract(noise); }},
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

TEST_F(RealFaces, PinnedFeaturesAndScores)
{
  std::vector<std::string> actual;
  for (size_t q = 0; q < faces.size(); ++q) {
    extract(faces[(q + 1) % faces.size()].pixels);
    actual.push_back(outcome(faces[q].pixels, features));
  }
  const std::vector<std::string> expected = {
      "6cbc99d7ce210f4c 1:228 2:150 5:148 3:125 4:108 2=150",
      "982e08466dbde515 2:239 5:145 1:144 3:137 4:115 2=239",
      "cdd237d32836ee78 3:244 2:150 4:139 5:124 1:122 2=150",
      "fbefd01afd6ebcd4 4:238 5:148 3:143 2:114 1:107 2=114",
      "910578703f68e1e2 5:246 1:149 2:149 4:142 3:116 2=149",
  };
  if (const char* e = std::getenv("MIENLIB_PIN_PRINT"); e && *e == '1')
    for (const auto& a : actual)
      std::printf("      \"%s\",\n", a.c_str());
  EXPECT_EQ(actual, expected);
}

} // namespace
