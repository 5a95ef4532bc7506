// Normalised faces: where the cells of a normaliser's picture lie in the photograph, the
// eye measurement on drawn eyes, the feature points, and the face-level blink runner with
// the test classifier, whose points must come back to the photograph where the eyes are.
#include "FaceTestSupport.h"

#include "facedetect/blink/KTR_CEyeOpennessMeter.h"
#include "facedetect/blink/KTR_CFaBlinkRunner.h"
#include "facedetect/face/CFaOR.h"
#include "facedetect/face/KTR_CAnisotropicFaceNormalizer.h"
#include "facedetect/face/KTR_CLegacyFaceNormalizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Rastelle;
using facetest::refuses;

namespace {

constexpr double kPi = 3.141592653589793;

// A grey photograph of its own, top-down.
struct Photo {
    int width, height;
    std::vector<unsigned char> pixels;
    Photo(int w, int h, unsigned char fill) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
    unsigned char& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    KTR_CBitmap bitmap() { return KTR_CBitmap(1, width, height, width, pixels.data()); }
    void disc(double cx, double cy, double r, unsigned char v)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r)
                    at(x, y) = v;
    }
};

// A frontal face with these eyes, its centre and mouth the usual way below them.
KTR_CFaceDetectResult faceWithEyes(KTR_CFacePoint<double> first, KTR_CFacePoint<double> second, double centreBelow = 0.47)
{
    const double dx = second.x - first.x, dy = second.y - first.y;
    const KTR_CFacePoint<double> middle((first.x + second.x) / 2, (first.y + second.y) / 2);
    const KTR_CFacePoint<double> centre(middle.x - centreBelow * dy, middle.y + centreBelow * dx);
    const KTR_CFacePoint<double> mouth(middle.x - 1.05 * dy, middle.y + 1.05 * dx);
    const std::int32_t type = 1, score = 0;
    const std::int32_t angle = static_cast<std::int32_t>(std::lround(std::atan2(dy, dx) * 180 / kPi));
    const KTR_CFacePoint<double> corners[4];
    return KTR_CFaceDetectResult(centre, first, second, mouth, &type, &angle, &score, corners);
}

double distance(const KTR_CFacePoint<double>& a, const KTR_CFacePoint<double>& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

// Both normalisers put a turned face's eyes where the layout says, and a picture cut
// through the placement shows at a cell what the photograph has where toPicture says.
TEST(FaceNormalizer, EyesLandOnTheLayoutAndCellsMapBackToThePhotograph)
{
    const KTR_CFaceLayout layout = KTR_CFaceLayout::blink();
    struct Case {
        double angle;       // roll of the eye line, degrees
        double centreBelow; // face centre below the eyes, in eye distances (0.35 is the layout's)
    };
    for (const Case c : {Case{0, 0.35}, Case{17, 0.35}, Case{-25, 0.5}, Case{40, 0.25}, Case{170, 0.35}}) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << ", centre " << c.centreBelow);
        const double r = c.angle * kPi / 180, d = 60;
        const KTR_CFacePoint<double> first(200, 150), second(200 + d * std::cos(r), 150 + d * std::sin(r));
        const KTR_CFaceDetectResult face = faceWithEyes(first, second, c.centreBelow);

        const KTR_CFacePlacement anisotropic = KTR_CAnisotropicFaceNormalizer(layout).place(face);
        const double half = layout.eyeDistance / 2;
        EXPECT_LT(distance(anisotropic.toPicture(layout.eyeMiddleX - half, layout.eyeMiddleY), first), 0.01);
        EXPECT_LT(distance(anisotropic.toPicture(layout.eyeMiddleX + half, layout.eyeMiddleY), second), 0.01);
        // The centre falls the layout's distance below the eyes.
        const KTR_CFacePoint<double> centre = anisotropic.toPicture(layout.eyeMiddleX, layout.eyeMiddleY + layout.centreBelowEyes);
        if (c.angle == 0) {
            EXPECT_LT(distance(centre, KTR_CFacePoint<double>(face.centreX(), face.centreY())), 0.5);
        }

        const KTR_CFacePlacement legacy = KTR_CLegacyFaceNormalizer(layout).place(face);
        EXPECT_LT(distance(legacy.toPicture(layout.eyeMiddleX, layout.eyeMiddleY + layout.centreBelowEyes),
                           KTR_CFacePoint<double>(face.centreX(), face.centreY())),
                  0.01);
        // No distortion: the eyes stay an eye distance apart, on a level row.
        const KTR_CFacePoint<double> a = legacy.toPicture(10, 20), b = legacy.toPicture(10 + layout.eyeDistance, 20);
        EXPECT_NEAR(distance(a, b), d, 0.01);
        EXPECT_NEAR(std::atan2(b.y - a.y, b.x - a.x), std::atan2(std::sin(r), std::cos(r)), 1e-6);

        // A bright dot of the photograph appears in the cut where toPicture puts it.
        for (const KTR_CFacePlacement* placement : {&anisotropic, &legacy}) {
            Photo photo(400, 400, 0);
            const KTR_CFacePoint<double> dot = placement->toPicture(30.5, 60.5);
            photo.disc(dot.x, dot.y, 2.5, 255);
            const KTR_CBitmap bitmap = photo.bitmap();
            const auto cut = placement->cut(bitmap);
            ASSERT_EQ(cut->width(), layout.width);
            ASSERT_EQ(cut->height(), layout.height);
            EXPECT_GT(cut->row(60)[30], 200);
            EXPECT_LT(cut->row(60)[40], 50);
            EXPECT_LT(cut->row(50)[30], 50);
        }
    }
}

// Drawn eyes: skin, the white of the eye between two lids, a dark iris; and a closed lid
// drawn as a dark lash line. The measured openness follows the gap between the lids.
TEST(EyeOpennessMeter, FollowsTheGapBetweenTheLids)
{
    constexpr int W = KTR_CEyeOpennessMeter::kPatchWidth, H = KTR_CEyeOpennessMeter::kPatchHeight;
    auto eye = [&](double gap) {
        std::vector<unsigned char> p(W * H, 170);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const double u = (x + 0.5 - W / 2.0) / 18, v = (y + 0.5 - H / 2.0);
                // The opening: an almond 36 cells wide and `gap` high.
                const double halfGap = gap / 2 * (1 - u * u);
                if (std::fabs(u) < 1 && std::fabs(v) <= halfGap) {
                    p[y * W + x] = 235;
                    if (std::hypot(x + 0.5 - W / 2.0, y + 0.5 - H / 2.0) < 7.5)
                        p[y * W + x] = 40;
                }
                // The lash line along the upper lid (the whole line when the eye is shut).
                if (std::fabs(u) < 1 && std::fabs(v + halfGap) < 1.2)
                    p[y * W + x] = 50;
            }
        return p;
    };
    const KTR_CEyeOpennessMeter meter;
    double previous = 1e9;
    for (double gap : {13.0, 9.0, 5.0, 0.0}) {
        std::vector<unsigned char> pixels = eye(gap);
        const KTR_CBitmap picture(1, W, H, W, pixels.data());
        const KTR_CEyeMeasurement m = meter.measure(picture);
        ASSERT_TRUE(m.measured) << gap;
        EXPECT_LT(m.openness, previous) << gap;
        previous = m.openness;
        EXPECT_NEAR(m.irisX, W / 2.0, 2.0) << gap;
        if (gap == 13.0) {
            EXPECT_GT(m.openness, 0.6);
            EXPECT_NEAR(m.lidBottom - m.lidTop, 13.0, 3.0);
        }
        if (gap == 0.0) {
            EXPECT_LT(m.openness, 0.35);
        }
    }
    // Nothing to measure on an even picture; a picture of another size is refused.
    std::vector<unsigned char> even(W * H, 128);
    EXPECT_FALSE(meter.measure(KTR_CBitmap(1, W, H, W, even.data())).measured);
    EXPECT_TRUE(refuses<KTR_CAssertionException>([&] { meter.measure(KTR_CBitmap(1, W - 1, H, W, even.data())); }));
}

// The feature points of drawn eyes: the lids found on each eye, the corners on the eye
// line, and a refined face whose eyes are those of the drawing.
TEST(CFaOR, PutsTheEyePointsOnTheEyes)
{
    Photo photo(300, 240, 170);
    const KTR_CFacePoint<double> first(120, 100), second(180, 111); // eyes 61 apart, turned 10 degrees
    for (const KTR_CFacePoint<double>& e : {first, second}) {
        photo.disc(e.x, e.y, 8, 235);
        photo.disc(e.x, e.y, 5, 40);
    }
    const KTR_CFaceDetectResult face = faceWithEyes(first, second);
    CFOR points;
    const KTR_CBitmap bitmap = photo.bitmap();
    CFaOR().fill(bitmap, face, points);
    for (int eye = 0; eye < 2; ++eye) {
        const KTR_CFacePoint<double> centre = eye == 0 ? first : second;
        const KTR_CFacePoint<double> top(points.featurePointX(eye * 4 + 2), points.featurePointY(eye * 4 + 2));
        const KTR_CFacePoint<double> bottom(points.featurePointX(eye * 4 + 3), points.featurePointY(eye * 4 + 3));
        // The iris is 10 pixels high: the lids lie about 5 pixels above and below its centre.
        EXPECT_NEAR(distance(top, centre), 5, 2) << eye;
        EXPECT_NEAR(distance(bottom, centre), 5, 2) << eye;
        EXPECT_LT(top.y, bottom.y) << eye;
    }
    const KTR_CFaceDetectResult refined(points);
    EXPECT_LT(std::hypot(refined.firstEyeX() - first.x, refined.firstEyeY() - first.y), 1.5);
    EXPECT_LT(std::hypot(refined.secondEyeX() - second.x, refined.secondEyeY() - second.y), 1.5);
    EXPECT_NEAR(refined.angle(), face.angle(), 1.5);
    EXPECT_NEAR(refined.width(), face.width(), 3);
    // The mouth points straddle the mouth the face gave.
    EXPECT_NEAR((points.featurePointX(11) + points.featurePointX(12)) / 2, face.fourthCentreX(), 0.01);

    // Only frontal faces have these points.
    const std::int32_t profile = 2, angle = 0, score = 0;
    const KTR_CFacePoint<double> corners[4];
    const KTR_CFaceDetectResult side(first, first, second, first, &profile, &angle, &score, corners);
    EXPECT_TRUE(refuses<KTR_CAssertionException>([&] { CFaOR().fill(bitmap, side, points); }));
}

// With a classifier, the face-level runner hands the normalised 96 x 96 face to it and
// maps the centres of the cells it marks back to the photograph: a white spot near each
// eye of a black photograph comes back where it is. Without one, the open-eye cascades
// judge the eyes (on real faces: facedetect_api_tests), the iris gives each eye's centre,
// and where there is nothing to judge the score is -1.
TEST(KTR_CFaBlinkRunner, MapsTheEyesBackToThePhotograph)
{
    const KTR_CFacePoint<double> first(150, 120), second(210, 99); // turned 19 degrees
    const KTR_CFaceDetectResult face = faceWithEyes(first, second);
    {
        Photo photo(400, 300, 0);
        photo.disc(first.x + 4, first.y + 2, 4, 255);
        photo.disc(second.x - 3, second.y + 3, 4, 255);
        const KTR_CBitmap bitmap = photo.bitmap();
        KTR_CFaBlinkRunner runner(
            KTR_CPointerHolder<KTR_NBlinkEvaluator::KTR_CBlinkRunner>(new KTR_NBlinkEvaluator::KTR_CBlinkRunner(facetest::kFixtureClassifierText)));
        const KTR_CBlinkScores s = runner.run(bitmap, face);
        EXPECT_GT(s.firstScore, 0);
        EXPECT_LT(s.firstScore, 1);
        EXPECT_LT(distance(s.firstPoint, KTR_CFacePoint<double>(first.x + 4, first.y + 2)), 2.5);
        EXPECT_LT(distance(s.secondPoint, KTR_CFacePoint<double>(second.x - 3, second.y + 3)), 2.5);
    }
    if (!facefinder::FaceFinder::dataAvailable())
        GTEST_SKIP() << "opencv-data's cascades are not installed";
    const facefinder::FaceFinder finder;
    const KTR_CFaBlinkRunner runner(finder);
    {
        // Drawn eyes are no eyes to the open-eye cascades, but their centres are found.
        Photo photo(400, 300, 170);
        for (const KTR_CFacePoint<double>& e : {first, second}) {
            photo.disc(e.x + 2, e.y - 1, 8, 235);
            photo.disc(e.x + 2, e.y - 1, 5, 40);
        }
        const KTR_CBlinkScores s = runner.run(photo.bitmap(), face);
        EXPECT_LT(distance(s.firstPoint, KTR_CFacePoint<double>(first.x + 2, first.y - 1)), 2);
        EXPECT_LT(distance(s.secondPoint, KTR_CFacePoint<double>(second.x + 2, second.y - 1)), 2);
    }
    {
        // Nothing to judge: an even photograph, and eyes too close together.
        Photo even(400, 300, 128);
        const KTR_CBlinkScores s = runner.run(even.bitmap(), face);
        EXPECT_EQ(s.firstScore, -1);
        EXPECT_EQ(s.secondScore, -1);
        Photo photo(400, 300, 170);
        const KTR_CFacePoint<double> near(150, 120), other(150 + KTR_CFaBlinkRunner::kMinEyeDistance - 1, 120);
        photo.disc(near.x, near.y, 3, 40);
        photo.disc(other.x, other.y, 3, 40);
        const KTR_CBlinkScores small = runner.run(photo.bitmap(), faceWithEyes(near, other));
        EXPECT_EQ(small.firstScore, -1);
        EXPECT_EQ(small.secondScore, -1);
    }
}
