/*
 * Asks only about closes that come from the window system; a close() made by the program passes
 * with neither callback run.
 */
#include "app/launch/CloseRequestFilter.h"

#include <QCloseEvent>
#include <QWidget>

CloseRequestFilter::CloseRequestFilter(QWidget* window, std::function<bool()> mayClose, std::function<void()> closed)
    : QObject(window)
    , m_window(window)
    , m_mayClose(std::move(mayClose))
    , m_closed(std::move(closed))
{
    window->installEventFilter(this);
}

bool CloseRequestFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || event->type() != QEvent::Close || !event->spontaneous())
        return false;
    if (m_mayClose && !m_mayClose()) {
        // Stopping the event is not enough: left accepted, it would still close the window.
        event->ignore();
        return true;
    }
    if (m_closed)
        m_closed();
    return false;
}
