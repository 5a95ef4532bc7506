// What draws itself into a context in three steps with a rectangle: both layers of a page
// (the layout elements and the SVG elements) and the figures between them. A parent calls
// will, draw and did on each child in turn; the entry table lets figures find the page's
// entries by name.
#pragma once

#include "platform/graphics/CGContext.h"

#include <QHash>
#include <QRectF>
#include <QString>

class APPEntryElement;
// Entry name to the live entry of a page; holds references, owns nothing.
using APPEntryTable = QHash<QString, APPEntryElement*>;

class WKXDrawable {
public:
    virtual ~WKXDrawable() = default;
    virtual void willDrawRect(const QRectF& rect, platform::CGContext& context) = 0;
    virtual void drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries) = 0;
    virtual void didDrawRect(const QRectF& rect, platform::CGContext& context) = 0;

    // Will, draw and did in turn.
    void drawWhole(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries)
    {
        willDrawRect(rect, context);
        drawRect(rect, context, entries);
        didDrawRect(rect, context);
    }
};
