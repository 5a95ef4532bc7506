#include "facedetect/image/KTR_CCustomAffineParameters.h"

#include "facedetect/base/Assert.h"

#include <cmath>

namespace Rastelle {

namespace {

const char* const kClassName = "::Rastelle::Custom::KTR_CCustomAffineParameters";

double radians(double degrees)
{
    return degrees * 3.141592653589793 / 180.0;
}

} // namespace

void KTR_CCustomAffineParameters::setRotations(double baseAngle, double ownAngle)
{
    m_sin = std::sin(radians(m_angle));
    m_cos = std::cos(radians(m_angle));
    m_baseSin = std::sin(radians(baseAngle));
    m_baseCos = std::cos(radians(baseAngle));
    m_ownSin = std::sin(radians(ownAngle));
    m_ownCos = std::cos(radians(ownAngle));
    m_absOwnSin = std::fabs(m_ownSin);
    m_absOwnCos = std::fabs(m_ownCos);
}

KTR_CCustomAffineParameters::KTR_CCustomAffineParameters(double scale, double angle)
    : KTR_CCustomAffineParameters(scale, 1.0, angle)
{
}

KTR_CCustomAffineParameters::KTR_CCustomAffineParameters(double scale, double factor, double angle)
    : m_className(kClassName), m_scale(scale), m_factor(factor), m_angle(angle)
{
    KTR_CHECK(scale > 0);
    KTR_CHECK(factor > 0);
    setRotations(0, angle);
}

KTR_CCustomAffineParameters::KTR_CCustomAffineParameters(const KTR_CCustomBox& box,
                                                         const KTR_CCustomAffineParameters& p)
    : m_className(kClassName), m_scale(p.m_scale), m_factor(p.m_factor), m_angle(p.m_angle)
{
    setRotations(p.m_angle, 0);
    m_tx = box.centreX - (box.width / 2) * m_cos - (box.height / 2) * m_sin;
    m_ty = box.centreY + (box.width / 2) * m_sin - (box.height / 2) * m_cos;
}

const KTR_CCustomAffineParameters& KTR_CCustomAffineParameters::identity()
{
    static const KTR_CCustomAffineParameters kIdentity(1.0, 1.0, 0.0);
    return kIdentity;
}

} // namespace Rastelle
