// What the library's results must be on a set of varied faces and dictionaries, whatever the
// engine computes inside: a feature depends on its face alone (the same bytes at every call and
// in every session, another face's differ); a registered face scores its own person above the
// bar of alike faces and every other face below it; a picture without a face is like nobody;
// the list is ranked, each person once, and agrees with the one-person score; a person of several
// features scores at least as high as with any one of them; and a full dictionary of 1,000
// features still finds the faces in it.
#include "facematch/api/MNL.h"

#include "facematch/tests/FaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

struct Lcg {
  uint32_t s;
  uint32_t next()
  {
    s = s * 1103515245u + 12345u;
    return s >> 8;
  }
};

// Faces with the structure of the synthetic face, moved, scaled in contrast and noisy, plus
// two without any face: a flat grey and strong noise.
std::vector<std::vector<uint8_t>> variedFaces()
{
  std::vector<std::vector<uint8_t>> faces;
  Lcg rng{7};
  for (int v = 0; v < 6; ++v) {
    const auto base = syntheticFace(v % 3);
    std::vector<uint8_t> f(base.size());
    const int dx = v - 2, dy = (v * 3) % 5 - 2;
    for (int r = 0; r < 120; ++r)
      for (int c = 0; c < 96; ++c) {
        const int sr = std::min(119, std::max(0, r + dy)), sc = std::min(95, std::max(0, c + dx));
        int p = base[static_cast<size_t>(sr * 96 + sc)];
        p = (p * (6 + v)) / 8 + static_cast<int>(rng.next() % 17) - 8;
        f[static_cast<size_t>(r * 96 + c)] = static_cast<uint8_t>(std::min(255, std::max(0, p)));
      }
    faces.push_back(f);
  }
  faces.push_back(std::vector<uint8_t>(96 * 120, 128));
  std::vector<uint8_t> noise(96 * 120);
  for (auto& b : noise)
    b = static_cast<uint8_t>(rng.next());
  faces.push_back(noise);
  return faces;
}

// A feature of valid codes that no face produced, about as long per patch as a real one.
std::vector<uint8_t> randomFeature(Lcg& rng)
{
  std::vector<uint8_t> f(628, 0);
  f[0] = static_cast<uint8_t>(rng.next() % 2);
  for (int w = 0; w < 78; ++w) {
    uint64_t word = 0;
    for (int j = 0; j < 10; ++j) {
      const int code = static_cast<int>(rng.next() % 19) - 9;
      word |= uint64_t(uint32_t(code) & 63u) << (j < 5 ? 6 * j : 6 * j + 2);
    }
    for (int b = 0; b < 8; ++b)
      f[static_cast<size_t>(4 + 8 * w + b)] = static_cast<uint8_t>(word >> (8 * b));
  }
  return f;
}

using Ranking = std::vector<tagMNLsimilarity>;

Ranking ranking(std::vector<uint8_t>& face, int32_t persons)
{
  MNLfaceImage f{96, 120, 1, 96, 1, face.data()};
  Ranking out(static_cast<size_t>(persons));
  int32_t count = 0;
  EXPECT_EQ(MNLcalcSimilarity(&f, persons, out.data(), &count), MNL_OK);
  EXPECT_EQ(count, persons);
  out.resize(static_cast<size_t>(std::max(0, count)));
  return out;
}

int32_t scoreOf(const Ranking& list, int32_t person)
{
  for (const tagMNLsimilarity& s : list)
    if (s.personalID == person)
      return s.similarity;
  ADD_FAILURE() << "person " << person << " is not ranked";
  return -1;
}

int32_t personScore(std::vector<uint8_t>& face, int32_t person)
{
  MNLfaceImage f{96, 120, 1, 96, 1, face.data()};
  int32_t score = -1;
  EXPECT_EQ(MNLcalcSimilarityOfPersonalID(&f, person, &score), MNL_OK);
  return score;
}

void registerFeature(const std::vector<uint8_t>& feature, int32_t person, int32_t* persons = nullptr)
{
  int32_t id = 0;
  uint8_t isNew = 0;
  ASSERT_EQ(MNLregisterFeature(628, feature.data(), person, &id, &isNew), MNL_OK);
  if (persons)
    *persons += isNew;
}

// Best first, every registered person exactly once.
void expectRanked(const Ranking& list, const std::set<int32_t>& persons)
{
  std::set<int32_t> seen;
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_TRUE(seen.insert(list[i].personalID).second) << "person " << list[i].personalID << " twice";
    EXPECT_GE(list[i].similarity, 0);
    EXPECT_LE(list[i].similarity, 255);
    if (i > 0) {
      EXPECT_LE(list[i].similarity, list[i - 1].similarity) << "at " << i;
    }
  }
  EXPECT_EQ(seen, persons);
}

struct Matching : ::testing::Test {
  void SetUp() override { ASSERT_EQ(MNLinitialize(), MNL_OK); }
  void TearDown() override { MNLuninitialize(); }
};

TEST_F(Matching, AFeatureDependsOnItsFaceAlone)
{
  auto faces = variedFaces();
  std::vector<std::vector<uint8_t>> features;
  for (auto& f : faces)
    features.push_back(extractFeature(f));
  for (size_t i = 0; i < features.size(); ++i)
    for (size_t j = i + 1; j < features.size(); ++j)
      EXPECT_NE(features[i], features[j]) << "faces " << i << " and " << j;
  // Again in reverse order, other faces in between, and in a new session of the library.
  for (size_t i = faces.size(); i-- > 0;)
    EXPECT_EQ(extractFeature(faces[i]), features[i]) << "face " << i << " again";
  MNLuninitialize();
  ASSERT_EQ(MNLinitialize(), MNL_OK);
  for (size_t i = 0; i < faces.size(); ++i)
    EXPECT_EQ(extractFeature(faces[i]), features[i]) << "face " << i << " in a new session";
}

TEST_F(Matching, EachFaceIsAlikeOnlyToItself)
{
  auto faces = variedFaces();
  const size_t grey = 6;
  // Persons 10 to 14; person 11 has three features, person 13 two (one of them the flat grey).
  const int32_t owner[8] = {10, 11, 11, 12, 13, 11, 13, 14};
  std::vector<std::vector<uint8_t>> features;
  for (size_t i = 0; i < faces.size(); ++i) {
    features.push_back(extractFeature(faces[i]));
    registerFeature(features.back(), owner[i]);
  }
  const std::set<int32_t> persons = {10, 11, 12, 13, 14};
  std::vector<Ranking> lists;
  for (size_t i = 0; i < faces.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "face " << i);
    const Ranking list = ranking(faces[i], 5);
    lists.push_back(list);
    expectRanked(list, persons);
    for (const tagMNLsimilarity& s : list) {
      EXPECT_EQ(personScore(faces[i], s.personalID), s.similarity) << "person " << s.personalID;
      if (i == grey) {
        EXPECT_EQ(s.similarity, 0) << "a picture without a face is like nobody";
      } else if (s.personalID == owner[i]) {
        EXPECT_GT(s.similarity, kAlike) << "its own person";
      } else {
        EXPECT_LT(s.similarity, kAlike) << "person " << s.personalID;
      }
    }
    if (i != grey) {
      EXPECT_EQ(list.front().personalID, owner[i]);
    }
  }

  // A person of several features is at least as alike as with any one of them alone.
  std::map<int32_t, std::vector<size_t>> featuresOf;
  for (size_t i = 0; i < faces.size(); ++i)
    featuresOf[owner[i]].push_back(i);
  ASSERT_EQ(MNLremoveFeaturesOfPersonalID(11), MNL_OK);
  ASSERT_EQ(MNLremoveFeaturesOfPersonalID(13), MNL_OK);
  for (const size_t k : featuresOf[11])
    registerFeature(features[k], 100 + static_cast<int32_t>(k));
  for (size_t q = 0; q < faces.size(); ++q)
    for (const size_t k : featuresOf[11])
      EXPECT_GE(scoreOf(lists[q], 11), personScore(faces[q], 100 + static_cast<int32_t>(k)))
          << "face " << q << " against feature " << k;
}

TEST_F(Matching, AFullDictionaryStillFindsTheFacesInIt)
{
  auto faces = variedFaces();
  Lcg rng{99};
  // Eleven of the 1,000 features are of the faces (the noise picture's twice); the others
  // were made by no face.
  std::map<int32_t, std::set<size_t>> facesOf;
  int32_t persons = 0;
  for (int k = 0; k < 1000; ++k) {
    const int32_t person = 1000 + (k * 7) % 389;
    if (k % 97 == 5) {
      facesOf[person].insert(static_cast<size_t>(k % 8));
      registerFeature(extractFeature(faces[static_cast<size_t>(k % 8)]), person, &persons);
    } else {
      registerFeature(randomFeature(rng), person, &persons);
    }
  }
  std::set<int32_t> everyone;
  for (int k = 0; k < 1000; ++k)
    everyone.insert(1000 + (k * 7) % 389);
  ASSERT_EQ(persons, static_cast<int32_t>(everyone.size()));
  for (const size_t q : {size_t(0), size_t(2), size_t(7)}) {
    SCOPED_TRACE(testing::Message() << "face " << q);
    const Ranking list = ranking(faces[q], persons);
    expectRanked(list, everyone);
    for (const tagMNLsimilarity& s : list) {
      const auto it = facesOf.find(s.personalID);
      if (it != facesOf.end() && it->second.count(q)) {
        EXPECT_GT(s.similarity, kAlike) << "person " << s.personalID << " holds the face";
      } else {
        EXPECT_LT(s.similarity, kAlike) << "person " << s.personalID;
      }
    }
    const Ranking again = ranking(faces[q], persons);
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(again[i].personalID, list[i].personalID) << "the same query again, at " << i;
      EXPECT_EQ(again[i].similarity, list[i].similarity) << "the same query again, at " << i;
    }
  }
}

} // namespace
