#include "facematch/core/LearnedEngine.h"

#include "facematch/core/FaceChip.h"
#include "facematch/core/FaceCut.h"
#include "platform/facenet/FaceDescriptorNet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint8_t kMark[4] = {'L', 'F', 'D', '1'};
constexpr int kSide = facenet::FaceDescriptorNet::kInputSide;
constexpr int kValues = facenet::FaceDescriptorNet::kDescriptorSize;
constexpr size_t kCutBytes = 96 * 120;
// The eyes of the library's grey cut (rows top-down): 38 pixels apart on row 42.
constexpr FaceChip::Eyes kCutEyes{29, 42, 67, 42};
// Cuts whose colour chips are kept: the catalog describes a face right after cutting it.
constexpr size_t kRemembered = 4;
// Distance at which the similarity reaches 0, and its rise per unit of distance closer.
// Calibrated on real people (bench/faceid: seven of the thirteen people of a labelled set of
// photos; the other six, group photos of strangers and reduced copies held out to judge): on
// the colour chip the strictest bar at which every calibration person's photos come together
// lies at a distance of 0.485; the shipped threshold (17) bars every person at 0.50, the
// preferences' loosest precision (5, threshold 12) at 0.53 and the strictest (10, 25) at
// 0.45. The nearest different people of the whole set (two look-alike actors) lie 0.527 apart.
constexpr double kZeroDistance = 0.609;
constexpr double kPerDistance = 160;

bool learnedFeature(const CFeatureData& f)
{
  return f.size() >= LearnedEngine::kFeatureBytes && std::equal(kMark, kMark + 4, f.data());
}

} // namespace

LearnedEngine::LearnedEngine() = default;
LearnedEngine::~LearnedEngine() = default;

int32_t LearnedEngine::setUp(std::string* error)
{
  auto net = std::make_unique<facenet::FaceDescriptorNet>();
  std::string why;
  if (!net->load(facenet::FaceDescriptorNet::defaultManifestPath(), &why)) {
    if (error)
      *error = "the face recognition network's weights cannot be read: " + why;
    return 5;
  }
  m_net = std::move(net);
  return 0;
}

uint32_t LearnedEngine::similarityOfDistance(float distance)
{
  const double s = std::lround((kZeroDistance - static_cast<double>(distance)) * kPerDistance);
  return static_cast<uint32_t>(std::clamp(s, 0.0, 255.0));
}

int32_t LearnedEngine::compareFeatures(int32_t size, const uint8_t* feature, const uint8_t* other,
                                       int32_t* similarity)
{
  if (!feature || !other || !similarity || size < kFeatureBytes)
    return 3;
  if (!std::equal(kMark, kMark + 4, feature) || !std::equal(kMark, kMark + 4, other))
    return 3;
  facenet::FaceDescriptorNet::Descriptor a{}, b{};
  std::memcpy(a.data(), feature + 4, sizeof(float) * kValues);
  std::memcpy(b.data(), other + 4, sizeof(float) * kValues);
  const double d = facenet::FaceDescriptorNet::distance(a, b);
  *similarity = static_cast<int32_t>(std::lround(std::min((kZeroDistance - d) * kPerDistance, 255.0)));
  return 0;
}

LearnedEngine::Descriptor LearnedEngine::mirrorAveraged(const facenet::FaceDescriptorNet& net, std::vector<uint8_t>& chip)
{
  const Descriptor seen = net.describe(chip.data(), kSide * 3);
  for (int y = 0; y < kSide; ++y) {
    uint8_t* row = chip.data() + static_cast<size_t>(y) * kSide * 3;
    for (int x = 0; x < kSide / 2; ++x)
      std::swap_ranges(row + x * 3, row + x * 3 + 3, row + (kSide - 1 - x) * 3);
  }
  const Descriptor mirrored = net.describe(chip.data(), kSide * 3);
  Descriptor d{};
  for (size_t i = 0; i < d.size(); ++i)
    d[i] = (seen[i] + mirrored[i]) / 2;
  return d;
}

int32_t LearnedEngine::eyeDistanceOf(int32_t size, const uint8_t* feature, int32_t* eyeDistance)
{
  if (!feature || !eyeDistance || size < kFeatureBytes || !std::equal(kMark, kMark + 4, feature))
    return 3;
  float eyes = 0;
  std::memcpy(&eyes, feature + 4 + 4 * kValues, sizeof eyes);
  *eyeDistance = std::isfinite(eyes) && eyes > 0 ? static_cast<int32_t>(std::lround(std::min(eyes, 1e6f))) : 0;
  return 0;
}

void LearnedEngine::networkInput(const MNLfaceImage& face, std::vector<uint8_t>& rgb)
{
  rgb.resize(static_cast<size_t>(kSide) * kSide * 3);
  FaceChip::sample(face, kCutEyes, false, rgb.data());
}

void LearnedEngine::noteCut(const MNLimage& picture, const MNLfacePosition& box, const MNLfaceImage& face)
{
  Remembered r;
  r.cut.resize(kCutBytes);
  for (int32_t y = 0; y < 120; ++y)
    std::copy(face.data + static_cast<size_t>(y) * static_cast<size_t>(face.stride),
              face.data + static_cast<size_t>(y) * static_cast<size_t>(face.stride) + 96, r.cut.begin() + y * 96);
  r.chip.resize(static_cast<size_t>(kSide) * kSide * 3);
  const FaceChip::Eyes eyes = FaceChip::eyesOfBox(box);
  FaceChip::sample(picture, eyes, true, r.chip.data());
  r.eyes = static_cast<float>(std::hypot(eyes.rightX - eyes.leftX, eyes.rightY - eyes.leftY));
  m_remembered.erase(std::remove_if(m_remembered.begin(), m_remembered.end(),
                                    [&](const Remembered& o) { return o.cut == r.cut; }),
                     m_remembered.end());
  if (m_remembered.size() >= kRemembered)
    m_remembered.erase(m_remembered.begin());
  m_remembered.push_back(std::move(r));
}

bool LearnedEngine::describe(const MNLfaceImage& face, float* descriptor)
{
  if (!m_net)
    return false;
  m_face.resize(kCutBytes);
  for (int32_t y = 0; y < 120; ++y)
    std::copy(face.data + static_cast<size_t>(y) * static_cast<size_t>(face.stride),
              face.data + static_cast<size_t>(y) * static_cast<size_t>(face.stride) + 96, m_face.begin() + y * 96);
  // A face cut here lately is seen in the colours of its picture; any other face in the
  // grey of its cut.
  const auto known = std::find_if(m_remembered.begin(), m_remembered.end(),
                                  [&](const Remembered& r) { return r.cut == m_face; });
  if (known != m_remembered.end())
    m_input = known->chip, m_lastEyes = known->eyes;
  else
    networkInput(face, m_input), m_lastEyes = 0;
  // The catalog scores one face against every dictionary in turn: the same face is
  // described once.
  if (!m_described || m_input != m_lastInput) {
    m_lastInput = m_input;
    m_last = mirrorAveraged(*m_net, m_input);
    m_described = true;
  }
  std::copy(m_last.begin(), m_last.end(), descriptor);
  return true;
}

void LearnedEngine::writeRecord(const float* descriptor, float eyes, int32_t recordSize, uint8_t* buffer,
                                int32_t* actualSize)
{
  std::fill(buffer, buffer + recordSize, uint8_t(0));
  std::copy(kMark, kMark + 4, buffer);
  std::memcpy(buffer + 4, descriptor, sizeof(float) * kValues);
  std::memcpy(buffer + 4 + sizeof(float) * kValues, &eyes, sizeof eyes);
  *actualSize = recordSize;
}

int32_t LearnedEngine::extractFeature(const MNLfaceImage& face, int32_t recordSize, uint8_t* buffer,
                                      int32_t* actualSize)
{
  if (recordSize < kFeatureBytes)
    return 3;
  float d[kValues];
  if (!describe(face, d))
    return 1;
  writeRecord(d, m_lastEyes, recordSize, buffer, actualSize);
  return 0;
}

int32_t LearnedEngine::featureOfPicture(const MNLimage& picture, const MNLfacePosition& box, int32_t recordSize,
                                        uint8_t* buffer, int32_t* actualSize) const
{
  if (recordSize < kFeatureBytes)
    return 3;
  if (!m_net)
    return 1;
  // The cut decides which boxes are faces; the description is of the colour chip that a cut
  // keeps (noteCut), as extractFeature finds it right after the cut.
  std::vector<uint8_t> cut(kCutBytes);
  MNLfaceImage face{96, 120, 1, 96, 0, cut.data()};
  if (const int32_t rc = FaceCut::cut(picture, box, face))
    return rc;
  std::vector<uint8_t> chip(static_cast<size_t>(kSide) * kSide * 3);
  const FaceChip::Eyes eyes = FaceChip::eyesOfBox(box);
  FaceChip::sample(picture, eyes, true, chip.data());
  const float distance = static_cast<float>(std::hypot(eyes.rightX - eyes.leftX, eyes.rightY - eyes.leftY));
  const Descriptor d = mirrorAveraged(*m_net, chip);
  writeRecord(d.data(), distance, recordSize, buffer, actualSize);
  return 0;
}

void LearnedEngine::scoreDescriptor(const float* probe, const std::vector<const CPersonalData*>& persons,
                                    std::vector<uint32_t>& scores)
{
  facenet::FaceDescriptorNet::Descriptor p{};
  std::copy(probe, probe + kValues, p.begin());
  for (size_t q = 0; q < persons.size(); ++q)
    for (int32_t i = 0; i < persons[q]->getFeatureCount(); ++i) {
      const CFeatureData& f = *persons[q]->featureAt(i);
      if (!learnedFeature(f))
        continue;
      facenet::FaceDescriptorNet::Descriptor stored{};
      std::memcpy(stored.data(), f.data() + 4, sizeof(float) * kValues);
      scores[q] = std::max(scores[q], similarityOfDistance(facenet::FaceDescriptorNet::distance(p, stored)));
    }
}

void LearnedEngine::scorePersons(const MNLfaceImage& face, const std::vector<const CPersonalData*>& persons,
                                 std::vector<uint32_t>& scores)
{
  scores.assign(persons.size(), 0);
  float probe[kValues];
  if (!describe(face, probe))
    return;
  scoreDescriptor(probe, persons, scores);
}

int32_t LearnedEngine::scoreFeature(int32_t size, const uint8_t* feature, const std::vector<const CPersonalData*>& persons,
                                    std::vector<uint32_t>& scores)
{
  if (!feature || size < kFeatureBytes || !std::equal(kMark, kMark + 4, feature))
    return 3;
  scores.assign(persons.size(), 0);
  float probe[kValues];
  std::memcpy(probe, feature + 4, sizeof probe);
  scoreDescriptor(probe, persons, scores);
  return 0;
}
