/*
 * Forwards each call to the type 0 table and keeps nothing itself, so a colour is changed there.
 * The title and normal colours are one object, as that table's title answers its normal colour.
 */
#include "controls/appearance/GXFontColors.h"

#include "controls/appearance/GXColorType0FontColors.h"
#include "controls/appearance/GXColorMaker.h"

const QColor& GXFontColors::grayoutColor()
{
    return GXColorType0FontColors::grayoutColor();
}

const QColor& GXFontColors::normalColor()
{
    return GXColorType0FontColors::normalColor();
}

const QColor& GXFontColors::clickColor()
{
    return GXColorType0FontColors::clickColor();
}

const QColor& GXFontColors::mouseOverColor()
{
    return GXColorType0FontColors::mouseOverColor();
}

const QColor& GXFontColors::selectColor()
{
    return GXColorType0FontColors::selectColor();
}

const QColor& GXFontColors::titleColor()
{
    return GXColorType0FontColors::titleColor();
}
