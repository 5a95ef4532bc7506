/*
 * Repaints a picture in place with one chosen look and gives each look its English name.
 * MendraEffects::apply checks the format first; the looks that need no neighbouring pixels go
 * through one parallel pixel walk, while soft focus blurs a copy and blends it row by row. Only
 * the first three bytes of a pixel are written, so alpha survives.
 */
#include "platform/mendra/MendraEffects.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace mendra {

namespace {

// Rows are shared out among threads, so the callback may write to its own pixel but must not
// change anything shared.
template <class Pixel>
void forEachPixel(cv::Mat& rgb, Pixel pixel)
{
    const int channels = rgb.channels();
    cv::parallel_for_(cv::Range(0, rgb.rows), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            uint8_t* p = rgb.ptr<uint8_t>(y);
            for (int x = 0; x < rgb.cols; ++x, p += channels)
                pixel(p, x, y);
        }
    });
}

inline uint8_t clamp8(double v)
{
    return uint8_t(std::clamp(int(std::lround(v)), 0, 255));
}

} // namespace

QString MendraEffects::nameOf(Effect effect)
{
    switch (effect) {
    case Monochrome: return QStringLiteral("Monochrome");
    case Sepia: return QStringLiteral("Sepia");
    case SoftFocus: return QStringLiteral("Soft focus");
    case Vignette: return QStringLiteral("Vignette");
    case Posterise: return QStringLiteral("Posterise");
    default: return {};
    }
}

QStringList MendraEffects::names()
{
    QStringList result;
    for (int e = 0; e < EffectCount; ++e)
        result.append(nameOf(Effect(e)));
    return result;
}

void MendraEffects::apply(cv::Mat& rgb, Effect effect)
{
    if (rgb.empty() || rgb.depth() != CV_8U || rgb.channels() < 3)
        return;
    switch (effect) {
    case Monochrome:
        forEachPixel(rgb, [](uint8_t* p, int, int) {
            const uint8_t l = clamp8(0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]);
            p[0] = p[1] = p[2] = l;
        });
        break;
    // The three inputs are copied first because each output overwrites a byte the next sum needs.
    // White gives 344, 307 and 239 before clamping, hence 255, 255, 239.
    case Sepia:
        forEachPixel(rgb, [](uint8_t* p, int, int) {
            const double r = p[0], g = p[1], b = p[2];
            p[0] = clamp8(0.393 * r + 0.769 * g + 0.189 * b);
            p[1] = clamp8(0.349 * r + 0.686 * g + 0.168 * b);
            p[2] = clamp8(0.272 * r + 0.534 * g + 0.131 * b);
        });
        break;
    case SoftFocus: {
        cv::Mat blurred;
        // The blur grows with the shorter side: 3000 pixels give a sigma of 20, and 300 or fewer
        // stay at 2.
        const double sigma = std::max(2.0, std::min(rgb.cols, rgb.rows) / 150.0);
        cv::GaussianBlur(rgb, blurred, cv::Size(0, 0), sigma);
        const int channels = rgb.channels();
        for (int y = 0; y < rgb.rows; ++y) {
            uint8_t* p = rgb.ptr<uint8_t>(y);
            const uint8_t* q = blurred.ptr<uint8_t>(y);
            for (int x = 0; x < rgb.cols; ++x, p += channels, q += channels) {
                // A screen blend of the blur: highlights glow, shadows stay.
                for (int c = 0; c < 3; ++c) {
                    const double a = p[c] / 255.0, bl = q[c] / 255.0;
                    p[c] = clamp8(255.0 * (0.5 * a + 0.5 * (1 - (1 - a) * (1 - bl))));
                }
            }
        }
        break;
    }
    case Vignette: {
        const double cx = rgb.cols / 2.0, cy = rgb.rows / 2.0;
        // Half the diagonal, so d is 1 at the top left corner, where the factor falls to 0.45;
        // halfway out it is still about 0.88.
        const double reach = std::sqrt(cx * cx + cy * cy);
        forEachPixel(rgb, [&](uint8_t* p, int x, int y) {
            const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / reach;
            const double f = 1.0 - 0.55 * std::pow(d, 2.2);
            p[0] = clamp8(p[0] * f);
            p[1] = clamp8(p[1] * f);
            p[2] = clamp8(p[2] * f);
        });
        break;
    }
    // Four bands of 64 values map to 0, 85, 170 and 255; 130 lies in band 2 and becomes 170.
    case Posterise:
        forEachPixel(rgb, [](uint8_t* p, int, int) {
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t((p[c] / 64) * 85);
        });
        break;
    default:
        break;
    }
}

} // namespace mendra
