// The plain geometry functions of the editor: angles, points and rectangles as the page
// objects, the tracker overlay, the arc text and align and distribute compute them. They
// work in the 32-bit floating-point precision of the stored page geometry: every result that
// is a coordinate is rounded to a float, so that the same input gives the same bits on every
// machine. Angles are in degrees unless the name says radians.
#pragma once

#include <QPointF>
#include <QRectF>

double GetRadians(double degrees);
double GetDegrees(double radians);
// [0, 2π), with 2π taken as the float 6.2831855 and the remainder kept as a float.
double CorrectRadians(double radians);
// [0, 360), the remainder kept as a float.
double CorrectDegrees(double degrees);
// The point at `length` along the direction `radians` from the origin.
void GetAxis(float length, double radians, QPointF* out);
// The direction of (x, y) in [0, 2π); 0 for the origin.
double GetAngle(float x, float y);
// Signed distance of `q` from the line through `p` at `degrees`.
float GetDistance(const QPointF& p, float degrees, const QPointF& q);
// Each coordinate rounded half away from zero.
QPointF RoundPoint(const QPointF& point);
// Grown by `d` on every side (shrunk for a negative `d`).
QRectF CGRectResize(const QRectF& rect, float d);
QRectF NSResizeRect(const QRectF& rect, float d);
// The rectangle spanned by two corners; width and height never negative.
QRectF NSMakeRectWithTwoPoints(const QPointF& a, const QPointF& b);
// The edges snapped to whole numbers (not the size).
QRectF NSRoundRect(const QRectF& rect);
QRectF NSScaleRect(const QRectF& rect, float scale);
// The centre of the rectangle once it is turned by `degrees` about its origin corner.
QPointF GetCenterOfRect(const QRectF& rect, float degrees);
