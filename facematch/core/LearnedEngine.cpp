#include "facematch/core/LearnedEngine.h"

#include "platform/facenet/FaceDescriptorNet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr uint8_t kMark[4] = {'L', 'F', 'D', '1'};
constexpr int kSide = facenet::FaceDescriptorNet::kInputSide;
constexpr int kValues = facenet::FaceDescriptorNet::kDescriptorSize;
// The square of the cut the network sees, in cut pixels (rows from the top): 120 wide,
// centred across the cut and 64 rows down, so the eyes (38 apart on row 42) lie where the
// network's training crops had them. The 12 columns on each side and the 4 rows below the
// cut are mid-grey, as the cut makes everything outside the picture. bench/faceid measured
// the choice on its identity set against the cut's upper 96 x 96 square: pairs ranked
// correctly rose from 0.974 to 0.996 and the nearest different person moved from a
// distance of 0.41 to 0.47.
constexpr double kSquare = 120;
constexpr double kSquareCentreX = 48;
constexpr double kSquareCentreY = 64;
constexpr uint8_t kOutside = 127;
// Distance at which the similarity reaches 0, and its rise per unit of distance closer.
// Calibrated on real people (bench/faceid's --distances on seven of the thirteen people of
// a labelled set of photos, the other six held out to judge): normals fitted to their
// same-person (mean 0.41) and different-person (mean 0.86, deviation 0.08) distances put a
// false match rate of 1 in 10,000 at 0.57, 1 in 100,000 at 0.53 and 1 in 1,000,000 at 0.49.
// The preferences' thresholds (12 at the loosest, 17 shipped, 25 at the strictest) bar a
// five-feature person at those distances: 0.57, 0.54, 0.49.
constexpr double kZeroDistance = 0.645;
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

void LearnedEngine::networkInput(const MNLfaceImage& face, std::vector<uint8_t>& rgb)
{
  rgb.resize(static_cast<size_t>(kSide) * kSide * 3);
  // Bilinear resampling with pixel centres matched, the cut read top-down.
  const double scale = kSquare / kSide;
  const double left = kSquareCentreX - kSquare / 2, top = kSquareCentreY - kSquare / 2;
  auto at = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= face.width || y >= face.height)
      return static_cast<double>(kOutside);
    const int row = face.height - 1 - y;
    return static_cast<double>(face.data[static_cast<size_t>(row) * static_cast<size_t>(face.stride) + static_cast<size_t>(x)]);
  };
  for (int y = 0; y < kSide; ++y) {
    const double sy = top + (y + 0.5) * scale - 0.5;
    const int y0 = static_cast<int>(std::floor(sy));
    const double fy = sy - y0;
    for (int x = 0; x < kSide; ++x) {
      const double sx = left + (x + 0.5) * scale - 0.5;
      const int x0 = static_cast<int>(std::floor(sx));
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
  // The catalog scores one face against every dictionary in turn: the same face is
  // described once.
  const size_t rowBytes = static_cast<size_t>(face.width);
  m_face.resize(rowBytes * static_cast<size_t>(face.height));
  for (int32_t y = 0; y < face.height; ++y)
    std::copy(face.data + static_cast<size_t>(y) * static_cast<size_t>(face.stride),
              face.data + static_cast<size_t>(y) * static_cast<size_t>(face.stride) + rowBytes,
              m_face.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y) * rowBytes));
  if (!m_described || m_face != m_lastFace) {
    networkInput(face, m_input);
    m_last = m_net->describe(m_input.data(), kSide * 3);
    m_lastFace = m_face;
    m_described = true;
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
