/*
 * Moves a frameless window by its content. A press records the grabbed point, moves shift the
 * window until that point is under the pointer again, and a release ends the drag. Positions are
 * relative to the window, so the recorded point stays valid while it travels.
 */
#include "common/ui/GXTitlelessWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

GXTitlelessWindow::GXTitlelessWindow(const QRect& contentRect, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowOpacity(1.0);
    setGeometry(contentRect);
}

GXTitlelessWindow::GXTitlelessWindow(const QRect& contentRect, int, int, bool, QWidget* parent)
    : GXTitlelessWindow(contentRect, parent)
{
}

void GXTitlelessWindow::mousePressEvent(QMouseEvent* event)
{
    m_initialLocation = event->position();
    m_dragging = true;
}

void GXTitlelessWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect visible = screen ? screen->availableGeometry() : QRect();
    const QRect frame = frameGeometry();
    const QPointF location = event->position();
    // Grabbed at 20 with the pointer now at 25, a window at x 100 goes to 105.
    const qreal x = frame.x() + location.x() - m_initialLocation.x();
    qreal y = frame.y() + location.y() - m_initialLocation.y();
    // Without a screen the empty rectangle makes this limit 0.
    if (y < visible.y())
        y = visible.y();
    move(qRound(x), qRound(y));
}

void GXTitlelessWindow::mouseReleaseEvent(QMouseEvent*)
{
    m_dragging = false;
}
