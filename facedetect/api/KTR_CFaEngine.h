// What a work block of the exported functions holds: the face finder with its cascades,
// the detector, the feature-point stage and the smile and blink runners. The score
// functions refine the caller's face through the feature points first.
#pragma once

#include "facedetect/blink/KTR_CFaBlinkRunner.h"
#include "facedetect/detector/KTR_CFaSmileRunner.h"
#include "facedetect/detector/KTR_CFaceDetector.h"
#include "facedetect/face/CFaOR.h"
#include "platform/facefinder/FaceFinder.h"

#include <vector>

namespace Rastelle {

class KTR_CFaEngine {
public:
    // Throws std::runtime_error when the finder's cascades are missing.
    KTR_CFaEngine();
    KTR_CFaEngine(const KTR_CFaEngine&) = delete;
    KTR_CFaEngine& operator=(const KTR_CFaEngine&) = delete;
    virtual ~KTR_CFaEngine();

    std::vector<KTR_CFaceDetectResult> detect(const KTR_CBitmap& photograph, int maxFaces) const;
    // The face rebuilt from its 15 feature points.
    KTR_CFaceDetectResult refine(const KTR_CBitmap& photograph, const KTR_CFaceDetectResult& face) const;
    double smile(const KTR_CBitmap& photograph, const KTR_CFaceDetectResult& refined) const;
    KTR_CBlinkScores blink(const KTR_CBitmap& photograph, const KTR_CFaceDetectResult& refined) const;

    const CFaOR& featurePoints() const { return m_points; }
    const KTR_CFaSmileRunner& smileRunner() const { return m_smile; }
    const KTR_CFaBlinkRunner& blinkRunner() const { return m_blink; }

private:
    facefinder::FaceFinder m_finder;
    KTR_CFaceDetector m_detector;
    CFaOR m_points;
    KTR_CFaSmileRunner m_smile;
    KTR_CFaBlinkRunner m_blink;
};

} // namespace Rastelle
