// A group ("g", and "switch", whose children are all drawn): draws its children; below full
// opacity it composites them as one layer, so overlapping children do not show through one
// another. Its boxes are the union of its children's, in its own user space.
#pragma once

#include "workdocs/svg/SVGContainerElement.h"

class SVGGElement : public SVGContainerElement {
public:
    void willDrawRect(const QRectF& rect, platform::CGContext& context) override;
    void drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries) override;
    void didDrawRect(const QRectF& rect, platform::CGContext& context) override;
    void calculateBoundingBox() override;

    // The bounds of a transparency layer for an element with these boxes.
    static QRectF layerBounds(const QRectF& outline, const QRectF& object, const QRectF& rect);
};
