/*
 * Scores how far each of a face's two eyes is closed and finds each eye's centre in photograph
 * coordinates. The constructor used decides the path: with a classifier, run hands it one
 * normalised face and maps its points back; without one, each eye is cut out twice, once to count
 * the finder's windows and once for the openness meter. The score comes from the first cut and the
 * centre from the second, so a centre is given even where the score is −1.
 */
#include "facedetect/blink/KTR_CFaBlinkRunner.h"

#include "facedetect/base/Assert.h"
#include "facedetect/detector/KTR_CFaceDetector.h"
#include "facedetect/face/KTR_CAnisotropicFaceNormalizer.h"
#include "facedetect/image/KTR_CIntensityBitmap.h"

#include <algorithm>

namespace Rastelle {

namespace {

// Below this spread of grey values an eye's picture holds nothing to judge.
constexpr int kMinContrast = 16;

// An upright picture of `pixelsWide` × `pixelsHigh` centred on the eye, `eyeDistance`
// pixels between the eyes.
KTR_CFacePlacement eyeCut(const KTR_CFaceDetectResult& face, int eye, double eyeDistance, std::int32_t pixelsWide,
                          std::int32_t pixelsHigh)
{
    const KTR_CFacePoint<double> centre = eye == 0 ? KTR_CFacePoint<double>(face.firstEyeX(), face.firstEyeY())
                                                   : KTR_CFacePoint<double>(face.secondEyeX(), face.secondEyeY());
    // The face's width counts as two eye distances: a face 240 wide has eyes 120 apart, so a cut
    // at eye distance 60 gets the factor 0.5. A width of 0 would divide by zero, which eyeWindows
    // checks before measure makes its own cut.
    return KTR_CFacePlacement(pixelsWide, pixelsHigh, eyeDistance / (face.width() / 2), 1.0, -face.angle(), centre,
                              pixelsWide / 2.0, pixelsHigh / 2.0);
}

} // namespace

// The finder is kept by address and not owned, so it must outlive the runner.
KTR_CFaBlinkRunner::KTR_CFaBlinkRunner(const facefinder::FaceFinder& finder) : m_finder(&finder) {}

KTR_CFaBlinkRunner::KTR_CFaBlinkRunner(KTR_CPointerHolder<KTR_NBlinkEvaluator::KTR_CBlinkRunner> classifier)
    : m_classifier(std::move(classifier))
{
}

KTR_CFaBlinkRunner::~KTR_CFaBlinkRunner() = default;

KTR_CFacePlacement KTR_CFaBlinkRunner::placement(const KTR_CFaceDetectResult& face)
{
    return KTR_CAnisotropicFaceNormalizer(KTR_CFaceLayout::blink()).place(face);
}

double KTR_CFaBlinkRunner::closureFromWindows(int windows)
{
    // With kOpenFrom at 24, 0 windows give 1, 12 give 0.5, and 30 give −0.25, clamped to 0. The −1
    // of eyeWindows would come out as 1, a closed eye, so callers must sort it out first.
    return std::clamp(double(kOpenFrom - windows) / kOpenFrom, 0.0, 1.0);
}

KTR_CBlinkScores KTR_CFaBlinkRunner::run(const KTR_CBitmap& photograph, const KTR_CFaceDetectResult& face) const
{
    return m_classifier ? classify(photograph, placement(face)) : measure(photograph, face);
}

KTR_CBlinkScores KTR_CFaBlinkRunner::classify(const KTR_CBitmap& photograph, const KTR_CFacePlacement& face) const
{
    const auto picture = face.cut(photograph);
    KTR_CBlinkScores out;
    std::int32_t first[2] = {0, 0}, second[2] = {0, 0};
    m_classifier->run(*picture, out.firstScore, out.secondScore, first, second);
    // The classifier answers in whole cells; adding 0.5 moves from a cell's corner to its middle
    // before mapping back.
    out.firstPoint = face.toPicture(first[0] + 0.5, first[1] + 0.5);
    out.secondPoint = face.toPicture(second[0] + 0.5, second[1] + 0.5);
    return out;
}

int KTR_CFaBlinkRunner::eyeWindows(const KTR_CBitmap& photograph, const KTR_CFaceDetectResult& face, int eye) const
{
    // This method is public, and a runner built from a classifier has no finder, so the call fails
    // here.
    KTR_CHECK(m_finder != nullptr && face.width() > 0);
    if (face.width() / 2 < kMinEyeDistance)
        return -1;
    // The cut is 54 × 42 pixels.
    const auto w = static_cast<std::int32_t>(kCutWidth * kCascadeEyeDistance);
    const auto h = static_cast<std::int32_t>(kCutHeight * kCascadeEyeDistance);
    const auto cut = eyeCut(face, eye, kCascadeEyeDistance, w, h).cut(photograph);
    const KTR_CIntensityBitmap grey(*cut, KTR_CRectangle(0, 0, 0, 0), KTR_CRectangle(0, 0, 0, 0), 0, 0);
    int darkest = 255, brightest = 0;
    for (std::int32_t y = 0; y < grey.height(); ++y)
        for (std::int32_t x = 0; x < grey.width(); ++x)
            darkest = std::min<int>(darkest, grey.row(y)[x]), brightest = std::max<int>(brightest, grey.row(y)[x]);
    // An even cut must not reach the count: no windows would score as fully closed.
    if (brightest - darkest < kMinContrast)
        return -1;
    return m_finder->eyeEvidence(KTR_CFaceDetector::view(grey), kCascadeEyeDistance);
}

KTR_CBlinkScores KTR_CFaBlinkRunner::measure(const KTR_CBitmap& photograph, const KTR_CFaceDetectResult& face) const
{
    KTR_CBlinkScores out;
    constexpr double d = KTR_CEyeOpennessMeter::kEyeDistance;
    for (int eye = 0; eye < 2; ++eye) {
        const int windows = eyeWindows(photograph, face, eye);
        (eye == 0 ? out.firstScore : out.secondScore) = windows < 0 ? -1 : closureFromWindows(windows);
        // The centre: the iris the meter finds on its own cut, else the eye as given.
        const KTR_CFacePlacement part = eyeCut(face, eye, d, KTR_CEyeOpennessMeter::kPatchWidth, KTR_CEyeOpennessMeter::kPatchHeight);
        const KTR_CEyeMeasurement m = m_meter.measure(*part.cut(photograph));
        (eye == 0 ? out.firstPoint : out.secondPoint)
            = m.measured ? part.toPicture(m.irisX, m.irisY) : part.toPicture(part.width() / 2.0, part.height() / 2.0);
    }
    return out;
}

} // namespace Rastelle
