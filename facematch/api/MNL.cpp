// The exported functions: each forwards to the process-wide core, answering 1 while there
// is none. No exception leaves the library.
#include "facematch/api/MNL.h"

#include "facematch/core/CMNLCore.h"
#include "facematch/core/FaceCut.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <new>

namespace {

// Null until MNLinitialize has succeeded and again after MNLuninitialize; these two are the only
// places that change the pointer.
std::unique_ptr<CMNLCore> g_core;
// Held shared by the calls that may run on other threads beside the rest
// (MNLextractFeatureOfPicture), and alone while the core is made or destroyed.
std::shared_mutex g_coreLifetime;
// Why the last MNLinitialize failed; empty after one that succeeded.
std::string g_startError;

// Runs f on the core and turns whatever it throws into a status: 5 for failed memory, 3 for
// anything else. It takes no lock itself, so it relies on the rule that such calls come from one
// thread at a time.
template <typename F>
int32_t withCore(F&& f)
{
  // The pointer is tested first, so ready() is not called through null.
  if (!g_core || !g_core->ready())
    return MNL_E_NOT_INITIALIZED;
  try {
    return f(*g_core);
  } catch (const std::bad_alloc&) {
    return MNL_E_MEMORY;
  } catch (...) {
    return MNL_E_BAD_ARGUMENT;
  }
}

// withCore for a call that may run beside the others.
template <typename F>
int32_t withCoreShared(F&& f)
{
  // The lock is taken before withCore looks at g_core and is held until f has returned, so the
  // core cannot be destroyed between the check and the end of the work. Shared holders do not keep
  // one another out.
  std::shared_lock hold(g_coreLifetime);
  return withCore(std::forward<F>(f));
}

} // namespace

extern "C" {

int32_t MNLinitialize(void)
{
  // Waits until every picture call in progress has let go of its shared hold, and keeps new ones
  // out until the core is in place.
  std::unique_lock hold(g_coreLifetime);
  // Returns before the error text is touched, so a repeated call leaves the text as it was.
  if (g_core)
    return MNL_E_ALREADY_INITIALIZED;
  try {
    g_startError.clear();
    auto core = std::make_unique<CMNLCore>();
    int32_t rc = core->initialize();
    // A half-made core is dropped so that a later call can try again.
    if (rc != 0) {
      // A set-up can fail without giving a reason. The fixed text keeps a failed start from
      // leaving an empty string, which callers read as success. The reason is copied here because
      // the core goes away on return.
      g_startError = core->setUpError().empty() ? "out of memory" : core->setUpError();
      return rc;
    }
    // Published only after a full set-up, so no other function meets a core that failed half way.
    g_core = std::move(core);
  } catch (...) {
    g_startError = "out of memory";
    return MNL_E_MEMORY;
  }
  return MNL_OK;
}

int32_t MNLgetStartError(int32_t size, char* text)
{
  // Refusing sizes below 1 also protects the subtraction below, which would otherwise wrap to a
  // huge unsigned number.
  if (!text || size < 1)
    return MNL_E_BAD_ARGUMENT;
  // One byte is kept for the terminator. With "out of memory" and a size of 5, n is 4 and the
  // caller gets "out " and the NUL in text[4].
  const size_t n = std::min(g_startError.size(), static_cast<size_t>(size) - 1);
  std::memcpy(text, g_startError.data(), n);
  text[n] = '\0';
  return MNL_OK;
}

int32_t MNLuninitialize(void)
{
  // Destroying the core must wait for picture calls still using it on other threads.
  std::unique_lock hold(g_coreLifetime);
  if (!g_core || !g_core->ready())
    return MNL_E_NOT_INITIALIZED;
  // The pointer is null afterwards, so MNLinitialize can make a new core.
  g_core.reset();
  return MNL_OK;
}

int32_t MNLgetDictionaryDataSize(int32_t* size)
{
  // The size is a constant and the core goes unused, but going through withCore still makes the
  // call answer 1 while there is no core.
  return withCore([&](CMNLCore&) -> int32_t {
    if (!size)
      return MNL_E_BAD_ARGUMENT;
    *size = DictionaryBlob::kBlobSize;
    return MNL_OK;
  });
}

int32_t MNLgetDictionaryData(int32_t size, uint8_t* dictionary, int32_t* actualSize)
{
  // As in the other plain forwards, the arguments go on just as they came, and the core's status
  // is returned unchanged.
  return withCore([&](CMNLCore& c) { return c.getDictionaryData(size, dictionary, actualSize); });
}

int32_t MNLsetDictionaryData(int32_t size, const uint8_t* dictionary)
{
  return withCore([&](CMNLCore& c) { return c.setDictionaryData(size, dictionary); });
}

int32_t MNLgetFeatureSize(int32_t* size)
{
  return withCore([&](CMNLCore& c) { return c.getFeatureSize(size); });
}

int32_t MNLextractFeature(const MNLfaceImage* faceImage, int32_t featureSize, uint8_t* feature, int32_t* actualSize)
{
  // With the learned engine the result depends on whether MNLgetFaceImage cut this face lately, so
  // the order of those calls matters.
  return withCore([&](CMNLCore& c) { return c.extractFeature(faceImage, featureSize, feature, actualSize); });
}

int32_t MNLregisterFeature(int32_t featureSize, const uint8_t* feature, int32_t personalID, int32_t* featureID,
                           uint8_t* newPerson)
{
  return withCore(
      [&](CMNLCore& c) { return c.registerFeature(featureSize, feature, personalID, featureID, newPerson); });
}

int32_t MNLremoveFeature(int32_t personalID, int32_t featureID, uint8_t* available)
{
  return withCore([&](CMNLCore& c) { return c.removeFeature(personalID, featureID, available); });
}

int32_t MNLremoveFeaturesOfPersonalID(int32_t personalID)
{
  return withCore([&](CMNLCore& c) { return c.removeFeaturesOfPersonalID(personalID); });
}

int32_t MNLgetPersonalIDCount(int32_t* count)
{
  return withCore([&](CMNLCore& c) { return c.getPersonalIDCount(count); });
}

int32_t MNLgetPersonalID(int32_t index, int32_t* personalID)
{
  return withCore([&](CMNLCore& c) { return c.getPersonalID(index, personalID); });
}

int32_t MNLgetFeatureIDCount(int32_t personalID, int32_t* count)
{
  return withCore([&](CMNLCore& c) { return c.getFeatureIDCount(personalID, count); });
}

int32_t MNLgetFeatureID(int32_t personalID, int32_t index, int32_t* featureID)
{
  return withCore([&](CMNLCore& c) { return c.getFeatureID(personalID, index, featureID); });
}

int32_t MNLgetFeature(int32_t personalID, int32_t featureID, int32_t featureSize, uint8_t* feature,
                      int32_t* actualSize)
{
  return withCore([&](CMNLCore& c) { return c.getFeature(personalID, featureID, featureSize, feature, actualSize); });
}

int32_t MNLcalcSimilarity(const MNLfaceImage* faceImage, int32_t similarityCount, tagMNLsimilarity* similarityArray,
                          int32_t* actualCount)
{
  return withCore(
      [&](CMNLCore& c) { return c.calcSimilarity(faceImage, similarityCount, similarityArray, actualCount); });
}

int32_t MNLcalcSimilarityOfFeature(int32_t featureSize, const uint8_t* feature, int32_t similarityCount,
                                   tagMNLsimilarity* similarityArray, int32_t* actualCount)
{
  return withCore([&](CMNLCore& c) {
    return c.calcSimilarityOfFeature(featureSize, feature, similarityCount, similarityArray, actualCount);
  });
}

int32_t MNLextractFeatureOfPicture(const MNLimage* image, const MNLfacePosition* facePosition, int32_t featureSize,
                                   uint8_t* feature, int32_t* actualSize)
{
  // Taking the core as const lets the compiler refuse any non-const member here, which matters
  // because other threads may be using the same core.
  return withCoreShared(
      [&](const CMNLCore& c) { return c.featureOfPicture(image, facePosition, featureSize, feature, actualSize); });
}

int32_t MNLcalcSimilarityOfPersonalID(const MNLfaceImage* faceImage, int32_t personalID, int32_t* similarity)
{
  return withCore([&](CMNLCore& c) { return c.calcSimilarityOfPersonalID(faceImage, personalID, similarity); });
}

int32_t MNLcalcFeatureSimilarity(int32_t featureSize, const uint8_t* feature, const uint8_t* other,
                                 int32_t* similarity)
{
  return withCore([&](CMNLCore& c) { return c.calcFeatureSimilarity(featureSize, feature, other, similarity); });
}

int32_t MNLgetFeatureEyeDistance(int32_t featureSize, const uint8_t* feature, int32_t* eyeDistance)
{
  return withCore([&](CMNLCore& c) { return c.featureEyeDistance(featureSize, feature, eyeDistance); });
}

int32_t MNLgetFaceImage(const MNLimage* image, const MNLfacePosition* facePosition, MNLfaceImage* faceImage)
{
  // The return type is written out because the lambda returns both enumerators and an int32_t,
  // from which no single type could be deduced.
  return withCore([&](CMNLCore& c) -> int32_t {
    // All three pointers are checked before the next test, which dereferences two of them.
    if (!image || !facePosition || !faceImage)
      return MNL_E_BAD_ARGUMENT;
    if (!CMNLCore::validPicture(*image) || !faceImage->data)
      return MNL_E_BAD_ARGUMENT;
    const int32_t rc = FaceCut::cut(*image, *facePosition, *faceImage);
    // Only a successful cut is noted, so a failed one leaves the record of recent faces alone. The
    // note comes after the cut because it is given the finished face.
    if (rc == MNL_OK)
      c.noteCut(*image, *facePosition, *faceImage);
    return rc;
  });
}

int32_t MNLgetModelVersion(int32_t* version)
{
  return withCore([&](CMNLCore& c) { return c.modelVersion(version); });
}

} // extern "C"
