// Elements with children and a clip path (svg, g, defs, clipPath, pattern). Measuring
// recurses into the children; the container's own boxes stay as they are.
#pragma once

#include "workdocs/svg/SVGElement.h"

class SVGContainerElement : public SVGElement {
public:
    SVGContainerElement() { m_handlesClipPath = true; }

    void willDrawRect(const QRectF& rect, platform::CGContext& context) override;
    void didDrawRect(const QRectF& rect, platform::CGContext& context) override;
    void calculateBoundingBox() override;
    void getElementDataOnTransform(QTransform* transform, SVGClipPathList* clipPaths, float* opacity) override;
};
