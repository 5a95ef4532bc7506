/*
 * Reads a gradient's stops and attributes, fills gaps from the gradient it refers to, and paints
 * the result into a shape. Painting takes two steps: setStrokeInContext or setFillInContext stores
 * the box and opacity and builds the ramp, then paintRect uses them through paintGeometry. Box,
 * opacity and ramp are kept in the element, so shapes that share a gradient must each finish both
 * steps before the next one starts.
 */
#include "workdocs/svg/SVGGradientElement.h"

#include "workdocs/format/WKXAttributeFormatter.h"
#include "workdocs/svg/SVGSVGElement.h"
#include "workdocs/svg/SVGStopElement.h"

namespace {
// Depth of the reference chain being followed on this thread, shared by the gradients so that the
// limit holds for the chain as a whole.
thread_local int t_depth = 0;
}

void SVGGradientElement::deserializeXMLElement(const platform::NSXMLElement& source)
{
    SVGElement::deserializeXMLElement(source);
    for (platform::NSXMLElement* child : source.childElements()) {
        if (child->name() != QLatin1String("stop"))
            continue;
        auto stop = std::make_unique<SVGStopElement>();
        stop->initWithXMLElement(*child, ownerElement(), isBackground());
        addChild(std::move(stop));
    }
}

void SVGGradientElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    SVGElement::deserializeAttributeWithName(name, value);
    using F = WKXAttributeFormatter;
    if (name == QLatin1String("gradientUnits"))
        m_units = F::unitFromString(value);
    else if (name == QLatin1String("gradientTransform"))
        m_gradientTransform = F::transformFromString(value);
    else if (name == QLatin1String("spreadMethod"))
        m_spreadMethod = value.toInt();
    else if (name == QLatin1String("xlink:href"))
        m_href = F::hrefFromUri(value.startsWith(QLatin1String("url(")) ? value : F::uriFromHref(value));
}

void SVGGradientElement::copyStopsFrom(const SVGGradientElement& other)
{
    // A gradient with children of its own keeps them; the stops of two gradients are not merged.
    if (!children().empty())
        return;
    for (const auto& c : other.children()) {
        auto* stop = dynamic_cast<const SVGStopElement*>(c.get());
        if (!stop)
            continue;
        auto copy = std::make_unique<SVGStopElement>();
        copy->initWithXMLElement(*stop, ownerElement(), isBackground());
        addChild(std::move(copy));
    }
}

void SVGGradientElement::deriveFrom(SVGGradientElement& other)
{
    if (m_gradientTransform.isIdentity())
        m_gradientTransform = other.m_gradientTransform;
    if (m_units == 0)
        m_units = other.m_units;
    copyStopsFrom(other);
}

void SVGGradientElement::deriveAttributesAndChildren()
{
    // m_deriving breaks loops: if A refers to B and B to A, the call on A reaches B, whose call
    // back on A returns at once; B then takes what A has so far, and A takes from B.
    if (!m_href || !ownerElement() || m_deriving || t_depth >= kMaxDepth)
        return;
    auto* other = dynamic_cast<SVGGradientElement*>(ownerElement()->elementByHref(*m_href));
    if (!other || other == this)
        return;
    m_deriving = true;
    ++t_depth;
    // The referenced gradient completes itself first, so values from further along the chain
    // arrive here too.
    other->deriveAttributesAndChildren();
    --t_depth;
    m_deriving = false;
    deriveFrom(*other);
}

void SVGGradientElement::setupPaintServer()
{
    m_ramp.reset();
    deriveAttributesAndChildren();
    QGradientStops stops;
    for (const auto& c : children()) {
        auto* stop = dynamic_cast<SVGStopElement*>(c.get());
        if (!stop)
            continue;
        QColor color = stop->color().toRgb();
        // A stop opacity of 0.5 under a paint opacity of 0.5 gives alpha 0.25.
        color.setAlphaF(std::clamp(stop->opacity() * opacity(), 0.0f, 1.0f));
        stops.append({ stop->offset(), color });
    }
    if (!stops.isEmpty())
        m_ramp = stops;
}

void SVGGradientElement::setStrokeInContext(platform::CGContext&, float paintOpacity, const QRectF& box)
{
    setOpacity(paintOpacity);
    m_box = box;
    setupPaintServer();
}

void SVGGradientElement::setFillInContext(platform::CGContext&, float paintOpacity, const QRectF& box)
{
    setOpacity(paintOpacity);
    m_box = box;
    setupPaintServer();
}

void SVGGradientElement::paintRect(const QRectF&, platform::CGContext& context, int rule,
                                   const std::optional<QPainterPath>& path)
{
    if (!m_ramp)
        return;
    context.saveGState();
    if (!context.isPathEmpty())
        context.clip(rule == 1);
    if (!m_gradientTransform.isIdentity())
        context.concatCTM(m_gradientTransform);
    paintGeometry(context, m_box);
    context.restoreGState();
    // Outside the saved state, so neither the clip nor the gradient's transform applies to this
    // stroke.
    if (path) {
        context.addPath(*path);
        context.strokePath();
    }
}
