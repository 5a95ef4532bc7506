// The engine's automatic correction of one picture: levels, white balance, brightness and
// contrast decided on a reduced copy and applied to every pixel through one tone table per
// channel; then, when asked, more saturation, noise reduction and red-eye removal.
//
// It corrects only what a photo shows to be a fault, and keeps a look that is meant: the tones
// are stretched only where an end is missing the way a faded or flat print or too little light
// leaves it (not the soft light of fog, the darkness of dusk, a high key); a cast is taken out
// only where three rules for the light's colour agree (grey world, white patch, grey edge), the
// scene is not dark, the correction turns tinted greys grey and it washes out no colour (a blue
// hour or a sunset would go grey); burnt highlights over bright mid-tones bring the mid-tones
// down; a squeezed picture gets an S-curve. Pictures are 8-bit RGB or RGBA (alpha untouched),
// rows of any stride.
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
