// Edge frame, 5 x 5 filters and box means, against OpenCV and the kernel table.
#include "framecorrect/DQZInternal.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

// Frees the scratch buffer held by the work block. It starts at null, which free accepts, so
// filters that leave it unset need nothing special.
struct Block : DQZWORK {
    Block() : DQZWORK{} {}
    ~Block() { std::free(avgScratch); }
};

// The 5 x 5 kernel of a ring table, as OpenCV's int32 kernel.
cv::Mat kernel(int c, int r1, int r2, int r4, int r5, int r8)
{
    cv::Mat k(5, 5, CV_32F);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            // The squared distance from the centre selects the ring: dx = 2, dy = -1 gives 5 and
            // so r5. The rings hold 1, 4, 4, 4, 8 and 4 cells, and their symmetry makes
            // correlation, which filter2D computes, the same as convolution.
            const int d = dx * dx + dy * dy;
            k.at<float>(dy + 2, dx + 2) = float(d == 0 ? c : d == 1 ? r1 : d == 2 ? r2 : d == 4 ? r4 : d == 5 ? r5 : r8);
        }
    return k;
}

// The standard fixes the sequence of mt19937 for a seed, so a failing pixel can be reproduced from
// run to run.
std::vector<uint8_t> randomImage(int w, int h, int channels, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(size_t(w) * h * channels);
    for (auto &x : v)
        x = uint8_t(rng());
    return v;
}

}  // namespace

// The kernel weights add up to 6501 - 1024 - 724 - 512 - 912 - 360 = 2969, the divisor used below,
// so flat areas keep their value.
TEST(Filter, EightBitSharpeningEqualsFilter2DTruncatedAndLimited)
{
    const int w = 40, h = 30;
    auto src = randomImage(w, h, 3, 1);
    std::vector<uint8_t> dst(src.size());
    Block work;
    ASSERT_EQ(DQZ8bitSharp5x5(&work, src.data(), dst.data(), w, h, w * 3, w * 3, nullptr), 0);
    cv::Mat in(h, w, CV_8UC3, src.data()), in64, sums;
    // Doubles hold these integer sums exactly, so the comparison needs no tolerance.
    in.convertTo(in64, CV_64F);
    cv::filter2D(in64, sums, CV_64F, kernel(6501, -256, -181, -128, -114, -90), cv::Point(-1, -1), 0,
                 cv::BORDER_CONSTANT);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                // Pixels less than two from the border have no full 5 x 5 window and are copied.
                // The border mode given to filter2D therefore has no effect on the expected
                // values.
                uint8_t expected = src[(y * w + x) * 3 + c];
                if (x >= 2 && y >= 2 && x < w - 2 && y < h - 2) {
                    const int64_t s = int64_t(sums.at<cv::Vec3d>(y, x)[c]);
                    // The division truncates toward zero before the limits apply: -5000 gives -1
                    // and then 0, while 1000000 gives 336 and then 255.
                    const int64_t q = s / 2969;
                    expected = uint8_t(q < 0 ? 0 : q > 255 ? 255 : q);
                }
                ASSERT_EQ(dst[(y * w + x) * 3 + c], expected) << x << "," << y;
            }
}

TEST(Filter, SharpeningLimitsAndFlatImages)
{
    Block work;
    // A single bright pixel in black: stays 255, its direct neighbours go to 0.
    std::vector<uint8_t> src(9 * 9 * 3, 0), dst(src.size());
    for (int c = 0; c < 3; ++c)
        src[(4 * 9 + 4) * 3 + c] = 255;
    // The bright pixel comes to 255 * 6501 / 2969 = 558 and is limited to 255. Its right neighbour
    // sees it through the weight -256, goes negative and is limited to 0.
    ASSERT_EQ(DQZ8bitSharp5x5(&work, src.data(), dst.data(), 9, 9, 27, 27, nullptr), 0);
    EXPECT_EQ(dst[(4 * 9 + 4) * 3], 255);
    EXPECT_EQ(dst[(4 * 9 + 5) * 3], 0);
    // Flat images pass all three sharpening filters unchanged.
    std::vector<uint8_t> flat(12 * 10 * 3, 173), out(flat.size());
    // The maximum edge value makes all pixels count as edges, so the edge-controlled filters
    // really run rather than copy.
    std::vector<uint16_t> edge(12 * 10 * 4, 0xFFFF);
    ASSERT_EQ(DQZ8bitEdgeSharp5x5(&work, flat.data(), out.data(), 12, 10, 36, 36, edge.data()), 0);
    EXPECT_EQ(out, flat);
    // The output starts at 7, a value the filter would not produce from 40000, so an untouched Y
    // sample can be recognised.
    std::vector<uint16_t> flat16(12 * 10 * 4, 40000), out16(flat16.size(), 7);
    ASSERT_EQ(DQZEdgeSharp5x5_16bit(&work, flat16.data(), out16.data(), 12, 10, edge.data()), 0);
    for (size_t i = 0; i < out16.size(); ++i)
        ASSERT_EQ(out16[i], i % 4 == 3 ? 7 : 40000);  // Y never written
    EXPECT_EQ(DQZEdgeSharp5x5_16to8bit(&work, flat16.data(), out.data(), 12, 10, 12 * 4, 36, edge.data(), 0), -1);
}

// Sharpening and blurring split the pixels at one threshold on the edge frame's Y sample: from
// 16448 up a pixel is sharpened and not blurred, below it the reverse. The other edge samples stay
// 0, so reading the wrong one would fail here.
TEST(Filter, EdgeThresholdDecidesPerPixel)
{
    Block work;
    auto src = randomImage(8, 8, 3, 3);
    std::vector<uint8_t> sharp(src.size()), blur(src.size());
    std::vector<uint16_t> edge(8 * 8 * 4, 0);
    // Both test pixels lie at least two from the border of the 8 x 8 image; nearer to it they
    // would be copied whatever their edge value.
    edge[(3 * 8 + 3) * 4 + 3] = 16447;  // not an edge
    edge[(4 * 8 + 4) * 4 + 3] = 16448;  // an edge
    ASSERT_EQ(DQZ8bitEdgeSharp5x5(&work, src.data(), sharp.data(), 8, 8, 24, 24, edge.data()), 0);
    ASSERT_EQ(DQZ8bitNotEdgeBlur5x5(&work, src.data(), blur.data(), 8, 8, 24, 24, edge.data()), 0);
    std::vector<uint8_t> everywhere(src.size());
    // Sharpening without an edge frame gives the reference for a pixel that counts as an edge.
    ASSERT_EQ(DQZ8bitSharp5x5(&work, src.data(), everywhere.data(), 8, 8, 24, 24, nullptr), 0);
    EXPECT_EQ(sharp[(3 * 8 + 3) * 3], src[(3 * 8 + 3) * 3]);
    EXPECT_EQ(sharp[(4 * 8 + 4) * 3], everywhere[(4 * 8 + 4) * 3]);
    EXPECT_EQ(blur[(4 * 8 + 4) * 3], src[(4 * 8 + 4) * 3]);
    // Blur at (3, 3): the 8-bit blur kernel shifted right by 8.
    cv::Mat in(8, 8, CV_8UC3, src.data()), in64, sums;
    in.convertTo(in64, CV_64F);
    cv::filter2D(in64, sums, CV_64F, kernel(16, 17, 12, 9, 8, 6), cv::Point(-1, -1), 0, cv::BORDER_CONSTANT);
    // The blur weights add up to 256, so the shift by 8 divides by their sum, and since none is
    // negative the result stays within 0 to 255 without limiting.
    EXPECT_EQ(blur[(3 * 8 + 3) * 3], int64_t(sums.at<cv::Vec3d>(3, 3)[0]) >> 8);
}

// The weights add up to 255 and the sum is shifted right by 16, so sharpening and depth reduction
// happen in one step: a flat 32768 gives 32768 * 255 / 65536 = 127.
TEST(Filter, SixteenToEightBitSharpeningReversesSamples)
{
    Block work;
    const int w = 10, h = 9;
    std::vector<uint16_t> src(w * h * 3);
    std::mt19937 rng(5);
    for (auto &v : src)
        v = uint16_t(rng());
    // The edge frame has four samples per pixel although the source has three, so the two need
    // different offsets for the same pixel.
    std::vector<uint16_t> edge(w * h * 4, 0xFFFF);
    std::vector<uint8_t> dst(w * h * 3);
    ASSERT_EQ(DQZEdgeSharp5x5_16to8bit(&work, src.data(), dst.data(), w, h, w * 3, w * 3, edge.data(), 1), 0);
    cv::Mat in(h, w, CV_16UC3, src.data()), in64, sums;
    in.convertTo(in64, CV_64F);
    cv::filter2D(in64, sums, CV_64F, kernel(559, -21, -16, -11, -10, -8), cv::Point(-1, -1), 0, cv::BORDER_CONSTANT);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                // Border pixels are reduced by truncating division, unlike the rounding table
                // DQZ_16to08BitTBL: 129 gives 0 here and 1 there.
                int expected = src[(y * w + x) * 3 + c] / 257;
                if (x >= 2 && y >= 2 && x < w - 2 && y < h - 2) {
                    const int64_t s = int64_t(sums.at<cv::Vec3d>(y, x)[c]) >> 16;
                    expected = int(s < 0 ? 0 : s > 255 ? 255 : s);
                }
                // Sample c lands at 2 - c, so the first source sample becomes the third byte. This
                // holds for the copied border pixels as well.
                ASSERT_EQ(dst[(y * w + x) * 3 + 2 - c], expected) << x << "," << y;
            }
}

TEST(Filter, EdgeFrameSumsNeighbourDifferences)
{
    Block work;
    const int w = 6, h = 5;
    // The edge frame starts at 1, so a border pixel that is skipped instead of set to 0 is
    // noticed.
    std::vector<uint16_t> frame(w * h * 4), edge(w * h * 4, 1);
    std::mt19937 rng(9);
    for (auto &v : frame)
        v = uint16_t(rng() % 20000);
    ASSERT_EQ(DQZ_MakeEdge16(&work, frame.data(), edge.data(), w, h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                uint32_t expected = 0;
                // Border pixels lack some neighbours and get 0. The loop over the 3 x 3 window
                // includes the centre, which adds nothing.
                if (x > 0 && y > 0 && x < w - 1 && y < h - 1)
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int a = frame[(y * w + x) * 4 + c], b = frame[((y + dy) * w + x + dx) * 4 + c];
                            expected += uint32_t(std::abs(a - b));
                        }
                ASSERT_EQ(edge[(y * w + x) * 4 + c], expected > 65535 ? 65535 : expected);
            }
}

TEST(Filter, BoxMeansEqualOpenCVWithShrinkingWindows)
{
    Block work;
    // The radii give windows of 3, 5 and 11 pixels; the largest is nearly half the image height,
    // so many of its windows are cut by the border.
    for (DQZWORD radius : {1u, 2u, 5u}) {
        const int w = 37, h = 23;
        auto src = randomImage(w, h, 3, 11 + radius);
        std::vector<uint8_t> dst(src.size());
        ASSERT_EQ(DQZ8bitAvrNxN(&work, src.data(), dst.data(), w, h, w * 3, w * 3, radius), 0);
        cv::Mat in(h, w, CV_8UC3, src.data()), in32, sums, ones(h, w, CV_32F, cv::Scalar(1)), counts;
        // The largest sum is 121 * 255 = 30855, which a float holds exactly.
        in.convertTo(in32, CV_32F);
        const cv::Size k(int(2 * radius + 1), int(2 * radius + 1));
        cv::boxFilter(in32, sums, CV_32F, k, cv::Point(-1, -1), false, cv::BORDER_CONSTANT);
        // Filtering an image of ones without normalising counts the pixels inside the image under
        // each window: at a corner with radius 2 that is 3 * 3 = 9, not 25.
        cv::boxFilter(ones, counts, CV_32F, k, cv::Point(-1, -1), false, cv::BORDER_CONSTANT);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    // The mean is an integer division by that count and truncates: a sum of 17
                    // over 9 pixels gives 1.
                    const int expected = int(std::lround(sums.at<cv::Vec3f>(y, x)[c])) / int(counts.at<float>(y, x));
                    ASSERT_EQ(dst[(y * w + x) * 3 + c], expected) << radius << " " << x << "," << y;
                }
        // In place on a one-channel map equals out of place.
        std::vector<DQZWORD> map(w * h), copy, separate(w * h);
        for (int i = 0; i < w * h; ++i)
            map[i] = src[i * 3];
        // The in-place call overwrites its input, so the separate call works from a copy.
        copy = map;
        ASSERT_EQ(DQZ8bitAvrNxN_1ch(&work, copy.data(), separate.data(), w, h, radius), 0);
        // With source and destination the same, a mean stored before its neighbours' windows have
        // been read would enter their sums; equality with the separate result rules that out.
        ASSERT_EQ(DQZ8bitAvrNxN_1ch(&work, map.data(), map.data(), w, h, radius), 0);
        EXPECT_EQ(map, separate);
    }
}
