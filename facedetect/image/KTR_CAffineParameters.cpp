/*
 * Computes where a grid lies in the picture, from a scale, an angle and an origin, and derives
 * further placements from existing ones. The constructors set the angle first, then let
 * setRotations fill in the sines and cosines, and use those for the translation. Sub-rectangles go
 * from parent cells to picture points, while relative() runs the same mapping backwards.
 */
#include "facedetect/image/KTR_CAffineParameters.h"

#include "facedetect/base/Assert.h"

#include <cmath>

namespace Rastelle {

namespace {

const char* const kClassName = "::Rastelle::KTR_CAffineParameters";

float radians(float degrees)
{
    return degrees * 3.1415927f / 180.0f;
}

} // namespace

// Takes the total rotation from m_angle, not from the sum of its arguments, so m_angle must be set
// before the call.
void KTR_CAffineParameters::setRotations(float baseAngle, float ownAngle)
{
    const float t = radians(m_angle);
    m_sin = std::sin(t);
    m_cos = std::cos(t);
    const float b = radians(baseAngle);
    m_baseSin = std::sin(b);
    m_baseCos = std::cos(b);
    const float o = radians(ownAngle);
    m_ownSin = std::sin(o);
    m_ownCos = std::cos(o);
    m_absOwnSin = std::fabs(m_ownSin);
    m_absOwnCos = std::fabs(m_ownCos);
}

KTR_CAffineParameters::KTR_CAffineParameters(float tx, float ty, float scale, float angle)
    : m_className(kClassName), m_scale(scale), m_angle(angle), m_tx(tx), m_ty(ty)
{
    // The scale is a divisor in the mapping; NaN fails this comparison too.
    KTR_CHECK(scale > 0);
    setRotations(0, angle);
}

KTR_CAffineParameters::KTR_CAffineParameters(float scale, float angle)
    : KTR_CAffineParameters(0, 0, scale, angle)
{
}

// Keeps the parent's scale and rotation and moves the origin to the picture point of the parent
// cell (left, top). The whole rotation becomes the base, with an own rotation of 0.
KTR_CAffineParameters::KTR_CAffineParameters(const KTR_CRectangle& r, const KTR_CAffineParameters& parent)
    : m_className(kClassName), m_scale(parent.m_scale), m_angle(parent.m_angle)
{
    setRotations(parent.m_angle, 0);
    const float left = static_cast<float>(r.left());
    const float top = static_cast<float>(r.top());
    m_tx = (left * m_cos + top * m_sin) / m_scale + parent.m_tx;
    m_ty = (-left * m_sin + top * m_cos) / m_scale + parent.m_ty;
    KTR_CHECK(r.height() >= 1);
    KTR_CHECK(r.width() >= 1);
}

KTR_CAffineParameters::KTR_CAffineParameters(const KTR_CRectangle& r, const KTR_CAffineParameters& p,
                                             const KTR_CAffineParameters& rel)
    : m_className(kClassName), m_scale(p.m_scale * rel.m_scale), m_angle(p.m_angle + rel.m_angle)
{
    setRotations(p.m_angle, rel.m_angle);
    const float c = rel.m_cos;
    const float sn = rel.m_sin;
    const float ac = std::fabs(c);
    const float as = std::fabs(sn);
    // The turned grid is taken as W|c| + H|s| by W|s| + H|c| parent cells, and these factors place
    // its origin so that its middle stays on the rectangle's centre. Without a turn all four are
    // 0; at 45 degrees u = g = 0 and v = w = 1, so the origin moves to (left - H/2, top + H/2).
    const float u = 1 - c * ac - sn * as;
    const float v = c * as + sn * ac;
    const float w = 1 + sn * as - c * ac;
    const float g = c * as - sn * ac;
    const float W = static_cast<float>(r.width());
    const float H = static_cast<float>(r.height());
    const float X = static_cast<float>(r.left()) + 0.5f * (W * u - H * v);
    const float Y = static_cast<float>(r.top()) + 0.5f * (H * w - W * g);
    // Only the scale and angle of rel are used; its translation plays no part.
    m_tx = (X * p.m_cos + Y * p.m_sin) / p.m_scale + p.m_tx;
    m_ty = (-X * p.m_sin + Y * p.m_cos) / p.m_scale + p.m_ty;
    KTR_CHECK(r.height() >= 1);
    KTR_CHECK(r.width() >= 1);
}

KTR_CAffineParameters KTR_CAffineParameters::relative(const KTR_CAffineParameters& a,
                                                      const KTR_CAffineParameters& b)
{
    KTR_CAffineParameters r;
    r.m_className = kClassName;
    r.m_scale = b.m_scale / a.m_scale;
    r.m_angle = b.m_angle - a.m_angle;
    r.setRotations(a.m_angle, r.m_angle);
    const float dX = b.m_tx - a.m_tx;
    const float dY = b.m_ty - a.m_ty;
    // Inverse of the cell-to-picture mapping of a: with scale 2 and angle 0, an origin 3 pixels
    // further right lies 6 cells away.
    r.m_tx = (dX * a.m_cos - dY * a.m_sin) * a.m_scale;
    r.m_ty = (dX * a.m_sin + dY * a.m_cos) * a.m_scale;
    return r;
}

// The origin stays on its picture point and only the spacing changes: at angle 0, cell 10 lies 10
// pixels away at scale 1 and 5 at scale 2.
KTR_CAffineParameters KTR_CAffineParameters::withScale(float scale) const
{
    KTR_CHECK(scale > 0);
    KTR_CAffineParameters r(*this);
    r.m_scale = scale;
    return r;
}

const KTR_CAffineParameters& KTR_CAffineParameters::identity()
{
    static const KTR_CAffineParameters kIdentity(1.0f, 0.0f);
    return kIdentity;
}

} // namespace Rastelle
