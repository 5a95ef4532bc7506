/*
 * Answers the colours of a text box in its normal, edit, selected and grayed-out states, mostly as
 * new greys built on each call.
 */
#include "controls/appearance/GXTextBoxColors.h"

#include "controls/appearance/GXFontColors.h"
#include "controls/appearance/GXColorMaker.h"

QColor GXTextBoxColors::normalBorderColor()
{
    // Equal to the normal background, so the border shows only in editing, where 80 surrounds a
    // background of 24.
    return GXColorMaker::grey(80, 1.0f);
}

QColor GXTextBoxColors::normalBackgroundColor()
{
    return GXColorMaker::grey(80, 1.0f);
}

QColor GXTextBoxColors::normalFontColor()
{
    return GXColorMaker::grey(192, 1.0f);
}

QColor GXTextBoxColors::editBorderColor()
{
    return GXColorMaker::grey(80, 1.0f);
}

QColor GXTextBoxColors::editBackgroundColor()
{
    return GXColorMaker::grey(24, 1.0f);
}

QColor GXTextBoxColors::editFontColor()
{
    return GXColorMaker::grey(255, 1.0f);
}

// Hands on the font table's own object, hence the reference.
const QColor& GXTextBoxColors::mouseOverFontColor()
{
    return GXFontColors::mouseOverColor();
}

QColor GXTextBoxColors::selectBackgroundColor()
{
    return GXColorMaker::grey(80, 1.0f);
}

QColor GXTextBoxColors::selectFontColor()
{
    return GXColorMaker::grey(255, 1.0f);
}

QColor GXTextBoxColors::grayoutBorderColor()
{
    // Border and background share 62, so a disabled box shows no outline.
    return GXColorMaker::grey(62, 1.0f);
}

QColor GXTextBoxColors::grayoutBackgroundColor()
{
    return GXColorMaker::grey(62, 1.0f);
}

QColor GXTextBoxColors::grayoutFontColor()
{
    return GXColorMaker::grey(120, 1.0f);
}

QColor GXTextBoxColors::InsertionPointColor()
{
    return GXColorMaker::grey(255, 1.0f);
}

QColor GXTextBoxColors::counterBackgroundColor()
{
    // The one translucent colour here: what lies beneath shows through by a fifth.
    return GXColorMaker::grey(44, 0.8f);
}

QColor GXTextBoxColors::counterFontColor()
{
    return GXColorMaker::grey(255, 1.0f);
}
