// An arrow button of a HUD scroller: a small filled triangle, white under the pointer. It
// repeats its action while held.
#pragma once

#include <QAbstractButton>

class GXHUDScrollerArrowButton : public QAbstractButton {
    Q_OBJECT
public:
    // 0 decrement (up or left), 1 increment (down or right).
    explicit GXHUDScrollerArrowButton(int position, QWidget* parent = nullptr);

    int arrowPosition() const { return m_arrowPosition; }
    int direction() const { return m_direction; }
    void setDirection(int direction) { m_direction = direction; update(); }
    int mouseState() const { return m_mouseState; }
    double leftMargin() const { return m_leftMargin; }
    void setLeftMargin(double margin) { m_leftMargin = margin; update(); }
    double rightMargin() const { return m_rightMargin; }
    void setRightMargin(double margin) { m_rightMargin = margin; update(); }
    double alphaValue() const { return m_alpha; }
    void setAlphaValue(double alpha) { m_alpha = alpha; update(); }

    void updateMouseEntered();
    void updateMouseEntered(bool entered);
    // The triangle for the button's size.
    QPolygonF arrowPolygon() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int m_arrowPosition;
    int m_direction = 0;
    int m_mouseState = 0;
    double m_leftMargin = 0;
    double m_rightMargin = 0;
    double m_alpha = 1.0;
};
