/*
 * Answers the greys of a combo box for three states: disabled, normal and pointer-over. In each
 * state the border has the same grey as the text background, 62 when disabled and 80 otherwise, so
 * no outline shows against it. The pointer changes only the text, from 192 to 255, and the button,
 * from 176 to 255.
 */
#include "controls/appearance/GXComboBoxColors.h"

#include "controls/appearance/GXFontColors.h"
#include "controls/appearance/GXColorMaker.h"

QColor GXComboBoxColors::grayoutFontColor()
{
    return GXColorMaker::grey(120, 1.0f);
}

QColor GXComboBoxColors::grayoutTextBackgroundColor()
{
    return GXColorMaker::grey(62, 1.0f);
}

QColor GXComboBoxColors::grayoutBorderColor()
{
    return GXColorMaker::grey(62, 1.0f);
}

QColor GXComboBoxColors::grayoutButtonColor()
{
    return GXColorMaker::grey(120, 1.0f);
}

QColor GXComboBoxColors::grayoutButtonBackgroundColor()
{
    return GXColorMaker::grey(54, 1.0f);
}

QColor GXComboBoxColors::normalFontColor()
{
    return GXColorMaker::grey(192, 1.0f);
}

QColor GXComboBoxColors::normalTextBackgroundColor()
{
    return GXColorMaker::grey(80, 1.0f);
}

QColor GXComboBoxColors::normalBorderColor()
{
    return GXColorMaker::grey(80, 1.0f);
}

QColor GXComboBoxColors::normalButtonColor()
{
    return GXColorMaker::grey(176, 1.0f);
}

QColor GXComboBoxColors::normalButtonBackgroundColor()
{
    return GXColorMaker::grey(64, 1.0f);
}

// Forwarded through GXFontColors to the type 0 table, hence the reference; a new grey there
// changes the HUD labels too.
const QColor& GXComboBoxColors::mouseOverFontColor()
{
    return GXFontColors::mouseOverColor();
}

QColor GXComboBoxColors::mouseOverTextBackgroundColor()
{
    return GXColorMaker::grey(80, 1.0f);
}

QColor GXComboBoxColors::mouseOverBorderColor()
{
    return GXColorMaker::grey(80, 1.0f);
}

QColor GXComboBoxColors::mouseOverButtonColor()
{
    return GXColorMaker::grey(255, 1.0f);
}

QColor GXComboBoxColors::mouseOverButtonBackgroundColor()
{
    return GXColorMaker::grey(64, 1.0f);
}
