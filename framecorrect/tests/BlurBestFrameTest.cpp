// Blur-level estimation and the choice of the best frame, on synthetic images and on
// blurred copies of a real movie frame.
#include "framecorrect/DQZInternal.h"
#include "framecorrect/EBS.h"
#include "framecorrect/tests/FrameFixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace fixtures;

namespace {

struct Measure {
    int32_t status = -1;
    DQZWORD out[10] = {};
};

Measure measure(const Frame &f, DQZWORD outBytes = sizeof(DQZWORD) * 10)
{
    Measure m;
    DQZWORD handle = 0;
    EBSInit(&handle, nullptr);
    m.status = EBSCalc(&handle, f.pixels.data(), &f.info, nullptr, 1, 0);
    if (m.status == 0)
        m.status = EBSExec(&handle, m.out, outBytes, 1, nullptr);
    EBSFree(&handle, nullptr);
    return m;
}

Frame sharpFrame()
{
    std::vector<Frame> movie = movieFrames("vtest.avi", 60, 1);
    return movie.empty() ? texture(768, 576, 31) : movie[0];
}

int32_t bestOf(const std::vector<Frame> &frames, const DQZWORD *mainShot, DQZWORD result[3])
{
    DQZWORD handle = 0;
    DQZInit(&handle);
    std::vector<DQZINFO> infos;
    std::vector<DQZ_CALC_SHOTPARAM> shots(frames.size());
    for (const Frame &f : frames)
        infos.push_back(f.info);
    int32_t status = 0;
    for (size_t i = 0; i < frames.size() && status == 0; ++i) {
        shots[i] = {128, 1, DQZWORD(i), 99};
        status = DQZCalc(&handle, frames[i].pixels.data(), &infos[i], &shots[i], 0);
        EXPECT_EQ(shots[i].mark, 0u);
    }
    DQZ_EXEC_LAYOUTPARAM param{1, mainShot ? *mainShot : 0, 0, 0, 0, 0, 0, 0, 0};
    if (status == 0)
        status = DQZExec(&handle, result, nullptr, mainShot ? &param : nullptr, 0, 128);
    DQZFree(&handle);
    return status;
}

// A work block whose frames carry given window levels.
struct Levels {
    DQZWORD handle = 0;
    Frame f{240, 240};
    std::vector<DQZINFO> infos;
    explicit Levels(const std::vector<std::vector<DQZWORD>> &levels, const std::vector<DQZWORD> &blur)
    {
        DQZInit(&handle);
        infos.assign(levels.size(), f.info);
        for (size_t i = 0; i < levels.size(); ++i) {
            DQZCalc(&handle, f.pixels.data(), &infos[i], nullptr, 0);
            DQZSHOT &s = work()->shots[i];
            for (int k = 0; k < 9; ++k)
                s.levels[k] = levels[i][k];
            s.blurScore = blur[i];
        }
    }
    ~Levels() { DQZFree(&handle); }
    DQZWORK *work() { return reinterpret_cast<DQZWORK *>(handle); }
};

}  // namespace

TEST(BlurLevel, WindowsLieWhereExpected)
{
    // A flat 1920 x 1080 frame with texture only inside two of the nine windows.
    Frame f(1920, 1080);
    std::fill(f.pixels.begin(), f.pixels.end(), 128);
    const Frame t = texture(128, 128, 4);
    const DQZWORD origins[2][2] = {{896, 476}, {896, 116}};  // windows 1 and 6
    for (const auto &o : origins)
        for (DQZWORD y = 0; y < 128; ++y)
            std::copy(t.at(0, y), t.at(0, y) + 128 * 4, f.at(o[0], o[1] + y));
    Measure m = measure(f);
    ASSERT_EQ(m.status, 0);
    for (int k = 0; k < 9; ++k) {
        if (k == 0 || k == 5)
            EXPECT_GT(m.out[1 + k], 0u) << k;
        else
            EXPECT_EQ(m.out[1 + k], 0u) << k;
    }
}

TEST(BlurLevel, SizesAndStates)
{
    Frame flat(320, 240);
    std::fill(flat.pixels.begin(), flat.pixels.end(), 77);
    Measure m = measure(flat);
    ASSERT_EQ(m.status, 0);
    for (DQZWORD v : m.out)
        EXPECT_EQ(v, 0u);  // uniform: levels, spread and score 0
    EXPECT_EQ(measure(Frame(320, 239)).status, -1);
    // Only the words the output size covers.
    const Frame t = texture(320, 240, 5);
    Measure one = measure(t, sizeof(DQZWORD));
    ASSERT_EQ(one.status, 0);
    EXPECT_EQ(one.out[1], 0u);
    Measure all = measure(t);
    EXPECT_EQ(all.out[0], one.out[0]);
    EXPECT_GT(all.out[1], 0u);

    DQZWORD handle = 0;
    ASSERT_EQ(EBSInit(&handle, nullptr), 0);
    ASSERT_EQ(EBSCalc(&handle, t.pixels.data(), &t.info, nullptr, 1, 0), 0);
    EXPECT_EQ(EBSCalc(&handle, t.pixels.data(), &t.info, nullptr, 1, 0), -1);
    EBSFree(&handle, nullptr);

    ASSERT_EQ(EBSInit(&handle, nullptr), 0);
    DQZINFO rect = t.info;
    rect.w = 31;
    rect.h = 40;
    EXPECT_EQ(EBSCalc(&handle, t.pixels.data(), &rect, nullptr, 2, 0), -1);
    rect.w = rect.h = 33;
    ASSERT_EQ(EBSCalc(&handle, t.pixels.data(), &rect, nullptr, 0x20000002u, 0), 0);
    DQZWORD four[4] = {9, 9, 9, 9};
    ASSERT_EQ(EBSExec(&handle, four, sizeof(four), 0x20000002u, nullptr), 0);
    EXPECT_EQ(four[3], 0u);  // three scales leave no stale combined value
    DQZWORD progress[4] = {1, 2, 0, 0};
    EXPECT_EQ(EBSFree(&handle, progress), 0);
    EXPECT_EQ(progress[2], 0xFFFFFFFFu);

    // Regions: the mean of the region levels.
    ASSERT_EQ(EBSInit(&handle, nullptr), 0);
    const DQZWORD quads[16] = {10, 10, 80, 10, 80, 80, 10, 80, 100, 100, 200, 100, 200, 200, 100, 200};
    EBSREGIONS regions{2, quads};
    ASSERT_EQ(EBSCalc(&handle, t.pixels.data(), &t.info, &regions, 1, 0), 0);
    DQZWORD out[3] = {};
    ASSERT_EQ(EBSExec(&handle, out, sizeof(out), 1, nullptr), 0);
    EXPECT_EQ(out[0], (out[1] + out[2]) / 2);
    EBSFree(&handle, nullptr);
}

TEST(BlurLevel, BlurLowersTheLevels)
{
    const Frame sharp = sharpFrame();
    const Measure a = measure(sharp), b = measure(boxBlur(sharp, 1)), c = measure(boxBlur(sharp, 3));
    ASSERT_EQ(a.status, 0);
    DQZWORD sa = 0, sb = 0, sc = 0;
    for (int k = 1; k < 10; ++k) {
        sa += a.out[k];
        sb += b.out[k];
        sc += c.out[k];
    }
    EXPECT_GT(sa, sb);
    EXPECT_GT(sb, sc);
}

TEST(BestFrame, WinningPoints)
{
    EXPECT_EQ(WinningPoints(50, 40, 10, nullptr), 3u);
    EXPECT_EQ(WinningPoints(49, 40, 10, nullptr), 1u);
    EXPECT_EQ(WinningPoints(40, 49, 10, nullptr), 1u);
    DQZWORD d = 0;
    EXPECT_EQ(WinningPoints(40, 50, 10, &d), 0u);
    EXPECT_EQ(d, 10u);
}

// The sharpest of a sharp, a mildly and a strongly blurred copy wins in every order.
TEST(BestFrame, PicksTheSharpCopyOfARealFrame)
{
    const Frame sharp = sharpFrame(), mild = boxBlur(sharp, 1), strong = boxBlur(sharp, 3);
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {1, 0, 2}, {2, 1, 0}, {1, 2, 0}};
    for (const auto &order : orders) {
        std::vector<Frame> frames;
        DQZWORD sharpAt = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            frames.push_back(order[i] == 0 ? sharp : order[i] == 1 ? mild : strong);
            if (order[i] == 0)
                sharpAt = DQZWORD(i);
        }
        DQZWORD result[3] = {};
        // Without a named frame, and with the strongly blurred one named (far from good
        // enough to be preferred).
        ASSERT_EQ(bestOf(frames, nullptr, result), 0);
        EXPECT_EQ(result[0], sharpAt) << order[0] << order[1] << order[2];
        EXPECT_EQ(result[1], sharpAt);
        const DQZWORD strongAt = DQZWORD(std::find(order.begin(), order.end(), 2) - order.begin());
        ASSERT_EQ(bestOf(frames, &strongAt, result), 0);
        EXPECT_EQ(result[0], sharpAt) << order[0] << order[1] << order[2];
        // Naming the sharp frame keeps it.
        ASSERT_EQ(bestOf(frames, &sharpAt, result), 0);
        EXPECT_EQ(result[0], sharpAt);
    }
}

TEST(BestFrame, ScoresAndMainFramePreference)
{
    const std::vector<DQZWORD> same(9, 50), zero(9, 0);
    DQZWORD result[3];
    {
        Levels l({same, same}, {9, 9});
        DQZ_EXEC_LAYOUTPARAM main0{1, 0, 0, 0, 0, 0, 0, 0, 0};
        ASSERT_EQ(ExtractBestFrame(l.work(), nullptr, result), 0);
        EXPECT_EQ(result[0], 1u);  // equal scores: the later frame
        EXPECT_EQ(result[2], 9u);  // a draw in every window
        ASSERT_EQ(ExtractBestFrame(l.work(), &main0, result), 0);
        EXPECT_EQ(result[0], 0u);  // blur scores below 10: the named frame is kept
    }
    {
        Levels l({same, same}, {10, 10});
        DQZ_EXEC_LAYOUTPARAM main0{1, 0, 0, 0, 0, 0, 0, 0, 0};
        ASSERT_EQ(ExtractBestFrame(l.work(), &main0, result), 0);
        EXPECT_EQ(result[0], 1u);  // the 10 per cent raise makes the best frame's larger
        DQZ_EXEC_LAYOUTPARAM nobody{1, 7, 0, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(ExtractBestFrame(l.work(), &nobody, result), -1);
    }
    {
        Levels l({zero, zero, zero}, {1, 1, 1});
        ASSERT_EQ(ExtractBestFrame(l.work(), nullptr, result), 0);
        EXPECT_EQ(result[2], 54u);  // margin 0: every window a win against both others
        EXPECT_EQ(result[0], 2u);
    }
    {
        // A clear winner (all wins, 27 points per opponent) ignores the named frame.
        const std::vector<DQZWORD> high(9, 900), low(9, 100);
        Levels l({low, high, low}, {500, 10, 500});
        DQZ_EXEC_LAYOUTPARAM main0{1, 0, 0, 0, 0, 0, 0, 0, 0};
        ASSERT_EQ(ExtractBestFrame(l.work(), &main0, result), 0);
        EXPECT_EQ(result[0], 1u);
        EXPECT_EQ(result[2], 54u);
    }
}
