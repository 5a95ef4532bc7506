/*
 * Computes angles in double but narrows page coordinates to float through f() before calculating
 * with them; point() and rect() put the float results into Qt's types. The functions share no
 * state and can be called in any order.
 */
#include "editor/helper/EditGeometry.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kTwoPiFloat = 6.2831855f;

float f(double value)
{
    return float(value);
}

QPointF point(float x, float y)
{
    return QPointF(x, y);
}

QRectF rect(float x, float y, float w, float h)
{
    return QRectF(x, y, w, h);
}

} // namespace

double GetRadians(double degrees)
{
    return degrees * kPi / 180.0;
}

double GetDegrees(double radians)
{
    return radians * 180.0 / kPi;
}

double CorrectRadians(double radians)
{
    // fmod keeps the sign of its first argument, so a negative remainder needs one more turn. In
    // CorrectDegrees, -450 leaves -90 and becomes 270.
    float r = f(std::fmod(radians, double(kTwoPiFloat)));
    if (r < 0)
        r = r + kTwoPiFloat;
    return r;
}

double CorrectDegrees(double degrees)
{
    float r = f(std::fmod(degrees, 360.0));
    if (r < 0)
        r = r + 360.0f;
    return r;
}

void GetAxis(float length, double radians, QPointF* out)
{
    if (!out)
        return;
    *out = point(f(length * std::cos(radians)), f(length * std::sin(radians)));
}

double GetAngle(float x, float y)
{
    if (x != 0) {
        // atan covers only the right half plane, so the quadrant is restored from the signs. (-1,
        // -1) gives π/4 + π = 5π/4, and (1, -1) gives -π/4 + 2π = 7π/4.
        const float quotient = y / x;
        const double a = std::atan(double(quotient));
        if (x < 0)
            return a + kPi;
        return y >= 0 ? a : a + 2 * kPi;
    }
    if (y > 0)
        return kPi / 2;
    if (y < 0)
        return 3 * kPi / 2;
    return 0;
}

float GetDistance(const QPointF& p, float degrees, const QPointF& q)
{
    const float r = f(degrees * kPi / 180.0);
    const float dx = f(q.x()) - f(p.x());
    const float dy = f(q.y()) - f(p.y());
    // The cross product of the line's unit direction and p to q, with its sign turned: at 0
    // degrees a point 5 below the line (larger y) gives -5.
    return dx * std::sin(r) - dy * std::cos(r);
}

QPointF RoundPoint(const QPointF& p)
{
    return point(std::round(f(p.x())), std::round(f(p.y())));
}

QRectF CGRectResize(const QRectF& r, float d)
{
    return NSResizeRect(r, d);
}

QRectF NSResizeRect(const QRectF& r, float d)
{
    return rect(f(r.x()) - d, f(r.y()) - d, f(r.width()) + 2 * d, f(r.height()) + 2 * d);
}

QRectF NSMakeRectWithTwoPoints(const QPointF& a, const QPointF& b)
{
    const float ax = f(a.x()), ay = f(a.y()), bx = f(b.x()), by = f(b.y());
    return rect(std::min(ax, bx), std::min(ay, by), std::fabs(ax - bx), std::fabs(ay - by));
}

QRectF NSRoundRect(const QRectF& r)
{
    const float x = std::round(f(r.x()));
    const float y = std::round(f(r.y()));
    // The size is the difference of the rounded edges. With x 0.4 and width 1.2 the edges become 0
    // and 2, so the width is 2, not round(1.2) = 1.
    return rect(x, y, std::round(f(r.x()) + f(r.width())) - x, std::round(f(r.y()) + f(r.height())) - y);
}

QRectF NSScaleRect(const QRectF& r, float s)
{
    return rect(f(r.x()) * s, f(r.y()) * s, f(r.width()) * s, f(r.height()) * s);
}

QPointF GetCenterOfRect(const QRectF& r, float degrees)
{
    const float a = f(degrees * kPi / 180.0);
    const float s = std::sin(a);
    const float c = std::cos(a);
    const float w = f(r.width()), h = f(r.height());
    // Turns half the diagonal and adds it to the origin corner. A 4 by 2 rectangle at (0, 0)
    // turned by 90 degrees has its centre at (-1, 2).
    return point(f(r.x()) + (c * w - s * h) / 2, f(r.y()) + (s * w + c * h) / 2);
}
