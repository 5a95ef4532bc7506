// MienLib: face identification as plain C functions.
//
// A caller cuts a normalised 96 x 120 grey face out of a picture (the learned engine keeps
// the colour chip of each of the last faces cut, and describes such a face from it), turns it
// into a fixed-size feature, keeps persons and their features in the library's one in-memory
// dictionary, saves and restores that dictionary as a 1 MiB blob, and scores a face
// against every registered person (0 to 255, larger is more alike), or one feature against
// another. Every function
// answers a status code (MNL_OK and the MNL_E... codes below) and is called from one
// thread at a time, except MNLextractFeatureOfPicture, which may run on any number of
// threads at once beside the others.
#pragma once

#include <stdint.h>

#if defined(__GNUC__)
#define MNL_EXPORT __attribute__((visibility("default")))
#else
#define MNL_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum {
  MNL_OK = 0,
  MNL_E_NOT_INITIALIZED = 1,
  MNL_E_ALREADY_INITIALIZED = 2,
  MNL_E_BAD_ARGUMENT = 3,
  MNL_E_INDEX = 4,
  MNL_E_MEMORY = 5,
  MNL_E_EMPTY = 6,
  MNL_E_DUPLICATE_FEATURE_ID = 7,
  MNL_E_MALFORMED = 8,
  MNL_E_FULL = 9,
  MNL_E_UNSUPPORTED = 10
};

// One picture: rows stored bottom-up, `plane` bytes per pixel (1 grey, 3 colour).
typedef struct MNLimage {
  int32_t width;
  int32_t height;
  int32_t plane;
  int32_t stride;
  uint8_t order;
  uint8_t* data;
} MNLimage;

typedef MNLimage MNLfaceImage;

// Face box corners in top-down picture coordinates.
typedef struct MNLfacePosition {
  int32_t leftTopX, leftTopY;
  int32_t rightTopX, rightTopY;
  int32_t leftBottomX, leftBottomY;
  int32_t rightBottomX, rightBottomY;
} MNLfacePosition;

typedef struct tagMNLsimilarity {
  int32_t personalID;
  int32_t similarity;
} tagMNLsimilarity;

MNL_EXPORT int32_t MNLinitialize(void);
MNL_EXPORT int32_t MNLuninitialize(void);
MNL_EXPORT int32_t MNLgetDictionaryDataSize(int32_t* size);
MNL_EXPORT int32_t MNLgetDictionaryData(int32_t size, uint8_t* dictionary, int32_t* actualSize);
MNL_EXPORT int32_t MNLsetDictionaryData(int32_t size, const uint8_t* dictionary);
MNL_EXPORT int32_t MNLgetFeatureSize(int32_t* size);
MNL_EXPORT int32_t MNLextractFeature(const MNLfaceImage* faceImage, int32_t featureSize,
                                     uint8_t* feature, int32_t* actualSize);
MNL_EXPORT int32_t MNLregisterFeature(int32_t featureSize, const uint8_t* feature, int32_t personalID,
                                      int32_t* featureID, uint8_t* newPerson);
MNL_EXPORT int32_t MNLremoveFeature(int32_t personalID, int32_t featureID, uint8_t* available);
MNL_EXPORT int32_t MNLremoveFeaturesOfPersonalID(int32_t personalID);
MNL_EXPORT int32_t MNLgetPersonalIDCount(int32_t* count);
MNL_EXPORT int32_t MNLgetPersonalID(int32_t index, int32_t* personalID);
MNL_EXPORT int32_t MNLgetFeatureIDCount(int32_t personalID, int32_t* count);
MNL_EXPORT int32_t MNLgetFeatureID(int32_t personalID, int32_t index, int32_t* featureID);
MNL_EXPORT int32_t MNLgetFeature(int32_t personalID, int32_t featureID, int32_t featureSize,
                                 uint8_t* feature, int32_t* actualSize);
MNL_EXPORT int32_t MNLcalcSimilarity(const MNLfaceImage* faceImage, int32_t similarityCount,
                                     tagMNLsimilarity* similarityArray, int32_t* actualCount);
MNL_EXPORT int32_t MNLcalcSimilarityOfPersonalID(const MNLfaceImage* faceImage, int32_t personalID,
                                                 int32_t* similarity);
// The similarity of two features: what MNLcalcSimilarity scores for a face whose feature is
// `feature` against a person holding `other` alone, before it is bounded to 0..255 (features
// farther apart than any match score below 0). MNL_E_UNSUPPORTED when the engine in use
// compares features only with a face (the device's).
MNL_EXPORT int32_t MNLcalcFeatureSimilarity(int32_t featureSize, const uint8_t* feature, const uint8_t* other,
                                            int32_t* similarity);
// What MNLcalcSimilarity scores for a face whose feature (MNLextractFeature's) is `feature`.
// MNL_E_UNSUPPORTED when the engine in use scores faces only (the device's).
MNL_EXPORT int32_t MNLcalcSimilarityOfFeature(int32_t featureSize, const uint8_t* feature, int32_t similarityCount,
                                              tagMNLsimilarity* similarityArray, int32_t* actualCount);
// The feature that MNLgetFaceImage of the face at `facePosition` followed by MNLextractFeature
// of its cut gives, with the same checks, touching neither the faces cut lately nor anything
// the other functions change: it may run on several threads at once, beside them (a picture's
// faces described off the thread that matches them). MNL_E_UNSUPPORTED when the engine in use
// cannot (the device's).
MNL_EXPORT int32_t MNLextractFeatureOfPicture(const MNLimage* image, const MNLfacePosition* facePosition,
                                              int32_t featureSize, uint8_t* feature, int32_t* actualSize);
MNL_EXPORT int32_t MNLgetFaceImage(const MNLimage* image, const MNLfacePosition* facePosition,
                                   MNLfaceImage* faceImage);
// How far apart the eyes of the face a feature was made of lay in the picture it was cut
// from (pixels, rounded): the smaller, the less a face shows and the nearer faces of
// different people come. 0 when the face was not cut from a picture lately (the feature was
// made of the grey cut alone). MNL_E_UNSUPPORTED when the engine in use keeps no such record
// (the device's); 3 for a feature of another engine or size.
MNL_EXPORT int32_t MNLgetFeatureEyeDistance(int32_t featureSize, const uint8_t* feature, int32_t* eyeDistance);

// Version of the face model in use. Features extracted under one version are not
// comparable with those of another: a caller that stores features keeps this number
// beside them and extracts them again from its stored faces when it changes.
MNL_EXPORT int32_t MNLgetModelVersion(int32_t* version);

// Why the last MNLinitialize failed (the face model or the network's weights that could not
// be read), as NUL-terminated text cut to `size` bytes; empty after one that succeeded.
// 3 for a null text or a size below 1. Answers without a core.
MNL_EXPORT int32_t MNLgetStartError(int32_t size, char* text);

#ifdef __cplusplus
}
#endif
