// One stacked element of a stack view: a row of painted grid cells, or the widget of a
// stack item. The stack adds it to and removes it from its content and places it along
// the stacking axis in document coordinates.
#pragma once

#include <QPointF>
#include <QRectF>

class GXStackViewBase;

class GXStackViewElement {
public:
    virtual ~GXStackViewElement() = default;
    virtual bool hasSuperview() const = 0;
    // Adds the element below the selection overlay (or on top when there is none).
    virtual void addToStack(GXStackViewBase* stack) = 0;
    virtual void removeFromStack() = 0;
    virtual QPointF origin() const = 0;
    virtual void setOrigin(const QPointF& origin) = 0;
    virtual QRectF frame() const = 0;
    // The stack scrolled: elements with a real widget move it on screen.
    virtual void stackDidScroll() {}
};
