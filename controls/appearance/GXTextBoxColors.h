// Colours of editable text boxes, their insertion point and selection, and the count badge.
// Class functions only; each answers one fixed colour (device RGB, every component n/255).
// Each call makes a new colour, unless the row forwards to a table that keeps its colours.
#pragma once

#include <QColor>

class GXTextBoxColors {
public:
    GXTextBoxColors() = delete;

    static QColor normalBorderColor();
    static QColor normalBackgroundColor();
    static QColor normalFontColor();
    static QColor editBorderColor();
    static QColor editBackgroundColor();
    static QColor editFontColor();
    static const QColor& mouseOverFontColor();
    static QColor selectBackgroundColor();
    static QColor selectFontColor();
    static QColor grayoutBorderColor();
    static QColor grayoutBackgroundColor();
    static QColor grayoutFontColor();
    static QColor InsertionPointColor();
    static QColor counterBackgroundColor();
    static QColor counterFontColor();
};
