/*
 * Answers opaque greys for windows, from 24 for the base to 204 for a separator under the pointer;
 * GXMenuAppearance builds its menu palette from some of them.
 */
#include "controls/appearance/GXBasicWindowColors.h"

#include "controls/appearance/GXColorMaker.h"

QColor GXBasicWindowColors::baseColor()
{
    return GXColorMaker::grey(24, 1.0f);
}

QColor GXBasicWindowColors::lineHeaderSeparatorColor()
{
    return GXColorMaker::grey(128, 1.0f);
}

QColor GXBasicWindowColors::lineBlockSeparatorColor()
{
    return GXColorMaker::grey(80, 1.0f);
}

QColor GXBasicWindowColors::lineSeparatorColor()
{
    return GXColorMaker::grey(128, 1.0f);
}

QColor GXBasicWindowColors::lineSeparatorMouseOverColor()
{
    return GXColorMaker::grey(204, 1.0f);
}

// Forwards to the second background, grey 64, so a change there changes this one too.
QColor GXBasicWindowColors::areaBackgroundColor()
{
    return GXBasicWindowColors::areaBackgroundColor2();
}

QColor GXBasicWindowColors::areaBackgroundColor1()
{
    return GXColorMaker::grey(44, 1.0f);
}

QColor GXBasicWindowColors::areaBackgroundColor2()
{
    return GXColorMaker::grey(64, 1.0f);
}
