/*
 * Builds a rectangle's outline from its position, size and optional corner radii, keeping the path
 * after the first build. Building the path also sets the object box, so measuring goes through it.
 */
#include "workdocs/svg/SVGRectElement.h"

#include "workdocs/format/WKXAttributeFormatter.h"
#include "workdocs/foundation/NSBezierPathExtention.h"

void SVGRectElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    SVGShapesElement::deserializeAttributeWithName(name, value);
    using F = WKXAttributeFormatter;
    if (F::boxAttribute(name, value, &m_x, &m_y, &m_width, &m_height))
        return;
    if (name == QLatin1String("rx")) m_rx = F::lengthFromString(value);
    else if (name == QLatin1String("ry")) m_ry = F::lengthFromString(value);
}

void SVGRectElement::createPath()
{
    // A kept path also skips the box update below, so later changes to the fields would not show
    // in either.
    if (m_path)
        return;
    const QRectF box(m_x.value_or(0), m_y.value_or(0), m_width.value_or(0), m_height.value_or(0));
    setMObjectBoundingBox(box);
    QPainterPath p;
    if (m_rx && m_ry) {
        // With a width of 40, an rx of 30 is held to 20, where the two corners meet.
        const qreal rx = std::min<qreal>(*m_rx, box.width() / 2), ry = std::min<qreal>(*m_ry, box.height() / 2);
        QPainterPath rounded;
        rounded.addRoundedRect(box, rx, ry);
        // When the conversion gives no path, an empty one is kept and not rebuilt.
        p = NSBezierPathExtention::newCGPath(rounded).value_or(QPainterPath());
    } else {
        p.addRect(box);
    }
    m_path = p;
}

void SVGRectElement::calculateBoundingBox()
{
    // Must come first, since it sets the box that belongs to this shape before the base class
    // measures.
    createPath();
    SVGShapesElement::calculateBoundingBox();
}
