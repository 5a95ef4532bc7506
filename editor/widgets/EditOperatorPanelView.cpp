/*
 * Runs the callback, when one is set, before accepting the press, and acceptance keeps the event
 * from the parent widget.
 */
#include "editor/widgets/EditOperatorPanelView.h"

#include <QMouseEvent>

EditOperatorPanelView::EditOperatorPanelView(QWidget* parent)
    : GXEditPanelView(parent)
{
}

void EditOperatorPanelView::mousePressEvent(QMouseEvent* event)
{
    if (m_operatorMouseDown)
        m_operatorMouseDown();
    event->accept();
}
