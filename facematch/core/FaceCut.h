// Cuts a normalised face out of a picture: the face box is turned so that its top edge
// is level, scaled so that edge spans 76 pixels, centred on the box's centre and sampled
// bilinearly into 96 x 120 grey pixels (colour channels averaged).
#pragma once

#include "facematch/api/MNL.h"

namespace FaceCut {

constexpr int kWidth = 96;
constexpr int kHeight = 120;

// Checks the corners (3 when refused) and writes the face into faceImage->data.
// The picture's own fields are checked by the caller.
int32_t cut(const MNLimage& image, const MNLfacePosition& box, MNLfaceImage& faceImage);

} // namespace FaceCut
