// Base of the linear and radial gradients: a paint server that builds a colour ramp from its
// stops (stop opacity times the paint opacity) and paints it clipped to the shape's outline,
// in user space or relative to the shape's bounding box. A gradient may take unset values
// and its stops from the gradient it references; chains that loop or run deeper than
// kMaxDepth stop there.
#pragma once

#include "workdocs/svg/SVGElement.h"
#include "workdocs/svg/SVGPaintServer.h"

#include <QGradientStops>

class SVGGradientElement : public SVGElement, public SVGPaintServer {
public:
    static constexpr int kMaxDepth = 16;

    void deserializeXMLElement(const platform::NSXMLElement& source) override;
    void deserializeAttributeWithName(const QString& name, const QString& value) override;
    void willDrawRect(const QRectF&, platform::CGContext&) override {}
    void drawRect(const QRectF&, platform::CGContext&, const APPEntryTable*) override {}
    void didDrawRect(const QRectF&, platform::CGContext&) override {}

    void setStrokeInContext(platform::CGContext& context, float opacity, const QRectF& box) override;
    void setFillInContext(platform::CGContext& context, float opacity, const QRectF& box) override;
    void setEntryElements(const APPEntryTable*) override {}
    void removeEntryElements() override {}
    void setupPaintServer() override;
    void paintRect(const QRectF& rect, platform::CGContext& context, int rule,
                   const std::optional<QPainterPath>& path) override;
    // Takes unset values and the stops from the referenced gradient.
    void deriveAttributesAndChildren();

    int gradientUnits() const { return m_units; }
    void setGradientUnits(int u) { m_units = u; }
    const QTransform& gradientTransform() const { return m_gradientTransform; }
    void setGradientTransform(const QTransform& t) { m_gradientTransform = t; }
    int spreadMethod() const { return m_spreadMethod; }
    const std::optional<QString>& href() const { return m_href; }
    const std::optional<QGradientStops>& ramp() const { return m_ramp; }

protected:
    // The referenced gradient of the same kind, after it derived its own values.
    virtual void deriveFrom(SVGGradientElement& other);
    // Draws the ramp with the geometry of the concrete kind (the context is prepared).
    virtual void paintGeometry(platform::CGContext& context, const QRectF& box) = 0;
    void copyStopsFrom(const SVGGradientElement& other);

private:
    int m_units = 0;
    QTransform m_gradientTransform;
    int m_spreadMethod = 0;
    std::optional<QString> m_href;
    std::optional<QGradientStops> m_ramp;
    QRectF m_box;
    bool m_deriving = false;
};
