// The bar colours of the zoom slider.
// Class functions only; each answers one fixed colour (device RGB, every component n/255).
// Each call makes a new colour, unless the row forwards to a table that keeps its colours.
#pragma once

#include <QColor>

class GXZoombarColors {
public:
    GXZoombarColors() = delete;

    static QColor normalBackgroundColor();
    static QColor grayoutBackgroundColor();
};
