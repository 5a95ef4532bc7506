#include "common/contract/HitTestThroughPlaceHolderView.h"

#include <QChildEvent>
#include <QRegion>

HitTestThroughPlaceHolderView::HitTestThroughPlaceHolderView(QWidget* parent)
    : PlaceHolderView(parent)
{
    updateMask();
}

void HitTestThroughPlaceHolderView::setDisplayView(QWidget* view)
{
    PlaceHolderView::setDisplayView(view);
    updateMask();
}

QWidget* HitTestThroughPlaceHolderView::hitTest(const QPoint& point) const
{
    if (!rect().contains(point))
        return nullptr;
    return childAt(point);
}

void HitTestThroughPlaceHolderView::resizeEvent(QResizeEvent* event)
{
    PlaceHolderView::resizeEvent(event);
    updateMask();
}

void HitTestThroughPlaceHolderView::childEvent(QChildEvent* event)
{
    PlaceHolderView::childEvent(event);
    if (event->added() && event->child()->isWidgetType())
        event->child()->installEventFilter(this);
    if (event->removed())
        event->child()->removeEventFilter(this);
    if (event->added() || event->removed())
        updateMask();
}

bool HitTestThroughPlaceHolderView::eventFilter(QObject* watched, QEvent* event)
{
    // A child that moves, changes size or shows itself changes where clicks are taken.
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        updateMask();
        break;
    default:
        break;
    }
    return PlaceHolderView::eventFilter(watched, event);
}

void HitTestThroughPlaceHolderView::updateMask()
{
    QRegion region;
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isHidden())
            region += widget->geometry();
    }
    // An empty mask would mean "no mask" to Qt: keep a single pixel outside the holder instead.
    if (region.isEmpty())
        region = QRegion(-1, -1, 1, 1);
    setMask(region);
}
