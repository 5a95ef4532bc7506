// The device's two programs, step by step: processor 0 starts stage A and aligns the face;
// processor 1 builds the descriptors, starts stages C and B and kicks the stages in the
// programs' order, so that the Grayl block runs one patch ahead of the read-back and the
// post-processing. The two processors run one after the other on the caller's thread.
#include "facematch/simulator/RunSequence.h"

#include "facematch/simulator/Alignment.h"
#include "facematch/simulator/BlockPorts.h"
#include "facematch/simulator/BrownSculp.h"
#include "facematch/simulator/ConfigTables.h"
#include "facematch/simulator/Grayl.h"
#include "facematch/simulator/ModelLayout.h"
#include "facematch/simulator/PatchTable.h"
#include "facematch/simulator/Ravv.h"
#include "facematch/simulator/Scoring.h"
#include "facematch/simulator/SculpInput.h"
#include "facematch/simulator/SimulatorState.h"
#include "facematch/simulator/StageDrivers.h"

#include <algorithm>
#include <vector>

namespace {

// Processor 0's run depends on the face, the registers, the model and the blocks' state;
// the same face in the same state gives the same run, which is replayed from here.
struct AlignmentMemo {
  // Cleared before a live run and set as the last step of recording, so the other fields are read
  // just when they all belong to one finished run.
  bool valid = false;
  // key holds the bytes the run depends on, compared in full rather than as a hash; after holds
  // the bytes that processor0State writes for the state the run leaves.
  std::vector<uint8_t> key, after;
  std::vector<uint64_t> sculpWords, brownWords;
  // Full word counts of the run. They can exceed the sizes of the two lists above, which keep at
  // most one buffer length of the latest words.
  uint64_t sculpTotal = 0, brownTotal = 0;
  KTR_AlignmentRecord record;
};
AlignmentMemo g_alignmentMemo;
constexpr bool kReplayAlignment = true;

// Equal positions occur in a full buffer as well as in an empty one, so the flag has to be tested
// too.
bool empty(const KTR_XdpTransferBuffer& b) { return !b.bBufferFull && b.currentReadPosition == b.currentWritePosition; }

// The words a run passed through a transfer buffer since `start`, and their replay: the
// buffer ends as the run left it.
std::vector<uint64_t> passedWords(const KTR_XdpTransferBuffer& b, uint32_t start, uint64_t total)
{
  // Older words have been overwritten, so at most bufferSize of them can be kept. With bufferSize
  // 8 and total 20, w takes words 12 to 19, and first is 12.
  std::vector<uint64_t> w(static_cast<size_t>(std::min<uint64_t>(total, b.bufferSize)));
  const uint64_t first = total - w.size();
  for (size_t i = 0; i < w.size(); ++i)
    w[i] = b.buffer[(start + first + i) % b.bufferSize];
  return w;
}

void replay(KTR_XdpTransferBuffer& b, const std::vector<uint64_t>& words, uint64_t total)
{
  // The write position may differ from the recorded run's, so each word goes to its offset from
  // the current one. With bufferSize 8, position 3, total 20 and 8 words kept, the first lands at
  // (3 + 12) % 8 = 7 and both positions end at (3 + 20) % 8 = 7.
  const uint64_t first = total - words.size();
  for (size_t i = 0; i < words.size(); ++i)
    b.buffer[(b.currentWritePosition + first + i) % b.bufferSize] = words[i];
  b.currentWritePosition = b.currentReadPosition = static_cast<uint32_t>((b.currentWritePosition + total) % b.bufferSize);
  b.bBufferFull = 0;
}

// What processor 0 reads besides the face and the model (the key), and what it leaves (the
// state after the run).
void processor0State(KTR_StateIO& io, bool after)
{
  // The same walk builds the key, records the state and restores it, so the order of these calls
  // is the byte layout. A field added here must be right for all three uses.
  auto& s = KTR_state();
  io.io(s.blockWindow.data(), s.blockWindow.size());
  KTR_ioBrownSculpEngine(io);
  KTR_ioBrownSculpStage(io);
  auto& network = KTR_brownSculpNetwork();
  io.io(network.data(), network.size() * sizeof(uint32_t));
  io.value(KTR_brownSculpRegisters());
  if (!after)
    return;
  // From here on the fields belong to the recorded result but not to the key, so a difference in
  // them alone does not prevent a replay.
  io.io(s.work0.data(), s.work0.size());
  KTR_ioSculpBlock(io);
  io.value(s.stageCounters);
  const uint32_t slotBytes = KTR_alignmentSlotBytes();
  // The low 22 bits of the work buffer's address serve as its offset in external RAM; the check
  // below comes before the pointer is formed.
  const uint32_t work = KTR_alignmentSlotWorkBuffer() & 0x3FFFFFu;
  KTR_check(work + slotBytes <= KTR_SIM_EXRAM_BYTE_SIZE, "work buffer outside external RAM");
  io.io(s.exram.data() + work, slotBytes);
  io.io(KTR_modelSection(KTR_Model::kBlock0Descriptor), 16);
}

std::vector<uint8_t> processor0Key()
{
  auto& s = KTR_state();
  std::vector<uint8_t> key;
  KTR_StateIO io;
  io.out = &key;
  // The low byte is one side of the image and the rest the other: 0x7860 gives 96 x 120 = 11520
  // bytes. The copy below is limited to what inputImage holds.
  const size_t pixels = static_cast<size_t>(s.inputImageSize & 0xFF) * (s.inputImageSize >> 8);
  key.insert(key.end(), s.inputImage.begin(), s.inputImage.begin() + static_cast<long>(std::min(pixels, s.inputImage.size())));
  io.value(s.inputImageSize);
  io.value(s.registers);
  // The model's header and alignment section (the section runs from entry 72 to entry 76).
  const uint8_t* model = KTR_regionPlace(KTR_REG_MODEL_IMAGE);
  const uint32_t from = KTR_modelHeader(KTR_Model::kAlignment), to = KTR_modelHeader(KTR_Model::kBlock0Descriptor);
  key.insert(key.end(), model, model + KTR_Model::kHeaderSize);
  // With usable bounds just the alignment section joins the header, so changes elsewhere in the
  // model keep the memo usable. With bounds out of order or range the whole image goes in, which
  // makes the key stricter, not looser.
  if (from < to && to <= KTR_Model::kModelImageSize)
    key.insert(key.end(), model + from, model + to);
  else
    key.insert(key.end(), model, model + KTR_Model::kModelImageSize);
  auto& table = KTR_brownSculpNonlinear();
  io.io(table.data(), table.size() * sizeof(int32_t));
  processor0State(io, false);
  return key;
}

} // namespace

// Finds the landmarks in two passes. The first takes centroids in the model's fixed windows, a
// regression turns them into expected points, and the second searches smaller or larger windows
// placed around those. Each point then takes its second centroid or the regressed point, and the
// chosen points give the transform. Stage A must have been started and the BrownSculp stage reset,
// as KTR_alignmentMain does.
void KTR_alignFace(KTR_AlignmentRecord& rec)
{
  // The first kick of stage A runs the Sculp input over the face.
  KTR_acknowledgeBlock(0, 0);
  KTR_stepStageA();
  const uint8_t* am = KTR_modelSection(KTR_Model::kAlignment);
  const KTR_BrownSculpRegisters& regs = KTR_brownSculpRegisters();
  // The point arrays below have 15 places. Points from P up get no search window and end as the
  // regression's points.
  const int P = std::min<int>(am[0], KTR_Model::kLandmarkPoints);
  // Search plan: each group's members are points whose maps follow one another.
  bool covered[15] = {};
  int mapOffset[15] = {}, groupOf[15] = {};
  // Runs on across the groups, because regs.members is one flat list that the group sizes cut up.
  int member = 0;
  for (int g = 0; g < regs.groupCount && g < 4; ++g) {
    // Offsets restart for each group since its maps start again at the beginning of work0. Map
    // sizes of 300 and 200 bytes give offsets 0 and 300.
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
    // A point that no group covers has no response map, so the middle of its window stands in: x0
    // = 10 and w = 9 give 14.
    if (!covered[q]) {
      c.point = {x0 + (w - 1) / 2, y0 + (h - 1) / 2};
      return c;
    }
    const auto& work0 = KTR_state().work0;
    const int stride = am[154 + 2 * q], cx = am[124 + 2 * q], cy = am[125 + 2 * q];
    const int size = static_cast<int>(KTR_get32(am + 64 + 4 * q) & 0xFFFF);
    // The window must lie inside the map; a model that says otherwise is refused.
    const int lastRow = (y0 + h - 1) - cy, lastCol = ((x0 + w - 1) - cx) / 2;
    // A map byte spans two columns but one row. For a 9 x 9 window at (10, 12) with cx = 2, cy = 4
    // and stride 40, the last row is 16 and the last column 8, so byte 16 x 40 + 8 = 648 must be
    // below the map's size.
    KTR_check(y0 >= cy && x0 >= cx && mapOffset[q] + lastRow * stride + lastCol < size + mapOffset[q] &&
                  mapOffset[q] + size <= KTR_WORK0_BYTES,
              "landmark window outside its response map");
    return KTR_landmarkCentroid(reinterpret_cast<const int8_t*>(work0.data()) + mapOffset[q], am[32 + q], am[47 + q],
                                cx, cy, stride, x0, y0, w, h);
  };
  // One kick of stage A per group, in group order. A group's centroids must be taken before the
  // next kick, because the next group's maps use the same start of work0.
  auto runPass = [&](const int (*windows)[4], KTR_Centroid* out) {
    for (int g = 0; g < regs.groupCount && g < 4; ++g) {
      KTR_acknowledgeBlock(0, 0);
      KTR_stepStageA();
      for (int q = 0; q < P; ++q)
        if (covered[q] && groupOf[q] == g)
          out[q] = centroid(q, windows[q][0], windows[q][1], windows[q][2], windows[q][3]);
    }
    for (int q = 0; q < P; ++q)
      if (!covered[q])
        out[q].point = {windows[q][0] + (windows[q][2] - 1) / 2, windows[q][1] + (windows[q][3] - 1) / 2};
  };

  int first[15][4];
  // Four bytes per point: left, top, width and height of the first search window.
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
    // The regressed point is held inside the first window before it becomes the centre, so a poor
    // regression cannot move the second search far away.
    const int mx = std::clamp<int>(model[2 * q], first[q][0], first[q][0] + first[q][2] - 1);
    const int my = std::clamp<int>(model[2 * q + 1], first[q][1], first[q][1] + first[q][3] - 1);
    // Centres the window on mx: w2 = 9 covers mx - 4 to mx + 4. An even width reaches one further
    // to the right, so w2 = 8 covers mx - 3 to mx + 4.
    second[q][0] = mx - (w2 + 1) / 2 + 1;
    second[q][1] = my - (h2 + 1) / 2 + 1;
    second[q][2] = w2;
    second[q][3] = h2;
  }
  runPass(second, pass2);

  KTR_Point chosen[15];
  for (int q = 0; q < 15; ++q) {
    const uint8_t* th = am + 304 + 12 * q;
    // City-block distance between the first centroid and the unclamped regression. With th[0] = 6,
    // points (40, 50) and (43, 54) are 7 apart, so the second centroid's weight must exceed the
    // word at th + 8 instead of the one at th + 4.
    const int d = std::abs(pass1[q].point.x - model[2 * q]) + std::abs(pass1[q].point.y - model[2 * q + 1]);
    const uint32_t threshold = d > th[0] ? KTR_get32(th + 8) : KTR_get32(th + 4);
    chosen[q] = (q < P && pass2[q].weight > threshold) ? pass2[q].point : KTR_Point{model[2 * q], model[2 * q + 1]};
  }
  const int width = 96, height = 120; // image-size register of the landmark image
  for (int q = 0; q < 15; ++q) {
    // Just the recorded landmarks are clamped to the image; the transform and the normalised
    // landmarks below work from the unclamped points.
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

// Fills one ring slot with the alignment record, either by running stage A or by replaying the
// last recorded run. Both ways leave the record, block state and transfer buffers that processor 1
// goes on from.
int KTR_alignmentMain(int, const char* const*)
{
  auto& s = KTR_state();
  // P0.1, P0.2: the first call loads block 0's program and sets up the ring.
  if (KTR_startProcessor(0))
    KTR_prepareBlocks(0);
  if (s.firstUse[0]) {
    KTR_initRing(s.alignmentRing, 2);
    KTR_stopBlock(0);
  }
  KTR_waitNotFull(s.alignmentRing);
  const int slot = KTR_slot(s.alignmentRing);
  // A run whose transfer buffers start empty can be replayed.
  const bool replayable = kReplayAlignment && empty(s.sculpOut) && empty(s.brownOut);
  std::vector<uint8_t> key = replayable ? processor0Key() : std::vector<uint8_t>();
  KTR_AlignmentRecord rec;
  // Noted before the run, since passedWords needs the place where the run's first word went.
  const uint32_t sculpStart = s.sculpOut.currentWritePosition, brownStart = s.brownOut.currentWritePosition;
  if (replayable && g_alignmentMemo.valid && g_alignmentMemo.key == key) {
    KTR_StateIO io;
    io.in = g_alignmentMemo.after.data();
    processor0State(io, true);
    // The ring slot only moves the work buffer; the descriptor names the current one.
    KTR_put32(KTR_modelSection(KTR_Model::kBlock0Descriptor), KTR_alignmentSlotWorkBuffer());
    replay(s.sculpOut, g_alignmentMemo.sculpWords, g_alignmentMemo.sculpTotal);
    replay(s.brownOut, g_alignmentMemo.brownWords, g_alignmentMemo.brownTotal);
    rec = g_alignmentMemo.record;
  } else {
    // The old memo is dropped before the run changes any state, so it cannot be matched while it
    // is being replaced.
    g_alignmentMemo.valid = false;
    const uint64_t sculpBefore = s.sculpWordsPassed, brownBefore = s.brownWordsPassed;
    const uint32_t size = KTR_get16(KTR_brownSculpRegisters().sculpInput);
    KTR_startStageA(size, s.registers.word(KTR_REG_FACE_HEIGHT) & 0xFFFF);
    KTR_resetBrownSculpStage();
    KTR_alignFace(rec);
    // A replay leaves both buffers empty, so a run is recorded just when it ended that way too.
    if (replayable && empty(s.sculpOut) && empty(s.brownOut)) {
      g_alignmentMemo.key.swap(key);
      g_alignmentMemo.after.clear();
      KTR_StateIO io;
      io.out = &g_alignmentMemo.after;
      processor0State(io, true);
      g_alignmentMemo.sculpTotal = s.sculpWordsPassed - sculpBefore;
      g_alignmentMemo.brownTotal = s.brownWordsPassed - brownBefore;
      g_alignmentMemo.sculpWords = passedWords(s.sculpOut, sculpStart, g_alignmentMemo.sculpTotal);
      g_alignmentMemo.brownWords = passedWords(s.brownOut, brownStart, g_alignmentMemo.brownTotal);
      g_alignmentMemo.record = rec;
      g_alignmentMemo.valid = true;
    }
  }
  s.alignmentSlots[slot] = rec;
  // Posting comes after the slot is written, because the reader takes the record as soon as the
  // ring is not empty.
  KTR_post(s.alignmentRing);
  return 0;
}

// Turns the aligned face into codes and passes its patches through the Grayl block. Mode 0
// quantises the block's results into the feature words; mode 1 scores them against the Z
// registered entries and combines the scores per person.
int KTR_featureMain(int, const char* const*)
{
  auto& s = KTR_state();
  // P1.1, P1.2
  if (KTR_startProcessor(1)) {
    KTR_prepareBlocks(1);
    KTR_prepareBlocks(2);
  }
  if (s.firstUse[1]) {
    KTR_initRing(s.alignmentRing, 2);
    KTR_stopBlock(1);
    KTR_stopBlock(2);
  }
  // P1.3, P1.4
  const KTR_SculpRegisterFile regs = s.registers;
  const int mode = regs.bytes[KTR_REG_MODE] & 1;
  const int Z = static_cast<int>(regs.word(KTR_REG_REGISTERED_COUNT));
  s.patchView = KTR_buildPatchTableView(KTR_modelSection(KTR_Model::kPatchTable), mode);
  KTR_PatchTableView& view = s.patchView;
  const int N = view.patchCount;
  // Both divisions round up: Z = 23 gives 3 groups of ten and 1 of a thousand, packed below as
  // 0x00010003.
  const int g10 = (Z + 9) / 10, g1000 = (Z + 999) / 1000;
  auto& gr = KTR_graylRegisters();
  gr.word[4] = static_cast<uint32_t>(N);
  gr.word[2] = static_cast<uint32_t>(mode);
  gr.word[3] = static_cast<uint32_t>(g10) | static_cast<uint32_t>(g1000) << 16;
  gr.word[5] = 1;
  // P1.5 to P1.8
  KTR_waitNotEmpty(s.alignmentRing);
  const int slot = KTR_slot(s.alignmentRing);
  // A copy, because the slot is given back before the patch loop, which still needs the class
  // code.
  const KTR_AlignmentRecord rec = s.alignmentSlots[slot];
  KTR_selectPatchSet(view, KTR_modelSection(KTR_Model::kPatchSets), rec.classCode);
  for (int i = 0; i < N; ++i)
    KTR_graylPatchRegisters()[i] = {view.sizeWord(i), view.config1(i), view.config2(i)};
  const int W = regs.bytes[KTR_REG_FACE_WIDTH], H = regs.bytes[KTR_REG_FACE_HEIGHT];
  // Room for 40 patches, the same limit as the 40 bytes per register in scores, so N must stay
  // within it.
  int8_t px[40] = {}, py[40] = {};
  for (int i = 0; i < N; ++i)
    KTR_placePatch(view, i, rec.normalisedLandmarks, W, H, &px[i], &py[i]);
  KTR_computePatchSizes();
  // P1.9: stage C, then the warp registers from the slot's transform.
  KTR_graylCurrentPatch() = 0;
  KTR_startStageC(px, py, N);
  // Packs two signed 11-bit fields, at bits 16 to 26 and 0 to 10. For mxy = -3 and mxx = 256 the
  // word is 0x07FD0100.
  KTR_writeRavvRegister(16, ((uint32_t(uint16_t(rec.mxy)) << 16) & 0x7FFFFFF) | (uint32_t(rec.mxx) & 0x7FF));
  KTR_writeRavvRegister(20, ((uint32_t(uint16_t(rec.myy)) << 16) & 0x7FFFFFF) | (uint32_t(rec.myx) & 0x7FF));
  KTR_writeRavvRegister(24, static_cast<uint32_t>(rec.tx));
  KTR_writeRavvRegister(28, static_cast<uint32_t>(rec.ty));
  const uint8_t* coder = KTR_modelSection(KTR_Model::kCoderRegisters);
  KTR_writeRavvRegister(36, KTR_get32(coder));
  KTR_writeRavvRegister(40, KTR_get32(coder + 4));
  // P1.10: the Grayl stage's first kick does nothing; stage B's first kick codes the face.
  KTR_acknowledgeBlock(2, 0);
  KTR_stepStageC();
  KTR_startStageB();
  KTR_acknowledgeBlock(1, 0);
  KTR_stepStageB();
  // P1.11 to P1.13
  uint64_t oddMask = 0;
  // Bit i is the lowest bit of patch i's x position: positions 5, 8, 3 give mask 5. The loop in
  // this function uses the same bit to pick or skip lanes of the results.
  for (int i = 0; i < N && i < 64; ++i)
    oddMask |= uint64_t(px[i] & 1) << i;
  gr.word[6] = static_cast<uint32_t>(oddMask);
  gr.word[7] = static_cast<uint32_t>(oddMask >> 32);
  KTR_regionPlace(KTR_REG_FEATURE_HEADER)[0] = rec.classCode;
  KTR_stepStageC2();
  KTR_consume(s.alignmentRing);
  // P1.14: all patches into the Grayl stream, then the Grayl block on patch 0.
  KTR_stepStageB2();
  KTR_acknowledgeBlock(1, 0);
  KTR_stepStageB();
  KTR_acknowledgeBlock(2, 0);
  KTR_stepStageC();
  KTR_stepStageC2();

  const uint8_t* table = KTR_regionPlace(KTR_REG_REGISTERED_TABLE) - KTR_REGISTERED_CODES_OFFSET;
  // Static to keep their storage between runs, so each run must clear or refill them, and two runs
  // must not overlap.
  static std::vector<uint8_t> scores, classes;
  static std::vector<int32_t> persons;
  static std::vector<uint64_t> feature;
  feature.clear();
  // The registers' classes in order of first use: every patch needs their score tables.
  uint8_t distinct[256];
  int distinctCount = 0;
  if (mode == 1) {
    // One row of 40 bytes per registered entry; patch n writes byte n of each row.
    scores.assign(static_cast<size_t>(std::max(Z, 1)) * 40, 0);
    classes.assign(static_cast<size_t>(std::max(Z, 1)), 0);
    persons.assign(static_cast<size_t>(std::max(Z, 0)), 0);
    bool seen[256] = {};
    for (int k = 0; k < Z; ++k) {
      // Each table entry is 8 bytes, with the person number in the first four and the class in
      // byte 4.
      persons[static_cast<size_t>(k)] = KTR_getS32(table + 8 * k);
      const uint8_t c = table[8 * k + 4];
      classes[static_cast<size_t>(k)] = c;
      if (!seen[c]) {
        seen[c] = true;
        distinct[distinctCount++] = c;
      }
    }
  }
  const uint8_t* scale = KTR_modelSection(KTR_Model::kPatchScale);
  const uint8_t* adjust = KTR_modelSection(KTR_Model::kPatchShiftAdjust);
  // P1.15: the Grayl block runs one patch ahead of the read-back and post-processing.
  for (int n = 0; n < N; ++n) {
    KTR_stepStageB2();
    // Patch 0 was started before the loop, so turn n feeds patch n + 1 and the last turn has
    // nothing left to feed.
    if (n < N - 1) {
      KTR_acknowledgeBlock(1, 0);
      KTR_stepStageB();
    }
    KTR_acknowledgeBlock(2, 0);
    KTR_stepStageC();
    KTR_stepStageC2();
    if (mode == 0) {
      const int nv = view.valueCount(n);
      int32_t values[64];
      for (int i = 0; i < nv && i < 64; ++i)
        values[i] = static_cast<int32_t>(static_cast<uint32_t>(s.extractionResult[n & 1][i] >> (32 * (px[n] & 1))));
      // Ten codes fit in a word, so the limit of 64 values needs (64 + 9) / 10 = 7 words; 25
      // values fill 3.
      uint64_t words[7];
      KTR_check(nv <= 64, "patch value count above 64");
      KTR_quantisePatchFeature(values, nv, view.clampExponent(n), scale[n], words);
      feature.insert(feature.end(), words, words + (nv + 9) / 10);
    } else if (Z > 0) {
      const KTR_GraylPatchGeometry g = KTR_decodeGraylPatch(KTR_graylPatchRegisters()[n], mode, gr.word[1] & 1);
      KTR_PatchScoreInput in;
      in.correlations = s.similarityResult.data();
      // The square sums follow the patch's correlation words in the same result buffer.
      in.squareSums = s.similarityResult.data() + KTR_patchSize(n);
      in.h = view.searchWidth(n);
      in.v = view.searchHeight(n);
      in.A = g.A;
      in.odd = px[n] & 1;
      const uint8_t* r = view.record(n);
      in.doubling = r[13] & 1;
      const int b13 = r[13], b14 = r[14], b15 = r[15];
      // The halved sum is always even, so the division is exact and adjust and b15 cancel out: the
      // result is scale + 15 - b14 - b13 / 2 rounded up, modulo 32. With scale 6, adjust 2, b13 =
      // 5, b14 = 3 and b15 = 4 it is 6 + 2 + 7 - 3 - 4 + 7 = 15.
      in.shiftR = (scale[n] + adjust[view.set[n]] + (2 * b15 - b13 - 2 * adjust[view.set[n]] - (b13 & 1) + 16) / 2 -
                   b14 - b15 + 7) & 31;
      in.Z = Z;
      in.patch = n;
      in.probeClass = rec.classCode;
      // Lets KTR_scorePatch prepare its tables from the short class list instead of scanning all Z
      // entries for every patch.
      in.distinctClasses = distinct;
      in.distinctCount = distinctCount;
      KTR_scorePatch(in, classes.data(), scores);
    }
  }
  // P1.16
  if (mode == 0) {
    uint8_t* out = KTR_regionPlace(KTR_REG_FEATURE_OUTPUT);
    for (size_t i = 0; i < feature.size(); ++i)
      KTR_put64(out + 8 * i, feature[i]);
  } else if (Z > 0) {
    static std::vector<uint32_t> similarity;
    // KTR_combineScores writes an entry for each person number from 0 to the largest, so the
    // numbers must lie within 0 to 999.
    similarity.assign(1000, 0);
    // Overwrites scores with the combined scores, so the per-patch values are gone afterwards.
    KTR_combineScores(persons, classes.data(), Z, view.topCount, scores, similarity.data());
    uint8_t* out = KTR_regionPlace(KTR_REG_SCORES);
    int largest = 0;
    for (int32_t p : persons)
      largest = std::max(largest, static_cast<int>(p));
    // Numbers without an entry are written as 0: persons 0 and 3 give four words, with 0 for 1 and
    // 2. Words past the largest number are left as they were.
    for (int p = 0; p <= largest && p < 1000; ++p)
      KTR_put32(out + 4 * p, similarity[static_cast<size_t>(p)]);
  }
  return 0;
}
