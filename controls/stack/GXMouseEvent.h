// A mouse event as the stack views and grids handle it: the location in document
// coordinates (the virtual content, origin top left), the place on screen, the button and
// modifiers and the click count of the press it belongs to.
#pragma once

#include <QPointF>
#include <Qt>

struct GXMouseEvent {
    enum Type { Down, Dragged, Up, Moved, RightDown, RightUp };

    Type type = Down;
    QPointF location;       // document coordinates
    QPointF viewportLocation;
    QPointF globalLocation;
    Qt::MouseButton button = Qt::LeftButton;
    Qt::MouseButtons buttons = Qt::NoButton;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int clickCount = 1;
};
