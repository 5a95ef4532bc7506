// Colours of HUD pop-up buttons.
// Class functions only; each answers one fixed colour (device RGB, every component n/255).
// Each call makes a new colour, unless the row forwards to a table that keeps its colours.
#pragma once

#include <QColor>

class GXPullDownColors {
public:
    GXPullDownColors() = delete;

    static QColor grayoutFontColor();
    static QColor grayoutBackgroundColor();
    static QColor grayoutButtonColor();
    static QColor normalFontColor();
    static QColor normalBackgroundColor();
    static QColor normalButtonColor();
    static const QColor& mouseOverFontColor();
    static QColor mouseOverBackgroundColor();
    static const QColor& mouseOverButtonColor();
};
