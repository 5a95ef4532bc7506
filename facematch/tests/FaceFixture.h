// A synthetic face: dark eyes, nose and mouth on a lit oval, for tests that need a
// picture with structure (the quality on real faces is measured in bench/faceid); the
// feature of a face and the score that says two faces are the same.
#pragma once

#include "facematch/api/MNL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> syntheticFace(int variant = 0)
{
  std::vector<uint8_t> f(96 * 120);
  for (int r = 0; r < 120; ++r)
    for (int c = 0; c < 96; ++c) {
      const int y = 119 - r; // rows are stored bottom-up
      double v = 60 + 0.5 * c;
      const double ox = (c - 48) / 38.0, oy = (y - 62) / 52.0;
      if (ox * ox + oy * oy < 1)
        v = 170 + 20 * std::sin(c * 0.2 + variant);
      auto blob = [&](double cx, double cy, double rx, double ry, double depth) {
        const double dx = (c - cx) / rx, dy = (y - cy) / ry;
        if (dx * dx + dy * dy < 1)
          v -= depth;
      };
      blob(30 + variant, 42, 7, 4, 90);
      blob(68 - variant, 42, 7, 4, 90);
      blob(49, 64, 4, 8, 40);
      blob(49, 84, 12 + variant, 3, 80);
      f[static_cast<size_t>(r * 96 + c)] = static_cast<uint8_t>(std::fmin(255, std::fmax(0, v)));
    }
  return f;
}

// Scores above it say "the same face"; different faces and features of no face stay below.
constexpr int32_t kAlike = 200;

// The feature of a 96 x 120 face, checked to be whole.
inline std::vector<uint8_t> extractFeature(std::vector<uint8_t>& face)
{
  MNLfaceImage f{96, 120, 1, 96, 1, face.data()};
  std::vector<uint8_t> feature(628);
  int32_t n = 0;
  EXPECT_EQ(MNLextractFeature(&f, 628, feature.data(), &n), MNL_OK);
  EXPECT_EQ(n, 628);
  return feature;
}
