/*
 * Draws, measures and gives the outline of another element in place of its own. willDrawRect
 * decides whether the target may be drawn and records the answer in m_passes; drawRect and
 * didDrawRect follow that record, so each willDrawRect needs its matching didDrawRect. m_busy
 * stops an element from re-entering itself, and a depth counter bounds chains of references.
 */
#include "workdocs/svg/SVGUseElement.h"

#include "workdocs/format/WKXAttributeFormatter.h"
#include "workdocs/svg/SVGGElement.h"
#include "workdocs/svg/SVGSVGElement.h"

namespace {

// Shared by all use elements of a thread, and raised while one draws, measures or looks up a path
// through its target. Each increment needs its decrement, or later references are refused.
thread_local int t_depth = 0;
const std::optional<QPainterPath> kNoPath;

} // namespace

void SVGUseElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    SVGGraphicsElement::deserializeAttributeWithName(name, value);
    using F = WKXAttributeFormatter;
    if (F::boxAttribute(name, value, &m_x, &m_y, &m_width, &m_height))
        return;
    // A bare "#a" is wrapped first because hrefFromUri finds nothing in a reference without
    // "url(".
    if (name == QLatin1String("xlink:href"))
        m_href = F::hrefFromUri(value.startsWith(QLatin1String("url(")) ? value : F::uriFromHref(value));
}

SVGElement* SVGUseElement::referenced() const
{
    if (!m_href || !ownerElement())
        return nullptr;
    SVGElement* e = ownerElement()->elementByHref(*m_href);
    // Catches only a direct reference to itself; longer loops end at m_busy or the depth limit.
    return e == this ? nullptr : e;
}

qint64 SVGUseElement::devicePixels(const SVGElement& target, const platform::CGContext& context) const
{
    // The part of the target's outline the device shows, where it will be drawn.
    const QRectF user = target.transform().mapRect(target.mOutlineBoundingBox()).translated(m_x.value_or(0), m_y.value_or(0));
    const QRect device = context.deviceRectForUserRect(user);
    // Widened before multiplying: 50000 x 50000 pixels would overflow an int.
    return device.isEmpty() ? 0 : qint64(device.width()) * device.height();
}

void SVGUseElement::willDrawRect(const QRectF& rect, platform::CGContext& context)
{
    SVGGraphicsElement::willDrawRect(rect, context);
    if (opacity() < 1)
        context.beginTransparencyLayer(SVGGElement::layerBounds(mOutlineBoundingBox(), mObjectBoundingBox(), rect));
    SVGElement* target = (m_busy || t_depth >= kMaxDepth) ? nullptr : referenced();
    // Asked before the context is moved, because devicePixels adds (x, y) itself.
    if (target && !mayExpand(*target, devicePixels(*target, context)))
        target = nullptr;
    // A refused pass is recorded as null. When a loop re-enters this element, the inner
    // didDrawRect pops that null and leaves m_busy and the depth to the outer pass.
    m_passes.push_back(target);
    if (!target)
        return;
    m_busy = true;
    ++t_depth;
    context.translateCTM(m_x.value_or(0), m_y.value_or(0));
    target->willDrawRect(rect, context);
}

void SVGUseElement::drawRect(const QRectF& rect, platform::CGContext& context, const APPEntryTable* entries)
{
    if (!m_passes.empty() && m_passes.back())
        m_passes.back()->drawRect(rect, context, entries);
}

void SVGUseElement::didDrawRect(const QRectF& rect, platform::CGContext& context)
{
    SVGElement* target = m_passes.empty() ? nullptr : m_passes.back();
    if (!m_passes.empty())
        m_passes.pop_back();
    if (target) {
        target->didDrawRect(rect, context);
        m_busy = false;
        --t_depth;
    }
    // The layer was opened before the target was chosen, so it is closed for refused passes too.
    if (opacity() < 1)
        context.endTransparencyLayer();
    SVGGraphicsElement::didDrawRect(rect, context);
}

void SVGUseElement::calculateBoundingBox()
{
    if (m_busy || t_depth >= kMaxDepth)
        return;
    SVGElement* target = referenced();
    if (!target || !mayExpand(*target))
        return;
    m_busy = true;
    ++t_depth;
    target->calculateBoundingBox();
    --t_depth;
    m_busy = false;
    const QPointF offset(m_x.value_or(0), m_y.value_or(0));
    // The target's own transform applies first: a 10 x 10 box scaled by 2 and used at x = 5
    // becomes (5, 0, 20, 20).
    setMObjectBoundingBox(target->transform().mapRect(target->mObjectBoundingBox()).translated(offset));
    setMOutlineBoundingBox(target->transform().mapRect(target->mOutlineBoundingBox()).translated(offset));
}

const std::optional<QPainterPath>& SVGUseElement::path() const
{
    if (t_depth >= kMaxDepth)
        return kNoPath;
    auto* g = dynamic_cast<SVGGraphicsElement*>(referenced());
    if (!g)
        return kNoPath;
    ++t_depth;
    const std::optional<QPainterPath>& p = g->path();
    --t_depth;
    return p;
}
