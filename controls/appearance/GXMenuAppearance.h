// The look of the menus the grids and stacks pop up: the dark area background, the light
// text of the colour tables and a grey highlight, given to the menu and its submenus, which
// as windows of their own do not inherit a palette.
#pragma once

#include <QPalette>

class QMenu;

class GXMenuAppearance {
public:
    GXMenuAppearance() = delete;

    static QPalette palette();
    static void apply(QMenu* menu);
};
