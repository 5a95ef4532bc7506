/*
 * Paints a background strip under the base button's own drawing. Enter and leave set its colour
 * directly, while a press works it out afresh from the pointer and the window's state.
 */
#include "editor/widgets/EditOpenCloseButton.h"

#include "controls/appearance/GXBasicWindowColors.h"

#include <QCursor>
#include <QPainter>

EditOpenCloseButton::EditOpenCloseButton(QWidget* parent)
    : GXHUDButton(parent)
    , m_background(GXBasicWindowColors::lineSeparatorColor())
{
}

void EditOpenCloseButton::updateCellBackgroundColor()
{
    const bool over = window() && window()->isActiveWindow() && isVisible() && isEnabled()
        && rect().contains(mapFromGlobal(QCursor::pos()));
    m_background = over ? GXBasicWindowColors::lineSeparatorMouseOverColor() : GXBasicWindowColors::lineSeparatorColor();
    update();
}

void EditOpenCloseButton::paintEvent(QPaintEvent* event)
{
    {
        // The inner scope ends this painter before the base class paints, since a widget can have
        // only one active painter at a time.
        QPainter painter(this);
        painter.fillRect(rect(), m_background);
    }
    GXHUDButton::paintEvent(event);
}

void EditOpenCloseButton::enterEvent(QEnterEvent* event)
{
    GXHUDButton::enterEvent(event);
    m_background = GXBasicWindowColors::lineSeparatorMouseOverColor();
    update();
}

void EditOpenCloseButton::leaveEvent(QEvent* event)
{
    GXHUDButton::leaveEvent(event);
    m_background = GXBasicWindowColors::lineSeparatorColor();
    update();
}

void EditOpenCloseButton::mousePressEvent(QMouseEvent* event)
{
    GXHUDButton::mousePressEvent(event);
    // Runs after the base has handled the press, so a button hidden or disabled by then gets the
    // plain colour back.
    updateCellBackgroundColor();
}
