// The learned feature engine: the face descriptor network of platform/facenet on the
// library's grey face cut, in place of the simulated device when the model file selects it.
// A feature is the 128-value descriptor in the library's usual feature record; the
// similarity of two features is a monotone mapping of their distance onto 0..255.
#pragma once

#include "facematch/api/MNL.h"
#include "facematch/core/CPersonalData.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace facenet {
class FaceDescriptorNet;
}

class LearnedEngine {
public:
  LearnedEngine();
  ~LearnedEngine();

  // 5 when the network's weights are missing or damaged.
  // 5 when the network's weights cannot be read (why, in `error`).
  int32_t setUp(std::string* error = nullptr);

  // Bytes a learned feature takes of the record: a mark and 128 floats.
  static constexpr int32_t kFeatureBytes = 4 + 4 * 128;

  int32_t extractFeature(const MNLfaceImage& face, int32_t recordSize, uint8_t* buffer, int32_t* actualSize);
  // Per person the score of its nearest feature; a feature of another engine scores 0.
  void scorePersons(const MNLfaceImage& face, const std::vector<const CPersonalData*>& persons,
                    std::vector<uint32_t>& scores);

  // Descriptor distance to similarity: 103 for equal faces, falling by 1.6 per 0.01 of
  // distance (rounded) and 0 from 0.645 on. The catalog's default precision (threshold 17;
  // a person's bar one point lower per feature short of five) then takes distances up to
  // 0.539 as the same person for a five-feature person, 0.564 for a one-feature one; the
  // precisions the preferences allow move that between 0.570 (5) and 0.489 (10). On real
  // people the same person's photos lie at a median of 0.43 and different people at 0.83
  // (the nearest look-alikes 0.53 apart); the cartoon characters of the identity set's film
  // lie closer (0.47 apart at the nearest), so its film frames do not judge this scale.
  static uint32_t similarityOfDistance(float distance);

  // The network's 150 x 150 RGB input from the 96 x 120 grey cut (rows bottom-up): a square
  // a little larger than the cut is wide, forehead to below the chin, mid-grey beyond the
  // cut's sides, grey in all three channels.
  static void networkInput(const MNLfaceImage& face, std::vector<uint8_t>& rgb);

private:
  bool describe(const MNLfaceImage& face, float* descriptor);

  std::unique_ptr<facenet::FaceDescriptorNet> m_net;
  std::vector<uint8_t> m_input, m_face, m_lastFace;
  std::array<float, 128> m_last{};
  bool m_described = false;
};
