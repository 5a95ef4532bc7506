/*
 * Integer geometry that estimates landmark values and aligns a face by its landmarks. One path
 * projects input bytes onto a few components, builds a code from pairwise votes on them, and uses
 * that code to choose the regression that writes the output bytes. Another fits an affine map
 * between averaged landmarks and three target points and keeps both directions, the forward one
 * for later point mapping. The centroid routine stands apart and reduces a window of scores to one
 * weighted point.
 */
#include "facematch/simulator/Alignment.h"

#include "facematch/simulator/ConfigTables.h"
#include "facematch/simulator/ModelLayout.h"
#include "facematch/simulator/StageDrivers.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Quotient rounded half away from zero, with truncating integer division.
int64_t roundDiv(int64_t n, int64_t m)
{
  // Half the divisor pushes the numerator away from zero first: 7 / 2 becomes 8 / 2 = 4, and -7 /
  // 2 becomes -8 / 2 = -4. The divisor must not be 0.
  return ((n >= 0) == (m >= 0)) ? (n + m / 2) / m : (n - m / 2) / m;
}

// Zero when the three points lie on one line, which is how the transform detects an unsolvable
// fit; with a column replaced by right-hand values it gives a Cramer numerator.
int64_t det3(int64_t a1, int64_t b1, int64_t a2, int64_t b2, int64_t a3, int64_t b3)
{
  // det [a1 b1 1; a2 b2 1; a3 b3 1]
  return a1 * (b2 - b3) - b1 * (a2 - a3) + (a2 * b3 - a3 * b2);
}

} // namespace

// Each pair of classes has one linear test, so 1, 3 or 6 tests mean 2, 3 or 4 classes; any other
// count yields class 0. `features` must hold table[1] values.
int KTR_voteLandmarkClass(const uint8_t* table, const int32_t* features, int shift)
{
  const int K = table[0], L = table[1];
  int C = 0;
  if (K == 1)
    C = 2;
  else if (K == 3)
    C = 3;
  else if (K == 6)
    C = 4;
  if (C == 0)
    return 0;
  int votes[4] = {}, margin[4] = {};
  int k = 0;
  for (int i = 0; i < C; ++i) {
    for (int j = i + 1; j < C; ++j, ++k) {
      const uint8_t* rec = table + 4 + static_cast<size_t>(k) * 4 * static_cast<size_t>(L + 3);
      uint32_t score = 0;
      for (int n = 0; n < L; ++n)
        score += KTR_get32(rec + 4 * (3 + n)) * static_cast<uint32_t>(features[n]);
      // The sum wraps modulo 2^32 and is read as signed only afterwards; the threshold is shifted
      // up to the scale of the features.
      score -= KTR_get32(rec + 4) << (static_cast<unsigned>(shift) & 31);
      const int32_t s = static_cast<int32_t>(score);
      if (s < 0) {
        ++votes[j];
        margin[j] -= s;
      } else {
        ++votes[i];
        margin[i] += s;
      }
    }
  }
  int best = 0, bestVotes = -1, bestMargin = 0;
  for (int c = 0; c < C; ++c) {
    // Equal votes are settled by the summed margins: if 0 beats 1 by 5, 2 beats 0 by 7 and 1 beats
    // 2 by 9, each has one vote and class 1 wins. A full tie keeps the lower class.
    if (votes[c] > bestVotes || (votes[c] == bestVotes && margin[c] > bestMargin)) {
      if (margin[c] > 0 || c == 0) {
        best = c;
        bestVotes = votes[c];
        bestMargin = margin[c];
      }
    }
  }
  return best;
}

// `data` must hold as many bytes as the chosen projection has inputs, and `out` needs room for up
// to 30. The returned code includes any forced bits.
int KTR_regressLandmarks(const uint8_t* model, int force, uint32_t forcedBits, const uint8_t* data, uint8_t* out)
{
  const uint8_t* sel = model + KTR_get32(model + KTR_Model::kLandmarkSelectorOffset);
  const uint8_t* nodes = model + KTR_get32(model + KTR_Model::kLandmarkNodesOffset);
  const int n = sel[0];
  auto entry = [&](int i) { return sel + 4 + 8 * i; };
  uint32_t projOffset = 0;
  if (n > 0) {
    int chosen = n - 1;
    // No code exists yet, so the projection comes from the first entry whose value equals its
    // mask, as a code of all ones would match; failing that, the last entry serves.
    for (int i = 0; i < n; ++i)
      if (entry(i)[1] == entry(i)[0]) {
        chosen = i;
        break;
      }
    projOffset = KTR_get32(entry(chosen) + 4);
  }
  const uint8_t* proj = sel + projOffset;
  const int K = proj[0], M = std::min<int>(proj[1], 30);
  const int s1 = KTR_getS32(proj + 4), s2 = KTR_getS32(proj + 8);
  const int sh = (s1 + s2 + 24) & 31;
  const int32_t half = static_cast<int32_t>(KTR_pow2mod(s1 + s2 + 23));
  int32_t p[30] = {};
  for (int j = 0; j < M; ++j) {
    uint32_t acc = 0;
    for (int i = 0; i < K; ++i) {
      const int32_t mean = KTR_getS32(proj + 12 + 4 * i);
      const int32_t basis = KTR_getS32(proj + 12 + 4 * K + 4 * (j * K + i));
      acc += static_cast<uint32_t>((int32_t(data[i]) << (s2 & 31)) - mean) * static_cast<uint32_t>(basis);
    }
    const int32_t a = static_cast<int32_t>(acc);
    // Rounding works on the magnitude, so a and -a give opposite results. With a shift of 8 and a
    // half of 128, 384 gives 2 and -384 gives -2, where a plain shift would give -1.
    p[j] = a >= 0 ? static_cast<int32_t>((static_cast<int64_t>(a) + half) >> sh)
                  : -static_cast<int32_t>((static_cast<int64_t>(half) - a) >> sh);
  }
  int code = 0;
  const int D = nodes[0];
  const uint8_t* node = nodes + 4;
  for (int k = 0; k < D && k < 4; ++k) {
    // Classes are at most 3, so each node owns two bits: classes 1, 0, 2 give 1 + 0 + 32 = 33.
    code |= KTR_voteLandmarkClass(node, p, 8) << (2 * k);
    node += KTR_get16(node + 2) & ~3u;
  }
  if (force) {
    // The low byte says which bits to override and the next byte their values: 0x0103 turns code
    // 34 into 33.
    const int mask = forcedBits & 0xFF, value = (forcedBits >> 8) & 0xFF;
    code = (code & ~mask) | (value & mask);
  }
  uint32_t regOffset = 0;
  if (n > 0) {
    int chosen = n - 1;
    // The first match wins, so entry order matters: mask 3 with value 1 accepts code 33. The last
    // entry is the fallback.
    for (int i = 0; i < n; ++i)
      if (entry(i)[1] == (entry(i)[0] & code)) {
        chosen = i;
        break;
      }
    regOffset = KTR_get32(entry(chosen) + 4);
  }
  const uint8_t* reg = sel + regOffset;
  const int K2 = std::min<int>(reg[0], 30), M2 = std::min<int>(reg[1], M);
  const int t1 = KTR_getS32(reg + 4), t2 = KTR_getS32(reg + 8);
  for (int k = 0; k < K2; ++k) {
    uint32_t acc = static_cast<uint32_t>(KTR_getS32(reg + 12 + 4 * k)) << ((t1 - t2 + 8) & 31);
    for (int j = 0; j < M2; ++j)
      acc += static_cast<uint32_t>(p[j]) * static_cast<uint32_t>(KTR_getS32(reg + 12 + 4 * K2 + 4 * (j * K2 + k)));
    const int32_t a = static_cast<int32_t>(acc + KTR_pow2mod(t1 + 7));
    // The low eight bits are kept without clamping, so 260 would be stored as 4.
    out[k] = static_cast<uint8_t>(a >> ((t1 + 8) & 31));
  }
  return code;
}

// Reads points 0 to 7 and 11 to 14, so `p` needs at least 15. A degenerate or out-of-range fit
// returns the transform as constructed, with nothing half filled.
KTR_Transform KTR_normalisingTransform(const KTR_Point* p, KTR_Point t1, KTR_Point t2, KTR_Point t3, int rule,
                                       int rotationCheckWidth)
{
  KTR_Point e1{(p[0].x + p[1].x + 1) >> 1, (p[0].y + p[1].y + p[2].y + p[3].y + 2) >> 2};
  KTR_Point e2{(p[4].x + p[5].x + 1) >> 1, (p[4].y + p[5].y + p[6].y + p[7].y + 2) >> 2};
  KTR_Point s3;
  if (rule == 1) {
    int sx = 0, sy = 0;
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14}) {
      sx += p[i].x;
      sy += p[i].y;
    }
    s3 = {(sx + 6) / 12, (sy + 6) / 12};
  } else {
    s3 = {(p[11].x + p[12].x + p[13].x + p[14].x + 2) >> 2, (p[11].y + p[12].y + p[13].y + p[14].y + 2) >> 2};
  }
  KTR_Transform t;
  const int64_t m = det3(t1.x, t1.y, t2.x, t2.y, t3.x, t3.y);
  const int64_t D = det3(e1.x, e1.y, e2.x, e2.y, s3.x, s3.y);
  if (m == 0 || D == 0)
    return t;
  // Inverse map: solve for (a, b, c) with a*T.x + b*T.y + c = source coordinate (Cramer).
  auto solve = [&](int64_t v1, int64_t v2, int64_t v3, int64_t& a, int64_t& b, int64_t& c) {
    a = det3(v1, t1.y, v2, t2.y, v3, t3.y);
    b = det3(t1.x, v1, t2.x, v2, t3.x, v3);
    c = v1 * (int64_t(t2.x) * t3.y - int64_t(t3.x) * t2.y) - t1.x * (v2 * t3.y - v3 * t2.y) +
        t1.y * (v2 * t3.x - v3 * t2.x);
  };
  int64_t ax, bx, cx, ay, by, cy;
  solve(e1.x, e2.x, s3.x, ax, bx, cx);
  solve(e1.y, e2.y, s3.y, ay, by, cy);
  // Scaling by 256 before the only division keeps eight fraction bits: a ratio of 3/2 becomes 384.
  const int64_t mxx = roundDiv(256 * ax, m), mxy = roundDiv(256 * bx, m), tx = roundDiv(256 * cx, m);
  const int64_t myx = roundDiv(256 * ay, m), myy = roundDiv(256 * by, m), ty = roundDiv(256 * cy, m);
  auto inRange = [](int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; };
  // Scales must stay within -4 to just under 4 and offsets within -256 to just under 256 pixels.
  // The tilt may shift rows by less than 35 pixels across the check width: at width 224, myx = 39
  // passes and 40 fails.
  if (!inRange(mxx, -1024, 1023) || !inRange(myx, -1024, 1023) || !inRange(mxy, -1024, 1023) ||
      !inRange(myy, -1024, 1023) || !inRange(tx, -65536, 65535) || !inRange(ty, -65536, 65535) ||
      std::llabs(myx * rotationCheckWidth) > 8959 || myy < 0)
    return t;
  t.mxx = int32_t(mxx);
  t.mxy = int32_t(mxy);
  t.myx = int32_t(myx);
  t.myy = int32_t(myy);
  t.tx = int32_t(tx);
  t.ty = int32_t(ty);
  // Forward map: takes E1, E2, S3 to the targets.
  auto solveF = [&](int64_t v1, int64_t v2, int64_t v3, int64_t& a, int64_t& b, int64_t& c) {
    a = det3(v1, e1.y, v2, e2.y, v3, s3.y);
    b = det3(e1.x, v1, e2.x, v2, s3.x, v3);
    c = v1 * (int64_t(e2.x) * s3.y - int64_t(s3.x) * e2.y) - e1.x * (v2 * s3.y - v3 * e2.y) +
        e1.y * (v2 * s3.x - v3 * e2.x);
  };
  // The numerators stay undivided over the common D, so rounding happens once per mapped point and
  // E1, E2 and S3 land exactly on their targets.
  solveF(t1.x, t2.x, t3.x, t.Ax, t.Bx, t.Cx);
  solveF(t1.y, t2.y, t3.y, t.Ay, t.By, t.Cy);
  t.D = D;
  t.identity = false;
  return t;
}

// Negative results become 0, but there is no upper limit, so callers must bound the result
// themselves.
int KTR_forwardMap(const KTR_Transform& t, int x, int y, bool yAxis)
{
  if (t.identity)
    return std::max(yAxis ? y : x, 0);
  const int64_t n = yAxis ? t.Ay * x + t.By * y + t.Cy : t.Ax * x + t.Bx * y + t.Cx;
  const int64_t q = roundDiv(n, t.D);
  return q <= 0 ? 0 : static_cast<int>(q);
}

// `map` starts at picture position (cx, cy), and the window is given in picture coordinates.
// Scores from -127 to 127 become weights from 0 to 254.
KTR_Centroid KTR_landmarkCentroid(const int8_t* map, int type, int phase, int cx, int cy, int stride, int x0, int y0,
                                  int w, int h)
{
  KTR_Centroid c;
  uint64_t W = 0, Sx = 0, Sy = 0;
  const int o = (cx & 1) + (cy & 1) + phase;
  for (int y = y0; y < y0 + h; ++y) {
    if (type == 33) {
      // This type stores one score per two columns, its columns shifted by one on alternate rows.
      // With cx = 4, cy = 6 and phase 0, even rows sit at x and odd rows at x + 1.
      const int t = (y % 2 == 0) ? (o & 1) : ((o + 1) & 1);
      for (int x = x0; x < x0 + w; x += 2) {
        const int m = map[(y - cy) * stride + (x - cx) / 2];
        const uint64_t weight = static_cast<uint64_t>(m + 127);
        W += weight;
        Sx += weight * static_cast<uint64_t>(x + t);
        Sy += weight * static_cast<uint64_t>(y);
      }
    } else {
      for (int x = x0; x < x0 + w; ++x) {
        const uint64_t weight = static_cast<uint64_t>(map[(y - cy) * stride + (x - cx)] + 127);
        W += weight;
        Sx += weight * static_cast<uint64_t>(x);
        Sy += weight * static_cast<uint64_t>(y);
      }
    }
  }
  // With no weight there is nothing to divide by, so the window's middle is returned and the
  // weight keeps its initial value.
  if (W == 0) {
    c.point = {x0 + (w - 1) / 2, y0 + (h - 1) / 2};
    return c;
  }
  // Adding W / 2 rounds to the nearest pixel: weights 1 at x = 10 and 3 at x = 11 give (43 + 2) /
  // 4 = 11.
  c.point = {static_cast<int>((Sx + W / 2) / W), static_cast<int>((Sy + W / 2) / W)};
  c.weight = static_cast<uint32_t>(W);
  return c;
}
