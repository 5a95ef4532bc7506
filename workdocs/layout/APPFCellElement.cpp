/*
 * Draws a cell in three steps that share the context: willDrawRect saves the state, opens a layer
 * if needed and lays down the path, drawRect fills it and draws the children on top, and
 * didDrawRect closes what was opened. Each step tests the fields again, so display, fill and
 * opacity must not change between them.
 */
#include "workdocs/layout/APPFCellElement.h"

#include "workdocs/format/WKXAttributeFormatter.h"

void APPFCellElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    APPElement::deserializeAttributeWithName(name, value);
    if (name == QLatin1String("display")) {
        if (value == QLatin1String("hide"))
            m_display = false;
    } else if (name == QLatin1String("fill")) {
        m_fill = WKXAttributeFormatter::colorFromString(value);
    } else if (name == QLatin1String("opacity")) {
        m_opacity = WKXAttributeFormatter::opacityValueFromString(value);
    }
}

void APPFCellElement::serializeAttributes()
{
    std::vector<platform::NSXMLAttribute> attrs;
    if (!m_display)
        attrs.push_back({ QStringLiteral("display"), QStringLiteral("hide") });
    if (m_fill)
        attrs.push_back({ QStringLiteral("fill"), WKXAttributeFormatter::stringFromColor(*m_fill) });
    // Written also at 0: a missing opacity would read back as 1.
    attrs.push_back({ QStringLiteral("opacity"), WKXAttributeFormatter::stringFromNumber(m_opacity) });
    setAttributes(std::move(attrs));
    serializeChildren();
}

void APPFCellElement::willDrawRect(const QRectF& rect, platform::CGContext& context)
{
    if (!m_display)
        return;
    context.saveGState();
    // The alpha is set before the layer opens, so it applies to the finished layer and not to the
    // fill and each child in turn.
    if (m_opacity < 1) {
        context.setAlpha(m_opacity);
        context.beginTransparencyLayer(rect);
    }
    if (m_fill) {
        context.setFillColor(m_fill->toRgb());
        // Only added here; drawRect fills it before the children draw.
        context.addRect(QRectF(0, 0, rect.width(), rect.height()));
    }
}

void APPFCellElement::drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries)
{
    if (!m_display)
        return;
    if (m_fill)
        context.fillPath(false);
    drawChildren(rect, context, entries);
}

void APPFCellElement::didDrawRect(const QRectF&, platform::CGContext& context)
{
    if (!m_display)
        return;
    // The layer has to end before the state it was opened in is restored.
    if (m_opacity < 1)
        context.endTransparencyLayer();
    context.restoreGState();
}
