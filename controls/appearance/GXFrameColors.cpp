/*
 * Answers greys for crop and thumbnail frames, all opaque but the ghost frame's.
 */
#include "controls/appearance/GXFrameColors.h"

#include "controls/appearance/GXColorMaker.h"

QColor GXFrameColors::normalCropCentralFrameColor()
{
    return GXColorMaker::grey(255, 1.0f);
}

QColor GXFrameColors::normalCropOutsideFrameColor()
{
    return GXColorMaker::grey(64, 1.0f);
}

QColor GXFrameColors::thumbnailSelectInnerFrameColor()
{
    return GXColorMaker::grey(44, 1.0f);
}

QColor GXFrameColors::thumbnailOuterFrameColor()
{
    return GXColorMaker::grey(80, 1.0f);
}

// The outer frame's grey at half opacity: over a background of 44 it shows as about 62.
QColor GXFrameColors::thumbnailGhostOuterFrameColor()
{
    return GXColorMaker::grey(80, 0.5f);
}
