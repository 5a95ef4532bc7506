// The pressed or selected footer button, the action pop-up and the layout items of the print windows.
// Class functions only; each answers one fixed colour (device RGB, every component n/255).
// The colours are made on first use and kept: every call answers the same object.
#pragma once

#include <QColor>

class GXSelectFrameColors {
public:
    GXSelectFrameColors() = delete;

    static const QColor& innerColor();
    static const QColor& frameColor();
};
