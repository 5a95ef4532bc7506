/*
 * Ties a layout function to a view through an event filter that is a child of the view, so install
 * needs no matching removal.
 */
#include "addons/viewer/frame/DetailViewResizeRelay.h"

#include <QEvent>
#include <QWidget>

DetailViewResizeRelay::DetailViewResizeRelay(QObject* parent, std::function<void()> layout)
    : QObject(parent)
    , m_layout(std::move(layout))
{
}

void DetailViewResizeRelay::install(QWidget* view, std::function<void()> layout)
{
    view->installEventFilter(new DetailViewResizeRelay(view, std::move(layout)));
}

bool DetailViewResizeRelay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        m_layout();
    // The base answers false, so the view still handles the event itself.
    return QObject::eventFilter(watched, event);
}
