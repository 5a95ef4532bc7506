/*
 * Keeps seven opaque greys in function-local statics, each made once on its first call, so the
 * references stay valid while the program runs.
 */
#include "controls/appearance/GXColorType1FontColors.h"

#include "controls/appearance/GXColorMaker.h"

const QColor& GXColorType1FontColors::grayoutColor()
{
    static const QColor color = GXColorMaker::grey(80, 1.0f);
    return color;
}

const QColor& GXColorType1FontColors::normalColor()
{
    static const QColor color = GXColorMaker::grey(176, 1.0f);
    return color;
}

const QColor& GXColorType1FontColors::clickColor()
{
    static const QColor color = GXColorMaker::grey(176, 1.0f);
    return color;
}

const QColor& GXColorType1FontColors::mouseOverColor()
{
    static const QColor color = GXColorMaker::grey(255, 1.0f);
    return color;
}

const QColor& GXColorType1FontColors::selectColor()
{
    static const QColor color = GXColorMaker::grey(255, 1.0f);
    return color;
}

// Equal to the normal colour, grey 176, but an object of its own, so either can change without the
// other; in the type 0 table the title follows the normal colour.
const QColor& GXColorType1FontColors::titleColor()
{
    static const QColor color = GXColorMaker::grey(176, 1.0f);
    return color;
}

const QColor& GXColorType1FontColors::editColor()
{
    static const QColor color = GXColorMaker::grey(255, 1.0f);
    return color;
}
