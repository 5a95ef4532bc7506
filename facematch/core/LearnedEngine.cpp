#include "facematch/core/LearnedEngine.h"

#include "platform/facenet/FaceDescriptorNet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint8_t kMark[4] = {'L', 'F', 'D', '1'};
constexpr int kSide = facenet::FaceDescriptorNet::kInputSide;
constexpr int kValues = facenet::FaceDescriptorNet::kDescriptorSize;
// The square of the cut the network sees: all 96 columns, rows 8 to 103 from the top.
constexpr int kSquare = 96;
constexpr int kSquareTop = 8;
// Distance at which the similarity reaches 0.
constexpr double kZeroDistance = 0.48;

bool learnedFeature(const CFeatureData& f)
{
  return f.size() >= LearnedEngine::kFeatureBytes && std::equal(kMark, kMark + 4, f.data());
}

} // namespace

LearnedEngine::LearnedEngine() = default;
LearnedEngine::~LearnedEngine() = default;

int32_t LearnedEngine::setUp()
{
  auto net = std::make_unique<facenet::FaceDescriptorNet>();
  if (!net->load(facenet::FaceDescriptorNet::defaultManifestPath()))
    return 5;
  m_net = std::move(net);
  return 0;
}

uint32_t LearnedEngine::similarityOfDistance(float distance)
{
  const double s = std::lround((kZeroDistance - static_cast<double>(distance)) * 500.0);
  return static_cast<uint32_t>(std::clamp(s, 0.0, 255.0));
}

void LearnedEngine::networkInput(const MNLfaceImage& face, std::vector<uint8_t>& rgb)
{
  rgb.resize(static_cast<size_t>(kSide) * kSide * 3);
  // Bilinear resampling with pixel centres matched, the cut read top-down.
  const double scale = static_cast<double>(kSquare) / kSide;
  auto at = [&](int x, int y) {
    const int row = face.height - 1 - (kSquareTop + y);
    return static_cast<double>(face.data[static_cast<size_t>(row) * static_cast<size_t>(face.stride) + static_cast<size_t>(x)]);
  };
  for (int y = 0; y < kSide; ++y) {
    const double sy = std::clamp((y + 0.5) * scale - 0.5, 0.0, kSquare - 1.0);
    const int y0 = std::min(static_cast<int>(sy), kSquare - 2);
    const double fy = sy - y0;
    for (int x = 0; x < kSide; ++x) {
      const double sx = std::clamp((x + 0.5) * scale - 0.5, 0.0, kSquare - 1.0);
      const int x0 = std::min(static_cast<int>(sx), kSquare - 2);
      const double fx = sx - x0;
      const double v = (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy)
                       + (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
      const uint8_t g = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
      uint8_t* p = rgb.data() + (static_cast<size_t>(y) * kSide + static_cast<size_t>(x)) * 3;
      p[0] = p[1] = p[2] = g;
    }
  }
}

bool LearnedEngine::describe(const MNLfaceImage& face, float* descriptor)
{
  if (!m_net)
    return false;
  networkInput(face, m_input);
  // The catalog scores one face against every dictionary in turn: the same input is
  // described once.
  if (m_input != m_lastInput) {
    m_last = m_net->describe(m_input.data(), kSide * 3);
    m_lastInput = m_input;
  }
  std::copy(m_last.begin(), m_last.end(), descriptor);
  return true;
}

int32_t LearnedEngine::extractFeature(const MNLfaceImage& face, int32_t recordSize, uint8_t* buffer,
                                      int32_t* actualSize)
{
  if (recordSize < kFeatureBytes)
    return 3;
  float d[kValues];
  if (!describe(face, d))
    return 1;
  std::fill(buffer, buffer + recordSize, uint8_t(0));
  std::copy(kMark, kMark + 4, buffer);
  std::memcpy(buffer + 4, d, sizeof d);
  *actualSize = recordSize;
  return 0;
}

void LearnedEngine::scorePersons(const MNLfaceImage& face, const std::vector<const CPersonalData*>& persons,
                                 std::vector<uint32_t>& scores)
{
  scores.assign(persons.size(), 0);
  facenet::FaceDescriptorNet::Descriptor probe{};
  if (!describe(face, probe.data()))
    return;
  for (size_t p = 0; p < persons.size(); ++p)
    for (int32_t i = 0; i < persons[p]->getFeatureCount(); ++i) {
      const CFeatureData& f = *persons[p]->featureAt(i);
      if (!learnedFeature(f))
        continue;
      facenet::FaceDescriptorNet::Descriptor stored{};
      std::memcpy(stored.data(), f.data() + 4, sizeof(float) * kValues);
      scores[p] = std::max(scores[p], similarityOfDistance(facenet::FaceDescriptorNet::distance(probe, stored)));
    }
}
