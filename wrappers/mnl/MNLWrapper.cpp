/*
 * Puts one shared object in front of the face library's C functions. Building the object
 * initialises the library, and destroying it uninitialises the library if the start had succeeded.
 * Most getters check their pointers, let the library write to a local, and copy that to the caller
 * on success, so a failed call leaves the caller's value alone. Library codes are reported in two
 * ways: up to mnlGetFaceImage they pass through converted, and from mnlCalcSimilarityOfFeature on
 * they are returned as they come. The locks guard the shared pointer, not the calls made through
 * it.
 */
#include "wrappers/mnl/MNLWrapper.h"

#include <mutex>

namespace {

// A function-local static is built on first use, and C++ makes that thread-safe, so callers
// running during static initialisation still find a ready mutex.
std::mutex& instanceLock()
{
    static std::mutex lock;
    return lock;
}

std::mutex& terminateLock()
{
    static std::mutex lock;
    return lock;
}

// Read or change this pointer only while holding instanceLock; the reference itself gives no
// protection.
std::shared_ptr<MNLWrapper>& sharedWrapper()
{
    static std::shared_ptr<MNLWrapper> shared;
    return shared;
}

// A library code as the wrapper answers it: 0 stays 0, 1 to 7 pass, the rest is success.
uint32_t converted(int32_t code)
{
    return code == 0 ? 0 : MNLWrapper::convertErrorCode(static_cast<uint32_t>(code));
}

} // namespace

// A failed start does not stop construction. The object exists with m_started false, and
// startAgain can be called on it later.
MNLWrapper::MNLWrapper()
{
    startAgain();
}

MNLWrapper::~MNLWrapper()
{
    // Without this test, an object whose start failed would uninitialise a library it never
    // started.
    if (m_started)
        mnlUninitialize();
}

// Does nothing once started, so repeated calls are harmless and return true. After a failure, a
// new call tries the library again.
bool MNLWrapper::startAgain()
{
    if (!m_started) {
        // Already initialised (2) is a library that runs.
        const uint32_t rc = mnlInitialize();
        m_started = rc == 0 || rc == 2;
    }
    return m_started;
}

std::string MNLWrapper::startError()
{
    // Zero-filled, so the text is an empty string if the library reports success without writing.
    // An empty result also stands for a failed query.
    char text[512] = {};
    return MNLgetStartError(int32_t(sizeof text), text) == MNL_OK ? std::string(text) : std::string();
}

// Creation happens under the lock, so two first callers get the same object and the library is
// initialised once for it. The pointer is returned even if the start failed; startAgain tells
// which.
std::shared_ptr<MNLWrapper> MNLWrapper::instance()
{
    std::lock_guard<std::mutex> hold(instanceLock());
    std::shared_ptr<MNLWrapper>& shared = sharedWrapper();
    if (!shared)
        shared.reset(new MNLWrapper());
    return shared;
}

// Gives up the shared reference, after which the next instance() call builds a new wrapper. Other
// holders keep this object, and with it the library, alive until they let go.
void MNLWrapper::terminate()
{
    std::shared_ptr<MNLWrapper> released;
    {
        // Take the locks in this order, terminateLock before instanceLock; code that took them the
        // other way round could deadlock with this.
        std::lock_guard<std::mutex> hold(terminateLock());
        std::lock_guard<std::mutex> holdInstance(instanceLock());
        std::shared_ptr<MNLWrapper>& shared = sharedWrapper();
        // Only the current shared object may clear the pointer. A wrapper already replaced by a
        // newer one leaves the newer one in place.
        if (shared.get() == this)
            released.swap(shared);
    }
    // `released` may be the last reference: the library is uninitialised outside the locks.
}

// For example 5 stays 5, while 8 becomes 0. A negative library code cast to unsigned is far above
// 7 and becomes 0 as well.
uint32_t MNLWrapper::convertErrorCode(uint32_t code)
{
    return code >= 1 && code <= 7 ? code : 0;
}

uint32_t MNLWrapper::mnlInitialize()
{
    return converted(MNLinitialize());
}

uint32_t MNLWrapper::mnlUninitialize()
{
    return converted(MNLuninitialize());
}

uint32_t MNLWrapper::mnlGetDictionaryDataSize(int32_t* size)
{
    // 3 is the wrapper's own answer to a missing argument, given without calling the library. The
    // other methods use the same number.
    if (!size)
        return 3;
    int32_t local = 0;
    // The condition holds for a non-zero code, so the early return is the failure path and the
    // assignment below is reached on 0.
    if (const uint32_t rc = converted(MNLgetDictionaryDataSize(&local)))
        return rc;
    *size = local;
    return 0;
}

uint32_t MNLWrapper::mnlGetDictionaryData(int32_t size, uint8_t* dictionary, int32_t* actualSize)
{
    // A size of 0 is refused here, but a negative size is passed on for the library to judge.
    if (size == 0 || !dictionary || !actualSize)
        return 3;
    int32_t local = 0;
    if (const uint32_t rc = converted(MNLgetDictionaryData(size, dictionary, &local)))
        return rc;
    *actualSize = local;
    return 0;
}

uint32_t MNLWrapper::mnlSetDictionaryData(int32_t size, const uint8_t* dictionary)
{
    if (size == 0 || !dictionary)
        return 3;
    return converted(MNLsetDictionaryData(size, dictionary));
}

uint32_t MNLWrapper::mnlGetFeatureSize(int32_t* size)
{
    if (!size)
        return 3;
    int32_t local = 0;
    if (const uint32_t rc = converted(MNLgetFeatureSize(&local)))
        return rc;
    *size = local;
    return 0;
}

uint32_t MNLWrapper::mnlExtractFeature(const MNLfaceImage* faceImage, int32_t featureSize, uint8_t* feature,
                                       int32_t* actualSize)
{
    // Unlike in the other getters, actualSize is optional and is not part of this test.
    if (!faceImage || featureSize == 0 || !feature)
        return 3;
    int32_t local = 0;
    if (const uint32_t rc = converted(MNLextractFeature(faceImage, featureSize, feature, &local)))
        return rc;
    if (actualSize)
        *actualSize = local;
    return 0;
}

uint32_t MNLWrapper::mnlRegisterFeature(int32_t featureSize, const uint8_t* feature, int32_t personID,
                                        int32_t* featureID, bool* newPerson)
{
    if (!featureID || !newPerson)
        return 3;
    // With a null feature the library is not called: the method returns 0 with featureID -1 and
    // newPerson false. Callers must therefore look at the id as well as the code.
    int32_t localId = -1;
    uint8_t localNew = 0;
    if (feature) {
        if (const uint32_t rc = converted(MNLregisterFeature(featureSize, feature, personID, &localId, &localNew)))
            return rc;
    }
    *featureID = localId;
    *newPerson = localNew == 1;
    return 0;
}

uint32_t MNLWrapper::mnlRemoveFeature(int32_t personID, int32_t featureID, bool* available)
{
    if (!available)
        return 3;
    // The library reports through a byte; any non-zero value counts as true here, whereas
    // mnlRegisterFeature accepts exactly 1.
    uint8_t local = 0;
    if (const uint32_t rc = converted(MNLremoveFeature(personID, featureID, &local)))
        return rc;
    *available = local != 0;
    return 0;
}

uint32_t MNLWrapper::mnlRemoveFeaturesOfPersonalID(int32_t personID)
{
    return converted(MNLremoveFeaturesOfPersonalID(personID));
}

uint32_t MNLWrapper::mnlGetPersonalIDCount(int32_t* count)
{
    if (!count)
        return 3;
    int32_t local = 0;
    if (const uint32_t rc = converted(MNLgetPersonalIDCount(&local)))
        return rc;
    *count = local;
    return 0;
}

uint32_t MNLWrapper::mnlGetPersonalID(int32_t index, int32_t* personalID)
{
    if (!personalID)
        return 3;
    // The index is not range-checked here; the library decides whether it is valid.
    int32_t local = 0;
    if (const uint32_t rc = converted(MNLgetPersonalID(index, &local)))
        return rc;
    *personalID = local;
    return 0;
}

uint32_t MNLWrapper::mnlGetFeatureIDCount(int32_t personID, int32_t* count)
{
    if (!count)
        return 3;
    int32_t local = 0;
    if (const uint32_t rc = converted(MNLgetFeatureIDCount(personID, &local)))
        return rc;
    *count = local;
    return 0;
}

uint32_t MNLWrapper::mnlGetFeatureID(int32_t personID, int32_t index, int32_t* featureID)
{
    if (!featureID)
        return 3;
    int32_t local = 0;
    if (const uint32_t rc = converted(MNLgetFeatureID(personID, index, &local)))
        return rc;
    *featureID = local;
    return 0;
}

uint32_t MNLWrapper::mnlGetFeature(int32_t personID, int32_t featureID, int32_t featureSize, uint8_t* feature,
                                   int32_t* actualSize)
{
    if (!feature || !actualSize)
        return 3;
    // featureSize must describe the caller's buffer truthfully, since the library gets the pointer
    // directly and nothing here compares the two.
    int32_t local = 0;
    if (const uint32_t rc = converted(MNLgetFeature(personID, featureID, featureSize, feature, &local)))
        return rc;
    *actualSize = local;
    return 0;
}

uint32_t MNLWrapper::mnlCalcSimilarity(const MNLfaceImage* faceImage, int32_t similarityCount,
                                       tagMNLsimilarity* similarityArray, int32_t* actualCount)
{
    if (!faceImage || !similarityArray || !actualCount)
        return 3;
    // The local protects the count alone. The array is handed to the library directly, so its
    // contents should be used only after a return of 0.
    int32_t local = 0;
    if (const uint32_t rc = converted(MNLcalcSimilarity(faceImage, similarityCount, similarityArray, &local)))
        return rc;
    *actualCount = local;
    return 0;
}

uint32_t MNLWrapper::mnlCalcSimilarityOfPersonalID(const MNLfaceImage* faceImage, int32_t personalID,
                                                   int32_t* similarity)
{
    if (!faceImage || !similarity)
        return 3;
    int32_t local = 0;
    if (const uint32_t rc = converted(MNLcalcSimilarityOfPersonalID(faceImage, personalID, &local)))
        return rc;
    *similarity = local;
    return 0;
}

uint32_t MNLWrapper::mnlGetFaceImage(const MNLimage* image, const MNLfacePosition* facePosition,
                                     MNLfaceImage* faceImage)
{
    if (!image || !facePosition || !faceImage)
        return 3;
    // faceImage is filled in place with no local copy, and its data pointer is not checked here.
    // MNLWImage::createNormalizeFaceImage makes a record with a buffer.
    return converted(MNLgetFaceImage(image, facePosition, faceImage));
}

uint32_t MNLWrapper::mnlCalcSimilarityOfFeature(int32_t featureSize, const uint8_t* feature, int32_t similarityCount,
                                                tagMNLsimilarity* similarityArray, int32_t* actualCount)
{
    if (!feature || !similarityArray || !actualCount)
        return 3;
    int32_t local = 0;
    // The raw code is kept from here on: a 9 is returned as 9, where converted would give 0. A
    // negative code comes back as a large unsigned number, so compare with 0 rather than testing a
    // range.
    const int32_t rc = MNLcalcSimilarityOfFeature(featureSize, feature, similarityCount, similarityArray, &local);
    if (rc != 0)
        return static_cast<uint32_t>(rc);
    *actualCount = local;
    return 0;
}

uint32_t MNLWrapper::mnlExtractFeatureOfPicture(const MNLimage* image, const MNLfacePosition* facePosition,
                                                int32_t featureSize, uint8_t* feature, int32_t* actualSize)
{
    if (!image || !facePosition || !feature || !actualSize)
        return 3;
    int32_t local = 0;
    // Goes from picture and face position to feature in a single library call, without a separate
    // MNLfaceImage from the caller.
    const int32_t rc = MNLextractFeatureOfPicture(image, facePosition, featureSize, feature, &local);
    if (rc != 0)
        return static_cast<uint32_t>(rc);
    *actualSize = local;
    return 0;
}

uint32_t MNLWrapper::mnlCalcFeatureSimilarity(int32_t featureSize, const uint8_t* feature, const uint8_t* other,
                                              int32_t* similarity)
{
    // One featureSize covers both features, so the two buffers must be of the same size.
    if (!feature || !other || !similarity)
        return 3;
    int32_t local = 0;
    const int32_t rc = MNLcalcFeatureSimilarity(featureSize, feature, other, &local);
    if (rc != 0)
        return static_cast<uint32_t>(rc);
    *similarity = local;
    return 0;
}

uint32_t MNLWrapper::mnlGetFeatureEyeDistance(int32_t featureSize, const uint8_t* feature, int32_t* eyeDistance)
{
    if (!feature || !eyeDistance)
        return 3;
    int32_t local = 0;
    const int32_t rc = MNLgetFeatureEyeDistance(featureSize, feature, &local);
    if (rc != 0)
        return static_cast<uint32_t>(rc);
    *eyeDistance = local;
    return 0;
}

uint32_t MNLWrapper::mnlGetModelVersion(int32_t* version)
{
    if (!version)
        return 3;
    int32_t local = 0;
    const int32_t rc = MNLgetModelVersion(&local);
    if (rc != 0)
        return static_cast<uint32_t>(rc);
    *version = local;
    return 0;
}

// Makes the same library call as mnlSetDictionaryData but keeps the raw code. Use this one when
// the caller must notice a code outside 1 to 7, which the other method reports as 0.
uint32_t MNLWrapper::mnlLoadDictionaryData(int32_t size, const uint8_t* dictionary)
{
    if (size == 0 || !dictionary)
        return 3;
    return static_cast<uint32_t>(MNLsetDictionaryData(size, dictionary));
}
