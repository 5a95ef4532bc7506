// Plane geometry shared by the editor's page objects: which side of a line a point lies on,
// the angle of a vector, turning a point about a centre, and whether a cubic curve crosses a
// straight segment. Coordinates are single-precision with y upwards, angles in radians; the
// functions are exported under these plain names.
#pragma once

#include <QPointF>

class GXBezierPathLine;

// (x2 - x)(y1 - y2) + (x2 - x1)(y2 - y): positive right of the directed line (x1, y1) -> (x2, y2),
// negative left of it, 0 on it.
float pointPositionWithLine(float x1, float y1, float x2, float y2, float x, float y);
// The angle of (dx, dy) in [0, 2 pi); 0 for the zero vector.
double CalcAngle(float dx, float dy);
// (x, y) turned counter-clockwise by `angle` about (cx, cy), in single precision.
QPointF CalcRotatePoint(float cx, float cy, float x, float y, float angle);
// True when the curve segment `curve` (type 2) crosses the straight segment `line` (any other type).
bool IsIntersectCurveAndLine(const GXBezierPathLine* curve, const GXBezierPathLine* line);
