// A framed container of the HUD look: a thin rounded outline (white unless set), no fill.
#pragma once

#include <QColor>
#include <QWidget>

class GXHUDView : public QWidget {
    Q_OBJECT
public:
    explicit GXHUDView(QWidget* parent = nullptr);

    QColor frameColor() const { return m_frameColor; }
    void setFrameColor(const QColor& color) { m_frameColor = color; update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_frameColor;
};
