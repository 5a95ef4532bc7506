#include "facematch/simulator/PatchTable.h"

#include "facematch/simulator/KTR_Common.h"

#include <algorithm>
#include <cstdlib>

uint32_t KTR_PatchTableView::sizeWord(int i) const { return KTR_get16(record(i) + 4); }
uint32_t KTR_PatchTableView::config1(int i) const { return KTR_get32(record(i) + 8); }
uint32_t KTR_PatchTableView::config2(int i) const { return KTR_get32(record(i) + 12); }

KTR_PatchTableView KTR_buildPatchTableView(const uint8_t* table, int mode)
{
  KTR_PatchTableView v;
  v.table = table;
  v.recordCount = table[0];
  v.patchCount = std::min<int>(table[1], 40);
  v.stepSlots = table[2];
  v.topCount = table[3];
  v.mode = mode;
  v.records = table + 4;
  const int R = v.recordCount;
  const int pairBytes = 2 * ((R + 1) & ~1);
  const int byteArray = (R + 3) & ~3;
  const uint8_t* p = v.records + (4 * v.stepSlots + 16) * R;
  const uint8_t* similarity = p;
  const uint8_t* extraction = p + pairBytes;
  v.windows = mode == 1 ? similarity : extraction;
  // Four reserved bytes and the two vector entry counts, then the byte arrays.
  p = extraction + pairBytes + 4 + 2;
  v.positionCounts = p;
  v.searchWidths = p + byteArray;
  v.searchHeights = p + 2 * byteArray;
  for (int i = 0; i < 40; ++i)
    v.set[i] = static_cast<uint8_t>(i < R ? i : 0);
  return v;
}

void KTR_selectPatchSet(KTR_PatchTableView& view, const uint8_t* setList, int classCode)
{
  const int count = setList[0];
  if (count == 0)
    return;
  int chosen = count - 1;
  for (int i = 0; i < count - 1; ++i) {
    const uint8_t* rec = setList + 4 + 44 * i;
    if ((classCode & rec[0]) == rec[1]) {
      chosen = i;
      break;
    }
  }
  const uint8_t* rec = setList + 4 + 44 * chosen;
  for (int i = 0; i < 40; ++i)
    view.set[i] = static_cast<uint8_t>(rec[4 + i] < view.recordCount ? rec[4 + i] : 0);
}

void KTR_landmarkPoint(int code, const uint8_t* lm, int W, int H, int* x, int* y)
{
  auto px = [&](int i) { return int(lm[2 * i]); };
  auto py = [&](int i) { return int(lm[2 * i + 1]); };
  auto mean2 = [](int a, int b) { return (a + b + 1) >> 1; };
  auto mean4 = [](int a, int b, int c, int d) { return (a + b + c + d + 2) >> 2; };
  switch (code) {
  case 0: {
    int sx = 0, sy = 0;
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14}) {
      sx += px(i);
      sy += py(i);
    }
    *x = (sx + 6) / 12;
    *y = (sy + 6) / 12;
    return;
  }
  case 1: *x = mean2(px(0), px(1)); *y = mean4(py(0), py(1), py(2), py(3)); return;
  case 2: *x = mean2(px(4), px(5)); *y = mean4(py(4), py(5), py(6), py(7)); return;
  case 3: *x = mean2(px(11), px(12)); *y = mean2(py(11), py(12)); return;
  case 8: *x = mean4(px(0), px(1), px(2), px(3)); *y = mean4(py(0), py(1), py(2), py(3)); return;
  case 13: *x = mean4(px(4), px(5), px(6), px(7)); *y = mean4(py(4), py(5), py(6), py(7)); return;
  case 21: {
    int x1, y1, x2, y2;
    KTR_landmarkPoint(1, lm, W, H, &x1, &y1);
    KTR_landmarkPoint(2, lm, W, H, &x2, &y2);
    *x = (x1 + x2) >> 1;
    *y = (y1 + y2) >> 1;
    return;
  }
  case 22: *x = 0; *y = 0; return;
  case 23: *x = W - 1; *y = 0; return;
  case 24: *x = 0; *y = H - 1; return;
  case 25: *x = W - 1; *y = H - 1; return;
  default:
    break;
  }
  int point = 0;
  if (code >= 4 && code <= 7)
    point = code - 4;
  else if (code >= 9 && code <= 12)
    point = code - 5;
  else if (code >= 14 && code <= 20)
    point = code - 6;
  *x = px(point);
  *y = py(point);
}

static int percentOf(int d, int p)
{
  const int prod = d * p;
  const int mag = (std::abs(prod) + 50) / 100;
  return prod < 0 ? -mag : mag;
}

void KTR_placePatch(const KTR_PatchTableView& view, int i, const uint8_t* lm, int W, int H, int8_t* outX, int8_t* outY)
{
  const uint8_t* rec = view.record(i);
  int x, y;
  KTR_landmarkPoint(rec[0], lm, W, H, &x, &y);
  const int steps = std::min<int>(rec[1], view.stepSlots);
  for (int s = 0; s < steps; ++s) {
    const uint32_t w = KTR_get32(rec + 16 + 4 * s);
    const int type = w & 15, A = (w >> 4) & 0xFF, B = (w >> 12) & 0xFF;
    const int p = KTR_signExtend(w >> 20, 12);
    int ax, ay, bx, by;
    KTR_landmarkPoint(A, lm, W, H, &ax, &ay);
    KTR_landmarkPoint(B, lm, W, H, &bx, &by);
    int dx = 0, dy = 0;
    switch (type) {
    case 1: dx = percentOf(bx - ax, p); dy = percentOf(by - ay, p); break;
    case 2: dx = percentOf(bx - ax, p); break;
    case 3: dy = percentOf(by - ay, p); break;
    case 4: dx = percentOf(by - ay, p); break;
    case 5: dy = percentOf(bx - ax, p); break;
    default: dx = percentOf(ax - x, p); dy = percentOf(ay - y, p); break;
    }
    x += dx;
    y += dy;
  }
  x += static_cast<int8_t>(rec[3]);
  y += static_cast<int8_t>(rec[2]);
  if (view.mode == 1) {
    x -= rec[7];
    y -= rec[6];
  }
  const int w = view.windowWidth(i), h = view.windowHeight(i);
  x = std::min(std::max(x, -w), W);
  y = x < 0 ? std::max(y, 1) : std::max(y, 0);
  if (x + w > W) {
    if (y + h >= H)
      y = H - h - 1;
  } else if (y + h > H) {
    y = H - h;
  }
  *outX = static_cast<int8_t>(x);
  *outY = static_cast<int8_t>(y);
}
