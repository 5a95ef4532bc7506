// Colours of HUD combo boxes.
// Class functions only; each answers one fixed colour (device RGB, every component n/255).
// Each call makes a new colour, unless the row forwards to a table that keeps its colours.
#pragma once

#include <QColor>

class GXComboBoxColors {
public:
    GXComboBoxColors() = delete;

    static QColor grayoutFontColor();
    static QColor grayoutTextBackgroundColor();
    static QColor grayoutBorderColor();
    static QColor grayoutButtonColor();
    static QColor grayoutButtonBackgroundColor();
    static QColor normalFontColor();
    static QColor normalTextBackgroundColor();
    static QColor normalBorderColor();
    static QColor normalButtonColor();
    static QColor normalButtonBackgroundColor();
    static const QColor& mouseOverFontColor();
    static QColor mouseOverTextBackgroundColor();
    static QColor mouseOverBorderColor();
    static QColor mouseOverButtonColor();
    static QColor mouseOverButtonBackgroundColor();
};
