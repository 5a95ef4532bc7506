// The colours of the navigation tree's rows and of its name-editing field. Class functions
// only; each answers a new opaque colour (a grey level n of 255).
#pragma once

#include <QColor>

class GMenuTextFieldCellColors {
public:
    GMenuTextFieldCellColors() = delete;

    static QColor normalBackgroundColor();
    static QColor editBackgroundColor();
    static QColor selectBackgroundColor();
    static QColor insertionPointColor();
    static QColor editFontColor();
    static QColor editBorderColor();
};
