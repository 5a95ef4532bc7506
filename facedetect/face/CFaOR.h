// The feature-point stage: the 15 points of a frontal face (face type 1) from the
// photograph and the detector's result. The eyes are measured: each eye is cut out
// upright, centred on the detector's eye, and the openness meter finds its lids; the eye
// corners, the nose and the mouth are placed by the usual proportions of a face from the
// eyes and the mouth centre. Points: 0–3 the eye on the
// picture's left (outer corner, inner corner, upper lid, lower lid), 4–7 the other eye
// (inner corner, outer corner, upper lid, lower lid), 8 the nose tip, 9 and 10 the
// nostrils, 11–14 the mouth (left corner, right corner, upper lip, lower lip).
#pragma once

#include "facedetect/blink/KTR_CEyeOpennessMeter.h"
#include "facedetect/face/CFOR.h"
#include "facedetect/face/KTR_CFaceDetectResult.h"
#include "facedetect/image/KTR_CBitmap.h"

namespace Rastelle {

class CFaOR {
public:
    virtual ~CFaOR() = default;

    // A face of another type, or of no size, fails an assertion.
    void fill(const KTR_CBitmap& photograph, const KTR_CFaceDetectResult& face, CFOR& points) const;

    // Proportions, in eye distances.
    static constexpr double kEyeHalfWidth = 0.23;
    static constexpr double kOpenLidHalfGap = 0.07;
    static constexpr double kNoseBelowEyes = 0.62;
    static constexpr double kNostrilAside = 0.18;
    static constexpr double kNostrilBelowTip = 0.06;
    static constexpr double kMouthBelowEyes = 1.05;
    static constexpr double kMouthHalfWidth = 0.4;
    static constexpr double kLipHalfGap = 0.1;

private:
    KTR_CEyeOpennessMeter m_meter;
};

} // namespace Rastelle
