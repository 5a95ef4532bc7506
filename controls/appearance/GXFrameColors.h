// Crop frame of the trimming view and thumbnail frames.
// Class functions only; each answers one fixed colour (device RGB, every component n/255).
// Each call makes a new colour, unless the row forwards to a table that keeps its colours.
#pragma once

#include <QColor>

class GXFrameColors {
public:
    GXFrameColors() = delete;

    static QColor normalCropCentralFrameColor();
    static QColor normalCropOutsideFrameColor();
    static QColor thumbnailSelectInnerFrameColor();
    static QColor thumbnailOuterFrameColor();
    static QColor thumbnailGhostOuterFrameColor();
};
