/*
 * Answers opaque greys for thumbnails and selected rows; a pressed thumbnail frame keeps the
 * normal grey 80, while pointer-over and selected both turn it to 255.
 */
#include "controls/appearance/GXGlobalMenuColors.h"

#include "controls/appearance/GXColorMaker.h"

QColor GXGlobalMenuColors::thumbnailFrameColor()
{
    return GXColorMaker::grey(80, 1.0f);
}

QColor GXGlobalMenuColors::thumbnailFrameClickColor()
{
    return GXColorMaker::grey(80, 1.0f);
}

QColor GXGlobalMenuColors::thumbnailFrameMouseOverColor()
{
    return GXColorMaker::grey(255, 1.0f);
}

QColor GXGlobalMenuColors::thumbnailFrameSelectionColor()
{
    return GXColorMaker::grey(255, 1.0f);
}

QColor GXGlobalMenuColors::selectBackgroundColor()
{
    return GXColorMaker::grey(66, 1.0f);
}
