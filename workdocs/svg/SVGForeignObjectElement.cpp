/*
 * Places figure children at an offset for drawing and adds the same offset when the upward walk
 * passes through. Measuring must come before drawing, because drawRect takes the children's size
 * from the box stored by calculateBoundingBox.
 */
#include "workdocs/svg/SVGForeignObjectElement.h"

#include "workdocs/format/WKXAttributeFormatter.h"
#include "workdocs/layout/WKXFigureElement.h"

#include <cmath>

void SVGForeignObjectElement::deserializeXMLElement(const platform::NSXMLElement& source)
{
    SVGGraphicsElement::deserializeXMLElement(source);
    // The element parser has no class for "figure" and skips it, so figures are added by this
    // second pass.
    for (platform::NSXMLElement* child : source.childElements())
        if (child->name() == QLatin1String("figure"))
            addChild(WKXFigureElement::newWithXMLElement(*child, isBackground()));
}

void SVGForeignObjectElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    SVGGraphicsElement::deserializeAttributeWithName(name, value);
    if (!WKXAttributeFormatter::boxAttribute(name, value, &m_x, &m_y, &m_width, &m_height)
        && name == QLatin1String("requiredExtensions"))
        m_requiredExtensions = value;
}

void SVGForeignObjectElement::drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries)
{
    const QRectF& box = mObjectBoundingBox();
    // A zero width or height is enough to make the box empty, and then both sizes come from the
    // caller's rect.
    const QRectF child = box.isEmpty() ? QRectF(0, 0, rect.width(), rect.height()) : QRectF(0, 0, box.width(), box.height());
    context.translateCTM(m_x.value_or(0), m_y.value_or(0));
    drawChildren(child, context, entries);
}

void SVGForeignObjectElement::calculateBoundingBox()
{
    const QRectF box(m_x.value_or(0), m_y.value_or(0), m_width.value_or(0), m_height.value_or(0));
    setMObjectBoundingBox(box);
    setMOutlineBoundingBox(box);
    for (const auto& c : children())
        if (auto* m = dynamic_cast<WKXMeasurable*>(c.get()))
            m->calculateBoundingBox();
}

void SVGForeignObjectElement::getElementDataOnTransform(QTransform* t, SVGClipPathList* clipPaths, float* opacity)
{
    *t = QTransform(t->m11(), t->m12(), t->m21(), t->m22(), t->dx() + m_x.value_or(0), t->dy() + m_y.value_or(0));
    // The offset is added first, as the last step in this element's inner coordinates: a gathered
    // dx of 5 with x 10 goes on as 15.
    SVGGraphicsElement::getElementDataOnTransform(t, clipPaths, opacity);
}

float SVGForeignObjectElement::rotationOfTransform(const QTransform& t)
{
    // An m11 of 0 with an m12 of 2 gives 90; results lie between -180 and 180.
    return float(std::atan2(t.m12(), t.m11()) * 180.0 / 3.141592653589793);
}
