#include "editor/widgets/EditOperatorColorWell.h"

#include "editor/widgets/EditOperatorButton.h"

#include <QEnterEvent>
#include <QMouseEvent>

EditOperatorColorWell::EditOperatorColorWell(QWidget* parent)
    : GXColorWell(parent)
{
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
