// The zoom slider of the HUD look, drawn and tracked by GXHUDSliderCell.
#pragma once

#include "controls/hud/GXHUDSliderCell.h"

#include <QSlider>

class GXHUDSlider : public QSlider {
    Q_OBJECT
public:
    explicit GXHUDSlider(QWidget* parent = nullptr);

    GXHUDSliderCell* cell() { return &m_cell; }
    void setControlSize(int size);
    void updateMouseEntered();
    void updateMouseEntered(bool entered);
    QRectF knobRect() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The value whose knob has its left edge at x, kept within the range.
    int valueAt(double x) const;
    // Has to run before the cell is drawn or hit-tested, as the cell does not watch the widget.
    void syncCell();

    GXHUDSliderCell m_cell;
    // True while a drag is being followed; unrelated to QSlider's own tracking property.
    bool m_tracking = false;
    QPointF m_lastPoint;
    // Distance from the knob's left edge to the pointer, fixed at the press.
    double m_grabOffset = 0;
};
