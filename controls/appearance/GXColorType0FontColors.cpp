/*
 * Keeps its greys in function-local statics, each made once on the first call, even with several
 * threads, so callers may hold the references while the program runs. GXFontColors hands out the
 * same objects.
 */
#include "controls/appearance/GXColorType0FontColors.h"

#include "controls/appearance/GXColorMaker.h"

const QColor& GXColorType0FontColors::grayoutColor()
{
    static const QColor color = GXColorMaker::grey(64, 1.0f);
    return color;
}

const QColor& GXColorType0FontColors::normalColor()
{
    static const QColor color = GXColorMaker::grey(200, 1.0f);
    return color;
}

const QColor& GXColorType0FontColors::clickColor()
{
    static const QColor color = GXColorMaker::grey(200, 1.0f);
    return color;
}

const QColor& GXColorType0FontColors::mouseOverColor()
{
    static const QColor color = GXColorMaker::grey(255, 1.0f);
    return color;
}

const QColor& GXColorType0FontColors::selectColor()
{
    static const QColor color = GXColorMaker::grey(255, 1.0f);
    return color;
}

// Has no colour of its own: it answers the normal colour's object, so changing grey 200 there
// changes titles too.
const QColor& GXColorType0FontColors::titleColor()
{
    return GXColorType0FontColors::normalColor();
}

const QColor& GXColorType0FontColors::editColor()
{
    static const QColor color = GXColorMaker::grey(255, 1.0f);
    return color;
}
