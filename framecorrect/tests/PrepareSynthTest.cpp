// Frame order, fixed border points, the triangulation retries, synthesis records and
// the refinement of vectors.
#include "framecorrect/DQZInternal.h"
#include "framecorrect/DTC.h"
#include "framecorrect/tests/FrameFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace fixtures;

namespace {

// Owns one handle for its whole lifetime, so an ASSERT that leaves a test early still reaches
// DQZFree. The infos and shots are members because DQZCalc is given pointers into them.
struct Session {
    DQZWORD handle = 0;
    std::vector<DQZINFO> infos;
    std::vector<DQZ_CALC_SHOTPARAM> shots;
    Session() { DQZInit(&handle); }
    ~Session() { DQZFree(&handle); }
    // The value of the handle is itself the address of the work block, which lets the tests set
    // and read its fields directly.
    DQZWORK *work() { return reinterpret_cast<DQZWORK *>(handle); }
    // An empty shotNumbers passes a null shot parameter; otherwise it must hold at least n
    // entries, since the index is not checked. Both vectors get their size before the loop, so the
    // pointers handed over stay valid until add is called again.
    void add(const Frame &f, size_t n, const std::vector<DQZWORD> &shotNumbers = {})
    {
        infos.assign(n, f.info);
        shots.resize(n);
        for (size_t i = 0; i < n; ++i) {
            shots[i] = {64, 0, shotNumbers.empty() ? 0 : shotNumbers[i], 1};
            DQZCalc(&handle, f.pixels.data(), &infos[i], shotNumbers.empty() ? nullptr : &shots[i], 0);
        }
    }
    std::vector<DQZWORD> list(bool before)
    {
        // The counts are in entries of two words: a frame index, then its rank by distance from
        // the main frame, starting at 1.
        const DQZWORD n = before ? work()->beforeCount : work()->afterCount;
        const DQZWORD *l = before ? work()->before : work()->after;
        return std::vector<DQZWORD>(l, l + 2 * n);
    }
};

}  // namespace

// Without shot numbers the frame index gives the order: around main frame 2, the list {1, 1, 0, 2}
// puts frame 1 nearest and frame 0 second. With the numbers 30, 10, 20 and main frame 0, the main
// frame sorts last, so frame 2 (20) comes before frame 1 (10) and the list after it is empty.
TEST(FrameOrder, ListsAroundTheMainFrame)
{
    const Frame f(240, 240);
    struct Case {
        std::vector<DQZWORD> shots;
        DQZWORD count, main;
        std::vector<DQZWORD> before, after;
    } cases[] = {
        {{}, 5, 2, {1, 1, 0, 2}, {3, 1, 4, 2}},
        {{}, 5, 0, {}, {1, 1, 2, 2, 3, 3, 4, 4}},
        {{}, 5, 4, {3, 1, 2, 2, 1, 3, 0, 4}, {}},
        {{30, 10, 20}, 3, 0, {2, 1, 1, 2}, {}},
        // The gapped sort is not stable: the equal numbers 1, 1 come out as frames 2, 1.
        {{2, 1, 1, 0}, 4, 0, {1, 1, 2, 2, 3, 3}, {}},
    };
    for (const Case &c : cases) {
        Session s;
        s.add(f, c.count, c.shots);
        s.work()->mainIndex = c.main;
        ASSERT_EQ(SetupMultiFrames(s.work()), 0);
        EXPECT_EQ(s.list(true), c.before);
        EXPECT_EQ(s.list(false), c.after);
    }
    Session s;
    s.add(f, 5);
    // Five frames have the indices 0 to 4, so 7 has to be refused.
    s.work()->mainIndex = 7;
    EXPECT_EQ(SetupMultiFrames(s.work()), -1);
}

TEST(Features, FlatFrameGivesOnlyTheFixedBorderPoints)
{
    Frame f(640, 480);
    std::fill(f.pixels.begin(), f.pixels.end(), 100);
    Session s;
    s.add(f, 1);
    DQZWORK *w = s.work();
    // The stages are called one by one here, so the working size must be set by hand before the
    // first of them.
    w->workWidth = 640;
    w->workHeight = 480;
    ASSERT_EQ(CreateMainFrame(w), 0);
    ASSERT_EQ(CreateEdgeFrame(w), 0);
    ASSERT_EQ(DetectFeatureData(w), 0);
    ASSERT_EQ(w->pointCount, 10u);
    EXPECT_EQ(w->fixedCount, 10u);
    // The fixed points sit at the thirds of the width (640 / 3 = 213, 1280 / 3 = 426), at half the
    // height and in the corners; the far sides are 639 and 479, the last valid pixel.
    const DQZWORD expected[10][2] = {{213, 0}, {426, 0}, {0, 240}, {639, 240}, {213, 479},
                                     {426, 479}, {0, 0}, {639, 0}, {0, 479}, {639, 479}};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(w->points[i].x, expected[i][0]);
        EXPECT_EQ(w->points[i].y, expected[i][1]);
    }
    ASSERT_EQ(CreateDeltaData(w), 0);
    EXPECT_GT(w->triangleCount, 0u);
    DQZCORNER c[4];
    ASSERT_EQ(DecideReferencePoint(w, &c[0], &c[1], &c[2], &c[3]), 0);
    EXPECT_GT(c[0].nearest, 0u);
}

TEST(Features, FailedTriangulationRetriesWithTheStrongerHalf)
{
    Frame f(640, 480);
    Session s;
    s.add(f, 1);
    DQZWORK *w = s.work();
    w->workWidth = 640;
    w->workHeight = 480;
    w->points = static_cast<DQZPOINT *>(std::malloc(1010 * sizeof(DQZPOINT)));
    // 200 detected points, the first two at the same place (which the triangulation
    // refuses), then the ten fixed points.
    for (DQZWORD i = 0; i < 200; ++i)
        w->points[i] = {20 + (i * 37) % 600, 20 + (i * 53) % 440};
    // Since 37 and 600 share no factor, the 200 x values all differ, so this copy is the only
    // duplicate and the only reason for a refusal.
    w->points[1] = w->points[0];
    const DQZPOINT fixed[10] = {{213, 0}, {426, 0}, {0, 240}, {639, 240}, {213, 479},
                                {426, 479}, {0, 0}, {639, 0}, {0, 479}, {639, 479}};
    for (int i = 0; i < 10; ++i)
        w->points[200 + i] = fixed[i];
    w->pointCount = 210;
    w->fixedCount = 10;
    // Just the detected part is halved, with integer division: 200, 100, 50, 25, 12, 6, 3, 1. The
    // equal points have the indices 0 and 1, so they stay together until a single detected point
    // is left.
    ASSERT_EQ(CreateDeltaData(w), 0);
    // 210 -> 110 -> 60 -> 35 -> 22 -> 16 -> 13 -> 11: the duplicate is gone at last.
    EXPECT_EQ(w->pointCount, 11u);
    EXPECT_EQ(w->points[0].x, 20u);
    // The ten fixed points must move up directly behind the survivors, in their old order.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(w->points[1 + i].x, fixed[i].x);
}

TEST(Synthesis, EdgeAndTriangleRecords)
{
    // A zeroed block without DQZInit is enough, because the fields this stage works on are filled
    // in below. They point into local vectors.
    DQZWORK w{};
    std::vector<DQZPOINT> pts = {{10, 5}, {14, 5}, {0, 0}, {3, 6}, {0, 0}, {8, 0}, {0, 8}};
    std::vector<DQZSYNTH> synth(20 * 20);
    std::vector<DQZWORD> edges = {0, 1, 2, 3};
    std::vector<DQZWORD> tris = {4, 5, 6};
    w.synthPoints = pts.data();
    w.synth = synth.data();
    w.outWidth = w.outHeight = 20;
    w.edges = edges.data();
    w.edgeCount = 2;
    w.triangles = tris.data();
    w.triangleCount = 0;
    ASSERT_EQ(CreateSynthData(&w), 0);
    // Weights are fixed point with 16384 as one. Along the edge from x = 10 to x = 14 the left
    // point loses a quarter per pixel: 16384 x 3 / 4 = 12288 at x = 11.
    const int32_t left[5] = {16384, 12288, 8192, 4096, 0};
    for (int j = 0; j < 5; ++j) {
        const DQZSYNTH &e = synth[5 * 20 + 10 + j];
        EXPECT_EQ(e.kind, 2);
        EXPECT_EQ(e.point[0], 0);
        EXPECT_EQ(e.weight[0], left[j]);
    }
    // The edge (0, 0) to (3, 6) is steeper than 45 degrees, so it needs one pixel per row, at y /
    // 2 cut to a whole number.
    const int xs[7] = {0, 0, 1, 1, 2, 2, 3};
    for (int y = 0; y <= 6; ++y)
        EXPECT_EQ(synth[y * 20 + xs[y]].kind, 2) << y;

    // The triangle (0, 0), (8, 0), (0, 8) with its three edges.
    std::vector<DQZSYNTH> s2(20 * 20);
    std::vector<DQZWORD> e2 = {4, 5, 4, 6, 5, 6};
    // A fresh buffer keeps the records of the first pass out of the checks below.
    w.synth = s2.data();
    w.edges = e2.data();
    w.edgeCount = 3;
    w.triangleCount = 1;
    ASSERT_EQ(CreateSynthData(&w), 0);
    for (int i = 0; i <= 8; ++i) {
        EXPECT_EQ(s2[i].kind, 2);       // top row
        EXPECT_EQ(s2[i * 20].kind, 2);  // left column
    }
    const DQZSYNTH &inner = s2[1 * 20 + 1];
    EXPECT_EQ(inner.kind, 3);
    // The exact shares at (1, 1) are 6/8, 1/8 and 1/8, that is 12288, 2048 and 2048. The sum must
    // be exact, or a blend with these weights would change the brightness.
    EXPECT_EQ(inner.weight[0] + inner.weight[1] + inner.weight[2], 16384);
    // Barycentric: the weights reproduce the pixel's own position.
    const double x = (inner.weight[0] * double(pts[inner.point[0]].x) + inner.weight[1] * double(pts[inner.point[1]].x)
                      + inner.weight[2] * double(pts[inner.point[2]].x)) / 16384.0;
    EXPECT_NEAR(x, 1.0, 0.01);
    // A pixel on two edges keeps the record of the edge drawn last: (0, 0) ends on the
    // edge (4, 6), vertical, so its points are (4, 6).
    EXPECT_EQ(s2[0].point[1], 6);
}

TEST(Synthesis, TriangulatedFrameIsCoveredAndInterpolatesPositions)
{
    const Frame f = texture(320, 240, 8);
    Session s;
    s.add(f, 1);
    DQZWORK *w = s.work();
    w->workWidth = 320;
    w->workHeight = 240;
    w->outWidth = 320;
    w->outHeight = 240;
    ASSERT_EQ(CreateMainFrame(w), 0);
    ASSERT_EQ(CreateEdgeFrame(w), 0);
    ASSERT_EQ(DetectFeatureData(w), 0);
    ASSERT_EQ(CreateDeltaData(w), 0);
    std::vector<DQZSYNTH> synth(320 * 240);
    w->synth = synth.data();
    w->synthPoints = w->points;
    ASSERT_EQ(CreateSynthData(w), 0);
    for (DQZWORD y = 0; y < 240; ++y)
        for (DQZWORD x = 0; x < 320; ++x) {
            const DQZSYNTH &e = synth[y * 320 + x];
            ASSERT_NE(e.kind, 0) << x << "," << y;
            double px = 0, py = 0;
            // All three slots are summed whatever the kind, so an edge record passes only if its
            // third slot adds next to nothing.
            for (int k = 0; k < 3; ++k) {
                px += e.weight[k] * double(w->points[e.point[k]].x);
                py += e.weight[k] * double(w->points[e.point[k]].y);
            }
            // Edge pixels are cut to the grid and can lie almost one pixel off the exact line,
            // hence the tolerance of just over one.
            ASSERT_NEAR(px / 16384.0, double(x), 1.01) << x << "," << y;
            ASSERT_NEAR(py / 16384.0, double(y), 1.01) << x << "," << y;
        }
    // The local vector is destroyed before the session, so the pointer is cleared before DQZFree
    // runs.
    w->synth = nullptr;
}

TEST(Synthesis, DetailVectorBounds)
{
    DQZWORK w{};
    const DQZWORD W = 10, H = 10;
    std::vector<uint16_t> main(W * H * 4, 0), other(W * H * 4, 0);
    // Each pixel has four 16-bit values, and the feature is placed in the last one.
    main[(5 * W + 5) * 4 + 3] = 60000;
    other[(6 * W + 6) * 4 + 3] = 60000;  // the feature moved by (1, 1)
    DQZPOINT p[2] = {{5, 5}, {1, 5}};
    DQZVECTOR v[2] = {{0, 0}, {4, 4}};
    // The vectors are both the starting guess and the result: v[0] is refined from (0, 0) to (1,
    // 1).
    ASSERT_EQ(CalcDetailVector(&w, main.data(), W, H, other.data(), W, H, p, 2, v), 0);
    EXPECT_EQ(v[0].dx, 1);
    EXPECT_EQ(v[0].dy, 1);
    EXPECT_EQ(v[1].dx, 4);  // x = 1: unchanged
    // A best match at cy = 1 is never used, one at cx = 1 is.
    std::vector<uint16_t> o2(W * H * 4, 0);
    // The feature lies one row above the point (5, 2), so a free search would answer dy = -1.
    o2[(1 * W + 5) * 4 + 3] = 60000;
    DQZPOINT q[1] = {{5, 2}};
    DQZVECTOR u[1] = {{0, 0}};
    main.assign(W * H * 4, 0);
    main[(2 * W + 5) * 4 + 3] = 60000;
    ASSERT_EQ(CalcDetailVector(&w, main.data(), W, H, o2.data(), W, H, q, 1, u), 0);
    EXPECT_NE(u[0].dy, -1);
    std::vector<uint16_t> o3(W * H * 4, 0);
    // The same set-up turned sideways: the match is at x = 1, one column left of the point (2, 2),
    // and here it is taken.
    o3[(2 * W + 1) * 4 + 3] = 60000;
    main.assign(W * H * 4, 0);
    main[(2 * W + 2) * 4 + 3] = 60000;
    DQZPOINT r[1] = {{2, 2}};
    DQZVECTOR t[1] = {{0, 0}};
    ASSERT_EQ(CalcDetailVector(&w, main.data(), W, H, o3.data(), W, H, r, 1, t), 0);
    EXPECT_EQ(t[0].dx, -1);
}
