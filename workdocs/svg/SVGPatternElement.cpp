/*
 * Turns a pattern's attributes and children into a tile description that a graphics context can
 * paint with. A fill or stroke request stores the context's transform and the shape's box, then
 * rebuilds the description, first taking missing values and content from the referenced pattern.
 * The description holds a callback into this element, through which the content of a tile is
 * drawn. The stored box is shared by both halves: it sizes the steps between tiles and later
 * scales their content.
 */
#include "workdocs/svg/SVGPatternElement.h"

#include "workdocs/format/WKXAttributeFormatter.h"
#include "workdocs/svg/SVGElementParser.h"
#include "workdocs/svg/SVGSVGElement.h"

namespace {
// Counts the nested derivations on this thread, across all patterns of a chain, so a long chain of
// references cannot recurse without end.
thread_local int t_depth = 0;
}

void SVGPatternElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    SVGContainerElement::deserializeAttributeWithName(name, value);
    using F = WKXAttributeFormatter;
    if (name == QLatin1String("patternUnits")) m_units = F::unitFromString(value);
    else if (name == QLatin1String("patternContentUnits")) m_contentUnits = F::unitFromString(value);
    else if (name == QLatin1String("patternTransform")) m_patternTransform = F::transformFromString(value);
    else if (F::boxAttribute(name, value, &m_x, &m_y, &m_width, &m_height)) {}
    else if (name == QLatin1String("viewBox")) m_viewBox = F::rectFromString(value);
    else if (name == QLatin1String("xlink:href"))
        m_href = F::hrefFromUri(value.startsWith(QLatin1String("url(")) ? value : F::uriFromHref(value));
}

// The referenced pattern derives first, so values from the far end of a chain reach this one
// through each link. If A and B refer to each other, the nested call on A finds m_deriving set and
// returns; B then takes what A holds, and A takes from B. Every paint set-up calls this again,
// which is harmless for values and children already filled in.
void SVGPatternElement::deriveAttributesAndChildren()
{
    if (!m_href || !ownerElement() || m_deriving || t_depth >= kMaxDepth)
        return;
    auto* other = dynamic_cast<SVGPatternElement*>(ownerElement()->elementByHref(*m_href));
    if (!other || other == this)
        return;
    m_deriving = true;
    ++t_depth;
    other->deriveAttributesAndChildren();
    --t_depth;
    m_deriving = false;
    // Identity stands for "not given" here, as 0 does for the two unit fields below.
    if (m_patternTransform.isIdentity())
        m_patternTransform = other->m_patternTransform;
    if (m_units == 0)
        m_units = other->m_units;
    if (m_contentUnits == 0)
        m_contentUnits = other->m_contentUnits;
    if (!m_x) m_x = other->m_x;
    if (!m_y) m_y = other->m_y;
    if (!m_width) m_width = other->m_width;
    if (!m_height) m_height = other->m_height;
    if (m_viewBox.isEmpty())
        m_viewBox = other->m_viewBox;
    // Content is taken only as a whole: a single child of its own keeps all the referenced
    // children out.
    if (children().empty()) {
        for (const auto& c : other->children()) {
            if (!c->isElement())
                continue;
            // Each child is built anew from its XML with this pattern's owner, so the referenced
            // pattern keeps its own children. A child for which the parser gives nothing is
            // skipped.
            if (auto copy = SVGElementParser::elementWithXMLElement(static_cast<const platform::NSXMLElement&>(*c),
                                                                    ownerElement(), isBackground())) {
                copy->calculateBoundingBox();
                addChild(std::move(copy));
            }
        }
    }
}

// Needs m_useTransform and the object box to be set beforehand; both are read here and not passed
// in.
void SVGPatternElement::setupPaintServer()
{
    m_pattern.reset();
    deriveAttributesAndChildren();
    platform::CGPattern p;
    p.bounds = QRectF(m_x.value_or(0), m_y.value_or(0), m_width.value_or(0), m_height.value_or(0));
    // With Qt's multiplication order the pattern's own transform applies first, then that of the
    // context being painted.
    p.matrix = m_patternTransform * m_useTransform;
    const QRectF& box = mObjectBoundingBox();
    if (m_units == 2) {
        // Sizes are fractions of the box in these units: a width of 0.25 on a box 200 wide gives a
        // step of 50.
        p.xStep = m_width.value_or(0) * box.width();
        p.yStep = m_height.value_or(0) * box.height();
    } else {
        p.xStep = m_width.value_or(0);
        p.yStep = m_height.value_or(0);
    }
    // The callback captures this element by pointer, so the element must outlive any use of the
    // pattern.
    p.drawCell = [this](platform::CGContext& context) { drawPattern(context); };
    m_pattern = p;
}

void SVGPatternElement::setFillInContext(platform::CGContext& context, float opacity, const QRectF& box)
{
    // The transform and box must be stored before the set-up reads them. The set-up leaves
    // m_pattern filled, which makes the dereference below valid.
    m_useTransform = context.getCTM();
    setMObjectBoundingBox(box);
    setupPaintServer();
    context.setFillPattern(*m_pattern, opacity);
}

void SVGPatternElement::setStrokeInContext(platform::CGContext& context, float opacity, const QRectF& box)
{
    m_useTransform = context.getCTM();
    setMObjectBoundingBox(box);
    setupPaintServer();
    context.setStrokePattern(*m_pattern, opacity);
}

void SVGPatternElement::drawPattern(platform::CGContext& context)
{
    // A pattern whose content paints with itself draws nothing the second time; nor does a
    // cell beyond the document's expansions.
    const QSize cell = context.deviceSize();
    // The width is widened to 64 bits before multiplying, as a cell of 50000 by 50000 pixels would
    // overflow an int.
    if (m_drawing || !mayExpand(*this, qint64(cell.width()) * cell.height()))
        return;
    m_drawing = true;
    context.saveGState();
    const QRectF& box = mObjectBoundingBox();
    // Content units matter only without a view box; with one, the fit below decides the scale
    // alone.
    if (m_viewBox.isEmpty()) {
        if (m_contentUnits == 2)
            context.scaleCTM(box.width(), box.height());
    } else {
        qreal pw = m_width.value_or(0), ph = m_height.value_or(0);
        if (m_units == 2) {
            pw *= box.width();
            ph *= box.height();
        }
        // A view box that is not empty has positive sides, so neither division is by zero.
        const qreal sx = pw / m_viewBox.width(), sy = ph / m_viewBox.height();
        // The smaller scale serves both axes, and the content is centred along the other one. A
        // 100 by 50 tile with view box 0 0 10 10 has scales 10 and 5: the second branch uses 5, so
        // the content is 50 wide and spans x from 25 to 75.
        if (sy > sx) {
            context.translateCTM(0, ph / 2);
            context.scaleCTM(sx, sx);
            context.translateCTM(-m_viewBox.x(), -(m_viewBox.y() + m_viewBox.height() / 2));
        } else {
            context.translateCTM(pw / 2, 0);
            context.scaleCTM(sy, sy);
            context.translateCTM(-(m_viewBox.x() + m_viewBox.width() / 2), -m_viewBox.y());
        }
    }
    drawChildren(m_viewBox, context, m_entries);
    context.restoreGState();
    m_drawing = false;
}

// Ignores the rectangle and path it is given: the context draws its own current path, so path and
// pattern must be set there first.
void SVGPatternElement::paintRect(const QRectF&, platform::CGContext& context, int rule,
                                  const std::optional<QPainterPath>&)
{
    context.drawPath(rule == 1);
}
