/*
 * Builds an ellipse's outline once from its centre and radii, and measures from that outline.
 */
#include "workdocs/svg/SVGEllipseElement.h"

#include "workdocs/format/WKXAttributeFormatter.h"

void SVGEllipseElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    SVGShapesElement::deserializeAttributeWithName(name, value);
    using F = WKXAttributeFormatter;
    if (name == QLatin1String("cx")) m_cx = F::coordinateFromString(value);
    else if (name == QLatin1String("cy")) m_cy = F::coordinateFromString(value);
    else if (name == QLatin1String("rx")) m_rx = F::lengthFromString(value);
    else if (name == QLatin1String("ry")) m_ry = F::lengthFromString(value);
}

void SVGEllipseElement::createPath()
{
    // The first outline is kept, so attributes read after it no longer change the shape.
    if (m_path)
        return;
    const float rx = m_rx.value_or(0), ry = m_ry.value_or(0);
    // With cx 10 and rx 4 the box starts at x 6 and is 8 wide; values without a number count as 0.
    const QRectF box(m_cx.value_or(0) - rx, m_cy.value_or(0) - ry, 2 * rx, 2 * ry);
    setMObjectBoundingBox(box);
    QPainterPath p;
    p.addEllipse(box);
    m_path = p;
}

void SVGEllipseElement::calculateBoundingBox()
{
    createPath();
    SVGShapesElement::calculateBoundingBox();
}
