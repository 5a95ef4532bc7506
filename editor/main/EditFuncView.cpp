/*
 * Accepting a mouse move keeps Qt from passing it to the parent widget.
 */
#include "editor/main/EditFuncView.h"

#include <QMouseEvent>

EditFuncView::EditFuncView(QWidget* parent)
    : QWidget(parent)
{
}

void EditFuncView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}
