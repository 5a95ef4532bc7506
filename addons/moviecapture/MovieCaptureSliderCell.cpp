/*
 * Maps between values and pixels, draws the bar and knobs, and runs one drag at a time. A press
 * picks the knob and stores its kind in m_tracking, moves turn the pointer into a value through
 * the setters, which clamp it, and the release reports the end. The knob frames are worked out
 * from the current values on each call, so drawing and hit testing agree without a cached layout.
 */
#include "addons/moviecapture/MovieCaptureSliderCell.h"

#include "addons/moviecapture/IMovieCaptureSliderCellDelegate.h"
#include "addons/moviecapture/MovieCaptureArtwork.h"

#include "controls/appearance/GXPartsImage.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

MovieCaptureSliderCell::MovieCaptureSliderCell()
    : m_rangeStartName(QStringLiteral("McapRemoCon_Main_PluralStart"))
    , m_rangeEndName(QStringLiteral("McapRemoCon_Main_PluralEnd"))
{
    // The picture sizes set the geometry: the play knob's width insets the track, and the range
    // knobs' size gives their frames.
    m_knobSize = QSizeF(MovieCaptureArtwork::image(QStringLiteral("McapRemoCon_BarThumb")).size());
    m_rangeKnobSize = QSizeF(MovieCaptureArtwork::image(m_rangeStartName).size());
}

void MovieCaptureSliderCell::setUpAsRemoteSlider()
{
    m_playerViewSlider = false;
    m_rangeStartName = QStringLiteral("McapRemoCon_BarStart");
    m_rangeEndName = QStringLiteral("McapRemoCon_BarEnd");
    // The constructor measured the other pictures, so the size must be taken again after the names
    // change.
    m_rangeKnobSize = QSizeF(MovieCaptureArtwork::image(m_rangeStartName).size());
}

void MovieCaptureSliderCell::setDoubleValue(double value)
{
    m_value = std::clamp(value, m_minValue, m_maxValue);
}

// To move a range upwards, set the end first. Going from 10-40 to 60-80, a start of 60 set first
// would stop at 40.
void MovieCaptureSliderCell::setStartValue(double value)
{
    // The range rule: never past the end, never outside the slider.
    if (value > m_endValue)
        value = m_endValue;
    m_startValue = std::clamp(value, m_minValue, m_maxValue);
}

// To move a range downwards, set the start first. Going from 60-80 to 10-40, an end of 40 set
// first would stop at 60.
void MovieCaptureSliderCell::setEndValue(double value)
{
    if (value < m_startValue)
        value = m_startValue;
    m_endValue = std::clamp(value, m_minValue, m_maxValue);
}

QRectF MovieCaptureSliderCell::trackRect() const
{
    // Half a knob is left free at each side, so the knob stays inside the control at both
    // extremes. With a control 240 wide and a knob 20 wide, the track runs from 10 to 230.
    return QRectF(m_bounds.x() + m_knobSize.width() / 2, m_bounds.y(), m_bounds.width() - m_knobSize.width(),
                  double(kBaseHeight));
}

double MovieCaptureSliderCell::locationFromSliderValue(double value) const
{
    const QRectF track = trackRect();
    // Dividing by the maximum alone relies on the minimum being 0. On a track from 10 to 230,
    // value 50 lands at 10 + 220 * 50 / 100 = 120.
    return track.x() + track.width() * value / m_maxValue;
}

double MovieCaptureSliderCell::sliderValueFromLocation(double x) const
{
    const QRectF track = trackRect();
    // A control no wider than the knob has no track to divide by. Elsewhere the result is not
    // limited: a point left of the track gives a negative value, which the setters clamp.
    if (track.width() <= 0)
        return m_minValue;
    return m_maxValue * (x - track.x()) / track.width();
}

QRectF MovieCaptureSliderCell::knobRectFlipped(bool) const
{
    return QRectF(locationFromSliderValue(m_value - m_minValue) - m_knobSize.width() / 2, 3, m_knobSize.width(),
                  m_knobSize.height());
}

QRectF MovieCaptureSliderCell::leftKnobFrame() const
{
    const double y = m_knobSize.width() + (m_playerViewSlider ? 0 : 4);
    // The start knob ends at its position and the end knob begins at its own, so they only touch
    // when both values are equal.
    return QRectF(locationFromSliderValue(m_startValue) - m_rangeKnobSize.width(), y, m_rangeKnobSize.width(),
                  m_rangeKnobSize.height());
}

QRectF MovieCaptureSliderCell::rightKnobFrame() const
{
    const double y = m_knobSize.width() + (m_playerViewSlider ? 0 : 4);
    return QRectF(locationFromSliderValue(m_endValue), y, m_rangeKnobSize.width(), m_rangeKnobSize.height());
}

QRectF MovieCaptureSliderCell::barRect() const
{
    const QRectF track = trackRect();
    // The bar is 7 high and centred in the base height of 21, so its top is at (21 - 7) / 2 = 7.
    return QRectF(track.x(), (track.height() - 7) / 2, track.width(), 7);
}

QRectF MovieCaptureSliderCell::knobFrameAt(int kind) const
{
    // Kinds are shared by m_tracking, the delegate calls and the tool tips: 1 is the play
    // position, 2 the range start, 3 the range end, and 0 no knob.
    switch (kind) {
    case 1: return knobRectFlipped(true);
    case 2: return leftKnobFrame();
    case 3: return rightKnobFrame();
    default: return {};
    }
}

double MovieCaptureSliderCell::doubleValueAt(int kind) const
{
    switch (kind) {
    case 1: return m_value;
    case 2: return m_startValue;
    case 3: return m_endValue;
    default: return 0;
    }
}

void MovieCaptureSliderCell::setDoubleValueAt(int kind, double value)
{
    if (kind == 1)
        setDoubleValue(value);
    else if (kind == 2)
        setStartValue(value);
    else if (kind == 3)
        setEndValue(value);
}

bool MovieCaptureSliderCell::ptInKnob(const QPointF& point) const
{
    return knobRectFlipped(true).contains(point);
}

QImage MovieCaptureSliderCell::knobImage() const
{
    const auto parts = MovieCaptureArtwork::partsImage(QStringLiteral("McapRemoCon_BarThumb"));
    // Disabled wins over pressed, and pressed over hover.
    if (!m_enabled)
        return parts->grayout();
    if (m_knobState == 2)
        return parts->click();
    if (m_knobState == 1)
        return parts->select();
    return parts->normal();
}

void MovieCaptureSliderCell::drawWithFrame(QPainter* painter) const
{
    drawBarInside(painter);
    drawKnob(painter);
}

void MovieCaptureSliderCell::drawBarInside(QPainter* painter) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QRectF bar = barRect();
    painter->fillRect(bar, barColor());
    const double played = locationFromSliderValue(m_value);
    if (played > bar.x())
        drawPlayedBar(painter, QRectF(bar.x(), bar.y(), played - bar.x(), bar.height()));
    if (m_ranged) {
        // The range begins no earlier than the played part, so it does not cover the gradient.
        // With start 20, played 50 and end 80, only 50 to 80 is filled; once played passes the
        // end, nothing is.
        const double from = std::max(locationFromSliderValue(m_startValue), played);
        const double to = locationFromSliderValue(m_endValue);
        if (to > from)
            painter->fillRect(QRectF(from, bar.y(), to - from, bar.height()), rangeBarColor());
    }
    painter->restore();
}

void MovieCaptureSliderCell::drawPlayedBar(QPainter* painter, const QRectF& rect) const
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, playBarGradientStartColor());
    gradient.setColorAt(1, playBarGradientEndColor());
    painter->fillRect(rect, gradient);
}

void MovieCaptureSliderCell::drawKnob(QPainter* painter) const
{
    if (m_ranged) {
        const auto start = MovieCaptureArtwork::partsImage(m_rangeStartName);
        const auto end = MovieCaptureArtwork::partsImage(m_rangeEndName);
        painter->drawImage(leftKnobFrame(), m_rangeStartKnobState == 1 ? start->select() : start->normal());
        painter->drawImage(rightKnobFrame(), m_rangeEndKnobState == 1 ? end->select() : end->normal());
    }
    // Drawn last, so the play knob lies over the range knobs where they overlap.
    painter->drawImage(knobRectFlipped(true), knobImage());
}

void MovieCaptureSliderCell::trackMainKnob(const QPointF& point)
{
    setDoubleValue(sliderValueFromLocation(point.x()));
}

bool MovieCaptureSliderCell::startTrackingAt(const QPointF& point)
{
    m_tracking = 0;
    // Range knobs are tested first and win a press that also falls on the play knob or its band.
    if (m_ranged && leftKnobFrame().contains(point)) {
        m_tracking = 2;
        // The offset keeps the knob from jumping to the pointer. A start knob 10 wide at x 50
        // grabbed at 54 gives 4; with the pointer at 74, the new right edge is 74 - 4 + 10 = 80.
        m_trackingOffset = point.x() - leftKnobFrame().x();
    } else if (m_ranged && rightKnobFrame().contains(point)) {
        m_tracking = 3;
        m_trackingOffset = point.x() - rightKnobFrame().x();
    } else {
        const QRectF knob = knobRectFlipped(true);
        const QRectF track = trackRect();
        // A press anywhere along the track at knob height jumps the play knob there and starts
        // dragging it.
        const QRectF band(track.x(), knob.y(), track.width(), knob.height());
        if (knob.contains(point) || band.contains(point)) {
            m_tracking = 1;
            trackMainKnob(point);
        }
    }
    // The delegate is told even when nothing was hit, with kind 0. m_tracking must be set by now,
    // as it is the kind passed on.
    callKnobWillTrack(point);
    return true;
}

bool MovieCaptureSliderCell::continueTracking(const QPointF& point)
{
    if (m_tracking == 3) {
        setEndValue(sliderValueFromLocation(point.x() - m_trackingOffset));
    } else if (m_tracking == 2) {
        // The start position is the knob's right edge: it stays where it was grabbed.
        setStartValue(sliderValueFromLocation(point.x() - m_trackingOffset + m_rangeKnobSize.width()));
    } else if (m_tracking == 1) {
        trackMainKnob(point);
    }
    callKnobTracking(point);
    return true;
}

bool MovieCaptureSliderCell::stopTracking(const QPointF& point)
{
    const int kind = m_tracking;
    callKnobDidTrack(kind, point);
    // After a range drag the play position moves to the dragged end, and the delegate gets a
    // second call for knob 1. The first call comes before that move, so it still sees the old play
    // position.
    if (kind == 2 || kind == 3) {
        setDoubleValue(kind == 3 ? m_endValue : m_startValue);
        callKnobDidTrack(1, point);
    }
    // Cleared last, so tracking() still gives the dragged knob during the delegate calls.
    m_tracking = 0;
    return true;
}

void MovieCaptureSliderCell::callKnobWillTrack(const QPointF& point)
{
    m_knobState = 2;
    if (m_delegate)
        m_delegate->knobWillTrack(this, m_tracking, point);
}

void MovieCaptureSliderCell::callKnobTracking(const QPointF& point)
{
    if (m_delegate)
        m_delegate->knobTracking(this, m_tracking, point);
}

void MovieCaptureSliderCell::callKnobDidTrack(int kind, const QPointF& point)
{
    // Tested against the knob's current place, so the second call after a range drag sees the play
    // knob where it moved to.
    m_knobState = ptInKnob(point) ? 1 : 0;
    if (m_delegate)
        m_delegate->knobDidTrack(this, kind, point);
}
