/*
 * Forwards each request to the stage that serves it; detector, smile and blink stages are all
 * built on the one finder.
 */
#include "facedetect/api/KTR_CFaEngine.h"

namespace Rastelle {

// The finder is declared before the members that receive it, so it is constructed before them and
// destroyed after them.
KTR_CFaEngine::KTR_CFaEngine() : m_detector(m_finder), m_smile(m_finder), m_blink(m_finder) {}

KTR_CFaEngine::~KTR_CFaEngine() = default;

std::vector<KTR_CFaceDetectResult> KTR_CFaEngine::detect(const KTR_CBitmap& photograph, int maxFaces) const
{
    return m_detector.detect(photograph, maxFaces);
}

KTR_CFaceDetectResult KTR_CFaEngine::refine(const KTR_CBitmap& photograph, const KTR_CFaceDetectResult& face) const
{
    // The new result is built from the points alone; the given face serves only as input to fill.
    CFOR points;
    m_points.fill(photograph, face, points);
    return KTR_CFaceDetectResult(points);
}

double KTR_CFaEngine::smile(const KTR_CBitmap& photograph, const KTR_CFaceDetectResult& refined) const
{
    return m_smile.run(photograph, refined);
}

KTR_CBlinkScores KTR_CFaEngine::blink(const KTR_CBitmap& photograph, const KTR_CFaceDetectResult& refined) const
{
    return m_blink.run(photograph, refined);
}

} // namespace Rastelle
