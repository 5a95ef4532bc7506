/*
 * An on/off button that swallows the left-alone gestures, a mouse press or Space, while it is
 * already on, so neither can switch it off.
 */
#include "controls/hud/GXHUDFooterButton.h"

#include "controls/hud/GXHUDFooterButtonCell.h"

#include <QKeyEvent>
#include <QMouseEvent>

GXHUDFooterButton::GXHUDFooterButton(QWidget* parent)
    : GXHUDButton(std::make_unique<GXHUDFooterButtonCell>(), parent)
{
    setButtonType(GXHUDButtonCell::PushOnPushOff);
    setBordered(false);
}

void GXHUDFooterButton::mousePressEvent(QMouseEvent* event)
{
    if (isChecked()) {
        // Accepted, so that the press does not travel on to the parent widget.
        event->accept();
        return;
    }
    GXHUDButton::mousePressEvent(event);
}

void GXHUDFooterButton::keyPressEvent(QKeyEvent* event)
{
    if (isChecked() && event->key() == Qt::Key_Space) {
        event->accept();
        return;
    }
    GXHUDButton::keyPressEvent(event);
}
