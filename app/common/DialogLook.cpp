/*
 * Dresses the application's own windows in one dark palette and font, and passes the same dressing
 * to the folder chooser as a callback, so both stay alike when a colour changes here. It holds no
 * state; each call works just on the widget it is given.
 */
#include "app/common/DialogLook.h"

#include "common/ui/FileChooser.h"
#include "common/ui/InterfaceFont.h"
#include "controls/appearance/GXBasicWindowColors.h"
#include "controls/appearance/GXColorMaker.h"
#include "controls/appearance/GXFontColors.h"
#include "controls/hud/GXHUDButton.h"

#include <QPalette>
#include <QWidget>

void DialogLook::apply(QWidget* window)
{
    // Starts from the palette the window already has, so roles not named below keep their colours.
    QPalette palette = window->palette();
    const QColor base = GXBasicWindowColors::baseColor();
    const QColor text = GXFontColors::normalColor();
    palette.setColor(QPalette::Window, base);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, GXColorMaker::grey(40));
    palette.setColor(QPalette::AlternateBase, GXColorMaker::grey(46));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, GXColorMaker::grey(56));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, GXColorMaker::grey(90));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, GXColorMaker::grey(230));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    // The disabled colours must follow the general ones: setColor() without a group writes all
    // groups, the disabled one included, and would overwrite them.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, GXFontColors::grayoutColor());
    palette.setColor(QPalette::Disabled, QPalette::Text, GXFontColors::grayoutColor());
    // Dimmed but still drawn: the grey-out colour is hardly apart from the button's, and a
    // thin glyph such as "−" vanished on a disabled button.
    const QColor button = palette.color(QPalette::Button);
    // Each channel is the midpoint of button and text: 56 and 200 give 128.
    palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                     QColor((button.red() + text.red()) / 2, (button.green() + text.green()) / 2,
                            (button.blue() + text.blue()) / 2));
    window->setPalette(palette);
    // A child widget paints its window colour only with this flag.
    window->setAutoFillBackground(true);
    window->setFont(interfaceFont(12));
}

QString DialogLook::chooseFolder(QWidget* parent, const QString& title, const QString& start, const QString& objectName)
{
    return FileChooser::chooseFolder(parent, title, start, false, objectName, &DialogLook::apply);
}

void DialogLook::makeImageToggle(GXHUDButton* button)
{
    // The on/off type marks the cell a toggle; the push type then draws the state images.
    button->setButtonType(GXHUDButtonCell::PushOnPushOff);
    button->setButtonType(GXHUDButtonCell::MomentaryPushIn);
    // Set after both button types, so this call has the last word on whether a click holds.
    button->setCheckable(true);
}
