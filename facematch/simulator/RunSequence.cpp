// The processors and their stage kicks are folded into a direct call sequence: every
// block sees the same inputs in the same order, and the results land where the runner
// reads them.
#include "facematch/simulator/RunSequence.h"

#include "facematch/simulator/Alignment.h"
#include "facematch/simulator/ConfigTables.h"
#include "facematch/simulator/Grayl.h"
#include "facematch/simulator/ModelLayout.h"
#include "facematch/simulator/PatchTable.h"
#include "facematch/simulator/Ravv.h"
#include "facematch/simulator/Scoring.h"
#include "facematch/simulator/SimulatorState.h"
#include "facematch/simulator/StageDrivers.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kSlotBytes = 11520;

uint8_t* slotWorkBuffer(int slot)
{
  const uint32_t a = KTR_state().registers.word(KTR_REG_WORK_BUFFER) + static_cast<uint32_t>(slot) * kSlotBytes;
  return KTR_exramPlace(a);
}

// Moves the Sculp output (the face as the device stored it) into the slot's work buffer.
void stageAFirst(int slot)
{
  auto& s = KTR_state();
  const int m = KTR_runSculpInputStage();
  uint8_t* dst = slotWorkBuffer(slot);
  for (int i = 0; i < m; ++i)
    KTR_put64(dst + 8 * i, KTR_xdpsmRead(&s.sculpOut));
}

// Runs one layer group and leaves its response maps in work memory 0.
void stageAGroup()
{
  auto& s = KTR_state();
  const int n = KTR_runBrownSculpStage();
  KTR_check(n * 8 <= KTR_WORK0_BYTES, "response maps larger than work memory 0");
  for (int i = 0; i < n; ++i)
    KTR_put64(s.work0.data() + 8 * i, KTR_xdpsmRead(&s.brownOut));
}

} // namespace

void KTR_alignFace(KTR_AlignmentRecord& rec)
{
  const uint8_t* am = KTR_modelSection(KTR_Model::kAlignment);
  const KTR_BrownSculpRegisters& regs = KTR_brownSculpRegisters();
  const int P = std::min<int>(am[0], KTR_Model::kLandmarkPoints);
  // Search plan: each group's members are points whose maps follow one another.
  bool covered[15] = {};
  int mapOffset[15] = {}, groupOf[15] = {};
  int member = 0;
  for (int g = 0; g < regs.groupCount && g < 4; ++g) {
    int offset = 0;
    for (int k = 0; k < regs.groupSizes[g]; ++k, ++member) {
      const int q = am[1 + (regs.members[member % 16] & 31) % 31];
      if (q >= P)
        continue;
      covered[q] = true;
      groupOf[q] = g;
      mapOffset[q] = offset;
      offset += static_cast<int>(KTR_get32(am + 64 + 4 * q) & 0xFFFF);
    }
  }
  auto centroid = [&](int q, int x0, int y0, int w, int h) {
    KTR_Centroid c;
    if (!covered[q]) {
      c.point = {x0 + (w - 1) / 2, y0 + (h - 1) / 2};
      return c;
    }
    const auto& work0 = KTR_state().work0;
    const int stride = am[154 + 2 * q], cx = am[124 + 2 * q], cy = am[125 + 2 * q];
    const int size = static_cast<int>(KTR_get32(am + 64 + 4 * q) & 0xFFFF);
    // The window must lie inside the map; a model that says otherwise is refused.
    const int lastRow = (y0 + h - 1) - cy, lastCol = ((x0 + w - 1) - cx) / 2;
    KTR_check(y0 >= cy && x0 >= cx && mapOffset[q] + lastRow * stride + lastCol < size + mapOffset[q] &&
                  mapOffset[q] + size <= KTR_WORK0_BYTES,
              "landmark window outside its response map");
    return KTR_landmarkCentroid(reinterpret_cast<const int8_t*>(work0.data()) + mapOffset[q], am[32 + q], am[47 + q],
                                cx, cy, stride, x0, y0, w, h);
  };
  auto runPass = [&](const int (*windows)[4], KTR_Centroid* out) {
    for (int g = 0; g < regs.groupCount && g < 4; ++g) {
      stageAGroup();
      for (int q = 0; q < P; ++q)
        if (covered[q] && groupOf[q] == g)
          out[q] = centroid(q, windows[q][0], windows[q][1], windows[q][2], windows[q][3]);
    }
    for (int q = 0; q < P; ++q)
      if (!covered[q])
        out[q].point = {windows[q][0] + (windows[q][2] - 1) / 2, windows[q][1] + (windows[q][3] - 1) / 2};
  };

  int first[15][4];
  for (int q = 0; q < P; ++q)
    for (int k = 0; k < 4; ++k)
      first[q][k] = am[184 + 4 * q + k];
  KTR_Centroid pass1[15], pass2[15];
  runPass(first, pass1);

  uint8_t data[30], model[30];
  for (int q = 0; q < 15; ++q) {
    data[2 * q] = static_cast<uint8_t>(pass1[q].point.x);
    data[2 * q + 1] = static_cast<uint8_t>(pass1[q].point.y);
  }
  const int classCode = KTR_regressLandmarks(am, 0, 0, data, model);

  int second[15][4];
  for (int q = 0; q < P; ++q) {
    const int w2 = am[244 + 4 * q + 2], h2 = am[244 + 4 * q + 3];
    const int mx = std::clamp<int>(model[2 * q], first[q][0], first[q][0] + first[q][2] - 1);
    const int my = std::clamp<int>(model[2 * q + 1], first[q][1], first[q][1] + first[q][3] - 1);
    second[q][0] = mx - (w2 + 1) / 2 + 1;
    second[q][1] = my - (h2 + 1) / 2 + 1;
    second[q][2] = w2;
    second[q][3] = h2;
  }
  runPass(second, pass2);

  KTR_Point chosen[15];
  for (int q = 0; q < 15; ++q) {
    const uint8_t* th = am + 304 + 12 * q;
    const int d = std::abs(pass1[q].point.x - model[2 * q]) + std::abs(pass1[q].point.y - model[2 * q + 1]);
    const uint32_t threshold = d > th[0] ? KTR_get32(th + 8) : KTR_get32(th + 4);
    chosen[q] = (q < P && pass2[q].weight > threshold) ? pass2[q].point : KTR_Point{model[2 * q], model[2 * q + 1]};
  }
  const int width = 96, height = 120; // image-size register of the landmark image
  for (int q = 0; q < 15; ++q) {
    rec.landmarks[2 * q] = static_cast<uint8_t>(std::clamp(chosen[q].x, 0, width - 1));
    rec.landmarks[2 * q + 1] = static_cast<uint8_t>(std::clamp(chosen[q].y, 0, height - 1));
  }
  const uint8_t* tp = am + 484;
  const KTR_Transform t = KTR_normalisingTransform(chosen, {tp[28], tp[29]}, {tp[30], tp[31]}, {tp[32], tp[33]},
                                                   tp[36], tp[34]);
  rec.ty = t.ty;
  rec.myy = static_cast<int16_t>(t.myy);
  rec.myx = static_cast<int16_t>(t.myx);
  rec.tx = t.tx;
  rec.mxy = static_cast<int16_t>(t.mxy);
  rec.mxx = static_cast<int16_t>(t.mxx);
  const auto& regFile = KTR_state().registers.bytes;
  const int faceW = regFile[KTR_REG_FACE_WIDTH], faceH = regFile[KTR_REG_FACE_HEIGHT];
  for (int q = 0; q < 15; ++q) {
    rec.normalisedLandmarks[2 * q] =
        static_cast<uint8_t>(std::min(KTR_forwardMap(t, chosen[q].x, chosen[q].y, false), faceW - 1));
    rec.normalisedLandmarks[2 * q + 1] =
        static_cast<uint8_t>(std::min(KTR_forwardMap(t, chosen[q].x, chosen[q].y, true), faceH - 1));
  }
  rec.classCode = static_cast<uint8_t>(classCode);
}

int KTR_alignmentMain(int, const char* const*)
{
  auto& s = KTR_state();
  if (KTR_startProcessor(0))
    KTR_prepareBlocks(0);
  KTR_initRing(s.alignmentRing, 2);
  KTR_waitNotFull(s.alignmentRing);
  const int slot = KTR_slot(s.alignmentRing);
  s.stageCounters[0] = s.stageCounters[1] = 0;
  stageAFirst(slot);
  ++s.stageCounters[0];
  KTR_resetBrownSculpStage();
  KTR_AlignmentRecord rec;
  KTR_alignFace(rec);
  s.alignmentSlots[slot] = rec;
  KTR_post(s.alignmentRing);
  return 0;
}

int KTR_featureMain(int, const char* const*)
{
  auto& s = KTR_state();
  if (KTR_startProcessor(1)) {
    KTR_prepareBlocks(1);
    KTR_prepareBlocks(2);
  }
  KTR_initRing(s.alignmentRing, 2);
  const int mode = s.registers.bytes[KTR_REG_MODE] & 1;
  const int Z = static_cast<int>(s.registers.word(KTR_REG_REGISTERED_COUNT));
  KTR_PatchTableView view = KTR_buildPatchTableView(KTR_modelSection(KTR_Model::kPatchTable), mode);
  const int N = view.patchCount;
  const int g10 = (Z + 9) / 10, g1000 = (Z + 999) / 1000;
  auto& gr = KTR_graylRegisters();
  gr.word[4] = static_cast<uint32_t>(N);
  gr.word[2] = static_cast<uint32_t>(mode);
  gr.word[3] = static_cast<uint32_t>(g10) | static_cast<uint32_t>(g1000) << 16;
  gr.word[5] = 1;

  KTR_waitNotEmpty(s.alignmentRing);
  const int slot = KTR_slot(s.alignmentRing);
  const KTR_AlignmentRecord rec = s.alignmentSlots[slot];
  KTR_selectPatchSet(view, KTR_modelSection(KTR_Model::kPatchSets), rec.classCode);
  for (int i = 0; i < N; ++i)
    KTR_graylPatchRegisters()[i] = {view.sizeWord(i), view.config1(i), view.config2(i)};
  const int W = s.registers.bytes[KTR_REG_FACE_WIDTH], H = s.registers.bytes[KTR_REG_FACE_HEIGHT];
  int8_t px[40], py[40];
  for (int i = 0; i < N; ++i)
    KTR_placePatch(view, i, rec.normalisedLandmarks, W, H, &px[i], &py[i]);

  // Warp registers from the transform, coder registers from the model.
  KTR_writeRavvRegister(16, ((uint32_t(uint16_t(rec.mxy)) << 16) & 0x7FFFFFF) | (uint32_t(rec.mxx) & 0x7FF));
  KTR_writeRavvRegister(20, ((uint32_t(uint16_t(rec.myy)) << 16) & 0x7FFFFFF) | (uint32_t(rec.myx) & 0x7FF));
  KTR_writeRavvRegister(24, static_cast<uint32_t>(rec.tx));
  KTR_writeRavvRegister(28, static_cast<uint32_t>(rec.ty));
  const uint8_t* coder = KTR_modelSection(KTR_Model::kCoderRegisters);
  KTR_writeRavvRegister(36, KTR_get32(coder));
  KTR_writeRavvRegister(40, KTR_get32(coder + 4));
  KTR_graylCurrentPatch() = 0;
  const std::vector<uint64_t> coded = KTR_runRavv(slotWorkBuffer(slot), kSlotBytes);
  KTR_check(coded.size() >= static_cast<size_t>(W * H / 16), "coded face shorter than the face");
  for (int i = 0; i < W * H / 16; ++i)
    KTR_put64(s.work1.data() + KTR_CODED_IMAGE_OFFSET + 8 * i, coded[static_cast<size_t>(i)]);

  uint64_t oddMask = 0;
  for (int i = 0; i < N && i < 64; ++i)
    oddMask |= uint64_t(px[i] & 1) << i;
  gr.word[6] = static_cast<uint32_t>(oddMask);
  gr.word[7] = static_cast<uint32_t>(oddMask >> 32);
  KTR_regionPlace(KTR_REG_FEATURE_HEADER)[0] = rec.classCode;
  KTR_consume(s.alignmentRing);

  // Patch stream: area of the coded face, the model's vectors, the registered codes.
  const uint8_t* vectors = KTR_modelSection(KTR_Model::kVectors) + 8;
  const uint8_t* registered = KTR_regionPlace(KTR_REG_REGISTERED_TABLE);
  const uint8_t* codedImage = s.work1.data() + KTR_CODED_IMAGE_OFFSET;
  const int rowBytes = (W + 1) / 2;
  size_t blockStart = 0;
  std::vector<uint64_t> feature;
  std::vector<uint8_t> scores;
  if (mode == 1)
    scores.assign(static_cast<size_t>(std::max(Z, 1)) * 40, 0);
  const uint8_t* table = KTR_regionPlace(KTR_REG_REGISTERED_TABLE) - KTR_REGISTERED_CODES_OFFSET;
  std::vector<uint8_t> classes(static_cast<size_t>(std::max(Z, 1)));
  std::vector<int32_t> persons(static_cast<size_t>(std::max(Z, 0)));
  for (int k = 0; k < Z; ++k) {
    persons[static_cast<size_t>(k)] = KTR_getS32(table + 8 * k);
    classes[static_cast<size_t>(k)] = table[8 * k + 4];
  }
  const uint8_t* scale = KTR_modelSection(KTR_Model::kPatchScale);
  const uint8_t* adjust = KTR_modelSection(KTR_Model::kPatchShiftAdjust);

  for (int n = 0; n < N; ++n) {
    const KTR_GraylPatchGeometry g = KTR_decodeGraylPatch(KTR_graylPatchRegisters()[n], mode, gr.word[1] & 1);
    int x = px[n], y = py[n];
    if (x & 1)
      x -= 1;
    const int A = mode == 1 ? view.searchWidth(n) : 1;
    const int shiftBit = (view.record(n)[10] >> 2) & 1;
    const int L = (view.windowWidth(n) + ((((A + 3) / 4) * 4) - A) * (1 << shiftBit)) % 256;
    const int words = (L + 15) / 16;
    std::vector<uint64_t> stream;
    for (int r = y; r < y + view.windowHeight(n); ++r)
      for (int j = 0; j < words; ++j) {
        uint64_t w = 0;
        for (int i = 0; i < 16; ++i) {
          const long col = x + 16 * j + i;
          const long byte = static_cast<long>(KTR_CODED_IMAGE_OFFSET) + long(r) * rowBytes + (col >> 1);
          KTR_check(byte >= 0 && byte < KTR_WORK1_BYTES, "patch outside work memory 1");
          const uint8_t b = s.work1[static_cast<size_t>(byte)];
          const int code = (col & 1) ? (b >> 4) : (b & 15);
          w |= uint64_t(code) << (4 * i);
        }
        stream.push_back(w);
      }
    (void)codedImage;
    KTR_check(static_cast<int>(stream.size()) == g.AH * ((g.AW + 15) / 16), "patch window differs from the Grayl area");
    const uint8_t* pv = vectors + static_cast<size_t>(view.set[n]) * KTR_Model::kPatchVectorWords * 8;
    for (int i = 0; i < g.G * KTR_Model::kGroupWords; ++i)
      stream.push_back(KTR_get64(pv + 8 * i));
    const int nv = view.valueCount(n);
    const size_t blockWords = static_cast<size_t>(((nv * g10) + 3) / 4 * 4);
    if (mode == 1) {
      for (int i = 0; i < g10 * g1000 * g.K; ++i)
        stream.push_back(KTR_get64(registered + 8 * (blockStart + static_cast<size_t>(i))));
    }
    blockStart += blockWords;
    KTR_xdpsmWriteBuffer(&s.graylIn, static_cast<int>(stream.size()), stream.data());
    KTR_runGrayl(&s.graylIn, &s.graylOut);

    const int outWords = KTR_graylOutputWords(g, mode, g10, g1000);
    std::vector<uint64_t> result(static_cast<size_t>(outWords));
    KTR_xdpsmReadBuffer(&s.graylOut, outWords, result.data());
    if (mode == 0) {
      int32_t values[64];
      for (int i = 0; i < nv; ++i)
        values[i] = static_cast<int32_t>(static_cast<uint32_t>(result[static_cast<size_t>(i)] >> (32 * (px[n] & 1))));
      std::vector<uint64_t> words(static_cast<size_t>((nv + 9) / 10));
      KTR_quantisePatchFeature(values, nv, view.clampExponent(n), scale[n], words.data());
      feature.insert(feature.end(), words.begin(), words.end());
    } else if (Z > 0) {
      KTR_PatchScoreInput in;
      const int M = ((view.searchWidth(n) + 3) / 4) * view.searchHeight(n);
      in.correlations = result.data();
      in.squareSums = result.data() + static_cast<size_t>(g10) * 5 * M;
      in.h = view.searchWidth(n);
      in.v = view.searchHeight(n);
      in.A = g.A;
      in.odd = px[n] & 1;
      const uint8_t* r = view.record(n);
      in.doubling = r[13] & 1;
      const int b13 = r[13], b14 = r[14], b15 = r[15];
      in.shiftR = (scale[n] + adjust[view.set[n]] + (2 * b15 - b13 - 2 * adjust[view.set[n]] - (b13 & 1) + 16) / 2 -
                   b14 - b15 + 7) & 31;
      in.Z = Z;
      in.patch = n;
      in.probeClass = rec.classCode;
      KTR_scorePatch(in, classes.data(), scores);
    }
  }
  if (mode == 0) {
    uint8_t* out = KTR_regionPlace(KTR_REG_FEATURE_OUTPUT);
    for (size_t i = 0; i < feature.size(); ++i)
      KTR_put64(out + 8 * i, feature[i]);
  } else if (Z > 0) {
    std::vector<uint32_t> similarity(1000, 0);
    KTR_combineScores(persons, classes.data(), Z, view.topCount, scores, similarity.data());
    uint8_t* out = KTR_regionPlace(KTR_REG_SCORES);
    int largest = 0;
    for (int32_t p : persons)
      largest = std::max(largest, static_cast<int>(p));
    for (int p = 0; p <= largest && p < 1000; ++p)
      KTR_put32(out + 4 * p, similarity[static_cast<size_t>(p)]);
  }
  return 0;
}
