/*
 * Passes the enabled and pointer states to the cell, which then paints the whole button; the combo
 * box's own painting is not used.
 */
#include "controls/hud/GXHUDPopUpButton.h"

#include "common/ui/InterfaceFont.h"
#include "common/util/GXHelper.h"

#include <QPainter>

GXHUDPopUpButton::GXHUDPopUpButton(QWidget* parent)
    : QComboBox(parent)
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setFont(interfaceFont(11));
}

void GXHUDPopUpButton::updateMouseEntered()
{
    // Looks up the pointer itself, for callers that have no event at hand.
    updateMouseEntered(rect().contains(GXHelper::currentMouseLocationInView(this).toPoint()));
}

void GXHUDPopUpButton::updateMouseEntered(bool entered)
{
    m_cell.setMouseEntered(entered);
    update();
}

void GXHUDPopUpButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The cell keeps a copy of the enabled state, so it is brought up to date before each drawing.
    m_cell.setEnabled(isEnabled());
    m_cell.drawBezelWithFrame(painter, QRectF(rect()));
    m_cell.drawTitle(painter, currentText(), font(), QRectF(rect()));
}

void GXHUDPopUpButton::enterEvent(QEnterEvent* event)
{
    QComboBox::enterEvent(event);
    updateMouseEntered(true);
}

void GXHUDPopUpButton::leaveEvent(QEvent* event)
{
    QComboBox::leaveEvent(event);
    updateMouseEntered(false);
}
