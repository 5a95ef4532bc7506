// Text colours of colour type 1: the dimmer labels of colour types 2 and 3.
// Class functions only; each answers one fixed colour (device RGB, every component n/255).
// The colours are made on first use and kept: every call answers the same object.
#pragma once

#include <QColor>

class GXColorType1FontColors {
public:
    GXColorType1FontColors() = delete;

    static const QColor& grayoutColor();
    static const QColor& normalColor();
    static const QColor& clickColor();
    static const QColor& mouseOverColor();
    static const QColor& selectColor();
    static const QColor& titleColor();
    static const QColor& editColor();
};
