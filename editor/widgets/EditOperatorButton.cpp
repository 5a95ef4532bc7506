#include "editor/widgets/EditOperatorButton.h"

#include <QEnterEvent>
#include <QMouseEvent>

EditOperatorButton::EditOperatorButton(QWidget* parent)
    : GXHUDButton(parent)
{
    setMouseTracking(true);
    // A click leaves the keyboard with the page the palette works on; Tab reaches the button
    // from the page's object.
    setFocusPolicy(Qt::TabFocus);
}

bool EditOperatorButton::hitTest(const QWidget* control, const QWidget* baseView, const QPointF& globalPos)
{
    if (!baseView)
        return true;
    const QPoint at = baseView->mapFromGlobal(globalPos.toPoint());
    const QWidget* hit = baseView->childAt(at);
    return hit == control;
}

bool EditOperatorButton::hitTestWithEvent(const QPointF& globalPos) const
{
    return hitTest(this, m_baseView, globalPos);
}

void EditOperatorButton::enterEvent(QEnterEvent* event)
{
    if (hitTestWithEvent(event->globalPosition()))
        GXHUDButton::enterEvent(event);
}

void EditOperatorButton::mouseMoveEvent(QMouseEvent* event)
{
    updateMouseEntered(hitTestWithEvent(event->globalPosition()));
    GXHUDButton::mouseMoveEvent(event);
}
