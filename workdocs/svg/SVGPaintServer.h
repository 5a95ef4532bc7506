// A paint that an element of the document provides (gradients, patterns): it prepares the
// context for a shape's bounding box and opacity, then paints the shape.
#pragma once

#include "platform/graphics/CGContext.h"
#include "workdocs/layout/WKXDrawable.h"

#include <QPainterPath>
#include <QRectF>

#include <optional>

class SVGPaintServer {
public:
    virtual ~SVGPaintServer() = default;
    virtual void setStrokeInContext(platform::CGContext& context, float opacity, const QRectF& boundingBox) = 0;
    virtual void setFillInContext(platform::CGContext& context, float opacity, const QRectF& boundingBox) = 0;
    virtual void setEntryElements(const APPEntryTable* entries) = 0;
    virtual void paintRect(const QRectF& rect, platform::CGContext& context, int rule,
                           const std::optional<QPainterPath>& path) = 0;
    virtual void setupPaintServer() = 0;
    virtual void removeEntryElements() = 0;
};
