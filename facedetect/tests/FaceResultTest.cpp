// The face detection result and the feature-point record.
#include "FaceTestSupport.h"

#include "facedetect/face/CFOR.h"
#include "facedetect/face/KTR_CFaceDetectResult.h"

#include <cmath>

using namespace Rastelle;
using facetest::refuses;

namespace {

// Points 0 to 3 go to the first position and points 4 to 7 to the second; points 8 to 14 keep the
// −1 a new record holds.
CFOR eyesAt(double x1, double y1, double x2, double y2)
{
    CFOR f;
    for (int i = 0; i < 4; ++i) {
        f.setFeaturePoint(i, x1, y1);
        f.setFeaturePoint(4 + i, x2, y2);
    }
    return f;
}

} // namespace

TEST(FaceResult, FromFeaturePoints)
{
    CFOR f = eyesAt(10, 20, 30, 20);
    // Points 11 to 14 form the fourth group, whose mean is read back as fourthCentreY.
    for (int i = 11; i < 15; ++i)
        f.setFeaturePoint(i, 20, 50);
    const KTR_CFaceDetectResult r(f);
    EXPECT_DOUBLE_EQ(r.firstEyeX(), 10);
    EXPECT_DOUBLE_EQ(r.firstEyeY(), 20);
    EXPECT_DOUBLE_EQ(r.secondEyeX(), 30);
    // Width and height are both twice the distance between the eye centres: the eyes are 20 apart,
    // so 40.
    EXPECT_DOUBLE_EQ(r.width(), 40);
    EXPECT_DOUBLE_EQ(r.height(), 40);
    EXPECT_DOUBLE_EQ(r.angle(), 0);
    EXPECT_EQ(r.angleDegrees(), 0);
    EXPECT_DOUBLE_EQ(r.fourthCentreY(), 50);
    EXPECT_DOUBLE_EQ(r.centreX(), 20);
    // The centre is the mean of twelve points. Points 8 to 10 are still −1 here and must stay out
    // of it, or the result would fall below 30.
    EXPECT_DOUBLE_EQ(r.centreY(), (4 * 20 + 4 * 20 + 4 * 50) / 12.0);
    EXPECT_EQ(r.faceType(), 0);
    EXPECT_EQ(r.detectionScore(), 0);
    // Feature points carry no corners, so these keep the unset value −1.
    EXPECT_DOUBLE_EQ(r.corner(3).x, -1);
}

TEST(FaceResult, RollAngleAndItsTruncation)
{
    // The first eye stays at (10, 20). With y growing downwards, a second eye straight below it,
    // at (10, 30), gives +90.
    struct Case {
        double x2, y2, angle;
    } cases[] = {{10, 30, 90}, {10, 10, -90}, {0, 20, 180}, {20, 20, 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(KTR_CFaceDetectResult(eyesAt(10, 20, c.x2, c.y2)).angle(), c.angle) << c.x2 << "," << c.y2;
    // −0.7° truncates to 0, −1.2° to −1.
    for (auto [degrees, expected] : {std::pair{-0.7, 0}, {-1.2, -1}, {45.9, 45}}) {
        const double t = degrees * 3.141592653589793 / 180;
        const KTR_CFaceDetectResult r(eyesAt(0, 0, 100 * std::cos(t), 100 * std::sin(t)));
        EXPECT_NEAR(r.angle(), degrees, 1e-9);
        EXPECT_EQ(r.angleDegrees(), expected);
    }
    // Both eyes of an unset record lie at (−1, −1), so their distance, and with it the width, is
    // 0. A default-constructed result reports −1 instead.
    const KTR_CFaceDetectResult fresh{CFOR()};
    EXPECT_DOUBLE_EQ(fresh.firstEyeX(), -1);
    EXPECT_DOUBLE_EQ(fresh.centreY(), -1);
    EXPECT_DOUBLE_EQ(fresh.width(), 0);
}

TEST(FaceResult, FromDetectorValuesAndCopies)
{
    const KTR_CFacePoint<double> corners[4] = {{0, 0}, {4, 0}, {4, 6}, {0, 6}};
    const std::int32_t type = 4, angle = -15, score = 870;
    const KTR_CFaceDetectResult r({2, 3}, {1, 1}, {4, 5}, {2, 5}, &type, &angle, &score, corners);
    EXPECT_DOUBLE_EQ(r.width(), 10); // 2·√(3² + 4²)
    // The angle is the value passed in: the eyes at (1, 1) and (4, 5) would themselves give about
    // 53°.
    EXPECT_DOUBLE_EQ(r.angle(), -15);
    EXPECT_EQ(r.angleDegrees(), -15);
    EXPECT_EQ(r.faceType(), 4);
    EXPECT_EQ(r.detectionScore(), 870);
    EXPECT_DOUBLE_EQ(r.corner(2).y, 6);
    KTR_CFaceDetectResult copy;
    EXPECT_DOUBLE_EQ(copy.width(), -1);
    copy = r;
    const KTR_CFaceDetectResult& self = copy;
    copy = self; // assignment to itself changes nothing
    EXPECT_DOUBLE_EQ(copy.centreX(), 2);
    EXPECT_DOUBLE_EQ(copy.corner(1).x, 4);
    EXPECT_TRUE(refuses<KTR_CAssertionException>([&] { r.corner(4); }));
    EXPECT_TRUE(refuses<KTR_CAssertionException>([&] { r.corner(-1); }));
}

TEST(FaceResult, FeaturePointIndexes)
{
    CFOR f;
    EXPECT_DOUBLE_EQ(f.featurePointX(14), -1);
    f.setFeaturePoint(14, 3, 4);
    EXPECT_DOUBLE_EQ(f.featurePointY(14), 4);
    // The record holds 15 points, so 15 is the first index past the end. The getter, the setter
    // and the static check must all refuse with the same exception type.
    for (int bad : {15, -1}) {
        EXPECT_TRUE(refuses<KTR_COutOfRangeException>([&] { f.featurePointX(bad); }));
        EXPECT_TRUE(refuses<KTR_COutOfRangeException>([&] { f.setFeaturePoint(bad, 0, 0); }));
        EXPECT_TRUE(refuses<KTR_COutOfRangeException>([&] { CFOR::checkFeaturePointIndex(bad); }));
    }
}
