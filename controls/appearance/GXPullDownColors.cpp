/*
 * Answers the font, background and button colours of three states as opaque greys, except for the
 * two mouse-over references, which are passed on from GXFontColors.
 */
#include "controls/appearance/GXPullDownColors.h"

#include "controls/appearance/GXFontColors.h"
#include "controls/appearance/GXColorMaker.h"

QColor GXPullDownColors::grayoutFontColor()
{
    return GXColorMaker::grey(120, 1.0f);
}

QColor GXPullDownColors::grayoutBackgroundColor()
{
    return GXColorMaker::grey(54, 1.0f);
}

QColor GXPullDownColors::grayoutButtonColor()
{
    return GXColorMaker::grey(120, 1.0f);
}

QColor GXPullDownColors::normalFontColor()
{
    return GXColorMaker::grey(176, 1.0f);
}

QColor GXPullDownColors::normalBackgroundColor()
{
    return GXColorMaker::grey(64, 1.0f);
}

QColor GXPullDownColors::normalButtonColor()
{
    return GXColorMaker::grey(176, 1.0f);
}

// Returned by reference because the font table owns the colour; a grey made here would be gone on
// return.
const QColor& GXPullDownColors::mouseOverFontColor()
{
    return GXFontColors::mouseOverColor();
}

QColor GXPullDownColors::mouseOverBackgroundColor()
{
    // Same grey as the normal background, so hovering changes only text and button.
    return GXColorMaker::grey(64, 1.0f);
}

const QColor& GXPullDownColors::mouseOverButtonColor()
{
    return GXFontColors::mouseOverColor();
}
