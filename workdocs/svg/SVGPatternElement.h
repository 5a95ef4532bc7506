// A pattern: a paint server whose children are drawn into tiles repeated over the painted
// shape, in user space or relative to the shape's box, with an optional view box for the
// content. It may take unset values and its content from the pattern it references; chains
// that loop or run deeper than kMaxDepth stop there.
#pragma once

#include "platform/graphics/CGPattern.h"
#include "workdocs/svg/SVGContainerElement.h"
#include "workdocs/svg/SVGPaintServer.h"

class SVGPatternElement : public SVGContainerElement, public SVGPaintServer {
public:
    static constexpr int kMaxDepth = 16;

    void deserializeAttributeWithName(const QString& name, const QString& value) override;
    void willDrawRect(const QRectF&, platform::CGContext&) override {}
    void drawRect(const QRectF&, platform::CGContext&, const APPEntryTable*) override {}
    void didDrawRect(const QRectF&, platform::CGContext&) override {}

    void setStrokeInContext(platform::CGContext& context, float opacity, const QRectF& box) override;
    void setFillInContext(platform::CGContext& context, float opacity, const QRectF& box) override;
    void setEntryElements(const APPEntryTable* entries) override { m_entries = entries; }
    void removeEntryElements() override { m_entries = nullptr; }
    void setupPaintServer() override;
    void paintRect(const QRectF& rect, platform::CGContext& context, int rule,
                   const std::optional<QPainterPath>& path) override;
    void deriveAttributesAndChildren();
    // Draws one tile's content into a context in pattern space.
    void drawPattern(platform::CGContext& context);

    int patternUnits() const { return m_units; }
    int patternContentUnits() const { return m_contentUnits; }
    const QTransform& patternTransform() const { return m_patternTransform; }
    const QRectF& viewBox() const { return m_viewBox; }
    const std::optional<platform::CGPattern>& mPattern() const { return m_pattern; }

private:
    int m_units = 0;
    int m_contentUnits = 0;
    QTransform m_patternTransform;
    std::optional<float> m_x, m_y, m_width, m_height;
    QRectF m_viewBox;
    std::optional<QString> m_href;
    std::optional<platform::CGPattern> m_pattern;
    const APPEntryTable* m_entries = nullptr;
    QTransform m_useTransform;
    bool m_deriving = false;
    bool m_drawing = false;
};
