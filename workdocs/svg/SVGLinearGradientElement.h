// A linear gradient from (x1, y1) to (x2, y2); with objectBoundingBox units the points are
// fractions of the shape's box.
#pragma once

#include "workdocs/svg/SVGGradientElement.h"

class SVGLinearGradientElement : public SVGGradientElement {
public:
    void deserializeAttributeWithName(const QString& name, const QString& value) override;

    std::optional<float> x1() const { return m_x1; }
    std::optional<float> y1() const { return m_y1; }
    std::optional<float> x2() const { return m_x2; }
    std::optional<float> y2() const { return m_y2; }

protected:
    void deriveFrom(SVGGradientElement& other) override;
    void paintGeometry(platform::CGContext& context, const QRectF& box) override;

private:
    std::optional<float> m_x1, m_y1, m_x2, m_y2;
};
