// The learned feature engine: the face descriptor network of platform/facenet, in place of
// the simulated device when the model file selects it. The network sees a face in colour,
// its eyes where its training chips had them (FaceChip), sampled from the picture the face
// was cut from: each cut the library makes keeps that chip beside the grey cut, and a face
// handed back later is known by its cut's pixels. A face the library did not cut lately is
// seen in the grey of its cut. The chip and its mirror image are both described and the two
// descriptors averaged: what the network makes of a face's two halves differently (the
// light, a turn of the head) weighs half as much (bench/faceid: one person's photos 0.375
// apart at the median, 0.404 without the mirror image; two people 0.865, 0.874). A feature is
// the 128-value descriptor in the library's usual feature record; the similarity of two
// features is a monotone mapping of their distance onto 0..255.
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

  // Bytes a learned feature takes of the record: a mark, 128 floats and the distance of the
  // face's eyes in its picture (a float; 0 when the face was seen in the grey of its cut).
  static constexpr int32_t kFeatureBytes = 4 + 4 * 128 + 4;

  int32_t extractFeature(const MNLfaceImage& face, int32_t recordSize, uint8_t* buffer, int32_t* actualSize);
  // The feature of the face at `box` of `picture` as a cut of it followed by extractFeature
  // makes it, without the cuts kept or the last description: it runs on any number of threads
  // at once, beside the engine's other calls. 3 for a box the cut refuses.
  int32_t featureOfPicture(const MNLimage& picture, const MNLfacePosition& box, int32_t recordSize, uint8_t* buffer,
                           int32_t* actualSize) const;
  // Per person the score of its nearest feature; a feature of another engine scores 0.
  void scorePersons(const MNLfaceImage& face, const std::vector<const CPersonalData*>& persons,
                    std::vector<uint32_t>& scores);
  // The same scores for a face whose learned feature is `feature`; 3 when it is not one.
  static int32_t scoreFeature(int32_t size, const uint8_t* feature, const std::vector<const CPersonalData*>& persons,
                              std::vector<uint32_t>& scores);

  // Descriptor distance to similarity: 97 for equal faces, falling by 1.6 per 0.01 of
  // distance (rounded) and 0 from 0.609 on. The catalog's default precision (threshold 17)
  // then takes distances below 0.50 as the same person.
  static uint32_t similarityOfDistance(float distance);
  // The similarity of two learned features of `size` bytes on the same scale, not bounded
  // below: features farther apart than any match score below 0, the farther the lower, so
  // that an average over many pairs counts how far apart they are. 3 when either is not one.
  static int32_t compareFeatures(int32_t size, const uint8_t* feature, const uint8_t* other, int32_t* similarity);
  // The eye distance a learned feature of `size` bytes records, rounded; 3 when it is not one.
  static int32_t eyeDistanceOf(int32_t size, const uint8_t* feature, int32_t* eyeDistance);

  // The network's 150 x 150 RGB input from the 96 x 120 grey cut alone (rows bottom-up):
  // eyes placed as the network's training chips had them, mid-grey beyond the cut.
  static void networkInput(const MNLfaceImage& face, std::vector<uint8_t>& rgb);

  // The descriptor of a 150 x 150 RGB chip averaged with that of its mirror image (the
  // chip is left mirrored).
  using Descriptor = std::array<float, 128>;
  static Descriptor mirrorAveraged(const facenet::FaceDescriptorNet& net, std::vector<uint8_t>& chip);

  // The face just cut from `picture` at `box` as `face`: its colour chip is kept for the
  // next descriptions of that face.
  void noteCut(const MNLimage& picture, const MNLfacePosition& box, const MNLfaceImage& face);

private:
  bool describe(const MNLfaceImage& face, float* descriptor);
  static void writeRecord(const float* descriptor, float eyes, int32_t recordSize, uint8_t* buffer, int32_t* actualSize);
  static void scoreDescriptor(const float* probe, const std::vector<const CPersonalData*>& persons,
                              std::vector<uint32_t>& scores);

  struct Remembered {
    std::vector<uint8_t> cut, chip;
    float eyes = 0; // the eyes' distance in the picture
  };
  std::unique_ptr<facenet::FaceDescriptorNet> m_net;
  std::vector<Remembered> m_remembered; // oldest first
  std::vector<uint8_t> m_input, m_face, m_lastInput;
  std::array<float, 128> m_last{};
  float m_lastEyes = 0;
  bool m_described = false;
};
