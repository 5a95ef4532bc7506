// The one-image function and the correction on real pixels: bad bitmaps are refused before a
// byte is touched, the cast of a scene under warm light is taken out of its greys whichever way
// the rows run, and a red
// pupil turns dark while the skin around it stays.
#include "platform/mendra/MendraApi.h"
#include "platform/mendra/MendraCorrection.h"
#include "platform/mendra/MendraRedEye.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

struct Bitmap {
    BITMAPINFOHEADER header {};
    std::vector<uint8_t> pixels;
    int stride = 0;
};

// A room under warm light: grey walls (the left three quarters, a gradient) beside coloured
// things (hues at several lightnesses), the red of everything raised and its blue lowered.
Bitmap castPicture(int width, int height, bool bottomUp)
{
    Bitmap b;
    b.stride = (width * 3 + 3) / 4 * 4;
    b.pixels.assign(size_t(b.stride * height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int r, g, bl;
            if (x < width * 3 / 4) {
                r = g = bl = 40 + (y * 170) / height;
            } else {
                const double hue = double(x - width * 3 / 4) / (width / 4) * 6.0, light = 60 + (y * 150.0) / height;
                r = int(light * (0.6 + 0.4 * std::cos(hue)));
                g = int(light * (0.6 + 0.4 * std::cos(hue - 2.1)));
                bl = int(light * (0.6 + 0.4 * std::cos(hue + 2.1)));
            }
            // The light's colour scales each channel in linear light, as a wrong white balance does.
            const auto lit = [](int v, double gain) {
                const double linear = std::pow(v / 255.0, 2.2) * gain;
                return uint8_t(std::lround(std::pow(std::min(1.0, linear), 1 / 2.2) * 255));
            };
            uint8_t* p = &b.pixels[size_t(y * b.stride + x * 3)];
            p[0] = lit(r, 1.35);
            p[1] = lit(g, 1.0);
            p[2] = lit(bl, 0.65);
        }
    }
    b.header.biSize = 40;
    b.header.biWidth = width;
    b.header.biHeight = bottomUp ? height : -height;
    b.header.biPlanes = 1;
    b.header.biBitCount = 24;
    b.header.biSizeImage = uint32_t(b.stride * height);
    return b;
}

// The cast left on the grey walls.
double meanCast(const Bitmap& b)
{
    double sum = 0;
    const int height = std::abs(b.header.biHeight);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < b.header.biWidth / 2; ++x) {
            const uint8_t* p = &b.pixels[size_t(y * b.stride + x * 3)];
            sum += std::abs(int(p[0]) - int(p[1])) + std::abs(int(p[2]) - int(p[1]));
        }
    }
    return sum / (double(b.header.biWidth / 2) * height);
}

TEST(MendraFunction, RefusesBitmapsThatDoNotMatchTheirHeader)
{
    struct Case {
        const char* what;
        void (*spoil)(BITMAPINFOHEADER&, uint32_t& bits);
    };
    const Case cases[] = {
        { "header size", [](BITMAPINFOHEADER& h, uint32_t&) { h.biSize = 12; } },
        { "no width", [](BITMAPINFOHEADER& h, uint32_t&) { h.biWidth = 0; } },
        { "no height", [](BITMAPINFOHEADER& h, uint32_t&) { h.biHeight = 0; } },
        { "16 bits", [](BITMAPINFOHEADER& h, uint32_t&) { h.biBitCount = 16; } },
        { "compressed", [](BITMAPINFOHEADER& h, uint32_t&) { h.biCompression = 1; } },
        { "buffer too small", [](BITMAPINFOHEADER& h, uint32_t&) { h.biSizeImage = 100; } },
        { "16-bit samples", [](BITMAPINFOHEADER&, uint32_t& bits) { bits = 16; } },
    };
    for (const Case& c : cases) {
        Bitmap b = castPicture(40, 30, false);
        const std::vector<uint8_t> before = b.pixels;
        uint32_t bits = 8;
        c.spoil(b.header, bits);
        EXPECT_EQ(Mendra(nullptr, kMendraCorrect, bits, 0, &b.header, b.pixels.data(), nullptr, 0, 0, 0, 100, 0),
                  uint32_t(kMendraBadArgument))
            << c.what;
        EXPECT_EQ(b.pixels, before) << c.what;
    }
    Bitmap b = castPicture(40, 30, false);
    EXPECT_EQ(Mendra(nullptr, kMendraCorrect, 8, 0, &b.header, nullptr, nullptr, 0, 0, 0, 100, 0), uint32_t(kMendraBadArgument));
}

TEST(MendraFunction, TakesTheCastOutWhicheverWayTheRowsRun)
{
    for (const bool bottomUp : { false, true }) {
        Bitmap b = castPicture(320, 200, bottomUp);
        const double before = meanCast(b);
        ASSERT_EQ(Mendra(nullptr, kMendraCorrect, 8, 0, &b.header, b.pixels.data(), nullptr, 0, 0, 0, 100, 0),
                  uint32_t(kMendraOK));
        EXPECT_LT(meanCast(b), before * 0.5) << "bottom-up " << bottomUp;
    }
    // No correction asked for: the pixels stay as they are.
    Bitmap b = castPicture(64, 64, false);
    const std::vector<uint8_t> before = b.pixels;
    EXPECT_EQ(Mendra(nullptr, 0, 8, 0, &b.header, b.pixels.data(), nullptr, 0, 0, 0, 100, 0), uint32_t(kMendraOK));
    EXPECT_EQ(b.pixels, before);
    // Half strength lands between nothing and the full correction.
    Bitmap half = castPicture(320, 200, false);
    Bitmap full = castPicture(320, 200, false);
    Mendra(nullptr, kMendraCorrect, 8, 0, &half.header, half.pixels.data(), nullptr, 0, 0, 0, 50, 0);
    Mendra(nullptr, kMendraCorrect, 8, 0, &full.header, full.pixels.data(), nullptr, 0, 0, 0, 100, 0);
    EXPECT_GT(meanCast(half), meanCast(full));
    EXPECT_LT(meanCast(half), meanCast(castPicture(320, 200, false)));
}

TEST(MendraCorrection, AGoodPictureIsLeftNearlyAlone)
{
    cv::Mat good(200, 300, CV_8UC3);
    for (int y = 0; y < good.rows; ++y)
        for (int x = 0; x < good.cols; ++x)
            good.at<cv::Vec3b>(y, x) = cv::Vec3b(uint8_t(x * 255 / 299), uint8_t(y * 255 / 199), uint8_t((x + y) * 255 / 498));
    cv::Mat corrected = good.clone();
    mendra::MendraCorrection::correct(corrected, mendra::CorrectionOptions());
    cv::Mat difference;
    cv::absdiff(good, corrected, difference);
    EXPECT_LT(cv::mean(difference)[0] + cv::mean(difference)[1] + cv::mean(difference)[2], 3 * 12.0);
}

TEST(MendraRedEye, APupilTurnsDarkAndTheSkinStays)
{
    cv::Mat face(60, 60, CV_8UC3, cv::Scalar(205, 160, 130));
    cv::circle(face, cv::Point(30, 30), 8, cv::Scalar(220, 30, 35), cv::FILLED);
    const cv::Vec3b skin = face.at<cv::Vec3b>(5, 5);
    EXPECT_GT(mendra::MendraRedEye::removeInRect(face, cv::Rect(15, 15, 30, 30)), 0);
    const cv::Vec3b pupil = face.at<cv::Vec3b>(30, 30);
    EXPECT_LT(pupil[0], 80);
    EXPECT_LE(std::abs(int(pupil[0]) - int(pupil[1])), 10);
    EXPECT_EQ(face.at<cv::Vec3b>(5, 5), skin);
    EXPECT_EQ(face.at<cv::Vec3b>(20, 16), cv::Vec3b(205, 160, 130));
}

} // namespace
