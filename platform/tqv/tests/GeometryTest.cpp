// The overlap rule at its boundaries, the face quadrangle from the eyes, the EXIF
// orientation mapping, and the reduced copies and crops of the caller's pixels.
#include "platform/tqv/FaceGeometry.h"
#include "platform/tqv/ImageSampler.h"
#include "platform/tqv/Orientation.h"
#include "platform/tqv/TlbEngine.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

namespace {

// Only the four corners are set, and the right and bottom ones lie at x + side and y + side, so
// the outline spans exactly side by side.
TLBFacePosition square(int x, int y, int side)
{
    TLBFacePosition f;
    f.leftTop = {x, y};
    f.rightTop = {x + side, y};
    f.leftBottom = {x, y + side};
    f.rightBottom = {x + side, y + side};
    return f;
}

// Each corner's offset from the centre is rotated and then rounded to whole pixels. With y
// pointing down, positive degrees turn clockwise on the screen. For (150, 150), side 100 and 45
// degrees, the left top offset (-50, -50) becomes (0, -70.7), so that corner lands on (150, 79).
TLBFacePosition turned(double cx, double cy, double side, double degrees)
{
    const double t = degrees * CV_PI / 180, c = std::cos(t), s = std::sin(t), h = side / 2;
    auto at = [&](double u, double v) { return TLBPoint{static_cast<int32_t>(std::lround(cx + u * c - v * s)), static_cast<int32_t>(std::lround(cy + u * s + v * c))}; };
    TLBFacePosition f;
    f.leftTop = at(-h, -h);
    f.rightTop = at(h, -h);
    f.leftBottom = at(-h, h);
    f.rightBottom = at(h, h);
    return f;
}

// Twice the signed area of the triangle o, a, b, positive when the three run clockwise on the
// screen (y down): (0,0), (10,0), (10,10) gives 100. The products are taken in double, so large
// coordinates cannot overflow an int there.
double cross(TLBPoint o, TLBPoint a, TLBPoint b)
{
    return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x);
}

} // namespace

// The boundary itself counts as overlap: a shift of 50 shares 5000 of 15000, exactly a third, and
// must answer true, while 51 shares 4900 of 15100 and must not. The turned pair 90 apart does
// touch, since the turned corner reaches x 214 and the other square begins at 190, but far too
// little is shared.
TEST(OverlapRule, SharedThirdOfTheUnionIsTheBoundary)
{
    struct Case {
        const char* what;
        TLBFacePosition a, b;
        bool overlap;
    };
    // Side 100 shifted by d: shared 100 (100 - d), union 100 (100 + d); a third at d = 50.
    const std::vector<Case> cases = {
        {"same face", square(100, 100, 100), square(100, 100, 100), true},
        {"shifted by half", square(100, 100, 100), square(150, 100, 100), true},
        {"shifted just past half", square(100, 100, 100), square(151, 100, 100), false},
        {"shifted diagonally", square(100, 100, 100), square(120, 120, 100), true},
        {"touching edges", square(100, 100, 100), square(200, 100, 100), false},
        {"far apart", square(0, 0, 50), square(500, 500, 50), false},
        // A small face inside a large one: 58^2 / 100^2 is over a third, 57^2 under.
        {"inside, 58 of 100", square(100, 100, 100), square(120, 120, 58), true},
        {"inside, 57 of 100", square(100, 100, 100), square(120, 120, 57), false},
        {"turned 45 degrees about the same centre", square(100, 100, 100), turned(150, 150, 100, 45), true},
        {"turned 20 degrees, moved away", turned(150, 150, 100, 20), turned(240, 150, 100, 0), false},
        {"not set (all -1)", TLBFacePosition(), square(0, 0, 10), false},
        {"both not set", TLBFacePosition(), TLBFacePosition(), false},
    };
    // The rule has to be symmetric, so each pair is asked both ways round.
    for (const Case& c : cases) {
        EXPECT_EQ(QBFacePosition_JudgeFacePosOverlap(&c.a, &c.b), c.overlap) << c.what;
        EXPECT_EQ(QBFacePosition_JudgeFacePosOverlap(&c.b, &c.a), c.overlap) << c.what << " (the other way)";
    }
    // Corners given in another order mean the same area.
    TLBFacePosition mixed = square(150, 100, 100);
    // The swap makes the outline cross itself, which would spoil an area summed along the corners
    // as given. The pair sits on the one-third boundary, so even a small loss of shared area would
    // turn the answer to false.
    std::swap(mixed.rightTop, mixed.rightBottom);
    const TLBFacePosition base = square(100, 100, 100);
    EXPECT_TRUE(QBFacePosition_JudgeFacePosOverlap(&base, &mixed));
    // A missing face on either side answers false instead of being read.
    EXPECT_FALSE(QBFacePosition_JudgeFacePosOverlap(nullptr, &base));
    EXPECT_FALSE(QBFacePosition_JudgeFacePosOverlap(&base, nullptr));
}

TEST(FaceQuadrangle, FollowsTheEyeLineInTheLibrarysProportions)
{
    // Level eyes 40 apart: an 80-pixel square whose top lies 21.05 above the eyes' middle.
    tqv::FacePoints f = tqv::quadrangleFromEyes({100, 100}, {140, 100}, tqv::mouthFromEyes({100, 100}, {140, 100}));
    // The eyes' middle is (120, 100) and the half side equals the eye distance, so x runs from 80
    // to 160. The centre lies 40 * 18 / 38 = 18.95 below the eyes, which puts the top at 78.95.
    // The derived mouth is 1.05 eye distances below the middle.
    EXPECT_NEAR(f.leftTop.x, 80, 1e-9);
    EXPECT_NEAR(f.leftTop.y, 100 + 40 * 18.0 / 38 - 40, 1e-9);
    EXPECT_NEAR(f.rightBottom.x, 160, 1e-9);
    EXPECT_NEAR(f.rightBottom.y, 100 + 40 * 18.0 / 38 + 40, 1e-9);
    EXPECT_NEAR(f.mouth.x, 120, 1e-9);
    EXPECT_NEAR(f.mouth.y, 142, 1e-9);

    // Tilted eyes: the top edge is parallel to the eye line and twice as long; the corners
    // keep the order the identification library checks (both cross products positive).
    for (double degrees : {-30.0, -10.0, 0.0, 15.0, 90.0, 180.0}) {
        const double t = degrees * CV_PI / 180;
        const cv::Point2d l(500, 400), r = l + 50 * cv::Point2d(std::cos(t), std::sin(t));
        f = tqv::quadrangleFromEyes(l, r, tqv::mouthFromEyes(l, r));
        const cv::Point2d top = f.rightTop - f.leftTop;
        EXPECT_NEAR(std::atan2(top.y, top.x), std::atan2(r.y - l.y, r.x - l.x), 1e-9) << degrees;
        EXPECT_NEAR(tqv::topEdge(f), 100, 1e-9);
        EXPECT_NEAR(tqv::leftEdge(f), 100, 1e-9);
        // Reported positions hold whole pixels, so the corner order is checked after rounding, not
        // on the exact points.
        TLBFacePosition p;
        p.leftTop = {int(std::lround(f.leftTop.x)), int(std::lround(f.leftTop.y))};
        p.rightTop = {int(std::lround(f.rightTop.x)), int(std::lround(f.rightTop.y))};
        p.leftBottom = {int(std::lround(f.leftBottom.x)), int(std::lround(f.leftBottom.y))};
        p.rightBottom = {int(std::lround(f.rightBottom.x)), int(std::lround(f.rightBottom.y))};
        EXPECT_GT(cross(p.leftTop, p.rightTop, p.rightBottom), 0) << degrees;
        EXPECT_GT(cross(p.leftTop, p.rightBottom, p.leftBottom), 0) << degrees;
    }

    // Fitting into the picture shrinks about the centre; a centre outside cannot fit.
    f = tqv::quadrangleFromEyes({10, 50}, {50, 50}, {30, 92});
    // The centre is x 30 and the half side 40, so the square would begin at -10. Shrinking the
    // half side to 30 puts the left edge on 0 and leaves a top edge of 60.
    ASSERT_TRUE(tqv::fitInside(f, 200, 200));
    EXPECT_NEAR(f.leftTop.x, 0, 1e-9);
    EXPECT_NEAR(tqv::topEdge(f), 60, 1e-9);
    f = tqv::quadrangleFromEyes({-100, 50}, {-60, 50}, {-80, 92});
    EXPECT_FALSE(tqv::fitInside(f, 200, 200));
}

TEST(Orientation, MapsPointsAndPicturesAlike)
{
    // Unequal sides make the orientations that swap width and height show up in the size check.
    const cv::Size stored(7, 4);
    for (int o = 1; o <= 8; ++o) {
        const tqv::Orientation orientation(o);
        cv::Mat picture = cv::Mat::zeros(stored, CV_8U);
        // The marked pixel is off the middle on both axes, so a wrong mirror or turn puts it
        // somewhere else.
        picture.at<uint8_t>(1, 5) = 255; // pixel x 5, y 1
        const cv::Mat up = orientation.upright(picture);
        ASSERT_EQ(up.size(), orientation.uprightSize(stored)) << o;
        // Points are measured from pixel edges, so pixel 5 has its centre at 5.5. Mirrored in a
        // width of 7 that gives 1.5, which truncates to pixel 1, the same one the picture flip
        // yields (6 - 5). Passing whole indices would be off by one.
        const cv::Point2d centre = orientation.toUpright({5.5, 1.5}, stored);
        EXPECT_EQ(up.at<uint8_t>(static_cast<int>(centre.y), static_cast<int>(centre.x)), 255) << "orientation " << o;
        // The way back takes the stored size too, not the upright one.
        const cv::Point2d back = orientation.toStored(centre, stored);
        EXPECT_NEAR(back.x, 5.5, 1e-12) << o;
        EXPECT_NEAR(back.y, 1.5, 1e-12) << o;
    }
    // Values outside 1..8 fall back to 1, the picture as stored.
    EXPECT_EQ(tqv::Orientation(0).value(), 1);
    EXPECT_EQ(tqv::Orientation(9).value(), 1);
}

TEST(ImageSampler, ReducesAndCropsWithoutShiftingThePicture)
{
    // A ramp along x, as RGBA, as 16-bit working values, and stored bottom-up.
    cv::Mat rgba(120, 200, CV_8UC4);
    for (int y = 0; y < rgba.rows; ++y)
        for (int x = 0; x < rgba.cols; ++x)
            rgba.at<cv::Vec4b>(y, x) = cv::Vec4b(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 50, 255);
    tqv::ImageSource eight{tqv::PixelLayout::Rgba8, rgba.data, rgba.cols, rgba.rows, static_cast<std::ptrdiff_t>(rgba.step), 4};
    cv::Mat working(rgba.size(), CV_16UC3);
    for (int y = 0; y < rgba.rows; ++y)
        for (int x = 0; x < rgba.cols; ++x) {
            // An 8-bit value goes into the high byte of the 16-bit one, so both sources must
            // reduce to identical bytes, with no tolerance.
            const cv::Vec4b p = rgba.at<cv::Vec4b>(y, x);
            working.at<cv::Vec3w>(y, x) = cv::Vec3w(static_cast<uint16_t>(p[0] << 8), static_cast<uint16_t>(p[1] << 8), static_cast<uint16_t>(p[2] << 8));
        }
    tqv::ImageSource sixteen{tqv::PixelLayout::Rgb16, working.data, working.cols, working.rows, static_cast<std::ptrdiff_t>(working.step), 6};
    cv::Mat flipped;
    cv::flip(rgba, flipped, 0);
    // Bottom-up storage is described by pointing at the last row in memory, which holds the
    // picture's top row, and stepping backwards with a negative stride.
    tqv::ImageSource upwards{tqv::PixelLayout::Rgba8, flipped.ptr(flipped.rows - 1), flipped.cols, flipped.rows, -static_cast<std::ptrdiff_t>(flipped.step), 4};

    const cv::Mat a = tqv::reduceToRgb(eight, 4), b = tqv::reduceToRgb(sixteen, 4), c = tqv::reduceToRgb(upwards, 4);
    ASSERT_EQ(a.size(), cv::Size(50, 30));
    EXPECT_EQ(cv::norm(a, b, cv::NORM_INF), 0);
    EXPECT_EQ(cv::norm(a, c, cv::NORM_INF), 0);
    EXPECT_EQ(a.at<cv::Vec3b>(10, 7)[0], 30);  // mean of x 28..31, rounded
    EXPECT_EQ(a.at<cv::Vec3b>(10, 7)[1], 42);  // mean of y 40..43, rounded

    // A crop half outside the picture keeps the inside half where it belongs.
    const cv::Mat crop = tqv::greyCrop(eight, cv::Rect2d(-100, 0, 200, 120), cv::Size(100, 60));
    ASSERT_EQ(crop.size(), cv::Size(100, 60));
    EXPECT_EQ(crop.at<uint8_t>(30, 20), 128);
    cv::Mat grey;
    cv::cvtColor(rgba, grey, cv::COLOR_RGBA2GRAY);
    for (int x : {52, 70, 95})
        EXPECT_NEAR(crop.at<uint8_t>(30, x), grey.at<uint8_t>(61, (x - 50) * 2), 3) << x;
    // A crop that misses the picture altogether gives an empty image, not a grey one.
    EXPECT_TRUE(tqv::greyCrop(eight, cv::Rect2d(300, 0, 50, 50), cv::Size(10, 10)).empty());
}
