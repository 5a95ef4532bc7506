// The page of a disc label: thumbnails, previews and printed pages show only the printable
// ring; the edit page draws everything. Every page but a printed one gets an overlay
// (DiscLabelPrintOverlayView) that shades what does not print and, on the edit page, takes
// the pointer outside the ring.
#pragma once

#include "addons/disclabelprint/DiscLabelPrintOverlayView.h"

#include "editor/page/EditPageManagerBase.h"

#include <QPainterPath>
#include <QSizeF>

#include <memory>

class DiscLabelPrintPageManager : public EditPageManagerBase {
public:
    void arrangeLayout() override;
    void drawPage(QPainter& painter, qreal deviceScale) override;
    bool overlayTakesPoint(const QPointF& pagePoint) const override;
    // The overlays over the page (none on a printed page).
    const QList<std::shared_ptr<DiscLabelPrintOverlayView>>& overlayViewList() const { return m_overlayViewList; }

    // The printable ring of a page of `pageSize` points showing a disc of `disc` mm, with the
    // diameters in mm; odd-even filled.
    static QPainterPath ringPath(const QSizeF& pageSize, double disc, double outer, double inner);
    static QPainterPath circlePath(const QSizeF& pageSize, double disc, double diameter);

private:
    QList<std::shared_ptr<DiscLabelPrintOverlayView>> m_overlayViewList;
};
