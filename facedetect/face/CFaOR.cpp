/*
 * Derives the feature points of a frontal face from the detector's result, measuring only the
 * eyelids in the photograph. fill sets up a frame along and across the eye line, scaled to the eye
 * distance, and applies the proportions in it, so the points turn and grow with the face. Points
 * are written as they are found, so an exception midway leaves the earlier ones changed.
 */
#include "facedetect/face/CFaOR.h"

#include "facedetect/base/Assert.h"
#include "facedetect/face/KTR_CFacePlacement.h"

#include <cmath>

namespace Rastelle {

void CFaOR::fill(const KTR_CBitmap& photograph, const KTR_CFaceDetectResult& face, CFOR& points) const
{
    KTR_CHECK(face.faceType() == 1);
    KTR_CHECK(face.width() > 0 && std::isfinite(face.width()));
    // The face's width is twice its eye distance.
    const double d = face.width() / 2;
    const double radians = face.angle() * 3.141592653589793 / 180;
    // Along the eye line and down the face, one eye distance long.
    const double ex = std::cos(radians) * d, ey = std::sin(radians) * d;
    // The eye direction turned a quarter towards growing y: at angle 0 with d = 100, one step
    // along is (100, 0) and one step down (0, 100).
    const double nx = -ey, ny = ex;
    auto at = [&](double ox, double oy, double alongEyes, double down) {
        return KTR_CFacePoint<double>(ox + alongEyes * ex + down * nx, oy + alongEyes * ey + down * ny);
    };
    auto set = [&](int index, const KTR_CFacePoint<double>& p) { points.setFeaturePoint(index, p.x, p.y); };

    // Each eye upright at the meter's resolution, centred on the detector's eye.
    const double scale = KTR_CEyeOpennessMeter::kEyeDistance / d;
    const double eyeX[2] = {face.firstEyeX(), face.secondEyeX()};
    const double eyeY[2] = {face.firstEyeY(), face.secondEyeY()};
    for (int eye = 0; eye < 2; ++eye) {
        // The negated angle turns the eye upright. The meter then answers in patch coordinates, so
        // its lids go back through this same placement.
        const KTR_CFacePlacement part(KTR_CEyeOpennessMeter::kPatchWidth, KTR_CEyeOpennessMeter::kPatchHeight, scale, 1.0,
                                      -face.angle(), KTR_CFacePoint<double>(eyeX[eye], eyeY[eye]),
                                      KTR_CEyeOpennessMeter::kPatchWidth / 2.0, KTR_CEyeOpennessMeter::kPatchHeight / 2.0);
        const KTR_CEyeMeasurement m = m_meter.measure(*part.cut(photograph));
        const int first = eye * 4;
        set(first, at(eyeX[eye], eyeY[eye], -kEyeHalfWidth, 0));
        set(first + 1, at(eyeX[eye], eyeY[eye], kEyeHalfWidth, 0));
        // Without a measurement the lids get an open eye's gap: 0.07 each way, 14 pixels in all at
        // d = 100.
        if (m.measured) {
            set(first + 2, part.toPicture(m.irisX, m.lidTop));
            set(first + 3, part.toPicture(m.irisX, m.lidBottom));
        } else {
            set(first + 2, at(eyeX[eye], eyeY[eye], 0, -kOpenLidHalfGap));
            set(first + 3, at(eyeX[eye], eyeY[eye], 0, kOpenLidHalfGap));
        }
    }

    const double mx = (face.firstEyeX() + face.secondEyeX()) / 2, my = (face.firstEyeY() + face.secondEyeY()) / 2;
    // Upright with d = 100 and the eyes' middle at (200, 150), the tip is (200, 212) and the
    // nostrils are (182, 218) and (218, 218).
    const KTR_CFacePoint<double> tip = at(mx, my, 0, kNoseBelowEyes);
    set(8, tip);
    set(9, at(tip.x, tip.y, -kNostrilAside, kNostrilBelowTip));
    set(10, at(tip.x, tip.y, kNostrilAside, kNostrilBelowTip));

    // The detector's mouth when it has one (a result without one keeps (−1, −1)).
    KTR_CFacePoint<double> mouth = at(mx, my, 0, kMouthBelowEyes);
    // Both coordinates must be non-negative; otherwise the estimate of 1.05 eye distances below
    // the eyes stands.
    if (face.fourthCentreX() >= 0 && face.fourthCentreY() >= 0)
        mouth = KTR_CFacePoint<double>(face.fourthCentreX(), face.fourthCentreY());
    set(11, at(mouth.x, mouth.y, -kMouthHalfWidth, 0));
    set(12, at(mouth.x, mouth.y, kMouthHalfWidth, 0));
    set(13, at(mouth.x, mouth.y, 0, -kLipHalfGap));
    set(14, at(mouth.x, mouth.y, 0, kLipHalfGap));
}

} // namespace Rastelle
