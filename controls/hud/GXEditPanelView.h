// The translucent rounded background of floating operator panels. It takes every press so
// that none reaches the view behind it.
#pragma once

#include <QColor>
#include <QWidget>

class GXEditPanelView : public QWidget {
    Q_OBJECT
public:
    explicit GXEditPanelView(QWidget* parent = nullptr);

    QColor bgColor() const { return m_bgColor; }
    void setBgColor(const QColor& color) { m_bgColor = color; update(); }
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor& color) { m_lineColor = color; update(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor m_bgColor;
    QColor m_lineColor;
};
