/*
 * Supplies test pictures as 8-bit RGBA and drives the engine over them. A run fills one parameter
 * record in setUp, passes the bitmap through a sensing engine, then hands a 16-bit copy to final,
 * where a second engine works. The record is what links the two passes. Picture loaders report a
 * missing file as a non-fatal test failure and return an empty Mat, so the calling test goes on
 * running.
 */
#include "TqvTestSupport.h"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <filesystem>

TLB::TLB() : handle(TLB_Init(this)) {}

TLB::~TLB()
{
    TLB_Exit(handle);
}

namespace tqvtest {

std::string sampleFolder()
{
    return "/usr/share/doc/opencv-doc/examples/data/";
}

cv::Mat sampleRgba(const std::string& name)
{
    const cv::Mat bgr = cv::imread(sampleFolder() + name, cv::IMREAD_COLOR);
    EXPECT_FALSE(bgr.empty()) << "sample picture missing: " << name << " (package opencv-doc)";
    cv::Mat rgba;
    // cvtColor throws on an empty Mat, so a missing picture skips it.
    if (!bgr.empty())
        cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
    return rgba;
}

cv::Mat movieFrameRgba(const std::string& movie, int index)
{
    cv::VideoCapture cap(sampleFolder() + movie);
    EXPECT_TRUE(cap.isOpened()) << "sample movie missing: " << movie;
    cv::Mat frame;
    // Frames are read in sequence from the start: index 3 takes four reads. A read past the end
    // leaves the frame empty, which the check below reports.
    for (int i = 0; i <= index; ++i)
        if (!cap.read(frame))
            break;
    EXPECT_FALSE(frame.empty()) << movie << " frame " << index;
    cv::Mat rgba;
    if (!frame.empty())
        cv::cvtColor(frame, rgba, cv::COLOR_BGR2RGBA);
    return rgba;
}

cv::Mat wallpaperRgba(const std::string& theme, int maxSide)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path("/usr/share/wallpapers") / theme / "contents" / "images";
    fs::path best;
    // Picks the largest file by bytes on disk, not by pixel dimensions.
    uintmax_t bestSize = 0;
    std::error_code ec;
    // With the error code, a missing folder yields an empty range instead of an exception, and the
    // expectation below names the theme.
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".jpg" || e.path().extension() == ".png")
            if (e.file_size(ec) > bestSize)
                bestSize = e.file_size(ec), best = e.path();
    EXPECT_FALSE(best.empty()) << "wallpaper missing: " << theme << " (package plasma-workspace-wallpapers)";
    cv::Mat bgr = best.empty() ? cv::Mat() : cv::imread(best.string(), cv::IMREAD_COLOR);
    if (bgr.empty())
        return {};
    // Capped at 1 so small pictures are never enlarged: 4000x2500 with maxSide 1000 gives 0.25,
    // hence 1000x625.
    const double t = std::min(1.0, maxSide / static_cast<double>(std::max(bgr.cols, bgr.rows)));
    if (t < 1)
        cv::resize(bgr, bgr, cv::Size(), t, t, cv::INTER_AREA);
    cv::Mat rgba;
    cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
    return rgba;
}

cv::Mat scaled(const cv::Mat& rgba, double factor)
{
    cv::Mat out;
    cv::resize(rgba, out, cv::Size(), factor, factor, factor < 1 ? cv::INTER_AREA : cv::INTER_CUBIC);
    return out;
}

cv::Mat storedFor(const cv::Mat& upright, int o)
{
    cv::Mat out;
    // Each case applies the inverse of what a viewer does for that orientation. Only 6 and 8
    // differ from their own inverse: 6 is shown by a clockwise turn, so it is stored turned
    // counterclockwise.
    switch (o) {
    case 2: cv::flip(upright, out, 1); break;
    case 3: cv::rotate(upright, out, cv::ROTATE_180); break;
    case 4: cv::flip(upright, out, 0); break;
    case 5: cv::transpose(upright, out); break;
    case 6: cv::rotate(upright, out, cv::ROTATE_90_COUNTERCLOCKWISE); break;
    // A half turn followed by a transpose mirrors across the other diagonal, so the top-left pixel
    // ends at the bottom right.
    case 7: {
        cv::Mat t;
        cv::rotate(upright, t, cv::ROTATE_180);
        cv::transpose(t, out);
        break;
    }
    case 8: cv::rotate(upright, out, cv::ROTATE_90_CLOCKWISE); break;
    // The clone keeps the result from sharing pixels with the input.
    default: out = upright.clone(); break;
    }
    return out;
}

cv::Mat toWorking(const cv::Mat& rgba)
{
    cv::Mat rgb, out;
    cv::cvtColor(rgba, rgb, cv::COLOR_RGBA2RGB);
    // 255 becomes 65280, so no byte value saturates. Alpha is already dropped.
    rgb.convertTo(out, CV_16UC3, 256.0);
    return out;
}

cv::Mat fromWorking(const cv::Mat& working16)
{
    cv::Mat rgb(working16.size(), CV_8UC3), rgba;
    for (int y = 0; y < working16.rows; ++y) {
        const uint16_t* p = working16.ptr<uint16_t>(y);
        uint8_t* o = rgb.ptr<uint8_t>(y);
        // Rounds to the nearest byte: 127 gives 0, 128 gives 1. Above 65407 the sum would reach
        // 65536, shift to 256 and wrap to 0 in the cast, hence the explicit 255.
        for (int i = 0; i < working16.cols * 3; ++i)
            o[i] = p[i] < 128 ? 0 : (p[i] > 65407 ? 255 : static_cast<uint8_t>((p[i] + 128) >> 8));
    }
    cv::cvtColor(rgb, rgba, cv::COLOR_RGB2RGBA);
    return rgba;
}

namespace {

// ASSERT macros need a void function and leave only that function; sense learns of a failure
// through HasFatalFailure.
void setUp(TLBParam& record, const RunOptions& options)
{
    record.handle = TLB_ParamInit(&record);
    ASSERT_NE(record.handle, nullptr);
    ASSERT_TRUE(TLB_CheckDeviceType(&record, 1, 0));
    ASSERT_TRUE(TLB_SetExifReset(&record));
    ASSERT_TRUE(TLB_SetExifOrientation(&record, options.orientation));
    if (options.whiteBalanceMode) {
        ASSERT_TRUE(TLB_SetExifWBMode(&record, options.whiteBalanceMode));
    }
    ASSERT_TRUE(TLB_AutoMendraOn(&record, options.correct, false, false, -1));
    ASSERT_TRUE(TLB_SensingForLayoutOn(&record));
    ASSERT_TRUE(TLB_AutoBackLightOn(&record, options.backlight));
    // As the sensing facade asks: before the layout's run, whose face search serves both.
    if (options.faceDetect) {
        ASSERT_TRUE(TLB_FaceDetectOn(&record));
    }
}

void final(TLBParam& record, cv::Mat& working, const RunOptions& options, std::vector<TLBFacePosition>& faces)
{
    TLB engine;
    if (options.faceDetect) {
        ASSERT_TRUE(TLB_FaceDetectOn(&record));
    }
    TLBImageRecordsRAW16 image;
    image.width = working.cols;
    image.height = working.rows;
    // Mat::step counts bytes, including any row padding.
    image.stride = static_cast<int32_t>(working.step);
    image.buffer = working.data;
    ASSERT_TRUE(TLB_ExecFinal(&record, &engine, &image));
    const int n = TLB_GetFacePosNum(&record);
    // A negative count would turn into a huge size_t, so it is clamped to zero.
    faces.assign(static_cast<size_t>(std::max(0, n)), TLBFacePosition());
    if (n > 0) {
        ASSERT_TRUE(TLB_GetFacePos(&record, faces.data(), n));
    }
}

} // namespace

Sensed sense(const cv::Mat& rgba, const RunOptions& options)
{
    Sensed out;
    TLBParam record;
    setUp(record, options);
    {
        // This engine is destroyed at the end of the block, before final creates its own.
        TLB engine;
        TLBImageRecordsRGBA8 image;
        image.width = rgba.cols;
        image.height = rgba.rows;
        image.stride = static_cast<int32_t>(rgba.step);
        image.buffer = rgba.data;
        EXPECT_TRUE(TLB_SetImageToTLB(&image, &engine, &record));
        EXPECT_TRUE(TLB_Exec(&record, &engine));
        // The blob needs its full size first, because the next call writes through its raw
        // pointer.
        out.blob.resize(TLB_GetSizeOfSensingParamForLayout(0));
        out.layoutRun = TLB_GetSensingParamForLayout(&record, out.blob.data());
    }
    cv::Mat working = toWorking(rgba);
    final(record, working, options, out.faces);
    // Covers the whole test so far, so an earlier fatal failure also makes this false; EXPECT
    // failures do not count.
    out.finalRun = !::testing::Test::HasFatalFailure();
    return out;
}

std::vector<TLBFacePosition> execFinal(cv::Mat& working16, const RunOptions& options)
{
    TLBParam record;
    setUp(record, options);
    std::vector<TLBFacePosition> faces;
    final(record, working16, options, faces);
    return faces;
}

double meanLuma(const cv::Mat& rgba)
{
    cv::Mat grey;
    cv::cvtColor(rgba, grey, cv::COLOR_RGBA2GRAY);
    return cv::mean(grey)[0] / 255;
}

double lumaDeviation(const cv::Mat& rgba)
{
    cv::Mat grey;
    cv::cvtColor(rgba, grey, cv::COLOR_RGBA2GRAY);
    cv::Scalar m, d;
    cv::meanStdDev(grey, m, d);
    // On the 0 to 1 scale the maximum is 0.5, reached by a half black, half white picture.
    return d[0] / 255;
}

} // namespace tqvtest
