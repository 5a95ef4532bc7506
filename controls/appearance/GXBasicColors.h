// Outline colours of HUD buttons and of the editor's canvas widgets.
// Class functions only; each answers one fixed colour (device RGB, every component n/255).
// Each call makes a new colour, unless the row forwards to a table that keeps its colours.
#pragma once

#include <QColor>

class GXBasicColors {
public:
    GXBasicColors() = delete;

    static QColor grayoutColor();
    static QColor normalColor();
    static QColor clickColor();
    static QColor mouseOverColor();
    static QColor selectColor();
    static QColor selectThumbnailColor();
};
