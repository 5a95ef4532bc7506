// Text colours of colour type 0: the default HUD labels.
// Class functions only; each answers one fixed colour (device RGB, every component n/255).
// The colours are made on first use and kept: every call answers the same object.
#pragma once

#include <QColor>

class GXColorType0FontColors {
public:
    GXColorType0FontColors() = delete;

    static const QColor& grayoutColor();
    static const QColor& normalColor();
    static const QColor& clickColor();
    static const QColor& mouseOverColor();
    static const QColor& selectColor();
    static const QColor& titleColor();
    static const QColor& editColor();
};
