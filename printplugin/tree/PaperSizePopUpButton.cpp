/*
 * Keeps a pop-up with fewer than two items inert while the one-item rule is on. Each event asks
 * isLocked(), so the answer follows the current item count.
 */
#include "printplugin/tree/PaperSizePopUpButton.h"

#include <QMouseEvent>
#include <QPainter>

PaperSizePopUpButton::PaperSizePopUpButton(QWidget* parent)
    : GXHUDPopUpButton(parent)
{
}

void PaperSizePopUpButton::setDisabledWhenOneItem(bool disabled)
{
    m_disabledWhenOneItem = disabled;
    // The cell keeps its own copy for drawsBezel(), so both must change together.
    m_paperSizeCell.setUnPopuped(disabled);
    update();
}

void PaperSizePopUpButton::updateMouseEntered(bool entered)
{
    GXHUDPopUpButton::updateMouseEntered(isLocked() ? false : entered);
}

void PaperSizePopUpButton::showPopup()
{
    if (!isLocked())
        GXHUDPopUpButton::showPopup();
}

void PaperSizePopUpButton::mousePressEvent(QMouseEvent* event)
{
    if (isLocked()) {
        event->accept();
        return;
    }
    GXHUDPopUpButton::mousePressEvent(event);
}

void PaperSizePopUpButton::enterEvent(QEnterEvent* event)
{
    if (isLocked()) {
        // Clears a highlight left from before the lock.
        updateMouseEntered(false);
        return;
    }
    GXHUDPopUpButton::enterEvent(event);
}

void PaperSizePopUpButton::paintEvent(QPaintEvent* event)
{
    if (m_paperSizeCell.drawsBezel(count())) {
        GXHUDPopUpButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The title is drawn alone over the whole widget.
    cell()->drawTitle(painter, currentText(), font(), QRectF(rect()));
}
