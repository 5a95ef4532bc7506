// A rectangle, with rounded corners when both radii are given (each held to half the side).
#pragma once

#include "workdocs/svg/SVGShapesElement.h"

class SVGRectElement : public SVGShapesElement {
public:
    void deserializeAttributeWithName(const QString& name, const QString& value) override;
    void createPath() override;
    void calculateBoundingBox() override;

    std::optional<float> x() const { return m_x; }
    std::optional<float> y() const { return m_y; }
    std::optional<float> width() const { return m_width; }
    std::optional<float> height() const { return m_height; }
    std::optional<float> rx() const { return m_rx; }
    std::optional<float> ry() const { return m_ry; }

private:
    std::optional<float> m_x = 0.0f, m_y = 0.0f, m_width = 0.0f, m_height = 0.0f;
    std::optional<float> m_rx, m_ry;
};
