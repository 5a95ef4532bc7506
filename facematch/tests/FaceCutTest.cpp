/*
 * Checks how FaceCut::cut validates a box, maps it to a 96 by 120 grey output and fills what lies
 * outside the picture. Each test builds a synthetic image, points an MNLfaceImage at its own
 * 11520-byte buffer, then compares the return code and the bytes written. Boxes use top-down
 * coordinates while pixel rows are indexed as stored, so expected rows are flipped.
 */
#include "facematch/core/FaceCut.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Neighbouring columns differ by 3 and neighbouring rows by 7, modulo 256, so a cut shifted by one
// pixel along either axis gives different bytes.
struct Picture {
  int w, h;
  std::vector<uint8_t> data;
  Picture(int w_, int h_) : w(w_), h(h_), data(static_cast<size_t>(w_ * h_))
  {
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c)
        data[static_cast<size_t>(r * w + c)] = static_cast<uint8_t>((c * 3 + r * 7) & 0xFF);
  }
  // The image points into data, so the Picture must outlive it.
  MNLimage image() { return {w, h, 1, w, 0, data.data()}; }
};

MNLfacePosition box(int x0, int y0, int x1, int y1) { return {x0, y0, x1, y0, x0, y1, x1, y1}; }

TEST(FaceCut, CornerChecks)
{
  Picture p(200, 200);
  MNLimage img = p.image();
  // The 0xEE fill shows whether a rejected cut wrote to the first output byte.
  std::vector<uint8_t> out(11520, 0xEE);
  MNLfaceImage face{0, 0, 0, 0, 0, out.data()};
  EXPECT_EQ(FaceCut::cut(img, box(10, 10, 200, 100), face), 3); // x equal to the width
  EXPECT_EQ(FaceCut::cut(img, {100, 10, 10, 10, 100, 100, 10, 100}, face), 3); // mirrored
  EXPECT_EQ(FaceCut::cut(img, box(10, 10, 41, 100), face), 3);                // top edge 31
  EXPECT_EQ(out[0], 0xEE);
  EXPECT_EQ(FaceCut::cut(img, box(10, 10, 42, 100), face), 0);                // exactly 32
  EXPECT_EQ(face.width, 96);
  EXPECT_EQ(face.order, 1);
}

TEST(FaceCut, UnitScaleReproducesThePictureAndPadsOutside)
{
  Picture p(200, 200);
  MNLimage img = p.image();
  std::vector<uint8_t> out(11520);
  MNLfaceImage face{0, 0, 0, 0, 0, out.data()};
  // Top edge 76 long: scale 1, centred on (100, 100) in top-down coordinates.
  ASSERT_EQ(FaceCut::cut(img, box(62, 62, 138, 138), face), 0);
  // Output (i, k) samples source column 100 - 48 + k, stored row (200 - 100) - 60 + i.
  for (int i : {0, 50, 119})
    for (int k : {0, 40, 95})
      EXPECT_EQ(out[static_cast<size_t>(i * 96 + k)], p.data[static_cast<size_t>((40 + i) * 200 + 52 + k)]);
  // A box at the corner samples outside the picture: pad value.
  ASSERT_EQ(FaceCut::cut(img, box(0, 0, 76, 76), face), 0);
  // The box centre is (38, 38), so this pixel maps to column 38 - 48 = -10 and stored row 162 - 60
  // + 119 = 221, outside on both axes.
  EXPECT_EQ(out[static_cast<size_t>(119 * 96 + 0)], 127);
}

TEST(FaceCut, ColourAveragesChannelsAndQuarterTurn)
{
  Picture grey(200, 200);
  std::vector<uint8_t> colour(200 * 600);
  // Three equal channels average back to the grey value, so both cuts should agree to within one
  // rounding step.
  for (size_t i = 0; i < grey.data.size(); ++i)
    colour[3 * i] = colour[3 * i + 1] = colour[3 * i + 2] = grey.data[i];
  MNLimage cimg{200, 200, 3, 600, 0, colour.data()};
  MNLimage gimg = grey.image();
  std::vector<uint8_t> a(11520), b(11520);
  MNLfaceImage fa{0, 0, 0, 0, 0, a.data()}, fb{0, 0, 0, 0, 0, b.data()};
  ASSERT_EQ(FaceCut::cut(cimg, box(50, 50, 150, 150), fa), 0);
  ASSERT_EQ(FaceCut::cut(gimg, box(50, 50, 150, 150), fb), 0);
  for (size_t i = 0; i < a.size(); ++i)
    ASSERT_LE(std::abs(int(a[i]) - int(b[i])), 1);
  // RT straight below LT: a quarter turn, accepted.
  EXPECT_EQ(FaceCut::cut(gimg, {150, 50, 150, 150, 50, 50, 50, 150}, fa), 0);
}

} // namespace
