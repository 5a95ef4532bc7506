/*
 * Turns a scroll position into a knob rectangle, and a dragged knob back into a scroll position.
 * The geometry is worked out afresh on each call from the control view's bounds and the scroll
 * view's clip and document sizes, so both pointers must be set for a useful result. A drag runs
 * through startTrackingAt, continueTracking and stopTracking, which share the press point and the
 * knob origin saved at the press. Painting picks its colour from the mouse state those calls leave
 * behind.
 */
#include "controls/hud/GXHUDScrollerKnobCell.h"

#include "controls/appearance/GXBasicColors.h"
#include "controls/appearance/GXScrollBarColors.h"
#include "controls/hud/GXHUDScrollView.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <cmath>

double GXHUDScrollerKnobCell::value() const
{
    return m_scrollView ? m_scrollView->scrollerValue(m_direction) : 0.0;
}

// Without a control view the bounds are empty, and an unknown part gives an empty rectangle. A
// missing scroll view or an empty document counts as fully visible, so the knob fills the slot.
QRectF GXHUDScrollerKnobCell::rectForPart(int part) const
{
    const QRectF bounds = m_controlView ? QRectF(m_controlView->rect()) : QRectF();
    if (part == KnobSlotPart)
        return bounds;
    if (part != KnobPart)
        return {};
    const QRectF slot = bounds;
    const QSizeF clip = m_scrollView ? m_scrollView->clipBounds().size() : QSizeF();
    const QSizeF document = m_scrollView ? m_scrollView->documentFrame().size() : QSizeF();
    const double v = value();
    QRectF knob = bounds;
    if (m_direction == 1) {
        const double ratio = document.width() > 0 ? clip.width() / document.width() : 1.0;
        // With a slot 200 wide, a clip of 300 and a document of 1200 the ratio is 0.25 and the
        // knob 50 long; at value 0.5 it starts at 0.5 * (200 - 50) = 75. A document of 12000 would
        // give 5, which is raised to 12.
        const double length = std::max(kMinimumKnobLength, slot.width() * ratio);
        // setX moves the left edge and keeps the right one, which changes the width, so setWidth
        // has to come after it.
        knob.setX(std::floor(slot.x() + v * (slot.width() - length)));
        knob.setWidth(std::ceil(length));
    } else {
        const double ratio = document.height() > 0 ? clip.height() / document.height() : 1.0;
        const double length = std::max(kMinimumKnobLength, slot.height() * ratio);
        knob.setY(std::floor(slot.y() + v * (slot.height() - length)));
        knob.setHeight(std::ceil(length));
    }
    return knob;
}

// The inverse of the placing in rectForPart, measured over the free travel (slot less knob). The
// result is not clamped: with 150 of travel an origin of 180 gives 1.2. A knob as long as its slot
// has no travel and answers 1.0 instead of dividing by zero.
double GXHUDScrollerKnobCell::valueForKnobOrigin(const QPointF& origin) const
{
    const QRectF slot = rectForPart(KnobSlotPart);
    const QRectF knob = rectForPart(KnobPart);
    if (m_direction == 1)
        return slot.width() == knob.width() ? 1.0 : origin.x() / (slot.width() - knob.width());
    if (m_direction == 0)
        return slot.height() == knob.height() ? 1.0 : origin.y() / (slot.height() - knob.height());
    return -1.0;
}

// Moves along the scroller's own axis and keeps the clip's present position on the other. With a
// document 1200 wide and a clip of 300, value 0.5 gives x = 450.
QPointF GXHUDScrollerKnobCell::documentOriginForValue(double value) const
{
    if (!m_scrollView)
        return {};
    const QRectF d = m_scrollView->documentFrame();
    const QRectF b = m_scrollView->clipBounds();
    if (m_direction == 1)
        return QPointF(value * (d.width() - b.width()), b.y());
    if (m_direction == 0)
        return QPointF(b.x(), value * (d.height() - b.height()));
    return {};
}

QRectF GXHUDScrollerKnobCell::insetAcross(const QRectF& r) const
{
    if (m_direction == 0)
        return QRectF(r.x() + m_leftMargin, r.y(), r.width() - (m_leftMargin + m_rightMargin), r.height());
    // For a horizontal scroller the right margin comes off the top and the left one off the
    // bottom: margins of 2 and 3 on a height of 14 leave y = 3 and height 9.
    return QRectF(r.x(), r.y() + m_rightMargin, r.width(), r.height() - (m_leftMargin + m_rightMargin));
}

// The frame argument is ignored; both rectangles come from the control view. The slot goes first
// so that the knob lies on top.
void GXHUDScrollerKnobCell::drawWithFrame(QPainter& painter, const QRectF&)
{
    drawKnobSlotInRect(painter, rectForPart(KnobSlotPart));
    drawKnob(painter, rectForPart(KnobPart));
}

void GXHUDScrollerKnobCell::drawKnobSlotInRect(QPainter& painter, const QRectF& slot)
{
    if (!m_drawsBackground || slot.isEmpty())
        return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(insetAcross(slot), GXScrollBarColors::normalBackgroundColor());
    painter.restore();
}

void GXHUDScrollerKnobCell::drawKnob(QPainter& painter, const QRectF& knob)
{
    const QRectF slot = rectForPart(KnobSlotPart);
    const double slotLength = m_direction == 1 ? slot.width() : slot.height();
    // A slot no longer than the minimum knob leaves no room to move, so no knob is drawn.
    if (slotLength <= kMinimumKnobLength)
        return;
    QColor color = GXBasicColors::normalColor();
    // State 1 is hover, 2 a press and 3 a drag in progress.
    if (m_drawsHighlight) {
        if (m_mouseState == 2 || m_mouseState == 3)
            color = GXBasicColors::selectColor();
        else if (m_mouseState == 1)
            color = GXBasicColors::mouseOverColor();
    }
    const QRectF r = insetAcross(knob);
    if (r.width() <= 0 || r.height() <= 0)
        return;
    QPainterPath path;
    path.addRoundedRect(r, 3.0, 3.0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, color);
    painter.restore();
}

// The hit test uses the full thickness of the control, without the margins that narrow the drawn
// knob, so a thin knob stays easy to grab.
bool GXHUDScrollerKnobCell::startTrackingAt(const QPointF& point, QWidget* view)
{
    const QRectF knob = rectForPart(KnobPart);
    if (knob.contains(point)) {
        m_knobTracking = true;
        m_dragStartLocation = point;
        m_dragStartKnobOrigin = knob.topLeft();
        m_mouseState = 2;
        if (view)
            view->update();
        return true;
    }
    if (!rectForPart(KnobSlotPart).contains(point) || !m_scrollView)
        return false;
    // A horizontal page is one whole clip width, towards the side of the knob that was pressed.
    if (m_direction == 1) {
        QRectF bounds = m_scrollView->clipBounds();
        bounds.translate(knob.x() > point.x() ? -bounds.width() : bounds.width(), 0);
        m_scrollView->setClipBoundsOrigin(bounds.topLeft());
    } else if (point.y() > knob.bottom()) {
        m_scrollView->pageDown();
    } else {
        m_scrollView->pageUp();
    }
    // The pressed look is set although no drag follows; it lasts until the mouse state is next
    // changed.
    m_mouseState = 2;
    if (view)
        view->update();
    return false;
}

bool GXHUDScrollerKnobCell::continueTracking(const QPointF&, const QPointF& current, QWidget* view)
{
    // Measured from the press, not from the previous move, so rounding does not build up and the
    // grip stays put. A knob at 75 pressed at 80 and pulled to 110 gets origin 105; with 150 of
    // travel that is value 0.7.
    const QPointF origin = current - m_dragStartLocation + m_dragStartKnobOrigin;
    const double v = valueForKnobOrigin(origin);
    const QPointF p = documentOriginForValue(v);
    m_mouseState = 3;
    if (m_scrollView)
        m_scrollView->scrollPoint(p);
    if (view)
        view->update();
    return true;
}

void GXHUDScrollerKnobCell::stopTracking(const QPointF& last, const QPointF& stop, QWidget* view, bool mouseIsUp)
{
    // The state is reset before the delegate is called, so the delegate finds an idle cell and a
    // hover state it sets is not overwritten.
    m_mouseState = 0;
    m_knobTracking = false;
    if (m_delegate)
        m_delegate->scrollerKnobCellDidStopTracking(this, last, stop, view, mouseIsUp);
}

void GXHUDScrollerKnobCell::redrawKnobAt(const QPointF& point, QWidget* view)
{
    m_mouseState = ptInKnob(point) ? 1 : 0;
    if (view)
        view->update();
}
