/*
 * Turns a pointer position into a value and back, and paints the bar and the knob from that value.
 * A drag goes through startTrackingAt, continueTracking and stopTracking; each stores the new
 * value first and then tells the delegate, if there is one, so that the delegate can read it from
 * the cell. The bounds have to be set before positions mean anything, as the track is derived from
 * them.
 */
#include "addons/viewer/movie/DetailViewMovieSliderCell.h"

#include "addons/viewer/movie/IDetailViewMovieSliderCellDelegate.h"

#include "controls/appearance/GXBasicColors.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

DetailViewMovieSliderCell::DetailViewMovieSliderCell()
    : m_thumbColor(GXBasicColors::normalColor())
    , m_thumbBorderColor(QColor::fromRgbF(0.125f, 0.125f, 0.125f))
    , m_rangeButtonColor(GXBasicColors::normalColor())
    , m_playBarGradientStartColor(QColor::fromRgbF(0.561f, 0.737f, 0.984f))
    , m_playBarGradientEndColor(QColor::fromRgbF(0.204f, 0.345f, 0.533f))
    , m_rangeBarColor(QColor::fromRgbF(0.502f, 0.502f, 0.502f))
    , m_barColor(QColor::fromRgbF(0.251f, 0.251f, 0.251f))
{
}

void DetailViewMovieSliderCell::setRange(double minimum, double maximum)
{
    m_minValue = minimum;
    // A maximum below the minimum is raised to it, because std::clamp needs ordered limits. The
    // held value is then clamped again: with a range of 0 to 40, a value of 70 becomes 40.
    m_maxValue = std::max(minimum, maximum);
    setDoubleValue(m_value);
}

void DetailViewMovieSliderCell::setDoubleValue(double value)
{
    // A value that is no number (a movie of no length) stands at the start.
    m_value = std::isnan(value) ? m_minValue : std::clamp(value, m_minValue, m_maxValue);
}

QRectF DetailViewMovieSliderCell::trackRect() const
{
    QRectF track = m_bounds;
    // setX moves the left edge and leaves the right one in place, so the width is set afterwards
    // from the bounds. Half a knob stays free at each end: bounds 200 wide and a knob 15 wide give
    // a track from 7.5 to 192.5.
    track.setX(track.x() + m_knobSize.width() * 0.5);
    track.setWidth(m_bounds.width() - m_knobSize.width());
    return track;
}

double DetailViewMovieSliderCell::locationFromSliderValue(double value) const
{
    const QRectF track = trackRect();
    // Avoids a division by zero. Otherwise the value's share of the maximum is taken along the
    // track: 50 of 100 on a track from 7.5, 185 wide, lies at 100.
    if (m_maxValue == 0)
        return track.x();
    return track.x() + track.width() * value / m_maxValue;
}

double DetailViewMovieSliderCell::sliderValueFromLocation(double x) const
{
    const QRectF track = trackRect();
    if (track.width() <= 0)
        return m_minValue;
    const double value = (x - track.x()) / track.width() * m_maxValue;
    return std::clamp(value, m_minValue, m_maxValue);
}

QRectF DetailViewMovieSliderCell::knobRectFlipped(bool) const
{
    // The location is the knob's centre, so half the knob's width is taken off to get its left
    // edge.
    const double x = locationFromSliderValue(m_value - m_minValue) - m_knobSize.width() * 0.5;
    return QRectF(x, kKnobTop, m_knobSize.width(), m_knobSize.height());
}

QRectF DetailViewMovieSliderCell::barRect() const
{
    // Measured from the cell's origin, as the knob is.
    const QRectF track = trackRect();
    // With a height of 21 the bar's top is (21 - 7) / 2 = 7 and its middle 10.5, the same as the
    // knob's, 3 + 15 / 2.
    return QRectF(track.x(), (track.height() - kBarHeight) * 0.5, track.width(), kBarHeight);
}

void DetailViewMovieSliderCell::drawWithFrame(QPainter* painter) const
{
    // The interior only: no bezel.
    drawBarInside(painter);
    drawKnob(painter, knobRectFlipped(true));
}

void DetailViewMovieSliderCell::drawBarInside(QPainter* painter) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QRectF bar = barRect();
    painter->fillRect(bar, m_barColor);
    const double played = locationFromSliderValue(m_value);
    if (played > bar.x())
        drawPlayedBar(painter, QRectF(bar.x(), bar.y(), played - bar.x(), kBarHeight));
    painter->restore();
}

void DetailViewMovieSliderCell::drawPlayedBar(QPainter* painter, const QRectF& rect) const
{
    QLinearGradient gradient(rect.bottomLeft(), rect.topLeft());
    gradient.setColorAt(0, m_playBarGradientStartColor);
    gradient.setColorAt(1, m_playBarGradientEndColor);
    painter->fillRect(rect, gradient);
}

void DetailViewMovieSliderCell::drawKnob(QPainter* painter, const QRectF& rect) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_thumbColor);
    painter->drawEllipse(rect);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(m_thumbBorderColor, 1.0));
    // Moved in by half the pen's width, so that the outline, 1 wide, stays inside the knob's
    // rectangle.
    painter->drawEllipse(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    painter->restore();
}

bool DetailViewMovieSliderCell::startTrackingAt(const QPointF& point)
{
    m_tracking = 1;
    setDoubleValue(sliderValueFromLocation(point.x()));
    callKnobWillTrack(m_tracking, point);
    return true;
}

bool DetailViewMovieSliderCell::continueTracking(const QPointF&, const QPointF& point)
{
    // The point counts by itself, not its distance from the last one, so the knob's centre goes to
    // the pointer; beyond the ends the value stays at its limit.
    setDoubleValue(sliderValueFromLocation(point.x()));
    callKnobTracking(m_tracking, point);
    return true;
}

void DetailViewMovieSliderCell::stopTracking(const QPointF&, const QPointF& point, bool)
{
    setDoubleValue(sliderValueFromLocation(point.x()));
    callKnobDidTrack(m_tracking, point);
    // Cleared after the report, which still needs the knob number.
    m_tracking = 0;
}

void DetailViewMovieSliderCell::callKnobWillTrack(qint32 knob, const QPointF& point)
{
    if (m_delegate)
        m_delegate->knobWillTrack(this, knob, point);
}

void DetailViewMovieSliderCell::callKnobTracking(qint32 knob, const QPointF& point)
{
    if (m_delegate)
        m_delegate->knobTracking(this, knob, point);
}

void DetailViewMovieSliderCell::callKnobDidTrack(qint32 knob, const QPointF& point)
{
    if (m_delegate)
        m_delegate->knobDidTrack(this, knob, point);
}

QRectF DetailViewMovieSliderCell::knobFrameAt(qint32 knob) const
{
    return knob == 1 ? knobRectFlipped(false) : QRectF();
}

void DetailViewMovieSliderCell::setDoubleValueAt(qint32 knob, double value)
{
    if (knob == 1)
        setDoubleValue(value);
}

double DetailViewMovieSliderCell::doubleValueAt(qint32 knob) const
{
    return knob == 1 ? m_value : 0.0;
}
