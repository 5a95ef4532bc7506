// Window and panel backgrounds and separator lines.
// Class functions only; each answers one fixed colour (device RGB, every component n/255).
// Each call makes a new colour, unless the row forwards to a table that keeps its colours.
#pragma once

#include <QColor>

class GXBasicWindowColors {
public:
    GXBasicWindowColors() = delete;

    static QColor baseColor();
    static QColor lineHeaderSeparatorColor();
    static QColor lineBlockSeparatorColor();
    static QColor lineSeparatorColor();
    static QColor lineSeparatorMouseOverColor();
    static QColor areaBackgroundColor();
    static QColor areaBackgroundColor1();
    static QColor areaBackgroundColor2();
};
