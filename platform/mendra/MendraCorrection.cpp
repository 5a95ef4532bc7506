#include "platform/mendra/MendraCorrection.h"

#include "platform/mendra/MendraRedEye.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include <QtGlobal>

#include <algorithm>
#include <vector>
#include <cmath>

namespace mendra {

namespace {

constexpr double kLowClip = 0.001;
constexpr double kHighClip = 0.999;
constexpr double kMidLow = 0.32;
constexpr double kMidHigh = 0.66;
constexpr double kGreyShare = 0.04;
constexpr double kCastSpread = 0.2;
constexpr double kFlatDeviation = 0.16;
constexpr double kMaxAnalysedPixels = 1.0e6;

using Histogram = std::array<double, 256>;

// The value below which `share` of the histogram's mass lies, 0 to 1, between bins.
double percentile(const Histogram& h, double share)
{
    double total = 0;
    for (double v : h)
        total += v;
    if (total <= 0)
        return share < 0.5 ? 0.0 : 1.0;
    const double wanted = share * total;
    double sum = 0;
    for (int i = 0; i < 256; ++i) {
        if (sum + h[size_t(i)] >= wanted) {
            const double inside = h[size_t(i)] > 0 ? (wanted - sum) / h[size_t(i)] : 0.0;
            return (i + inside) / 256.0;
        }
        sum += h[size_t(i)];
    }
    return 1.0;
}

double scurve(double x, double amount)
{
    return x - amount * std::sin(2 * M_PI * x) / (2 * M_PI);
}

double toneOf(const CorrectionPlan& plan, int channel, double x)
{
    const size_t c = size_t(channel);
    const double range = std::max(plan.white[c] - plan.black[c], 1e-3);
    x = std::clamp((x - plan.black[c]) / range, 0.0, 1.0);
    x = std::min(1.0, x * plan.gain[c]);
    x = std::pow(x, plan.gamma);
    if (plan.contrast > 0)
        x = scurve(x, plan.contrast);
    return std::clamp(x, 0.0, 1.0);
}

cv::Mat reducedCopy(const cv::Mat& rgb)
{
    const double pixels = double(rgb.cols) * rgb.rows;
    if (pixels <= kMaxAnalysedPixels)
        return rgb;
    const double scale = std::sqrt(kMaxAnalysedPixels / pixels);
    cv::Mat small;
    cv::resize(rgb, small, cv::Size(std::max(1, int(rgb.cols * scale)), std::max(1, int(rgb.rows * scale))), 0, 0,
               cv::INTER_AREA);
    return small;
}

inline double lightness(double r, double g, double b)
{
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

} // namespace

bool CorrectionPlan::isIdentity() const
{
    for (size_t c = 0; c < 3; ++c) {
        if (black[c] != 0 || white[c] != 1 || gain[c] != 1)
            return false;
    }
    return gamma == 1 && contrast == 0 && saturation == 1;
}

CorrectionPlan MendraCorrection::analyse(const cv::Mat& rgb, const CorrectionOptions& options)
{
    CorrectionPlan plan;
    if (rgb.empty() || rgb.depth() != CV_8U || rgb.channels() < 3)
        return plan;
    const double s = std::clamp(options.strength, 0.0, 1.0);
    const cv::Mat small = reducedCopy(rgb);
    const int channels = small.channels();
    const double pixels = double(small.rows) * small.cols;

    std::array<Histogram, 3> histograms {};
    for (int y = 0; y < small.rows; ++y) {
        const uint8_t* p = small.ptr<uint8_t>(y);
        for (int x = 0; x < small.cols; ++x, p += channels) {
            histograms[0][p[0]] += 1;
            histograms[1][p[1]] += 1;
            histograms[2][p[2]] += 1;
        }
    }

    // Levels: one stretch for all channels, so that the colours keep their balance.
    if (options.levels) {
        double lo = 1, hi = 0;
        for (size_t c = 0; c < 3; ++c) {
            lo = std::min(lo, percentile(histograms[c], kLowClip));
            hi = std::max(hi, percentile(histograms[c], kHighClip));
        }
        // An almost flat picture is left alone rather than blown up.
        if (hi - lo >= 0.08) {
            plan.black = { s * lo, s * lo, s * lo };
            plan.white = { 1 - s * (1 - hi), 1 - s * (1 - hi), 1 - s * (1 - hi) };
        }
    }
    const double range = std::max(plan.white[0] - plan.black[0], 1e-3);
    std::array<double, 256> levelled {};
    for (int v = 0; v < 256; ++v)
        levelled[size_t(v)] = std::clamp((v / 255.0 - plan.black[0]) / range, 0.0, 1.0);

    // White balance: under a cast every grey of the picture takes the same chromaticity, so
    // the greys form the sharpest peak of the mid-tones' chromaticities (log R/G, log B/G)
    // near the neutral point; colourful objects spread out. A peak too weak or too far off
    // (gains beyond 0.67 to 1.5) is no cast: a red flower stays red.
    if (options.whiteBalance) {
        constexpr int kBins = 41;            // -0.41 .. +0.41 in steps of 0.02
        constexpr double kStep = 0.02;
        std::vector<double> chroma(size_t(kBins * kBins), 0.0);
        double candidates = 0;
        // Noise scatters the chromaticities of dark pixels; a light blur gathers them again.
        cv::Mat smooth;
        cv::GaussianBlur(small, smooth, cv::Size(0, 0), 1.5);
        for (int y = 0; y < smooth.rows; ++y) {
            const uint8_t* p = smooth.ptr<uint8_t>(y);
            for (int x = 0; x < smooth.cols; ++x, p += channels) {
                const double r = levelled[p[0]], g = levelled[p[1]], b = levelled[p[2]];
                const double l = lightness(r, g, b);
                if (l < 0.1 || l > 0.95 || std::max({ r, g, b }) >= 0.995 || std::min({ r, g, b }) < 0.02)
                    continue;
                candidates += 1;
                const int u = int(std::lround(std::log(r / g) / kStep)) + kBins / 2;
                const int v = int(std::lround(std::log(b / g) / kStep)) + kBins / 2;
                if (u < 0 || v < 0 || u >= kBins || v >= kBins)
                    continue;
                chroma[size_t(u * kBins + v)] += 1;
            }
        }
        // The densest 3 x 3 neighbourhood, casts near neutral being likelier than far ones:
        // a scene of autumn leaves has a strong peak too, but far from grey.
        double best = 0, bestScore = 0;
        int bestU = kBins / 2, bestV = kBins / 2;
        for (int u = 1; u < kBins - 1; ++u) {
            for (int v = 1; v < kBins - 1; ++v) {
                double sum = 0;
                for (int du = -1; du <= 1; ++du) {
                    for (int dv = -1; dv <= 1; ++dv)
                        sum += chroma[size_t((u + du) * kBins + v + dv)];
                }
                const double du = (u - kBins / 2) * kStep, dv = (v - kBins / 2) * kStep;
                const double score = sum * std::exp(-(du * du + dv * dv) / (2 * kCastSpread * kCastSpread));
                if (score > bestScore) {
                    bestScore = score;
                    best = sum;
                    bestU = u;
                    bestV = v;
                }
            }
        }
        if (candidates > 0 && best >= kGreyShare * candidates) {
            // The peak's centre of mass, between bins.
            double su = 0, sv = 0, n = 0;
            for (int du = -1; du <= 1; ++du) {
                for (int dv = -1; dv <= 1; ++dv) {
                    const double w = chroma[size_t((bestU + du) * kBins + bestV + dv)];
                    su += w * (bestU + du - kBins / 2) * kStep;
                    sv += w * (bestV + dv - kBins / 2) * kStep;
                    n += w;
                }
            }
            const double gainR = std::exp(-su / n), gainB = std::exp(-sv / n);
            // The gains keep the lightness of grey.
            const double norm = 0.2126 * gainR + 0.7152 + 0.0722 * gainB;
            plan.gain = { std::pow(gainR / norm, s), std::pow(1.0 / norm, s), std::pow(gainB / norm, s) };
        }
    }

    if (options.levels || options.contrast) {
        double sum = 0, sumSquares = 0;
        for (int y = 0; y < small.rows; ++y) {
            const uint8_t* p = small.ptr<uint8_t>(y);
            for (int x = 0; x < small.cols; ++x, p += channels) {
                const double l = lightness(std::min(1.0, levelled[p[0]] * plan.gain[0]),
                                           std::min(1.0, levelled[p[1]] * plan.gain[1]),
                                           std::min(1.0, levelled[p[2]] * plan.gain[2]));
                sum += l;
                sumSquares += l * l;
            }
        }
        const double mean = std::clamp(sum / pixels, 0.02, 0.98);
        if (options.levels) {
            // Brightness: a mean outside the usual band is brought to its nearer edge.
            const double target = std::clamp(mean, kMidLow, kMidHigh);
            double gamma = std::log(target) / std::log(mean);
            if (options.nightScene)
                gamma = std::max(1.0, gamma);
            plan.gamma = std::pow(std::clamp(gamma, 0.55, 1.8), s);
        }
        if (options.contrast) {
            const double deviation = std::sqrt(std::max(0.0, sumSquares / pixels - mean * mean));
            if (deviation < kFlatDeviation)
                plan.contrast = s * std::min(0.35, (kFlatDeviation - deviation) * 2.5);
        }
    }
    if (options.vivid)
        plan.saturation = 1 + 0.25 * s;
    return plan;
}

std::array<uint8_t, 256> MendraCorrection::toneTable(const CorrectionPlan& plan, int channel)
{
    std::array<uint8_t, 256> table {};
    for (int v = 0; v < 256; ++v)
        table[size_t(v)] = uint8_t(std::lround(toneOf(plan, channel, v / 255.0) * 255.0));
    return table;
}

void MendraCorrection::apply(const CorrectionPlan& plan, cv::Mat& rgb)
{
    if (rgb.empty() || rgb.depth() != CV_8U || rgb.channels() < 3 || plan.isIdentity())
        return;
    const std::array<uint8_t, 256> tables[3] = { toneTable(plan, 0), toneTable(plan, 1), toneTable(plan, 2) };
    const int channels = rgb.channels();
    // Saturation in fixed point: out = Y + s (c - Y), Y with integer weights summing to 1024.
    const int sat = int(std::lround(plan.saturation * 1024));
    const bool saturate = sat != 1024;
    cv::parallel_for_(cv::Range(0, rgb.rows), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            uint8_t* p = rgb.ptr<uint8_t>(y);
            for (int x = 0; x < rgb.cols; ++x, p += channels) {
                int r = tables[0][p[0]], g = tables[1][p[1]], b = tables[2][p[2]];
                if (saturate) {
                    const int l = (218 * r + 732 * g + 74 * b) >> 10;
                    r = l + (((r - l) * sat) >> 10);
                    g = l + (((g - l) * sat) >> 10);
                    b = l + (((b - l) * sat) >> 10);
                    r = std::clamp(r, 0, 255);
                    g = std::clamp(g, 0, 255);
                    b = std::clamp(b, 0, 255);
                }
                p[0] = uint8_t(r);
                p[1] = uint8_t(g);
                p[2] = uint8_t(b);
            }
        }
    });
}

void MendraCorrection::reduceNoise(cv::Mat& rgb)
{
    if (rgb.empty() || rgb.depth() != CV_8U || rgb.channels() < 3)
        return;
    cv::Mat bgr;
    cv::cvtColor(rgb, bgr, rgb.channels() == 4 ? cv::COLOR_RGBA2BGR : cv::COLOR_RGB2BGR);
    cv::Mat denoised;
    cv::fastNlMeansDenoisingColored(bgr, denoised, 5, 5, 5, 15);
    cv::Mat back;
    cv::cvtColor(denoised, back, cv::COLOR_BGR2RGB);
    if (rgb.channels() == 3) {
        back.copyTo(rgb);
        return;
    }
    // Alpha stays as it was.
    const int from[] = { 0, 0, 1, 1, 2, 2 };
    cv::mixChannels(&back, 1, &rgb, 1, from, 3);
}

void MendraCorrection::correct(cv::Mat& rgb, const CorrectionOptions& options)
{
    if (options.noise)
        reduceNoise(rgb);
    apply(analyse(rgb, options), rgb);
    if (options.redEye)
        MendraRedEye::remove(rgb);
}

} // namespace mendra
