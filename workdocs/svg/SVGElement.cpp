#include "workdocs/svg/SVGElement.h"

#include "workdocs/format/WKXAttributeFormatter.h"
#include "workdocs/svg/SVGClipPathElement.h"
#include "workdocs/svg/SVGDefsElement.h"
#include "workdocs/svg/SVGElementParser.h"
#include "workdocs/svg/SVGGElement.h"
#include "workdocs/svg/SVGGradientElement.h"
#include "workdocs/svg/SVGRectElement.h"
#include "workdocs/svg/SVGSVGElement.h"
#include "workdocs/svg/SVGStopElement.h"
#include "workdocs/svg/SVGTextElement.h"

#include <algorithm>

namespace {

// Whether drawing the node only paints: no expansions spent, no entries or text drawn, so
// that leaving it out where it is painted over changes nothing but the time.
bool onlyPaints(const platform::NSXMLNode& node)
{
    if (!dynamic_cast<const WKXDrawable*>(&node) || dynamic_cast<const SVGClipPathElement*>(&node)
        || dynamic_cast<const SVGDefsElement*>(&node) || dynamic_cast<const SVGGradientElement*>(&node)
        || dynamic_cast<const SVGStopElement*>(&node))
        return true; // drawn as nothing, or passed by
    if (auto* g = dynamic_cast<const SVGGElement*>(&node)) {
        if (g->clippath())
            return false;
        for (const auto& c : g->children())
            if (!onlyPaints(*c))
                return false;
        return true;
    }
    auto* shape = const_cast<SVGShapesElement*>(dynamic_cast<const SVGShapesElement*>(&node));
    return shape && !dynamic_cast<SVGTextElement*>(shape) && !shape->clippath() && shape->fill().isColorOrGradient()
           && shape->stroke().isColorOrGradient();
}

// Whether the first thing the element draws is an opaque colour over all of `reach`, the
// pixels the context can reach, hiding whatever its parent drew before it. `m` maps the
// parent's user space into the context's.
bool hidesAllBefore(SVGElement& e, const QTransform& m, const platform::CGContext& context, const QRect& reach)
{
    if (e.clippath() || e.opacity() < 1)
        return false;
    if (auto* rect = dynamic_cast<SVGRectElement*>(&e)) {
        if (!rect->path() || rect->path()->elementCount() != 5 || context.alpha() < 1)
            return false;
        // Only a rectangle that stays one on the device, and covers whole pixels.
        const QTransform device = e.transform() * m * context.getCTM();
        return device.type() <= QTransform::TxScale && device.mapRect(rect->path()->boundingRect()).contains(QRectF(reach))
               && rect->fill().isOpaqueColor();
    }
    if (!dynamic_cast<SVGGElement*>(&e))
        return false;
    const QTransform t = e.transform() * m;
    for (const auto& c : e.children()) {
        if (dynamic_cast<SVGClipPathElement*>(c.get()) || dynamic_cast<SVGDefsElement*>(c.get())
            || dynamic_cast<SVGGradientElement*>(c.get()))
            continue;
        auto* child = dynamic_cast<SVGElement*>(c.get());
        return child && hidesAllBefore(*child, t, context, reach);
    }
    return false;
}

} // namespace

void SVGElement::initWithXMLElement(const platform::NSXMLElement& source, SVGSVGElement* owner, bool isBackground)
{
    m_owner = owner;
    m_isBackground = isBackground;
    deserializeXMLElement(source);
    setAttributes(source.attributes());
    setName(source.name());
}

void SVGElement::deserializeXMLElement(const platform::NSXMLElement& source)
{
    for (const auto& a : source.attributes())
        deserializeAttributeWithName(a.name, a.value);
    if (!buildsChildren())
        return;
    for (const auto& c : source.children()) {
        if (!c->isElement())
            continue;
        if (auto child = SVGElementParser::elementWithXMLElement(static_cast<const platform::NSXMLElement&>(*c), m_owner,
                                                                 m_isBackground))
            addChild(std::move(child));
    }
}

void SVGElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    if (name == QLatin1String("id")) {
        m_elementId = value;
        if (m_owner && m_owner != this)
            m_owner->setElementById(this, value);
    } else if (name == QLatin1String("style")) {
        parseStyle(value);
    } else if (name == QLatin1String("transform")) {
        m_transform = WKXAttributeFormatter::transformFromString(value);
    } else if (name == QLatin1String("opacity")) {
        m_opacity = WKXAttributeFormatter::opacityValueFromString(value);
    } else if (m_handlesClipPath && name == QLatin1String("clip-path")) {
        m_clippath = WKXAttributeFormatter::hrefFromUri(value);
    }
}

void SVGElement::parseStyle(const QString& value)
{
    // A "style" property inside a style is not expanded again.
    if (m_inStyle)
        return;
    QString text = value;
    if (text.startsWith(u'&') && text.endsWith(u';') && text.size() >= 2)
        text = m_owner ? m_owner->entityByName(text.mid(1, text.size() - 2)) : QString();
    m_inStyle = true;
    // Names run to the colon as written (a blank before it stays part of the name); the
    // values to the semicolon or the end; an empty name or value ends the parse.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (true) {
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n)
            break;
        qsizetype colon = text.indexOf(u':', i);
        if (colon < 0)
            colon = n;
        if (colon == i)
            break;
        const QString name = text.mid(i, colon - i);
        i = colon < n ? colon + 1 : n;
        while (i < n && text[i].isSpace())
            ++i;
        qsizetype semicolon = text.indexOf(u';', i);
        if (semicolon < 0)
            semicolon = n;
        if (semicolon == i)
            break;
        const QString v = text.mid(i, semicolon - i);
        i = semicolon < n ? semicolon + 1 : n;
        deserializeAttributeWithName(name, v);
    }
    m_inStyle = false;
}

SVGElement* SVGElement::parentSVGElement() const
{
    return dynamic_cast<SVGElement*>(parent());
}

void SVGElement::willDrawRect(const QRectF&, platform::CGContext& context)
{
    context.saveGState();
    if (!m_transform.isIdentity())
        context.concatCTM(m_transform);
    if (m_opacity < 1)
        context.setAlpha(m_opacity);
}

void SVGElement::drawRect(const QRectF&, platform::CGContext&, const APPEntryTable*)
{
}

void SVGElement::didDrawRect(const QRectF&, platform::CGContext& context)
{
    context.restoreGState();
}

void SVGElement::getElementDataOnTransform(QTransform*, SVGClipPathList*, float*)
{
}

SVGElement* SVGElement::resolvedClipPath() const
{
    if (!m_clippath || !m_owner)
        return nullptr;
    SVGElement* clip = m_owner->elementByHref(*m_clippath);
    return clip == this ? nullptr : clip;
}

bool SVGElement::mayExpand(const platform::NSXMLElement& target, qint64 devicePixels) const
{
    return !m_owner || m_owner->spendExpansion(target, devicePixels);
}

void SVGElement::applyClipPath(platform::CGContext& context)
{
    if (SVGElement* clip = resolvedClipPath()) {
        clip->setMObjectBoundingBox(m_objectBox);
        clip->willDrawRect(m_outlineBox, context);
    }
}

void SVGElement::undoClipPath(const QRectF& rect, platform::CGContext& context)
{
    if (SVGElement* clip = resolvedClipPath())
        clip->didDrawRect(rect, context);
}

void SVGElement::walkUp(QTransform* transform, SVGClipPathList* clipPaths, float* opacity)
{
    if (SVGElement* clip = resolvedClipPath()) {
        clip->setMObjectBoundingBox(m_objectBox);
        clip->getElementDataOnTransform(transform, clipPaths, opacity);
    }
    if (!m_transform.isIdentity())
        *transform = *transform * m_transform;
    *opacity *= m_opacity;
    if (SVGElement* p = parentSVGElement())
        p->getElementDataOnTransform(transform, clipPaths, opacity);
}

void SVGElement::drawChildren(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries)
{
    // What the last child that paints over all lies below is not drawn (backgrounds laid
    // over others).
    const auto& kids = children();
    const QRect reach = context.reachableDeviceRect();
    size_t first = 0;
    for (size_t i = reach.isEmpty() ? 0 : kids.size(); i-- > 1;) {
        auto* e = dynamic_cast<SVGElement*>(kids[i].get());
        if (e && hidesAllBefore(*e, QTransform(), context, reach)) {
            if (std::all_of(kids.begin(), kids.begin() + qsizetype(i), [](const auto& c) { return onlyPaints(*c); }))
                first = i;
            break;
        }
    }
    for (size_t i = first; i < kids.size(); ++i) {
        const auto& c = kids[i];
        // A clip path outside definitions clips only what names it.
        if (dynamic_cast<SVGClipPathElement*>(c.get()))
            continue;
        if (auto* d = dynamic_cast<WKXDrawable*>(c.get()))
            d->drawWhole(rect, context, entries);
    }
}
