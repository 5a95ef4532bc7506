#include "facematch/core/FaceChip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// An RGB picture, rows stored bottom-up as the library takes them, drawn top-down.
struct Picture {
  int w, h;
  std::vector<uint8_t> data;
  Picture(int w_, int h_, uint8_t r, uint8_t g, uint8_t b) : w(w_), h(h_), data(static_cast<size_t>(w_) * h_ * 3)
  {
    for (size_t i = 0; i < data.size(); i += 3)
      data[i] = r, data[i + 1] = g, data[i + 2] = b;
  }
  uint8_t* at(int x, int y) { return data.data() + (static_cast<size_t>(h - 1 - y) * w + x) * 3; }
  void set(int x, int y, uint8_t v) { at(x, y)[0] = at(x, y)[1] = at(x, y)[2] = v; }
  MNLimage image() { return {w, h, 3, w * 3, 0, data.data()}; }
};

// The caller's square along the eye line: twice the eye distance wide, its centre 18/38 of
// that distance below the eyes' middle.
MNLfacePosition boxOf(double lx, double ly, double rx, double ry)
{
  const double ex = rx - lx, ey = ry - ly, nx = -ey, ny = ex;
  const double cx = (lx + rx) / 2 + 18.0 / 38 * nx, cy = (ly + ry) / 2 + 18.0 / 38 * ny;
  auto r = [](double v) { return static_cast<int32_t>(std::lround(v)); };
  return {r(cx - ex - nx), r(cy - ey - ny), r(cx + ex - nx), r(cy + ey - ny),
          r(cx - ex + nx), r(cy - ey + ny), r(cx + ex + nx), r(cy + ey + ny)};
}

const uint8_t* chipAt(const std::vector<uint8_t>& chip, int x, int y)
{
  return chip.data() + (static_cast<size_t>(y) * FaceChip::kSide + x) * 3;
}

TEST(FaceChip, TheEyesOfABoxAreTheEyesItWasBuiltFrom)
{
  const struct {
    double lx, ly, rx, ry;
  } cases[] = {{100, 120, 160, 120}, {300, 200, 340, 223}, {80, 90, 62, 130}, {1000, 700, 1410, 650}};
  for (const auto& c : cases) {
    const FaceChip::Eyes e = FaceChip::eyesOfBox(boxOf(c.lx, c.ly, c.rx, c.ry));
    EXPECT_NEAR(e.leftX, c.lx, 1.0);
    EXPECT_NEAR(e.leftY, c.ly, 1.0);
    EXPECT_NEAR(e.rightX, c.rx, 1.0);
    EXPECT_NEAR(e.rightY, c.ry, 1.0);
  }
}

// Two bright dots where the eyes are, in a level and in a tilted face, land where the
// network's training chips have the eyes; the colour is kept, or turned grey when asked.
TEST(FaceChip, TheEyesLandWhereTheTrainingChipsHaveThem)
{
  for (double tilt : {0.0, 0.5}) {
    Picture p(400, 400, 200, 40, 10);
    const double d = 60, cx = 200, cy = 180;
    const double lx = cx - d / 2 * std::cos(tilt), ly = cy - d / 2 * std::sin(tilt);
    const double rx = cx + d / 2 * std::cos(tilt), ry = cy + d / 2 * std::sin(tilt);
    for (int y = -2; y <= 2; ++y)
      for (int x = -2; x <= 2; ++x) {
        p.set(static_cast<int>(std::lround(lx)) + x, static_cast<int>(std::lround(ly)) + y, 255);
        p.set(static_cast<int>(std::lround(rx)) + x, static_cast<int>(std::lround(ry)) + y, 255);
      }
    std::vector<uint8_t> chip(FaceChip::kSide * FaceChip::kSide * 3);
    FaceChip::sample(p.image(), {lx, ly, rx, ry}, true, chip.data());
    for (double x : {FaceChip::kTrained.leftX, FaceChip::kTrained.rightX})
      EXPECT_EQ(chipAt(chip, static_cast<int>(x), static_cast<int>(FaceChip::kTrained.y))[1], 255) << tilt << " " << x;
    const uint8_t* cheek = chipAt(chip, 74, 100);
    EXPECT_EQ(cheek[0], 200);
    EXPECT_EQ(cheek[1], 40);
    EXPECT_EQ(cheek[2], 10);
    FaceChip::sample(p.image(), {lx, ly, rx, ry}, false, chip.data());
    EXPECT_EQ(chipAt(chip, 74, 100)[0], 83);
    EXPECT_EQ(chipAt(chip, 74, 100)[2], 83);
  }
}

// A face many times the chip's size is averaged down, not sampled through its pixels' gaps:
// a one-pixel checkerboard gives an even grey. Beyond the picture the chip is mid-grey.
TEST(FaceChip, ALargeFaceIsAveragedAndThePictureEndsInGrey)
{
  Picture p(1200, 1200, 0, 0, 0);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x)
      p.set(x, y, (x + y) % 2 ? 255 : 0);
  std::vector<uint8_t> chip(FaceChip::kSide * FaceChip::kSide * 3);
  FaceChip::sample(p.image(), {420, 500, 780, 500}, true, chip.data());
  int low = 255, high = 0;
  for (size_t i = 0; i < chip.size(); ++i)
    low = std::min<int>(low, chip[i]), high = std::max<int>(high, chip[i]);
  EXPECT_GE(low, 110);
  EXPECT_LE(high, 145);
  // The same face at the picture's corner: the part outside is mid-grey.
  FaceChip::sample(p.image(), {-160, 20, 200, 20}, true, chip.data());
  EXPECT_EQ(chipAt(chip, 2, 2)[0], 127);
}

} // namespace
