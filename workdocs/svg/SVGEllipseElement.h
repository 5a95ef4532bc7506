// An ellipse: the one inscribed in (cx - rx, cy - ry, 2 rx, 2 ry).
#pragma once

#include "workdocs/svg/SVGShapesElement.h"

class SVGEllipseElement : public SVGShapesElement {
public:
    void deserializeAttributeWithName(const QString& name, const QString& value) override;
    void createPath() override;
    void calculateBoundingBox() override;

private:
    std::optional<float> m_cx = 0.0f, m_cy = 0.0f, m_rx = 0.0f, m_ry = 0.0f;
};
