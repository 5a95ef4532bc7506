#include "facedetect/face/KTR_CAnisotropicFaceNormalizer.h"

#include "facedetect/base/Assert.h"

#include <algorithm>
#include <cmath>

namespace Rastelle {

namespace {

// The vertical factor stays within these bounds, so that a stray centre cannot squash
// the face into a line.
constexpr double kMinFactor = 0.6;
constexpr double kMaxFactor = 1.6;

} // namespace

KTR_CFacePlacement KTR_CAnisotropicFaceNormalizer::place(const KTR_CFaceDetectResult& face) const
{
    KTR_CHECK(face.width() > 0 && std::isfinite(face.width()));
    const double isotropic = 2 * m_layout.eyeDistance / face.width();
    const double mx = (face.firstEyeX() + face.secondEyeX()) / 2, my = (face.firstEyeY() + face.secondEyeY()) / 2;
    // The centre's distance below the eye line, along the face's own vertical.
    const double radians = face.angle() * 3.141592653589793 / 180;
    const double c = std::cos(radians), sn = std::sin(radians);
    const double below = -(face.centreX() - mx) * sn + (face.centreY() - my) * c;
    double factor = 1;
    if (below > 0 && m_layout.centreBelowEyes > 0)
        factor = std::clamp(m_layout.centreBelowEyes / (below * isotropic), kMinFactor, kMaxFactor);
    // The cut-out scales its rows by the factor after turning them, so a turned face
    // needs another angle and scale for its eye line to fall on a row of the picture with
    // the eyes at the layout's distance: the row direction (cos θ, −sin θ / factor) must
    // run along the eye line (cos φ, sin φ).
    const double k = 1 / std::sqrt(c * c + factor * factor * sn * sn);
    const double angle = std::atan2(-factor * sn, c) * 180 / 3.141592653589793;
    return KTR_CFacePlacement(m_layout.width, m_layout.height, isotropic * k, factor, angle, KTR_CFacePoint<double>(mx, my),
                              m_layout.eyeMiddleX, m_layout.eyeMiddleY);
}

} // namespace Rastelle
