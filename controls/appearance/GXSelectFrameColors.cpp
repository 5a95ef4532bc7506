/*
 * Answers two opaque greys, each built once in a function-local static, so the returned references
 * stay valid.
 */
#include "controls/appearance/GXSelectFrameColors.h"

#include "controls/appearance/GXColorMaker.h"

const QColor& GXSelectFrameColors::innerColor()
{
    static const QColor color = GXColorMaker::grey(66, 1.0f);
    return color;
}

const QColor& GXSelectFrameColors::frameColor()
{
    static const QColor color = GXColorMaker::grey(80, 1.0f);
    return color;
}
