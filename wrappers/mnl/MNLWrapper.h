// The face identification library as one class: every library function behind a class
// operation that checks its arguments, starts its outputs from known values and passes
// only the codes its callers act on (1 to 7). The shared instance brackets the library's
// initialisation: made by instance(), its destruction uninitialises the library.
//
// The library keeps one global state without locks; callers serialise their calls, but for
// mnlExtractFeatureOfPicture, which runs on any thread beside them.
#pragma once

#include "facematch/api/MNL.h"

#include <cstdint>
#include <memory>
#include <string>

class MNLWrapper {
public:
    ~MNLWrapper();
    MNLWrapper(const MNLWrapper&) = delete;
    MNLWrapper& operator=(const MNLWrapper&) = delete;

    // The shared object, made (and the library initialised) on the first call.
    static std::shared_ptr<MNLWrapper> instance();
    // Drops the shared reference; the library is uninitialised when the last holder lets go.
    void terminate();
    // Whether the library started (its model and weights were read); a library that did not
    // start answers 1 to everything. startAgain tries once more (the weights may be back).
    bool started() const { return m_started; }
    bool startAgain();
    // Why the library's last start failed, in words.
    static std::string startError();

    // 1 to 7 pass; every other code counts as success.
    static uint32_t convertErrorCode(uint32_t code);

    static uint32_t mnlInitialize();
    static uint32_t mnlUninitialize();
    static uint32_t mnlGetDictionaryDataSize(int32_t* size);
    static uint32_t mnlGetDictionaryData(int32_t size, uint8_t* dictionary, int32_t* actualSize);
    static uint32_t mnlSetDictionaryData(int32_t size, const uint8_t* dictionary);
    static uint32_t mnlGetFeatureSize(int32_t* size);
    static uint32_t mnlExtractFeature(const MNLfaceImage* faceImage, int32_t featureSize, uint8_t* feature,
                                      int32_t* actualSize);
    static uint32_t mnlRegisterFeature(int32_t featureSize, const uint8_t* feature, int32_t personID,
                                       int32_t* featureID, bool* newPerson);
    static uint32_t mnlRemoveFeature(int32_t personID, int32_t featureID, bool* available);
    static uint32_t mnlRemoveFeaturesOfPersonalID(int32_t personID);
    static uint32_t mnlGetPersonalIDCount(int32_t* count);
    static uint32_t mnlGetPersonalID(int32_t index, int32_t* personalID);
    static uint32_t mnlGetFeatureIDCount(int32_t personID, int32_t* count);
    static uint32_t mnlGetFeatureID(int32_t personID, int32_t index, int32_t* featureID);
    static uint32_t mnlGetFeature(int32_t personID, int32_t featureID, int32_t featureSize, uint8_t* feature,
                                  int32_t* actualSize);
    static uint32_t mnlCalcSimilarity(const MNLfaceImage* faceImage, int32_t similarityCount,
                                      tagMNLsimilarity* similarityArray, int32_t* actualCount);
    static uint32_t mnlCalcSimilarityOfPersonalID(const MNLfaceImage* faceImage, int32_t personalID,
                                                  int32_t* similarity);
    static uint32_t mnlGetFaceImage(const MNLimage* image, const MNLfacePosition* facePosition,
                                    MNLfaceImage* faceImage);
    // The similarity of two features, with the library's own code: 10 (MNL_E_UNSUPPORTED)
    // says that the engine in use does not compare features with each other.
    static uint32_t mnlCalcFeatureSimilarity(int32_t featureSize, const uint8_t* feature, const uint8_t* other,
                                             int32_t* similarity);
    // The similarity of a face whose feature is `feature` to every person, and the feature of
    // a face of a picture made on any thread beside the other calls; both with the library's
    // own codes (10: the engine in use cannot).
    static uint32_t mnlCalcSimilarityOfFeature(int32_t featureSize, const uint8_t* feature, int32_t similarityCount,
                                               tagMNLsimilarity* similarityArray, int32_t* actualCount);
    static uint32_t mnlExtractFeatureOfPicture(const MNLimage* image, const MNLfacePosition* facePosition,
                                               int32_t featureSize, uint8_t* feature, int32_t* actualSize);
    // The face model's version, which stored features depend on; the code is passed
    // unconverted so that a failure is never mistaken for version 0.
    static uint32_t mnlGetModelVersion(int32_t* version);
    static uint32_t mnlGetFeatureEyeDistance(int32_t featureSize, const uint8_t* feature, int32_t* eyeDistance);
    // mnlSetDictionaryData with the library's own code, so that a blob the library finds
    // damaged (8) is not taken for a loaded one.
    static uint32_t mnlLoadDictionaryData(int32_t size, const uint8_t* dictionary);

private:
    MNLWrapper();
    bool m_started = false;
};
