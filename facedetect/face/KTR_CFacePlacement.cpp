#include "facedetect/face/KTR_CFacePlacement.h"

#include "facedetect/base/Assert.h"

#include <cmath>

namespace Rastelle {

namespace {

// A cut-out is refused above this many cells a side.
constexpr double kMaxSide = 8192;

// The mapping of the cut-out: X = (cos θ·u + sin θ·v)/s + tx and
// Y = (−sin θ·u + cos θ·v)/(s·a) + ty, with the translation from the box.
KTR_CFacePoint<double> mapped(const KTR_CCustomAffineParameters& p, const KTR_CCustomBox& box, double u, double v)
{
    const KTR_CCustomAffineParameters placed(box, p);
    return {(p.cosine() * u + p.sine() * v) / p.scale() + placed.tx(),
            (-p.sine() * u + p.cosine() * v) / (p.scale() * p.factor()) + placed.ty()};
}

} // namespace

KTR_CFacePlacement::KTR_CFacePlacement(std::int32_t width, std::int32_t height, double scale, double factor,
                                       double angle, const KTR_CFacePoint<double>& anchor, double anchorX,
                                       double anchorY)
    : m_width(width), m_height(height), m_parameters(1, 0)
{
    KTR_CHECK(width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide);
    KTR_CHECK(std::isfinite(scale) && std::isfinite(factor) && std::isfinite(angle));
    KTR_CHECK(std::isfinite(anchor.x) && std::isfinite(anchor.y));
    m_parameters = KTR_CCustomAffineParameters(scale, factor, angle);
    m_box.width = width / scale;
    m_box.height = height / (scale * factor);
    // With the box centred on the origin, the anchor cell falls on `offset`; the box moves
    // by what is left.
    m_box.centreX = 0;
    m_box.centreY = 0;
    const KTR_CFacePoint<double> offset = mapped(m_parameters, m_box, anchorX, anchorY);
    m_box.centreX = anchor.x - offset.x;
    m_box.centreY = anchor.y - offset.y;
}

KTR_CFacePoint<double> KTR_CFacePlacement::toPicture(double u, double v) const
{
    return mapped(m_parameters, m_box, u, v);
}

KTR_CFacePlacement KTR_CFacePlacement::part(double left, double top, double width, double height, double finer) const
{
    KTR_CHECK(finer > 0 && width > 0 && height > 0);
    const double w = std::round(width * finer), h = std::round(height * finer);
    KTR_CHECK(w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide);
    const KTR_CFacePoint<double> middle = toPicture(left + width / 2, top + height / 2);
    return KTR_CFacePlacement(static_cast<std::int32_t>(w), static_cast<std::int32_t>(h), m_parameters.scale() * finer,
                              m_parameters.factor(), m_parameters.angle(), middle, w / 2, h / 2);
}

std::unique_ptr<KTR_CCustomImageBits> KTR_CFacePlacement::cut(const KTR_CBitmap& photograph) const
{
    return std::make_unique<KTR_CCustomImageBits>(photograph, m_box, m_parameters, 128, 128, 128);
}

} // namespace Rastelle
