// A line from (x1, y1) to (x2, y2); it shows only with an active stroke.
#pragma once

#include "workdocs/svg/SVGShapesElement.h"

class SVGLineElement : public SVGShapesElement {
public:
    void deserializeAttributeWithName(const QString& name, const QString& value) override;
    void createPath() override;
    void calculateBoundingBox() override;

private:
    std::optional<float> m_x1 = 0.0f, m_y1 = 0.0f, m_x2 = 0.0f, m_y2 = 0.0f;
};
