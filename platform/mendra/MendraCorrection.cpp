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
constexpr double kBlackHeadroom = 0.085;   // a darkest tone above this is a lifted black
constexpr double kMaxLiftedBlack = 0.4;    // ... and above this haze, fog or a high key
constexpr double kDullWhite = 0.9;         // a brightest tone below this is a dull white
constexpr double kPrintMean = 0.4;         // a faded print keeps its mean near the middle; dusk is darker
constexpr double kWhiteHeadroom = 0.75;    // ... and below this (the top quarter empty) too little light
constexpr double kCoolScene = -14;         // b* of the mean colour below this: the blue light of dusk
constexpr double kLitMean = 0.5;           // a stretch of the white may lift the mean lightness to this
constexpr double kDarkScene = 0.3;         // a mean lightness below this is dusk or night
constexpr double kMinGain = 0.6, kMaxGain = 1.7;
constexpr double kNoCast = 0.08;           // log gains this close to 0 are no cast
constexpr double kRuleSpread = 0.25;       // how far the three light rules may differ
constexpr double kKeptColour = 0.95;       // a correction may wash out at most this much colour
constexpr double kNeutralShare = 0.2;      // lit pixels the correction must make grey beyond those grey already
constexpr double kMidHigh = 0.6;
constexpr double kOverexposedShare = 0.02; // burnt share of an over-exposed picture
constexpr double kFlatRange = 0.75;
constexpr double kFlatDeviation = 0.16;
constexpr double kMaxAnalysedPixels = 1.0e6;
constexpr double kMaxEdgePixels = 2.5e5;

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

// The colour of the light by three rules that fail in different scenes: the mean of the
// scene (grey world), its brightest tones (white patch) and the mean of its edges (grey edge),
// each in linear light over a reduced copy, burnt pixels left out. As log gains that make the
// light grey (red, blue against green); `agree` tells whether the three point the same way.
std::array<double, 2> lightGains(const cv::Mat& small, const std::array<std::array<double, 256>, 3>& levelled, bool* agree)
{
    cv::Mat source = small;
    const double pixels = double(small.rows) * small.cols;
    if (pixels > kMaxEdgePixels) {
        const double scale = std::sqrt(kMaxEdgePixels / pixels);
        cv::resize(small, source, cv::Size(std::max(1, int(small.cols * scale)), std::max(1, int(small.rows * scale))), 0, 0,
                   cv::INTER_AREA);
    }
    std::array<std::array<float, 256>, 3> linear {};
    for (size_t c = 0; c < 3; ++c) {
        for (int v = 0; v < 256; ++v) {
            const double x = levelled[c][size_t(v)];
            linear[c][size_t(v)] = float(x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4));
        }
    }
    const int channels = source.channels();
    std::vector<cv::Mat> planes(3);
    for (int c = 0; c < 3; ++c)
        planes[size_t(c)].create(source.rows, source.cols, CV_32F);
    cv::Mat burnt(source.rows, source.cols, CV_8U);
    std::array<double, 3> world {};
    std::array<std::vector<float>, 3> values;
    double counted = 0;
    for (int y = 0; y < source.rows; ++y) {
        const uint8_t* p = source.ptr<uint8_t>(y);
        for (int x = 0; x < source.cols; ++x, p += channels) {
            const bool isBurnt = std::max({ p[0], p[1], p[2] }) >= 250;
            burnt.at<uint8_t>(y, x) = isBurnt ? 1 : 0;
            for (int c = 0; c < 3; ++c) {
                const float v = linear[size_t(c)][p[c]];
                planes[size_t(c)].at<float>(y, x) = v;
                if (!isBurnt) {
                    world[size_t(c)] += v;
                    values[size_t(c)].push_back(v);
                }
            }
            counted += isBurnt ? 0 : 1;
        }
    }
    std::array<double, 3> patch {}, edge {};
    for (int c = 0; c < 3; ++c) {
        std::vector<float>& v = values[size_t(c)];
        if (!v.empty()) {
            const auto at = v.begin() + qsizetype(double(v.size() - 1) * 0.99);
            std::nth_element(v.begin(), at, v.end());
            patch[size_t(c)] = *at;
        }
        cv::Mat smooth, dx, dy;
        cv::GaussianBlur(planes[size_t(c)], smooth, cv::Size(0, 0), 1.0);
        cv::Sobel(smooth, dx, CV_32F, 1, 0);
        cv::Sobel(smooth, dy, CV_32F, 0, 1);
        for (int y = 1; y < source.rows - 1; ++y) {
            for (int x = 1; x < source.cols - 1; ++x) {
                if (!burnt.at<uint8_t>(y, x))
                    edge[size_t(c)] += std::hypot(dx.at<float>(y, x), dy.at<float>(y, x));
            }
        }
    }
    *agree = false;
    if (counted < 1)
        return { 0, 0 };
    std::array<std::array<double, 2>, 3> estimates {};
    const std::array<double, 3>* rules[3] = { &world, &patch, &edge };
    for (int r = 0; r < 3; ++r) {
        const std::array<double, 3>& e = *rules[r];
        if (e[0] <= 0 || e[1] <= 0 || e[2] <= 0)
            return { 0, 0 };
        estimates[size_t(r)] = { std::log(e[1] / e[0]), std::log(e[1] / e[2]) };
    }
    std::array<double, 2> result {};
    bool same = true;
    for (size_t k = 0; k < 2; ++k) {
        double lo = 1e9, hi = -1e9, sum = 0;
        for (const auto& e : estimates) {
            lo = std::min(lo, e[k]);
            hi = std::max(hi, e[k]);
            sum += e[k];
        }
        result[k] = sum / 3;
        // One rule alone is no evidence: the three must say much the same.
        if (hi - lo > kRuleSpread)
            same = false;
    }
    *agree = same;
    return result;
}

// The b* (CIELAB) of the picture's mean colour in linear light: strongly negative under the
// blue light of dusk.
double coolness(const std::array<Histogram, 3>& histograms)
{
    std::array<double, 3> mean {};
    double n = 0;
    for (int v = 0; v < 256; ++v)
        n += histograms[1][size_t(v)];
    if (n <= 0)
        return 0;
    for (size_t c = 0; c < 3; ++c) {
        for (int v = 0; v < 256; ++v) {
            const double x = v / 255.0;
            mean[c] += histograms[c][size_t(v)] * (x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4));
        }
        mean[c] /= n;
    }
    const double Y = 0.2126729 * mean[0] + 0.7151522 * mean[1] + 0.0721750 * mean[2];
    const double Z = 0.0193339 * mean[0] + 0.1191920 * mean[1] + 0.9503041 * mean[2];
    const auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116; };
    return 200.0 * (f(Y) - f(Z / 1.08883));
}

// The share of the lit pixels that are grey with the gains: a cast shows in tinted whites and
// greys that its removal makes grey, where a scene of one colour (a green leaf) has none and a
// scene with true greys in it (a chart) would lose them.
double neutralShare(const cv::Mat& small, const std::array<std::array<double, 256>, 3>& levelled, const std::array<double, 3>& gains)
{
    const int channels = small.channels();
    double lit = 0, neutral = 0;
    for (int y = 0; y < small.rows; y += 2) {
        const uint8_t* p = small.ptr<uint8_t>(y);
        for (int x = 0; x < small.cols; x += 2, p += 2 * channels) {
            const double r = std::min(1.0, levelled[0][p[0]] * gains[0]), g = std::min(1.0, levelled[1][p[1]] * gains[1]),
                         b = std::min(1.0, levelled[2][p[2]] * gains[2]);
            if (lightness(r, g, b) < 0.15)
                continue;
            lit += 1;
            if (std::max(std::abs(r - g), std::abs(b - g)) < 0.05)
                neutral += 1;
        }
    }
    return lit > 0 ? neutral / lit : 0.0;
}

// How colourful the levelled picture is with gains on its channels (the spread part of Hasler and
// Süsstrunk's measure).
double colourfulness(const cv::Mat& small, const std::array<std::array<double, 256>, 3>& levelled, const std::array<double, 3>& gains)
{
    const int channels = small.channels();
    double n = 0, sRg = 0, sYb = 0, sRg2 = 0, sYb2 = 0;
    for (int y = 0; y < small.rows; y += 2) {
        const uint8_t* p = small.ptr<uint8_t>(y);
        for (int x = 0; x < small.cols; x += 2, p += 2 * channels) {
            const double r = std::min(1.0, levelled[0][p[0]] * gains[0]), g = std::min(1.0, levelled[1][p[1]] * gains[1]),
                         b = std::min(1.0, levelled[2][p[2]] * gains[2]);
            const double rg = r - g, yb = 0.5 * (r + g) - b;
            sRg += rg;
            sYb += yb;
            sRg2 += rg * rg;
            sYb2 += yb * yb;
            n += 1;
        }
    }
    if (n == 0)
        return 0;
    // The spread of the colours only: a cast moves their mean, which its removal takes back.
    const double mRg = sRg / n, mYb = sYb / n;
    return std::hypot(std::sqrt(std::max(0.0, sRg2 / n - mRg * mRg)), std::sqrt(std::max(0.0, sYb2 / n - mYb * mYb)));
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

    // Levels: one stretch for all channels, so that the colours keep their balance, and only
    // of an end that is really missing (a lifted black, a dull white): a photo whose tones
    // already reach both ends is left as it was taken, fog and night included.
    double range = 1;
    if (options.levels) {
        double lo = 1, hi = 0, mean = 0;
        for (size_t c = 0; c < 3; ++c) {
            lo = std::min(lo, percentile(histograms[c], kLowClip));
            hi = std::max(hi, percentile(histograms[c], kHighClip));
        }
        for (int v = 0; v < 256; ++v)
            mean += v / 255.0 * (0.2126 * histograms[0][size_t(v)] + 0.7152 * histograms[1][size_t(v)] + 0.0722 * histograms[2][size_t(v)]);
        mean /= pixels;
        // A lifted black under a dull white is a faded or flat print. A black lifted further,
        // under bright whites, is haze, fog or a high key, and a dark one is dusk: they stay. One stretch serves all
        // channels: a channel's own ends are the scene's colours as much as the print's.
        const bool squeezed = lo > kBlackHeadroom && lo < kMaxLiftedBlack && hi < kDullWhite && mean >= kPrintMean;
        if (squeezed && hi - lo >= 0.08) {
            plan.black = { s * lo, s * lo, s * lo };
            plan.white = { 1 - s * (1 - hi), 1 - s * (1 - hi), 1 - s * (1 - hi) };
            range = hi - lo;
        } else if (hi < kWhiteHeadroom && coolness(histograms) > kCoolScene) {
            // An empty top quarter over dark tones is too little light; over mid-tones it is the
            // soft light of fog or an overcast day, and under blue light it is dusk: both stay.
            const double white = std::max(hi, mean / kLitMean);
            if (white < 1) {
                plan.white = { 1 - s * (1 - white), 1 - s * (1 - white), 1 - s * (1 - white) };
                range = white;
            }
        }
    }
    // The levelled value of each channel's samples, for the measures below.
    std::array<std::array<double, 256>, 3> levelled {};
    for (size_t c = 0; c < 3; ++c) {
        const double r = std::max(plan.white[c] - plan.black[c], 1e-3);
        for (int v = 0; v < 256; ++v)
            levelled[c][size_t(v)] = std::clamp((v / 255.0 - plan.black[c]) / r, 0.0, 1.0);
    }

    double mean = 0;
    for (int v = 0; v < 256; ++v)
        mean += 0.2126 * levelled[0][size_t(v)] * histograms[0][size_t(v)] + 0.7152 * levelled[1][size_t(v)] * histograms[1][size_t(v)]
            + 0.0722 * levelled[2][size_t(v)] * histograms[2][size_t(v)];
    mean = std::clamp(mean / pixels, 0.02, 0.98);

    // White balance: the light's colour from the edges (their mean in linear light is grey,
    // whatever the colours of the things in the scene), taken out only where the picture is
    // not meant to look so: a dark scene (dusk, night) keeps its light, and so does a picture
    // whose colour the correction would wash out (a blue hour or a sunset turns grey, a
    // scene under a wrong white balance regains its colours).
    if (options.whiteBalance && mean >= kDarkScene) {
        bool agree = false;
        const std::array<double, 2> logGains = lightGains(small, levelled, &agree);
        std::array<double, 3> gains { std::exp(logGains[0]), 1.0, std::exp(logGains[1]) };
        const double norm = 0.2126 * gains[0] + 0.7152 + 0.0722 * gains[2];
        for (double& g : gains)
            g = std::clamp(g / norm, kMinGain, kMaxGain);
        const bool cast = std::abs(logGains[0]) > kNoCast || std::abs(logGains[1]) > kNoCast;
        std::array<double, 3> encoded {};
        for (size_t c = 0; c < 3; ++c)
            encoded[c] = std::pow(gains[c], 1 / 2.2);
        if (agree && cast && neutralShare(small, levelled, encoded) - neutralShare(small, levelled, { 1, 1, 1 }) >= kNeutralShare
            && colourfulness(small, levelled, encoded) >= kKeptColour * colourfulness(small, levelled, { 1, 1, 1 })) {
            for (size_t c = 0; c < 3; ++c)
                plan.gain[c] = std::pow(encoded[c], s);
        }
    }

    if (options.levels || options.contrast) {
        double sum = 0, sumSquares = 0, clipped = 0;
        for (int y = 0; y < small.rows; ++y) {
            const uint8_t* p = small.ptr<uint8_t>(y);
            for (int x = 0; x < small.cols; ++x, p += channels) {
                const double r = std::min(1.0, levelled[0][p[0]] * plan.gain[0]), g = std::min(1.0, levelled[1][p[1]] * plan.gain[1]),
                             b = std::min(1.0, levelled[2][p[2]] * plan.gain[2]);
                const double l = lightness(r, g, b);
                sum += l;
                sumSquares += l * l;
                if (std::max({ r, g, b }) >= 0.999)
                    clipped += 1;
            }
        }
        const double m = std::clamp(sum / pixels, 0.02, 0.98);
        if (options.levels && clipped / pixels > kOverexposedShare && m > kMidHigh) {
            // Burnt highlights over bright mid-tones: too much light, the mid-tones come down.
            plan.gamma = std::pow(std::clamp(std::log(kMidHigh) / std::log(m), 1.0, 1.6), s);
        }
        if (options.contrast && range < kFlatRange) {
            // A picture squeezed into a part of the range was flat: the stretch gets an S-curve.
            const double deviation = std::sqrt(std::max(0.0, sumSquares / pixels - m * m));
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
