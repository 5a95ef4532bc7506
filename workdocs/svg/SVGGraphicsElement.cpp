/*
 * Adds clipping around the drawing of a graphics element and reads its clip-rule.
 */
#include "workdocs/svg/SVGGraphicsElement.h"

#include "workdocs/format/WKXAttributeFormatter.h"

void SVGGraphicsElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    SVGElement::deserializeAttributeWithName(name, value);
    if (name == QLatin1String("clip-rule"))
        m_cliprule = WKXAttributeFormatter::ruleFromString(value);
}

void SVGGraphicsElement::willDrawRect(const QRectF& rect, platform::CGContext& context)
{
    // The base class runs first here and last in didDrawRect, so setup and teardown nest and the
    // clip is undone before the base class finishes.
    SVGElement::willDrawRect(rect, context);
    applyClipPath(context);
}

void SVGGraphicsElement::didDrawRect(const QRectF& rect, platform::CGContext& context)
{
    undoClipPath(rect, context);
    SVGElement::didDrawRect(rect, context);
}

void SVGGraphicsElement::getElementDataOnTransform(QTransform* transform, SVGClipPathList* clipPaths, float* opacity)
{
    walkUp(transform, clipPaths, opacity);
}
