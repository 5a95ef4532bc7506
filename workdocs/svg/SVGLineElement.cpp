/*
 * Reads a line's two end points and turns them into an outline, which is built once and then kept.
 */
#include "workdocs/svg/SVGLineElement.h"

#include "workdocs/format/WKXAttributeFormatter.h"

void SVGLineElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    SVGShapesElement::deserializeAttributeWithName(name, value);
    using F = WKXAttributeFormatter;
    if (name == QLatin1String("x1")) m_x1 = F::coordinateFromString(value);
    else if (name == QLatin1String("y1")) m_y1 = F::coordinateFromString(value);
    else if (name == QLatin1String("x2")) m_x2 = F::coordinateFromString(value);
    else if (name == QLatin1String("y2")) m_y2 = F::coordinateFromString(value);
}

void SVGLineElement::createPath()
{
    if (m_path)
        return;
    QPainterPath p;
    // A coordinate without a value counts as 0.
    p.moveTo(m_x1.value_or(0), m_y1.value_or(0));
    p.lineTo(m_x2.value_or(0), m_y2.value_or(0));
    m_path = p;
}

void SVGLineElement::calculateBoundingBox()
{
    createPath();
    // createPath has filled m_path by now, so it can be dereferenced; a horizontal line gives a
    // box of height 0.
    setMObjectBoundingBox(m_path->controlPointRect());
    SVGShapesElement::calculateBoundingBox();
}
