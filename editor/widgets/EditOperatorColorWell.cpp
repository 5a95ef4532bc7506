#include "editor/widgets/EditOperatorColorWell.h"

#include "editor/widgets/EditOperatorButton.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>

EditOperatorColorWell::EditOperatorColorWell(QWidget* parent)
    : GXColorWell(parent)
{
    // Reached by Tab from the page's object; Space or Return opens the colours as a click does.
    // The window's focus ring shows where the keys are.
    setFocusPolicy(Qt::TabFocus);
}

void EditOperatorColorWell::keyPressEvent(QKeyEvent* event)
{
    const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!press || !isEnabled() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        GXColorWell::keyPressEvent(event);
        return;
    }
    if (isActive())
        deactivate();
    else
        activate(true);
}

bool EditOperatorColorWell::hitTestWithEvent(const QPointF& globalPos) const
{
    return EditOperatorButton::hitTest(this, m_baseView, globalPos);
}

void EditOperatorColorWell::enterEvent(QEnterEvent* event)
{
    if (hitTestWithEvent(event->globalPosition()))
        GXColorWell::enterEvent(event);
}

void EditOperatorColorWell::mousePressEvent(QMouseEvent* event)
{
    if (m_operatorMouseDown)
        m_operatorMouseDown();
    GXColorWell::mousePressEvent(event);
}
