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
    if (event->added() || event->removed())
        updateMask();
}

bool HitTestThroughPlaceHolderView::event(QEvent* event)
{
    const bool result = PlaceHolderView::event(event);
    if (event->type() == QEvent::LayoutRequest)
        updateMask();
    return result;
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
