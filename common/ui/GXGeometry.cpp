/*
 * Answers the side, angle and rotation questions with direct formulas and reduces the curve test
 * to finding roots. IsIntersectCurveAndLine uses CalcAngle to turn the segment level, so that a
 * crossing means height 0, and curveRoots finds the parameters where the cubic has that height.
 * Cheaper tests on the curve's ends and control points come first. A root counts only if it lies
 * in 0 to 1 and its x falls within the segment.
 */
#include "common/ui/GXGeometry.h"

#include "common/ui/GXBezierPathLine.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kTolerance = 1e-10;

// The parameters t of the real roots of a3 t^3 + a2 t^2 + a1 t + a0; `along` is set when every
// coefficient but a0 vanishes, that is when the curve runs along the line.
bool curveRoots(double a3, double a2, double a1, double a0, std::vector<double>* roots, bool* along)
{
    *along = false;
    // Dividing by a3 and putting t = x - r / 3 removes the square term and leaves x^3 + p x + q,
    // whose number of real roots follows from the sign of d. The r / 3 is taken off again when the
    // roots are stored.
    if (std::fabs(a3) > kTolerance) {
        const double r = a2 / a3;
        const double s = a1 / a3;
        const double u = a0 / a3;
        const double p = s - r * r / 3.0;
        const double q = 2.0 * r * r * r / 27.0 - r * s / 3.0 + u;
        const double d = q * q / 4.0 + p * p * p / 27.0;
        std::vector<double> depressed;
        // Three distinct real roots, found through the cosine. For t^3 - t, p is -1 and q is 0, so
        // m is about 1.155, k is 0 and phi is pi / 2; the cosines of 30, 150 and 90 degrees then
        // give 1, -1 and 0.
        if (d < -kTolerance) {
            const double m = std::sqrt(-4.0 * p / 3.0);
            const double k = 3.0 * q / (p * m);
            if (std::fabs(k) > 1.0)
                return false;
            const double phi = std::acos(k);
            const double third = 2.0 * std::numbers::pi / 3.0;
            depressed = { m * std::cos(phi / 3.0), m * std::cos(phi / 3.0 + third), m * std::cos(third - phi / 3.0) };
        } else if (d > kTolerance) {
            const double root = std::sqrt(d);
            depressed = { std::cbrt(-q / 2.0 + root) + std::cbrt(-q / 2.0 - root) };
        } else if (p >= 0.0) {
            depressed = { 0.0 };
        } else {
            const double m = std::sqrt(-4.0 * p / 3.0);
            // One root is simple and the other double; the sum is 0 when m itself is the simple
            // one. For t^3 - 3t + 2, m is 2 and the sum is 4, so the roots are -2 and 1.
            if (std::fabs(q + m * m * m + p * m) < kTolerance)
                depressed = { m, -m / 2.0 };
            else
                depressed = { -m, m / 2.0 };
        }
        for (const double t : depressed)
            roots->push_back(t - r / 3.0);
        return true;
    }
    if (std::fabs(a2) > kTolerance) {
        const double disc = a1 * a1 - 4.0 * a2 * a0;
        if (disc > 0.0) {
            const double root = std::sqrt(disc);
            roots->push_back((root - a1) / (2.0 * a2));
            roots->push_back((-a1 - root) / (2.0 * a2));
        } else if (disc == 0.0) {
            roots->push_back(-a1 / (2.0 * a2));
        } else {
            return false;
        }
        return true;
    }
    if (std::fabs(a1) > kTolerance) {
        roots->push_back(-a0 / a1);
        return true;
    }
    *along = true;
    return true;
}

} // namespace

float pointPositionWithLine(float x1, float y1, float x2, float y2, float x, float y)
{
    // The size is twice the area of the triangle of the three points. For the line (0, 0) to (10,
    // 0) and the point (5, -2) it is 10 * 2 = 20, so the point is on the right.
    return (x2 - x) * (y1 - y2) + (x2 - x1) * (y2 - y);
}

double CalcAngle(float dx, float dy)
{
    // The arc tangent covers only -pi/2 to pi/2, so vectors pointing left need pi added and those
    // pointing down and right 2 pi. For (-1, -1) it gives pi/4, which becomes 5 pi/4.
    if (dx != 0.0f) {
        const double a = std::atan(double(dy) / double(dx));
        if (dx > 0.0f)
            return dy >= 0.0f ? a : a + 2.0 * std::numbers::pi;
        return a + std::numbers::pi;
    }
    if (dy > 0.0f)
        return std::numbers::pi / 2.0;
    if (dy < 0.0f)
        return 3.0 * std::numbers::pi / 2.0;
    return 0.0;
}

QPointF CalcRotatePoint(float cx, float cy, float x, float y, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float rx = (x - cx) * c - (y - cy) * s + cx;
    const float ry = (y - cy) * c + (x - cx) * s + cy;
    return QPointF(rx, ry);
}

bool IsIntersectCurveAndLine(const GXBezierPathLine* curve, const GXBezierPathLine* line)
{
    if (!curve || !line || !curve->isCurve() || line->isCurve())
        return false;

    // Turn everything by -theta so that the straight segment lies along the x axis.
    const QPointF ls = line->startPoint();
    const QPointF le = line->endPoint();
    const float theta = float(CalcAngle(float(le.x() - ls.x()), float(le.y() - ls.y())));
    const float c = std::cos(theta);
    const float sn = std::sin(-theta);
    auto turnX = [&](QPointF p) { return float(p.x()) * c - float(p.y()) * sn; };
    auto turnY = [&](QPointF p) { return float(p.x()) * sn + float(p.y()) * c; };

    const float level = turnY(ls);
    const double a = std::min(turnX(ls), turnX(le));
    const double b = std::max(turnX(ls), turnX(le));

    const QPointF points[4] = { curve->startPoint(), curve->controlPoint1(), curve->controlPoint2(), curve->endPoint() };
    double xs[4];
    double ys[4];
    for (int i = 0; i < 4; ++i) {
        xs[i] = turnX(points[i]);
        ys[i] = double(turnY(points[i])) - double(level);
    }

    // An end of the curve that touches the segment counts as a crossing, without depending on a
    // root rounded to just outside 0 to 1.
    if (std::fabs(ys[0]) < kTolerance && a <= xs[0] && xs[0] <= b)
        return true;
    if (std::fabs(ys[3]) < kTolerance && a <= xs[3] && xs[3] <= b)
        return true;
    // A Bezier curve stays within the hull of its four points, so if they all lie on one side of
    // the line there is nothing to solve.
    const double highest = *std::max_element(ys, ys + 4);
    const double lowest = *std::min_element(ys, ys + 4);
    if (highest < -kTolerance || lowest > kTolerance)
        return false;

    // The Bezier heights rewritten as a polynomial in t. Heights -3, -1, 1, 3 give a3 = 0, a2 = 0,
    // a1 = 6 and a0 = -3, so the linear case finds t = 0.5.
    const double a3 = -ys[0] + 3.0 * ys[1] - 3.0 * ys[2] + ys[3];
    const double a2 = 3.0 * ys[0] - 6.0 * ys[1] + 3.0 * ys[2];
    const double a1 = -3.0 * ys[0] + 3.0 * ys[1];
    const double a0 = ys[0];
    std::vector<double> roots;
    bool along = false;
    if (!curveRoots(a3, a2, a1, a0, &roots, &along))
        return false;
    // The curve lies on the line itself, so no single t marks a crossing; what counts is whether
    // its x range overlaps the segment's.
    if (along) {
        QPainterPath turned(QPointF(xs[0], ys[0]));
        turned.cubicTo(QPointF(xs[1], ys[1]), QPointF(xs[2], ys[2]), QPointF(xs[3], ys[3]));
        const QRectF bounds = turned.boundingRect();
        return bounds.x() <= b && a <= bounds.x() + bounds.width();
    }

    const double c3 = -xs[0] + 3.0 * xs[1] - 3.0 * xs[2] + xs[3];
    const double c2 = 3.0 * xs[0] - 6.0 * xs[1] + 3.0 * xs[2];
    const double c1 = -3.0 * xs[0] + 3.0 * xs[1];
    for (const double t : roots) {
        if (t < 0.0 || t > 1.0)
            continue;
        const double x = ((c3 * t + c2) * t + c1) * t + xs[0];
        if (a <= x && x <= b)
            return true;
    }
    return false;
}
