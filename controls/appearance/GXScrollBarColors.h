// The track colour of the HUD scroller.
// Class functions only; each answers one fixed colour (device RGB, every component n/255).
// Each call makes a new colour, unless the row forwards to a table that keeps its colours.
#pragma once

#include <QColor>

class GXScrollBarColors {
public:
    GXScrollBarColors() = delete;

    static QColor normalBackgroundColor();
};
