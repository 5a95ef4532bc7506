/*
 * Paints a filled panel with a one-pixel border and is shown without becoming the active window.
 */
#include "controls/text/GXComplementPopUpWindow.h"

#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/appearance/GXTextBoxColors.h"

#include <QPainter>

GXComplementPopUpWindow::GXComplementPopUpWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

void GXComplementPopUpWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), GXBasicWindowColors::baseColor());
    painter.setPen(GXTextBoxColors::normalBorderColor());
    // The outline reaches one pixel beyond the rectangle's size, so a 200 by 76 panel draws 199 by
    // 75 to keep its right and bottom edges visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
