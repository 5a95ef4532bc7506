// The movie position slider's cell: values in percent of the duration (0 to 100), a thin bar
// with the played part in a gradient, the play-position knob and, when ranged, the start and
// end knobs of the capture range with the range lit on the bar. It tracks the drags of all
// three knobs and tells its delegate. Coordinates are the slider's own (y downwards).
//
// The range always holds minimum <= start <= end <= maximum: a start set past the end takes
// the end's value, and the reverse.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class IMovieCaptureSliderCellDelegate;
class QPainter;

class MovieCaptureSliderCell {
public:
    // The base slider's height, grown by 12 for the range knobs.
    static constexpr int kBaseHeight = 21;
    static constexpr int kHeight = kBaseHeight + 12;

    MovieCaptureSliderCell();
    virtual ~MovieCaptureSliderCell() = default;

    void setControlBounds(const QRectF& bounds) { m_bounds = bounds; }
    QRectF controlBounds() const { return m_bounds; }
    double minValue() const { return m_minValue; }
    double maxValue() const { return m_maxValue; }
    double doubleValue() const { return m_value; }
    void setDoubleValue(double value);
    double startValue() const { return m_startValue; }
    void setStartValue(double value);
    double endValue() const { return m_endValue; }
    void setEndValue(double value);
    bool ranged() const { return m_ranged; }
    void setRanged(bool ranged) { m_ranged = ranged; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool playerViewSlider() const { return m_playerViewSlider; }
    int tracking() const { return m_tracking; }
    int knobState() const { return m_knobState; }
    void setKnobState(int state) { m_knobState = state; }
    int rangeStartKnobState() const { return m_rangeStartKnobState; }
    void setRangeStartKnobState(int state) { m_rangeStartKnobState = state; }
    int rangeEndKnobState() const { return m_rangeEndKnobState; }
    void setRangeEndKnobState(int state) { m_rangeEndKnobState = state; }
    IMovieCaptureSliderCellDelegate* delegate() const { return m_delegate; }
    void setDelegate(IMovieCaptureSliderCellDelegate* delegate) { m_delegate = delegate; }
    QSizeF knobSize() const { return m_knobSize; }
    QSizeF rangeKnobSize() const { return m_rangeKnobSize; }

    QRectF trackRect() const;
    double locationFromSliderValue(double value) const;
    double sliderValueFromLocation(double x) const;
    QRectF knobRectFlipped(bool flipped = true) const;
    QRectF leftKnobFrame() const;
    QRectF rightKnobFrame() const;
    QRectF barRect() const;
    QRectF knobFrameAt(int kind) const;
    double doubleValueAt(int kind) const;
    void setDoubleValueAt(int kind, double value);
    bool ptInKnob(const QPointF& point) const;
    QImage knobImage() const;

    void drawWithFrame(QPainter* painter) const;
    void drawBarInside(QPainter* painter) const;
    void drawPlayedBar(QPainter* painter, const QRectF& rect) const;
    void drawKnob(QPainter* painter) const;

    bool startTrackingAt(const QPointF& point);
    bool continueTracking(const QPointF& point);
    bool stopTracking(const QPointF& point);

    QColor playBarGradientStartColor() const { return QColor(138, 187, 255); }
    QColor playBarGradientEndColor() const { return QColor(40, 78, 129); }
    QColor rangeBarColor() const { return QColor(164, 164, 164); }
    QColor barColor() const { return QColor(64, 64, 64); }

protected:
    // The remote-control slider's cell: its own range-knob pictures, placed 4 points lower.
    void setUpAsRemoteSlider();

private:
    void callKnobWillTrack(const QPointF& point);
    void callKnobTracking(const QPointF& point);
    void callKnobDidTrack(int kind, const QPointF& point);
    // The value at the pointer, as the base slider's own tracking sets it.
    void trackMainKnob(const QPointF& point);

    QRectF m_bounds;
    double m_minValue = 0;
    double m_maxValue = 100;
    double m_value = 0;
    double m_startValue = 0;
    double m_endValue = 100;
    int m_tracking = 0;
    double m_trackingOffset = 0;
    IMovieCaptureSliderCellDelegate* m_delegate = nullptr;
    bool m_ranged = false;
    bool m_enabled = true;
    int m_knobState = 0;
    int m_rangeStartKnobState = 0;
    int m_rangeEndKnobState = 0;
    bool m_playerViewSlider = true;
    QSizeF m_knobSize;
    QSizeF m_rangeKnobSize;
    QString m_rangeStartName;
    QString m_rangeEndName;
};
