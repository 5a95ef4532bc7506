// A tiling pattern: a cell drawn by a callback in pattern space, repeated at fixed steps.
// `matrix` maps pattern space to device space; the cell is the rectangle `bounds`.
#pragma once

#include <QRectF>
#include <QTransform>

#include <functional>

namespace platform {

class CGContext;

struct CGPattern {
    QRectF bounds;
    QTransform matrix;
    qreal xStep = 0;
    qreal yStep = 0;
    std::function<void(CGContext&)> drawCell;
};

} // namespace platform
