// Thumbnails and rows of the navigation tree and of the calendar and person views.
// Class functions only; each answers one fixed colour (device RGB, every component n/255).
// Each call makes a new colour, unless the row forwards to a table that keeps its colours.
#pragma once

#include <QColor>

class GXGlobalMenuColors {
public:
    GXGlobalMenuColors() = delete;

    static QColor thumbnailFrameColor();
    static QColor thumbnailFrameClickColor();
    static QColor thumbnailFrameMouseOverColor();
    static QColor thumbnailFrameSelectionColor();
    static QColor selectBackgroundColor();
};
