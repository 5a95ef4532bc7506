// A circle: one arc of radius r around (cx, cy), starting at (cx + r, cy).
#pragma once

#include "workdocs/svg/SVGShapesElement.h"

class SVGCircleElement : public SVGShapesElement {
public:
    void deserializeAttributeWithName(const QString& name, const QString& value) override;
    void createPath() override;
    void calculateBoundingBox() override;

    std::optional<float> cx() const { return m_cx; }
    std::optional<float> cy() const { return m_cy; }
    std::optional<float> r() const { return m_r; }

private:
    std::optional<float> m_cx = 0.0f, m_cy = 0.0f, m_r = 0.0f;
};
