// The face-level blink runner: for a face of a photograph, the closure of each eye (0
// open … 1 closed) and the eye's centre in the photograph. The face is normalised into
// the 96 × 96 layout the blink runner's eye regions expect (the anisotropic normaliser).
// By default each eye region is then cut again at twice the resolution and its openness
// measured (KTR_CEyeOpennessMeter); given a blink classifier, the 96 × 96 picture goes to
// it instead. The library ships no trained classifier text, so its exported functions
// use the measurement.
#pragma once

#include "facedetect/blink/KTR_CBlinkRunner.h"
#include "facedetect/blink/KTR_CEyeOpennessMeter.h"
#include "facedetect/face/KTR_CFaceDetectResult.h"
#include "facedetect/face/KTR_CFacePlacement.h"
#include "facedetect/stream/KTR_CPointerHolder.h"

namespace Rastelle {

struct KTR_CBlinkScores {
    // Closure of the eye in the left and in the right half of the normalised face; −1
    // when the eye showed nothing to measure.
    double firstScore = -1;
    double secondScore = -1;
    KTR_CFacePoint<double> firstPoint;
    KTR_CFacePoint<double> secondPoint;
};

class KTR_CFaBlinkRunner {
public:
    KTR_CFaBlinkRunner();
    explicit KTR_CFaBlinkRunner(KTR_CPointerHolder<KTR_NBlinkEvaluator::KTR_CBlinkRunner> classifier);
    KTR_CFaBlinkRunner(const KTR_CFaBlinkRunner&) = delete;
    KTR_CFaBlinkRunner& operator=(const KTR_CFaBlinkRunner&) = delete;
    virtual ~KTR_CFaBlinkRunner();

    KTR_CBlinkScores run(const KTR_CBitmap& photograph, const KTR_CFaceDetectResult& face) const;

    // The normalised 96 × 96 face of the blink runner.
    static KTR_CFacePlacement placement(const KTR_CFaceDetectResult& face);
    // The closure of an eye of this openness: 0 from kOpenFrom up, 1 up to kClosedUpTo.
    static double closureFromOpenness(double openness);
    static constexpr double kOpenFrom = 0.6;
    static constexpr double kClosedUpTo = 0.35;

private:
    KTR_CBlinkScores classify(const KTR_CBitmap& photograph, const KTR_CFacePlacement& face) const;
    KTR_CBlinkScores measure(const KTR_CBitmap& photograph, const KTR_CFacePlacement& face) const;

    KTR_CPointerHolder<KTR_NBlinkEvaluator::KTR_CBlinkRunner> m_classifier;
    KTR_CEyeOpennessMeter m_meter;
};

} // namespace Rastelle
