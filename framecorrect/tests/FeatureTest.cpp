// Feature points and motion vectors.
#include "framecorrect/FPV.h"
#include "framecorrect/DQZInternal.h"
#include "framecorrect/tests/FrameFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace fixtures;

namespace {

// Converts at the frame's own size, so no resampling takes place; the result has four 16-bit
// samples per pixel with Y at index 3.
std::vector<uint16_t> rgby(const Frame &f)
{
    DQZWORK work{};
    std::vector<uint16_t> out(f.width * f.height * 4);
    SetupFrameData(&work, f.pixels.data(), &f.info, out.data(), f.width, f.height);
    return out;
}

// The edge frame has the same four-sample layout as its input, which lets detection index both
// frames alike.
std::vector<uint16_t> edgeOf(const std::vector<uint16_t> &frame, DQZWORD w, DQZWORD h)
{
    DQZWORK work{};
    std::vector<uint16_t> edge(w * h * 4);
    DQZ_MakeEdge16(&work, frame.data(), edge.data(), w, h);
    return edge;
}

// A row takes 8 * w bytes, four samples of two bytes, and the rectangle covers the whole frame.
FPVINFO fpvInfo(DQZWORD w, DQZWORD h) { return FPVINFO{16, 16, w, h, 8 * w, 4, 0, 0, DQZSWORD(w), DQZSWORD(h)}; }

}  // namespace

// The grid lies on the half-size image with a pitch of 15, leaving a one-pixel border free. Width
// 480 halves to 240, giving 16 columns, the last from 225 to 238. A remainder of 4 adds no column,
// while a remainder of 5 adds one of width 4.
TEST(Features, GridOfBlocks)
{
    struct Case {
        DQZWORD width, height, columns, rows, lastX, lastWidth, lastY, lastHeight;
    } cases[] = {
        {480, 270, 16, 9, 225, 14, 120, 14},
        {98, 270, 3, 9, 30, 14, 120, 14},   // half width 49: remainder 4
        {100, 270, 4, 9, 45, 4, 120, 14},   // half width 50: remainder 5
    };
    for (const Case &c : cases) {
        std::vector<uint16_t> frame(c.width * c.height * 4, 1000), edge(frame.size(), 0);
        DQZWORD handle = 0;
        ASSERT_EQ(FPVInit(&handle), 0);
        FPVINFO info = fpvInfo(c.width, c.height);
        std::vector<DQZPOINT> points(10);
        DQZWORD count = 10;
        // The count is the capacity of the array on entry and the number of points found on
        // return. The block grid is filled in even when no point is found, which the checks below
        // rely on.
        ASSERT_EQ(FPVCalc(&handle, frame.data(), &info, edge.data(), points.data(), &count), 0);
        EXPECT_EQ(count, 0u);  // uniform: no points, success
        auto *work = reinterpret_cast<FPVWORK *>(handle);
        ASSERT_EQ(work->blockCount, c.columns * c.rows);
        const FPVFIELD &first = work->blocks[0];
        EXPECT_EQ(first.x, 1u);
        EXPECT_EQ(first.width, 14u);
        const FPVFIELD &last = work->blocks[c.columns * c.rows - 1];
        EXPECT_EQ(last.x, c.lastX);
        EXPECT_EQ(last.width, c.lastWidth);
        EXPECT_EQ(last.y, c.lastY);
        EXPECT_EQ(last.height, c.lastHeight);
        // A second detection on the same block is refused.
        EXPECT_EQ(FPVCalc(&handle, frame.data(), &info, edge.data(), points.data(), &count), -1);
        EXPECT_EQ(FPVFree(&handle), 0);
    }
}

// Detection and measurement use separate handles: the points found with the first are passed to
// the second, which keeps the reference frame while several moved frames are measured against it.
TEST(Features, RecoversAKnownShiftExactly)
{
    const Frame ref = texture(480, 360, 21);
    const auto refFrame = rgby(ref);
    const auto edge = edgeOf(refFrame, 480, 360);
    DQZWORD handle = 0;
    ASSERT_EQ(FPVInit(&handle), 0);
    FPVINFO info = fpvInfo(480, 360);
    std::vector<DQZPOINT> points(1000);
    DQZWORD count = 1000;
    ASSERT_EQ(FPVCalc(&handle, refFrame.data(), &info, edge.data(), points.data(), &count), 0);
    ASSERT_GT(count, 50u);
    // Strongest first.
    auto *work = reinterpret_cast<FPVWORK *>(handle);
    // The ranking belongs to the work block, so it has to be read before FPVFree.
    for (DQZWORD i = 1; i < work->rankedCount; ++i)
        ASSERT_GE(work->ranked[i - 1].score, work->ranked[i].score);
    ASSERT_EQ(FPVFree(&handle), 0);

    ASSERT_EQ(FPVInit(&handle), 0);
    // This first call supplies the reference frame and the points, with null for the moved frame.
    // Later calls pass null for the reference, and the same array argument then receives vectors.
    ASSERT_EQ(FPVExec(&handle, refFrame.data(), &info, nullptr, nullptr, points.data(), count), 0);
    // Shifts the coarse levels resolve on this content; the smoothing rounds toward
    // minus infinity at every level, which keeps the practical reach well below 62.
    const DQZSWORD shifts[][2] = {{0, 0}, {5, -3}, {-17, 11}, {9, 14}, {-12, -6}, {20, 0}};
    for (const auto &s : shifts) {
        // The same seed gives the same texture, displaced by the shift, so the expected vector at
        // each point is the shift itself.
        const auto moved = rgby(texture(480, 360, 21, s[0], s[1]));
        std::vector<DQZVECTOR> vectors(count);
        ASSERT_EQ(FPVExec(&handle, nullptr, nullptr, moved.data(), &info, vectors.data(), count), 0);
        DQZWORD checked = 0, right = 0;
        for (DQZWORD i = 0; i < count; ++i) {
            const DQZSWORD x = DQZSWORD(points[i].x), y = DQZSWORD(points[i].y);
            // Points whose match stays well inside the frame.
            if (x + s[0] < 8 || y + s[1] < 8 || x + s[0] >= 472 || y + s[1] >= 352 || x < 8 || y < 8 || x >= 472
                || y >= 352)
                continue;
            ++checked;
            right += vectors[i].dx == s[0] && vectors[i].dy == s[1];
        }
        // Without this minimum the ratio check below would pass with nothing checked, as 0 >= 0.
        ASSERT_GT(checked, 20u);

        // Cross-multiplying keeps the 95 per cent limit in integers: with 40 points checked, 38
        // exact ones pass and 37 do not.
        EXPECT_GE(right * 100, checked * 95) << "shift " << s[0] << "," << s[1];
    }
    // A measurement with another count is refused and leaves the array alone.
    std::vector<DQZVECTOR> untouched(count, DQZVECTOR{7, 7});
    EXPECT_EQ(FPVExec(&handle, nullptr, nullptr, refFrame.data(), &info, untouched.data(), count - 1), -1);
    EXPECT_EQ(untouched[0].dx, 7);
    EXPECT_EQ(FPVFree(&handle), 0);
}

TEST(Features, BlockMatchingRulesAtOneLevel)
{
    // A 12 x 12 three-component level with a unique bright spot.
    const DQZWORD w = 12, h = 12;
    std::vector<uint16_t> ref(w * h * 3, 0), frame(w * h * 3, 0);
    // The spot moves from (5, 5) to (7, 6), so the first point must find the vector (2, 1). The
    // second point starts with nonzero vector and weight, so that keeping one and clearing the
    // other can be told apart.
    ref[(5 * w + 5) * 3] = 60000;
    frame[(6 * w + 7) * 3] = 60000;
    DQZPOINT p[2] = {{5, 5}, {1, 5}};
    DQZVECTOR v[2] = {{0, 0}, {3, 3}};
    DQZWORD weights[2] = {5, 5};
    ASSERT_EQ(UpdateMotionVector(ref.data(), frame.data(), p, v, weights, w, h, 2), 0);
    EXPECT_EQ(v[0].dx, 2);
    EXPECT_EQ(v[0].dy, 1);
    EXPECT_EQ(weights[0], 149u);  // perfect match, far ahead of the runner-up
    EXPECT_EQ(v[1].dx, 3);        // x < 2: vector kept, weight cleared
    EXPECT_EQ(weights[1], 0u);
    // Equal costs everywhere: the last candidate wins.
    std::vector<uint16_t> flat(w * h * 3, 100);
    DQZPOINT q[1] = {{6, 6}};
    DQZVECTOR u[1] = {{0, 0}};
    // The result (2, 2) is the far corner of the search, so a candidate of equal cost has to
    // replace the earlier one. The weights may be null.
    ASSERT_EQ(UpdateMotionVector(flat.data(), flat.data(), q, u, nullptr, w, h, 1), 0);
    EXPECT_EQ(u[0].dx, 2);
    EXPECT_EQ(u[0].dy, 2);
}

TEST(Features, CornerTieGoesToTheLaterPixel)
{
    // Two identical corners in one block of a 64 x 64 frame.
    const DQZWORD w = 64, h = 64;
    std::vector<uint16_t> frame(w * h * 4, 0), edge(w * h * 4, 0);
    // Paints one half-size pixel as a 2 x 2 square, in Y alone. The spots (4, 4) and (8, 6) lie in
    // the same grid block, so they compete for one point.
    auto spot = [&](DQZWORD hx, DQZWORD hy) {
        for (DQZWORD dy = 0; dy < 2; ++dy)
            for (DQZWORD dx = 0; dx < 2; ++dx)
                frame[((2 * hy + dy) * w + 2 * hx + dx) * 4 + 3] = 50000;
    };
    spot(4, 4);
    spot(8, 6);
    // A constant edge frame gives both corners the same edge strength, leaving their order in the
    // block to decide.
    for (auto &e : edge)
        e = 40000;
    DQZWORD handle = 0;
    ASSERT_EQ(FPVInit(&handle), 0);
    FPVINFO info = fpvInfo(w, h);
    DQZPOINT points[4];
    DQZWORD count = 4;
    ASSERT_EQ(FPVCalc(&handle, frame.data(), &info, edge.data(), points, &count), 0);
    ASSERT_GE(count, 1u);
    // Points are reported in full-size coordinates, so the half-size corner (8, 6) becomes (16,
    // 12).
    EXPECT_EQ(points[0].x, 16u);
    EXPECT_EQ(points[0].y, 12u);
    DQZWORD zero = 0;
    // A block accepts one detection, so trying a capacity of zero needs a fresh handle. Zero
    // capacity is a success with no points, not an error.
    FPVFree(&handle);
    ASSERT_EQ(FPVInit(&handle), 0);
    ASSERT_EQ(FPVCalc(&handle, frame.data(), &info, edge.data(), points, &zero), 0);
    EXPECT_EQ(zero, 0u);
    FPVFree(&handle);
}
