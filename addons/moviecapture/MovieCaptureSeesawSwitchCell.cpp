/*
 * Keeps the knob's value and derives all positions from it, the bitmap sizes and the control's
 * size, so nothing needs updating when the control is resized. A drag runs from startTrackingAt
 * through continueTracking to stopTracking, and only a true answer from the first sets the start
 * values the second relies on.
 */
#include "addons/moviecapture/MovieCaptureSeesawSwitchCell.h"

#include "addons/moviecapture/MovieCaptureArtwork.h"

#include <QPainter>

#include <algorithm>

MovieCaptureSeesawSwitchCell::MovieCaptureSeesawSwitchCell()
    : m_background(MovieCaptureArtwork::image(QStringLiteral("McapRemoCon_SinglePluralSwitch_Switch_N")))
    , m_knob(MovieCaptureArtwork::image(QStringLiteral("McapRemoCon_SinglePluralSwitch_Thumb_N")))
    , m_controlSize(m_background.size())
{
}

void MovieCaptureSeesawSwitchCell::setKnobValue(double value)
{
    m_knobValue = std::clamp(value, 0.0, 1.0);
}

QRectF MovieCaptureSeesawSwitchCell::bgRect() const
{
    return QRectF(QPointF(0, 0), m_controlSize);
}

QRectF MovieCaptureSeesawSwitchCell::knobRect() const
{
    const double bw = m_background.width();
    const double bh = m_background.height();
    const double kw = m_knob.width();
    const double kh = m_knob.height();
    // A bitmap that failed to load has width 0; the factor 1 avoids dividing by it.
    const double sx = bw > 0 ? m_controlSize.width() / bw : 1;
    const double sy = bh > 0 ? m_controlSize.height() / bh : 1;
    // With a track 100 wide, a knob 40 wide and a control 200 wide, sx is 2: x runs from 4 at
    // value 0 to 116 at value 1, where the knob ends at 196.
    return QRectF(((bw - 2 - 2 - kw) * m_knobValue + 2) * sx, 2 * sy, kw * sx, kh * sy);
}

void MovieCaptureSeesawSwitchCell::drawWithFrame(QPainter* painter) const
{
    painter->drawImage(bgRect(), m_background);
    painter->drawImage(knobRect(), m_knob);
}

bool MovieCaptureSeesawSwitchCell::startTrackingAt(const QPointF& point)
{
    if (knobRect().contains(point)) {
        m_dragStartPoint = point;
        m_dragStartKnobValue = m_knobValue;
        return true;
    }
    setKnobValue(point.x() < bgRect().width() / 2 ? 0.0 : 1.0);
    return false;
}

void MovieCaptureSeesawSwitchCell::continueTracking(const QPointF& point)
{
    const double travel = bgRect().width() - knobRect().width();
    if (travel <= 0)
        return;
    // Measured from the press rather than the previous move, so clamping at an end loses no
    // distance and the knob stays in step with the pointer.
    setKnobValue(m_dragStartKnobValue + (point.x() - m_dragStartPoint.x()) / travel);
}

void MovieCaptureSeesawSwitchCell::stopTracking()
{
    // Exactly 0.5 goes to the right.
    setKnobValue(m_knobValue < 0.5 ? 0.0 : 1.0);
}
