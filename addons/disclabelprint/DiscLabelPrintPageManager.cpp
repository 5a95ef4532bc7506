/*
 * Limits a disc label page to its printable ring. arrangeLayout decides whether the page gets an
 * overlay, drawPage draws the content, clipped unless the page is being edited, and then the
 * overlay, and overlayTakesPoint asks the same overlay about the pointer.
 */
#include "addons/disclabelprint/DiscLabelPrintPageManager.h"

#include "addons/disclabelprint/DiscLabelPrintDataManager.h"

#include "controls/appearance/GXBasicColors.h"
#include "editor/page/PrintPreview.h"
#include "platform/core/ClassRegistry.h"

#include <QPainter>

LUMENO_REGISTER_CLASS(DiscLabelPrintPageManager, EditPageManagerBase)

QPainterPath DiscLabelPrintPageManager::circlePath(const QSizeF& pageSize, double disc, double diameter)
{
    QPainterPath path;
    if (disc <= 0)
        return path;
    // Points per millimetre, from the width alone: a page 360 points wide with a 120 mm disc has
    // 3, so 116 mm gets a radius of 174.
    const double scale = pageSize.width() / disc;
    const QPointF centre(pageSize.width() / 2, pageSize.height() / 2);
    const double r = diameter * scale / 2;
    path.addEllipse(centre, r, r);
    return path;
}

QPainterPath DiscLabelPrintPageManager::ringPath(const QSizeF& pageSize, double disc, double outer, double inner)
{
    QPainterPath path = circlePath(pageSize, disc, outer);
    path.addPath(circlePath(pageSize, disc, inner));
    // A point in the inner circle lies in both ellipses, an even count, and so falls outside the
    // ring.
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

void DiscLabelPrintPageManager::arrangeLayout()
{
    EditPageManagerBase::arrangeLayout();
    // The layout can be arranged again; without clearing, overlays would pile up and shade twice.
    m_overlayViewList.clear();
    auto* data = dynamic_cast<DiscLabelPrintDataManager*>(dataManager());
    const auto preview = printPreview();
    // The lower bound is included and the printed state is not. The overlay keeps the preview's
    // size as it is now.
    if (data && preview && pageState() >= kStateEditing && pageState() < kStatePrinted)
        m_overlayViewList.append(std::make_shared<DiscLabelPrintOverlayView>(preview->size(), *data));
}

bool DiscLabelPrintPageManager::overlayTakesPoint(const QPointF& pagePoint) const
{
    for (const auto& overlay : m_overlayViewList) {
        if (overlay->hitTest(pagePoint))
            return true;
    }
    return false;
}

void DiscLabelPrintPageManager::drawPage(QPainter& painter, qreal deviceScale)
{
    auto* data = dynamic_cast<DiscLabelPrintDataManager*>(dataManager());
    const auto preview = printPreview();
    if (!data || !preview) {
        EditPageManagerBase::drawPage(painter, deviceScale);
        return;
    }
    const bool editing = pageState() == kStateEditing;
    if (editing) {
        EditPageManagerBase::drawPage(painter, deviceScale);
    } else {
        // Made on the spot, because a printed page has no overlay in the list but needs the clip
        // too.
        const DiscLabelPrintOverlayView ring(preview->size(), *data);
        painter.save();
        // Intersecting keeps any clip the caller has set.
        painter.setClipPath(ring.printArea(), Qt::IntersectClip);
        EditPageManagerBase::drawPage(painter, deviceScale);
        // Lifts the clip before the overlays paint, since what they shade lies outside the ring.
        painter.restore();
    }
    for (const auto& overlay : m_overlayViewList)
        overlay->paint(painter, editing);
}
