// Delaunay triangulation through the Voronoi diagram, against OpenCV's Subdiv2D and a
// brute-force empty-circumcircle check.
#include "framecorrect/DTC.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

// The status starts at -1, so a failed DTCInit looks like a failed calculation. Triangles hold
// three point indices each, edges two per line.
struct Result {
    int32_t status = -1;
    std::vector<DQZWORD> triangles, edges;
    DQZWORD lines = 0;
};

// Runs one full cycle on a handle of its own and copies the results out before DTCFree. The
// optional byCopy chooses how insertions are rolled back and is set between DTCInit and DTCCalc.
Result triangulate(const std::vector<DQZPOINT> &points, DQZWORD mode, DQZWORD w, DQZWORD h, bool byCopy = false)
{
    Result r;
    DQZWORD handle = 0;
    if (DTCInit(&handle, w, h, nullptr) != 0)
        return r;
    DTCSetRollbackByCopy(&handle, byCopy);
    r.status = DTCCalc(&handle, points.data(), points.size(), mode, nullptr);
    if (r.status == 0) {
        DQZWORD n = 0;
        // Results are fetched in two steps: a plain code (1 for triangles, 2 for lines) gives the
        // count, and the same code with the top bit set fills a buffer whose size is given in
        // bytes.
        DTCExec(&handle, &n, sizeof(n), 1, nullptr);
        r.triangles.resize(n * 3);
        // With no triangles the vector is empty and its data pointer may be null, so the second
        // call is left out.
        if (n)
            DTCExec(&handle, r.triangles.data(), n * 3 * sizeof(DQZWORD), 0x80000001u, nullptr);
        DTCExec(&handle, &n, sizeof(n), 2, nullptr);
        r.lines = n;
        r.edges.resize(n * 2);
        if (n)
            DTCExec(&handle, r.edges.data(), n * 2 * sizeof(DQZWORD), 0x80000002u, nullptr);
    }
    // Also reached after a failed calculation, so the handle is released on both paths.
    DTCFree(&handle, nullptr);
    return r;
}

// Sorting the three corners makes triangles comparable whatever their starting corner or
// direction: 7, 2, 5 and 5, 7, 2 both become 2, 5, 7. A triangle listed twice counts once.
std::set<std::array<DQZWORD, 3>> triangleSet(const std::vector<DQZWORD> &t)
{
    std::set<std::array<DQZWORD, 3>> s;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        std::array<DQZWORD, 3> a{t[i], t[i + 1], t[i + 2]};
        std::sort(a.begin(), a.end());
        s.insert(a);
    }
    return s;
}

// Repeated positions are drawn again, because coincident points can make the calculation fail. The
// count n must not exceed w x h, or the loop cannot end. Using the raw generator output with a
// remainder, not a library distribution, gives the same points on every platform.
std::vector<DQZPOINT> randomPoints(size_t n, DQZWORD w, DQZWORD h, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::set<std::pair<DQZWORD, DQZWORD>> seen;
    std::vector<DQZPOINT> p;
    while (p.size() < n) {
        DQZPOINT q{rng() % w, rng() % h};
        if (seen.insert({q.x, q.y}).second)
            p.push_back(q);
    }
    return p;
}

// No point lies strictly inside the circumcircle of any triangle.
bool emptyCircumcircles(const std::vector<DQZPOINT> &p, const std::vector<DQZWORD> &t)
{
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const DQZPOINT &a = p[t[i]], &b = p[t[i + 1]], &c = p[t[i + 2]];
        for (size_t k = 0; k < p.size(); ++k) {
            if (k == t[i] || k == t[i + 1] || k == t[i + 2])
                continue;
            // Coordinates are taken relative to the tested point, which reduces the circle test to
            // a 3 x 3 determinant. Everything is whole-number arithmetic, so the result has no
            // rounding.
            const __int128 ax = int64_t(a.x) - int64_t(p[k].x), ay = int64_t(a.y) - int64_t(p[k].y);
            const __int128 bx = int64_t(b.x) - int64_t(p[k].x), by = int64_t(b.y) - int64_t(p[k].y);
            const __int128 cx = int64_t(c.x) - int64_t(p[k].x), cy = int64_t(c.y) - int64_t(p[k].y);
            __int128 det = (ax * ax + ay * ay) * (bx * cy - cx * by) - (bx * bx + by * by) * (ax * cy - cx * ay)
                + (cx * cx + cy * cy) * (ax * by - bx * ay);
            // The sign of the determinant depends on the direction of the corners, so it is
            // flipped for a negative orientation. For (0, 0), (2, 0), (0, 2) the orientation is 4;
            // the point (1, 1) gives 8 and is inside, while (2, 2) gives 0.
            const __int128 orient = (int64_t(b.x) - int64_t(a.x)) * (int64_t(c.y) - int64_t(a.y))
                - (int64_t(b.y) - int64_t(a.y)) * (int64_t(c.x) - int64_t(a.x));
            if (orient < 0)
                det = -det;
            // Zero means the point is on the circle, which a Delaunay triangulation allows, so
            // just a positive value is a failure.
            if (det > 0)
                return false;
        }
    }
    return true;
}

}  // namespace

TEST(Triangulation, SmallCases)
{
    Result three = triangulate({{10, 10}, {50, 12}, {30, 40}}, 0, 64, 64);
    ASSERT_EQ(three.status, 0);
    EXPECT_EQ(three.triangles.size(), 3u);
    EXPECT_EQ(three.lines, 3u);
    EXPECT_EQ(triangleSet(three.triangles), (std::set<std::array<DQZWORD, 3>>{{0, 1, 2}}));

    // Points on one straight line are not an error: the calculation succeeds with no triangle, and
    // one line is reported.
    Result line = triangulate({{10, 10}, {20, 20}, {30, 30}}, 0, 64, 64);
    ASSERT_EQ(line.status, 0);
    EXPECT_TRUE(line.triangles.empty());
    EXPECT_EQ(line.lines, 1u);

    // Rectangle corners last in the list, with the corner adjustment: two triangles, five lines.
    Result rect = triangulate({{0, 0}, {99, 0}, {0, 59}, {99, 59}}, 8192, 100, 60);
    // Six indices are two triangles; the five lines are the four sides and one diagonal.
    ASSERT_EQ(rect.status, 0);
    EXPECT_EQ(rect.triangles.size(), 6u);
    EXPECT_EQ(rect.lines, 5u);
    // Without it the fourth corner meets the first Voronoi plot exactly and is left out.
    Result plain = triangulate({{0, 0}, {99, 0}, {0, 59}, {99, 59}}, 0, 100, 60);
    ASSERT_EQ(plain.status, 0);
    EXPECT_EQ(plain.triangles.size(), 3u);
    EXPECT_EQ(plain.lines, 3u);

    // Mode 8192 treats the last four points as the corners, so three points are refused.
    EXPECT_EQ(triangulate({{0, 0}, {99, 0}, {0, 59}}, 8192, 100, 60).status, -1);
    // A point on top of the first candidate of its cell makes the calculation fail.
    EXPECT_EQ(triangulate({{5, 5}, {90, 50}, {5, 5}, {40, 20}}, 0, 100, 60).status, -1);
}

TEST(Triangulation, InterfaceRules)
{
    DQZWORD handle = 0;
    ASSERT_EQ(DTCInit(&handle, 1920, 1080, nullptr), 0);
    auto *work = reinterpret_cast<DTCWORK *>(handle);
    // The grid cells are 16 pixels wide and high, with a partial cell rounded up: 1920 / 16 = 120
    // and 1080 / 16 = 67.5, giving 68 rows.
    EXPECT_EQ(work->gridColumns, 120u);
    EXPECT_EQ(work->gridRows, 68u);
    std::vector<DQZPOINT> p = {{100, 100}, {500, 120}, {300, 700}, {900, 400}, {1500, 900}};
    // The 11 and 22 are markers: the first must survive DTCCalc, while the third word receives the
    // state and, on DTCFree, the fourth receives 100.
    DQZWORD progress[4] = {11, 22, 0, 0};
    ASSERT_EQ(DTCCalc(&handle, p.data(), p.size(), 0, progress), 0);
    EXPECT_EQ(progress[0], 11u);
    EXPECT_EQ(progress[2], 1u);
    DQZWORD n = 0;
    ASSERT_EQ(DTCExec(&handle, &n, sizeof(n), 1, nullptr), 0);
    std::vector<DQZWORD> out(n * 3, 12345);
    // The buffer is one triangle too small. The call must fail as a whole, and the marker 12345
    // shows that not even the part that fits was written.
    EXPECT_EQ(DTCExec(&handle, out.data(), (n * 3 - 3) * sizeof(DQZWORD), 0x80000001u, nullptr), -1);
    EXPECT_EQ(out[0], 12345u);
    EXPECT_EQ(DTCExec(&handle, out.data(), n * 3 * sizeof(DQZWORD), 77, nullptr), -1);
    ASSERT_EQ(DTCExec(&handle, &n, sizeof(n), 4, nullptr), 0);
    // Code 4 counts clipped lines, each with four signed words for its two end points. They are
    // signed because a clipped coordinate may be -1, just outside the frame.
    std::vector<DQZSWORD> clipped(n * 4);
    ASSERT_EQ(DTCExec(&handle, clipped.data(), clipped.size() * sizeof(DQZWORD), 0x80000004u, nullptr), 0);
    for (DQZSWORD v : clipped) {
        EXPECT_GE(v, -1);
        EXPECT_LE(v, 1920);
    }
    EXPECT_EQ(DTCFree(&handle, progress), 0);
    EXPECT_EQ(progress[2], 0xFFFFFFFFu);
    EXPECT_EQ(progress[3], 100u);

    // A frame of size zero can still be triangulated, but there is no area to clip lines against,
    // so code 4 fails.
    ASSERT_EQ(DTCInit(&handle, 0, 0, nullptr), 0);
    ASSERT_EQ(DTCCalc(&handle, p.data(), p.size(), 0, nullptr), 0);
    EXPECT_EQ(DTCExec(&handle, &n, sizeof(n), 4, nullptr), -1);
    EXPECT_EQ(DTCFree(&handle, nullptr), 0);
}

TEST(Triangulation, InterleavedOrderOfModeOne)
{
    std::vector<DQZPOINT> p;
    // The random part is below 7 and the step is 37, so x rises with the index and each source
    // number is also the rank of the point by x.
    std::mt19937 rng(3);
    for (int i = 0; i < 10; ++i)
        p.push_back({DQZWORD(10 + i * 37 + rng() % 7), DQZWORD(20 + (i * 53) % 300)});
    DQZWORD handle = 0;
    ASSERT_EQ(DTCInit(&handle, 400, 400, nullptr), 0);
    // Called directly, without DTCCalc, so the plots are seen in their insertion order before any
    // triangulation.
    ASSERT_EQ(SetupFeaturePlots(reinterpret_cast<DTCWORK *>(handle), p.data(), 10, 1), 0);
    const DQZWORD expected[10] = {0, 9, 2, 7, 1, 8, 3, 6, 5, 4};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(reinterpret_cast<DTCWORK *>(handle)->plots[i].source, expected[i]);
        EXPECT_EQ(reinterpret_cast<DTCWORK *>(handle)->plots[i].number, DQZWORD(i));
    }
    DTCFree(&handle, nullptr);
}

TEST(Triangulation, RandomPointsMatchSubdiv2DAndHaveEmptyCircumcircles)
{
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        const DQZWORD w = 1920, h = 1080;
        // Seeds 1 to 3 give 250, 350 and 450 points, and seed 4 gives 1000.
        auto p = randomPoints(seed == 4 ? 1000 : 150 + 100 * seed, w, h, seed);
        Result r = triangulate(p, 0, w, h);
        ASSERT_EQ(r.status, 0);
        EXPECT_TRUE(emptyCircumcircles(p, r.triangles)) << "seed " << seed;
        cv::Subdiv2D subdiv(cv::Rect(0, 0, int(w), int(h)));
        // Subdiv2D returns corner coordinates, not indices, so this map leads back from a position
        // to the index of our point. It relies on the points being distinct.
        std::map<std::pair<int, int>, DQZWORD> index;
        for (DQZWORD i = 0; i < p.size(); ++i) {
            subdiv.insert(cv::Point2f(float(p[i].x), float(p[i].y)));
            index[{int(p[i].x), int(p[i].y)}] = i;
        }
        std::vector<cv::Vec6f> list;
        subdiv.getTriangleList(list);
        std::set<std::array<DQZWORD, 3>> reference;
        for (const auto &t : list) {
            std::array<DQZWORD, 3> a{};
            bool inside = true;
            for (int k = 0; k < 3 && inside; ++k) {
                auto it = index.find({int(std::lround(t[2 * k])), int(std::lround(t[2 * k + 1]))});
                // A corner that is none of our points belongs to the outer helper vertices of
                // Subdiv2D, and its triangle is left out of the comparison.
                inside = it != index.end();
                if (inside)
                    a[k] = it->second;
            }
            if (!inside)
                continue;
            std::sort(a.begin(), a.end());
            reference.insert(a);
        }
        const auto ours = triangleSet(r.triangles);
        // Both are the Delaunay triangulation of points in general position.
        size_t common = 0;
        for (const auto &t : ours)
            common += reference.count(t);
        // OpenCV works in single precision, so near-co-circular quadruples may be split
        // the other way there; the exact check above is the arbiter.
        EXPECT_GE(common * 100, reference.size() * 98) << "seed " << seed;
        // A triangulation of n points with h on the hull has 2n - 2 - h triangles.
        std::vector<cv::Point> pts, hull;
        for (const DQZPOINT &q : p)
            pts.emplace_back(int(q.x), int(q.y));
        // The hull holds just the turning points; points lying along a hull side are missing from
        // it, yet they count in the formula. The loop below therefore tests each point against
        // each side.
        cv::convexHull(pts, hull);
        size_t onHull = 0;
        for (const cv::Point &q : pts)
            for (size_t k = 0; k < hull.size(); ++k) {
                const cv::Point a = hull[k], b = hull[(k + 1) % hull.size()];
                const int64_t cross = int64_t(b.x - a.x) * (q.y - a.y) - int64_t(b.y - a.y) * (q.x - a.x);
                // A zero cross product puts the point on the endless line through the side; the
                // range checks limit that to the side itself.
                if (cross == 0 && q.x >= std::min(a.x, b.x) && q.x <= std::max(a.x, b.x) && q.y >= std::min(a.y, b.y)
                    && q.y <= std::max(a.y, b.y)) {
                    ++onHull;
                    // A hull corner lies on two sides, and leaving the loop here counts it once.
                    break;
                }
            }
        // For a square with one point in the middle, n = 5 and h = 4 give 10 - 2 - 4 = 4
        // triangles. The count also catches gaps that the 98 percent comparison lets through.
        EXPECT_EQ(ours.size(), 2 * p.size() - 2 - onHull) << "seed " << seed;
    }
}

// The rollback by change log gives exactly what the rollback by full copies gives, also
// on lattices full of co-circular points where insertions are rolled back.
TEST(Triangulation, ChangeLogRollbackEqualsFullCopies)
{
    std::vector<std::vector<DQZPOINT>> sets;
    for (uint32_t seed = 10; seed < 14; ++seed)
        sets.push_back(randomPoints(400, 640, 480, seed));
    std::vector<DQZPOINT> lattice;
    for (DQZWORD y = 0; y < 12; ++y)
        for (DQZWORD x = 0; x < 12; ++x)
            lattice.push_back({x * 16 + (y % 2) * 3, y * 16});
    sets.push_back(lattice);
    std::vector<DQZPOINT> small = randomPoints(120, 40, 40, 77);  // dense: many degenerate cases
    sets.push_back(small);
    for (size_t i = 0; i < sets.size(); ++i) {
        for (DQZWORD mode : {0u, 1u}) {
            Result log = triangulate(sets[i], mode, 640, 480, false);
            Result copy = triangulate(sets[i], mode, 640, 480, true);
            // Both ways may fail on a degenerate set, but then they must fail alike.
            EXPECT_EQ(log.status, copy.status) << i;
            // The raw lists are compared, not triangleSet, so the order of the triangles and of
            // their corners must agree as well.
            EXPECT_EQ(log.triangles, copy.triangles) << i;
            EXPECT_EQ(log.edges, copy.edges) << i;
        }
    }
}
