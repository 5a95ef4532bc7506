// Where the keys go shows in every window of the program: a ring round the widget that has
// the keyboard, drawn above it. The dark look gives the style's own focus marks (a button's
// outline, a field's frame) almost the colour of the window, and a list's frame none at all;
// the ring shows on any of them. A widget that draws a ring of its own (the tree, the
// thumbnail grids, the HUD buttons) is marked so and gets no second one.
#pragma once

#include <QColor>

class QWidget;

class FocusRing {
public:
    FocusRing() = delete;

    // Once, after the application object is made: from then on the ring follows the focus.
    static void install();
    // The widget paints its own ring while it has the focus.
    static void setDrawsOwnRing(QWidget* widget);
    static bool drawsOwnRing(const QWidget* widget);
    static QColor color();
    // How far the ring reaches out of the widget and into it.
    static constexpr int kReach = 2;
};
