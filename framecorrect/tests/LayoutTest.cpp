// Multi-frame layout: grid search, margins, gaps, crop interpolation and painting.
#include "framecorrect/DQZInternal.h"
#include "framecorrect/tests/FrameFixtures.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <vector>

using namespace fixtures;

namespace {

struct Layout {
    DQZWORD handle = 0;
    std::vector<Frame> frames;
    std::vector<DQZINFO> infos;
    std::vector<DQZ_CALC_SHOTPARAM> shots;
    Layout(size_t n, DQZWORD cw, DQZWORD ch, const std::vector<DQZWORD> &marks = {})
    {
        DQZInit(&handle);
        for (size_t i = 0; i < n; ++i)
            frames.push_back(texture(320, 240, uint32_t(40 + i)));
        infos.resize(n);
        shots.resize(n);
        for (size_t i = 0; i < n; ++i) {
            infos[i] = frames[i].info;
            infos[i].w = DQZSWORD(cw);
            infos[i].h = DQZSWORD(ch);
            shots[i] = {64, 0, DQZWORD(10 * i), marks.empty() ? 1 : marks[i]};
            DQZCalc(&handle, frames[i].pixels.data(), &infos[i], &shots[i], 0);
        }
    }
    ~Layout() { DQZFree(&handle); }
    DQZWORK *work() { return reinterpret_cast<DQZWORK *>(handle); }
    int32_t calc(const DQZINFO &out, DQZ_EXEC_LAYOUTPARAM p)
    {
        int32_t s = MML_RecHistory(work(), &out, &p);
        return s ? s : MML_LayoutCalc(work(), &out, &p);
    }
};

DQZ_EXEC_LAYOUTPARAM params(DQZWORD code, DQZWORD gap = 0, DQZWORD margin = 0)
{
    return DQZ_EXEC_LAYOUTPARAM{0, code, 0, gap, 10, 20, 30, 0, margin};
}

}  // namespace

TEST(Layout, GridSearch)
{
    struct Case {
        size_t n;
        DQZWORD cw, ch, outW, outH, code, columns, rows;
    } cases[] = {
        {5, 100, 100, 1000, 1000, 0x111, 3, 2},
        {5, 100, 100, 1000, 1000, 0x112, 2, 3},
        {6, 160, 90, 1600, 1200, 0x111, 2, 3},
        {4, 100, 100, 1000, 1000, 0x333, 1, 4},  // unknown code: one column
    };
    for (const Case &c : cases) {
        Layout l(c.n, c.cw, c.ch);
        Frame out(c.outW, c.outH, 2, 3);
        ASSERT_EQ(l.calc(out.info, params(c.code)), 0);
        EXPECT_EQ(l.work()->columns, c.columns) << std::hex << c.code;
        EXPECT_EQ(l.work()->rows, c.rows) << std::hex << c.code;
    }
    // Filled down the columns: the second cell sits below the first.
    Layout l(5, 100, 100);
    Frame out(1000, 1000, 2, 3);
    ASSERT_EQ(l.calc(out.info, params(0x112)), 0);
    EXPECT_EQ(l.work()->cells[4], l.work()->cells[0]);
    EXPECT_GT(l.work()->cells[5], l.work()->cells[1]);
    // Right to left, bottom to top: the first cell is the bottom-right one.
    ASSERT_EQ(l.calc(out.info, params(0x221)), 0);
    EXPECT_GT(l.work()->cells[0], l.work()->cells[4]);
    EXPECT_GT(l.work()->cells[1], l.work()->cells[4 * 3 + 1]);
}

TEST(Layout, MarginGapAndCentring)
{
    Layout l(4, 100, 80);
    Frame out(1200, 600, 2, 3);
    ASSERT_EQ(l.calc(out.info, params(0x111, 0, 5000)), 0);
    EXPECT_DOUBLE_EQ(l.work()->marginRatio, 1.2);
    ASSERT_EQ(l.calc(out.info, params(0x111, 0, 12500)), 0);
    EXPECT_DOUBLE_EQ(l.work()->marginRatio, 1.25);
    EXPECT_LE(l.work()->totalWidth, DQZWORD(1200 / 1.25));
    EXPECT_LE(l.work()->totalHeight, DQZWORD(600 / 1.25));
    EXPECT_EQ(l.work()->left, (1200 - l.work()->totalWidth) / 2);
    ASSERT_EQ(l.calc(out.info, params(0x111, 255)), 0);
    // Gap 255: the unscaled gap is the smaller crop side, 80, scaled with the cells.
    const double s = double(l.work()->cellWidth) / 100.0;
    EXPECT_NEAR(double(l.work()->gap), 80 * s, 1.5);
}

TEST(Layout, CropMovesWithTheShotNumber)
{
    // Shots 0, 10, 20, 30; the first and last selected are the frames with shots 10 and 20.
    Layout l(4, 100, 80, {0, 1, 1, 0});
    l.infos[1].x = 100;
    l.infos[2].x = 300;
    l.infos[2].y = 50;
    Frame out(640, 480, 2, 3);
    ASSERT_EQ(l.calc(out.info, params(0x111)), 0);
    EXPECT_EQ(l.work()->selectedCount, 2u);
    EXPECT_EQ(l.infos[0].x, 0);    // shot 0: -100, limited to 0
    EXPECT_EQ(l.infos[3].x, 220);  // shot 30: 500 passes the right edge: width - crop width
    EXPECT_EQ(l.infos[3].y, 100);
    for (const DQZINFO &i : l.infos) {
        EXPECT_EQ(i.w, 100);
        EXPECT_EQ(i.h, 80);
    }
    Layout m(3, 100, 80, {0, 1, 1});
    m.infos[1].x = 100;
    m.infos[2].x = 300;
    m.shots[0].shotNumber = 15;  // between the two: half way
    m.work()->shots[0].shotNumber = 15;
    ASSERT_EQ(m.calc(out.info, params(0x111)), 0);
    EXPECT_EQ(m.infos[0].x, 200);
    // No frame selected.
    Layout none(2, 100, 80, {0, 0});
    EXPECT_EQ(none.calc(out.info, params(0x111)), -1);
}

TEST(Layout, PaintsBackgroundShadowsAndFrames)
{
    // Marks 1, 2, 1: only the frames marked 1 take part, also when painting.
    Layout l(3, 320, 240, {1, 2, 1});
    Frame out(1000, 500, 2, 3);
    std::fill(out.pixels.begin(), out.pixels.end(), 1);
    DQZ_EXEC_LAYOUTPARAM p{0, 0x111, 1, 20, 200, 210, 220, 0, 0};
    ASSERT_EQ(DQZExec(&l.handle, out.pixels.data(), &out.info, &p, 0, 64), 0);
    ASSERT_EQ(l.work()->selectedCount, 2u);
    const uint8_t *corner = out.at(0, 0);
    EXPECT_EQ(corner[0], 220);  // B, G, R order of type 2
    EXPECT_EQ(corner[2], 200);
    // Each cell shows its frame, resampled.
    for (int k = 0; k < 2; ++k) {
        const DQZWORD *cell = l.work()->cells + 4 * k;
        const Frame &src = l.frames[k == 0 ? 0 : 2];
        cv::Mat in(240, 320, CV_8UC4, const_cast<uint8_t *>(src.pixels.data())), small;
        cv::resize(in, small, cv::Size(int(cell[2]), int(cell[3])), 0, 0, cv::INTER_LINEAR);
        double diff = 0;
        for (DQZWORD y = 2; y + 2 < cell[3]; ++y)
            for (DQZWORD x = 2; x + 2 < cell[2]; ++x) {
                const uint8_t *o = out.at(cell[0] + x, cell[1] + y);
                const cv::Vec4b v = small.at<cv::Vec4b>(int(y), int(x));
                diff += std::abs(int(o[0]) - v[2]) + std::abs(int(o[2]) - v[0]);
            }
        EXPECT_LT(diff / double(cell[2] * cell[3]), 30.0) << "cell " << k;
    }
    // A shadow just right of and below the first cell, darker than the background.
    const DQZWORD *cell = l.work()->cells;
    const uint8_t *shade = out.at(cell[0] + cell[2] + 1, cell[1] + cell[3] / 2);
    EXPECT_LT(shade[0], 220);
}

TEST(Layout, ComputeOnlyAndPainterRefusals)
{
    Layout l(2, 160, 120);
    Frame out(640, 480, 2, 3);
    std::fill(out.pixels.begin(), out.pixels.end(), 5);
    DQZ_EXEC_LAYOUTPARAM p{0, 0x111, 1, 0, 200, 210, 220, 0x10, 0};
    ASSERT_EQ(DQZExec(&l.handle, out.pixels.data(), &out.info, &p, 0, 64), 0);
    EXPECT_EQ(out.pixels[1000], 5);
    EXPECT_EQ(l.infos[1].w, 160);
    // A rectangle of the right half: nothing of the shadows or cells crosses into the left half.
    out.info.x = 320;
    out.info.w = 320;
    p.option = 0;
    ASSERT_EQ(DQZExec(&l.handle, out.pixels.data(), &out.info, &p, 0, 64), 0);
    for (DQZWORD y = 0; y < 480; ++y)
        for (DQZWORD x = 0; x < 320; ++x)
            ASSERT_EQ(out.at(x, y)[0], 220) << x << "," << y;
    // Output without a frame record: refused.
    DQZWORD h = 0;
    DQZInit(&h);
    Frame f = texture(256, 256, 1);
    DQZCalc(&h, f.pixels.data(), &f.info, nullptr, 0);
    EXPECT_EQ(DQZExec(&h, out.pixels.data(), &out.info, &p, 0, 64), -1);
    DQZFree(&h);
}
