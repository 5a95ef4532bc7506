/*
 * Builds the disc, hole and ring as painter paths in page points, then shades their differences or
 * tests a point against the ring. The geometry comes from the page manager's static functions and
 * the millimetres from the data manager.
 */
#include "addons/disclabelprint/DiscLabelPrintOverlayView.h"

#include "addons/disclabelprint/DiscLabelPrintDataManager.h"
#include "addons/disclabelprint/DiscLabelPrintPageManager.h"

#include "controls/appearance/GXBasicColors.h"

#include <QPainter>

// Keeps a reference to the data manager, which must outlive the overlay.
DiscLabelPrintOverlayView::DiscLabelPrintOverlayView(const QSizeF& pageSize, DiscLabelPrintDataManager& data)
    : m_size(pageSize)
    , m_data(data)
{
}

double DiscLabelPrintOverlayView::discDiameter() const
{
    return DiscLabelPrintDataManager::paper(m_data.paperName()).disc;
}

QPainterPath DiscLabelPrintOverlayView::printArea() const
{
    const QVariantMap diameters = m_data.dicPreOuterInnerValue();
    return DiscLabelPrintPageManager::ringPath(m_size, discDiameter(), DiscLabelPrintDataManager::outer(diameters),
                                               DiscLabelPrintDataManager::inner(diameters));
}

void DiscLabelPrintOverlayView::paint(QPainter& painter, bool editing) const
{
    const double disc = discDiameter();
    const QPainterPath discArea = DiscLabelPrintPageManager::circlePath(m_size, disc, disc);
    const QPainterPath hole = DiscLabelPrintPageManager::circlePath(m_size, disc, DiscLabelPrintDataManager::kHole);
    painter.save();
    if (editing) {
        QPainterPath page;
        page.addRect(QRectF(QPointF(), m_size));
        // Everything off the disc, plus the hole, as one path.
        painter.fillPath(page.subtracted(discArea).united(hole), GXBasicColors::grayoutColor());
    }
    // With a 120 mm disc and diameters of 116 and 43, this shades two bands: 116 to 120 mm, and 15
    // to 43 mm around the hole.
    painter.fillPath(discArea.subtracted(hole).subtracted(printArea()), GXBasicColors::normalColor());
    painter.restore();
}

bool DiscLabelPrintOverlayView::hitTest(const QPointF& pagePoint) const
{
    // The path's odd-even rule puts points within the inner circle outside the ring, so they are
    // taken too.
    return !printArea().contains(pagePoint);
}
