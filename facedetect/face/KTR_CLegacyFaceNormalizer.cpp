/*
 * Turns a detected face into a KTR_CFacePlacement, with one scale derived from the face's width
 * for both directions.
 */
#include "facedetect/face/KTR_CLegacyFaceNormalizer.h"

#include "facedetect/base/Assert.h"

#include <cmath>

namespace Rastelle {

KTR_CFacePlacement KTR_CLegacyFaceNormalizer::place(const KTR_CFaceDetectResult& face) const
{
    // Zero or NaN must stop here, before the division.
    KTR_CHECK(face.width() > 0 && std::isfinite(face.width()));
    // With a layout eye distance of 40, eyes 50 pixels apart give width 100 and scale 0.8, hence
    // 40 cells.
    const double scale = 2 * m_layout.eyeDistance / face.width();
    return KTR_CFacePlacement(m_layout.width, m_layout.height, scale, 1.0, -face.angle(),
                              KTR_CFacePoint<double>(face.centreX(), face.centreY()), m_layout.eyeMiddleX,
                              m_layout.eyeMiddleY + m_layout.centreBelowEyes);
}

} // namespace Rastelle
