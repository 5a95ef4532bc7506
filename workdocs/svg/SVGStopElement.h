// A stop of a gradient: offset, colour and stop opacity (the element's opacity).
#pragma once

#include "workdocs/svg/SVGElement.h"

#include <QColor>

class SVGStopElement : public SVGElement {
public:
    void deserializeAttributeWithName(const QString& name, const QString& value) override;
    void willDrawRect(const QRectF&, platform::CGContext&) override {}
    void didDrawRect(const QRectF&, platform::CGContext&) override {}

    float offset() const { return m_offset; }
    void setOffset(float o) { m_offset = o; }
    const QColor& color() const { return m_color; }
    void setColor(const QColor& c) { m_color = c; }

private:
    float m_offset = 0;
    QColor m_color = QColor::fromRgbF(0, 0, 0, 1);
};
