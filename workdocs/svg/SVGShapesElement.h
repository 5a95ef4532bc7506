// Outlines that are filled and stroked: the basic shapes, paths and text. A shape starts
// from its own defaults (a black fill, no stroke) whatever its containers carry. Its outline
// is built once, at the first measuring; the outline box grows by the stroke width times the
// miter limit for miter joins.
#pragma once

#include "workdocs/svg/SVGGraphicsElement.h"
#include "workdocs/svg/SVGPaint.h"

#include <QList>

class SVGShapesElement : public SVGGraphicsElement {
public:
    void deserializeXMLElement(const platform::NSXMLElement& source) override;
    void deserializeAttributeWithName(const QString& name, const QString& value) override;
    void willDrawRect(const QRectF& rect, platform::CGContext& context) override;
    void drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries) override;
    void didDrawRect(const QRectF& rect, platform::CGContext& context) override;
    // Computes the outline box from the object box the concrete shape has set.
    void calculateBoundingBox() override;
    // Builds the outline into `path` once (nothing in this class).
    virtual void createPath() {}
    // One element, and for outlines of many segments each segment, four times when stroked.
    qint64 expansionCost() const override;

    SVGPaint& fill() { return m_fill; }
    SVGPaint& stroke() { return m_stroke; }
    int fillrule() const { return m_fillrule; }
    void setFillrule(int r) { m_fillrule = r; }
    std::optional<float> strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(std::optional<float> w) { m_strokeWidth = w; }
    int strokeLineCap() const { return m_strokeLineCap; }
    void setStrokeLineCap(int v) { m_strokeLineCap = v; }
    int strokeLineJoin() const { return m_strokeLineJoin; }
    void setStrokeLineJoin(int v) { m_strokeLineJoin = v; }
    std::optional<float> strokeMiterLimit() const { return m_strokeMiterLimit; }
    void setStrokeMiterLimit(std::optional<float> v) { m_strokeMiterLimit = v; }
    const std::optional<QList<float>>& strokeDashArray() const { return m_strokeDashArray; }
    void setStrokeDashArray(const std::optional<QList<float>>& v) { m_strokeDashArray = v; }
    std::optional<float> strokeDashOffset() const { return m_strokeDashOffset; }
    void setStrokeDashOffset(std::optional<float> v) { m_strokeDashOffset = v; }

protected:
    // The segments of the outline (a basic shape's count as none).
    virtual qint64 outlineSegments() const { return 0; }
    // Stroke settings, stroke and fill paints: the part of will between the graphics state
    // and the outline (text repeats the paints with the drawing rectangle).
    void setUpPaints(platform::CGContext& context);

private:
    SVGPaint m_fill;
    SVGPaint m_stroke;
    int m_fillrule = 0;
    std::optional<float> m_strokeWidth;
    int m_strokeLineCap = 0;
    int m_strokeLineJoin = 0;
    std::optional<float> m_strokeMiterLimit;
    std::optional<QList<float>> m_strokeDashArray;
    std::optional<float> m_strokeDashOffset;
};
