/*
 * Splits a painter path into segments that carry their own start point, and computes where
 * straight ones meet other lines. Pairs with one curve go to IsIntersectCurveAndLine; straight
 * pairs are settled here by coordinate ranges and then by sides.
 */
#include "common/ui/GXBezierPathLine.h"

#include "common/ui/GXGeometry.h"

#include <QPainterPath>

#include <algorithm>

GXBezierPathLine::GXBezierPathLine(unsigned type, QPointF start, QPointF end, QPointF control1, QPointF control2)
    : m_type(type)
    , m_start(start)
    , m_end(end)
    , m_control1(control1)
    , m_control2(control2)
{
}

QList<GXBezierPathLine> GXBezierPathLine::linesFromPath(const QPainterPath& path)
{
    QList<GXBezierPathLine> lines;
    QPointF current(0, 0);
    QPointF subpathStart(0, 0);
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QPointF point(element.x, element.y);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            current = subpathStart = point;
            break;
        case QPainterPath::LineToElement: {
            // For moves and lines through (0,0), (10,0), (10,10), (0,0), the third line gets
            // kClose. A line drawn to the start by hand counts too, while a curve ending there
            // stays kCurve.
            const bool endsSubpath = i + 1 == count || path.elementAt(i + 1).type == QPainterPath::MoveToElement;
            const unsigned type = endsSubpath && point == subpathStart ? kClose : kLine;
            lines.append(GXBezierPathLine(type, current, point));
            current = point;
            break;
        }
        case QPainterPath::CurveToElement: {
            // A curve takes three elements: first control point, second control point, end. A path
            // cut short inside one returns the segments gathered so far.
            if (i + 2 >= count)
                return lines;
            const QPainterPath::Element second = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            lines.append(GXBezierPathLine(kCurve, current, QPointF(end.x, end.y), point, QPointF(second.x, second.y)));
            current = QPointF(end.x, end.y);
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return lines;
}

bool GXBezierPathLine::intersectWithLine(const GXBezierPathLine* other) const
{
    if (!other)
        return false;
    if (isCurve() && other->isCurve())
        return false;
    if (!isCurve() && other->isCurve())
        return IsIntersectCurveAndLine(other, this);
    if (isCurve())
        return IsIntersectCurveAndLine(this, other);

    const QPointF s = m_start;
    const QPointF e = m_end;
    const QPointF o0 = other->m_start;
    const QPointF o1 = other->m_end;
    // The side tests alone cannot separate collinear segments, whose products are all zero:
    // (0,0)-(1,0) and (2,0)-(3,0) are told apart here, as 1 < 2.
    if (std::min(s.x(), e.x()) > std::max(o0.x(), o1.x()) || std::min(o0.x(), o1.x()) > std::max(s.x(), e.x()))
        return false;
    if (std::min(s.y(), e.y()) > std::max(o0.y(), o1.y()) || std::min(o0.y(), o1.y()) > std::max(s.y(), e.y()))
        return false;
    auto side = [](QPointF a, QPointF b, QPointF p) {
        return double(pointPositionWithLine(float(a.x()), float(a.y()), float(b.x()), float(b.y()), float(p.x()),
                                            float(p.y())));
    };
    // A positive product puts both ends of one segment on the same side of the other; zero means
    // an end lies on the line and counts as meeting.
    if (side(s, e, o0) * side(s, e, o1) > 0.0)
        return false;
    if (side(o0, o1, s) * side(o0, o1, e) > 0.0)
        return false;
    return true;
}

bool GXBezierPathLine::nearestPointForLine(QPointF* result, QPointF p1, QPointF p2) const
{
    if (isCurve() || m_start == m_end || p1 == p2)
        return false;
    const double sx = m_start.x(), sy = m_start.y();
    const double ex = m_end.x(), ey = m_end.y();
    const double a = p1.x(), b = p1.y();
    const double c = p2.x(), d = p2.y();
    // The determinant of the two line equations, zero when they are parallel. For the segment
    // (0,0)-(10,0) and a guide through (4,-5) and (4,5), g is 100, h is -40 and l is 0, which
    // gives the point (4,0).
    const double g = (a - c) * (ey - sy) - (d - b) * (sx - ex);
    if (g == 0.0)
        return false;
    const double h = b * c - a * d;
    const double l = sy * ex - ey * sx;
    const double x = (h * (sx - ex) - (a - c) * l) / g;
    const double y = ((d - b) * l - h * (ey - sy)) / g;
    QPointF point(x, y);
    // With that segment and a guide at x = 14, the product is (10 - 14) * (0 - 10) = 40, so the
    // end point is taken; at x = -3 the second test picks the start.
    if ((ex - x) * (sx - ex) > 0.0)
        point = m_end;
    else if ((ex - sx) * (sx - x) > 0.0)
        point = m_start;
    // A null result is allowed when only the answer matters; on false the caller's point is left
    // untouched.
    if (result)
        *result = point;
    return true;
}
