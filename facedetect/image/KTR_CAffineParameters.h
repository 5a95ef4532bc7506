// Placement of a grid over the picture, in single precision: grid cell (j, i) lies at
// X = tx + (j·cos θ + i·sin θ)/s, Y = ty + (−j·sin θ + i·cos θ)/s, with s the scale
// (cells per picture pixel) and θ the angle in degrees. The total rotation is a base
// rotation plus an own rotation; each constructor says what goes where.
#pragma once

#include "facedetect/image/KTR_CRectangle.h"

#include <string>

namespace Rastelle {

class KTR_CAffineParameters {
public:
    // Base rotation 0, own rotation θ. The scale must be positive.
    KTR_CAffineParameters(float tx, float ty, float scale, float angle);
    KTR_CAffineParameters(float scale, float angle);
    KTR_CAffineParameters(const KTR_CAffineParameters&) = default;
    KTR_CAffineParameters& operator=(const KTR_CAffineParameters&) = default;
    // The placement of a sub-rectangle of the parent grid.
    KTR_CAffineParameters(const KTR_CRectangle& rectangle, const KTR_CAffineParameters& parent);
    // The placement of a rectangle of the parent, turned and scaled by the relative
    // placement about the rectangle's centre.
    KTR_CAffineParameters(const KTR_CRectangle& rectangle, const KTR_CAffineParameters& parent,
                          const KTR_CAffineParameters& relative);
    virtual ~KTR_CAffineParameters() = default;

    // The placement of b expressed in a's cells.
    static KTR_CAffineParameters relative(const KTR_CAffineParameters& a, const KTR_CAffineParameters& b);
    // The same placement at another scale.
    KTR_CAffineParameters withScale(float scale) const;

    static const KTR_CAffineParameters& identity();

    float scale() const { return m_scale; }
    float angle() const { return m_angle; }
    float sine() const { return m_sin; }
    float cosine() const { return m_cos; }
    float baseSine() const { return m_baseSin; }
    float baseCosine() const { return m_baseCos; }
    float ownSine() const { return m_ownSin; }
    float ownCosine() const { return m_ownCos; }
    float tx() const { return m_tx; }
    float ty() const { return m_ty; }

    // Picture point of grid position (j, i).
    float mapX(float j, float i) const { return m_tx + (j * m_cos + i * m_sin) / m_scale; }
    float mapY(float j, float i) const { return m_ty + (-j * m_sin + i * m_cos) / m_scale; }

private:
    KTR_CAffineParameters() = default;
    void setRotations(float baseAngle, float ownAngle);

    std::string m_className;
    float m_scale = 1;
    float m_angle = 0;
    float m_sin = 0, m_cos = 1;
    float m_baseSin = 0, m_baseCos = 1;
    float m_ownSin = 0, m_ownCos = 1;
    float m_absOwnSin = 0, m_absOwnCos = 1;
    float m_tx = 0, m_ty = 0;
};

} // namespace Rastelle
