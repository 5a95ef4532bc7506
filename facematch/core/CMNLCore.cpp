/*
 * Checks the caller's arguments, then answers from the list of persons or hands the work to the
 * runner, returning 0 for success and another code otherwise. Registration, removal and
 * setDictionaryData change the list; the scoring calls lend it to the runner as plain pointers and
 * write the count of results only once scoring has succeeded. The methods do not test m_ready
 * themselves, so a caller consults ready() after initialize. No lock is taken here: calls that
 * change the list must be kept apart from those that read it.
 */
#include "facematch/core/CMNLCore.h"

#include <new>

namespace {

// The pointer itself must be tested for null before the call. Rows may be padded, since the stride
// may exceed 96, but scoring accepts no other width, height or plane count.
bool validFace(const MNLfaceImage* f)
{
  return f->width == 96 && f->height == 120 && f->stride >= 96 && f->plane == 1 && f->data;
}

} // namespace

CMNLCore::~CMNLCore()
{
  uninitialize();
}

int32_t CMNLCore::initialize()
{
  // A second initialize gets 2 from setUp and returns here, with m_ready still true and the
  // persons untouched.
  int32_t rc = m_runner.setUp();
  if (rc != 0)
    return rc;
  m_ready = true;
  return 0;
}

// May be called twice, or after a failed initialize, because the runner is released only while it
// reports ready. The persons go as well, so a dictionary that is to outlive this call has to be
// fetched first.
void CMNLCore::uninitialize()
{
  if (m_runner.ready())
    m_runner.release();
  m_persons.clear();
  m_ready = false;
}

// Returns the first match in list order. The list keeps ownership: the pointer ends when that
// person is erased or the list is swapped or cleared.
CPersonalData* CMNLCore::findPerson(int32_t personalID)
{
  for (auto& p : m_persons)
    if (p->getPersonalID() == personalID)
      return p.get();
  return nullptr;
}

int32_t CMNLCore::featureTotal() const
{
  int32_t n = 0;
  for (const auto& p : m_persons)
    n += p->getFeatureCount();
  return n;
}

int32_t CMNLCore::getDictionaryData(int32_t size, uint8_t* dictionary, int32_t* actualSize)
{
  if (!dictionary || !actualSize)
    return 3;
  // The 6 for an empty list comes straight from write. On success the reported size is that of the
  // fixed blob, however few features it holds.
  int32_t rc = DictionaryBlob::write(m_persons, size, dictionary);
  if (rc != 0)
    return rc;
  *actualSize = DictionaryBlob::kBlobSize;
  return 0;
}

int32_t CMNLCore::setDictionaryData(int32_t size, const uint8_t* dictionary)
{
  if (!dictionary)
    return 3;
  // Read into a list of its own: a refused blob leaves the current dictionary as it was.
  DictionaryBlob::PersonList loaded;
  int32_t rc = DictionaryBlob::read(size, dictionary, loaded);
  if (rc != 0)
    return rc;
  // The former persons move into `loaded` and are destroyed on return; their features' destructors
  // move the feature generation on, so addresses remembered from the old dictionary are not taken
  // for current ones.
  m_persons.swap(loaded);
  return 0;
}

int32_t CMNLCore::getFeatureSize(int32_t* size)
{
  if (!size)
    return 3;
  return m_runner.getFeatureSize(size);
}

int32_t CMNLCore::extractFeature(const MNLfaceImage* face, int32_t featureSize, uint8_t* feature,
                                 int32_t* actualSize)
{
  if (!face || !feature || !actualSize)
    return 3;
  if (face->width <= 0 || face->height <= 0 || face->stride < face->width || face->plane != 1 || !face->data)
    return 3;
  if (face->width != 96 || face->height != 120)
    return 3;
  int32_t expected = 0;
  m_runner.getFeatureSize(&expected);
  // A larger buffer is accepted here because actualSize goes back with the result; registerFeature
  // and the comparing calls want the exact size.
  if (featureSize < expected)
    return 3;
  return m_runner.extractFeature(*face, featureSize, feature, actualSize);
}

int32_t CMNLCore::registerFeature(int32_t featureSize, const uint8_t* feature, int32_t personalID,
                                  int32_t* featureID, uint8_t* newPerson)
{
  if (!feature || !featureID || !newPerson)
    return 3;
  int32_t expected = 0;
  m_runner.getFeatureSize(&expected);
  if (featureSize != expected)
    return 3;
  // The limit covers the features of all persons together, the same total that
  // DictionaryBlob::read enforces, so a known person is refused with 9 just as a new one is.
  if (featureTotal() >= DictionaryBlob::kMaxFeatures)
    return 9;
  if (CPersonalData* person = findPerson(personalID)) {
    int32_t rc = person->addNewFeature(featureSize, feature, featureID);
    if (rc != 0)
      return rc;
    *newPerson = 0;
    return 0;
  }
  // The person joins the list only after its first feature is stored, so a failure leaves no
  // person without features, which write would refuse. The outputs are likewise set only after
  // push_back has succeeded.
  try {
    auto person = std::make_unique<CPersonalData>();
    person->setPersonalID(personalID);
    int32_t id = 0;
    int32_t rc = person->addNewFeature(featureSize, feature, &id);
    if (rc != 0)
      return rc;
    m_persons.push_back(std::move(person));
    *featureID = id;
    *newPerson = 1;
  } catch (const std::bad_alloc&) {
    return 5;
  }
  return 0;
}

int32_t CMNLCore::removeFeature(int32_t personalID, int32_t featureID, uint8_t* available)
{
  if (!available)
    return 3;
  for (auto it = m_persons.begin(); it != m_persons.end(); ++it) {
    if ((*it)->getPersonalID() != personalID)
      continue;
    if ((*it)->removeFeature(featureID) != 0)
      return 3;
    // A person losing the last feature is erased too, which keeps at least one feature with each
    // listed person. The erase invalidates the iterator, hence the return straight after this
    // branch.
    if ((*it)->getFeatureCount() > 0)
      *available = 1;
    else
      m_persons.erase(it);
    return 0;
  }
  return 3;
}

int32_t CMNLCore::removeFeaturesOfPersonalID(int32_t personalID)
{
  for (auto it = m_persons.begin(); it != m_persons.end(); ++it) {
    if ((*it)->getPersonalID() == personalID) {
      m_persons.erase(it);
      return 0;
    }
  }
  return 3;
}

int32_t CMNLCore::getPersonalIDCount(int32_t* count)
{
  if (!count)
    return 3;
  *count = static_cast<int32_t>(m_persons.size());
  return 0;
}

int32_t CMNLCore::getPersonalID(int32_t index, int32_t* personalID)
{
  // Indexes follow the list's present order, so they hold only until the next removal or load:
  // with three persons, erasing the one at 0 moves the one at 1 down to 0. A bad index gives 4
  // even when the pointer is null.
  if (index < 0 || index >= static_cast<int32_t>(m_persons.size()))
    return 4;
  if (!personalID)
    return 3;
  *personalID = m_persons[static_cast<size_t>(index)]->getPersonalID();
  return 0;
}

int32_t CMNLCore::getFeatureIDCount(int32_t personalID, int32_t* count)
{
  if (!count)
    return 3;
  CPersonalData* person = findPerson(personalID);
  if (!person)
    return 3;
  *count = person->getFeatureCount();
  return 0;
}

int32_t CMNLCore::getFeatureID(int32_t personalID, int32_t index, int32_t* featureID)
{
  if (!featureID)
    return 3;
  CPersonalData* person = findPerson(personalID);
  if (!person)
    return 3;
  return person->getFeatureIDAt(index, featureID);
}

int32_t CMNLCore::getFeature(int32_t personalID, int32_t featureID, int32_t featureSize, uint8_t* feature,
                             int32_t* actualSize)
{
  if (!feature || !actualSize)
    return 3;
  CPersonalData* person = findPerson(personalID);
  if (!person)
    return 3;
  const CFeatureData* f = person->findFeature(featureID);
  // Size is compared before any copying, so a short buffer stays untouched; in a longer one the
  // bytes past the feature's size are left as they were.
  if (!f || featureSize < f->size())
    return 3;
  std::copy(f->data(), f->data() + f->size(), feature);
  *actualSize = f->size();
  return 0;
}

// Capacity is tested before emptiness: three persons with capacity 2 give 3, no persons with
// capacity 0 give 6. The pointers are borrowed from the list and must not be kept beyond the
// scoring call.
int32_t CMNLCore::scoredPersons(int32_t capacity, std::vector<const CPersonalData*>& persons) const
{
  if (capacity < static_cast<int32_t>(m_persons.size()))
    return 3;
  if (m_persons.empty())
    return 6;
  try {
    persons.reserve(m_persons.size());
  } catch (const std::bad_alloc&) {
    return 5;
  }
  // The reserve above has made the room, so these push_backs do not allocate and cannot throw
  // outside the try.
  for (const auto& p : m_persons)
    persons.push_back(p.get());
  return 0;
}

int32_t CMNLCore::calcSimilarity(const MNLfaceImage* face, int32_t capacity, tagMNLsimilarity* out,
                                 int32_t* actualCount)
{
  if (!face || !out || !actualCount)
    return 3;
  if (!validFace(face))
    return 3;
  std::vector<const CPersonalData*> persons;
  if (const int32_t rc = scoredPersons(capacity, persons))
    return rc;
  int32_t rc = m_runner.calcSimilarity(*face, persons, out);
  if (rc != 0)
    return rc;
  *actualCount = static_cast<int32_t>(m_persons.size());
  return 0;
}

int32_t CMNLCore::calcSimilarityOfFeature(int32_t featureSize, const uint8_t* feature, int32_t capacity,
                                          tagMNLsimilarity* out, int32_t* actualCount)
{
  if (!feature || !out || !actualCount)
    return 3;
  int32_t expected = 0;
  m_runner.getFeatureSize(&expected);
  if (featureSize != expected)
    return 3;
  std::vector<const CPersonalData*> persons;
  if (const int32_t rc = scoredPersons(capacity, persons))
    return rc;
  if (const int32_t rc = m_runner.calcSimilarityOfFeature(featureSize, feature, persons, out))
    return rc;
  *actualCount = static_cast<int32_t>(m_persons.size());
  return 0;
}

bool CMNLCore::validPicture(const MNLimage& image)
{
  if (image.width < 96 || image.width > 6000 || image.height < 96 || image.height > 6000)
    return false;
  // Plane is checked only in the last line, so the product is formed in 64 bits: a width of 6000
  // with a plane of 1000000 would overflow 32. For a valid case, width 640 with 3 planes needs a
  // stride of at least 1920.
  if (static_cast<int64_t>(image.stride) < static_cast<int64_t>(image.width) * image.plane)
    return false;
  return (image.plane == 1 || image.plane == 3) && image.data;
}

int32_t CMNLCore::featureOfPicture(const MNLimage* image, const MNLfacePosition* facePosition, int32_t featureSize,
                                   uint8_t* feature, int32_t* actualSize) const
{
  // MNLgetFaceImage's checks of the picture, then MNLextractFeature's of the buffer.
  if (!image || !facePosition || !feature || !actualSize)
    return 3;
  if (!validPicture(*image))
    return 3;
  return m_runner.featureOfPicture(*image, *facePosition, featureSize, feature, actualSize);
}

int32_t CMNLCore::calcSimilarityOfPersonalID(const MNLfaceImage* face, int32_t personalID, int32_t* similarity)
{
  if (!face || !similarity)
    return 3;
  if (!validFace(face))
    return 3;
  CPersonalData* person = findPerson(personalID);
  if (!person)
    return 3;
  return m_runner.calcSimilarityOfPersonalData(*face, *person, similarity);
}

int32_t CMNLCore::featureEyeDistance(int32_t featureSize, const uint8_t* feature, int32_t* eyeDistance) const
{
  if (!feature || !eyeDistance)
    return 3;
  int32_t expected = 0;
  m_runner.getFeatureSize(&expected);
  if (featureSize != expected)
    return 3;
  return m_runner.featureEyeDistance(featureSize, feature, eyeDistance);
}

// One size stands for both features, so `other` must hold featureSize bytes as well. The persons
// play no part, and an empty dictionary does not matter.
int32_t CMNLCore::calcFeatureSimilarity(int32_t featureSize, const uint8_t* feature, const uint8_t* other,
                                        int32_t* similarity)
{
  if (!feature || !other || !similarity)
    return 3;
  int32_t expected = 0;
  m_runner.getFeatureSize(&expected);
  if (featureSize != expected)
    return 3;
  return m_runner.calcFeatureSimilarity(featureSize, feature, other, similarity);
}

int32_t CMNLCore::modelVersion(int32_t* version)
{
  if (!version)
    return 3;
  *version = m_runner.modelVersion();
  return 0;
}
