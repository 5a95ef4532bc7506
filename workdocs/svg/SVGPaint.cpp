/*
 * Paints a shape with a plain colour or hands the work to the paint server its reference names.
 * Each call looks the server up again through the owner, so no pointer to it is kept here.
 * setStrokeInContext or setFillInContext prepares the context and paintRect then paints; both take
 * the same branch as long as the reference resolves the same way.
 */
#include "workdocs/svg/SVGPaint.h"

#include "workdocs/format/WKXAttributeFormatter.h"
#include "workdocs/svg/SVGGradientElement.h"
#include "workdocs/svg/SVGPaintServer.h"
#include "workdocs/svg/SVGSVGElement.h"

void SVGPaint::deserializeAttributeValue(const QString& text)
{
    if (const auto href = WKXAttributeFormatter::hrefFromUri(text)) {
        m_href = href;
        return;
    }
    m_none = text == QLatin1String("none");
    SVGColor::deserializeAttributeValue(text);
}

SVGPaintServer* SVGPaint::server() const
{
    // Null also when the reference names no element or one that is not a paint server; the
    // painting calls then fall back to the plain colour.
    if (!m_href || !m_owner)
        return nullptr;
    return dynamic_cast<SVGPaintServer*>(m_owner->elementByHref(*m_href));
}

QColor SVGPaint::plainColor() const
{
    QColor c = color() ? color()->toRgb() : QColor(Qt::black);
    // "none" is transparent whatever the opacity says.
    const float alpha = m_none ? 0.0f : opacity();
    c.setAlphaF(std::clamp(alpha, 0.0f, 1.0f));
    return c;
}

bool SVGPaint::isOpaqueColor() const
{
    // The alpha is compared in 8 bits, so an opacity of 0.999 still counts as full.
    return !server() && plainColor().alpha() == 255;
}

bool SVGPaint::isColorOrGradient() const
{
    SVGPaintServer* s = server();
    // A reference that does not resolve counts as a colour, as it is painted with one.
    return !s || dynamic_cast<SVGGradientElement*>(s);
}

void SVGPaint::setStrokeInContext(platform::CGContext& context, const QRectF& box)
{
    if (SVGPaintServer* s = server())
        s->setStrokeInContext(context, opacity(), box);
    else
        context.setStrokeColor(plainColor());
}

void SVGPaint::setFillInContext(platform::CGContext& context, const QRectF& box)
{
    if (SVGPaintServer* s = server())
        s->setFillInContext(context, opacity(), box);
    else
        context.setFillColor(plainColor());
}

void SVGPaint::setEntryElements(const APPEntryTable* entries)
{
    if (SVGPaintServer* s = server())
        s->setEntryElements(entries);
}

void SVGPaint::removeEntryElements()
{
    if (SVGPaintServer* s = server())
        s->removeEntryElements();
}

void SVGPaint::paintRect(const QRectF& rect, platform::CGContext& context, int rule,
                         const std::optional<QPainterPath>& path)
{
    if (SVGPaintServer* s = server())
        s->paintRect(rect, context, rule, path);
    else
        context.drawPath(rule == 1);
}
