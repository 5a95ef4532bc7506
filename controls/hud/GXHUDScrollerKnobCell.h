// Geometry, drawing and mouse tracking of a HUD scroller knob. The slot is the knob
// control's bounds; the knob's length is the visible fraction of the document (at least 12
// points), its position the scroll view's stored value. Dragging moves the document, a press
// in the slot pages.
#pragma once

#include <QPointF>
#include <QRectF>

class GXHUDScrollView;
class QPainter;
class QWidget;

class GXHUDScrollerKnobCell {
public:
    enum Part { KnobPart = 2, KnobSlotPart = 6 };
    static constexpr double kMinimumKnobLength = 12.0;

    // Told when tracking stops.
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void scrollerKnobCellDidStopTracking(GXHUDScrollerKnobCell* cell, const QPointF& lastPoint,
                                                     const QPointF& stopPoint, QWidget* view, bool mouseIsUp) = 0;
    };

    GXHUDScrollerKnobCell() = default;
    virtual ~GXHUDScrollerKnobCell() = default;

    QRectF rectForPart(int part) const;
    double valueForKnobOrigin(const QPointF& origin) const;
    QPointF documentOriginForValue(double value) const;
    double value() const;
    bool ptInKnob(const QPointF& point) const { return rectForPart(KnobPart).contains(point); }

    virtual void drawWithFrame(QPainter& painter, const QRectF& frame);
    void drawKnobSlotInRect(QPainter& painter, const QRectF& slot);
    void drawKnob(QPainter& painter, const QRectF& knob);

    // Tracking. startTrackingAt answers true when a knob drag follows.
    bool startTrackingAt(const QPointF& point, QWidget* view);
    bool continueTracking(const QPointF& last, const QPointF& current, QWidget* view);
    void stopTracking(const QPointF& last, const QPointF& stop, QWidget* view, bool mouseIsUp);
    void redrawKnobAt(const QPointF& point, QWidget* view);

    GXHUDScrollView* scrollView() const { return m_scrollView; }
    void setScrollView(GXHUDScrollView* view) { m_scrollView = view; }
    QWidget* controlView() const { return m_controlView; }
    void setControlView(QWidget* view) { m_controlView = view; }
    int direction() const { return m_direction; }
    void setDirection(int direction) { m_direction = direction; }
    int mouseState() const { return m_mouseState; }
    void setMouseState(int state) { m_mouseState = state; }
    bool knobTracking() const { return m_knobTracking; }
    Delegate* delegate() const { return m_delegate; }
    void setDelegate(Delegate* delegate) { m_delegate = delegate; }
    bool drawsBackground() const { return m_drawsBackground; }
    void setDrawsBackground(bool draws) { m_drawsBackground = draws; }
    bool drawsHighlight() const { return m_drawsHighlight; }
    void setDrawsHighlight(bool draws) { m_drawsHighlight = draws; }
    bool acceptsTracking() const { return m_acceptsTracking; }
    void setAcceptsTracking(bool accepts) { m_acceptsTracking = accepts; }
    double leftMargin() const { return m_leftMargin; }
    void setLeftMargin(double margin) { m_leftMargin = margin; }
    double rightMargin() const { return m_rightMargin; }
    void setRightMargin(double margin) { m_rightMargin = margin; }

private:
    // A rectangle inset across the scroller's thickness by the margins.
    QRectF insetAcross(const QRectF& r) const;

    GXHUDScrollView* m_scrollView = nullptr;
    QPointF m_dragStartLocation;
    QPointF m_dragStartKnobOrigin;
    int m_direction = 0;
    int m_mouseState = 0;
    QWidget* m_controlView = nullptr;
    bool m_knobTracking = false;
    Delegate* m_delegate = nullptr;
    bool m_drawsBackground = true;
    bool m_drawsHighlight = true;
    bool m_acceptsTracking = true;
    double m_leftMargin = 0;
    double m_rightMargin = 0;
};
