/*
 * Passes Qt's paint, mouse, tool tip and enabled events to a slider cell, which holds the values
 * and does the drawing and dragging. A left press starts a drag; while it lasts, moves go to the
 * cell's tracking, and otherwise they only refresh the hover states. The cell never repaints by
 * itself, so the handlers here call update() after changing it.
 */
#include "addons/moviecapture/MovieCaptureSlider.h"

#include "addons/moviecapture/IMovieCaptureSliderCellDelegate.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

MovieCaptureSlider::MovieCaptureSlider(std::unique_ptr<MovieCaptureSliderCell> cell, QWidget* parent)
    : QWidget(parent)
    , m_cell(std::move(cell))
{
    setFixedHeight(MovieCaptureSliderCell::kHeight);
    // Without mouse tracking Qt sends moves only while a button is held, and the knobs would not
    // light up on hover.
    setMouseTracking(true);
    m_cell->setControlBounds(QRectF(rect()));
}

QSize MovieCaptureSlider::sizeHint() const
{
    return QSize(240, MovieCaptureSliderCell::kHeight);
}

void MovieCaptureSlider::updateKnobStates(const QPointF& point)
{
    // These write 0 or 1 over the cell's pressed state 2, so the event handlers call this only
    // when no drag is running.
    m_cell->setKnobState(m_cell->ptInKnob(point) ? 1 : 0);
    m_cell->setRangeStartKnobState(m_cell->leftKnobFrame().contains(point) ? 1 : 0);
    m_cell->setRangeEndKnobState(m_cell->rightKnobFrame().contains(point) ? 1 : 0);
    update();
}

bool MovieCaptureSlider::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        int kind = 0;
        if (m_cell->ranged() && m_cell->leftKnobFrame().contains(help->pos()))
            kind = 2;
        else if (m_cell->ranged() && m_cell->rightKnobFrame().contains(help->pos()))
            kind = 3;
        // Over a range knob its time; elsewhere the slider's own tip.
        const QString text = kind && m_cell->delegate() ? m_cell->delegate()->getTooltipText(m_cell.get(), kind) : toolTip();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

void MovieCaptureSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_cell->drawWithFrame(&painter);
}

void MovieCaptureSlider::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_cell->setControlBounds(QRectF(rect()));
}

void MovieCaptureSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    m_tracking = true;
    m_cell->startTrackingAt(event->position());
    update();
}

void MovieCaptureSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking) {
        updateKnobStates(event->position());
        return;
    }
    m_cell->continueTracking(event->position());
    update();
}

void MovieCaptureSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button during a left drag leaves the drag running.
    if (!m_tracking || event->button() != Qt::LeftButton)
        return;
    m_tracking = false;
    m_cell->stopTracking(event->position());
    update();
}

void MovieCaptureSlider::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // A point far outside every knob clears all three hover states. During a drag the pressed look
    // stays.
    if (!m_tracking)
        updateKnobStates(QPointF(-1000, -1000));
}

void MovieCaptureSlider::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // The cell keeps its own enabled flag, which picks the greyed knob picture.
        m_cell->setEnabled(isEnabled());
        update();
    }
}
