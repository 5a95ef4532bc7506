/*
 * Brackets a container's drawing with its clip path and hands measuring down to the children.
 */
#include "workdocs/svg/SVGContainerElement.h"

void SVGContainerElement::willDrawRect(const QRectF& rect, platform::CGContext& context)
{
    SVGElement::willDrawRect(rect, context);
    // Comes after the base step, so the clip is laid in the container's own transformed space,
    // inside the state just saved.
    applyClipPath(context);
}

void SVGContainerElement::didDrawRect(const QRectF& rect, platform::CGContext& context)
{
    undoClipPath(rect, context);
    SVGElement::didDrawRect(rect, context);
}

void SVGContainerElement::calculateBoundingBox()
{
    for (const auto& c : children())
        if (auto* m = dynamic_cast<WKXMeasurable*>(c.get()))
            m->calculateBoundingBox();
}

void SVGContainerElement::getElementDataOnTransform(QTransform* transform, SVGClipPathList* clipPaths, float* opacity)
{
    walkUp(transform, clipPaths, opacity);
}
