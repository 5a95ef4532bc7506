/*
 * Limits drawing to the shapes of the clip's children. A single child sets its path as the clip
 * directly, while several children are painted into a mask so that their areas add up.
 * willDrawRect and didDrawRect must be called in pairs: the first pushes one entry on m_open for
 * each call, and the second pops it and closes the child if there is one.
 * getElementDataOnTransform is a separate way out that hands over the children's paths as data and
 * leaves the context alone.
 */
#include "workdocs/svg/SVGClipPathElement.h"

#include "workdocs/format/WKXAttributeFormatter.h"
#include "workdocs/svg/SVGGraphicsElement.h"

#include <algorithm>
#include <cmath>

void SVGClipPathElement::deserializeAttributeWithName(const QString& name, const QString& value)
{
    SVGContainerElement::deserializeAttributeWithName(name, value);
    if (name == QLatin1String("clipPathUnits"))
        m_units = WKXAttributeFormatter::unitFromString(value);
}

// Only units 2 scale by the bounding box; a zero side would collapse the clip and make the 1 /
// width or 1 / height in willDrawRect a division by zero.
bool SVGClipPathElement::boxUsable() const
{
    const QRectF& b = mObjectBoundingBox();
    return m_units != 2 || (b.width() != 0 && b.height() != 0);
}

void SVGClipPathElement::willDrawRect(const QRectF& rect, platform::CGContext& context)
{
    const std::vector<SVGElement*> kids = [&] {
        std::vector<SVGElement*> out;
        for (const auto& c : children())
            if (auto* e = dynamic_cast<SVGElement*>(c.get()))
                out.push_back(e);
        return out;
    }();
    // Reached again from inside its own children: no further clip.
    if (m_busy || kids.empty()) {
        // Null marks a call with no child to close, which keeps the stack in step with
        // didDrawRect.
        m_open.push_back(nullptr);
        return;
    }
    // A clip of several children paints a mask over the device area it covers.
    const QRect device = kids.size() >= 2 ? context.deviceRectForUserRect(rect) : QRect();
    // A single child needs no mask and is counted with 0 pixels.
    const qint64 maskPixels = device.isEmpty() ? 0 : std::min<qint64>(qint64(device.width()) * device.height(), kMaxMaskPixels);
    if (!boxUsable() || !mayExpand(*this, maskPixels)) {
        // A box without area, or a clip beyond the document's expansions, shows nothing of
        // the element.
        context.clipToRect(QRectF());
        m_open.push_back(nullptr);
        return;
    }
    // Set while the children draw, so a child that leads back to this clip takes the early exit
    // above instead of recursing without end.
    m_busy = true;
    if (kids.size() >= 2) {
        applyMask(rect, context);
        m_open.push_back(nullptr);
        m_busy = false;
        return;
    }
    SVGElement* child = kids.front();
    const QRectF& b = mObjectBoundingBox();
    if (m_units == 2) {
        context.translateCTM(b.x(), b.y());
        context.scaleCTM(b.width(), b.height());
    }
    child->willDrawRect(rect, context);
    if (!context.isPathEmpty()) {
        auto* g = dynamic_cast<SVGGraphicsElement*>(child);
        context.clip(g && g->cliprule() == 1);
    }
    // The box mapping is taken back by hand, in reverse order. Restoring a saved graphics state
    // would also drop the clip just set.
    if (m_units == 2) {
        context.scaleCTM(1 / b.width(), 1 / b.height());
        context.translateCTM(-b.x(), -b.y());
    }
    m_open.push_back(child);
    m_busy = false;
}

void SVGClipPathElement::didDrawRect(const QRectF& rect, platform::CGContext& context)
{
    if (m_open.empty())
        return;
    SVGElement* child = m_open.back();
    m_open.pop_back();
    if (child)
        child->didDrawRect(rect, context);
}

// Paints the children's shapes white on black and uses the picture as the clip, so overlapping
// shapes simply merge. An empty device area clips everything away.
void SVGClipPathElement::applyMask(const QRectF& rect, platform::CGContext& context)
{
    const QRect device = context.deviceRectForUserRect(rect);
    if (device.isEmpty()) {
        context.clipToRect(QRectF());
        return;
    }
    // One mask pixel per device pixel, unless that is too large.
    const qint64 area = qint64(device.width()) * device.height();
    // The root is needed because the limit is on area: four times too many pixels give a scale of
    // 0.5 for each side.
    const qreal scale = area > kMaxMaskPixels ? std::sqrt(double(kMaxMaskPixels) / double(area)) : 1.0;
    const QSize size(std::max(1, int(device.width() * scale)), std::max(1, int(device.height() * scale)));
    QImage mask(size, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::black);
    {
        platform::CGContext maskContext(&mask);
        // Qt applies the left matrix first: user space to device, then the area's corner to (0,
        // 0), then the reduction.
        maskContext.concatCTM(context.getCTM() * QTransform::fromTranslate(-device.x(), -device.y())
                              * QTransform::fromScale(scale, scale));
        const QRectF& b = mObjectBoundingBox();
        if (m_units == 2) {
            maskContext.translateCTM(b.x(), b.y());
            maskContext.scaleCTM(b.width(), b.height());
        }
        for (const auto& c : children()) {
            auto* e = dynamic_cast<SVGElement*>(c.get());
            if (!e)
                continue;
            e->willDrawRect(rect, maskContext);
            if (!maskContext.isPathEmpty()) {
                maskContext.setFillColor(Qt::white);
                auto* g = dynamic_cast<SVGGraphicsElement*>(e);
                maskContext.fillPath(g && g->cliprule() == 1);
            }
            // Each child is closed before the next one starts, so its state does not reach its
            // neighbours.
            e->didDrawRect(rect, maskContext);
        }
    }
    if (scale != 1.0)
        mask = mask.scaled(device.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    context.clipToDeviceMask(device, mask);
}

// Adds one list, with an entry for each child element, at the front of clipPaths. A child without
// a path still gets an entry, with its path left unset.
void SVGClipPathElement::getElementDataOnTransform(QTransform* t, SVGClipPathList* clipPaths, float*)
{
    std::vector<SVGClipPathEntry> list;
    const QRectF& b = mObjectBoundingBox();
    for (const auto& c : children()) {
        auto* g = dynamic_cast<SVGGraphicsElement*>(c.get());
        auto* e = dynamic_cast<SVGElement*>(c.get());
        if (!e)
            continue;
        QTransform m = t->inverted();
        // Applied from left to right: with the box at (10, 20), 200 by 100, the point (0.5, 0.5)
        // goes to (110, 70) and then through the inverse of t. The child's own transform is put in
        // front of this, so it acts first.
        if (m_units == 2)
            m = QTransform::fromScale(b.width(), b.height()) * QTransform::fromTranslate(b.x(), b.y()) * m;
        if (!e->transform().isIdentity())
            m = e->transform() * m;
        SVGClipPathEntry entry;
        if (g && g->path())
            entry.clipPath.setPath(m.map(*g->path()));
        entry.rule = g ? g->cliprule() : 0;
        list.push_back(std::move(entry));
    }
    clipPaths->insert(clipPaths->begin(), std::move(list));
}
