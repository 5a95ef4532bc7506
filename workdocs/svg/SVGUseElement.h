// A use element: draws the element its "xlink:href" names in its own place, moved by
// (x, y), with the referenced element's own attributes. References that lead back to an
// element being drawn, and chains deeper than kMaxDepth, draw nothing.
#pragma once

#include "workdocs/svg/SVGGraphicsElement.h"

class SVGUseElement : public SVGGraphicsElement {
public:
    static constexpr int kMaxDepth = 12;

    void deserializeAttributeWithName(const QString& name, const QString& value) override;
    void willDrawRect(const QRectF& rect, platform::CGContext& context) override;
    void drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries) override;
    void didDrawRect(const QRectF& rect, platform::CGContext& context) override;
    void calculateBoundingBox() override;
    // The referenced element's outline when it is a graphics element.
    const std::optional<QPainterPath>& path() const override;

    std::optional<float> x() const { return m_x; }
    std::optional<float> y() const { return m_y; }
    std::optional<float> width() const { return m_width; }
    std::optional<float> height() const { return m_height; }
    const std::optional<QString>& href() const { return m_href; }
    void setHref(const std::optional<QString>& h) { m_href = h; }

private:
    SVGElement* referenced() const;
    // The device pixels the target's outline covers when drawn here.
    qint64 devicePixels(const SVGElement& target, const platform::CGContext& context) const;

    std::optional<float> m_x, m_y, m_width, m_height;
    std::optional<QString> m_href;
    // The element reached by each pass in progress (none for a pass refused), innermost last.
    std::vector<SVGElement*> m_passes;
    bool m_busy = false;
};
