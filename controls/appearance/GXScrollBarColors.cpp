/*
 * Answers the scroll track's colour: white at one tenth opacity.
 */
#include "controls/appearance/GXScrollBarColors.h"

#include "controls/appearance/GXColorMaker.h"

QColor GXScrollBarColors::normalBackgroundColor()
{
    return GXColorMaker::grey(255, 0.1f);
}
