// A borderless window that the user moves by dragging its content: the base of the system's
// tool-tip and remote-control windows. A drag never lifts the window's top edge above the top
// of the main screen's available area; sideways and downwards it is free.
#pragma once

#include <QPointF>
#include <QWidget>

class GXTitlelessWindow : public QWidget {
public:
    explicit GXTitlelessWindow(const QRect& contentRect, QWidget* parent = nullptr);
    // The style, backing and defer arguments of the platform's initialiser are ignored.
    GXTitlelessWindow(const QRect& contentRect, int styleMask, int backing, bool defer, QWidget* parent = nullptr);

    bool canBecomeKeyWindow() const { return true; }
    QPointF initialLocation() const { return m_initialLocation; }
    void setInitialLocation(QPointF location) { m_initialLocation = location; }
    bool isDragging() const { return m_dragging; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointF m_initialLocation;
    bool m_dragging = false;
};
