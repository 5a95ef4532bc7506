/*
 * Turns a tilted face box into an upright grey image in a single pass. The corners are checked
 * first, then the top edge gives the angle and the scale, and each output pixel is mapped back
 * into the picture and interpolated there, so the result has no holes. The output's fields are
 * filled in last, and a refused box leaves it untouched.
 */
#include "facematch/core/FaceCut.h"

#include <cmath>
#include <cstdint>

namespace FaceCut {

int32_t cut(const MNLimage& image, const MNLfacePosition& box, MNLfaceImage& faceImage)
{
  const int32_t xs[4] = {box.leftTopX, box.rightTopX, box.leftBottomX, box.rightBottomX};
  const int32_t ys[4] = {box.leftTopY, box.rightTopY, box.leftBottomY, box.rightBottomY};
  for (int i = 0; i < 4; ++i)
    if (xs[i] < 0 || xs[i] > image.width - 1 || ys[i] < 0 || ys[i] > image.height - 1)
      return 3;

  // Corners are at most 6000, so the cross products fit 32 bits.
  auto cross = [](int32_t ax, int32_t ay, int32_t bx, int32_t by) { return ax * by - ay * bx; };
  const int32_t rtx = box.rightTopX - box.leftTopX, rty = box.rightTopY - box.leftTopY;
  const int32_t rbx = box.rightBottomX - box.leftTopX, rby = box.rightBottomY - box.leftTopY;
  const int32_t lbx = box.leftBottomX - box.leftTopX, lby = box.leftBottomY - box.leftTopY;
  // Both triangles on the diagonal must run clockwise as seen in the picture, which refuses
  // mirrored and collapsed boxes.
  if (cross(rtx, rty, rbx, rby) <= 0 || cross(rbx, rby, lbx, lby) <= 0)
    return 3;
  const double top = std::hypot(double(rtx), double(rty));
  const double left = std::hypot(double(lbx), double(lby));
  if (top < 32.0 || left < 32.0)
    return 3;

  const int32_t cx = (xs[0] + xs[1] + xs[2] + xs[3]) / 4;
  const int32_t cy = (ys[0] + ys[1] + ys[2] + ys[3]) / 4;
  double theta;
  if (rtx == 0) {
    theta = rty > 0 ? M_PI / 2 : -M_PI / 2;
  } else {
    theta = std::atan(double(rty) / double(rtx));
    if (rtx < 0)
      theta += rty > 0 ? M_PI : -M_PI;
  }
  // A top edge of 152 pixels gives 0.5, so neighbouring output pixels lie two picture pixels
  // apart.
  const double s = 76.0 / top;
  const double c = std::cos(theta), sn = std::sin(theta);
  const int plane = image.plane;
  const uint8_t* src = image.data;

  for (int i = 0; i < kHeight; ++i) {
    const double a = i + 0.5 - 60.0;
    for (int k = 0; k < kWidth; ++k) {
      const double b = k + 0.5 - 48.0;
      const double x = cx - 0.5 + (b * c + a * sn) / s;
      // The box counts rows from the top but the pixel data from the bottom, hence height - cy and
      // the negated sn; output row 0 is the lowest of the face.
      const double y = (image.height - cy) - 0.5 + (a * c - b * sn) / s;
      const int x0 = static_cast<int>(x); // truncation toward zero, as the cut defines
      const int y0 = static_cast<int>(y);
      uint8_t out = 127;
      // A coordinate of -0.3 truncates to 0, so the sign needs its own test; the last column and
      // row are left out because x0 + 1 and y0 + 1 are read.
      if (!(x < 0 || y < 0) && x0 >= 0 && x0 < image.width - 1 && y0 >= 0 && y0 < image.height - 1) {
        const double fx = x - x0, fy = y - y0;
        int sum = 0;
        for (int ch = 0; ch < plane; ++ch) {
          auto p = [&](int r, int col) {
            return double(src[static_cast<size_t>(r) * image.stride + static_cast<size_t>(col) * plane + ch]);
          };
          const double v = (p(y0, x0) * (1 - fx) + p(y0, x0 + 1) * fx) * (1 - fy) +
                           (p(y0 + 1, x0) * (1 - fx) + p(y0 + 1, x0 + 1) * fx) * fy;
          sum += static_cast<int>(v) & 0xFF;
        }
        out = static_cast<uint8_t>(sum / plane);
      }
      faceImage.data[i * kWidth + k] = out;
    }
  }
  faceImage.width = kWidth;
  faceImage.height = kHeight;
  faceImage.plane = 1;
  faceImage.stride = kWidth;
  faceImage.order = 1;
  return 0;
}

} // namespace FaceCut
