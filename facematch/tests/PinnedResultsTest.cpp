// Pins the library's results on a fixed set of faces and dictionaries, byte for byte:
// every feature (as a 64-bit FNV-1a digest of its 628 bytes) and every similarity list.
// The values were recorded from the first complete build of the device; any change of
// the pipeline that alters a single code or score fails here. Set MIENLIB_PIN_PRINT=1
// to print the values the build computes.
#include "facematch/api/MNL.h"

#include "facematch/tests/FaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Folds the bytes in order, XOR before multiply, with the product wrapping at 64 bits. The pinned
// strings depend on both constants and on this order.
uint64_t fnv1a(const uint8_t* p, size_t n)
{
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

// A small generator of its own, so that the inputs are the same on any platform. The state wraps
// at 32 bits and the weak low 8 bits are dropped: seed 7 gives state 3429651764 and returns
// 13397077.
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
std::vector<std::vector<uint8_t>> pinnedFaces()
{
  std::vector<std::vector<uint8_t>> faces;
  // One generator serves the six faces and then the noise picture, so adding, removing or
  // reordering a draw changes everything after it and breaks the pinned values.
  Lcg rng{7};
  for (int v = 0; v < 6; ++v) {
    const auto base = syntheticFace(v % 3);
    std::vector<uint8_t> f(base.size());
    const int dx = v - 2, dy = (v * 3) % 5 - 2;
    for (int r = 0; r < 120; ++r)
      for (int c = 0; c < 96; ++c) {
        // Clamping repeats the border pixels where the shift reaches outside the picture.
        const int sr = std::min(119, std::max(0, r + dy)), sc = std::min(95, std::max(0, c + dx));
        int p = base[static_cast<size_t>(sr * 96 + sc)];
        // Contrast runs from 6/8 to 11/8, and the noise from -8 to 8. For the first pixel of face
        // 0: 60 * 6 / 8 = 45, the first draw adds 6 - 8 = -2, giving 43.
        p = (p * (6 + v)) / 8 + static_cast<int>(rng.next() % 17) - 8;
        f[static_cast<size_t>(r * 96 + c)] = static_cast<uint8_t>(std::min(255, std::max(0, p)));
      }
    faces.push_back(f);
  }
  // Index 6 is the flat grey and index 7 the noise; the tests below rely on these positions.
  faces.push_back(std::vector<uint8_t>(96 * 120, 128));
  std::vector<uint8_t> noise(96 * 120);
  for (auto& b : noise)
    b = static_cast<uint8_t>(rng.next());
  faces.push_back(noise);
  return faces;
}

std::vector<uint8_t> extract(std::vector<uint8_t>& face)
{
  MNLfaceImage f{96, 120, 1, 96, 1, face.data()};
  std::vector<uint8_t> feature(628);
  int32_t n = 0;
  EXPECT_EQ(MNLextractFeature(&f, 628, feature.data(), &n), MNL_OK);
  EXPECT_EQ(n, 628);
  return feature;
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
      // Each code from -9 to 9 is kept as 6 bits of two's complement, so -1 becomes 63. Five codes
      // fill bits 0 to 29 and five fill bits 32 to 61, the extra 2 skipping the top two bits of
      // the lower half.
      word |= uint64_t(uint32_t(code) & 63u) << (j < 5 ? 6 * j : 6 * j + 2);
    }
    // Written low byte first, whatever the host's byte order; 4 + 78 * 8 makes the 628 bytes.
    for (int b = 0; b < 8; ++b)
      f[static_cast<size_t>(4 + 8 * w + b)] = static_cast<uint8_t>(word >> (8 * b));
  }
  return f;
}

// Gives the first shown entries in readable form, then a digest of the whole list, so a change
// further down is caught too. persons must equal the number of persons registered, because the
// returned count is compared with it.
std::string similarities(std::vector<uint8_t>& face, int32_t persons, int shown)
{
  MNLfaceImage f{96, 120, 1, 96, 1, face.data()};
  std::vector<tagMNLsimilarity> out(static_cast<size_t>(persons));
  int32_t count = 0;
  EXPECT_EQ(MNLcalcSimilarity(&f, persons, out.data(), &count), MNL_OK);
  EXPECT_EQ(count, persons);
  uint64_t h = 1469598103934665603ull;
  std::string s;
  for (int32_t i = 0; i < count; ++i) {
    h = (h ^ static_cast<uint32_t>(out[static_cast<size_t>(i)].personalID)) * 1099511628211ull;
    h = (h ^ static_cast<uint32_t>(out[static_cast<size_t>(i)].similarity)) * 1099511628211ull;
    if (i < shown)
      s += std::to_string(out[static_cast<size_t>(i)].personalID) + ":" +
           std::to_string(out[static_cast<size_t>(i)].similarity) + " ";
  }
  char digest[24];
  std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(h));
  return s + digest;
}

bool printing()
{
  const char* e = std::getenv("MIENLIB_PIN_PRINT");
  return e && *e == '1';
}

void check(const std::vector<std::string>& expected, const std::vector<std::string>& actual, const char* what)
{
  // Prints before comparing, so the values appear even when the sizes differ, already quoted for
  // pasting into a table. Printing does not skip the checks.
  if (printing()) {
    std::printf("  // %s\n", what);
    for (const auto& a : actual)
      std::printf("  \"%s\",\n", a.c_str());
  }
  // Must stop here on a mismatch, as the loop indexes both vectors by the size of one.
  ASSERT_EQ(expected.size(), actual.size()) << what;
  for (size_t i = 0; i < actual.size(); ++i)
    EXPECT_EQ(expected[i], actual[i]) << what << " #" << i;
}

struct Pinned : ::testing::Test {
  void SetUp() override { ASSERT_EQ(MNLinitialize(), MNL_OK); }
  void TearDown() override { MNLuninitialize(); }
};

TEST_F(Pinned, FeaturesOfFixedFaces)
{
  auto faces = pinnedFaces();
  std::vector<std::string> actual;
  for (auto& f : faces) {
    const auto feature = extract(f);
    char line[40];
    std::snprintf(line, sizeof line, "%016llx", static_cast<unsigned long long>(fnv1a(feature.data(), 628)));
    actual.push_back(line);
  }
  // Another face in between changes nothing.
  const auto again = extract(faces[0]);
  char line[40];
  std::snprintf(line, sizeof line, "%016llx", static_cast<unsigned long long>(fnv1a(again.data(), 628)));
  actual.push_back(line);
  const std::vector<std::string> expected = {
      "65d4faf73d8b48e7",
      "322349882422755c",
      "668f59fcce51b10f",
      "aaa2831fc3b1aae2",
      "b030b29eb401512e",
      "c29f840208432f65",
      "0f1bfd32ef6f4851",
      "bb2949fb23de52e2",
      "65d4faf73d8b48e7",
  };
  check(expected, actual, "features");
}

TEST_F(Pinned, SimilaritiesInSmallDictionary)
{
  auto faces = pinnedFaces();
  // Persons 10..14; person 11 has three features, person 13 two.
  const int32_t owner[8] = {10, 11, 11, 12, 13, 11, 13, 14};
  for (size_t i = 0; i < faces.size(); ++i) {
    auto feature = extract(faces[i]);
    int32_t id = 0;
    uint8_t isNew = 0;
    ASSERT_EQ(MNLregisterFeature(628, feature.data(), owner[i], &id, &isNew), MNL_OK);
  }
  std::vector<std::string> actual;
  for (auto& f : faces)
    actual.push_back(similarities(f, 5, 5));
  // Asks for single scores of face 1, which must repeat its row in the lists: 11:254 and 14:119.
  for (int32_t person : {11, 14}) {
    MNLfaceImage f{96, 120, 1, 96, 1, faces[1].data()};
    int32_t score = -1;
    ASSERT_EQ(MNLcalcSimilarityOfPersonalID(&f, person, &score), MNL_OK);
    actual.push_back(std::to_string(person) + "=" + std::to_string(score));
  }
  const std::vector<std::string> expected = {
      "10:254 11:156 13:152 12:137 14:117 5250a7dbab0ed78f",
      "11:254 12:152 13:149 10:146 14:119 459f04f3e1b112e7",
      "11:253 13:144 10:136 12:136 14:103 c08bb452e642531b",
      "12:253 11:157 13:155 10:133 14:109 e3ab5b2c80213ba0",
      "13:254 11:169 12:153 10:136 14:115 2bb81fbe7c8fc952",
      "11:252 13:149 12:132 14:98 10:85 46e553c1b695261f",
      "10:0 11:0 12:0 13:0 14:0 eb4bdcd661da44c5",
      "14:254 11:134 10:128 12:126 13:117 88e0a7396eac2b6c",
      "11=254",
      "14=119",
  };
  check(expected, actual, "small dictionary");
}

TEST_F(Pinned, SimilaritiesInFullDictionary)
{
  auto faces = pinnedFaces();
  Lcg rng{99};
  // 997 features first (the last register group holds 7), then the full 1,000.
  int32_t persons = 0;
  // Eleven of these features come from faces. At k = 296 the face is 296 % 8 = 0 and the person
  // 1000 + 2072 % 389 = 1127, which therefore leads the first expected list. Only the other
  // features draw from rng.
  for (int k = 0; k < 997; ++k) {
    auto feature = (k % 97 == 5) ? extract(faces[static_cast<size_t>(k % 8)]) : randomFeature(rng);
    int32_t id = 0;
    uint8_t isNew = 0;
    ASSERT_EQ(MNLregisterFeature(628, feature.data(), 1000 + (k * 7) % 389, &id, &isNew), MNL_OK);
    // Counts distinct persons, since several features share one; similarities() needs the exact
    // number.
    persons += isNew;
  }
  std::vector<std::string> actual;
  actual.push_back(similarities(faces[0], persons, 8));
  actual.push_back(similarities(faces[7], persons, 8));
  // Ids from 5000 lie outside the earlier range of 1000 to 1388, so each of the three adds a
  // person as well as a feature.
  for (int k = 0; k < 3; ++k) {
    auto feature = randomFeature(rng);
    int32_t id = 0;
    uint8_t isNew = 0;
    ASSERT_EQ(MNLregisterFeature(628, feature.data(), 5000 + k, &id, &isNew), MNL_OK);
    persons += isNew;
  }
  actual.push_back(similarities(faces[2], persons, 8));
  actual.push_back(similarities(faces[2], persons, 8)); // the same query again
  const std::vector<std::string> expected = {
      "1127:254 1028:146 1219:140 1120:138 1325:135 1318:133 1311:128 1212:128 e853aadd8df19e3a",
      "1212:254 1226:254 1219:131 1127:129 1028:124 1318:122 1268:122 1231:121 5a9ff7a74b239270",
      "1318:253 1021:152 1035:152 1028:141 1219:139 1120:137 1127:136 1311:128 11790a729679f3f4",
      "1318:253 1021:152 1035:152 1028:141 1219:139 1120:137 1127:136 1311:128 11790a729679f3f4",
  };
  check(expected, actual, "full dictionary");
}

} // namespace
