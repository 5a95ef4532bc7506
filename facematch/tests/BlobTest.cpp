/*
 * Checks the dictionary blob by writing and reading person lists, by feeding the reader hand-built
 * blobs, and by comparing return codes. The hand-built blobs start as plain tagged bytes, which
 * are then given their used length T and inverted, so a test can damage one chosen field. The last
 * test is separate and watches the generation counter of the feature data.
 */
#include "facematch/core/DictionaryBlob.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace {

using namespace DictionaryBlob;

// Each feature is filled with one byte value, p * 7 + f, so swapped features within a person show
// up. For 25 persons of 40 features the largest is 24 * 7 + 39 = 207, which fits a byte.
PersonList dictionary(int persons, int featuresEach, int size = 628)
{
  PersonList list;
  for (int p = 0; p < persons; ++p) {
    auto person = std::make_unique<CPersonalData>();
    person->setPersonalID(100 + p);
    for (int f = 0; f < featuresEach; ++f) {
      std::vector<uint8_t> bytes(static_cast<size_t>(size), static_cast<uint8_t>(p * 7 + f));
      int32_t id = 0;
      // A fatal ASSERT needs a function returning void, hence EXPECT here.
      EXPECT_EQ(person->addNewFeature(size, bytes.data(), &id), 0);
    }
    list.push_back(std::move(person));
  }
  return list;
}

// Builds the used part of a blob by hand (before inversion) and wraps it.
struct RawBlob {
  std::vector<uint8_t> b;
  void tag(const char* t) { b.insert(b.end(), t, t + std::strlen(t)); }
  void i32(int32_t v)
  {
    for (int i = 0; i < 4; ++i)
      b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  }
  // Call this after header(), whose i32(0) reserves bytes 2 to 5 for T. A negative forcedT stands
  // for the real length; other values let a test lie about it.
  std::vector<uint8_t> finish(int32_t forcedT = -1)
  {
    // The filler after the used part stays as it is; only the bytes of b are inverted.
    std::vector<uint8_t> out(kBlobSize, 0x55);
    const int32_t T = forcedT >= 0 ? forcedT : static_cast<int32_t>(b.size());
    for (int i = 0; i < 4; ++i)
      b[2 + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(T) >> (8 * i));
    for (size_t i = 0; i < b.size(); ++i)
      out[i] = static_cast<uint8_t>(~b[i]);
    return out;
  }
  // The person count is only declared here, so the test has to add as many person() calls itself.
  void header(int persons)
  {
    tag("$a");
    i32(0);
    tag("$$b");
    tag("0000");
    tag("$C");
    i32(persons);
    tag("$$d");
  }
  void person(int id, int features, int featureSize, int firstFeatureId = 0)
  {
    tag("$e");
    i32(id);
    tag("$$F");
    i32(features);
    tag("$g");
    for (int f = 0; f < features; ++f) {
      tag("$$h");
      i32(firstFeatureId + f);
      tag("$I");
      i32(featureSize);
      tag("$$j");
      b.insert(b.end(), static_cast<size_t>(featureSize), 0x11);
    }
  }
};

// The 25 * 40 = 1000 features are accepted here, while a later test expects 1001 to be refused.
TEST(Blob, RoundTripKeepsOrderIdsAndBytes)
{
  PersonList in = dictionary(25, 40);
  std::vector<uint8_t> blob(kBlobSize);
  ASSERT_EQ(write(in, kBlobSize, blob.data()), 0);
  PersonList out;
  ASSERT_EQ(read(kBlobSize, blob.data(), out), 0);
  ASSERT_EQ(out.size(), in.size());
  for (size_t p = 0; p < in.size(); ++p) {
    EXPECT_EQ(out[p]->getPersonalID(), in[p]->getPersonalID());
    ASSERT_EQ(out[p]->getFeatureCount(), in[p]->getFeatureCount());
    for (int f = 0; f < in[p]->getFeatureCount(); ++f) {
      EXPECT_EQ(out[p]->featureAt(f)->featureID(), in[p]->featureAt(f)->featureID());
      EXPECT_EQ(0, std::memcmp(out[p]->featureAt(f)->data(), in[p]->featureAt(f)->data(), 628));
    }
  }
}

TEST(Blob, WorkedExampleBytes)
{
  PersonList in = dictionary(1, 1);
  in[0]->setPersonalID(5);
  std::vector<uint8_t> blob(kBlobSize);
  ASSERT_EQ(write(in, kBlobSize, blob.data()), 0);
  // The inverse of '$' (0x24) is 0xDB and that of 'a' (0x61) is 0x9E.
  EXPECT_EQ(blob[0], 0xDB);
  EXPECT_EQ(blob[1], 0x9E);
  const uint32_t T = uint32_t(uint8_t(~blob[2])) | uint32_t(uint8_t(~blob[3])) << 8;
  // The length adds up from the tags: 22 bytes of header, 15 for the person, 16 + 628 for the
  // feature and 2 for the closing tag.
  EXPECT_EQ(T, 683u);
}

TEST(Blob, WriterRefusals)
{
  std::vector<uint8_t> blob(kBlobSize);
  PersonList none;
  // The size of 10 is wrong as well, so code 6 shows that the empty list is reported ahead of it.
  EXPECT_EQ(write(none, 10, blob.data()), 6);
  PersonList one = dictionary(1, 1);
  EXPECT_EQ(write(one, kBlobSize - 1, blob.data()), 3);
  EXPECT_EQ(write(one, kBlobSize, nullptr), 3);
}

TEST(Blob, ReaderRefusesMalformedBlobs)
{
  struct Case {
    const char* what;
    std::vector<uint8_t> blob;
    int32_t size;
    int expected;
  };
  std::vector<Case> cases;
  {
    RawBlob r;
    r.header(0);
    r.tag("$k");
    cases.push_back({"length one short", r.finish(), kBlobSize - 1, 3});
  }
  {
    RawBlob r;
    r.header(0);
    r.tag("$k");
    auto b = r.finish();
    b[0] = 0;
    cases.push_back({"bad magic", b, kBlobSize, 8});
  }
  {
    RawBlob r;
    r.header(0);
    r.tag("$k");
    cases.push_back({"T past the blob", r.finish(kBlobSize + 1), kBlobSize, 8});
  }
  {
    RawBlob r;
    r.header(1);
    r.person(1, 1, 628);
    r.tag("$k");
    // The size is taken after the closing tag, so T claims one byte more than was built and the
    // tag ends one byte before T.
    cases.push_back({"closing tag one byte early", r.finish(static_cast<int32_t>(r.b.size()) + 1), kBlobSize, 8});
  }
  {
    RawBlob r;
    r.header(1);
    r.person(1, 2, 628);
    // The last feature takes 16 + 628 bytes, and 3 more skip its "$$h" tag, which lands on the low
    // byte of its id.
    r.b[r.b.size() - 628 - 16 + 3] = 0; // second feature gets id 0 too
    r.tag("$k");
    cases.push_back({"duplicate feature id", r.finish(), kBlobSize, 7});
  }
  {
    RawBlob r;
    r.header(1);
    r.person(1, 1, 3); // too short to be a feature: staging would copy backwards
    r.tag("$k");
    cases.push_back({"feature below the minimum size", r.finish(), kBlobSize, 8});
  }
  {
    RawBlob r;
    r.header(1);
    r.person(1, 1, 628);
    // T follows the shortened bytes, so the declared 628 reach 100 bytes past it.
    r.b.erase(r.b.end() - 100, r.b.end());
    cases.push_back({"feature runs past T", r.finish(), kBlobSize, 8});
  }
  for (auto& c : cases) {
    PersonList out;
    EXPECT_EQ(read(c.size, c.blob.data(), out), c.expected) << c.what;
  }
}

TEST(Blob, TooManyFeaturesKeepsFirstPersonAndEmptyBlobLoads)
{
  RawBlob r;
  r.header(2);
  r.person(1, 600, 12);
  r.person(2, 401, 12);
  r.tag("$k");
  auto blob = r.finish();
  PersonList out;
  // The persons bring 600 + 401 = 1001 features. A failed read may thus still leave the persons
  // read before the failure in the list.
  EXPECT_EQ(read(kBlobSize, blob.data(), out), 8);
  EXPECT_EQ(out.size(), 1u);

  // The writer refuses an empty list, yet the reader accepts a blob with no persons.
  RawBlob e;
  e.header(0);
  e.tag("$k");
  auto empty = e.finish();
  PersonList none;
  EXPECT_EQ(read(kBlobSize, empty.data(), none), 0);
  EXPECT_TRUE(none.empty());
}


// The staging of a dictionary trusts feature addresses while the generation stands still.
TEST(FeatureData, GenerationMovesWhenBytesChangeOrAFeatureGoes)
{
  const uint8_t a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
  auto kept = std::make_unique<CFeatureData>();
  ASSERT_EQ(kept->setData(0, 3, a), 0);
  CFeatureData other;
  ASSERT_EQ(other.setData(1, 3, b), 0);
  // Destruction comes last because the other two changes still need the object.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"bytes set", [&] { EXPECT_EQ(kept->setData(0, 3, b), 0); }},
      {"assigned", [&] { *kept = other; }},
      {"destroyed", [&] { kept.reset(); }},
  };
  for (const auto& [name, change] : changes) {
    const uint64_t before = CFeatureData::generation();
    change();
    EXPECT_NE(CFeatureData::generation(), before) << name;
  }
  const uint64_t before = CFeatureData::generation();
  // The copy lives until the end of the test, so its destruction cannot disturb the final
  // comparison.
  const CFeatureData copy = other;
  EXPECT_EQ(std::memcmp(copy.data(), b, 3), 0);
  EXPECT_EQ(other.setData(1, 0, a), 3); // refused: the bytes stay
  EXPECT_EQ(CFeatureData::generation(), before) << "reading, copying and a refused set change nothing";
}

} // namespace
