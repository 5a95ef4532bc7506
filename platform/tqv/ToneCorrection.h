// The engine's automatic correction: white balance, levels, brightness, contrast and
// backlight, decided from a reduced copy of the picture (and the faces found in it) and
// applied to the full picture through per-channel tone tables and a luminance gain that
// keeps the hue. The adjustments are deliberately modest: each is capped and scaled by a
// strength, so a good photo is left nearly as it was.
#pragma once

#include <opencv2/core.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tqv {

// What the caller asks for, from the engine's switches and the picture's EXIF values.
struct CorrectionRequest {
    bool correct = true;          // levels, white balance, brightness, contrast
    bool whiteBalance = true;     // off for a manual white balance or when asked to keep it
    bool vivid = false;           // a little more saturation
    double strength = 1.0;        // 0 to 1 of what the analysis asks for
    int backlight = 1;            // 0 off, 1 normal, 2 strong
    bool nightScene = false;      // limits brightening
    bool flashFired = false;      // halves the backlight correction
    bool highIso = false;         // less shadow lift and contrast (noise)
};

// Statistics of the picture, on 0..1 luminance (Rec. 709 weights on the encoded values).
struct ToneStatistics {
    double meanLuma = 0;
    double p01 = 0, p05 = 0, p50 = 0, p95 = 0, p99 = 0; // luminance percentiles
    double lumaDeviation = 0;
    double meanR = 0, meanG = 0, meanB = 0;             // all pixels
    double greyR = 0, greyG = 0, greyB = 0;             // mid-tone, low-saturation pixels
    double meanSaturation = 0;
    double faceLuma = -1;                               // -1: no face
    double centreLuma = 0, borderLuma = 0;
    double darkShare = 0, brightShare = 0;              // luminance below 0.25, above 0.6
    std::vector<double> histogram;                      // 32 bins of luminance, summing to 1
};

struct CorrectionPlan {
    double gainR = 1, gainG = 1, gainB = 1; // white balance
    double black = 0, white = 1;            // levels on the balanced values
    double gamma = 1;                       // brightness: out = in ^ gamma
    double contrast = 0;                    // S-curve amount 0 to 0.35
    double shadowLift = 0;                  // backlight: 0 to 1
    double saturation = 1;
    double backlightScore = 0;              // 0 to 1: how backlit the picture looks

    bool isIdentity() const;
};

class ToneCorrection {
public:
    // Statistics of a reduced CV_8UC3 RGB picture; `faces` are face quadrangles (four
    // corners each) in its coordinates.
    static ToneStatistics measure(const cv::Mat& rgb, const std::vector<std::vector<cv::Point2f>>& faces);
    static CorrectionPlan plan(const ToneStatistics& stats, const CorrectionRequest& request);

    // Applies the plan to 16-bit RGB pixels (values 0 to 65280) in place.
    static void apply16(const CorrectionPlan& plan, uint16_t* firstRow, int width, int height, std::ptrdiff_t stride,
                        int bytesPerPixel);
    // Applies the plan to 8-bit pixels whose first three bytes are R, G, B, in place.
    static void apply8(const CorrectionPlan& plan, uint8_t* firstRow, int width, int height, std::ptrdiff_t stride,
                       int bytesPerPixel);

    // The tone curve of one balanced, encoded channel value 0..1 (levels, gamma, contrast).
    static double channelCurve(const CorrectionPlan& plan, double v);
    // The backlight gain of a luminance 0..1 (multiplies all three channels).
    static double lumaGain(const CorrectionPlan& plan, double y);
};

} // namespace tqv
