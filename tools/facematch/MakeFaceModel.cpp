// Makes MienLib's face model file without any training data.
//
// The device expects a trained model: a landmark network, a landmark regressor and
// per-patch eigen vectors. None exists here, so this tool fills the same layout with
// fixed, documented choices that make the pipeline compute meaningful features:
//  - Landmarks: the caller's face box already places the eyes and mouth (the face sensing
//    finds them), so the regressor answers the canonical landmark positions of the
//    normalised face and the alignment keeps them; the convolution network still runs
//    (darkness maps around each landmark) but its centroids are never trusted.
//  - Pattern codes: four neighbour comparisons (above, left, right, below) with a small
//    threshold, a brightness-invariant local gradient code.
//  - Eigen vectors: the 20 lowest non-constant 2-D cosine (DCT-II) basis functions of a
//    19 x 19 patch, scaled to the 6-bit coefficient range: a fixed orthogonal projection
//    in place of trained eigen vectors. Averages are the projection of a uniform patch at
//    the centre of the code range.
//  - Scoring tables: the identity (weights 1.0, offsets 0, identity curves).
//
// These choices cannot tell people apart (bench/faceid), so the shipped model selects the
// learned engine instead (header word 24 = 1, version 5: the colour chip described together with its
// mirror image): features are the descriptors of
// the face recognition network of npm's @vladmandic/face-api (platform/facenet), and the
// device tables above stay in the file unused. "device" makes the device's model (version
// 1), which the device's own tests use.
//
// Usage: MakeFaceModel <output file> [learned|device]
#include "facematch/simulator/KTR_Common.h"
#include "facematch/simulator/ModelLayout.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace KTR_Model;

namespace {

constexpr int kDeviceModelVersion = 1;
constexpr int kLearnedModelVersion = 5;
constexpr int kProjectionShift = 9; // 6-bit projection codes: D >> 9, clamp +-2^14
constexpr int kCoderThreshold = 2;

struct Image {
  std::vector<uint8_t> b = std::vector<uint8_t>(kModelImageSize);
  int next = kHeaderSize;
  int take(int bytes)
  {
    const int at = next;
    next += (bytes + 7) & ~7;
    if (next > kModelImageSize) {
      std::fprintf(stderr, "model image overflow\n");
      std::exit(1);
    }
    return at;
  }
  void u8(int at, int v) { b[static_cast<size_t>(at)] = static_cast<uint8_t>(v); }
  void u16(int at, int v) { u8(at, v & 0xFF); u8(at + 1, (v >> 8) & 0xFF); }
  void u32(int at, uint32_t v) { KTR_put32(b.data() + at, v); }
  void u64(int at, uint64_t v) { KTR_put64(b.data() + at, v); }
  void header(int entry, int at) { u32(entry, static_cast<uint32_t>(at)); }
};

// Canonical landmarks of the normalised face: eyes (0-3 left, 4-7 right), nose tip (8),
// nostrils (9, 10), mouth corners and lips (11-14). They map onto the alignment targets.
const int kLandmarks[15][2] = {{26, 42}, {34, 42}, {30, 40}, {30, 44}, {64, 42}, {72, 42}, {68, 40}, {68, 44},
                               {49, 64}, {44, 68}, {54, 68}, {38, 84}, {60, 84}, {49, 81}, {49, 87}};

int percent(int d, int total) { return static_cast<int>(std::lround(100.0 * d / total)); }

void patchTable(Image& m, std::vector<int>& order)
{
  const int R = kPatchCount, S = 2;
  const int pairBytes = 2 * ((R + 1) & ~1), byteArray = (R + 3) & ~3;
  const int size = 4 + R * (4 * S + 16) + 2 * pairBytes + 6 + 3 * byteArray;
  const int t = m.take(size);
  m.header(kPatchTable, t);
  m.u8(t, R);
  m.u8(t + 1, R);
  m.u8(t + 2, S);
  m.u8(t + 3, 22);
  // A grid of patch centres over the face, placed from the eyes and the mouth.
  const int cols[7] = {16, 27, 38, 49, 60, 71, 82};
  const int rows[6] = {28, 41, 54, 67, 80, 93};
  int r = 0;
  for (int y : rows)
    for (int x : cols) {
      if (y == 93 && (x == 16 || x == 82 || x == 49))
        continue;
      const int at = t + 4 + r * (4 * S + 16);
      m.u8(at, 21);      // between the eyes
      m.u8(at + 1, 2);   // two steps
      m.u8(at + 2, -9);  // offset y: patch top-left from its centre
      m.u8(at + 3, -9);
      m.u16(at + 4, 0x1313);
      m.u8(at + 6, 3);
      m.u8(at + 7, 3);
      const uint32_t config1 = 1u << 28 | 2u << 24 | 7u << 20 | 20u << 8 | 2u << 4;
      const uint32_t config2 = uint32_t(kProjectionShift) << 24 | 3u << 16 | 0u << 8 | 0xE4u;
      m.u32(at + 8, config1);
      m.u32(at + 12, config2);
      const int px = percent(x - 49, 38), py = percent(y - 42, 42);
      m.u32(at + 16, 2u | 1u << 4 | 2u << 12 | (uint32_t(px) & 0xFFF) << 20); // x by eye distance
      m.u32(at + 20, 3u | 21u << 4 | 3u << 12 | (uint32_t(py) & 0xFFF) << 20); // y by eye-mouth distance
      order.push_back(r);
      ++r;
    }
  int p = t + 4 + R * (4 * S + 16);
  for (int i = 0; i < pairBytes / 2; ++i) {
    m.u8(p + 2 * i, 25);
    m.u8(p + 2 * i + 1, 25);
    m.u8(p + pairBytes + 2 * i, 19);
    m.u8(p + pairBytes + 2 * i + 1, 19);
  }
  p += 2 * pairBytes;
  for (int i = 0; i < 4; ++i)
    m.u8(p + i, 48);
  m.u8(p + 4, 117);
  m.u8(p + 5, 78);
  p += 6;
  for (int i = 0; i < byteArray; ++i) {
    m.u8(p + i, 56);
    m.u8(p + byteArray + i, 7);
    m.u8(p + 2 * byteArray + i, 7);
  }
}

void identityTables(Image& m)
{
  const int sets = m.take(4 + 44);
  m.header(kPatchSets, sets);
  m.u8(sets, 1);
  for (int i = 0; i < 40; ++i)
    m.u8(sets + 8 + i, i < kPatchCount ? i : 0);
  const int coder = m.take(8);
  m.header(kCoderRegisters, coder);
  // Neighbours for code bits 3..0: above (1), left (7), right (3), below (5).
  m.u32(coder, 5u | 3u << 8 | 7u << 16 | 1u << 24);
  m.u32(coder + 4, kCoderThreshold);
  for (int entry : {kPatchSelection, kCombinationSelection}) {
    const int s = m.take(12);
    m.header(entry, s);
    m.u8(s, 1);
  }
  for (int entry : {kFirstWeights, kSecondWeights, kCombinationWeights}) {
    const int w = m.take(80);
    m.header(entry, w);
    for (int i = 0; i < 40; ++i)
      m.u16(w + 2 * i, 256);
  }
  for (int entry : {kOffsets, kCombinationOffsets})
    m.header(entry, m.take(40));
  for (int entry : {kCurves, kCombinationCurves}) {
    const int c = m.take(256);
    m.header(entry, c);
    for (int i = 0; i < 256; ++i)
      m.u8(c + i, i);
  }
  const int lists = m.take(164);
  m.header(kCombinationLists, lists);
  m.u8(lists, kPatchCount);
  for (int l = 0; l < 40; ++l) {
    m.u8(lists + 4 + 4 * l, l);
    for (int e = 1; e < 4; ++e)
      m.u8(lists + 4 + 4 * l + e, 255);
  }
  const int scale = m.take(40);
  m.header(kPatchScale, scale);
  for (int i = 0; i < 40; ++i)
    m.u8(scale + i, 5);
  m.header(kPatchShiftAdjust, m.take(40));
}

int vectors(Image& m)
{
  const int total = 8 + kPatchCount * kEigenGroups * kGroupStride * 8;
  const int v = m.take(total);
  m.header(kVectors, v);
  m.u32(v, static_cast<uint32_t>(total));
  // The 20 lowest-frequency cosine functions without the constant one, by u + v.
  std::vector<std::pair<int, int>> uv;
  for (int sum = 1; uv.size() < kValuesPerPatch; ++sum)
    for (int vv = 0; vv <= sum && uv.size() < kValuesPerPatch; ++vv)
      uv.push_back({sum - vv, vv});
  const int n = kPatchSide;
  int coef[kValuesPerPatch][kPatchSide * kPatchSide];
  double mean[kValuesPerPatch];
  for (int k = 0; k < kValuesPerPatch; ++k) {
    double basis[kPatchSide * kPatchSide], peak = 0;
    const auto [u, w] = uv[static_cast<size_t>(k)];
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const double b = std::cos(M_PI * (2 * x + 1) * u / (2.0 * n)) * std::cos(M_PI * (2 * y + 1) * w / (2.0 * n));
        basis[y * n + x] = b;
        peak = std::max(peak, std::fabs(b));
      }
    int sum = 0;
    for (int i = 0; i < n * n; ++i) {
      coef[k][i] = static_cast<int>(std::lround(31.0 * basis[i] / peak));
      sum += coef[k][i];
    }
    mean[k] = 7.5 * sum;
  }
  // Geometry table: each patch record's vector block; a group's block is padded to whole
  // 32-byte transfer units.
  const int geo = m.take(12 * kPatchCount);
  m.header(kPatchGeometry, geo);
  for (int p = 0; p < kPatchCount; ++p) {
    const int block = v + 8 + p * kEigenGroups * kGroupStride * 8;
    m.u32(geo + 12 * p, static_cast<uint32_t>(block - v));
    // One record size per eigen group: its average and eigen words, back to back.
    m.u16(geo + 12 * p + 4, kGroupWords * 8);
    m.u16(geo + 12 * p + 6, kGroupWords * 8);
    for (int g = 0; g < kEigenGroups; ++g) {
      const int at = block + g * kGroupStride * 8;
      for (int w = 0; w < 5; ++w) {
        const int32_t m0 = static_cast<int32_t>(std::lround(mean[10 * g + 2 * w]));
        const int32_t m1 = static_cast<int32_t>(std::lround(mean[10 * g + 2 * w + 1]));
        m.u64(at + 8 * w, uint64_t(uint32_t(m1) & 0xFFFFF) << 32 | (uint32_t(m0) & 0xFFFFF));
      }
      for (int i = 0; i < n * n; ++i) {
        uint64_t word = 0;
        for (int j = 0; j < 10; ++j)
          word = KTR_putCode(word, j, coef[10 * g + j][i]);
        m.u64(at + 40 + 8 * i, word);
      }
    }
  }
  return v;
}

// Response maps of the convolution network, one per landmark (layers 9..23) plus seven
// more (layers 2..8) that no group reads out.
struct MapWindow {
  int a, b;
};

MapWindow mapWindow(int px, int py)
{
  int a = static_cast<int>(std::lround((px - 16) / 8.0)) * 8;
  a = std::max(0, std::min(a, 64));
  int b = std::max(2, std::min(py - 12, 93 - 24));
  return {a, b};
}

void alignment(Image& m)
{
  const int size = 532 + 4 + 16 + (12 + 30 * 4 + 30 * 4) + (12 + 30 * 4) + 4;
  const int al = m.take(size);
  m.header(kAlignment, al);
  m.u8(al, 15);
  for (int layer = 0; layer < 31; ++layer)
    m.u8(al + 1 + layer, layer >= 9 && layer <= 23 ? layer - 9 : 255);
  for (int q = 0; q < 15; ++q) {
    const int px = kLandmarks[q][0], py = kLandmarks[q][1];
    const MapWindow w = mapWindow(px, py);
    m.u8(al + 32 + q, 33);
    m.u8(al + 47 + q, 1); // even rows are the shifted ones
    m.u32(al + 64 + 4 * q, 24 * 16);
    m.u8(al + 124 + 2 * q, w.a);
    m.u8(al + 125 + 2 * q, w.b);
    m.u8(al + 154 + 2 * q, 16);
    m.u8(al + 184 + 4 * q, px - 6);
    m.u8(al + 185 + 4 * q, py - 6);
    m.u8(al + 186 + 4 * q, 12);
    m.u8(al + 187 + 4 * q, 12);
    m.u8(al + 246 + 4 * q, q == 8 ? 20 : 11);
    m.u8(al + 247 + 4 * q, 11);
    // Thresholds above any weight: the caller's box decides the landmarks.
    m.u8(al + 304 + 12 * q, 2);
    m.u32(al + 308 + 12 * q, 0xFFFFFFFFu);
    m.u32(al + 312 + 12 * q, 0xFFFFFFFFu);
  }
  const int tp = al + 484;
  m.u8(tp + 0, 96);
  m.u8(tp + 1, 120);
  m.u8(tp + 28, 30);
  m.u8(tp + 29, 42);
  m.u8(tp + 30, 68);
  m.u8(tp + 31, 42);
  m.u8(tp + 32, 49);
  m.u8(tp + 33, 56);
  m.u8(tp + 34, 96);
  m.u8(tp + 36, 1);
  // Landmark model: selector, a projection that nothing uses, and a regressor whose
  // biases are the canonical landmarks.
  const int sel = 532;
  m.u32(al + kLandmarkSelectorOffset, sel);
  const int proj = 4 + 16, reg = proj + 12 + 30 * 4 + 30 * 4, nodes = reg + 12 + 30 * 4;
  m.u8(al + sel, 2);
  m.u8(al + sel + 4, 0xFF);
  m.u8(al + sel + 5, 0xFF);
  m.u32(al + sel + 8, proj);
  m.u32(al + sel + 16, reg);
  m.u8(al + sel + proj, 30);
  m.u8(al + sel + proj + 1, 1);
  m.u8(al + sel + reg, 30);
  m.u8(al + sel + reg + 1, 0);
  for (int q = 0; q < 15; ++q) {
    m.u32(al + sel + reg + 12 + 4 * (2 * q), static_cast<uint32_t>(kLandmarks[q][0]));
    m.u32(al + sel + reg + 12 + 4 * (2 * q + 1), static_cast<uint32_t>(kLandmarks[q][1]));
  }
  m.u32(al + kLandmarkNodesOffset, sel + nodes);
  m.u8(al + sel + nodes, 0);
}

// Command descriptor templates: the programs fill them in at run time, except the transfer
// list of an extraction run, which only moves model data and is complete here.
void descriptors(Image& m, int vectorSection)
{
  auto place = [&](int entry, int sizeEntry, int words) {
    const int at = m.take(4 * words);
    m.header(entry, at);
    m.u32(sizeEntry, static_cast<uint32_t>(4 * words));
    return at;
  };
  place(kBlock0Descriptor, kBlock0Size, 4);
  const int units = (kGroupWords * 8 + 31) / 32;
  const int sim1 = place(kBlock1Similarity, kBlock1SimilaritySize, 4 + 2 * 3 * kPatchCount);
  for (int p = 0; p < kPatchCount; ++p)
    m.u32(sim1 + 4 * (4 + 2 * (3 * p + 2) + 1), 0x10000u); // the registered features' entry
  const int ext1 = place(kBlock1Extraction, kBlock1ExtractionSize, 4 + 2 * 2 * kPatchCount);
  for (int p = 0; p < kPatchCount; ++p)
    for (int g = 0; g < kEigenGroups; ++g) {
      const int e = ext1 + 4 * (4 + 2 * (2 * p + g));
      const int offset = vectorSection + 8 + (p * kEigenGroups + g) * kGroupStride * 8;
      m.u32(e, kModelDeviceAddress + static_cast<uint32_t>(offset));
      m.u32(e + 4, static_cast<uint32_t>(units));
    }
  for (int mode = 1; mode >= 0; --mode) {
    const int k = mode ? 3 : 2;
    const int d = mode ? place(kBlock2Similarity, kBlock2SimilaritySize, 8 + kPatchCount * (4 + 4 * k))
                       : place(kBlock2Extraction, kBlock2ExtractionSize, 8 + kPatchCount * (4 + 4 * k));
    for (int p = 0; p < kPatchCount; ++p)
      m.u32(d + 4 * (8 + p * (4 + 4 * k) + 3), uint32_t(k) << 16);
  }
}

std::vector<uint32_t> network()
{
  std::vector<uint32_t> n(kNetworkWords, 0);
  const int L = 24;
  n[0] = uint32_t(L) << 24 | 1u << 16;
  int next = 32;
  auto node = [&](int layer, int words) {
    n[static_cast<size_t>(2 + layer)] = static_cast<uint32_t>(next);
    const int at = next;
    next += words;
    return at;
  };
  n[2 + L] = 32; // input list entry 24: the source layer's node
  const int src = node(0, 6);
  n[static_cast<size_t>(src + 3)] = 0u << 16 | 127u;
  n[static_cast<size_t>(src + 4)] = 96u << 8 | 96u;
  // Kernels: a 5 x 5 binomial smoothing and a 5 x 5 darkness (all -1) kernel.
  const int smooth = 1000, dark = 1010;
  const int bin[5] = {1, 4, 6, 4, 1};
  for (int j = 0; j < 5; ++j) {
    uint32_t w0 = 0, w1 = 0;
    for (int k = 0; k < 5; ++k) {
      const uint32_t v = static_cast<uint8_t>(bin[j] * bin[k]);
      if (k < 4)
        w0 |= v << (8 * k);
      else
        w1 |= v;
    }
    n[static_cast<size_t>(smooth + 2 * j)] = w0;
    n[static_cast<size_t>(smooth + 2 * j + 1)] = w1;
    n[static_cast<size_t>(dark + 2 * j)] = 0xFFFFFFFFu;
    n[static_cast<size_t>(dark + 2 * j + 1)] = 0xFFu;
  }
  const int l1 = node(1, 8);
  n[static_cast<size_t>(l1)] = 1u << 26 | 24u << 20;
  n[static_cast<size_t>(l1 + 1)] = 0u << 16 | 8u << 8 | 1u;
  n[static_cast<size_t>(l1 + 2)] = 5u << 24 | 5u << 16 | 96u << 8 | 96u;
  n[static_cast<size_t>(l1 + 3)] = 2304u << 16 | 96u;
  n[static_cast<size_t>(l1 + 4)] = 0u << 24 | 0u << 16 | 96u << 8 | 96u;
  n[static_cast<size_t>(l1 + 6)] = static_cast<uint32_t>(smooth);
  int base = 4608;
  for (int layer = 2; layer < L; ++layer) {
    const int q = layer >= 9 ? layer - 9 : (layer - 2) * 2;
    const MapWindow w = mapWindow(kLandmarks[q][0], kLandmarks[q][1]);
    const int at = node(layer, 8);
    n[static_cast<size_t>(at)] = 1u << 26 | 24u << 20 | 1u << 14 | 1u << 12 | 2u << 4;
    n[static_cast<size_t>(at + 1)] = uint32_t(uint16_t(int16_t(-400))) << 16 | 4u << 8 | 2u;
    n[static_cast<size_t>(at + 2)] = 5u << 24 | 5u << 16 | 96u << 8 | 96u;
    n[static_cast<size_t>(at + 3)] = uint32_t(base) << 16 | 127u;
    n[static_cast<size_t>(at + 4)] = uint32_t(w.a) << 24 | uint32_t(w.b) << 16 | 32u << 8 | 24u;
    n[static_cast<size_t>(at + 6)] = static_cast<uint32_t>(dark);
    base += 24 * 4;
  }
  return n;
}

std::vector<int32_t> nonlinear()
{
  std::vector<int32_t> t(kNonlinearEntries);
  for (int i = 0; i < kNonlinearEntries; ++i) {
    int v = static_cast<int>(std::lround(127.0 * std::tanh(i / 256.0)));
    if (i >= 792)
      v = 127;
    t[static_cast<size_t>(i)] = i > 0 ? std::max(v, t[static_cast<size_t>(i - 1)]) : 0;
  }
  return t;
}

} // namespace

int main(int argc, char** argv)
{
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output file> [learned|device]\n", argv[0]);
    return 2;
  }
  const std::string kind = argc > 2 ? argv[2] : "learned";
  if (kind != "learned" && kind != "device") {
    std::fprintf(stderr, "usage: %s <output file> [learned|device]\n", argv[0]);
    return 2;
  }
  const bool learned = kind == "learned";
  const int version = learned ? kLearnedModelVersion : kDeviceModelVersion;
  Image m;
  std::vector<int> order;
  patchTable(m, order);
  identityTables(m);
  const int vectorSection = vectors(m);
  alignment(m);
  descriptors(m, vectorSection);
  std::vector<uint8_t> file(kFileSize, 0);
  std::copy(kMagic, kMagic + 8, file.begin());
  KTR_put32(file.data() + 8, static_cast<uint32_t>(version));
  KTR_put32(file.data() + 12, kModelImageSize);
  KTR_put32(file.data() + 16, kNetworkWords);
  KTR_put32(file.data() + 20, kNonlinearEntries);
  KTR_put32(file.data() + kEngineOffset, learned ? kEngineLearned : kEngineDevice);
  std::copy(m.b.begin(), m.b.end(), file.begin() + kFileHeaderSize);
  const auto net = network();
  for (int i = 0; i < kNetworkWords; ++i)
    KTR_put32(file.data() + kFileHeaderSize + kModelImageSize + 4 * i, net[static_cast<size_t>(i)]);
  const auto table = nonlinear();
  for (int i = 0; i < kNonlinearEntries; ++i)
    KTR_put32(file.data() + kFileHeaderSize + kModelImageSize + 4 * kNetworkWords + 4 * i,
              static_cast<uint32_t>(table[static_cast<size_t>(i)]));
  const std::string tmp = std::string(argv[1]) + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", tmp.c_str());
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), argv[1]) != 0) {
    std::perror("rename");
    return 1;
  }
  return 0;
}
