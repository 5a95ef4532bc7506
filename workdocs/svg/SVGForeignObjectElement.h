// A foreignObject of the render layer: a placeholder that shows an entry of the page's
// layout layer through its figure children, at (x, y) and in its own size.
#pragma once

#include "workdocs/svg/SVGGraphicsElement.h"

class SVGForeignObjectElement : public SVGGraphicsElement {
public:
    void deserializeXMLElement(const platform::NSXMLElement& source) override;
    void deserializeAttributeWithName(const QString& name, const QString& value) override;
    void drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries) override;
    void calculateBoundingBox() override;
    void getElementDataOnTransform(QTransform* transform, SVGClipPathList* clipPaths, float* opacity) override;

    // The rotation in degrees of a transform the walk gave, taken from its first column so
    // that scaling does not change it.
    static float rotationOfTransform(const QTransform& transform);

    std::optional<float> x() const { return m_x; }
    std::optional<float> y() const { return m_y; }
    std::optional<float> width() const { return m_width; }
    std::optional<float> height() const { return m_height; }
    const std::optional<QString>& requiredExtensions() const { return m_requiredExtensions; }

private:
    std::optional<float> m_x = 0.0f;
    std::optional<float> m_y = 0.0f;
    std::optional<float> m_width, m_height;
    std::optional<QString> m_requiredExtensions;
};
