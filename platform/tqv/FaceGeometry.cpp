/*
 * Places a face square and mouth from two eye points, and measures quadrangles as convex polygons.
 * Areas and overlaps pass through the hull first, so corners may come in any order, and clipping
 * relies on the orientation it gives. The face sensor builds the square, fits it into the picture,
 * and only then checks its edge lengths, since fitting may shorten them.
 */
#include "platform/tqv/FaceGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tqv {

namespace {

using Polygon = std::vector<cv::Point2d>;

// Twice the signed area of triangle o, a, b: (0,0), (1,0), (0,1) gives 1, and swapping the last
// two gives -1. Zero means the points lie on one line.
double cross(cv::Point2d o, cv::Point2d a, cv::Point2d b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Convex hull (monotone chain), counter-clockwise in a y-up sense.
Polygon hull(const std::array<cv::Point2d, 4>& corners)
{
    Polygon p(corners.begin(), corners.end());
    std::sort(p.begin(), p.end(), [](cv::Point2d a, cv::Point2d b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    Polygon h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        // Popping on zero as well drops repeated and collinear points, so a quadrangle collapsed
        // to a line ends with fewer than three vertices.
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    // The way back starts at the last sorted point; t stops it from popping the finished first
    // chain.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0)
            --k;
        h[k++] = p[i - 1];
    }
    // The second chain ends on the starting point again, so the repeat is cut off.
    h.resize(k > 1 ? k - 1 : k);
    return h;
}

// Shoelace sum; the absolute value makes the direction of travel irrelevant.
double area(const Polygon& p)
{
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& u = p[i];
        const auto& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) / 2;
}

// Sutherland-Hodgman clipping of a convex polygon by a convex clip polygon (both in the
// orientation the hull gives).
Polygon clip(const Polygon& subject, const Polygon& clipper)
{
    Polygon out = subject;
    for (size_t i = 0; i < clipper.size() && !out.empty(); ++i) {
        const cv::Point2d a = clipper[i], b = clipper[(i + 1) % clipper.size()];
        Polygon in;
        in.swap(out);
        for (size_t j = 0; j < in.size(); ++j) {
            const cv::Point2d p = in[j], q = in[(j + 1) % in.size()];
            const double cp = cross(a, b, p), cq = cross(a, b, q);
            // Points on the clip edge count as inside, so touching polygons may leave slivers of
            // zero area.
            if (cp >= 0)
                out.push_back(p);
            if ((cp >= 0) != (cq >= 0)) {
                // The signs differ here, so the divisor cannot be zero. With cp = 3 and cq = -1, t
                // is 0.75, three quarters of the way to q.
                const double t = cp / (cp - cq);
                out.push_back(p + t * (q - p));
            }
        }
    }
    return out;
}

} // namespace

cv::Point2d mouthFromEyes(cv::Point2d leftEye, cv::Point2d rightEye)
{
    const cv::Point2d mid = 0.5 * (leftEye + rightEye);
    const cv::Point2d e = rightEye - leftEye;
    // The downward normal of the eye line in y-down coordinates.
    const cv::Point2d n(-e.y, e.x);
    // Eyes at (0,0) and (100,0) put the mouth at (50,105); swapped eyes would put it above them.
    return mid + kMouthBelowEyes * n;
}

FacePoints quadrangleFromEyes(cv::Point2d leftEye, cv::Point2d rightEye, cv::Point2d mouth)
{
    const cv::Point2d mid = 0.5 * (leftEye + rightEye);
    const cv::Point2d e = rightEye - leftEye; // length d
    const cv::Point2d n(-e.y, e.x);           // length d, downwards
    // Eyes at (100,100) and (138,100) give d = 38, centre (119,118) and corners from (81,80) to
    // (157,156).
    const cv::Point2d centre = mid + kQuadCentreBelowEyes * n;
    const double half = kQuadSidePerEyeDistance / 2;
    FacePoints f;
    f.leftTop = centre - half * e - half * n;
    f.rightTop = centre + half * e - half * n;
    f.leftBottom = centre - half * e + half * n;
    f.rightBottom = centre + half * e + half * n;
    f.leftEye = leftEye;
    f.rightEye = rightEye;
    f.mouth = mouth;
    return f;
}

double quadArea(const std::array<cv::Point2d, 4>& q)
{
    return area(hull(q));
}

double quadIntersectionArea(const std::array<cv::Point2d, 4>& a, const std::array<cv::Point2d, 4>& b)
{
    const Polygon pa = hull(a), pb = hull(b);
    if (pa.size() < 3 || pb.size() < 3)
        return 0;
    return area(clip(pa, pb));
}

bool quadsOverlap(const std::array<cv::Point2d, 4>& a, const std::array<cv::Point2d, 4>& b)
{
    const double areaA = quadArea(a), areaB = quadArea(b);
    // Written as a negation so that a NaN area is refused as well.
    if (!(areaA > 0) || !(areaB > 0))
        return false;
    const double shared = quadIntersectionArea(a, b);
    // Two squares of side 2, one shifted by 1, share 2 of a union of 6: exactly a third, which
    // counts as overlapping.
    const double joined = areaA + areaB - shared;
    // A tolerance of a millionth keeps exact boundary cases (integer corners) on the
    // overlapping side despite rounding in the clipping.
    return shared * 3 >= joined * (1 - 1e-9);
}

bool fitInside(FacePoints& face, double width, double height)
{
    const double maxX = width - 1, maxY = height - 1;
    if (maxX <= 0 || maxY <= 0)
        return false;
    const cv::Point2d c = 0.25 * (face.leftTop + face.rightTop + face.leftBottom + face.rightBottom);
    // With the centre inside, no limit below can be negative.
    if (c.x < 0 || c.y < 0 || c.x > maxX || c.y > maxY)
        return false;
    // Starting at 1 means the face is never enlarged. With maxX = 99, the centre at x = 80 and a
    // corner 38 to its right, the limit is 19 / 38 = 0.5.
    double scale = 1;
    for (cv::Point2d* p : {&face.leftTop, &face.rightTop, &face.leftBottom, &face.rightBottom}) {
        const cv::Point2d d = *p - c;
        if (d.x > 0)
            scale = std::min(scale, (maxX - c.x) / d.x);
        if (d.x < 0)
            scale = std::min(scale, (0 - c.x) / d.x);
        if (d.y > 0)
            scale = std::min(scale, (maxY - c.y) / d.y);
        if (d.y < 0)
            scale = std::min(scale, (0 - c.y) / d.y);
    }
    // A centre on the border with a corner beyond it gives zero, which would collapse the face to
    // a point.
    if (!(scale > 0))
        return false;
    // One factor for all corners keeps the square a square.
    for (cv::Point2d* p : {&face.leftTop, &face.rightTop, &face.leftBottom, &face.rightBottom})
        *p = c + scale * (*p - c);
    return true;
}

double topEdge(const FacePoints& face)
{
    return cv::norm(face.rightTop - face.leftTop);
}

double leftEdge(const FacePoints& face)
{
    return cv::norm(face.leftBottom - face.leftTop);
}

} // namespace tqv
