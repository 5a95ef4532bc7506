/*
 * Reads the two end points of a linear gradient, fills missing ones from a referenced gradient and
 * draws the ramp between them.
 */
#include "workdocs/svg/SVGLinearGradientElement.h"

#include "workdocs/format/WKXAttributeFormatter.h"

void SVGLinearGradientElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    SVGGradientElement::deserializeAttributeWithName(name, value);
    using F = WKXAttributeFormatter;
    if (name == QLatin1String("x1")) m_x1 = F::coordinateFromString(value);
    else if (name == QLatin1String("y1")) m_y1 = F::coordinateFromString(value);
    else if (name == QLatin1String("x2")) m_x2 = F::coordinateFromString(value);
    else if (name == QLatin1String("y2")) m_y2 = F::coordinateFromString(value);
}

void SVGLinearGradientElement::deriveFrom(SVGGradientElement& other)
{
    // Points come from another linear gradient alone; units, transform and stops are taken from
    // either kind by the base class.
    if (auto* o = dynamic_cast<SVGLinearGradientElement*>(&other)) {
        if (!m_x1) m_x1 = o->m_x1;
        if (!m_y1) m_y1 = o->m_y1;
        if (!m_x2) m_x2 = o->m_x2;
        if (!m_y2) m_y2 = o->m_y2;
    }
    SVGGradientElement::deriveFrom(other);
}

void SVGLinearGradientElement::paintGeometry(platform::CGContext& context, const QRectF& box)
{
    const qreal x1 = m_x1.value_or(0), y1 = m_y1.value_or(0), x2 = m_x2.value_or(0), y2 = m_y2.value_or(0);
    if (gradientUnits() == 2) {
        // The ramp is drawn in a square of side L that is scaled to the box. For a 200 by 100 box
        // L is 200 and the scale is (1, 0.5), so the point (1, 1) becomes (200, 200) and lands at
        // (200, 100) from the box's origin.
        const qreal w = box.width(), h = box.height();
        const qreal L = w >= h ? w : h;
        if (L <= 0)
            return;
        context.translateCTM(box.x(), box.y());
        context.scaleCTM(w / L, h / L);
        context.drawLinearGradient(*ramp(), QPointF(x1 * L, y1 * L), QPointF(x2 * L, y2 * L));
    } else {
        context.drawLinearGradient(*ramp(), QPointF(x1, y1), QPointF(x2, y2));
    }
}
