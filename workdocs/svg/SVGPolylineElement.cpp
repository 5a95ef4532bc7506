/*
 * Collects points from text and joins them into a path that is built once and kept; the closing
 * hook lets a subclass reuse it all for a closed shape.
 */
#include "workdocs/svg/SVGPolylineElement.h"

#include "workdocs/foundation/NSScanner.h"

void SVGPolylineElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    SVGShapesElement::deserializeAttributeWithName(name, value);
    if (name == QLatin1String("points"))
        parseFromString(value);
}

void SVGPolylineElement::parseFromString(const QString& text)
{
    NSScanner scanner(text);
    // Reading stops at the first incomplete pair but keeps earlier points: "10 20 30" yields only
    // (10, 20).
    while (!scanner.isAtEnd()) {
        SVGPoint p;
        if (!scanner.parseCGFloat(&p.x) || !scanner.parseCGFloat(&p.y))
            break;
        m_points.push_back(p);
    }
}

void SVGPolylineElement::createPath()
{
    if (m_path)
        return;
    QPainterPath p;
    for (size_t i = 0; i < m_points.size(); ++i) {
        if (i == 0)
            p.moveTo(m_points[i].x, m_points[i].y);
        else
            p.lineTo(m_points[i].x, m_points[i].y);
    }
    if (closes())
        p.closeSubpath();
    m_path = p;
}

void SVGPolylineElement::calculateBoundingBox()
{
    // Without points, neither the box nor the base class's measuring is touched.
    if (m_points.empty())
        return;
    createPath();
    setMObjectBoundingBox(m_path->controlPointRect());
    SVGShapesElement::calculateBoundingBox();
}
