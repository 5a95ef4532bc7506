/*
 * Replaces the painting and mouse handling of QSlider while leaving value, range and signals to
 * it. Before drawing or hit-testing, the widget's enabled state and tick position are copied into
 * the cell, which supplies the geometry. A press, its moves and its release form one tracking run
 * that the cell's delegate can refuse or cut short. During a run the pointer's x, less the grab
 * offset, is turned into a slider position by valueAt.
 */
#include "controls/hud/GXHUDSlider.h"

#include "common/util/GXHelper.h"
#include "common/ui/FocusRing.h"
#include "controls/hud/GXFocusRing.h"

#include <QMouseEvent>
#include <QPainter>

GXHUDSlider::GXHUDSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    // Without mouse tracking Qt sends moves only while a button is down, and the hover test would
    // not run.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    FocusRing::setDrawsOwnRing(this);
}

void GXHUDSlider::setControlSize(int size)
{
    m_cell.setControlSize(size);
    update();
}

void GXHUDSlider::syncCell()
{
    m_cell.setEnabled(isEnabled());
    switch (tickPosition()) {
    case QSlider::TicksAbove:
        m_cell.setTickPosition(GXHUDSliderCell::TicksAbove);
        break;
    case QSlider::TicksBelow:
        m_cell.setTickPosition(GXHUDSliderCell::TicksBelow);
        break;
    // Ticks on both sides also end up here and are treated as none.
    default:
        m_cell.setTickPosition(GXHUDSliderCell::NoTicks);
        break;
    }
}

QRectF GXHUDSlider::knobRect() const
{
    // Syncing changes nothing but the cell's copies of the widget's state, hence the cast in a
    // const method.
    const_cast<GXHUDSlider*>(this)->syncCell();
    return m_cell.knobDrawRect(value(), minimum(), maximum(), width());
}

QSize GXHUDSlider::sizeHint() const
{
    return QSize(120, 20);
}

// Takes the x of the knob's left edge, not of the pointer. With a width of 120, a knob of 20 and a
// range of 0 to 200, x = 25 is a quarter of the 100 points of travel and gives 50. No travel or an
// empty range gives the minimum.
int GXHUDSlider::valueAt(double x) const
{
    const double track = width() - m_cell.knobSize().width();
    if (track <= 0 || maximum() <= minimum())
        return minimum();
    const double fraction = std::clamp(x / track, 0.0, 1.0);
    return minimum() + int(std::lround(fraction * (maximum() - minimum())));
}

void GXHUDSlider::updateMouseEntered()
{
    syncCell();
    const QPointF p = GXHelper::currentMouseLocationInView(this);
    updateMouseEntered(m_cell.ptInKnob(p, value(), minimum(), maximum(), width()));
}

void GXHUDSlider::updateMouseEntered(bool entered)
{
    m_cell.setMouseState(entered ? 1 : 0);
    update();
}

void GXHUDSlider::paintEvent(QPaintEvent*)
{
    syncCell();
    QPainter painter(this);
    m_cell.drawWithFrame(painter, QRectF(rect()), value(), minimum(), maximum());
    // A slider given the keyboard (where its screen lets Tab reach it) shows it has them.
    if (hasFocus())
        GXFocusRing::draw(painter, QRectF(rect()), palette().color(QPalette::Highlight));
}

void GXHUDSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    syncCell();
    m_cell.setMouseState(2);
    update();
    // A delegate that answers false keeps the press from becoming a drag: m_tracking stays false,
    // so later moves and the release set no position.
    if (m_cell.delegate() && !m_cell.delegate()->sliderCellWillStartTrackingAt(&m_cell, event->position(), this))
        return;
    m_tracking = true;
    m_lastPoint = event->position();
    const QRectF knob = knobRect();
    // A press on the knob keeps its grip; elsewhere the knob jumps under the pointer.
    m_grabOffset = knob.contains(event->position()) ? event->position().x() - knob.x() : knob.width() / 2;
    // Must come before the position is set, because QAbstractSlider emits sliderMoved only while
    // the slider is down.
    setSliderDown(true);
    setSliderPosition(valueAt(event->position().x() - m_grabOffset));
}

void GXHUDSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking) {
        if (!(event->buttons() & Qt::LeftButton)) {
            syncCell();
            updateMouseEntered(m_cell.ptInKnob(event->position(), value(), minimum(), maximum(), width()));
        }
        return;
    }
    update();
    // The delegate can end the drag with the button still held; it is then told of the stop with
    // mouseIsUp false, and later moves are ignored.
    if (m_cell.delegate() && !m_cell.delegate()->sliderCellContinueTracking(&m_cell, m_lastPoint, event->position(), this)) {
        m_tracking = false;
        m_cell.setMouseState(0);
        m_cell.delegate()->sliderCellWillStopTracking(&m_cell, m_lastPoint, event->position(), this, false);
        setSliderDown(false);
        return;
    }
    setSliderPosition(valueAt(event->position().x() - m_grabOffset));
    m_lastPoint = event->position();
}

void GXHUDSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking || event->button() != Qt::LeftButton)
        return;
    m_tracking = false;
    m_cell.setMouseState(0);
    update();
    if (m_cell.delegate())
        m_cell.delegate()->sliderCellWillStopTracking(&m_cell, m_lastPoint, event->position(), this, true);
    // Comes last, so the delegate hears of the stop before sliderReleased is emitted.
    setSliderDown(false);
}

void GXHUDSlider::enterEvent(QEnterEvent*)
{
    // Entering anywhere lights the knob; the next move without the button narrows this to the knob
    // itself.
    updateMouseEntered(true);
}

void GXHUDSlider::leaveEvent(QEvent*)
{
    updateMouseEntered(false);
}
