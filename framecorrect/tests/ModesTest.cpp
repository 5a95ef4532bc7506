// Whole modes on synthetic sequences with known motion and on frames of a real movie.
#include "framecorrect/DQZInternal.h"
#include "framecorrect/tests/FrameFixtures.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cmath>

using namespace fixtures;

namespace {

cv::Mat asMat(const Frame &f)
{
    return cv::Mat(int(f.height), int(f.width), CV_8UC4, const_cast<uint8_t *>(f.pixels.data()), f.info.rowBytes);
}

// Mean gradient energy of the green channel away from the border: steep edges count
// most, so it measures edge sharpness.
double sharpness(const Frame &f)
{
    double sum = 0;
    for (DQZWORD y = 4; y + 4 < f.height; ++y)
        for (DQZWORD x = 4; x + 4 < f.width; ++x) {
            const double gx = double(f.at(x + 1, y)[1]) - f.at(x - 1, y)[1];
            const double gy = double(f.at(x, y + 1)[1]) - f.at(x, y - 1)[1];
            sum += gx * gx + gy * gy;
        }
    return sum / double((f.width - 8) * (f.height - 8));
}

Frame doubled(const Frame &f)
{
    Frame out(2 * f.width, 2 * f.height);
    out.info.rowBytes = 8 * f.width;
    return out;
}

}  // namespace

TEST(NoiseReduction, IdenticalFramesGiveTheMainFrameBack)
{
    const Frame f = texture(320, 256, 7);
    std::vector<Frame> frames{f, f, f};
    Frame out(320, 256);
    ASSERT_EQ(runMode(frames, 1, 1, out), 0);
    for (DQZWORD y = 0; y < f.height; ++y)
        for (DQZWORD x = 0; x < f.width; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(out.at(x, y)[c], f.at(x, y)[c]) << x << "," << y;
}

TEST(NoiseReduction, SingleFrameIsTheMainFrame)
{
    const Frame f = addNoise(texture(300, 260, 3), 10, 1);
    Frame out(300, 260);
    ASSERT_EQ(runMode({f}, 0, 1, out), 0);
    for (size_t i = 0; i < f.pixels.size(); ++i) {
        if (i % 4 == 3)
            continue;
        ASSERT_EQ(out.pixels[i], f.pixels[i]) << i;
    }
}

TEST(NoiseReduction, RaisesPsnrOnANoisySequenceWithKnownMotion)
{
    std::vector<Frame> clean, noisy;
    for (int k = 0; k < 5; ++k) {
        clean.push_back(texture(320, 240, 11, 3 * (k - 2), 2 * (k - 2)));
        noisy.push_back(addNoise(clean.back(), 5.0, 100 + k));
    }
    Frame out(320, 240);
    ASSERT_EQ(runMode(noisy, 2, 1, out), 0);
    const double before = psnr(noisy[2], clean[2], 8), after = psnr(out, clean[2], 8);
    EXPECT_GT(after, before + 3.0) << "before " << before << " after " << after;
}

// Grain of 5, 9 and 12.5 levels on five frames of real scenes, halved as a sensor bins
// them: Megamind, a panning animation, and a photograph framed by a hand that shakes a few
// pixels between frames. (The merge was tuned on vtest, a still camera.) At every level more
// of the grain goes than the best plain blur of the frame takes away, and at least 2.5 dB
// (here 3.0 to 6.2 dB). At 12.5 levels the merge once took 3.1 dB on Megamind and 1.5 dB on
// the photograph, less than a blur (5.4 and 4.5 dB): the grain alone made every pixel of a
// moved frame differ by more than the match limit.
TEST(NoiseReduction, TakesMoreGrainThanABlurAtEveryLevel)
{
    struct Scene {
        const char *name;
        std::vector<Frame> frames;
    };
    std::vector<Frame> megamind = movieFrames("Megamind.avi", 90, 5);
    for (Frame &f : megamind)
        f = halved(f);
    const Scene scenes[] = {{"Megamind", megamind}, {"BytheWater", stillFrames("BytheWater", 640, 360, 3)}};
    for (const Scene &scene : scenes) {
        if (scene.frames.size() < 5)
            GTEST_SKIP() << scene.name << " not installed (opencv-doc, plasma-workspace-wallpapers)";
        for (const double sigma : {5.0, 9.0, 12.5}) {
            SCOPED_TRACE(std::string(scene.name) + ", grain " + std::to_string(sigma));
            std::vector<Frame> noisy;
            for (int k = 0; k < 5; ++k)
                noisy.push_back(addNoise(scene.frames[size_t(k)], sigma, uint32_t(200 + k)));
            const Frame &truth = scene.frames[2];
            Frame out(truth.width, truth.height);
            ASSERT_EQ(runMode(noisy, 2, 1, out), 0);
            const double before = psnr(noisy[2], truth, 8);
            double blurred = 0;
            for (const double radius : {0.6, 0.8, 1.0, 1.3})
                blurred = std::max(blurred, psnr(gaussianBlur(noisy[2], radius), truth, 8));
            const double after = psnr(out, truth, 8);
            EXPECT_GT(after, before + 2.5) << "before " << before << " after " << after;
            EXPECT_GT(after, blurred + 0.2) << "a blur " << blurred << ", the merge " << after;
        }
    }
}

TEST(NoiseReduction, RejectsAMainFrameBeyondTheCount)
{
    const Frame f = texture(256, 256, 1);
    Frame out(256, 256);
    EXPECT_EQ(runMode({f, f, f, f, f}, 7, 1, out), -1);
}

TEST(SuperResolution, DoublesWithSharperEdgesThanBilinear)
{
    std::vector<Frame> frames;
    for (int k = 0; k < 3; ++k)
        frames.push_back(texture(256, 240, 5, 2 * (k - 1), k - 1));
    Frame out = doubled(frames[1]);
    ASSERT_EQ(runMode(frames, 1, 4, out), 0);
    cv::Mat bilinear;
    cv::resize(asMat(frames[1]), bilinear, cv::Size(512, 480), 0, 0, cv::INTER_LINEAR);
    Frame reference(512, 480);
    for (int y = 0; y < 480; ++y)
        std::copy(bilinear.ptr(y), bilinear.ptr(y) + 512 * 4, reference.at(0, DQZWORD(y)));
    EXPECT_GT(sharpness(out), sharpness(reference) * 1.2);
    // Still the same picture: halved again it is close to the main frame.
    cv::Mat halved;
    cv::resize(asMat(out), halved, cv::Size(256, 240), 0, 0, cv::INTER_AREA);
    Frame back(256, 240);
    for (int y = 0; y < 240; ++y)
        std::copy(halved.ptr(y), halved.ptr(y) + 256 * 4, back.at(0, DQZWORD(y)));
    EXPECT_GT(psnr(back, frames[1], 4), 25.0);
}

TEST(SuperResolution, SingleFrameIsTheEnlargedMainFrameSharpenedOnEdges)
{
    const Frame f = texture(256, 240, 9);
    Frame out = doubled(f);
    ASSERT_EQ(runMode({f}, 0, 4, out), 0);
    // The same steps by hand.
    DQZWORK work{};
    std::vector<uint16_t> main(256 * 240 * 4), edge(256 * 240 * 4), large(512 * 480 * 4), edgeLarge(512 * 480 * 4),
        sharp(512 * 480 * 4);
    ASSERT_EQ(SetupFrameData(&work, f.pixels.data(), &f.info, main.data(), 256, 240), 0);
    ASSERT_EQ(DQZ_MakeEdge16(&work, main.data(), edge.data(), 256, 240), 0);
    ASSERT_EQ(DQZEnlargeBLRows(main.data(), large.data(), 256, 240, 256 * 8, 512, 480, 512 * 8, 1), 0);
    ASSERT_EQ(DQZEnlargeBLRows(edge.data(), edgeLarge.data(), 256, 240, 256 * 8, 512, 480, 512 * 8, 1), 0);
    ASSERT_EQ(DQZEdgeSharp5x5_16bit(&work, large.data(), sharp.data(), 512, 480, edgeLarge.data()), 0);
    Frame expected = doubled(f);
    ASSERT_EQ(Setup16bitRGBYToDstData(&work, sharp.data(), expected.pixels.data(), &expected.info), 0);
    EXPECT_EQ(out.pixels, expected.pixels);
    std::free(work.outTable);
}

// A doubled frame lies over the frame it doubles: stripes across and down, halved by 2 x 2
// means as a sensor bins them and doubled again, keep their phase at the left, in the middle
// and at the right (and top to bottom) within a tenth of a pixel.
TEST(SuperResolution, DoubledFrameIsNotShifted)
{
    const int W = 288, H = 240, periodX = 24, periodY = 20;
    const double pi = std::acos(-1.0);
    auto truth = [&](double x, double y) {
        return 128 + 60 * std::cos(2 * pi * x / periodX) + 60 * std::cos(2 * pi * y / periodY);
    };
    Frame half(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += truth(2 * x + k % 2, 2 * y + k / 2);
            uint8_t *p = half.at(DQZWORD(x), DQZWORD(y));
            p[0] = p[1] = p[2] = uint8_t(std::lround(sum / 4));
            p[3] = 255;
        }
    Frame out = doubled(half);
    ASSERT_EQ(runMode({half, half, half}, 1, 4, out), 0);
    // The shift of the stripes in output pixels over a band of whole periods, from their phase.
    auto shift = [&](bool across, int from, int length) {
        const int period = across ? periodX : periodY;
        double s = 0, c = 0;
        for (int a = from; a < from + length; ++a)
            for (int b = 60; b < (across ? 2 * H : 2 * W) - 60; ++b) {
                const uint8_t *p = across ? out.at(DQZWORD(a), DQZWORD(b)) : out.at(DQZWORD(b), DQZWORD(a));
                s += (p[1] - 128.0) * std::sin(2 * pi * a / period);
                c += (p[1] - 128.0) * std::cos(2 * pi * a / period);
            }
        return std::atan2(s, c) * period / (2 * pi);
    };
    for (int from : {48, 216, 408})
        EXPECT_LT(std::abs(shift(true, from, 6 * periodX)), 0.1) << "across from " << from;
    for (int from : {40, 180, 340})
        EXPECT_LT(std::abs(shift(false, from, 5 * periodY)), 0.1) << "down from " << from;
}

TEST(SuperResolution, OutputSizeRules)
{
    const Frame f = texture(256, 240, 9);
    Frame narrow(200, 240);
    EXPECT_EQ(runMode({f}, 0, 4, narrow), -1);
    Frame wide(768, 480);
    EXPECT_EQ(runMode({f, f}, 0, 4, wide), 0);  // factors 3 and 2
}

TEST(RealMovie, NoiseReductionAndSuperResolutionEndToEnd)
{
    std::vector<Frame> frames = movieFrames("vtest.avi", 40, 5);
    if (frames.size() < 5)
        GTEST_SKIP() << "vtest.avi not installed";
    Frame out(frames[0].width, frames[0].height);
    ASSERT_EQ(runMode(frames, 2, 1, out), 0);
    EXPECT_GT(psnr(out, frames[2], 2), 32.0);
    EXPECT_LT(psnr(out, frames[2], 2), 99.0);  // something was merged
    std::vector<Frame> three(frames.begin() + 1, frames.begin() + 4);
    Frame big = doubled(frames[0]);
    ASSERT_EQ(runMode(three, 1, 4, big), 0);
    cv::Mat halved;
    cv::resize(asMat(big), halved, cv::Size(int(frames[0].width), int(frames[0].height)), 0, 0, cv::INTER_AREA);
    Frame back(frames[0].width, frames[0].height);
    for (int y = 0; y < halved.rows; ++y)
        std::copy(halved.ptr(y), halved.ptr(y) + halved.cols * 4, back.at(0, DQZWORD(y)));
    EXPECT_GT(psnr(back, frames[2], 4), 28.0);
}

TEST(SharpnessTest, MatchesTheEdgeSharpeningAndHonoursTheOutputLayout)
{
    const Frame f = texture(256, 240, 4);
    Frame out(256, 240, 2, 4);  // B, G, R output for an R, G, B frame
    std::fill(out.pixels.begin(), out.pixels.end(), 0x77);
    ASSERT_EQ(runMode({f}, 0, 8, out), 0);
    DQZWORK work{};
    std::vector<uint16_t> main(256 * 240 * 4), edge(256 * 240 * 4);
    std::vector<uint8_t> rgb(256 * 240 * 3), sharp(256 * 240 * 3);
    ASSERT_EQ(SetupFrameData(&work, f.pixels.data(), &f.info, main.data(), 256, 240), 0);
    ASSERT_EQ(DQZ_MakeEdge16(&work, main.data(), edge.data(), 256, 240), 0);
    ASSERT_EQ(SetupFrameData08(&work, f.pixels.data(), &f.info, rgb.data(), 256, 240), 0);
    ASSERT_EQ(DQZ8bitEdgeSharp5x5(&work, rgb.data(), sharp.data(), 256, 240, 768, 768, edge.data()), 0);
    for (DQZWORD y = 0; y < 240; ++y)
        for (DQZWORD x = 0; x < 256; ++x) {
            const uint8_t *p = out.at(x, y), *s = &sharp[(y * 256 + x) * 3];
            ASSERT_EQ(p[0], s[2]);
            ASSERT_EQ(p[1], s[1]);
            ASSERT_EQ(p[2], s[0]);
            ASSERT_EQ(p[3], 0x77);
        }
}

TEST(Stretch, ModesWriteTheOutputInItsOwnFormat)
{
    const Frame f = texture(240, 240, 2);
    Frame out(480, 480, 4, 4);
    std::fill(out.pixels.begin(), out.pixels.end(), 0x55);
    ASSERT_EQ(runMode({f}, 0, 256, out), 0);
    std::vector<uint16_t> main(240 * 240 * 4), large(480 * 480 * 4);
    DQZWORK work{};
    ASSERT_EQ(SetupFrameData(&work, f.pixels.data(), &f.info, main.data(), 240, 240), 0);
    ASSERT_EQ(StretchBL(main.data(), large.data(), 240, 240, 240 * 8, 480, 480, 480 * 8), 0);
    for (DQZWORD y = 0; y < 480; y += 7)
        for (DQZWORD x = 0; x < 480; x += 5) {
            const uint16_t *v = &large[(y * 480 + x) * 4];
            ASSERT_EQ(out.at(x, y)[0], v[0] / 257);
            ASSERT_EQ(out.at(x, y)[1], v[1] / 257);
            ASSERT_EQ(out.at(x, y)[2], v[2] / 257);
            ASSERT_EQ(out.at(x, y)[3], 0x55);
        }
    Frame odd(480, 470);
    EXPECT_EQ(runMode({f}, 0, 512, odd), -1);
    Frame twice(480, 480);
    EXPECT_EQ(runMode({f}, 0, 512, twice), 0);
    EXPECT_EQ(runMode({f}, 0, 1024, twice), 0);
    EXPECT_EQ(runMode({f}, 0, 2048, twice), 0);
}

TEST(MultiSynth, IdenticalFramesGiveTheMainFrameBack)
{
    const Frame f = texture(256, 240, 12);
    Frame out(256, 240);
    ASSERT_EQ(runMode({f, f, f}, 0, 16, out), 0);
    for (size_t i = 0; i < f.pixels.size(); ++i) {
        if (i % 4 == 3)
            continue;
        ASSERT_EQ(out.pixels[i], f.pixels[i]) << i;
    }
}

TEST(MultiSynth, MovingSubjectAppearsAtEveryPosition)
{
    // A grey background with a red square moving right; the main frame is the last.
    std::vector<Frame> frames;
    const DQZWORD positions[4] = {20, 80, 140, 200};
    for (DQZWORD p : positions) {
        Frame f(300, 240);
        for (DQZWORD y = 0; y < 240; ++y)
            for (DQZWORD x = 0; x < 300; ++x) {
                uint8_t *q = f.at(x, y);
                const bool square = x >= p && x < p + 40 && y >= 100 && y < 140;
                q[0] = square ? 220 : 90;
                q[1] = square ? 30 : 90;
                q[2] = square ? 30 : 90;
                q[3] = 255;
            }
        frames.push_back(f);
    }
    Frame out(300, 240);
    DQZWORD handle = 0;
    ASSERT_EQ(DQZInit(&handle), 0);
    std::vector<DQZINFO> infos;
    for (auto &f : frames)
        infos.push_back(f.info);
    for (size_t i = 0; i < frames.size(); ++i)
        ASSERT_EQ(DQZCalc(&handle, frames[i].pixels.data(), &infos[i], nullptr, 0), 0);
    DQZ_EXEC_LAYOUTPARAM param{0, 0, 0, 0, 0, 0, 0, 0, 0};  // flag 0: the last frame is the main frame
    ASSERT_EQ(DQZExec(&handle, out.pixels.data(), &out.info, &param, 0, 16), 0);
    ASSERT_EQ(DQZFree(&handle), 0);
    for (DQZWORD p : positions) {
        const uint8_t *centre = out.at(p + 20, 120);
        EXPECT_GT(centre[0], 150) << "square at " << p;
        EXPECT_LT(centre[1], 70) << "square at " << p;
    }
    const uint8_t *background = out.at(10, 10);
    EXPECT_EQ(background[0], 90);
}

TEST(RowThreads, GiveTheSameResultAsOneThread)
{
    std::vector<Frame> frames;
    for (int k = 0; k < 3; ++k)
        frames.push_back(addNoise(texture(320, 256, 17, 2 * k, -k), 4.0, 50 + k));
    for (DQZSWORD mode : {1, 4}) {
        Frame one = mode == 4 ? doubled(frames[1]) : Frame(320, 256);
        Frame many = one;
        ASSERT_EQ(runMode(frames, 1, mode, one, 0), 0);
        ASSERT_EQ(runMode(frames, 1, mode, many, 4), 0);
        EXPECT_EQ(one.pixels, many.pixels) << "mode " << mode;
    }
}
