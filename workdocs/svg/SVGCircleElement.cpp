/*
 * Reads a circle's centre and radius from its attributes and turns them into a path, built once on
 * first need and then used for the bounding box.
 */
#include "workdocs/svg/SVGCircleElement.h"

#include "platform/graphics/CGPathArc.h"
#include "workdocs/format/WKXAttributeFormatter.h"

void SVGCircleElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    SVGShapesElement::deserializeAttributeWithName(name, value);
    using F = WKXAttributeFormatter;
    if (name == QLatin1String("cx")) m_cx = F::coordinateFromString(value);
    else if (name == QLatin1String("cy")) m_cy = F::coordinateFromString(value);
    else if (name == QLatin1String("r")) m_r = F::lengthFromString(value);
}

void SVGCircleElement::createPath()
{
    // The path is kept once built, so attributes read later would not change it.
    if (m_path)
        return;
    QPainterPath p;
    platform::CGPathArc::addArc(&p, QTransform(), QPointF(m_cx.value_or(0), m_cy.value_or(0)), m_r.value_or(0), 0,
                                6.2831855f, false);
    m_path = p;
}

void SVGCircleElement::calculateBoundingBox()
{
    // The path must exist before it is dereferenced on the next line.
    createPath();
    setMObjectBoundingBox(m_path->controlPointRect());
    SVGShapesElement::calculateBoundingBox();
}
