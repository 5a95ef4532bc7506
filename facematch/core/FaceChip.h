// The learned descriptor's input: a 150 x 150 RGB chip of a face turned upright and scaled so
// that its eyes lie where the network's training chips had them (the eye centres of the usual
// mean face shape with a quarter of padding: 53.2 pixels apart on row 46.2). The chip is
// sampled from the picture itself, in colour, with the picture averaged down first where the
// face is larger than the chip, so that a large face is not sampled through its pixels'
// gaps; outside the picture it is mid-grey.
#pragma once

#include "facematch/api/MNL.h"

#include <cstdint>

namespace FaceChip {

constexpr int kSide = 150;

// Eye centres in top-down picture coordinates (a pixel's centre at its integer position).
struct Eyes {
  double leftX = 0, leftY = 0, rightX = 0, rightY = 0;
};

// Where a chip puts the eyes.
struct Placement {
  double leftX, rightX, y;
};
// The network's own chips.
constexpr Placement kTrained{47.415, 100.610, 46.192};
// The second descriptor's chips (112 pixels a side): the eyes of the five-point template its
// training faces were aligned to.
constexpr int kSecondSide = 112;
constexpr Placement kSecondTrained{38.2946, 73.5318, 51.5989};

// The eyes of a face box that the caller built along the eye line (a square twice the eye
// distance wide whose centre lies 18/38 of that distance below the eyes' middle).
Eyes eyesOfBox(const MNLfacePosition& box);

// The chip of the face with these eyes: `rgb` receives `side` x `side` pixels of 3 bytes, rows
// top-down. A grey picture, or `colour` false, gives grey in all three channels (the mean of
// the colours). `image` has rows bottom-up, `plane` 1 or 3 bytes a pixel (R, G, B).
void sample(const MNLimage& image, const Eyes& eyes, bool colour, uint8_t* rgb,
            const Placement& placement = kTrained, int side = kSide);

} // namespace FaceChip
