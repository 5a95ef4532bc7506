// Circular arcs added to a path as the platform's arc primitive adds them: a line from the
// current point to the arc's start (a move when the path is empty), then the arc from one
// angle to the other towards increasing or decreasing angles, all mapped through a
// transform (so that a scaled circle makes an elliptical arc). Angles in radians.
#pragma once

#include <QPainterPath>
#include <QTransform>

namespace platform {

class CGPathArc {
public:
    CGPathArc() = delete;

    static void addArc(QPainterPath* path, const QTransform& transform, const QPointF& center, qreal radius,
                       qreal startAngle, qreal endAngle, bool decreasing);
    // The arc over `sweep` radians from `startAngle` (negative sweeps run backwards).
    static void addArcSweep(QPainterPath* path, const QTransform& transform, const QPointF& center, qreal radius,
                            qreal startAngle, qreal sweep);
};

} // namespace platform
