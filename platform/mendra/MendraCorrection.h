// The engine's automatic correction of one picture: levels, white balance, brightness and
// contrast decided on a reduced copy and applied to every pixel through one tone table per
// channel; then, when asked, more saturation, noise reduction and red-eye removal.
//
// Levels stretch each channel between its 0.3rd and 99.7th percentile, which also takes out a
// cast that shifts or scales the channels; the white balance then pulls the near-neutral
// mid-tones to grey (gains within 0.75 to 1.33); the brightness is a gamma that brings the
// median lightness towards the middle (within 0.55 to 1.8, and only half of what a night
// scene would ask); the contrast adds an S-curve to a flat picture. Pictures are 8-bit RGB or
// RGBA (alpha untouched), rows of any stride.
#pragma once

#include <opencv2/core.hpp>

#include <array>

namespace mendra {

struct CorrectionOptions {
    bool levels = true;
    bool whiteBalance = true;
    bool contrast = true;
    bool vivid = false;
    bool noise = false;
    bool redEye = false;
    double strength = 1.0;  // 0 to 1
    bool nightScene = false; // from the EXIF scene type: keep the dark look
};

struct CorrectionPlan {
    std::array<double, 3> black { 0, 0, 0 };
    std::array<double, 3> white { 1, 1, 1 };
    std::array<double, 3> gain { 1, 1, 1 };
    double gamma = 1;        // out = in ^ gamma
    double contrast = 0;     // S-curve amount, 0 to 0.35
    double saturation = 1;

    bool isIdentity() const;
};

class MendraCorrection {
public:
    // The plan for a picture; it is measured on a copy of at most about a megapixel.
    static CorrectionPlan analyse(const cv::Mat& rgb, const CorrectionOptions& options);
    // The plan's tone table of one channel.
    static std::array<uint8_t, 256> toneTable(const CorrectionPlan& plan, int channel);
    // The plan applied in place.
    static void apply(const CorrectionPlan& plan, cv::Mat& rgb);
    // Everything the options ask for, in place.
    static void correct(cv::Mat& rgb, const CorrectionOptions& options);
    // Noise reduction in place (non-local means on the chroma and lightness).
    static void reduceNoise(cv::Mat& rgb);
};

} // namespace mendra
