/*
 * Answers two opaque greys for the slider's bar, darker when grayed out.
 */
#include "controls/appearance/GXZoombarColors.h"

#include "controls/appearance/GXColorMaker.h"

QColor GXZoombarColors::normalBackgroundColor()
{
    return GXColorMaker::grey(64, 1.0f);
}

QColor GXZoombarColors::grayoutBackgroundColor()
{
    return GXColorMaker::grey(44, 1.0f);
}
