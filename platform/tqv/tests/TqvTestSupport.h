// Pictures for the engine tests and a driver that runs the engine the way the
// photo-correction wrappers do: a sensing run for layout on the 8-bit bitmap, then the final
// run with face detection on the 16-bit working copy.
#pragma once

#include "platform/tqv/TlbEngine.h"

#include <opencv2/core.hpp>

#include <string>
#include <vector>

// The tests' engine object: the engine needs only its identity.
class TLB {
public:
    TLB();
    ~TLB();
    TLB(const TLB&) = delete;
    TLB& operator=(const TLB&) = delete;
    TLBHandle handle = nullptr;
};

namespace tqvtest {

// opencv-doc's sample folder and the desktop wallpapers.
std::string sampleFolder();
// A sample picture as RGBA (fails the test when it is missing).
cv::Mat sampleRgba(const std::string& name);
// Frame `index` of a sample movie as RGBA.
cv::Mat movieFrameRgba(const std::string& movie, int index);
// A wallpaper (plasma-workspace-wallpapers) as RGBA, reduced to at most `maxSide`.
cv::Mat wallpaperRgba(const std::string& theme, int maxSide);

cv::Mat scaled(const cv::Mat& rgba, double factor);
// The picture stored so that EXIF orientation `o` shows it as `upright`.
cv::Mat storedFor(const cv::Mat& upright, int o);

struct Sensed {
    bool layoutRun = false;
    bool finalRun = false;
    std::vector<uint8_t> blob;
    std::vector<TLBFacePosition> faces;
};

struct RunOptions {
    int orientation = 1;
    bool faceDetect = true;
    int backlight = 1;
    bool correct = true;
    int whiteBalanceMode = 0;
};

Sensed sense(const cv::Mat& rgba, const RunOptions& options = {});

// Conversions between the 8-bit bitmap and the 16-bit working image (byte x 256 and back).
cv::Mat toWorking(const cv::Mat& rgba);
cv::Mat fromWorking(const cv::Mat& working16);
// The final run alone: corrects the working copy in place; returns the faces.
std::vector<TLBFacePosition> execFinal(cv::Mat& working16, const RunOptions& options);

double meanLuma(const cv::Mat& rgba);
double lumaDeviation(const cv::Mat& rgba);

} // namespace tqvtest
