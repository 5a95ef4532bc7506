// The cell of the two-position slide switch: a track and a knob bitmap, the knob's value from
// 0.0 (left) to 1.0 (right), and the drag that moves it. The knob travels over the track's
// width less a 2-pixel inset at each end, scaled to the control's size.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

class MovieCaptureSeesawSwitchCell {
public:
    MovieCaptureSeesawSwitchCell();

    void setControlSize(const QSizeF& size) { m_controlSize = size; }
    double knobValue() const { return m_knobValue; }
    // Clamped to 0 to 1.
    void setKnobValue(double value);

    QRectF bgRect() const;
    QRectF knobRect() const;
    QSizeF backgroundSize() const { return QSizeF(m_background.size()); }
    void drawWithFrame(QPainter* painter) const;

    // Answers whether tracking goes on; a click off the knob throws it and ends at once.
    bool startTrackingAt(const QPointF& point);
    void continueTracking(const QPointF& point);
    // Snaps to the nearer end.
    void stopTracking();

private:
    QImage m_background;
    QImage m_knob;
    QSizeF m_controlSize;
    double m_knobValue = 0;
    QPointF m_dragStartPoint;
    double m_dragStartKnobValue = 0;
};
