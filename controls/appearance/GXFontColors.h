// The HUD font colours; the same colours as the colour-type-0 table.
// Class functions only; each answers one fixed colour (device RGB, every component n/255).
// Every call answers the colour-type-0 table's own object.
#pragma once

#include <QColor>

class GXFontColors {
public:
    GXFontColors() = delete;

    static const QColor& grayoutColor();
    static const QColor& normalColor();
    static const QColor& clickColor();
    static const QColor& mouseOverColor();
    static const QColor& selectColor();
    static const QColor& titleColor();
};
