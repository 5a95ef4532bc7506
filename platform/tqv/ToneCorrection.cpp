/*
 * Measures a picture's tones, turns the figures into a correction plan and applies that plan to
 * 16-bit or 8-bit pixels. The measuring step reduces an RGB picture and its face outlines to
 * averages, percentiles and shares between 0 and 1, from which the planning step picks gains,
 * levels, gamma, contrast, shadow lift and saturation. Both apply functions return at once for a
 * neutral plan; otherwise they sample the plan's curves into read-only tables and push every pixel
 * through the same integer arithmetic. The order of steps is fixed: channel gain and curve first,
 * then shadow lift, then saturation.
 */
#include "platform/tqv/ToneCorrection.h"

#include "platform/tqv/CallingThread.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace tqv {

namespace {

constexpr double kWr = 0.2126, kWg = 0.7152, kWb = 0.0722;
constexpr int kTop16 = 65280; // the working image's white

// Fixed-point weights of the luminance of 16-bit values (sum 65536).
constexpr uint32_t kFr = 13933, kFg = 46871, kFb = 4732;

// Walks up the histogram until the running count reaches the share q and answers with that bin's
// centre, so bin 100 gives 100.5 / 255, about 0.394.
double percentile(const std::array<double, 256>& hist, double total, double q)
{
    double run = 0;
    for (int i = 0; i < 256; ++i) {
        run += hist[static_cast<size_t>(i)];
        if (run >= q * total)
            return (i + 0.5) / 255.0;
    }
    return 1;
}

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// A plan sampled at 4096 levels, one for every 16 steps of a 16-bit value, so that no power or
// root is computed per pixel. White, 65280, falls in entry 4080; the entries above it serve values
// beyond white.
struct Tables {
    std::array<uint16_t, 4096> channel[3];
    std::array<uint32_t, 4096> gain; // 12-bit fixed point
    bool lift = false;
    bool saturate = false;
    int32_t saturation = 4096;       // 12-bit fixed point

    explicit Tables(const CorrectionPlan& plan)
    {
        const double gains[3] = {plan.gainR, plan.gainG, plan.gainB};
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < 4096; ++i) {
                // The +8 samples the middle of the 16-value bucket. The white-balance gain is
                // applied before the curve, so levels, gamma and contrast act on balanced values.
                const double v = clamp01((i * 16 + 8) / double(kTop16) * gains[c]);
                channel[c][static_cast<size_t>(i)] = static_cast<uint16_t>(std::lround(ToneCorrection::channelCurve(plan, v) * kTop16));
            }
        lift = plan.shadowLift > 0;
        for (int i = 0; i < 4096; ++i) {
            const double y = (i * 16 + 8) / double(kTop16);
            gain[static_cast<size_t>(i)] = static_cast<uint32_t>(std::lround(ToneCorrection::lumaGain(plan, std::min(1.0, y)) * 4096));
        }
        saturate = std::fabs(plan.saturation - 1) > 1e-6;
        saturation = static_cast<int32_t>(std::lround(plan.saturation * 4096));
    }

    // One pixel of 16-bit values 0..65280 in and out.
    inline void pixel(uint32_t& r, uint32_t& g, uint32_t& b) const
    {
        r = channel[0][std::min<uint32_t>(r >> 4, 4095)];
        g = channel[1][std::min<uint32_t>(g >> 4, 4095)];
        b = channel[2][std::min<uint32_t>(b >> 4, 4095)];
        if (lift || saturate) {
            // The weights sum to 65536 and the table outputs stop at 65280, so the sum is at most
            // 4,278,190,080 and still fits in 32 unsigned bits.
            const uint32_t y = (kFr * r + kFg * g + kFb * b) >> 16;
            if (lift) {
                // One gain for all three channels brightens the pixel while keeping their ratios,
                // until one of them reaches white. lumaGain stops at 4, that is 16384 here, so the
                // product stays within 32 bits.
                const uint32_t k = gain[std::min<uint32_t>(y >> 4, 4095)];
                r = std::min<uint32_t>(kTop16, (r * k) >> 12);
                g = std::min<uint32_t>(kTop16, (g * k) >> 12);
                b = std::min<uint32_t>(kTop16, (b * k) >> 12);
            }
            if (saturate) {
                // Luminance is taken again because the lift may have changed the channels. Each
                // channel then moves away from it: with saturation 4588 (1.12), a value of 40000
                // over a luminance of 30000 becomes 41201.
                const int32_t ly = static_cast<int32_t>((kFr * r + kFg * g + kFb * b) >> 16);
                auto sat = [&](uint32_t v) {
                    const int32_t out = ly + ((static_cast<int32_t>(v) - ly) * saturation) / 4096;
                    return static_cast<uint32_t>(std::clamp(out, 0, kTop16));
                };
                r = sat(r);
                g = sat(g);
                b = sat(b);
            }
        }
    }
};

} // namespace

// The comparisons are exact, so even a tiny deviation makes the pixels run through the tables.
// backlightScore is left out because it only steers planning and changes no pixel itself.
bool CorrectionPlan::isIdentity() const
{
    return gainR == 1 && gainG == 1 && gainB == 1 && black == 0 && white == 1 && gamma == 1 && contrast == 0
        && shadowLift == 0 && saturation == 1;
}

// Gathers all sums in one pass over the pixels. An empty picture or one that is not three 8-bit
// channels gives back the untouched default statistics. Face outlines are in the pixel coordinates
// of this same picture.
ToneStatistics ToneCorrection::measure(const cv::Mat& rgb, const std::vector<std::vector<cv::Point2f>>& faces)
{
    ToneStatistics s;
    if (rgb.empty() || rgb.type() != CV_8UC3)
        return s;
    // Faces are painted into a mask, so pixels where outlines overlap count once; an outline with
    // fewer than three corners is skipped.
    cv::Mat faceMask;
    if (!faces.empty()) {
        faceMask = cv::Mat::zeros(rgb.size(), CV_8U);
        for (const auto& q : faces) {
            std::vector<cv::Point> corners;
            for (const auto& p : q)
                corners.emplace_back(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
            if (corners.size() >= 3)
                cv::fillConvexPoly(faceMask, corners, cv::Scalar(255));
        }
    }
    std::array<double, 256> hist{};
    double sumY = 0, sumY2 = 0, sumR = 0, sumG = 0, sumB = 0, sumSat = 0;
    double gR = 0, gG = 0, gB = 0, gN = 0, faceY = 0, faceN = 0;
    double centreY = 0, centreN = 0, borderY = 0, borderN = 0, dark = 0, bright = 0;
    // The centre is the middle half of the columns and the middle three fifths of the rows:
    // columns 25 to 74 and rows 20 to 79 of a 100 x 100 picture. Everything else is border.
    const int cx0 = rgb.cols / 4, cx1 = rgb.cols - rgb.cols / 4, cy0 = rgb.rows / 5, cy1 = rgb.rows - rgb.rows / 5;
    for (int y = 0; y < rgb.rows; ++y) {
        const uint8_t* p = rgb.ptr<uint8_t>(y);
        const uint8_t* m = faceMask.empty() ? nullptr : faceMask.ptr<uint8_t>(y);
        const bool centreRow = y >= cy0 && y < cy1;
        for (int x = 0; x < rgb.cols; ++x, p += 3) {
            const double r = p[0] / 255.0, g = p[1] / 255.0, b = p[2] / 255.0;
            const double l = kWr * r + kWg * g + kWb * b;
            hist[static_cast<size_t>(std::min(255, static_cast<int>(l * 255 + 0.5)))] += 1;
            sumY += l;
            sumY2 += l * l;
            sumR += r;
            sumG += g;
            sumB += b;
            const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
            const double sat = mx > 0 ? (mx - mn) / mx : 0;
            sumSat += sat;
            // Only mid-tone pixels of low saturation are likely to show the light's colour rather
            // than an object's, so they feed the grey averages.
            if (l > 0.15 && l < 0.85 && sat < 0.35) {
                gR += r;
                gG += g;
                gB += b;
                gN += 1;
            }
            if (m && m[x]) {
                faceY += l;
                faceN += 1;
            }
            if (centreRow && x >= cx0 && x < cx1) {
                centreY += l;
                centreN += 1;
            } else {
                borderY += l;
                borderN += 1;
            }
            dark += l < 0.25;
            bright += l > 0.6;
        }
    }
    const double n = static_cast<double>(rgb.total());
    s.meanLuma = sumY / n;
    // Rounding can push the variance of a uniform picture just below zero, and its square root
    // would then be NaN.
    s.lumaDeviation = std::sqrt(std::max(0.0, sumY2 / n - s.meanLuma * s.meanLuma));
    s.p01 = percentile(hist, n, 0.01);
    s.p05 = percentile(hist, n, 0.05);
    s.p50 = percentile(hist, n, 0.50);
    s.p95 = percentile(hist, n, 0.95);
    s.p99 = percentile(hist, n, 0.99);
    s.meanR = sumR / n;
    s.meanG = sumG / n;
    s.meanB = sumB / n;
    // With fewer than 2 percent of such pixels the grey averages would rest on too little, so the
    // plain means stand in for them.
    if (gN >= 0.02 * n) {
        s.greyR = gR / gN;
        s.greyG = gG / gN;
        s.greyB = gB / gN;
    } else {
        s.greyR = s.meanR;
        s.greyG = s.meanG;
        s.greyB = s.meanB;
    }
    s.meanSaturation = sumSat / n;
    // -1 marks that no face pixel was measured; plan() tests for it before using the face clue.
    s.faceLuma = faceN > 0 ? faceY / faceN : -1;
    s.centreLuma = centreN > 0 ? centreY / centreN : s.meanLuma;
    s.borderLuma = borderN > 0 ? borderY / borderN : s.meanLuma;
    s.darkShare = dark / n;
    s.brightShare = bright / n;
    s.histogram.assign(32, 0.0);
    // Each of the 32 output bins adds up 8 fine ones as shares of the picture, so together they
    // sum to 1.
    for (int i = 0; i < 256; ++i)
        s.histogram[static_cast<size_t>(i / 8)] += hist[static_cast<size_t>(i)] / n;
    return s;
}

// Decides each correction from the statistics alone; no pixel is read. Steps too small to matter
// are dropped instead of stored, which lets isIdentity() recognise a picture that needs nothing.
CorrectionPlan ToneCorrection::plan(const ToneStatistics& st, const CorrectionRequest& rq)
{
    CorrectionPlan p;
    const double s = std::clamp(rq.strength, 0.0, 1.0);

    // Backlight first: it also tells the brightness step how much is left to do.
    if (rq.backlight > 0) {
        double score = 0;
        if (st.faceLuma >= 0) {
            const double deficit = clamp01((st.meanLuma - st.faceLuma) / std::max(st.meanLuma, 0.05));
            const double darkFace = clamp01((0.45 - st.faceLuma) / 0.25);
            // The face must be both darker than the picture and dark in itself. Mean 0.5 and face
            // 0.3 give a deficit of 0.4 and a darkness of 0.6, so the score is 0.64 x 0.6 = 0.384.
            score = clamp01(1.6 * deficit) * darkFace;
        }
        const double centreDeficit = clamp01((st.borderLuma - st.centreLuma) / std::max(st.borderLuma, 0.05));
        // A dark centre counts only when the picture also has many dark and many bright pixels, as
        // a backlit scene does. The stronger of the two clues wins.
        const double twoPeaks = std::min(st.darkShare / 0.3, 1.0) * std::min(st.brightShare / 0.15, 1.0);
        score = std::max(score, clamp01(2 * centreDeficit) * twoPeaks);
        p.backlightScore = score;
        double lift = score * (rq.backlight >= 2 ? 1.0 : 0.75);
        if (rq.flashFired)
            lift *= 0.5;
        if (rq.nightScene)
            lift *= 0.5;
        if (rq.highIso)
            lift *= 0.7;
        p.shadowLift = lift * s;
        if (p.shadowLift < 0.02)
            p.shadowLift = 0;
    }

    if (rq.correct && s > 0) {
        if (rq.whiteBalance) {
            // Grey world, half from every pixel and half from the mid-tone, low-saturation
            // ones (in the log domain); a cast of a couple of percent is the scene's own and
            // is left alone, and no channel moves by more than a quarter.
            const double all = (st.meanR + st.meanG + st.meanB) / 3;
            const double grey = (st.greyR + st.greyG + st.greyB) / 3;
            if (all > 0.02 && grey > 0.02 && st.meanR > 0 && st.meanG > 0 && st.meanB > 0 && st.greyR > 0 && st.greyG > 0 && st.greyB > 0) {
                auto gain = [&](double m, double g) {
                    // The root of the product is the geometric mean of the two grey-world gains.
                    // At full strength a raw gain of 1.1 has a logarithm of 0.095; less the 0.015
                    // left alone and times 0.9, it gives about 1.075.
                    const double raw = std::clamp(std::sqrt(all / m * grey / g), 0.8, 1.25);
                    const double l = std::log(raw);
                    const double beyond = std::max(0.0, std::fabs(l) - 0.015);
                    return std::exp(0.9 * s * std::copysign(beyond, l));
                };
                const double r = gain(st.meanR, st.greyR), g = gain(st.meanG, st.greyG), b = gain(st.meanB, st.greyB);
                if (std::max({std::fabs(r - 1), std::fabs(g - 1), std::fabs(b - 1)}) >= 0.005) {
                    p.gainR = r;
                    p.gainG = g;
                    p.gainB = b;
                }
            }
        }
        // Levels: part of the way to the 1st and 99th percentiles, never stretching more
        // than twice.
        double black = 0.6 * s * std::min(std::max(0.0, st.p01 - 0.01), 0.10);
        double white = 1 - 0.8 * s * (1 - std::max(st.p99, 0.4));
        // At full strength, p01 = 0.15 and p99 = 0.4 give 0.06 and 0.52, only 0.46 apart, so the
        // pair becomes 0.04 and 0.54 around the same middle.
        if (white - black < 0.5) {
            const double mid = (white + black) / 2;
            black = std::max(0.0, mid - 0.25);
            white = std::min(1.0, mid + 0.25);
        }
        if (black > 0.004 || white < 0.996) {
            p.black = black;
            p.white = white;
        }
        const double range = p.white - p.black;
        // Brightness: a median between 0.33 and 0.6 is the picture's own key; outside it
        // the median moves most of the way to the nearer bound.
        const double median = clamp01((st.p50 - p.black) / range);
        // The outer bounds keep the logarithms usable: a median of 0 has none, and a median of 1
        // would divide by zero.
        if (median > 0.01 && median < 0.99 && (median < 0.33 || median > 0.6)) {
            const double target = median < 0.33 ? 0.33 : 0.6;
            double gamma = std::clamp(std::log(target) / std::log(median), 0.55, 1.6);
            if (rq.nightScene)
                gamma = std::max(gamma, 0.85);
            // Softens the exponent, and up to half of it again for a backlit picture, whose
            // shadows are lifted separately. At full strength without backlight, a median of 0.2
            // gives 0.689, softened to 0.751, which brings it to about 0.30.
            gamma = 1 + (gamma - 1) * 0.8 * s * (1 - 0.5 * p.backlightScore);
            if (std::fabs(gamma - 1) >= 0.02)
                p.gamma = gamma;
        }
        // Contrast for flat pictures.
        const double deviation = st.lumaDeviation / range;
        if (deviation < 0.2) {
            double c = std::min(0.3, (0.2 - deviation) * 2.5) * s;
            if (rq.highIso)
                c *= 0.6;
            if (c >= 0.02)
                p.contrast = c;
        }
    }
    // Stands outside the correction branch, so vivid works with automatic correction off; strength
    // still scales it.
    if (rq.vivid)
        p.saturation = 1 + 0.12 * s;
    return p;
}

double ToneCorrection::channelCurve(const CorrectionPlan& p, double v)
{
    double x = clamp01((v - p.black) / std::max(1e-6, p.white - p.black));
    if (p.gamma != 1)
        x = std::pow(x, p.gamma);
    // The added term is zero at 0, 0.5 and 1, so black, middle and white stay put while darker
    // tones sink and lighter ones rise: with contrast 0.2, 0.25 becomes 0.2125. Up to the 0.3 that
    // plan() allows, the curve keeps rising and no tones swap order.
    if (p.contrast != 0)
        x = clamp01(x + p.contrast * 4 * (x - 0.5) * x * (1 - x));
    return x;
}

double ToneCorrection::lumaGain(const CorrectionPlan& p, double y)
{
    if (p.shadowLift <= 0 || y <= 1e-4)
        return 1;
    // Moves y towards its square root, fading out towards white. With a lift of 0.5, y = 0.25
    // becomes 0.34375, a gain of 1.375. The caller keeps y at or below 1.
    const double lifted = y + p.shadowLift * (std::sqrt(y) - y) * (1 - y);
    return std::min(4.0, lifted / y);
}

// Works in place. The stride is in bytes, not elements, and may be negative; only the first three
// values of a pixel are written, so a fourth one survives.
void ToneCorrection::apply16(const CorrectionPlan& plan, uint16_t* firstRow, int width, int height, std::ptrdiff_t stride,
                             int bytesPerPixel)
{
    if (plan.isIdentity())
        return;
    const Tables t(plan);
    uint8_t* base = reinterpret_cast<uint8_t*>(firstRow);
    // The tables are read-only and no row depends on another, so row ranges can run in any order
    // or at once.
    forRange(cv::Range(0, height), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            uint8_t* row = base + static_cast<std::ptrdiff_t>(y) * stride;
            for (int x = 0; x < width; ++x) {
                uint16_t* v = reinterpret_cast<uint16_t*>(row + static_cast<std::ptrdiff_t>(x) * bytesPerPixel);
                uint32_t r = v[0], g = v[1], b = v[2];
                t.pixel(r, g, b);
                v[0] = static_cast<uint16_t>(r);
                v[1] = static_cast<uint16_t>(g);
                v[2] = static_cast<uint16_t>(b);
            }
        }
    });
}

void ToneCorrection::apply8(const CorrectionPlan& plan, uint8_t* firstRow, int width, int height, std::ptrdiff_t stride,
                            int bytesPerPixel)
{
    if (plan.isIdentity())
        return;
    const Tables t(plan);
    forRange(cv::Range(0, height), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            uint8_t* p = firstRow + static_cast<std::ptrdiff_t>(y) * stride;
            for (int x = 0; x < width; ++x, p += bytesPerPixel) {
                // Times 256, a byte of 255 becomes 65280, the tables' white, so bytes follow the
                // same path as 16-bit values. Adding 128 before the shift back rounds to the
                // nearest byte.
                uint32_t r = p[0] * 256u, g = p[1] * 256u, b = p[2] * 256u;
                t.pixel(r, g, b);
                p[0] = static_cast<uint8_t>(std::min<uint32_t>(255, (r + 128) >> 8));
                p[1] = static_cast<uint8_t>(std::min<uint32_t>(255, (g + 128) >> 8));
                p[2] = static_cast<uint8_t>(std::min<uint32_t>(255, (b + 128) >> 8));
            }
        }
    });
}

} // namespace tqv
