/*
 * Makes itself and each widget added as a direct child transparent to the mouse.
 */
#include "editor/widgets/HitTestThroughView.h"

#include <QChildEvent>

HitTestThroughView::HitTestThroughView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Plain QObjects such as layouts arrive here as children too, so the type is checked before the
// cast.
void HitTestThroughView::childEvent(QChildEvent* event)
{
    // Children added later let the pointer through as well.
    if (event->added() && event->child()->isWidgetType())
        static_cast<QWidget*>(event->child())->setAttribute(Qt::WA_TransparentForMouseEvents);
    QWidget::childEvent(event);
}
