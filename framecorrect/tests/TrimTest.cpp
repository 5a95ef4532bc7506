// Trimming and resampling family: set-up, same-size conversion, resamplers, halving
// and doubling, progress and cancelling.
#include "framecorrect/TRM.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Builds a tightly packed frame description. The row length uses the size of samples without its
// sign, and any depth above 8 bits takes two bytes per sample. Despite the name, callers pass 2
// for B, G, R and 4 for R, G, B as the type.
TRMINFO gray(DQZWORD w, DQZWORD h, uint16_t bits = 8, DQZSWORD samples = 1, uint16_t type = 1)
{
    const DQZWORD bytes = bits == 8 ? 1 : 2;
    return TRMINFO{type, bits, w, h, w * DQZWORD(samples < 0 ? -samples : samples) * bytes, samples, 0, 0,
                   DQZSWORD(w), DQZSWORD(h)};
}

// Collects the progress reports of one run; with stopAt at -1 no report asks to stop, as indices
// start at 0.
struct Reports {
    std::vector<std::pair<int32_t, DQZWORD>> seen;
    int stopAt = -1;  // index of the report that answers "stop"
};

// The callback has no object of its own, so the Reports pointer travels through the integer user
// value. The index of the report just stored is compared with stopAt: 3 stops on the fourth
// report.
int16_t record(int32_t stage, DQZWORD percent, DQZWORD user)
{
    auto *r = reinterpret_cast<Reports *>(user);
    r->seen.emplace_back(stage, percent);
    return int(r->seen.size()) - 1 == r->stopAt ? 1 : 0;
}

// The value -100 sets a failed TRMInit apart from the -1 of TRMExec. The status is taken before
// TRMFree, whose own report is also recorded if reports is given.
int32_t run(const void *src, const TRMINFO &si, void *dst, const TRMINFO &di, DQZWORD type, Reports *reports = nullptr)
{
    DQZWORD handle = 0;
    if (TRMInit(&handle, reports ? record : nullptr, reinterpret_cast<DQZWORD>(reports)) != 0)
        return -100;
    const int32_t status = TRMExec(&handle, src, &si, dst, &di, type);
    TRMFree(&handle);
    return status;
}

}  // namespace

TEST(Trim, OrientationsAndBottomUpRows)
{
    // Two rows of three pixels. 0x10000 turns them clockwise, so the output starts with the lower
    // left pixel 20; 0x20000 turns them the other way and starts with 12. Adding 0x100000 to the
    // first mirrors each output row.
    const uint8_t src[6] = {10, 11, 12, 20, 21, 22};
    struct Case {
        DQZWORD type;
        uint8_t expected[6];
    } cases[] = {
        {0x10000, {20, 10, 21, 11, 22, 12}},
        {0x20000, {12, 22, 11, 21, 10, 20}},
        {0x10000 | 0x100000, {10, 20, 11, 21, 12, 22}},
        {0x10000 | 0x20000, {10, 11, 12, 20, 21, 22}},  // the two quarter turns cancel
    };
    for (const Case &c : cases) {
        uint8_t dst[6] = {};
        // Width and height change places for a single quarter turn; with both bits set the size
        // stays as it was.
        const bool turned = (c.type & 0x30000) == 0x10000 || (c.type & 0x30000) == 0x20000;
        ASSERT_EQ(run(src, gray(3, 2), dst, turned ? gray(2, 3) : gray(3, 2), c.type), 0) << c.type;
        EXPECT_EQ(std::vector<uint8_t>(dst, dst + 6), std::vector<uint8_t>(c.expected, c.expected + 6)) << c.type;
    }
    uint8_t dst[6] = {};
    ASSERT_EQ(run(src, gray(3, 2), dst, gray(3, 2), 0x40000), 0);
    EXPECT_EQ(std::vector<uint8_t>(dst, dst + 6), (std::vector<uint8_t>{22, 21, 20, 12, 11, 10}));
    // The 0x1000 bit in the type marks rows stored from the bottom up, so the last row in memory
    // comes out first.
    ASSERT_EQ(run(src, gray(3, 2, 8, 1, 0x1001), dst, gray(3, 2), 0), 0);
    EXPECT_EQ(std::vector<uint8_t>(dst, dst + 6), (std::vector<uint8_t>{20, 21, 22, 10, 11, 12}));
    TRMINFO tall = gray(3, 2);
    tall.h = 4;
    EXPECT_EQ(run(src, tall, dst, gray(3, 4), 0), -1);
    // Negative samples: a row runs toward lower addresses.
    const uint8_t bytes[3] = {3, 4, 5};
    uint8_t row[3] = {};
    TRMINFO backwards = gray(3, 1, 8, -1);
    // The source pointer must name the first pixel of the row, which is the highest address here.
    ASSERT_EQ(run(bytes + 2, backwards, row, gray(3, 1), 0), 0);
    EXPECT_EQ(std::vector<uint8_t>(row, row + 3), (std::vector<uint8_t>{5, 4, 3}));
    // In place.
    uint8_t same[3] = {5, 6, 7};
    // Reversing a row within its own buffer must not overwrite a pixel before it has been read.
    ASSERT_EQ(run(same, gray(3, 1), same, gray(3, 1), 0x40000), 0);
    EXPECT_EQ(std::vector<uint8_t>(same, same + 3), (std::vector<uint8_t>{7, 6, 5}));
    uint16_t deep[3] = {1, 2, 3};
    EXPECT_EQ(run(deep, gray(3, 1, 12), deep, gray(3, 1, 12), 0), -1);
}

TEST(Trim, DepthScaling)
{
    const uint16_t ten[4] = {0, 1, 511, 1023};
    struct Case {
        DQZWORD scaling;
        uint8_t expected[4];
    } down[] = {{0, {0, 0, 127, 255}}, {0x2000000, {0, 0, 127, 255}}, {0x1000000, {0, 0, 127, 254}}};
    // By default 511 becomes 511 x 255 / 1023 = 127, cut down. With 0x1000000 the divisor is 1024,
    // so full scale reaches just 1023 x 255 / 1024 = 254.
    for (const Case &c : down) {
        uint8_t dst[4] = {};
        ASSERT_EQ(run(ten, gray(4, 1, 10), dst, gray(4, 1), c.scaling), 0);
        EXPECT_EQ(std::vector<uint8_t>(dst, dst + 4), std::vector<uint8_t>(c.expected, c.expected + 4)) << c.scaling;
    }
    uint8_t dst8[4];
    // The two scaling bits exclude each other.
    EXPECT_EQ(run(ten, gray(4, 1, 10), dst8, gray(4, 1), 0x3000000), -1);
    const uint8_t eight[4] = {0, 1, 128, 255};
    uint16_t dst[4] = {};
    ASSERT_EQ(run(eight, gray(4, 1), dst, gray(4, 1, 10), 0), 0);
    // 128 x 1023 / 255 = 513.5 is cut to 513; with a factor of 1024 instead of 1023 it becomes
    // 514, as in the next case.
    EXPECT_EQ(std::vector<uint16_t>(dst, dst + 4), (std::vector<uint16_t>{0, 4, 513, 1023}));
    ASSERT_EQ(run(eight, gray(4, 1), dst, gray(4, 1, 10), 0x1000000), 0);
    // The shift scaling would give 1024 for full scale: kept at the largest 10-bit value.
    EXPECT_EQ(std::vector<uint16_t>(dst, dst + 4), (std::vector<uint16_t>{0, 4, 514, 1023}));
    const uint16_t twelve[3] = {0, 4095, 2048};
    ASSERT_EQ(run(twelve, gray(3, 1, 12), dst, gray(3, 1, 10), 0), 0);
    // 2048 x 1023 / 4095 = 511.6 gives 511, where a plain shift by two bits would give 512.
    EXPECT_EQ(std::vector<uint16_t>(dst, dst + 3), (std::vector<uint16_t>{0, 1023, 511}));
}

// TRM_OPT_BLEND adds gray times alpha over 255 to the destination: 1 + 200 x 100 / 255 = 79.
// TRM_OPT_FRONT reads the extra samples before the gray one, so alpha is 200 and gray 50: 1 + 39 =
// 40. The top bit carries the extra samples over too, and with it TRM_OPT_SWAP moves the gray
// sample to the other end.
TEST(Trim, OptionRowsOnAGrayPixel)
{
    const uint8_t src[3] = {200, 100, 50};
    struct Case {
        DQZWORD options;
        uint8_t expected[3];
    } cases[] = {
        {0, {200, 2, 3}},
        {TRM_OPT_BLEND, {79, 2, 3}},
        {TRM_OPT_FRONT | TRM_OPT_BLEND, {40, 2, 3}},
        {0x80000000u, {200, 100, 50}},
        {0x80000000u | TRM_OPT_BLEND, {79, 102, 3}},
        {0x80000000u | TRM_OPT_SWAP, {100, 50, 200}},
        {0x80000000u | TRM_OPT_FRONT, {200, 100, 50}},
        {0x80000000u | TRM_OPT_FRONT | TRM_OPT_BLEND, {201, 2, 42}},
        {0x80000000u | TRM_OPT_FRONT | TRM_OPT_SWAP, {50, 200, 100}},
    };
    for (const Case &c : cases) {
        // The starting values 1, 2, 3 show which samples stay untouched and what a blend adds to.
        uint8_t dst[3] = {1, 2, 3};
        ASSERT_EQ(run(src, gray(1, 1, 8, 3), dst, gray(1, 1, 8, 3), c.options), 0) << std::hex << c.options;
        EXPECT_EQ(std::vector<uint8_t>(dst, dst + 3), std::vector<uint8_t>(c.expected, c.expected + 3))
            << std::hex << c.options;
    }
}

TEST(Trim, ColourLayoutsDepthsAndWrapping)
{
    const uint8_t bgr[5] = {200, 100, 50, 30, 20};
    TRMINFO si = gray(1, 1, 8, 5, 2);
    uint8_t g = 0;
    ASSERT_EQ(run(bgr, si, &g, gray(1, 1), 0), 0);
    // Gray is (77 R + 151 G + 28 B) >> 8. The weights add up to 256, so white stays white; here
    // 24550 >> 8 = 95.
    EXPECT_EQ(g, 95);
    uint8_t rgb[3] = {};
    ASSERT_EQ(run(bgr, si, rgb, gray(1, 1, 8, 3, 4), 0), 0);
    EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 3), (std::vector<uint8_t>{50, 100, 200}));
    uint8_t g3[3] = {1, 2, 3};
    ASSERT_EQ(run(bgr, si, g3, gray(1, 1, 8, 3), 0x80000000u | TRM_OPT_FRONT), 0);
    // With the extra samples in front, the colour is 50, 30, 20 in B, G, R order: (77 x 20 + 151 x
    // 30 + 28 x 50) >> 8 = 29.
    EXPECT_EQ(std::vector<uint8_t>(g3, g3 + 3), (std::vector<uint8_t>{200, 100, 29}));
    uint8_t blend[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(run(bgr, si, blend, gray(1, 1, 8, 5, 2), TRM_OPT_BLEND), 0);
    // The fourth source sample, 30, is the alpha: 200 x 30 / 255 = 23, plus 1 gives 24. The last
    // two destination samples keep their values.
    EXPECT_EQ(std::vector<uint8_t>(blend, blend + 5), (std::vector<uint8_t>{24, 13, 8, 4, 5}));
    uint8_t v200 = 200;
    uint16_t wide = 0;
    ASSERT_EQ(run(&v200, gray(1, 1), &wide, gray(1, 1, 16), 0), 0);
    // Widening multiplies by 257, so that 255 reaches 65535: 200 x 257 = 51400.
    EXPECT_EQ(wide, 51400);
    const uint16_t w51200 = 51200;
    uint8_t narrow = 0;
    ASSERT_EQ(run(&w51200, gray(1, 1, 16), &narrow, gray(1, 1), 0), 0);
    // 51200 x 255 / 65535 = 199.2, where a shift by eight bits would give 200.
    EXPECT_EQ(narrow, 199);
    const uint16_t bgr16[3] = {51200, 25600, 12800};
    ASSERT_EQ(run(bgr16, gray(1, 1, 16, 3, 2), &wide, gray(1, 1, 16), 0), 0);
    EXPECT_EQ(wide, 24550);
    ASSERT_EQ(run(bgr, gray(1, 1, 8, 3, 2), &wide, gray(1, 1, 16), 0), 0);
    // The weighted sum is widened before it is cut: 24550 x 257 >> 8 = 24645. Widening the
    // finished gray 95 would give 24415.
    EXPECT_EQ(wide, 24645);
    // Premultiplied addition wraps: 250 + 200 x 13 / 255 (= 10) gives 4.
    const uint8_t ga[2] = {200, 13};
    uint8_t d = 250;
    ASSERT_EQ(run(ga, gray(1, 1, 8, 2), &d, gray(1, 1), TRM_OPT_BLEND), 0);
    EXPECT_EQ(d, 4);
    // The gray option needs colour on both sides.
    EXPECT_EQ(run(bgr, si, &g, gray(1, 1), TRM_OPT_GRAY), -1);
    uint8_t grey[3] = {};
    ASSERT_EQ(run(bgr, si, grey, gray(1, 1, 8, 3, 4), TRM_OPT_GRAY), 0);
    EXPECT_EQ(std::vector<uint8_t>(grey, grey + 3), (std::vector<uint8_t>{95, 95, 95}));
    // A four-sample R, G, B frame to one-sample gray.
    const uint8_t rgba[8] = {10, 200, 30, 255, 250, 20, 90, 0};
    uint8_t two[2] = {};
    ASSERT_EQ(run(rgba, gray(2, 1, 8, 4, 4), two, gray(2, 1), 0), 0);
    EXPECT_EQ(two[0], (77 * 10 + 151 * 200 + 28 * 30) >> 8);
    EXPECT_EQ(two[1], (77 * 250 + 151 * 20 + 28 * 90) >> 8);
}

TEST(Trim, DispatchProgressAndCancel)
{
    DQZWORD handle = 0;
    ASSERT_EQ(TRMInit(&handle, nullptr, 0), 0);
    const DQZWORD first = handle;
    // A handle already in use is refused and left unchanged, so the running block is not lost.
    EXPECT_EQ(TRMInit(&handle, nullptr, 0), -1);
    EXPECT_EQ(handle, first);
    EXPECT_EQ(TRMFree(&handle), 0);
    EXPECT_EQ(TRMFree(&handle), -1);

    std::vector<uint8_t> src(12), dst(12, 9);
    for (int i = 0; i < 12; ++i)
        src[i] = uint8_t(i * 10);
    EXPECT_EQ(run(src.data(), gray(4, 3), dst.data(), gray(4, 3), 3), 0);  // same size: trimming
    EXPECT_EQ(dst[5], 50);
    Reports r;
    // Method 3 is accepted above for equal sizes, where nothing has to be resampled, but fails for
    // a real change of size: the start report appears and the end report does not.
    EXPECT_EQ(run(src.data(), gray(4, 3), dst.data(), gray(2, 2), 3, &r), -1);
    EXPECT_NE(std::find(r.seen.begin(), r.seen.end(), std::make_pair(int32_t(2), DQZWORD(0))), r.seen.end());
    EXPECT_EQ(std::find(r.seen.begin(), r.seen.end(), std::make_pair(int32_t(2), DQZWORD(100))), r.seen.end());
    EXPECT_EQ(run(src.data(), gray(4, 3), dst.data(), gray(4, 3), 0x8001), -1);
    std::fill(dst.begin(), dst.end(), 9);
    // Method 16 reports success for a change of size yet writes nothing, as the 9 shows.
    EXPECT_EQ(run(src.data(), gray(4, 3), dst.data(), gray(2, 2), 16), 0);
    EXPECT_EQ(dst[0], 9);
    std::vector<uint8_t> turned(12);
    // The sizes are compared after the turn, so 4 x 3 to 3 x 4 counts as equal and method 1 does
    // not interpolate.
    EXPECT_EQ(run(src.data(), gray(4, 3), turned.data(), gray(3, 4), 0x10000 | 1), 0);
    EXPECT_EQ(turned[0], src[8]);  // trimming of the turned rectangle

    // A callback that stops at the first row of a bilinear stretch to 3 rows.
    Reports stop;
    stop.stopAt = 3;  // (0,0) of Init, (2,0) of Exec, (2,0) of the method, then row 0
    std::vector<uint8_t> out(3 * 3, 7);
    const int32_t status = run(src.data(), gray(4, 3), out.data(), gray(3, 3), 1, &stop);
    // Reports: Init (0,0); Exec (2,0); method (2,0); row 0 (2,33) -> stop; method end (2,100).
    ASSERT_GE(stop.seen.size(), 5u);
    EXPECT_EQ(stop.seen[1], std::make_pair(int32_t(2), DQZWORD(0)));
    EXPECT_EQ(stop.seen[2], std::make_pair(int32_t(2), DQZWORD(0)));
    // The percentage counts finished rows: one of three is 33.
    EXPECT_EQ(stop.seen[3], std::make_pair(int32_t(2), DQZWORD(33)));
    EXPECT_EQ(stop.seen[4], std::make_pair(int32_t(2), DQZWORD(100)));
    // A stopped resampling has not filled the destination: not reported as success.
    EXPECT_EQ(status, -1);
    // The report follows the row it is about, so row 0 is already written when the stop arrives
    // and row 1 is not.
    EXPECT_NE(out[0], 7);
    EXPECT_EQ(out[3], 7);
    EXPECT_EQ(stop.seen.back(), std::make_pair(int32_t(-1), DQZWORD(100)));  // Free, no Exec end report
}

TEST(Trim, Resamplers)
{
    const uint8_t five[5] = {0, 10, 20, 30, 40};
    uint8_t three[3] = {};
    ASSERT_EQ(run(five, gray(5, 1), three, gray(3, 1), 0), 0);
    // Nearest pixel with the position cut down: 0, 5 / 3 = 1 and 10 / 3 = 3 pick the values 0, 10
    // and 30.
    EXPECT_EQ(std::vector<uint8_t>(three, three + 3), (std::vector<uint8_t>{0, 10, 30}));
    const uint8_t row[3] = {0, 100, 200};
    uint8_t grid[15] = {};
    // The step is (3 - 1) / 5 = 0.4 source pixels in units of 1/1024, so the second value is 100 x
    // 409 >> 10 = 39 and the last source pixel is approached but not reached.
    ASSERT_EQ(run(row, gray(3, 1), grid, gray(5, 3), 1), 0);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(std::vector<uint8_t>(grid + 5 * y, grid + 5 * y + 5), (std::vector<uint8_t>{0, 39, 79, 119, 159}));
    std::vector<uint8_t> ramp(100), wide(200);
    for (int i = 0; i < 100; ++i)
        ramp[i] = uint8_t(i * 2);
    ASSERT_EQ(run(ramp.data(), gray(100, 1), wide.data(), gray(200, 1), 1), 0);
    // Position 199 x 99 / 200 = 98.505 lies between source pixels 98 and 99, and 0.505 x 1024 =
    // 517 is the weight of the right one.
    EXPECT_EQ(wide[199], ((1024 - 517) * 196 + 517 * 198) >> 10);
    // Radial filter on a linear ramp, on a source pixel: the source value.
    std::vector<uint8_t> src(64), dst(256);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            src[y * 8 + x] = uint8_t(10 * x + 3 * y + 20);
    ASSERT_EQ(run(src.data(), gray(8, 8), dst.data(), gray(16, 16), 2), 0);
    // At twice the size, output pixel (2, 2) falls on source pixel (1, 1), whose value is 10 + 3 +
    // 20 = 33.
    EXPECT_NEAR(dst[2 * 16 + 2], src[1 * 8 + 1], 1);
    std::vector<uint8_t> flat(64, 100), flatOut(256);
    ASSERT_EQ(run(flat.data(), gray(8, 8), flatOut.data(), gray(16, 16), 2), 0);
    // A flat area may lose one level to rounding but must not gain any.
    for (uint8_t v : flatOut)
        ASSERT_TRUE(v == 100 || v == 99);
    // Accepted without effect: a 16-bit destination, R, G, B to gray.
    std::vector<uint16_t> deep(256, 5);
    for (DQZWORD m : {0u, 1u, 2u})
        ASSERT_EQ(run(src.data(), gray(8, 8), deep.data(), gray(16, 16, 16), m), 0);
    EXPECT_EQ(deep[17], 5);
    std::vector<uint8_t> rgb(8 * 8 * 3, 50), g(256, 7);
    for (DQZWORD m : {0u, 1u, 2u})
        ASSERT_EQ(run(rgb.data(), gray(8, 8, 8, 3, 4), g.data(), gray(16, 16), m), 0);
    EXPECT_EQ(g[17], 7);
    EXPECT_EQ(run(src.data(), gray(8, 8, 8, 2), dst.data(), gray(16, 16), 1 | 0x80000000u), -1);
}

TEST(Trim, HalvingAndDoubling)
{
    const uint8_t four[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    uint8_t half[4] = {};
    ASSERT_EQ(run(four, gray(4, 4), half, gray(2, 2), 256), 0);
    // Each output pixel is the mean of a 2 x 2 block, cut down: (0 + 1 + 4 + 5) / 4 = 2.5 gives 2.
    EXPECT_EQ(std::vector<uint8_t>(half, half + 4), (std::vector<uint8_t>{2, 4, 10, 12}));
    std::vector<uint8_t> five(25);
    for (int i = 0; i < 25; ++i)
        five[i] = uint8_t(i);
    // With an odd size the last column and row are dropped: 5 / 2 = 2.
    ASSERT_EQ(run(five.data(), gray(5, 5), half, gray(2, 2), 256), 0);
    EXPECT_EQ(half[0], (0 + 1 + 5 + 6) >> 2);
    EXPECT_EQ(run(five.data(), gray(3, 4), half, gray(2, 2), 256), -1);
    const uint8_t q[4] = {0, 1, 2, 3};
    uint16_t deep = 0;
    ASSERT_EQ(run(q, gray(2, 2), &deep, gray(1, 1, 16), 256), 0);
    // The sum 6 is widened before the division: 6 x 257 / 4 = 385. Dividing first would give 1 x
    // 257.
    EXPECT_EQ(deep, 385);
    const uint16_t full[4] = {65535, 65535, 65535, 65535};
    uint8_t one = 0;
    // Four full-scale samples add up to 262140, which does not fit in 16 bits, so the sum needs a
    // wider type.
    ASSERT_EQ(run(full, gray(2, 2, 16), &one, gray(1, 1), 256), 0);
    EXPECT_EQ(one, 255);

    const uint8_t rows[4] = {0, 1, 10, 11};
    uint8_t big[16] = {};
    // Rows in between are the mean of their neighbours, (0 + 10) / 2 = 5. The last row has no row
    // below it and repeats the one above.
    ASSERT_EQ(run(rows, gray(2, 2), big, gray(4, 4), 512), 0);
    EXPECT_EQ(std::vector<uint8_t>(big, big + 16),
              (std::vector<uint8_t>{0, 0, 1, 1, 5, 5, 6, 6, 10, 10, 11, 11, 10, 10, 11, 11}));
    uint8_t odd[20];
    // The width must be exactly twice the source width, and 5 is not 2 x 2.
    EXPECT_EQ(run(rows, gray(2, 2), odd, gray(5, 4), 512), -1);
    // Two samples per gray pixel: refused, and the block stays refusing.
    DQZWORD handle = 0;
    ASSERT_EQ(TRMInit(&handle, nullptr, 0), 0);
    const uint8_t two[8] = {};
    TRMINFO si = gray(2, 2, 8, 2), di = gray(4, 4);
    EXPECT_EQ(TRMExec(&handle, two, &si, big, &di, 512), -1);
    TRMINFO ok = gray(2, 2);
    // These descriptions worked above on a new handle, so the refusal comes from the failed call
    // before it. After such an error a new handle is needed.
    EXPECT_EQ(TRMExec(&handle, rows, &ok, big, &di, 512), -1);
    TRMFree(&handle);
    std::vector<uint16_t> deepOut(16, 3);
    ASSERT_EQ(run(rows, gray(2, 2), deepOut.data(), gray(4, 4, 16), 512), 0);
    // A 16-bit destination is accepted by the doubling but not written: the first source value is
    // 0, yet the 3 remains.
    EXPECT_EQ(deepOut[0], 3);
}
