// Reading the caller's pixels without copying them: the 8-bit RGBA bitmap, the Adobe RGB
// view over the same kind of buffer and the 16-bit working image. It makes the reduced
// copies the analysis and the face search work on (box averages by a whole factor, as
// sRGB), and small grey crops at a chosen size for the eye and mouth search.
#pragma once

#include <opencv2/core.hpp>

#include <cstddef>
#include <cstdint>

namespace tqv {

enum class PixelLayout {
    Rgba8,   // R, G, B, fourth byte; sRGB
    Rgb8,    // R, G, B in the first three of `bytesPerPixel` (3 or 4) bytes; Adobe RGB
    Rgb16,   // three 16-bit values 0 to 65280; sRGB
};

struct ImageSource {
    PixelLayout layout = PixelLayout::Rgba8;
    const uint8_t* buffer = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0; // may be negative: rows run upwards in memory
    int bytesPerPixel = 4;

    const uint8_t* row(int y) const { return buffer + static_cast<std::ptrdiff_t>(y) * stride; }
    bool adobe() const { return layout == PixelLayout::Rgb8; }
};

// The whole factor that brings the picture nearest to `targetPixels` pixels without
// enlarging it.
int reductionFactor(int width, int height, double targetPixels);

// Box average over factor x factor pixels, as 8-bit sRGB (an Adobe RGB source is
// converted); floor(width / factor) x floor(height / factor) pixels, CV_8UC3 in R, G, B order.
cv::Mat reduceToRgb(const ImageSource& source, int factor);

// The region (continuous stored coordinates) as grey, resampled to `size`; parts outside
// the picture are mid-grey. A region that misses the picture gives an empty matrix.
cv::Mat greyCrop(const ImageSource& source, cv::Rect2d region, cv::Size size);

// Adobe RGB to sRGB, both 8-bit, on a CV_8UC3 matrix in place.
void adobeToSrgbInPlace(cv::Mat& rgb);

} // namespace tqv
