/*
 * Answers opaque colours state by state: normal and pressed share grey 160, pointer-over and
 * selected share grey 255, and only the selected thumbnail has a hue, a yellow.
 */
#include "controls/appearance/GXBasicColors.h"

#include "controls/appearance/GXColorMaker.h"

QColor GXBasicColors::grayoutColor()
{
    return GXColorMaker::grey(64, 1.0f);
}

QColor GXBasicColors::normalColor()
{
    return GXColorMaker::grey(160, 1.0f);
}

QColor GXBasicColors::clickColor()
{
    return GXColorMaker::grey(160, 1.0f);
}

QColor GXBasicColors::mouseOverColor()
{
    return GXColorMaker::grey(255, 1.0f);
}

QColor GXBasicColors::selectColor()
{
    return GXColorMaker::grey(255, 1.0f);
}

QColor GXBasicColors::selectThumbnailColor()
{
    return GXColorMaker::rgb(239, 225, 67, 1.0f);
}
