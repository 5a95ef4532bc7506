// The movie position slider's cell: its value (0 to 100, percent of the duration), the
// geometry of its track, bar and 15 x 15 knob, its drawing (a dark bar, the played part in a
// blue gradient, a grey round knob) and the knob drag, reported to the delegate as knob 1.
// Points are in the slider's own coordinates (y downwards).
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class IDetailViewMovieSliderCellDelegate;
class QPainter;

class DetailViewMovieSliderCell {
public:
    static constexpr double kBarHeight = 7;
    static constexpr double kKnobTop = 3.0;

    DetailViewMovieSliderCell();

    // The slider's bounds (the base track rectangle).
    QRectF controlBounds() const { return m_bounds; }
    void setControlBounds(const QRectF& bounds) { m_bounds = bounds; }
    double minValue() const { return m_minValue; }
    double maxValue() const { return m_maxValue; }
    void setRange(double minimum, double maximum);
    double doubleValue() const { return m_value; }
    void setDoubleValue(double value);

    QRectF trackRect() const;
    double locationFromSliderValue(double value) const;
    // The value under a point of the track (the inverse of the above), within the range.
    double sliderValueFromLocation(double x) const;
    QRectF knobRectFlipped(bool flipped) const;
    QRectF barRect() const;

    void drawWithFrame(QPainter* painter) const;
    void drawBarInside(QPainter* painter) const;
    void drawPlayedBar(QPainter* painter, const QRectF& rect) const;
    void drawKnob(QPainter* painter, const QRectF& rect) const;

    bool startTrackingAt(const QPointF& point);
    bool continueTracking(const QPointF& last, const QPointF& point);
    void stopTracking(const QPointF& last, const QPointF& point, bool mouseIsUp);
    qint32 tracking() const { return m_tracking; }

    QRectF knobFrameAt(qint32 knob) const;
    void setDoubleValueAt(qint32 knob, double value);
    double doubleValueAt(qint32 knob) const;

    IDetailViewMovieSliderCellDelegate* delegate() const { return m_delegate; }
    void setDelegate(IDetailViewMovieSliderCellDelegate* delegate) { m_delegate = delegate; }
    QSizeF knobSize() const { return m_knobSize; }

    QColor thumbColor() const { return m_thumbColor; }
    QColor thumbBorderColor() const { return m_thumbBorderColor; }
    QColor rangeButtonColor() const { return m_rangeButtonColor; }
    QColor playBarGradientStartColor() const { return m_playBarGradientStartColor; }
    QColor playBarGradientEndColor() const { return m_playBarGradientEndColor; }
    QColor rangeBarColor() const { return m_rangeBarColor; }
    QColor barColor() const { return m_barColor; }

private:
    void callKnobWillTrack(qint32 knob, const QPointF& point);
    void callKnobTracking(qint32 knob, const QPointF& point);
    void callKnobDidTrack(qint32 knob, const QPointF& point);

    QRectF m_bounds;
    double m_minValue = 0;
    double m_maxValue = 100;
    double m_value = 0;
    QSizeF m_knobSize {15, 15};
    qint32 m_tracking = 0;
    IDetailViewMovieSliderCellDelegate* m_delegate = nullptr;
    QColor m_thumbColor;
    QColor m_thumbBorderColor;
    QColor m_rangeButtonColor;
    QColor m_playBarGradientStartColor;
    QColor m_playBarGradientEndColor;
    QColor m_rangeBarColor;
    QColor m_barColor;
};
