/*
 * Hosts a knob cell in a widget: the cell draws and tracks the drag, and the widget feeds it mouse
 * events and the scroll view to work on. Two connections to that view keep the knob current, one
 * repainting it when the stored position changes and one refreshing its hover state when the
 * content moves. Line steps go straight to the view through scrollPoint, and the result comes back
 * over the same connections.
 */
#include "controls/hud/GXHUDScrollerKnob.h"

#include "controls/hud/GXHUDScrollView.h"
#include "common/util/GXHelper.h"

#include <QMouseEvent>
#include <QPainter>

GXHUDScrollerKnob::GXHUDScrollerKnob(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    m_cell.setControlView(this);
    m_cell.setDelegate(this);
}

GXHUDScrollerKnob::~GXHUDScrollerKnob()
{
    // Cleared first, so that the cell cannot call back into a widget that is being torn down.
    m_cell.setDelegate(nullptr);
    disconnect(m_valueConnection);
    disconnect(m_boundsConnection);
}

void GXHUDScrollerKnob::setScrollView(GXHUDScrollView* view)
{
    // Drops the link to the previous view, which would otherwise go on refreshing this knob.
    disconnect(m_boundsConnection);
    m_scrollView = view;
    m_cell.setScrollView(view);
    if (view) {
        // The knob moves under a resting pointer: its hover state follows.
        m_boundsConnection = connect(view, &GXHUDScrollView::clipViewBoundsChanged, this, [this] {
            if (window() && isVisible() && !m_cell.knobTracking())
                redrawKnobAtCurrentMouseLocation();
        });
    }
    // Called with the unchanged direction to move the value connection to the new view, or just to
    // drop it when the view is null.
    setDirection(direction());
}

void GXHUDScrollerKnob::setDirection(int direction)
{
    m_cell.setDirection(direction);
    disconnect(m_valueConnection);
    if (m_scrollView)
        m_valueConnection = connect(m_scrollView, &GXHUDScrollView::scrollerValueChanged, this, [this](int d, double) {
            // The signal serves both directions, so each knob picks out its own.
            if (d == m_cell.direction())
                update();
        });
    update();
}

void GXHUDScrollerKnob::setAcceptsTracking(bool accepts)
{
    m_cell.setAcceptsTracking(accepts);
    // A knob that takes no tracking lets mouse events through to the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents, !accepts);
}

void GXHUDScrollerKnob::step(double sign)
{
    if (!m_scrollView)
        return;
    // Only the knob's own axis changes. With a line step of 10, a decrement at y = 4 asks for -6
    // and scrollPoint stops it at 0.
    QPointF origin = m_scrollView->clipBounds().topLeft();
    const double line = m_scrollView->lineScroll() * sign;
    if (direction() == 1)
        origin.rx() += line;
    else
        origin.ry() += line;
    m_scrollView->scrollPoint(origin);
}

void GXHUDScrollerKnob::scrollDecrement()
{
    step(-1);
}

void GXHUDScrollerKnob::scrollIncrement()
{
    step(1);
}

void GXHUDScrollerKnob::redrawKnobAtCurrentMouseLocation()
{
    m_cell.redrawKnobAt(GXHelper::currentMouseLocationInView(this, true), this);
}

void GXHUDScrollerKnob::scrollerKnobCellDidStopTracking(GXHUDScrollerKnobCell*, const QPointF&, const QPointF&, QWidget*,
                                                        bool)
{
    // A drag can end with the pointer away from the knob, so the hover state is worked out again.
    redrawKnobAtCurrentMouseLocation();
}

void GXHUDScrollerKnob::paintEvent(QPaintEvent*)
{
    if (m_alpha <= 0)
        return;
    QPainter painter(this);
    painter.setOpacity(m_alpha);
    m_cell.drawWithFrame(painter, QRectF(rect()));
}

void GXHUDScrollerKnob::mousePressEvent(QMouseEvent* event)
{
    if (!m_cell.acceptsTracking() || event->button() != Qt::LeftButton) {
        // An ignored press goes on to the parent widget.
        event->ignore();
        return;
    }
    m_lastPoint = event->position();
    m_dragging = m_cell.startTrackingAt(event->position(), this);
}

void GXHUDScrollerKnob::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        // The cell gets the previous and the current point, so m_lastPoint may advance only after
        // this call.
        m_cell.continueTracking(m_lastPoint, event->position(), this);
        m_lastPoint = event->position();
        return;
    }
    // With the left button held but no drag under way, the hover state is left alone.
    if (!(event->buttons() & Qt::LeftButton))
        redrawKnobAt(event->position());
}

void GXHUDScrollerKnob::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    m_cell.stopTracking(m_lastPoint, event->position(), this, true);
    update();
}

void GXHUDScrollerKnob::enterEvent(QEnterEvent* event)
{
    redrawKnobAt(event->position());
}

void GXHUDScrollerKnob::leaveEvent(QEvent*)
{
    m_cell.setMouseState(0);
    update();
}

void GXHUDScrollerKnob::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    redrawKnobAtCurrentMouseLocation();
}
