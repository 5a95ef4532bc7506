// A flat scroll bar for scroll views that keep the platform's scrollers: a black track, a
// grey rounded knob and small triangular arrows.
#pragma once

#include <QColor>
#include <QScrollBar>

class GXHUDScroller : public QScrollBar {
    Q_OBJECT
public:
    explicit GXHUDScroller(Qt::Orientation orientation, QWidget* parent = nullptr);

    QColor knobColor() const { return m_knobColor; }
    void setKnobColor(const QColor& color) { m_knobColor = color; update(); }
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color) { m_backgroundColor = color; update(); }

    QRect knobRect() const;
    QRect decrementRect() const;
    QRect incrementRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawArrow(QPainter& painter, const QRect& part, bool decrement) const;

    QColor m_knobColor;
    QColor m_backgroundColor;
};
