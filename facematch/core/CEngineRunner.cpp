/*
 * Loads the face model and answers feature and similarity requests with one of two engines, chosen
 * by a number in the model file: simulated programs or LearnedEngine. setUp must succeed before
 * features or scores can be had. The simulated path works through the shared state behind
 * KTR_state: a method sets registers, copies the face in, runs the programs and reads results from
 * fixed addresses, so two such calls must not overlap. Scoring keeps the registered features
 * staged in external RAM and rewrites them only when they changed. Requests that start from a
 * picture or a bare feature need the learned engine.
 */
#include "facematch/core/CEngineRunner.h"

#include "facematch/simulator/ConfigTables.h"
#include "facematch/simulator/ModelLayout.h"
#include "facematch/simulator/PatchTable.h"
#include "facematch/simulator/RunSequence.h"
#include "facematch/simulator/SimulatorState.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <utility>

namespace {

// Places in the simulator's external RAM, handed to the programs through registers in setUp. The
// registered features have the room up to the scores, 0x05290000 - 0x050D0000 = 1,835,008 bytes,
// and scorePersons checks that they fit; moving one address changes its neighbour's room.
constexpr uint32_t kWorkBufferAddress = 0x050BC000;
constexpr uint32_t kModelAddress = 0x05000000;
constexpr uint32_t kRegisteredAddress = 0x050D0000;
constexpr uint32_t kScoresAddress = 0x05290000;
constexpr uint32_t kFeatureAddress = 0x052B0000;
constexpr uint32_t kHeaderAddress = 0x052C0000;
constexpr size_t kWorkBufferBytes = 1280000;

// Shared by all runners in the process. It is 0 until a setUp has read a model, and release leaves
// it as it is.
int32_t g_modelVersion = 0;

// The face model lies beside the library unless MIENLIB_MODEL names another file.
std::string modelPath()
{
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("MIENLIB_MODEL"); env && *env)
    return env;
  Dl_info info{};
  // Looking up the address of this very function yields the path of the binary that contains it,
  // wherever that was loaded from.
  if (dladdr(reinterpret_cast<void*>(&modelPath), &info) && info.dli_fname) {
    std::string lib = info.dli_fname;
    // Keeps the directory part: "/a/b.so" gives "/a/MienLib.model". A name without a slash gives
    // "./MienLib.model".
    const size_t slash = lib.rfind('/');
    return (slash == std::string::npos ? std::string(".") : lib.substr(0, slash)) + "/MienLib.model";
  }
  return "MienLib.model";
}

// Accepts a file only if its length, its magic and its three section sizes all match the constants
// built in, because setUp finds the sections by those constants alone.
bool loadModel(std::vector<uint8_t>& file)
{
  std::ifstream in(modelPath(), std::ios::binary);
  if (!in)
    return false;
  file.assign(KTR_Model::kFileSize, 0);
  in.read(reinterpret_cast<char*>(file.data()), KTR_Model::kFileSize);
  // The byte count catches a file that is too short; the peek for the end catches one that is too
  // long.
  if (in.gcount() != KTR_Model::kFileSize || in.peek() != std::char_traits<char>::eof())
    return false;
  if (!std::equal(KTR_Model::kMagic, KTR_Model::kMagic + 8, file.begin()))
    return false;
  if (KTR_get32(file.data() + 12) != uint32_t(KTR_Model::kModelImageSize) ||
      KTR_get32(file.data() + 16) != uint32_t(KTR_Model::kNetworkWords) ||
      KTR_get32(file.data() + 20) != uint32_t(KTR_Model::kNonlinearEntries))
    return false;
  return true;
}

// Each patch starts a new 64-bit word, and a word holds ten values, so the count is rounded up per
// patch: 23 values take (23 + 9) / 10 = 3 words.
int patchTableFeatureWords()
{
  const KTR_PatchTableView v = KTR_buildPatchTableView(KTR_modelSection(KTR_Model::kPatchTable), 0);
  int words = 0;
  for (int i = 0; i < v.patchCount; ++i)
    words += (v.valueCount(i) + 9) / 10;
  return words;
}

} // namespace

CEngineRunner::~CEngineRunner()
{
  if (m_ready)
    release();
}

// Answers 0 on success, 2 if already set up and 5 on failure. m_ready is set last, so after a
// failure the working methods still answer 1 and setUp can be called again.
int32_t CEngineRunner::setUp()
{
  if (m_ready)
    return 2;
  std::vector<uint8_t> model;
  // Cleared first so that a retry does not show an old reason. Some failures below, such as lack
  // of memory, leave it empty.
  m_setUpError.clear();
  try {
    m_workBuffer.assign(kWorkBufferBytes, 0);
    if (!loadModel(model)) {
      m_setUpError = "the face model " + modelPath() + " is missing or damaged";
      return 5;
    }
  } catch (const std::bad_alloc&) {
    return 5;
  }
  auto& s = KTR_state();
  auto& r = s.registers;
  // The same 96 x 120 size that extractFeature demands of a face.
  r.bytes[KTR_REG_FACE_HEIGHT] = 120;
  r.bytes[KTR_REG_FACE_WIDTH] = 96;
  r.setWord(KTR_REG_WORK_BUFFER, kWorkBufferAddress);
  r.setWord(KTR_REG_MODEL_IMAGE, kModelAddress);
  r.setWord(KTR_REG_MODE, 1);
  r.setWord(KTR_REG_REGISTERED_COUNT, 0);
  r.setWord(KTR_REG_REGISTERED_TABLE, kRegisteredAddress);
  r.setWord(KTR_REG_SCORES, kScoresAddress);
  r.setWord(KTR_REG_FEATURE_OUTPUT, kFeatureAddress);
  r.setWord(KTR_REG_FEATURE_HEADER, kHeaderAddress);
  r.setWord(KTR_REG_RESERVED, 0);
  // The check comes once all registers are written, since it judges the complete set.
  try {
    KTR_checkSculpRegValues();
  } catch (const KTR_InternalError&) {
    return 5;
  }
  std::copy(model.begin() + KTR_Model::kFileHeaderSize,
            model.begin() + KTR_Model::kFileHeaderSize + KTR_Model::kModelImageSize, KTR_exramPlace(kModelAddress));
  KTR_loadRavvRegisterTable();
  KTR_loadBrownSculpRegisterTable();
  // The network follows the model image in the file; the second pointer skips its words of four
  // bytes each.
  const uint8_t* network = model.data() + KTR_Model::kFileHeaderSize + KTR_Model::kModelImageSize;
  KTR_loadBrownSculpParameterTable(network, network + KTR_Model::kNetworkWords * 4);
  KTR_loadGraylRegisterTable();
  // The version sits at byte 8, between the eight magic bytes and the first section size.
  g_modelVersion = KTR_getS32(model.data() + 8);
  const uint32_t engine = KTR_get32(model.data() + KTR_Model::kEngineOffset);
  // kEngineLearned is the highest number known here. A larger one is refused, so that such a model
  // is not run with the wrong engine.
  if (engine > KTR_Model::kEngineLearned)
    return 5;
  if (engine == KTR_Model::kEngineLearned) {
    try {
      // Built in a local pointer and stored only when its own set-up worked. The other methods
      // choose the engine by whether m_learned is null, so a failed one must not be left there.
      auto learned = std::make_unique<LearnedEngine>();
      if (learned->setUp(&m_setUpError) != 0)
        return 5;
      m_learned = std::move(learned);
    } catch (const std::bad_alloc&) {
      return 5;
    }
  }
  m_ready = true;
  return 0;
}

int32_t CEngineRunner::release()
{
  if (!m_ready)
    return 1;
  // Swapping with an empty vector gives the memory back, which clear() would not do.
  std::vector<uint8_t>().swap(m_workBuffer);
  std::vector<uint8_t>().swap(m_stagedKey);
  std::vector<uint64_t>().swap(m_packedWords);
  std::vector<std::pair<const CFeatureData*, size_t>>().swap(m_stagedFeatures);
  // Without this, a later setUp could take the staged features of the earlier session as still
  // valid.
  m_stagedValid = false;
  m_learned.reset();
  m_ready = false;
  return 0;
}

void CEngineRunner::noteCut(const MNLimage& picture, const MNLfacePosition& box, const MNLfaceImage& face)
{
  // The simulated engine works from the grey face alone and has no use for the note.
  if (m_learned)
    m_learned->noteCut(picture, box, face);
}

int32_t CEngineRunner::modelVersion() const
{
  return g_modelVersion;
}

// Eight bytes for each packed word plus the four-byte header: 30 words would make 244 bytes. This
// size holds for both engines.
int32_t CEngineRunner::getFeatureSize(int32_t* size) const
{
  if (!m_ready)
    return 1;
  *size = 8 * patchTableFeatureWords() + 4;
  return 0;
}

void CEngineRunner::loadFace(const MNLfaceImage& face)
{
  auto& s = KTR_state();
  // Width in the low byte and height in the high byte: 96 x 120 becomes 0x7860.
  s.inputImageSize = static_cast<uint16_t>(face.width | face.height << 8);
  // Turns the bottom-up rows into top-down ones and drops the padding: with 120 rows, r = 0 reads
  // stored row 119, and rows land exactly width bytes apart.
  for (int r = 0; r < face.height; ++r)
    std::copy(face.data + static_cast<size_t>(face.height - 1 - r) * static_cast<size_t>(face.stride),
              face.data + static_cast<size_t>(face.height - 1 - r) * static_cast<size_t>(face.stride) + face.width,
              s.inputImage.begin() + r * face.width);
}

// Alignment runs before feature extraction. Both take their input from the shared state, so the
// argument list is a mere placeholder.
static void runPrograms()
{
  static const char* const argv[] = {"Dummy"};
  KTR_alignmentMain(1, argv);
  KTR_featureMain(1, argv);
}

int32_t CEngineRunner::extractFeature(const MNLfaceImage& face, int32_t bufferSize, uint8_t* buffer,
                                         int32_t* actualSize)
{
  if (!m_ready)
    return 1;
  // Both engines go through the size checks here, so neither is handed another face size or a
  // buffer that is too small.
  if (face.width != 96 || face.height != 120)
    return 3;
  int32_t size = 0;
  getFeatureSize(&size);
  if (bufferSize < size)
    return 3;
  if (m_learned)
    return m_learned->extractFeature(face, size, buffer, actualSize);
  auto& s = KTR_state();
  // Registers keep their values between calls and scorePersons leaves 1 here, so the mode must be
  // set for each run.
  s.registers.setWord(KTR_REG_MODE, 0);
  loadFace(face);
  try {
    runPrograms();
  } catch (const KTR_InternalError&) {
    return 3;
  }
  // The feature starts with a four-byte header, followed by the packed codes. scorePersons depends
  // on this layout when it skips four bytes.
  KTR_put32(buffer, KTR_regionPlace(KTR_REG_FEATURE_HEADER)[0]);
  std::copy(KTR_regionPlace(KTR_REG_FEATURE_OUTPUT), KTR_regionPlace(KTR_REG_FEATURE_OUTPUT) + (size - 4), buffer + 4);
  *actualSize = size;
  return 0;
}

namespace {

// The ten codes of a full code word into ten packed words at one code place.
template <size_t... I>
inline void orCodes(uint64_t* dst, uint64_t word, int shift, std::index_sequence<I...>)
{
  ((dst[I] |= ((word >> KTR_codeShift(static_cast<int>(I))) & 63u) << shift), ...);
}

} // namespace

// Gives one score per person, in the order of persons. A failed check or program throws
// KTR_InternalError, which both callers turn into a status.
int32_t CEngineRunner::scorePersons(const MNLfaceImage& face, const std::vector<const CPersonalData*>& persons,
                                       std::vector<uint32_t>& scores)
{
  if (m_learned) {
    m_learned->scorePersons(face, persons, scores);
    return 0;
  }
  auto& s = KTR_state();
  int32_t featureSize = 0;
  getFeatureSize(&featureSize);
  const KTR_PatchTableView view = KTR_buildPatchTableView(KTR_modelSection(KTR_Model::kPatchTable), 1);
  loadFace(face);
  // What the staging writes depends on the features and their persons' places alone; the
  // same dictionary as last time is already in external RAM (no run writes that region).
  // The features at the same addresses as last time, with no feature's bytes changed since,
  // show the staged bytes; otherwise their bytes are held against the key.
  const uint64_t generation = CFeatureData::generation();
  std::vector<std::pair<const CFeatureData*, size_t>>& current = m_currentFeatures;
  current.clear();
  // Each feature is paired with its person's index q, which is later staged with it and is also
  // the place where that person's score is read.
  for (size_t q = 0; q < persons.size(); ++q)
    for (int32_t i = 0; i < persons[q]->getFeatureCount(); ++i) {
      const CFeatureData* f = persons[q]->featureAt(i);
      // A feature of another size (another model's, from an old blob) cannot be staged.
      if (f->size() != featureSize)
        continue;
      KTR_check(current.size() < 1000, "more than 1,000 registered features");
      current.emplace_back(f, q);
    }
  const int32_t Z = static_cast<int32_t>(current.size());
  // The quick test compares addresses and persons only; the generation number vouches for the
  // bytes behind them.
  bool same = m_stagedValid && generation == m_stagedGeneration && current == m_stagedFeatures;
  if (m_stagedValid && !same) {
    size_t at = 0;
    same = true;
    // The slow test walks the key, one record per feature: four bytes of person index, then the
    // feature itself. The length is checked first so that nothing is read past the key's end.
    for (const auto& [f, q] : current) {
      uint8_t place[4];
      KTR_put32(place, static_cast<uint32_t>(q));
      const size_t n = 4 + static_cast<size_t>(featureSize);
      same = at + n <= m_stagedKey.size() &&
             std::equal(place, place + 4, m_stagedKey.begin() + static_cast<long>(at)) &&
             std::equal(f->data(), f->data() + featureSize, m_stagedKey.begin() + static_cast<long>(at + 4));
      if (!same)
        break;
      at += n;
    }
    // Requires the whole key to be used up. With the last feature removed, all the others still
    // match, but a record is left over and the staging must be redone.
    same = same && at == m_stagedKey.size();
  }
  if (!same) {
    std::vector<uint8_t> key;
    key.reserve(static_cast<size_t>(Z) * static_cast<size_t>(featureSize + 4));
    for (const auto& [f, q] : current) {
      uint8_t place[4];
      KTR_put32(place, static_cast<uint32_t>(q));
      key.insert(key.end(), place, place + 4);
      key.insert(key.end(), f->data(), f->data() + f->size());
    }
    // Marked invalid while the region is rewritten: if a check below throws, the next call stages
    // everything again.
    m_stagedValid = false;
    uint8_t* table = KTR_exramPlace(kRegisteredAddress);
    for (int32_t k = 0; k < Z; ++k) {
      // A table entry takes eight bytes: the person index in bytes 0 to 3 and the feature's first
      // byte in byte 4.
      std::copy(key.begin() + static_cast<long>(k) * (featureSize + 4), key.begin() + static_cast<long>(k) * (featureSize + 4) + 4,
                table + 8 * k);
      table[8 * k + 4] = current[static_cast<size_t>(k)].first->data()[0];
    }
    // Pack the staged codes: per patch, word g * n_p + k holds code k of feature group g
    // (feature 10 g + j in the code place j). Each feature is read once, in order.
    const int W = (Z + 9) / 10;
    size_t total = 0;
    std::vector<size_t> blockStart(static_cast<size_t>(view.patchCount));
    for (int p = 0; p < view.patchCount; ++p) {
      blockStart[static_cast<size_t>(p)] = total;
      // Each patch's block is rounded up to a multiple of four words: 7 values in 3 groups need 21
      // words and get 24.
      total += static_cast<size_t>((view.valueCount(p) * W + 3) / 4 * 4);
    }
    KTR_check(kRegisteredAddress + KTR_REGISTERED_CODES_OFFSET + total * 8 <= kScoresAddress, "packed codes too large");
    std::vector<uint64_t>& words = m_packedWords;
    // Must start as zeros, because the codes are only ORed in.
    words.assign(total, 0);
    for (int32_t f = 0; f < Z; ++f) {
      const uint8_t* src = current[static_cast<size_t>(f)].first->data() + 4;
      // Feature 23 goes to group 2, code place 3. For a patch of 7 values its code 4 lands in word
      // 2 * 7 + 4 = 18 of the block.
      const int g = f / 10, shift = KTR_codeShift(f % 10);
      for (int p = 0; p < view.patchCount; ++p) {
        const int n = view.valueCount(p);
        uint64_t* dst = words.data() + blockStart[static_cast<size_t>(p)] + static_cast<size_t>(g * n);
        // src is not reset between patches, as the feature stores their words one after another.
        // With 23 values, two full words take the fast path and the third gives its first 3 codes
        // below.
        for (int k = 0; k < n; k += 10, src += 8) {
          const uint64_t sw = KTR_get64(src);
          if (k + 10 <= n) {
            orCodes(dst + k, sw, shift, std::make_index_sequence<10>());
            continue;
          }
          for (int i = 0; k + i < n; ++i)
            dst[k + i] |= ((sw >> KTR_codeShift(i)) & 63u) << shift;
        }
      }
    }
    uint8_t* packed = KTR_exramPlace(kRegisteredAddress + KTR_REGISTERED_CODES_OFFSET);
    for (size_t i = 0; i < total; ++i)
      KTR_put64(packed + 8 * i, words[i]);
    // The key is stored only when the region is complete, so a valid flag means that key and
    // staged bytes agree.
    m_stagedKey.swap(key);
    m_stagedValid = true;
  }
  // Done even when nothing was staged again: after a match by bytes, the new addresses and
  // generation let the next call pass the quick test.
  m_stagedFeatures.swap(current);
  m_stagedGeneration = generation;
  s.registers.setWord(KTR_REG_REGISTERED_COUNT, static_cast<uint32_t>(Z));
  s.registers.setWord(KTR_REG_MODE, 1);
  // Clears 1,000 scores of four bytes, so that none from an earlier run can be read as a result.
  std::fill(KTR_exramPlace(kScoresAddress), KTR_exramPlace(kScoresAddress) + 4000, 0);
  runPrograms();
  scores.resize(persons.size());
  for (size_t q = 0; q < persons.size(); ++q)
    scores[q] = KTR_get32(KTR_exramPlace(kScoresAddress) + 4 * q);
  return 0;
}

// Writes one entry per person, so results needs room for persons.size() entries.
int32_t CEngineRunner::calcSimilarity(const MNLfaceImage& face, const std::vector<const CPersonalData*>& persons,
                                         tagMNLsimilarity* results)
{
  if (!m_ready)
    return 1;
  std::vector<uint32_t> scores;
  try {
    scorePersons(face, persons, scores);
  } catch (const KTR_InternalError&) {
    return 5;
  } catch (const std::bad_alloc&) {
    return 5;
  }
  rank(scores, persons, results);
  return 0;
}

void CEngineRunner::rank(const std::vector<uint32_t>& scores, const std::vector<const CPersonalData*>& persons,
                         tagMNLsimilarity* results)
{
  // Best first; equal scores keep the persons' order.
  std::vector<size_t> order(scores.size());
  // Sorts indices instead of scores, so that each score can still be matched to its person: scores
  // 10, 200, 10 give the order 1, 0, 2.
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return scores[a] > scores[b]; });
  for (size_t slot = 0; slot < order.size(); ++slot) {
    results[slot].personalID = persons[order[slot]]->getPersonalID();
    results[slot].similarity = static_cast<int32_t>(scores[order[slot]]);
  }
}

// Is const and changes no member itself, unlike extractFeature, which writes to the shared
// simulator state.
int32_t CEngineRunner::featureOfPicture(const MNLimage& picture, const MNLfacePosition& box, int32_t bufferSize,
                                        uint8_t* buffer, int32_t* actualSize) const
{
  if (!m_ready)
    return 1;
  if (!m_learned)
    return MNL_E_UNSUPPORTED;
  int32_t size = 0;
  getFeatureSize(&size);
  if (bufferSize < size)
    return 3;
  return m_learned->featureOfPicture(picture, box, size, buffer, actualSize);
}

int32_t CEngineRunner::calcSimilarityOfFeature(int32_t size, const uint8_t* feature,
                                               const std::vector<const CPersonalData*>& persons,
                                               tagMNLsimilarity* results)
{
  if (!m_ready)
    return 1;
  if (!m_learned)
    return MNL_E_UNSUPPORTED;
  std::vector<uint32_t> scores;
  try {
    // A refusal by the engine is returned before ranking, so results stays untouched.
    if (const int32_t rc = LearnedEngine::scoreFeature(size, feature, persons, scores))
      return rc;
  } catch (const std::bad_alloc&) {
    return 5;
  }
  rank(scores, persons, results);
  return 0;
}

// Scores against a list of one, so scores[0] is the answer and no ranking is needed. Failures
// answer 3 here, where calcSimilarity answers 5.
int32_t CEngineRunner::calcSimilarityOfPersonalData(const MNLfaceImage& face, const CPersonalData& person,
                                                       int32_t* score)
{
  if (!m_ready)
    return 1;
  std::vector<uint32_t> scores;
  try {
    scorePersons(face, {&person}, scores);
  } catch (const KTR_InternalError&) {
    return 3;
  } catch (const std::bad_alloc&) {
    return 3;
  }
  *score = static_cast<int32_t>(scores[0]);
  return 0;
}

int32_t CEngineRunner::featureEyeDistance(int32_t size, const uint8_t* feature, int32_t* eyeDistance) const
{
  if (!m_ready)
    return 1;
  // The call below is static and would work without an engine object; this test makes the answer
  // depend on the engine in use.
  if (!m_learned)
    return MNL_E_UNSUPPORTED;
  return LearnedEngine::eyeDistanceOf(size, feature, eyeDistance);
}

int32_t CEngineRunner::calcFeatureSimilarity(int32_t size, const uint8_t* feature, const uint8_t* other,
                                                int32_t* score) const
{
  if (!m_ready)
    return 1;
  if (!m_learned)
    return MNL_E_UNSUPPORTED;
  // The score is handed on as the engine gives it, without any bounding here.
  return LearnedEngine::compareFeatures(size, feature, other, score);
}
