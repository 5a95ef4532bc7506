// The correction of the final run on real pictures: a dark picture comes out brighter and
// with more contrast, a colour cast is mostly taken out, a backlit subject is lifted, a good
// picture is left nearly alone; the 8-bit and 16-bit paths agree.
#include "TqvTestSupport.h"

#include "platform/tqv/ToneCorrection.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>

using namespace tqvtest;

namespace {

cv::Mat corrected(const cv::Mat& rgba, RunOptions options = {})
{
    options.faceDetect = false;
    cv::Mat working = toWorking(rgba);
    execFinal(working, options);
    return fromWorking(working);
}

cv::Mat multiplied(const cv::Mat& rgba, double r, double g, double b)
{
    cv::Mat out;
    rgba.convertTo(out, CV_32FC4);
    out = out.mul(cv::Scalar(r, g, b, 1));
    out.convertTo(out, CV_8UC4);
    return out;
}

// Distance of the channel balance (R/G and B/G of the means) from the reference's.
double castDistance(const cv::Mat& a, const cv::Mat& reference)
{
    const cv::Scalar ma = cv::mean(a), mr = cv::mean(reference);
    return std::hypot(ma[0] / ma[1] - mr[0] / mr[1], ma[2] / ma[1] - mr[2] / mr[1]);
}

double meanAbsDifference(const cv::Mat& a, const cv::Mat& b)
{
    cv::Mat d;
    cv::absdiff(a, b, d);
    const cv::Scalar m = cv::mean(d);
    return (m[0] + m[1] + m[2]) / 3 / 255;
}

double regionLuma(const cv::Mat& rgba, const cv::Mat& mask)
{
    cv::Mat grey;
    cv::cvtColor(rgba, grey, cv::COLOR_RGBA2GRAY);
    return cv::mean(grey, mask)[0] / 255;
}

} // namespace

TEST(Correction, DarkPicturesComeOutBrighterAndWithMoreContrast)
{
    for (const std::string name : {"messi5.jpg", "building.jpg", "leuvenA.jpg"}) {
        const cv::Mat original = sampleRgba(name);
        const cv::Mat dark = multiplied(original, 0.4, 0.4, 0.4);
        const cv::Mat fixed = corrected(dark);
        const double before = std::fabs(meanLuma(dark) - meanLuma(original));
        const double after = std::fabs(meanLuma(fixed) - meanLuma(original));
        EXPECT_LT(after, 0.6 * before) << name << ": mean luminance " << meanLuma(dark) << " -> " << meanLuma(fixed)
                                       << " (original " << meanLuma(original) << ")";
        EXPECT_GT(lumaDeviation(fixed), 1.3 * lumaDeviation(dark)) << name;
        EXPECT_LT(meanAbsDifference(fixed, original), meanAbsDifference(dark, original)) << name;
    }
}

TEST(Correction, ColourCastsAreMostlyTakenOut)
{
    // Pictures whose own colours are about balanced; a cast is at least a third undone.
    for (const std::string name : {"messi5.jpg", "building.jpg", "stuff.jpg", "aero1.jpg"}) {
        const cv::Mat original = sampleRgba(name);
        const cv::Mat warm = multiplied(original, 1.15, 1.0, 0.8);
        EXPECT_LT(castDistance(corrected(warm), original), 0.65 * castDistance(warm, original)) << name;
        const cv::Mat cold = multiplied(original, 0.85, 0.95, 1.15);
        EXPECT_LT(castDistance(corrected(cold), original), 0.65 * castDistance(cold, original)) << name;

        // A white balance set by hand in the camera is kept.
        RunOptions manual;
        manual.whiteBalanceMode = 1;
        EXPECT_GT(castDistance(corrected(warm, manual), original), 0.8 * castDistance(warm, original)) << name;
    }
}

TEST(Correction, GoodPicturesAreLeftNearlyAlone)
{
    for (const std::string name : {"messi5.jpg", "building.jpg", "stuff.jpg", "aero1.jpg"}) {
        const cv::Mat original = sampleRgba(name);
        const cv::Mat fixed = corrected(original);
        EXPECT_LT(std::fabs(meanLuma(fixed) - meanLuma(original)), 0.06) << name;
        EXPECT_LT(meanAbsDifference(fixed, original), 0.06) << name;
    }
}

TEST(Correction, BacklitSubjectsAreLifted)
{
    // A bright surround and a dark subject in the middle.
    const cv::Mat original = sampleRgba("messi5.jpg");
    cv::Mat subject = cv::Mat::zeros(original.size(), CV_8U);
    cv::ellipse(subject, cv::Point(original.cols / 2, original.rows / 2), cv::Size(original.cols / 5, original.rows / 3), 0, 0, 360,
                cv::Scalar(255), -1);
    cv::Mat backlit = multiplied(original, 0.25, 0.25, 0.25);
    cv::Mat bright;
    original.convertTo(bright, CV_8UC4, 0.5, 120);
    bright.copyTo(backlit, ~subject);

    RunOptions off, on;
    off.correct = on.correct = false;
    off.backlight = 0;
    on.backlight = 1;
    const cv::Mat same = corrected(backlit, off);
    const cv::Mat lifted = corrected(backlit, on);
    EXPECT_LT(meanAbsDifference(same, backlit), 0.002);
    const double subjectGain = regionLuma(lifted, subject) - regionLuma(backlit, subject);
    const double surroundGain = regionLuma(lifted, ~subject) - regionLuma(backlit, ~subject);
    EXPECT_GT(subjectGain, 0.05);
    EXPECT_LT(surroundGain, 0.5 * subjectGain);
}

TEST(Correction, EightAndSixteenBitPathsAgree)
{
    const cv::Mat original = multiplied(sampleRgba("messi5.jpg"), 0.6, 0.55, 0.5);
    cv::Mat small;
    cv::cvtColor(original, small, cv::COLOR_RGBA2RGB);
    tqv::CorrectionRequest request;
    request.backlight = 2;
    request.vivid = true;
    const tqv::CorrectionPlan plan = tqv::ToneCorrection::plan(tqv::ToneCorrection::measure(small, {}), request);
    ASSERT_FALSE(plan.isIdentity());

    cv::Mat eight = original.clone();
    tqv::ToneCorrection::apply8(plan, eight.data, eight.cols, eight.rows, static_cast<std::ptrdiff_t>(eight.step), 4);
    cv::Mat working = toWorking(original);
    tqv::ToneCorrection::apply16(plan, working.ptr<uint16_t>(), working.cols, working.rows, static_cast<std::ptrdiff_t>(working.step), 6);
    const cv::Mat sixteen = fromWorking(working);
    cv::Mat d;
    cv::absdiff(eight, sixteen, d);
    double worst = 0;
    cv::minMaxLoc(d.reshape(1), nullptr, &worst);
    EXPECT_LE(worst, 1);
    // The fourth byte of the 8-bit pixels is not touched.
    std::vector<cv::Mat> channels;
    cv::split(eight, channels);
    EXPECT_EQ(cv::countNonZero(channels[3] != 255), 0);
}
