// Post-processing of the Grayl results on processor 1: the 6-bit codes of a patch's
// projection (extraction), the per-register patch scores from the correlations
// (similarity), and their combination into one 0..255 similarity per person.
#pragma once

#include <cstdint>
#include <vector>

// Codes of one patch's n projection values, ten to a 64-bit word.
void KTR_quantisePatchFeature(const int32_t* values, int n, int G, int F, uint64_t* words);

struct KTR_PatchScoreInput {
  const uint64_t* correlations = nullptr; // g10 x B x A x 5 words
  const uint64_t* squareSums = nullptr;   // B x A words
  int h = 0, v = 0, A = 0, odd = 0, doubling = 0, shiftR = 17;
  int Z = 0;
  int patch = 0, probeClass = 0;
  // The distinct classes among the registers, when the caller has them at hand.
  const uint8_t* distinctClasses = nullptr;
  int distinctCount = 0;
  // The portable form throughout, which the vectorised forms must match.
  bool portable = false;
};

// Scores of every register for one patch, written to scores[k * 40 + patch].
void KTR_scorePatch(const KTR_PatchScoreInput& in, const uint8_t* registerClasses, std::vector<uint8_t>& scores);
// One similarity per person index; personIndex[k] is register k's person.
void KTR_combineScores(const std::vector<int32_t>& personIndex, const uint8_t* registerClasses, int Z, int top,
                       std::vector<uint8_t>& scores, uint32_t* similarity);
// The same, portable or on AVX-512; false when this processor lacks the vectorised form.
bool KTR_combineScores(const std::vector<int32_t>& personIndex, const uint8_t* registerClasses, int Z, int top,
                       std::vector<uint8_t>& scores, uint32_t* similarity, bool vectorised);
// Sum of the T (1..40) largest of 40 bytes, portable (form 0), on AVX2 (1) or on AVX-512
// (2); false when this processor lacks the form.
bool KTR_sumOfLargest(const uint8_t* row, int T, int form, uint32_t* sum);
// Per register of one or two groups of ten, key = largest correlation << 12 | (4095 - its
// first position), 0 when none is above 0; portable or on AVX-512 (which takes at most 128
// position groups). False when this processor or this size lacks the vectorised form.
bool KTR_bestOfRegisters(const uint64_t* words, int positionGroups, int groups, bool vectorised, int32_t* key);
