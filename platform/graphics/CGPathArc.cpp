/*
 * Turns a circular arc into cubic curves appended to a painter path. addArc reduces two angles and
 * a direction to one signed sweep, which addArcSweep splits into pieces. A non-finite angle or
 * radius leaves the path untouched.
 */
#include "platform/graphics/CGPathArc.h"

#include <cmath>

namespace platform {

namespace {
constexpr qreal kTwoPi = 6.283185307179586;
}

void CGPathArc::addArc(QPainterPath* path, const QTransform& transform, const QPointF& center, qreal radius,
                       qreal startAngle, qreal endAngle, bool decreasing)
{
    qreal d = decreasing ? startAngle - endAngle : endAngle - startAngle;
    if (!std::isfinite(d))
        return;
    // A full turn or more becomes exactly one circle; a negative difference wraps into one turn.
    // From 0 to π/2 decreasing, d is -π/2, wraps to 3π/2 and is passed on as -3π/2.
    if (d >= kTwoPi)
        d = kTwoPi;
    else if (d < 0)
        d = std::fmod(d, kTwoPi) + kTwoPi;
    addArcSweep(path, transform, center, radius, startAngle, decreasing ? -d : d);
}

void CGPathArc::addArcSweep(QPainterPath* path, const QTransform& m, const QPointF& c, qreal r, qreal start,
                            qreal sweep)
{
    if (!std::isfinite(start) || !std::isfinite(sweep) || !std::isfinite(r))
        return;
    auto at = [&](qreal a) { return m.map(QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a))); };
    const QPointF first = at(start);
    if (path->elementCount() == 0)
        path->moveTo(first);
    else
        path->lineTo(first);
    // Cubic pieces of at most a quarter turn.
    const int pieces = std::max(1, int(std::ceil(std::fabs(sweep) / (kTwoPi / 4) - 1e-9)));
    const qreal step = sweep / pieces;
    // Control distance as a fraction of the radius, about 0.5523 for a quarter turn. It takes the
    // sign of step, so backward arcs need no separate case.
    const qreal k = 4.0 / 3.0 * std::tan(step / 4);
    qreal a = start;
    for (int i = 0; i < pieces; ++i) {
        const qreal b = a + step;
        const QPointF p1(c.x() + r * (std::cos(a) - k * std::sin(a)), c.y() + r * (std::sin(a) + k * std::cos(a)));
        const QPointF p2(c.x() + r * (std::cos(b) + k * std::sin(b)), c.y() + r * (std::sin(b) - k * std::cos(b)));
        path->cubicTo(m.map(p1), m.map(p2), at(b));
        a = b;
    }
}

} // namespace platform
