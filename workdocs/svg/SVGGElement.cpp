/*
 * Wraps the drawing of a group's children in a transparency layer while the group's opacity is
 * below 1, and measures the group from its children. willDrawRect opens the layer and didDrawRect
 * closes it, each testing opacity() for itself, so the opacity must stay the same between the two
 * calls.
 */
#include "workdocs/svg/SVGGElement.h"

QRectF SVGGElement::layerBounds(const QRectF& outline, const QRectF& object, const QRectF& rect)
{
    if (!outline.isEmpty())
        return outline;
    if (!object.isEmpty())
        return object;
    return rect;
}

void SVGGElement::willDrawRect(const QRectF& rect, platform::CGContext& context)
{
    SVGContainerElement::willDrawRect(rect, context);
    if (opacity() < 1)
        context.beginTransparencyLayer(layerBounds(mOutlineBoundingBox(), mObjectBoundingBox(), rect));
}

void SVGGElement::drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries)
{
    drawChildren(rect, context, entries);
}

void SVGGElement::didDrawRect(const QRectF& rect, platform::CGContext& context)
{
    // The layer lies inside whatever the base class set up, so it ends first.
    if (opacity() < 1)
        context.endTransparencyLayer();
    SVGContainerElement::didDrawRect(rect, context);
}

void SVGGElement::calculateBoundingBox()
{
    if (children().empty())
        return;
    QRectF object, outline;
    bool any = false;
    for (const auto& c : children()) {
        auto* e = dynamic_cast<SVGElement*>(c.get());
        if (!e)
            continue;
        e->calculateBoundingBox();
        // A child's boxes are in its own space; its transform brings them into the group's before
        // they are joined.
        const QRectF o = e->transform().mapRect(e->mObjectBoundingBox());
        const QRectF l = e->transform().mapRect(e->mOutlineBoundingBox());
        object = any ? object.united(o) : o;
        outline = any ? outline.united(l) : l;
        any = true;
    }
    setMObjectBoundingBox(object);
    setMOutlineBoundingBox(outline);
}
