// One segment of a path, straight or a cubic curve, as the path walk of linesFromPath makes
// them: the editor tests crop frames against page objects segment by segment and snaps points
// to guide lines through nearestPointForLine.
#pragma once

#include <QList>
#include <QPointF>

#include <memory>

class QPainterPath;

class GXBezierPathLine {
public:
    // The path element kinds a segment comes from; any type but kCurve is a straight segment.
    static constexpr unsigned kLine = 1;
    static constexpr unsigned kCurve = 2;
    static constexpr unsigned kClose = 3;

    GXBezierPathLine() = default;
    GXBezierPathLine(unsigned type, QPointF start, QPointF end, QPointF control1 = {}, QPointF control2 = {});

    unsigned type() const { return m_type; }
    void setType(unsigned type) { m_type = type; }
    QPointF startPoint() const { return m_start; }
    void setStartPoint(QPointF p) { m_start = p; }
    QPointF endPoint() const { return m_end; }
    void setEndPoint(QPointF p) { m_end = p; }
    QPointF controlPoint1() const { return m_control1; }
    void setControlPoint1(QPointF p) { m_control1 = p; }
    QPointF controlPoint2() const { return m_control2; }
    void setControlPoint2(QPointF p) { m_control2 = p; }
    bool isCurve() const { return m_type == kCurve; }

    // The segments of `path` in order. A close recorded by QPainterPath as a line back to the
    // sub-path's start that ends the sub-path is reported as a closing line (type 3).
    static QList<GXBezierPathLine> linesFromPath(const QPainterPath& path);

    // Straight against straight: closed ranges, so touching ends and collinear overlaps count.
    // Straight against curve either way round: IsIntersectCurveAndLine. Two curves: false.
    bool intersectWithLine(const GXBezierPathLine* other) const;

    // Where the line through p1 and p2 meets this straight segment, clamped to the segment by
    // x coordinates; false for a curve, a segment or guide of one point, or parallel lines.
    bool nearestPointForLine(QPointF* result, QPointF p1, QPointF p2) const;

private:
    unsigned m_type = kLine;
    QPointF m_start;
    QPointF m_end;
    QPointF m_control1;
    QPointF m_control2;
};
