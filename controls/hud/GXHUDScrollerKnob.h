// The knob control of a HUD scroller: it covers the track between the arrows, draws and
// tracks through its cell, follows the scroll view's stored position and steps the document
// for the arrow buttons.
#pragma once

#include "controls/hud/GXHUDScrollerKnobCell.h"

#include <QPointer>
#include <QWidget>

class GXHUDScrollView;

// The control is a delegate type for the cell it owns, so the end of tracking can come back to it
// through scrollerKnobCellDidStopTracking.
class GXHUDScrollerKnob : public QWidget, public GXHUDScrollerKnobCell::Delegate {
    Q_OBJECT
public:
    explicit GXHUDScrollerKnob(QWidget* parent = nullptr);
    ~GXHUDScrollerKnob() override;

    GXHUDScrollerKnobCell* cell() { return &m_cell; }
    const GXHUDScrollerKnobCell* cell() const { return &m_cell; }
    GXHUDScrollView* scrollView() const { return m_scrollView; }
    void setScrollView(GXHUDScrollView* view);
    int direction() const { return m_cell.direction(); }
    // The cell reads 1 as horizontal and 0 as vertical.
    void setDirection(int direction);
    // Nothing is cached here: the cell asks the scroll view on each call and answers 0.0 when it
    // has none.
    double doubleValue() const { return m_cell.value(); }
    double leftMargin() const { return m_cell.leftMargin(); }
    // The cell's setters only store, so the control has to ask for the repaint itself; the setters
    // below do the same.
    void setLeftMargin(double margin) { m_cell.setLeftMargin(margin); update(); }
    double rightMargin() const { return m_cell.rightMargin(); }
    void setRightMargin(double margin) { m_cell.setRightMargin(margin); update(); }
    bool drawsBackground() const { return m_cell.drawsBackground(); }
    void setDrawsBackground(bool draws) { m_cell.setDrawsBackground(draws); update(); }
    bool drawsHighlight() const { return m_cell.drawsHighlight(); }
    void setDrawsHighlight(bool draws) { m_cell.setDrawsHighlight(draws); update(); }
    bool acceptsTracking() const { return m_cell.acceptsTracking(); }
    void setAcceptsTracking(bool accepts);
    // Opacity of the whole control (the fade of the scroller view).
    double alphaValue() const { return m_alpha; }
    // The value is stored as given, with no clamping to 0..1.
    void setAlphaValue(double alpha) { m_alpha = alpha; update(); }

    // Line steps: the arrow buttons' actions.
    void scrollDecrement();
    void scrollIncrement();
    void redrawKnobAtCurrentMouseLocation();
    // The point is in this control's coordinates. The cell's mouse state becomes 1 or 0, so a call
    // in mid-drag drops the pressed look until the next tracking step.
    void redrawKnobAt(const QPointF& point) { m_cell.redrawKnobAt(point, this); }

    void scrollerKnobCellDidStopTracking(GXHUDScrollerKnobCell* cell, const QPointF& lastPoint, const QPointF& stopPoint,
                                         QWidget* view, bool mouseIsUp) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void step(double sign);

    GXHUDScrollerKnobCell m_cell;
    // Becomes null by itself when the scroll view is destroyed; the cell's own pointer to the view
    // is a plain one and does not.
    QPointer<GXHUDScrollView> m_scrollView;
    // A connection handle does not disconnect when it is overwritten or destroyed; that takes an
    // explicit disconnect.
    QMetaObject::Connection m_valueConnection;
    QMetaObject::Connection m_boundsConnection;
    double m_alpha = 1.0;
    bool m_dragging = false;
    QPointF m_lastPoint;
};
