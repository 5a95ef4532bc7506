// The one object behind the MNL functions: the dictionary of persons and the runner that
// computes features and similarities with the engine the face model names (the simulated
// device or the learned descriptor).
#pragma once

#include "facematch/api/MNL.h"
#include "facematch/core/DictionaryBlob.h"
#include "facematch/core/CEngineRunner.h"

#include <cstdint>
#include <vector>

class CMNLCore {
public:
  CMNLCore() = default;
  virtual ~CMNLCore();

  int32_t initialize();
  void uninitialize();
  bool ready() const { return m_ready; }
  // Why initialize failed, in words.
  const std::string& setUpError() const { return m_runner.setUpError(); }

  int32_t getDictionaryData(int32_t size, uint8_t* dictionary, int32_t* actualSize);
  int32_t setDictionaryData(int32_t size, const uint8_t* dictionary);
  int32_t getFeatureSize(int32_t* size);
  int32_t extractFeature(const MNLfaceImage* face, int32_t featureSize, uint8_t* feature, int32_t* actualSize);
  int32_t registerFeature(int32_t featureSize, const uint8_t* feature, int32_t personalID, int32_t* featureID,
                          uint8_t* newPerson);
  int32_t removeFeature(int32_t personalID, int32_t featureID, uint8_t* available);
  int32_t removeFeaturesOfPersonalID(int32_t personalID);
  int32_t getPersonalIDCount(int32_t* count);
  int32_t getPersonalID(int32_t index, int32_t* personalID);
  int32_t getFeatureIDCount(int32_t personalID, int32_t* count);
  int32_t getFeatureID(int32_t personalID, int32_t index, int32_t* featureID);
  int32_t getFeature(int32_t personalID, int32_t featureID, int32_t featureSize, uint8_t* feature,
                     int32_t* actualSize);
  int32_t calcSimilarity(const MNLfaceImage* face, int32_t capacity, tagMNLsimilarity* out, int32_t* actualCount);
  int32_t calcSimilarityOfPersonalID(const MNLfaceImage* face, int32_t personalID, int32_t* similarity);
  int32_t calcSimilarityOfFeature(int32_t featureSize, const uint8_t* feature, int32_t capacity, tagMNLsimilarity* out,
                                  int32_t* actualCount);
  // Whether a picture handed in may be cut from: its size, rows, planes and pixels.
  static bool validPicture(const MNLimage& image);
  // Reads nothing the other calls change: safe on any thread beside them.
  int32_t featureOfPicture(const MNLimage* image, const MNLfacePosition* facePosition, int32_t featureSize,
                           uint8_t* feature, int32_t* actualSize) const;
  int32_t featureEyeDistance(int32_t featureSize, const uint8_t* feature, int32_t* eyeDistance) const;
  int32_t calcFeatureSimilarity(int32_t featureSize, const uint8_t* feature, const uint8_t* other,
                                int32_t* similarity);
  int32_t modelVersion(int32_t* version);
  void noteCut(const MNLimage& picture, const MNLfacePosition& box, const MNLfaceImage& face)
  {
    m_runner.noteCut(picture, box, face);
  }

private:
  CPersonalData* findPerson(int32_t personalID);
  // The persons a face is scored against, for results of `capacity` entries: 3 when they do
  // not fit, 6 when there are none.
  int32_t scoredPersons(int32_t capacity, std::vector<const CPersonalData*>& persons) const;
  int32_t featureTotal() const;

  bool m_ready = false;
  CEngineRunner m_runner;
  DictionaryBlob::PersonList m_persons;
};
