// The face-level blink runner: for a face of a photograph, the closure of each eye (0
// open … 1 closed) and the eye's centre in the photograph. Given a blink classifier, the
// face is normalised into the 96 × 96 layout its eye regions expect (the anisotropic
// normaliser) and judged by it. The library ships no trained classifier text, so its
// exported functions judge each eye with the open-eye cascades of the face finder
// instead: the eye is cut out upright at a fixed eye distance, the cascades' windows about
// its middle are counted, and the count is scored as the classifier's judge scores its
// counted cells (none closed, kOpenFrom or more open, linear between). The eye's centre
// is the iris the openness meter finds.
#pragma once

#include "facedetect/blink/KTR_CBlinkRunner.h"
#include "facedetect/blink/KTR_CEyeOpennessMeter.h"
#include "facedetect/face/KTR_CFaceDetectResult.h"
#include "facedetect/face/KTR_CFacePlacement.h"
#include "facedetect/stream/KTR_CPointerHolder.h"
#include "platform/facefinder/FaceFinder.h"

namespace Rastelle {

struct KTR_CBlinkScores {
    // Closure of the eye in the left and in the right half of the normalised face; −1
    // when there is nothing to judge (a face too small, an even picture).
    double firstScore = -1;
    double secondScore = -1;
    KTR_CFacePoint<double> firstPoint;
    KTR_CFacePoint<double> secondPoint;
};

class KTR_CFaBlinkRunner {
public:
    explicit KTR_CFaBlinkRunner(const facefinder::FaceFinder& finder);
    explicit KTR_CFaBlinkRunner(KTR_CPointerHolder<KTR_NBlinkEvaluator::KTR_CBlinkRunner> classifier);
    KTR_CFaBlinkRunner(const KTR_CFaBlinkRunner&) = delete;
    KTR_CFaBlinkRunner& operator=(const KTR_CFaBlinkRunner&) = delete;
    virtual ~KTR_CFaBlinkRunner();

    KTR_CBlinkScores run(const KTR_CBitmap& photograph, const KTR_CFaceDetectResult& face) const;

    // The normalised 96 × 96 face of the blink runner.
    static KTR_CFacePlacement placement(const KTR_CFaceDetectResult& face);
    // The closure of an eye that drew this many open-eye windows.
    static double closureFromWindows(int windows);
    // An eye with half as many windows scores 0.5: fewer than one open eye in twenty of
    // the calibration faces draws that few (bench/facedetect's attribute measure).
    static constexpr int kOpenFrom = 24;
    // Eyes closer together than this in the photograph show too few pixels for the
    // cascades, which then miss open eyes as often as not: such eyes are not judged.
    static constexpr double kMinEyeDistance = 30;
    // The eye's cut for the cascades: the eye distance and the size, in eye distances.
    static constexpr double kCascadeEyeDistance = 60;
    static constexpr double kCutWidth = 0.9;
    static constexpr double kCutHeight = 0.7;
    // The finder's evidence for one eye of the refined face (0 for the one nearer the
    // picture's left); −1 when there is nothing to judge.
    int eyeWindows(const KTR_CBitmap& photograph, const KTR_CFaceDetectResult& face, int eye) const;

private:
    KTR_CBlinkScores classify(const KTR_CBitmap& photograph, const KTR_CFacePlacement& face) const;
    KTR_CBlinkScores measure(const KTR_CBitmap& photograph, const KTR_CFaceDetectResult& face) const;

    const facefinder::FaceFinder* m_finder = nullptr;
    KTR_CPointerHolder<KTR_NBlinkEvaluator::KTR_CBlinkRunner> m_classifier;
    KTR_CEyeOpennessMeter m_meter;
};

} // namespace Rastelle
