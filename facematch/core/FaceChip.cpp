#include "facematch/core/FaceChip.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace FaceChip {

namespace {

constexpr double kOutside = 127;

// The picture seen through a box average of `m` x `m` pixels, over a region of it: cell
// (i, j) averages the pixels from (x0 + i m, y0 + j m) on, top-down.
struct Grid {
  int m = 1, x0 = 0, y0 = 0, w = 0, h = 0, channels = 3;
  std::vector<float> cells; // used when m > 1
  const MNLimage* image = nullptr;
  bool colour = true;

  double pixel(int x, int y, int ch) const
  {
    const uint8_t* p = image->data + static_cast<size_t>(image->height - 1 - y) * static_cast<size_t>(image->stride)
                       + static_cast<size_t>(x) * static_cast<size_t>(image->plane);
    if (image->plane == 1)
      return p[0];
    if (!colour)
      return (double(p[0]) + p[1] + p[2]) / 3.0;
    return p[ch];
  }

  // A cell's value, or nothing beyond the region.
  bool at(int i, int j, int ch, double& v) const
  {
    if (i < 0 || j < 0 || i >= w || j >= h)
      return false;
    v = m == 1 ? pixel(x0 + i, y0 + j, ch) : cells[(static_cast<size_t>(j) * w + i) * 3 + ch];
    return true;
  }
};

} // namespace

Eyes eyesOfBox(const MNLfacePosition& box)
{
  const double cx = (box.leftTopX + box.rightTopX + box.leftBottomX + box.rightBottomX) / 4.0;
  const double cy = (box.leftTopY + box.rightTopY + box.leftBottomY + box.rightBottomY) / 4.0;
  // Half the top and bottom edges: the eye line's vector; half the left and right edges: its
  // downward normal, as long.
  const double ex = ((box.rightTopX - box.leftTopX) + (box.rightBottomX - box.leftBottomX)) / 4.0;
  const double ey = ((box.rightTopY - box.leftTopY) + (box.rightBottomY - box.leftBottomY)) / 4.0;
  const double nx = ((box.leftBottomX - box.leftTopX) + (box.rightBottomX - box.rightTopX)) / 4.0;
  const double ny = ((box.leftBottomY - box.leftTopY) + (box.rightBottomY - box.rightTopY)) / 4.0;
  const double mx = cx - 18.0 / 38.0 * nx, my = cy - 18.0 / 38.0 * ny;
  return {mx - ex / 2, my - ey / 2, mx + ex / 2, my + ey / 2};
}

void sample(const MNLimage& image, const Eyes& eyes, bool colour, uint8_t* rgb, const Placement& placement, int side)
{
  const double ex = eyes.rightX - eyes.leftX, ey = eyes.rightY - eyes.leftY;
  const double d = std::hypot(ex, ey);
  const double chipD = placement.rightX - placement.leftX;
  const double midX = (placement.leftX + placement.rightX) / 2, midY = placement.y;
  const double sx0 = (eyes.leftX + eyes.rightX) / 2, sy0 = (eyes.leftY + eyes.rightY) / 2;
  // Chip point (X, Y) to picture: along the eye line and its downward normal.
  const double ux = ex / chipD, uy = ey / chipD, vx = -ey / chipD, vy = ex / chipD;
  auto toPicture = [&](double X, double Y, double& px, double& py) {
    px = sx0 + (X - midX) * ux + (Y - midY) * vx;
    py = sy0 + (X - midX) * uy + (Y - midY) * vy;
  };

  Grid g;
  g.image = &image;
  g.colour = colour && image.plane == 3;
  const double f = d / chipD; // picture pixels per chip pixel
  g.m = std::isfinite(f) ? std::max(1, static_cast<int>(std::floor(f))) : 1;
  // The region the chip covers, with a margin for the interpolation.
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  for (double X : {0.0, double(side)})
    for (double Y : {0.0, double(side)}) {
      double px = 0, py = 0;
      toPicture(X, Y, px, py);
      lo[0] = std::min(lo[0], px), hi[0] = std::max(hi[0], px);
      lo[1] = std::min(lo[1], py), hi[1] = std::max(hi[1], py);
    }
  const double margin = 2.0 * g.m + 2;
  const int x0 = static_cast<int>(std::clamp(std::floor(lo[0] - margin), 0.0, double(image.width)));
  const int x1 = static_cast<int>(std::clamp(std::ceil(hi[0] + margin), 0.0, double(image.width)));
  const int y0 = static_cast<int>(std::clamp(std::floor(lo[1] - margin), 0.0, double(image.height)));
  const int y1 = static_cast<int>(std::clamp(std::ceil(hi[1] + margin), 0.0, double(image.height)));
  g.x0 = x0, g.y0 = y0;
  g.w = x1 > x0 ? (x1 - x0 + g.m - 1) / g.m : 0;
  g.h = y1 > y0 ? (y1 - y0 + g.m - 1) / g.m : 0;
  if (g.m > 1 && g.w > 0 && g.h > 0) {
    // Row by row: each picture pixel is read once, into the sums of its cell (whole numbers: a
    // cell of up to 4096 x 4096 pixels of 255 fits 32 bits, and cells are far smaller).
    std::vector<uint32_t> sums(static_cast<size_t>(g.w) * 3);
    g.cells.assign(static_cast<size_t>(g.w) * static_cast<size_t>(g.h) * 3, 0.f);
    const int plane = image.plane;
    for (int j = 0; j < g.h; ++j) {
      const int ya = y0 + j * g.m, yb = std::min(ya + g.m, y1);
      std::fill(sums.begin(), sums.end(), 0u);
      for (int y = ya; y < yb; ++y) {
        const uint8_t* row = image.data + static_cast<size_t>(image.height - 1 - y) * static_cast<size_t>(image.stride)
                             + static_cast<size_t>(x0) * static_cast<size_t>(plane);
        for (int i = 0, x = x0; i < g.w; ++i) {
          uint32_t* sum = sums.data() + static_cast<size_t>(i) * 3;
          const int end = std::min(x + g.m, x1);
          if (plane == 1) {
            for (; x < end; ++x, ++row)
              sum[0] += row[0];
          } else {
            uint32_t r = 0, gr = 0, b = 0;
            for (; x < end; ++x, row += 3)
              r += row[0], gr += row[1], b += row[2];
            sum[0] += r, sum[1] += gr, sum[2] += b;
          }
        }
      }
      for (int i = 0; i < g.w; ++i) {
        const int xa = x0 + i * g.m, xb = std::min(xa + g.m, x1);
        const double n = double(yb - ya) * double(xb - xa);
        const uint32_t* sum = sums.data() + static_cast<size_t>(i) * 3;
        float* cell = g.cells.data() + (static_cast<size_t>(j) * g.w + i) * 3;
        if (plane == 1 || !g.colour) {
          const double grey = plane == 1 ? sum[0] / n : (double(sum[0]) + sum[1] + sum[2]) / (3 * n);
          cell[0] = cell[1] = cell[2] = static_cast<float>(grey);
        } else {
          for (int ch = 0; ch < 3; ++ch)
            cell[ch] = static_cast<float>(sum[ch] / n);
        }
      }
    }
  }
  // A cell's centre lies (m - 1) / 2 pixels past its first pixel.
  const double centre = (g.m - 1) / 2.0;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      double px = 0, py = 0;
      toPicture(x + 0.5, y + 0.5, px, py);
      const double gx = (px - x0 - centre) / g.m, gy = (py - y0 - centre) / g.m;
      const double fx0 = std::floor(gx), fy0 = std::floor(gy);
      uint8_t* out = rgb + (static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)) * 3;
      if (!(std::fabs(fx0) < 1e6 && std::fabs(fy0) < 1e6)) {
        out[0] = out[1] = out[2] = static_cast<uint8_t>(kOutside);
        continue;
      }
      const int i0 = static_cast<int>(fx0), j0 = static_cast<int>(fy0);
      const double fx = gx - fx0, fy = gy - fy0;
      for (int ch = 0; ch < 3; ++ch) {
        double v[4];
        const int di[4] = {0, 1, 0, 1}, dj[4] = {0, 0, 1, 1};
        for (int k = 0; k < 4; ++k)
          if (!g.at(i0 + di[k], j0 + dj[k], ch, v[k]))
            v[k] = kOutside;
        const double s = (v[0] * (1 - fx) + v[1] * fx) * (1 - fy) + (v[2] * (1 - fx) + v[3] * fx) * fy;
        out[ch] = static_cast<uint8_t>(std::clamp(std::lround(s), 0L, 255L));
      }
    }
}

} // namespace FaceChip
