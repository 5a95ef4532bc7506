// A radial gradient from its focal point to the circle (cx, cy, r); with objectBoundingBox
// units it becomes an ellipse fitted to the shape's box.
#pragma once

#include "workdocs/svg/SVGGradientElement.h"

class SVGRadialGradientElement : public SVGGradientElement {
public:
    void deserializeAttributeWithName(const QString& name, const QString& value) override;

protected:
    void deriveFrom(SVGGradientElement& other) override;
    void paintGeometry(platform::CGContext& context, const QRectF& box) override;

private:
    std::optional<float> m_cx, m_cy, m_r, m_fx, m_fy;
};
