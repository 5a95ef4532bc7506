/*
 * A figure reads its position and source expression, resolves an entry name during measuring, and
 * uses both when drawing. The will and did steps bracket the drawing with a saved graphics state,
 * so they must be called in pairs. Drawing prefers the live entry in the table and evaluates the
 * expression again only when that gives nothing.
 */
#include "workdocs/layout/WKXFigureElement.h"

#include "platform/xml/XPath.h"
#include "workdocs/format/WKXAttributeFormatter.h"
#include "workdocs/layout/APPEntryElement.h"

namespace {

// Counts the figures being drawn on this thread, over all instances. The flag in each figure stops
// it from re-entering itself; this count bounds chains of different figures.
thread_local int t_nesting = 0;

} // namespace

WKXFigureElement::WKXFigureElement() = default;

std::unique_ptr<WKXFigureElement> WKXFigureElement::newWithXMLElement(const platform::NSXMLElement& source,
                                                                      bool isBackground)
{
    auto figure = std::make_unique<WKXFigureElement>();
    figure->m_isBackground = isBackground;
    figure->deserializeXMLElement(source);
    figure->setAttributes(source.attributes());
    figure->setName(source.name());
    return figure;
}

void WKXFigureElement::deserializeXMLElement(const platform::NSXMLElement& source)
{
    for (const auto& a : source.attributes())
        deserializeAttributeWithName(a.name, a.value);
}

void WKXFigureElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    if (name == QLatin1String("x"))
        m_x = WKXAttributeFormatter::coordinateFromString(value);
    else if (name == QLatin1String("y"))
        m_y = WKXAttributeFormatter::coordinateFromString(value);
    else if (name == QLatin1String("src"))
        m_src = value;
}

void WKXFigureElement::serializeAttributes()
{
    std::vector<platform::NSXMLAttribute> attrs;
    if (m_x)
        attrs.push_back({ QStringLiteral("x"), WKXAttributeFormatter::stringFromNumber(*m_x) });
    if (m_y)
        attrs.push_back({ QStringLiteral("y"), WKXAttributeFormatter::stringFromNumber(*m_y) });
    if (m_src)
        attrs.push_back({ QStringLiteral("src"), *m_src });
    setAttributes(std::move(attrs));
}

std::vector<platform::NSXMLNode*> WKXFigureElement::selectedNodes() const
{
    if (!m_src)
        return {};
    return platform::XPath::nodesForXPath(this, *m_src, kExpressionBudget);
}

// Only the first selected node counts. If nothing is selected the earlier name stays, but a first
// node without a name attribute clears it.
void WKXFigureElement::calculateBoundingBox()
{
    const auto nodes = selectedNodes();
    if (nodes.empty())
        return;
    const platform::NSXMLNode* first = nodes.front();
    if (first->isElement() && static_cast<const platform::NSXMLElement*>(first)->hasAttribute(QStringLiteral("name")))
        m_entryName = static_cast<const platform::NSXMLElement*>(first)->attribute(QStringLiteral("name"));
    else
        m_entryName.reset();
}

void WKXFigureElement::willDrawRect(const QRectF&, platform::CGContext& context)
{
    context.saveGState();
    // A missing coordinate moves the origin by 0 on that axis.
    context.translateCTM(m_x.value_or(0), m_y.value_or(0));
}

void WKXFigureElement::drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries)
{
    // This must precede the flag and the counter, so a refused call leaves both untouched. With a
    // limit of 8, counts 0 to 7 draw and a ninth level does not.
    if (!m_src || m_drawing || t_nesting >= kMaxNesting)
        return;
    m_drawing = true;
    ++t_nesting;
    bool drawn = false;
    // Background figures skip the table and go by their expression. An entry found here gets only
    // its draw step, without will and did.
    if (!m_isBackground && entries && m_entryName) {
        if (APPEntryElement* entry = entries->value(*m_entryName)) {
            entry->drawRect(rect, context, entries);
            drawn = true;
        }
    }
    // Selected nodes that are not drawable are passed over; the others get all three steps.
    if (!drawn)
        for (platform::NSXMLNode* node : selectedNodes())
            if (auto* d = dynamic_cast<WKXDrawable*>(node))
                d->drawWhole(rect, context, entries);
    --t_nesting;
    m_drawing = false;
}

void WKXFigureElement::didDrawRect(const QRectF&, platform::CGContext& context)
{
    context.restoreGState();
}
