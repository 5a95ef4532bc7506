// Plane geometry and path segments: the angle, turn and side functions, segment against
// segment, curve against segment, snapping to a guide line, and path overlap.
#include "common/ui/GXBezierPathLine.h"
#include "common/ui/GXGeometry.h"
#include "common/ui/NSBezierPathUtility.h"

#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

GXBezierPathLine line(double x1, double y1, double x2, double y2)
{
    return GXBezierPathLine(GXBezierPathLine::kLine, QPointF(x1, y1), QPointF(x2, y2));
}

// The constructor wants both end points first and the control points after them, so the arguments,
// given here in drawing order, are reordered: p0, p3, c1, c2.
GXBezierPathLine curve(QPointF p0, QPointF c1, QPointF c2, QPointF p3)
{
    return GXBezierPathLine(GXBezierPathLine::kCurve, p0, p3, c1, c2);
}

QPainterPath rectPath(double x, double y, double w, double h)
{
    QPainterPath path;
    path.addRect(x, y, w, h);
    return path;
}

} // namespace

TEST(Geometry, AngleTurnAndSide)
{
    constexpr double pi = std::numbers::pi;
    struct Angle {
        float dx, dy;
        double expected;
    };
    // Angles are expected from 0 up to 2 pi, not as negative values: (0, -1) gives 3 pi / 2 rather
    // than -pi / 2. The zero vector has no direction and must answer 0. The inputs are floats but
    // the tolerance is 1e-12, so the result has to be worked out in double; pi / 2 rounded to
    // float is already off by about 4e-8.
    for (const Angle& a : { Angle { 0, 0, 0 }, Angle { 1, 0, 0 }, Angle { 0, 1, pi / 2 }, Angle { -1, 0, pi },
                            Angle { 0, -1, 3 * pi / 2 }, Angle { 1, -1, 7 * pi / 4 }, Angle { -1, -1, 5 * pi / 4 },
                            Angle { -1, 1, 3 * pi / 4 } }) {
        EXPECT_NEAR(CalcAngle(a.dx, a.dy), a.expected, 1e-12) << a.dx << "," << a.dy;
    }
    // The angle goes in as a float, so its rounding error carries over into the turned point and
    // the tolerance is far wider than the one for the angles above.
    const QPointF turned = CalcRotatePoint(0, 0, 1, 0, float(pi / 2));
    EXPECT_NEAR(turned.x(), 0.0, 1e-6);
    EXPECT_NEAR(turned.y(), 1.0, 1e-6);
    // The offset from the centre is (1, 0). Half a turn makes it (-1, 0), and adding the centre
    // (5, 5) back gives (4, 5).
    const QPointF aboutCentre = CalcRotatePoint(5, 5, 6, 5, float(pi));
    EXPECT_NEAR(aboutCentre.x(), 4.0, 1e-5);
    EXPECT_NEAR(aboutCentre.y(), 5.0, 1e-5);
    EXPECT_EQ(pointPositionWithLine(0, 0, 1, 0, 0.5f, 1), -1.0f);
    EXPECT_EQ(pointPositionWithLine(0, 0, 1, 0, 0.5f, -1), 1.0f);
    // x = 7 lies well past the end at x = 1 and still gives 0, so the line is taken as unbounded,
    // not as a segment.
    EXPECT_EQ(pointPositionWithLine(0, 0, 1, 0, 7, 0), 0.0f);
}

TEST(Geometry, StraightSegmentsIntersectWhenTheyTouchOrCross)
{
    struct Case {
        GXBezierPathLine a, b;
        bool expected;
        const char* what;
    };
    // In the last case the bounding boxes share x 6 to 10 and y 0 to 3, but the second segment
    // stays under y = x all the way, ending at (10, 3). A comparison of bounds alone would wrongly
    // report a hit.
    for (const Case& c : {
             Case { line(0, 0, 10, 10), line(0, 10, 10, 0), true, "crossing" },
             Case { line(0, 0, 10, 0), line(10, 0, 20, 5), true, "touching at an end point" },
             Case { line(0, 0, 10, 0), line(0, 1, 10, 1), false, "parallel" },
             Case { line(0, 0, 10, 0), line(5, 0, 15, 0), true, "collinear overlap" },
             Case { line(0, 0, 10, 0), line(11, 0, 15, 0), false, "collinear apart" },
             Case { line(0, 0, 10, 0), line(5, 1, 5, 5), false, "above" },
             Case { line(0, 0, 10, 10), line(6, 0, 10, 3), false, "ranges overlap, no crossing" },
         }) {
        // Each pair is asked from both sides, since the answer must not depend on which segment is
        // the receiver.
        EXPECT_EQ(c.a.intersectWithLine(&c.b), c.expected) << c.what;
        EXPECT_EQ(c.b.intersectWithLine(&c.a), c.expected) << c.what << " (the other way)";
    }
    EXPECT_FALSE(line(0, 0, 1, 1).intersectWithLine(nullptr));
}

TEST(Geometry, CurveAgainstStraightSegment)
{
    // At its middle the curve is at y = (1 - 3 - 3 + 1) / 8 = -0.5, so it goes under the axis and
    // comes back, crossing at about x = 1.15 and x = 8.85. The cubic term of y cancels out here,
    // which leaves a quadratic to solve.
    const GXBezierPathLine dip = curve({ 0, 1 }, { 0, -1 }, { 10, -1 }, { 10, 1 });
    const GXBezierPathLine axis = line(0, 0, 10, 0);
    EXPECT_TRUE(IsIntersectCurveAndLine(&dip, &axis));
    EXPECT_TRUE(axis.intersectWithLine(&dip)) << "a straight receiver against a curve";
    EXPECT_TRUE(dip.intersectWithLine(&axis));
    // This segment lies on the same line y = 0, but starts at x = 20 while the curve ends at x =
    // 10. Crossing the extended line is not enough; the crossing must fall within the segment.
    const GXBezierPathLine farAway = line(20, 0, 30, 0);
    EXPECT_FALSE(IsIntersectCurveAndLine(&dip, &farAway));

    // The one contact is the curve's start at t = 0, as its other points have y above 0. Both ends
    // of the curve's range have to count as part of it.
    const GXBezierPathLine fromTheLine = curve({ 3, 0 }, { 3, 5 }, { 6, 5 }, { 6, 4 });
    EXPECT_TRUE(IsIntersectCurveAndLine(&fromTheLine, &axis)) << "starts on the segment";
    // All four points have y of 1 or more, and a Bezier curve stays within the hull of its points,
    // so it cannot reach the axis.
    const GXBezierPathLine above = curve({ 0, 1 }, { 3, 4 }, { 6, 4 }, { 10, 2 });
    EXPECT_FALSE(IsIntersectCurveAndLine(&above, &axis));

    // A real cubic (three crossings of the line) and the same against a turned segment.
    const GXBezierPathLine wave = curve({ 0, -3 }, { 3, 9 }, { 7, -9 }, { 10, 3 });
    // Here y(t) = 60t^3 - 90t^2 + 36t - 3, which is zero at about t = 0.11, 0.5 and 0.89.
    EXPECT_TRUE(IsIntersectCurveAndLine(&wave, &axis));
    const GXBezierPathLine diagonal = line(0, 0, 10, 10);
    // The curve starts above y = x at (0, 5) and ends below it at (10, 2), meeting it near (2.2,
    // 2.2). The long diagonal reaches that point; the short one stops at (1, 1).
    const GXBezierPathLine bulge = curve({ 0, 5 }, { 3, 0 }, { 6, 0 }, { 10, 2 });
    EXPECT_TRUE(IsIntersectCurveAndLine(&bulge, &diagonal));
    const GXBezierPathLine shortDiagonal = line(0, 0, 1, 1);
    EXPECT_FALSE(IsIntersectCurveAndLine(&bulge, &shortDiagonal));

    // Here y is zero for every t, so there is no single crossing to solve for and the extents
    // along the line decide: 2 to 8 lies within 0 to 10, while 12 to 18 lies beyond it.
    const GXBezierPathLine along = curve({ 2, 0 }, { 4, 0 }, { 6, 0 }, { 8, 0 });
    EXPECT_TRUE(IsIntersectCurveAndLine(&along, &axis)) << "lying along the segment";
    const GXBezierPathLine alongBeyond = curve({ 12, 0 }, { 14, 0 }, { 16, 0 }, { 18, 0 });
    EXPECT_FALSE(IsIntersectCurveAndLine(&alongBeyond, &axis));

    // These two do cross, as checked above, so false here comes from the argument order and says
    // nothing about the shapes.
    EXPECT_FALSE(IsIntersectCurveAndLine(&axis, &dip)) << "the first argument must be the curve";
    // The wave starts below the dip and ends above it over the same x range, so they do meet.
    // False therefore cannot be read as "apart" when both sides are curves.
    EXPECT_FALSE(dip.intersectWithLine(&wave)) << "two curves are never tested";
}

TEST(Geometry, NearestPointOnASegmentForAGuideLine)
{
    const GXBezierPathLine segment = line(0, 0, 10, 0);
    struct Case {
        double guideX;
        QPointF expected;
    };
    // The two guide points only set a line, which runs on past them. Where it misses the segment,
    // the nearer end is the answer: a guide at x = 12 gives (10, 0), one at -2 gives (0, 0), and
    // the call still returns true.
    for (const Case& c : { Case { 5, { 5, 0 } }, Case { 12, { 10, 0 } }, Case { -2, { 0, 0 } } }) {
        // Starts far from every expected point, so a call that returns true without writing the
        // result is caught.
        QPointF point(-99, -99);
        EXPECT_TRUE(segment.nearestPointForLine(&point, QPointF(c.guideX, 0), QPointF(c.guideX, 1)));
        EXPECT_EQ(point, c.expected) << c.guideX;
    }
    QPointF point;
    EXPECT_FALSE(segment.nearestPointForLine(&point, QPointF(0, 1), QPointF(10, 1))) << "parallel";
    EXPECT_FALSE(segment.nearestPointForLine(&point, QPointF(3, 3), QPointF(3, 3))) << "a guide of one point";
    // The guide passes right through (2, 2), yet a segment without length is refused.
    EXPECT_FALSE(line(2, 2, 2, 2).nearestPointForLine(&point, QPointF(0, 0), QPointF(1, 1)));
    EXPECT_FALSE(curve({ 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 0 }).nearestPointForLine(&point, QPointF(0, 0), QPointF(0, 1)));
    EXPECT_TRUE(segment.nearestPointForLine(nullptr, QPointF(5, 0), QPointF(5, 1))) << "no address, still an answer";
}

TEST(Geometry, PathSegmentsAndOverlap)
{
    QPainterPath triangle;
    triangle.moveTo(0, 0);
    triangle.lineTo(10, 0);
    triangle.lineTo(5, 8);
    triangle.closeSubpath();
    // QPainterPath has no element kind for closing; closeSubpath() adds an ordinary line back to
    // the start. The list must still mark that edge as kClose, and the initial moveTo must not
    // yield a segment.
    const QList<GXBezierPathLine> lines = GXBezierPathLine::linesFromPath(triangle);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].type(), GXBezierPathLine::kLine);
    EXPECT_EQ(lines[2].type(), GXBezierPathLine::kClose);
    EXPECT_EQ(lines[2].startPoint(), QPointF(5, 8));
    EXPECT_EQ(lines[2].endPoint(), QPointF(0, 0));

    QPainterPath withCurve;
    withCurve.moveTo(0, 0);
    withCurve.cubicTo(1, 2, 3, 4, 5, 6);
    // The path stores one cubic as three elements, two control points and then the end point,
    // which have to be folded into a single segment.
    const QList<GXBezierPathLine> curved = GXBezierPathLine::linesFromPath(withCurve);
    ASSERT_EQ(curved.size(), 1);
    EXPECT_TRUE(curved[0].isCurve());
    EXPECT_EQ(curved[0].controlPoint1(), QPointF(1, 2));
    EXPECT_EQ(curved[0].controlPoint2(), QPointF(3, 4));
    EXPECT_EQ(curved[0].endPoint(), QPointF(5, 6));

    const QPainterPath a = rectPath(0, 0, 10, 10);
    EXPECT_TRUE(NSBezierPathUtility::isPiledUpOnPath(a, rectPath(5, 5, 10, 10))) << "overlapping corners";
    EXPECT_FALSE(NSBezierPathUtility::isPiledUpOnPath(a, rectPath(20, 0, 5, 5))) << "apart";
    // No edges cross when one shape lies inside the other, so this needs the containment check,
    // and it must work whichever path is the inner one.
    EXPECT_TRUE(NSBezierPathUtility::isPiledUpOnPath(a, rectPath(2, 2, 3, 3))) << "one inside the other";
    EXPECT_TRUE(NSBezierPathUtility::isPiledUpOnPath(rectPath(2, 2, 3, 3), a));
    // A plus: neither holds a corner of the other, but their edges cross.
    const QPainterPath wide = rectPath(0, 4, 10, 2);
    const QPainterPath tall = rectPath(4, 0, 2, 10);
    EXPECT_FALSE(NSBezierPathUtility::containsPathElements(wide, tall));
    EXPECT_FALSE(NSBezierPathUtility::containsPathElements(tall, wide));
    EXPECT_TRUE(NSBezierPathUtility::intersectPath(wide, tall));
    EXPECT_TRUE(NSBezierPathUtility::isPiledUpOnPath(wide, tall));
    // Bounds that meet while the shapes do not: a triangle's empty corner over a square.
    QPainterPath corner;
    corner.moveTo(10, 0);
    corner.lineTo(10, 10);
    corner.lineTo(0, 10);
    corner.closeSubpath();
    // The triangle's long edge runs along x + y = 10 and the square's farthest corner (4, 4) adds
    // up to 8, so the square stays in the empty half of the triangle's bounds.
    EXPECT_FALSE(NSBezierPathUtility::isPiledUpOnPath(corner, rectPath(0, 0, 4, 4)));
}
