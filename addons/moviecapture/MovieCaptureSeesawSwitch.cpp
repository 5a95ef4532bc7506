/*
 * Turns mouse, key and resize events into calls on the cell, which holds the value and all
 * geometry. A left press either starts a drag or throws the knob at once; m_tracking remembers
 * which, and moves and releases are ignored while it is false. The callback runs after the cell
 * has its final value, so a listener can read knobValue directly.
 */
#include "addons/moviecapture/MovieCaptureSeesawSwitch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

MovieCaptureSeesawSwitch::MovieCaptureSeesawSwitch(QWidget* parent)
    : QWidget(parent)
{
    resize(sizeHint());
    m_cell.setControlSize(QSizeF(size()));
}

QSize MovieCaptureSeesawSwitch::sizeHint() const
{
    return m_cell.backgroundSize().toSize();
}

void MovieCaptureSeesawSwitch::setKnobValue(double value)
{
    m_cell.setKnobValue(value);
    update();
}

void MovieCaptureSeesawSwitch::callSeesawSwitchDidTrack()
{
    if (m_didTrack)
        m_didTrack(this);
}

void MovieCaptureSeesawSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_cell.drawWithFrame(&painter);
}

void MovieCaptureSeesawSwitch::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_cell.setControlSize(QSizeF(size()));
}

void MovieCaptureSeesawSwitch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    m_tracking = m_cell.startTrackingAt(event->position());
    update();
    // A press off the knob is already a finished change and no release will report it, so the
    // callback runs here, even if the knob stood at that end before.
    if (!m_tracking)
        callSeesawSwitchDidTrack();
}

void MovieCaptureSeesawSwitch::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking)
        return;
    m_cell.continueTracking(event->position());
    update();
}

void MovieCaptureSeesawSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking || event->button() != Qt::LeftButton)
        return;
    m_tracking = false;
    m_cell.stopTracking();
    update();
    callSeesawSwitchDidTrack();
}

void MovieCaptureSeesawSwitch::keyPressEvent(QKeyEvent* event)
{
    double to = -1;
    switch (event->key()) {
    case Qt::Key_Space: to = knobValue() < 0.5 ? 1.0 : 0.0; break;
    case Qt::Key_Left: to = 0.0; break;
    case Qt::Key_Right: to = 1.0; break;
    default: QWidget::keyPressEvent(event); return;
    }
    if (!isEnabled() || m_tracking)
        return;
    // A key that leaves the value as it is stays silent, such as Right at 1.0.
    if (to != knobValue()) {
        setKnobValue(to);
        callSeesawSwitchDidTrack();
    }
}
