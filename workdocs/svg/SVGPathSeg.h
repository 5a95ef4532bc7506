// One drawing command of path data: its type (the numbers of the SVG path-segment
// interface: 1 close, 2/3 moveto, 4/5 lineto, 6/7 cubic, 8/9 quadratic, 10/11 arc, 12/13
// horizontal, 14/15 vertical; odd relative, even absolute), its numbers, its text form, and
// how it adds itself to a path.
#pragma once

#include "workdocs/foundation/NSScanner.h"

#include <QPainterPath>
#include <QString>

class SVGPathSeg {
public:
    enum Type {
        Unknown = 0, ClosePath = 1, MovetoAbs = 2, MovetoRel = 3, LinetoAbs = 4, LinetoRel = 5,
        CurvetoCubicAbs = 6, CurvetoCubicRel = 7, CurvetoQuadraticAbs = 8, CurvetoQuadraticRel = 9,
        ArcAbs = 10, ArcRel = 11, LinetoHorizontalAbs = 12, LinetoHorizontalRel = 13,
        LinetoVerticalAbs = 14, LinetoVerticalRel = 15
    };

    explicit SVGPathSeg(Type type = Unknown) : m_type(type) {}
    // Reads the segment's numbers from the scanner, leaving it after the last; when not all
    // of them can be read, every field stays 0.
    static SVGPathSeg fromScanner(Type type, NSScanner& scanner);
    static SVGPathSeg fromString(Type type, const QString& text);

    Type pathSegType() const { return m_type; }
    QString pathSegTypeAsLetter() const;
    QString parseToString() const;
    // Adds the segment to the path, relative forms from the path's current point.
    void createPath(QPainterPath* path) const;

    float x = 0, y = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float rx = 0, ry = 0, angle = 0;
    bool largeArcFlag = false, sweepFlag = false;

    // The arc of path data from the current point to (x2, y2).
    static void addArc(QPainterPath* path, float x2, float y2, float rx, float ry, float angle, bool largeArc,
                       bool sweep);

private:
    Type m_type;
};
