// Layout of the face model file and of the model image inside it. The library and the
// tool that makes the model both use these numbers; the model image's own header (its
// table of section offsets) says where each section lies.
#pragma once

#include <cstdint>

namespace KTR_Model {

// Model file: a 32-byte header, then the model image, the convolution engine's network
// memory and its nonlinear table, all little-endian.
constexpr char kMagic[8] = {'L', 'M', 'N', 'L', 'M', 'D', 'L', '1'};
constexpr int kFileHeaderSize = 32;
// Header word choosing the feature engine: the device, or the learned descriptor.
constexpr int kEngineOffset = 24;
constexpr uint32_t kEngineDevice = 0;
constexpr uint32_t kEngineLearned = 1;
constexpr int kModelImageSize = 244064;
constexpr int kNetworkWords = 5186;
constexpr int kNonlinearEntries = 1024;
constexpr int kFileSize = kFileHeaderSize + kModelImageSize + kNetworkWords * 4 + kNonlinearEntries * 4;

// Byte positions of the section offsets in the model image's 116-byte header.
enum HeaderEntry : int {
  kPatchTable = 4,
  kPatchSets = 8,
  kCoderRegisters = 12,
  kPatchSelection = 16,
  kFirstWeights = 20,
  kOffsets = 24,
  kCurves = 28,
  kSecondWeights = 32,
  kCombinationSelection = 36,
  kCombinationLists = 40,
  kCombinationOffsets = 44,
  kCombinationCurves = 48,
  kCombinationWeights = 52,
  kPatchScale = 56,
  kPatchShiftAdjust = 60,
  kPatchGeometry = 64,
  kVectors = 68,
  kAlignment = 72,
  kBlock0Descriptor = 76,
  kBlock1Similarity = 80,
  kBlock2Similarity = 84,
  kBlock1Extraction = 88,
  kBlock2Extraction = 92,
  kBlock0Size = 96,
  kBlock1SimilaritySize = 100,
  kBlock2SimilaritySize = 104,
  kBlock1ExtractionSize = 108,
  kBlock2ExtractionSize = 112,
  kHeaderSize = 116
};

// Device address at which the runner places the model image; the transfer lists of the
// extraction descriptors in the model hold device addresses of its vector section.
constexpr uint32_t kModelDeviceAddress = 0x05000000;

// The vector section holds, after its size word, one block per patch record: for each
// eigen group 5 average words and 19 x 19 eigen words (Grayl stream formats), padded to
// whole 32-byte transfer units.
constexpr int kPatchSide = 19;
constexpr int kEigenGroups = 2;
constexpr int kValuesPerPatch = 20;
constexpr int kGroupWords = 5 + kPatchSide * kPatchSide;
constexpr int kGroupStride = (kGroupWords + 3) & ~3; // words from one group's block to the next
constexpr int kPatchVectorWords = kEigenGroups * kGroupWords;
constexpr int kPatchCount = 39;

// The landmark model inside the alignment section.
constexpr int kLandmarkSelectorOffset = 524;
constexpr int kLandmarkNodesOffset = 528;
constexpr int kLandmarkPoints = 15;

} // namespace KTR_Model
