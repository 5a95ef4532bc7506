// Measures how far an eye is open on an upright picture of it: the darkest patch near
// the middle (iris and pupil between the lids, or the lash line of a closed lid) is
// taken apart from the skin around it, and the height of its tallest columns, relative to
// the height an open eye shows, is the eye's openness. Its tallest part gives the
// iris centre and the lids. No trained model enters: a closed lid shows a thin dark line,
// an open eye a round dark iris as tall as the gap between the lids.
#pragma once

#include "facedetect/image/KTR_CBitmap.h"

namespace Rastelle {

struct KTR_CEyeMeasurement {
    bool measured = false;  // false when the picture holds no contrast to measure
    double openness = 0;    // about 1 for an eye open as usual, about 0.2 for a closed one
    double irisX = 0, irisY = 0;
    double lidTop = 0, lidBottom = 0; // rows of the lids above and below the iris
};

class KTR_CEyeOpennessMeter {
public:
    // The picture the meter expects: kPatchWidth × kPatchHeight cells (1 or 3 channels),
    // the eye near its middle, kEyeDistance cells between the two eyes of the face.
    static constexpr int kPatchWidth = 48;
    static constexpr int kPatchHeight = 40;
    static constexpr double kEyeDistance = 80;

    virtual ~KTR_CEyeOpennessMeter() = default;

    // A picture of another size fails an assertion. Positions are continuous cells.
    KTR_CEyeMeasurement measure(const KTR_CBitmap& eye) const;
};

} // namespace Rastelle
