// A colour with a paint opacity, as the fill and stroke of a shape hold it.
#pragma once

#include <QColor>
#include <QString>

#include <optional>

class SVGColor {
public:
    SVGColor() = default;
    virtual ~SVGColor() = default;

    virtual void deserializeAttributeValue(const QString& text);
    void deserializeOpacityValue(const QString& text);

    const std::optional<QColor>& color() const { return m_color; }
    void setColor(const std::optional<QColor>& c) { m_color = c; }
    float opacity() const { return m_opacity; }
    void setOpacity(float o) { m_opacity = o; }

private:
    std::optional<QColor> m_color;
    float m_opacity = 1.0f;
};
