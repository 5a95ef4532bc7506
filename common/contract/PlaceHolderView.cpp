/*
 * Swaps content views by reparenting: the direct child widgets are the only record of what is
 * shown, so there is no separate pointer to keep in step.
 */
#include "common/contract/PlaceHolderView.h"

#include <QPointer>

PlaceHolderView::PlaceHolderView(QWidget* parent)
    : QWidget(parent)
{
}

void PlaceHolderView::setDisplayView(QWidget* view)
{
    // findChildren returns a separate list, so taking children out does not disturb the loop.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == view)
            continue;
        child->hide();
        child->setParent(nullptr);
    }
    if (view) {
        // Reparenting comes first because it hides the widget and the geometry is relative to the
        // new parent.
        view->setParent(this);
        view->setGeometry(rect());
        view->show();
    }
    update();
}

QWidget* PlaceHolderView::displayView() const
{
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return children.isEmpty() ? nullptr : children.first();
}

void PlaceHolderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The shown view follows the holder's size, as it did when it was put in.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setGeometry(rect());
}
