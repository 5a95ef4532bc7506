#include "facedetect/blink/KTR_CFaBlinkRunner.h"

#include "facedetect/face/KTR_CAnisotropicFaceNormalizer.h"

#include <algorithm>

namespace Rastelle {

namespace {

// The eye regions of the blink runner's picture.
const KTR_CRange& eyeRegion(int eye)
{
    static const CBDC::KTR_CBlinkDetectionOptions options = [] {
        CBDC::KTR_CBlinkDetectionOptions o;
        KTR_NBlinkEvaluator::KTR_CBlinkRunner::applyRunnerValues(o);
        return o;
    }();
    return eye == 0 ? options.firstEyeRegion : options.secondEyeRegion;
}

// The meter's picture is cut at this many times the normalised face's resolution.
constexpr double kFiner = KTR_CEyeOpennessMeter::kEyeDistance / 40.0;

} // namespace

KTR_CFaBlinkRunner::KTR_CFaBlinkRunner() = default;

KTR_CFaBlinkRunner::KTR_CFaBlinkRunner(KTR_CPointerHolder<KTR_NBlinkEvaluator::KTR_CBlinkRunner> classifier)
    : m_classifier(std::move(classifier))
{
}

KTR_CFaBlinkRunner::~KTR_CFaBlinkRunner() = default;

KTR_CFacePlacement KTR_CFaBlinkRunner::placement(const KTR_CFaceDetectResult& face)
{
    return KTR_CAnisotropicFaceNormalizer(KTR_CFaceLayout::blink()).place(face);
}

double KTR_CFaBlinkRunner::closureFromOpenness(double openness)
{
    return std::clamp((kOpenFrom - openness) / (kOpenFrom - kClosedUpTo), 0.0, 1.0);
}

KTR_CBlinkScores KTR_CFaBlinkRunner::run(const KTR_CBitmap& photograph, const KTR_CFaceDetectResult& face) const
{
    const KTR_CFacePlacement normalised = placement(face);
    return m_classifier ? classify(photograph, normalised) : measure(photograph, normalised);
}

KTR_CBlinkScores KTR_CFaBlinkRunner::classify(const KTR_CBitmap& photograph, const KTR_CFacePlacement& face) const
{
    const auto picture = face.cut(photograph);
    KTR_CBlinkScores out;
    std::int32_t first[2] = {0, 0}, second[2] = {0, 0};
    m_classifier->run(*picture, out.firstScore, out.secondScore, first, second);
    out.firstPoint = face.toPicture(first[0] + 0.5, first[1] + 0.5);
    out.secondPoint = face.toPicture(second[0] + 0.5, second[1] + 0.5);
    return out;
}

KTR_CBlinkScores KTR_CFaBlinkRunner::measure(const KTR_CBitmap& photograph, const KTR_CFacePlacement& face) const
{
    KTR_CBlinkScores out;
    for (int eye = 0; eye < 2; ++eye) {
        const KTR_CRange& r = eyeRegion(eye);
        // The meter's picture: the eye region's centre, as wide and high as the meter takes.
        const double w = KTR_CEyeOpennessMeter::kPatchWidth / kFiner, h = KTR_CEyeOpennessMeter::kPatchHeight / kFiner;
        const double left = r.left + r.width / 2.0 - w / 2, top = r.top + r.height / 2.0 - h / 2;
        const KTR_CFacePlacement part = face.part(left, top, w, h, kFiner);
        const auto picture = part.cut(photograph);
        const KTR_CEyeMeasurement m = m_meter.measure(*picture);
        double& score = eye == 0 ? out.firstScore : out.secondScore;
        KTR_CFacePoint<double>& point = eye == 0 ? out.firstPoint : out.secondPoint;
        if (m.measured) {
            score = closureFromOpenness(m.openness);
            point = part.toPicture(m.irisX, m.irisY);
        } else {
            score = -1;
            point = part.toPicture(part.width() / 2.0, part.height() / 2.0);
        }
    }
    return out;
}

} // namespace Rastelle
