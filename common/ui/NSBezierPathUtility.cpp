/*
 * Tests two painter paths for overlap, cheapest check first: bounding rectangles, then element
 * points of one inside the other, then segment against segment, stopping at the first hit.
 */
#include "common/ui/NSBezierPathUtility.h"

#include "common/ui/GXBezierPathLine.h"

#include <QPainterPath>

bool NSBezierPathUtility::isPiledUpOnPath(const QPainterPath& path, const QPainterPath& other)
{
    const QRectF a = path.boundingRect();
    const QRectF b = other.boundingRect();
    if (!a.intersects(b) && !a.contains(b) && !b.contains(a))
        return false;
    // Holding is one-sided: with a small square inside a large one, only asking the large path
    // finds a point.
    if (containsPathElements(path, other) || containsPathElements(other, path))
        return true;
    // Needed when neither holds a point of the other: bars 0..30 by 10..20 and 10..20 by 0..30
    // form a plus where only the edges cross.
    return intersectPath(path, other);
}

bool NSBezierPathUtility::containsPathElements(const QPainterPath& path, const QPainterPath& other)
{
    const int count = other.elementCount();
    if (count > 0 && other.elementAt(0).type != QPainterPath::MoveToElement && path.contains(QPointF(0, 0)))
        return true;
    for (int i = 0; i < count; ++i) {
        QPainterPath::Element element = other.elementAt(i);
        if (element.type == QPainterPath::CurveToDataElement)
            continue;
        // A curve takes three elements, two control points and then its end: with the curve at 1,
        // the end is at 3 and the loop goes on at 4.
        if (element.type == QPainterPath::CurveToElement) {
            if (i + 2 >= count)
                break;
            element = other.elementAt(i + 2);
            i += 2;
        }
        if (path.contains(QPointF(element.x, element.y)))
            return true;
    }
    return false;
}

bool NSBezierPathUtility::intersectPath(const QPainterPath& path, const QPainterPath& other)
{
    const QList<GXBezierPathLine> mine = GXBezierPathLine::linesFromPath(path);
    const QList<GXBezierPathLine> theirs = GXBezierPathLine::linesFromPath(other);
    for (const GXBezierPathLine& a : mine) {
        for (const GXBezierPathLine& b : theirs) {
            if (a.intersectWithLine(&b))
                return true;
        }
    }
    return false;
}
