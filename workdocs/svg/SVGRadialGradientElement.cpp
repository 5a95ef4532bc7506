/*
 * Reads the circle and focal point of a radial gradient, fills unset ones from a referenced
 * gradient, and paints the colour ramp in user space or fitted to a shape's box. Values stay
 * optional until painting, so that derivation can tell an unset one from a zero.
 */
#include "workdocs/svg/SVGRadialGradientElement.h"

#include "workdocs/format/WKXAttributeFormatter.h"

void SVGRadialGradientElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    SVGGradientElement::deserializeAttributeWithName(name, value);
    using F = WKXAttributeFormatter;
    if (name == QLatin1String("cx")) m_cx = F::coordinateFromString(value);
    else if (name == QLatin1String("cy")) m_cy = F::coordinateFromString(value);
    else if (name == QLatin1String("fx")) m_fx = F::coordinateFromString(value);
    else if (name == QLatin1String("fy")) m_fy = F::coordinateFromString(value);
    else if (name == QLatin1String("r")) m_r = F::lengthFromString(value);
}

void SVGRadialGradientElement::deriveFrom(SVGGradientElement& other)
{
    // A referenced gradient of another kind has no circle to give, so only the base class's share
    // is taken from it.
    if (auto* o = dynamic_cast<SVGRadialGradientElement*>(&other)) {
        if (!m_cx) m_cx = o->m_cx;
        if (!m_cy) m_cy = o->m_cy;
        if (!m_r) m_r = o->m_r;
        if (!m_fx) m_fx = o->m_fx;
        if (!m_fy) m_fy = o->m_fy;
    }
    SVGGradientElement::deriveFrom(other);
}

void SVGRadialGradientElement::paintGeometry(platform::CGContext& context, const QRectF& box)
{
    const qreal cx = m_cx.value_or(0), cy = m_cy.value_or(0), r = m_r.value_or(0);
    // The focal point falls back to the centre one coordinate at a time, and only here, so an
    // inherited focal value still comes first.
    const qreal fx = m_fx ? *m_fx : cx, fy = m_fy ? *m_fy : cy;
    if (gradientUnits() == 2) {
        const qreal w = box.width(), h = box.height();
        const qreal L = w >= h ? w : h;
        // A box without area paints nothing, which also keeps the divisions below away from zero.
        if (w <= 0 || h <= 0)
            return;
        context.translateCTM(box.x(), box.y());
        // The shorter axis is squeezed so that a circle becomes an ellipse. For a box 100 by 200
        // with centre and radius 0.5, the circle has radius 100 around (50, 100); the shift by 50
        // and the scale of 0.5 put its centre at x 50 and make it 50 wide each way, touching all
        // four sides.
        if (h > w) {
            context.scaleCTM(w / h, 1);
            context.translateCTM((h - w) / 2, 0);
        } else {
            context.scaleCTM(1, h / w);
            context.translateCTM(0, (w - h) / 2);
        }
        context.drawRadialGradient(*ramp(), QPointF(fx * w, fy * h), QPointF(cx * w, cy * h), r * L);
    } else {
        context.drawRadialGradient(*ramp(), QPointF(fx, fy), QPointF(cx, cy), r);
    }
}
