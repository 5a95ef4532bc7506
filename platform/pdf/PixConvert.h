// Page-image records to and from Leptonica pictures. Internal to the PDF layer.
#pragma once

#include "platform/pdf/DRTIMG.h"

struct Pix;

namespace platform::pdf {

// A new picture holding the record's pixels (1, 8 or 32 bits per pixel) and resolution;
// null for an unknown pixel type, a bad size or a failed allocation.
Pix* pixFromRecord(const DRTIMG& record);
// Fills `record` with a new pixel block (malloc) in `pixelType`, taken from `pix`, which
// must have 1, 8 or 32 bits per pixel; converts the depth when it differs. False on failure,
// with `record` cleared.
bool recordFromPix(Pix* pix, int32_t pixelType, DRTIMG* record);

} // namespace platform::pdf
