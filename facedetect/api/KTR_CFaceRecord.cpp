/*
 * Copies faces field by field between the exported record and the library's result, rounding on
 * the way out and widening on the way back.
 */
#include "facedetect/api/KTR_CFaceRecord.h"

#include <algorithm>
#include <cmath>

namespace Rastelle {

std::int32_t KTR_recordPixel(double v)
{
    // Clamping comes before the cast because a larger value would not fit: 3e9 becomes 2147483647.
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
    return static_cast<std::int32_t>(std::lround(std::clamp(v, -2147483648.0, 2147483647.0)));
}

ZEP_QLMA_FACE KTR_recordOfResult(const KTR_CFaceDetectResult& r)
{
    ZEP_QLMA_FACE f{};
    f.centerX = KTR_recordPixel(r.centreX());
    f.centerY = KTR_recordPixel(r.centreY());
    f.firstEyeX = KTR_recordPixel(r.firstEyeX());
    f.firstEyeY = KTR_recordPixel(r.firstEyeY());
    f.secondEyeX = KTR_recordPixel(r.secondEyeX());
    f.secondEyeY = KTR_recordPixel(r.secondEyeY());
    f.mouthX = KTR_recordPixel(r.fourthCentreX());
    f.mouthY = KTR_recordPixel(r.fourthCentreY());
    for (int k = 0; k < 4; ++k) {
        // Corner k goes to entry k, and the way back relies on the same order.
        const KTR_CFaceDetectResult::Point c = r.corner(k);
        f.cornerX[k] = KTR_recordPixel(c.x);
        f.cornerY[k] = KTR_recordPixel(c.y);
    }
    f.faceType = r.faceType();
    f.angle = r.angleDegrees();
    f.score = r.detectionScore();
    return f;
}

// Fractions lost in a record do not return: an eye found at 10.4 comes back at 10.
KTR_CFaceDetectResult KTR_resultOfRecord(const ZEP_QLMA_FACE& f)
{
    using Point = KTR_CFaceDetectResult::Point;
    Point corners[4];
    for (int k = 0; k < 4; ++k)
        corners[k] = Point(f.cornerX[k], f.cornerY[k]);
    return KTR_CFaceDetectResult(Point(f.centerX, f.centerY), Point(f.firstEyeX, f.firstEyeY),
                                 Point(f.secondEyeX, f.secondEyeY), Point(f.mouthX, f.mouthY), &f.faceType, &f.angle,
                                 &f.score, corners);
}

} // namespace Rastelle
