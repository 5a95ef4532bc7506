/*
 * Turns fill and stroke attributes into context settings and draws a shape in three calls:
 * willDrawRect sets stroke, paints and outline, drawRect paints, and didDrawRect leaves the finish
 * to the base class. Measuring comes first, because the paints and willDrawRect use the measured
 * boxes. An unset stroke width counts as 1 and an unset miter limit as 4 both in drawing and in
 * measuring; the two places have to agree.
 */
#include "workdocs/svg/SVGShapesElement.h"

#include "workdocs/format/WKXAttributeFormatter.h"

namespace {
using F = WKXAttributeFormatter;
}

void SVGShapesElement::deserializeXMLElement(const platform::NSXMLElement& source)
{
    SVGGraphicsElement::deserializeXMLElement(source);
    m_fill.setOwnerElement(ownerElement());
    m_stroke.setOwnerElement(ownerElement());
    // Tested after the base class has read the element, so opaque black goes in only where the
    // fill is still inactive.
    if (!m_fill.isActive())
        m_fill.setColor(QColor::fromRgbF(0, 0, 0, 1));
}

void SVGShapesElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    SVGGraphicsElement::deserializeAttributeWithName(name, value);
    if (name == QLatin1String("fill")) m_fill.deserializeAttributeValue(value);
    else if (name == QLatin1String("fill-opacity")) m_fill.deserializeOpacityValue(value);
    else if (name == QLatin1String("fill-rule")) m_fillrule = F::ruleFromString(value);
    else if (name == QLatin1String("stroke")) m_stroke.deserializeAttributeValue(value);
    else if (name == QLatin1String("stroke-opacity")) m_stroke.deserializeOpacityValue(value);
    else if (name == QLatin1String("stroke-width")) m_strokeWidth = F::numberFromString(value);
    else if (name == QLatin1String("stroke-linecap")) m_strokeLineCap = F::strokeLineCapFromString(value);
    else if (name == QLatin1String("stroke-linejoin")) m_strokeLineJoin = F::strokeLineJoinFromString(value);
    else if (name == QLatin1String("stroke-miterlimit")) m_strokeMiterLimit = F::numberFromString(value);
    else if (name == QLatin1String("stroke-dasharray")) {
        QList<float> dashes = F::numberArrayFromString(value);
        // Dashes and gaps come in pairs, so an odd list is repeated once: 5,3,2 becomes
        // 5,3,2,5,3,2. The copy keeps the list from being its own source while it grows.
        if (dashes.size() % 2)
            dashes.append(QList<float>(dashes));
        m_strokeDashArray = dashes;
    } else if (name == QLatin1String("stroke-dashoffset")) {
        m_strokeDashOffset = F::numberFromString(value);
    }
}

void SVGShapesElement::setUpPaints(platform::CGContext& context)
{
    if (m_stroke.isActive()) {
        context.setLineWidth(m_strokeWidth.value_or(1.0f));
        context.setLineCap(m_strokeLineCap == 2 ? Qt::RoundCap : m_strokeLineCap == 3 ? Qt::SquareCap : Qt::FlatCap);
        if (m_strokeLineJoin == 2)
            context.setLineJoin(Qt::RoundJoin);
        else if (m_strokeLineJoin == 3)
            context.setLineJoin(Qt::BevelJoin);
        else {
            // An unset join (0) is drawn as a miter too, and only miters need the limit.
            context.setLineJoin(Qt::SvgMiterJoin);
            context.setMiterLimit(m_strokeMiterLimit.value_or(4.0f));
        }
        if (m_strokeDashArray) {
            std::vector<qreal> lengths(m_strokeDashArray->begin(), m_strokeDashArray->end());
            context.setLineDash(m_strokeDashOffset.value_or(0.0f), lengths);
        }
        m_stroke.setStrokeInContext(context, mObjectBoundingBox());
    } else {
        context.setLineWidth(0);
    }
    m_fill.setFillInContext(context, mObjectBoundingBox());
}

void SVGShapesElement::willDrawRect(const QRectF&, platform::CGContext& context)
{
    SVGGraphicsElement::willDrawRect(mOutlineBoundingBox(), context);
    setUpPaints(context);
    if (m_path)
        context.addPath(*m_path);
}

void SVGShapesElement::drawRect(const QRectF&, platform::CGContext& context, const APPEntryTable* entries)
{
    // The entry table is lent to both paints for this call only, so an early return added here
    // must still remove it.
    m_stroke.setEntryElements(entries);
    m_fill.setEntryElements(entries);
    m_fill.paintRect(mObjectBoundingBox(), context, m_fillrule, m_path);
    m_fill.removeEntryElements();
    m_stroke.removeEntryElements();
}

void SVGShapesElement::didDrawRect(const QRectF& rect, platform::CGContext& context)
{
    SVGGraphicsElement::didDrawRect(rect, context);
}

// Ten segments cost 11 when only filled and 41 when stroked.
qint64 SVGShapesElement::expansionCost() const
{
    // Stroking an outline costs several times filling it.
    return 1 + outlineSegments() * (m_stroke.isActive() ? 4 : 1);
}

void SVGShapesElement::calculateBoundingBox()
{
    float s = 0, m = 1;
    if (m_stroke.isActive()) {
        s = m_strokeWidth.value_or(1.0f);
        if (m_strokeLineJoin == 0 || m_strokeLineJoin == 1)
            m = m_strokeMiterLimit.value_or(4.0f);
    }
    // With width 2, a miter join and no limit, e is 8 and a 10 x 10 box at the origin becomes (-8,
    // -8, 26, 26). Round and bevel joins grow it by 2 on each side.
    const qreal e = qreal(s) * m;
    const QRectF& b = mObjectBoundingBox();
    setMOutlineBoundingBox(QRectF(b.x() - e, b.y() - e, b.width() + 2 * e, b.height() + 2 * e));
}
