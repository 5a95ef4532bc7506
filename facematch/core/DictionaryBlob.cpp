// Writer and reader of the dictionary blob. The reader works on a private inverted copy
// of the used part and checks every field against that part's length before reading it.
#include "facematch/core/DictionaryBlob.h"

#include <cstring>
#include <ctime>
#include <new>
#include <random>

namespace DictionaryBlob {
namespace {

// Least significant byte first on any host: 258 is stored as 2, 1, 0, 0. getInt reverses it, and
// going through unsigned keeps negative ids intact.
void putInt(uint8_t* p, int32_t v)
{
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t getInt(const uint8_t* p)
{
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i)
    u |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int32_t>(u);
}

// Does no bounds checking: write must have compared the full length with the buffer before the
// first call.
class Writer {
public:
  explicit Writer(uint8_t* b) : m_b(b) {}
  void tag(const char* t) { size_t n = std::strlen(t); std::memcpy(m_b + m_pos, t, n); m_pos += n; }
  void integer(int32_t v) { putInt(m_b + m_pos, v); m_pos += 4; }
  void bytes(const uint8_t* p, size_t n) { std::memcpy(m_b + m_pos, p, n); m_pos += n; }
  size_t pos() const { return m_pos; }

private:
  uint8_t* m_b;
  size_t m_pos = 0;
};

class Reader {
public:
  Reader(const uint8_t* b, size_t n) : m_b(b), m_n(n) {}
  bool tag(const char* t)
  {
    size_t n = std::strlen(t);
    // The position never passes m_n, so this subtraction cannot wrap, whereas adding a huge n to
    // the position could. A failed read leaves the position where it was.
    if (m_n - m_pos < n || std::memcmp(m_b + m_pos, t, n) != 0)
      return false;
    m_pos += n;
    return true;
  }
  bool integer(int32_t& v)
  {
    if (m_n - m_pos < 4)
      return false;
    v = getInt(m_b + m_pos);
    m_pos += 4;
    return true;
  }
  const uint8_t* take(size_t n)
  {
    if (m_n - m_pos < n)
      return nullptr;
    const uint8_t* p = m_b + m_pos;
    m_pos += n;
    return p;
  }
  size_t pos() const { return m_pos; }

private:
  const uint8_t* m_b;
  size_t m_n;
  size_t m_pos = 0;
};

} // namespace

int32_t write(const PersonList& persons, int32_t bufferSize, uint8_t* buffer)
{
  if (!buffer)
    return 3;
  if (persons.empty())
    return 6;
  if (bufferSize < kBlobSize)
    return 3;
  if (persons.front()->getFeatureCount() < 1)
    return 3;
  const int64_t s = persons.front()->featureAt(0)->size();
  // 24 is the length of the fixed tags and integers, the closing tag included; 15 is each person's
  // share and 16 each feature's beside its bytes. Two persons with one 100-byte feature each take
  // 24 + 30 + 232 = 286. A changed tag needs these numbers changed too.
  int64_t total = 24 + 15 * static_cast<int64_t>(persons.size());
  for (const auto& p : persons) {
    if (p->getFeatureCount() < 1)
      return 3;
    total += p->getFeatureCount() * (s + 16);
  }
  if (total > bufferSize)
    return 3;

  // Filler seeded with the time: eight bytes of each 64-bit draw (a draw for every byte was a
  // fifth of the sensing pass's own thread, which writes a blob for every new face).
  std::mt19937_64 random(static_cast<uint64_t>(std::time(nullptr)));
  // Filler covers the whole blob and so has to come before the fields, which then overwrite its
  // start. The second loop fills the up to seven bytes left when the size is no multiple of 8.
  for (int32_t i = 0; i + 8 <= kBlobSize; i += 8) {
    const uint64_t draw = random();
    std::memcpy(buffer + i, &draw, 8);
  }
  for (int32_t i = kBlobSize & ~7; i < kBlobSize; ++i)
    buffer[i] = static_cast<uint8_t>(random());

  Writer w(buffer);
  w.tag("$a");
  w.integer(static_cast<int32_t>(total));
  w.tag("$$b");
  w.tag("0000");
  w.tag("$C");
  w.integer(static_cast<int32_t>(persons.size()));
  w.tag("$$d");
  for (const auto& p : persons) {
    w.tag("$e");
    w.integer(p->getPersonalID());
    w.tag("$$F");
    w.integer(p->getFeatureCount());
    w.tag("$g");
    for (int32_t i = 0; i < p->getFeatureCount(); ++i) {
      const CFeatureData* f = p->featureAt(i);
      // The total was reckoned with the first feature's size for all, so a different one would
      // belie the stored length. By this point the buffer has already been overwritten, and on
      // this 3 its content is no usable blob.
      if (f->size() != s)
        return 3;
      w.tag("$$h");
      w.integer(f->featureID());
      w.tag("$I");
      w.integer(f->size());
      w.tag("$$j");
      w.bytes(f->data(), static_cast<size_t>(f->size()));
    }
  }
  w.tag("$k");
  // Only the used part is inverted; the filler behind it stays as drawn.
  for (size_t i = 0; i < w.pos(); ++i)
    buffer[i] = static_cast<uint8_t>(~buffer[i]);
  return 0;
}

int32_t read(int32_t size, const uint8_t* blob, PersonList& persons)
{
  if (size != kBlobSize || !blob)
    return 3;
  // Six bytes are enough for the opening tag and the used length, which decides how much to copy.
  uint8_t head[6];
  for (int i = 0; i < 6; ++i)
    head[i] = static_cast<uint8_t>(~blob[i]);
  if (head[0] != '$' || head[1] != 'a')
    return 8;
  const int32_t used = getInt(head + 2);
  if (used < 6 || used > size)
    return 8;

  std::vector<uint8_t> copy;
  try {
    copy.assign(blob, blob + used);
  } catch (const std::bad_alloc&) {
    return 5;
  }
  for (auto& b : copy)
    b = static_cast<uint8_t>(~b);

  Reader r(copy.data(), copy.size());
  int32_t ignored = 0, personCount = 0;
  // The || chain reads strictly in write's order and stops at the first mismatch. A count of 0 is
  // accepted and yields an empty list, although write itself refuses one; the upper limit fits
  // because each person must have a feature.
  if (!r.tag("$a") || !r.integer(ignored) || !r.tag("$$b") || !r.tag("0000") || !r.tag("$C") ||
      !r.integer(personCount) || personCount < 0 || personCount > kMaxFeatures || !r.tag("$$d"))
    return 8;

  int64_t featureTotal = 0;
  for (int32_t p = 0; p < personCount; ++p) {
    int32_t id = 0, featureCount = 0;
    if (!r.tag("$e") || !r.integer(id) || !r.tag("$$F") || !r.integer(featureCount) || featureCount < 1)
      return 8;
    // Summed in 64 bits and tested before the features are read, so a huge count in the blob can
    // neither overflow nor start a long loop.
    featureTotal += featureCount;
    if (featureTotal > kMaxFeatures || !r.tag("$g"))
      return 8;
    std::unique_ptr<CPersonalData> person;
    try {
      person = std::make_unique<CPersonalData>();
    } catch (const std::bad_alloc&) {
      return 5;
    }
    person->setPersonalID(id);
    for (int32_t i = 0; i < featureCount; ++i) {
      int32_t featureID = 0, featureSize = 0;
      if (!r.tag("$$h") || !r.integer(featureID) || !r.tag("$I") || !r.integer(featureSize) ||
          featureSize < kMinFeatureSize || !r.tag("$$j"))
        return 8;
      const uint8_t* bytes = r.take(static_cast<size_t>(featureSize));
      if (!bytes)
        return 8;
      CFeatureData feature;
      int32_t rc = feature.setData(featureID, featureSize, bytes);
      if (rc == 0)
        rc = person->addFeature(feature);
      // A feature id repeated within a person ends the read with addFeature's 7. Persons read
      // before a failure remain in the output list, so the caller must discard it unless the
      // result is 0.
      if (rc != 0)
        return rc;
    }
    try {
      persons.push_back(std::move(person));
    } catch (const std::bad_alloc&) {
      return 5;
    }
  }
  // The closing tag must end exactly at the used length; bytes left over between them mean a
  // malformed blob.
  if (!r.tag("$k") || r.pos() != copy.size())
    return 8;
  return 0;
}

} // namespace DictionaryBlob
