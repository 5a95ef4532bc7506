// Placement of a cut-out in double precision, with a separate vertical factor: the
// vertical scale is s·a.
#pragma once

#include <string>

namespace Rastelle {

// A box of the picture: its size and centre, in picture pixels.
struct KTR_CCustomBox {
    double width = 0;
    double height = 0;
    double centreX = 0;
    double centreY = 0;
};

class KTR_CCustomAffineParameters {
public:
    KTR_CCustomAffineParameters(double scale, double angle);
    KTR_CCustomAffineParameters(double scale, double factor, double angle);
    // Scale, factor and angle of the parameters; the translation puts the origin at the
    // box's top-left corner turned about the box's centre.
    KTR_CCustomAffineParameters(const KTR_CCustomBox& box, const KTR_CCustomAffineParameters& parameters);
    KTR_CCustomAffineParameters(const KTR_CCustomAffineParameters&) = default;
    KTR_CCustomAffineParameters& operator=(const KTR_CCustomAffineParameters&) = default;
    virtual ~KTR_CCustomAffineParameters() = default;

    static const KTR_CCustomAffineParameters& identity();

    double scale() const { return m_scale; }
    double factor() const { return m_factor; }
    double angle() const { return m_angle; }
    double sine() const { return m_sin; }
    double cosine() const { return m_cos; }
    double tx() const { return m_tx; }
    double ty() const { return m_ty; }

private:
    void setRotations(double baseAngle, double ownAngle);

    std::string m_className;
    double m_scale = 1;
    double m_factor = 1;
    double m_angle = 0;
    double m_sin = 0, m_cos = 1;
    double m_baseSin = 0, m_baseCos = 1;
    double m_ownSin = 0, m_ownCos = 1;
    double m_absOwnSin = 0, m_absOwnCos = 1;
    double m_tx = 0, m_ty = 0;
};

} // namespace Rastelle
