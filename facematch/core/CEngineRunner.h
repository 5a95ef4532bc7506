// The feature engine behind the face identification functions. The face model file's
// engine word (header offset 24) chooses it: 0 the simulated face-recognition device (its
// registers programmed, the face model copied into its external RAM, and for each request
// the face placed, the registered features staged, its two programs run and the results read
// back), 1 the learned descriptor (LearnedEngine).
#pragma once

#include "facematch/api/MNL.h"
#include "facematch/core/CPersonalData.h"
#include "facematch/core/LearnedEngine.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <string>
#include <vector>

class CEngineRunner {
public:
  CEngineRunner() = default;
  virtual ~CEngineRunner();

  // 2 when already set up, 5 when memory or the face model is missing.
  int32_t setUp();
  int32_t release();
  bool ready() const { return m_ready; }

  int32_t getFeatureSize(int32_t* size) const;
  int32_t extractFeature(const MNLfaceImage& face, int32_t bufferSize, uint8_t* buffer, int32_t* actualSize);
  // One result per person, best first; equal scores keep the persons' order.
  int32_t calcSimilarity(const MNLfaceImage& face, const std::vector<const CPersonalData*>& persons,
                         tagMNLsimilarity* results);
  int32_t calcSimilarityOfPersonalData(const MNLfaceImage& face, const CPersonalData& person, int32_t* score);
  // The feature of the face at `box` of `picture` without the runner's state (the learned
  // engine's alone: 10 on the device's); safe on any thread beside the other calls.
  int32_t featureOfPicture(const MNLimage& picture, const MNLfacePosition& box, int32_t bufferSize, uint8_t* buffer,
                           int32_t* actualSize) const;
  // calcSimilarity for a face whose feature is `feature` (the learned engine's alone: 10 on the
  // device's).
  int32_t calcSimilarityOfFeature(int32_t size, const uint8_t* feature, const std::vector<const CPersonalData*>& persons,
                                  tagMNLsimilarity* results);
  // Two features compared without a face: the learned engine's alone (10 on the device's).
  int32_t calcFeatureSimilarity(int32_t size, const uint8_t* feature, const uint8_t* other, int32_t* score) const;
  int32_t featureEyeDistance(int32_t size, const uint8_t* feature, int32_t* eyeDistance) const;

  int32_t modelVersion() const;
  // A face just cut from this picture at this box: the learned engine keeps its colour chip.
  void noteCut(const MNLimage& picture, const MNLfacePosition& box, const MNLfaceImage& face);
  // Why the last setUp failed, in words; empty after one that succeeded.
  const std::string& setUpError() const { return m_setUpError; }

private:
  static void rank(const std::vector<uint32_t>& scores, const std::vector<const CPersonalData*>& persons,
                   tagMNLsimilarity* results);
  void loadFace(const MNLfaceImage& face);
  int32_t scorePersons(const MNLfaceImage& face, const std::vector<const CPersonalData*>& persons,
                       std::vector<uint32_t>& scores);

  bool m_ready = false;
  // Set when the model file selects the learned engine: features and scores come from it,
  // the device stays programmed but does not run.
  std::unique_ptr<LearnedEngine> m_learned;
  std::vector<uint8_t> m_workBuffer;
  // The features last staged in external RAM, each after its person's place.
  std::vector<uint8_t> m_stagedKey;
  bool m_stagedValid = false;
  std::vector<uint64_t> m_packedWords; // kept for the next staging
  // The staged features' addresses and places, and the feature generation they were seen at.
  std::vector<std::pair<const CFeatureData*, size_t>> m_stagedFeatures, m_currentFeatures;
  uint64_t m_stagedGeneration = 0;
  std::string m_setUpError;
};
