/*
 * Turns the pixels of an ImageSource into small 8-bit matrices by averaging whole square boxes, so
 * that later steps handle far fewer pixels. reduceToRgb and greyCrop both go through reduceRegion,
 * which picks the sum width for the pixel layout, lets reduceRows fill the output in parallel and
 * then converts an Adobe RGB result to sRGB. greyCrop adds a grey conversion and a linear resize
 * to reach an exact output size. The shared state is one constant colour table, built at first
 * use.
 */
#include "platform/tqv/ImageSampler.h"

#include "platform/tqv/CallingThread.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tqv {

namespace {

// Box averages of factor x factor pixels, for 8-bit or 16-bit channels, each rounded to the
// nearest byte; output rows are shared out among OpenCV's threads (CallingThread.h). The sums of an 8-bit box
// fit 32 bits, and for the usual small boxes the rounding division is a table (a division
// for every channel of every pixel took longer than the reading).
template <typename T, typename Sum>
void reduceRows(const ImageSource& s, int factor, int x0, int y0, int outW, int outH, cv::Mat& out, int shift)
{
    const int bpp = s.bytesPerPixel;
    // The shift brings 16-bit sums down to bytes within the same division: with factor 2 and shift
    // 8 the divisor is 1024, and four samples of 65280 add up to 261120, which gives 255. The
    // minimum catches samples above 65280.
    const Sum divisor = (static_cast<Sum>(factor) * static_cast<Sum>(factor)) << shift;
    auto rounded = [&](Sum sum) { return static_cast<uint8_t>(std::min<Sum>(255, (sum + divisor / 2) / divisor)); };
    std::vector<uint8_t> table;
    if (sizeof(T) == 1 && factor <= 16) {
        // One entry for each sum a box can reach, 0 to 255 times its pixel count; at factor 16
        // that is 65281 entries.
        table.resize(static_cast<size_t>(255) * static_cast<size_t>(divisor) + 1);
        for (size_t v = 0; v < table.size(); ++v)
            table[v] = rounded(static_cast<Sum>(v));
    }
    // An 8-bit picture is summed down its columns first (a loop over whole rows that the
    // vectoriser takes), then across each box's columns.
    const bool columnsFirst = sizeof(T) == 1 && factor <= 257;
    forRange(cv::Range(0, outH), [&](const cv::Range& rows) {
        // Each worker has its own sums and writes only its own output rows, so no lock is needed.
        std::vector<Sum> acc(static_cast<size_t>(outW) * 3);
        // Column sums have 16 bits, hence the limit of 257 on the factor: 255 * 257 is 65535, the
        // largest value that fits. The fourth byte of a pixel is summed too, but skipped when the
        // boxes are added up.
        std::vector<uint16_t> columns(columnsFirst ? static_cast<size_t>(outW) * factor * bpp : 0);
        for (int oy = rows.start; oy < rows.end; ++oy) {
            std::fill(acc.begin(), acc.end(), 0);
            if (columnsFirst) {
                std::fill(columns.begin(), columns.end(), 0);
                for (int r = 0; r < factor; ++r) {
                    const uint8_t* row = s.row(y0 + oy * factor + r) + static_cast<std::ptrdiff_t>(x0) * bpp;
                    for (size_t i = 0; i < columns.size(); ++i)
                        columns[i] = static_cast<uint16_t>(columns[i] + row[i]);
                }
                const uint16_t* p = columns.data();
                Sum* a = acc.data();
                for (int ox = 0; ox < outW; ++ox, a += 3)
                    for (int c = 0; c < factor; ++c, p += bpp) {
                        a[0] += p[0];
                        a[1] += p[1];
                        a[2] += p[2];
                    }
            }
            for (int r = 0; r < factor && !columnsFirst; ++r) {
                const uint8_t* row = s.row(y0 + oy * factor + r) + static_cast<std::ptrdiff_t>(x0) * bpp;
                Sum* a = acc.data();
                for (int ox = 0; ox < outW; ++ox, a += 3) {
                    uint32_t s0 = 0, s1 = 0, s2 = 0;
                    const uint8_t* p = row + static_cast<std::ptrdiff_t>(ox) * factor * bpp;
                    for (int c = 0; c < factor; ++c, p += bpp) {
                        const T* v = reinterpret_cast<const T*>(p);
                        s0 += v[0];
                        s1 += v[1];
                        s2 += v[2];
                    }
                    a[0] += s0;
                    a[1] += s1;
                    a[2] += s2;
                }
            }
            uint8_t* o = out.ptr<uint8_t>(oy);
            if (!table.empty())
                for (size_t i = 0; i < acc.size(); ++i)
                    o[i] = table[static_cast<size_t>(acc[i])];
            else
                for (size_t i = 0; i < acc.size(); ++i)
                    o[i] = rounded(acc[i]);
        }
    });
}

// The region must lie inside the picture; nothing is checked here. Only whole boxes count: 1000
// columns at factor 3 give 333, and the last column is not read.
cv::Mat reduceRegion(const ImageSource& s, int factor, int x0, int y0, int w, int h)
{
    factor = std::max(1, factor);
    const int outW = w / factor, outH = h / factor;
    if (outW <= 0 || outH <= 0)
        return {};
    cv::Mat out(outH, outW, CV_8UC3);
    // The sum type must hold a full box. At factor 4096 an 8-bit box reaches at most 4278190080,
    // which still fits 32 bits with half the divisor added.
    if (s.layout == PixelLayout::Rgb16)
        reduceRows<uint16_t, uint64_t>(s, factor, x0, y0, outW, outH, out, 8);
    else if (factor <= 4096)
        reduceRows<uint8_t, uint32_t>(s, factor, x0, y0, outW, outH, out, 0);
    else
        reduceRows<uint8_t, uint64_t>(s, factor, x0, y0, outW, outH, out, 0);
    // Done after averaging, so the cost is per output pixel and not per source pixel.
    if (s.adobe())
        adobeToSrgbInPlace(out);
    return out;
}

struct AdobeTables {
    std::array<float, 256> linear{};   // (v / 255) ^ 2.2
    // The extra entry is for exactly 1.0, which has index 4096.
    std::array<uint8_t, 4097> encode{}; // linear 0..1 in 4096 steps to sRGB-encoded bytes
    AdobeTables()
    {
        for (int v = 0; v < 256; ++v)
            linear[static_cast<size_t>(v)] = static_cast<float>(std::pow(v / 255.0, 2.2));
        for (int i = 0; i <= 4096; ++i) {
            const double x = i / 4096.0;
            const double e = x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 0.4166666666666667) - 0.055;
            encode[static_cast<size_t>(i)] = static_cast<uint8_t>(std::lround(std::clamp(e, 0.0, 1.0) * 255));
        }
    }
    uint8_t out(float x) const
    {
        const float t = std::clamp(x, 0.0f, 1.0f) * 4096.0f;
        return encode[static_cast<size_t>(std::lround(t))];
    }
};

const AdobeTables& adobeTables()
{
    static const AdobeTables tables;
    return tables;
}

} // namespace

int reductionFactor(int width, int height, double targetPixels)
{
    const double pixels = static_cast<double>(width) * height;
    // The negated test also sends a NaN target to factor 1.
    if (!(targetPixels > 0) || pixels <= targetPixels)
        return 1;
    // Rounding to the nearest factor can end slightly below the target: 6000 x 4000 for 1000000
    // has a root of about 4.9, so factor 5 leaves 1200 x 800, or 960000 pixels.
    return std::max(1, static_cast<int>(std::lround(std::sqrt(pixels / targetPixels))));
}

cv::Mat reduceToRgb(const ImageSource& source, int factor)
{
    return reduceRegion(source, factor, 0, 0, source.width, source.height);
}

cv::Mat greyCrop(const ImageSource& source, cv::Rect2d region, cv::Size size)
{
    if (!(region.width > 0) || !(region.height > 0) || size.width <= 0 || size.height <= 0)
        return {};
    // Rounded outwards, so pixels the region covers only in part are included, then clamped to the
    // picture.
    const int x0 = std::clamp(static_cast<int>(std::floor(region.x)), 0, source.width);
    const int y0 = std::clamp(static_cast<int>(std::floor(region.y)), 0, source.height);
    const int x1 = std::clamp(static_cast<int>(std::ceil(region.x + region.width)), 0, source.width);
    const int y1 = std::clamp(static_cast<int>(std::ceil(region.y + region.height)), 0, source.height);
    if (x1 <= x0 || y1 <= y0)
        return {};
    // Output pixels per picture pixel.
    const double sx = size.width / region.width, sy = size.height / region.height;
    // Averaging does the whole-number part of the reduction and the resize the rest. The axis that
    // shrinks less decides: 400 x 300 to 100 x 100 needs 4 and 3, so the factor is 3.
    const int factor = std::max(1, static_cast<int>(std::floor(std::min(1 / sx, 1 / sy))));
    cv::Mat rgb = reduceRegion(source, factor, x0, y0, x1 - x0, y1 - y0);
    if (rgb.empty())
        return {};
    cv::Mat grey;
    cv::cvtColor(rgb, grey, cv::COLOR_RGB2GRAY);
    // Where the part inside the picture lands in the output.
    const int ox0 = static_cast<int>(std::lround((x0 - region.x) * sx)), oy0 = static_cast<int>(std::lround((y0 - region.y) * sy));
    // Measured from the pixels really averaged, not from x1, because reduceRegion may have dropped
    // a few at the edge; using x1 would stretch the crop.
    const int ox1 = static_cast<int>(std::lround((x0 + grey.cols * factor - region.x) * sx));
    const int oy1 = static_cast<int>(std::lround((y0 + grey.rows * factor - region.y) * sy));
    cv::Mat out(size, CV_8U, cv::Scalar(128));
    // The placement can start before the output: a region at x = 10.5 with 4 output pixels per
    // picture pixel starts reading at 10, which lands at -2. The resize below uses the uncut size,
    // so cutting does not alter the scale.
    const cv::Rect target = cv::Rect(ox0, oy0, ox1 - ox0, oy1 - oy0) & cv::Rect(0, 0, size.width, size.height);
    if (target.width <= 0 || target.height <= 0)
        return out;
    cv::Mat sized;
    cv::resize(grey, sized, cv::Size(ox1 - ox0, oy1 - oy0), 0, 0, cv::INTER_LINEAR);
    sized(cv::Rect(target.x - ox0, target.y - oy0, target.width, target.height)).copyTo(out(target));
    return out;
}

void adobeToSrgbInPlace(cv::Mat& rgb)
{
    const AdobeTables& t = adobeTables();
    for (int y = 0; y < rgb.rows; ++y) {
        uint8_t* p = rgb.ptr<uint8_t>(y);
        for (int x = 0; x < rgb.cols; ++x, p += 3) {
            // All three are read before the first write, since the result goes into the same
            // bytes. Each row of factors adds up to about 1, which keeps greys grey; pure green
            // gives negative red and blue, which out() clamps to 0.
            const float r = t.linear[p[0]], g = t.linear[p[1]], b = t.linear[p[2]];
            p[0] = t.out(1.3978f * r - 0.3982f * g - 0.0001f * b);
            p[1] = t.out(0.0004f * r + g);
            p[2] = t.out(0.0001f * r - 0.0429f * g + 1.0427f * b);
        }
    }
}

} // namespace tqv
