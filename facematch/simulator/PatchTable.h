// The patch table of the face model: how each patch of the normalised face is placed from
// the landmarks, its size and search range, and the Grayl registers for it; and the
// read-only view that the feature program builds over it for one run.
#pragma once

#include <cstdint>

struct KTR_PatchTableView {
  const uint8_t* table = nullptr;
  int recordCount = 0, patchCount = 0, stepSlots = 0, topCount = 0;
  const uint8_t* records = nullptr;
  const uint8_t* windows = nullptr; // the mode's window pairs
  const uint8_t* positionCounts = nullptr;
  const uint8_t* searchWidths = nullptr;
  const uint8_t* searchHeights = nullptr;
  uint8_t set[40] = {};
  int mode = 0;

  const uint8_t* record(int i) const { return records + (4 * stepSlots + 16) * set[i]; }
  int valueCount(int i) const { return record(i)[9]; }
  uint32_t sizeWord(int i) const;
  uint32_t config1(int i) const;
  uint32_t config2(int i) const;
  int windowWidth(int i) const { return windows[2 * set[i]]; }
  int windowHeight(int i) const { return windows[2 * set[i] + 1]; }
  int searchWidth(int i) const { return searchWidths[set[i]]; }
  int searchHeight(int i) const { return searchHeights[set[i]]; }
  int clampExponent(int i) const { return record(i)[15]; }
  int positionCount(int i) const { return positionCounts[set[i]]; }
  // Vector-stream descriptor entries per run of the mode.
  int vectorEntries(int m) const { return positionCounts[m == 1 ? -2 : -1]; }
};

KTR_PatchTableView KTR_buildPatchTableView(const uint8_t* table, int mode);
void KTR_selectPatchSet(KTR_PatchTableView& view, const uint8_t* setList, int classCode);
// Landmark code -> point, from the 15 normalised landmarks (x, y byte pairs).
void KTR_landmarkPoint(int code, const uint8_t* landmarks, int width, int height, int* x, int* y);
// Position (x, y) of patch position i in the placement list.
void KTR_placePatch(const KTR_PatchTableView& view, int i, const uint8_t* landmarks, int width, int height,
                    int8_t* x, int8_t* y);
