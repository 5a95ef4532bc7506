#include "facedetect/blink/KTR_CEyeOpennessMeter.h"

#include "facedetect/base/Assert.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Rastelle {

namespace {

constexpr int W = KTR_CEyeOpennessMeter::kPatchWidth;
constexpr int H = KTR_CEyeOpennessMeter::kPatchHeight;
// The lid gap of an open eye is about 0.15 eye distances.
constexpr double kOpenHeight = 0.15 * KTR_CEyeOpennessMeter::kEyeDistance;
// Below this spread of grey values there is nothing to measure.
constexpr double kMinContrast = 16;
// Half the side of the window a dark feature is compared with.
constexpr int kWindow = 10;
// How much darker than its window a feature is: this share of the picture's spread, at
// least kMinMargin grey levels.
constexpr double kMarginShare = 0.08;
constexpr double kMinMargin = 4;
// The dark seed lies within this radius of the middle; the farther, the more it must stand
// out (by this share of the picture's spread at the radius).
constexpr double kReach = 14;
constexpr double kNearness = 0.3;

} // namespace

KTR_CEyeMeasurement KTR_CEyeOpennessMeter::measure(const KTR_CBitmap& eye) const
{
    KTR_CHECK(eye.width() == W && eye.height() == H && (eye.channels() == 1 || eye.channels() == 3));
    const int c = eye.channels();
    std::vector<double> grey(W * H), s(W * H);
    for (int y = 0; y < H; ++y) {
        const unsigned char* row = eye.row(y);
        for (int x = 0; x < W; ++x) {
            int sum = 0;
            for (int k = 0; k < c; ++k)
                sum += row[x * c + k];
            grey[y * W + x] = double(sum) / c;
        }
    }
    // A 3 x 3 mean against noise and single dark pixels.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double sum = 0;
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int yy = y + dy, xx = x + dx;
                    if (yy >= 0 && yy < H && xx >= 0 && xx < W)
                        sum += grey[yy * W + xx], ++n;
                }
            s[y * W + x] = sum / n;
        }

    const double cx = W / 2.0, cy = H / 2.0;
    double darkest = 255, brightest = 0;
    for (double v : s)
        darkest = std::min(darkest, v), brightest = std::max(brightest, v);
    KTR_CEyeMeasurement out;
    if (brightest - darkest < kMinContrast)
        return out;
    // Dark features are darker than their surroundings (the mean over a window about as
    // wide as an iris and a half), which leaves out the smooth shading of the eye socket;
    // the feature through the seed is the eye. The lid skin between it and the eyebrow
    // is lighter than the window, which keeps the eyebrow apart.
    std::vector<double> around(W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double sum = 0;
            int n = 0;
            for (int yy = std::max(0, y - kWindow); yy <= std::min(H - 1, y + kWindow); ++yy)
                for (int xx = std::max(0, x - kWindow); xx <= std::min(W - 1, x + kWindow); ++xx)
                    sum += s[yy * W + xx], ++n;
            around[y * W + x] = sum / n;
        }
    const double margin = std::max(kMinMargin, kMarginShare * (brightest - darkest));
    auto dark = [&](int p) { return s[p] < around[p] - margin; };
    // The seed: the dark cell near the middle that stands out most, nearer cells preferred.
    int seed = -1;
    double seedValue = 1e9;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int p = y * W + x;
            const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (r > kReach || !dark(p))
                continue;
            const double v = s[p] - around[p] + (brightest - darkest) * kNearness * r / kReach;
            if (v < seedValue)
                seedValue = v, seed = p;
        }
    if (seed < 0)
        return out;
    std::vector<char> inRegion(W * H, 0);
    std::vector<int> stack{seed};
    inRegion[seed] = 1;
    while (!stack.empty()) {
        const int p = stack.back();
        stack.pop_back();
        const int x = p % W, y = p / W;
        const int next[4] = {x > 0 ? p - 1 : -1, x < W - 1 ? p + 1 : -1, y > 0 ? p - W : -1, y < H - 1 ? p + W : -1};
        for (int q : next)
            if (q >= 0 && !inRegion[q] && dark(q)) {
                inRegion[q] = 1;
                stack.push_back(q);
            }
    }
    int top[W], bottom[W];
    for (int x = 0; x < W; ++x)
        top[x] = H, bottom[x] = -1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (inRegion[y * W + x]) {
                top[x] = std::min(top[x], y);
                bottom[x] = std::max(bottom[x], y);
            }
    std::vector<int> extents;
    for (int x = 0; x < W; ++x)
        if (bottom[x] >= 0)
            extents.push_back(bottom[x] - top[x] + 1);
    std::sort(extents.rbegin(), extents.rend());
    // The second tallest column, so that one stray column does not decide.
    const int height = extents.size() > 1 ? extents[1] : extents[0];
    // The iris: the columns at least 70 % as tall as the tallest.
    double sumX = 0;
    std::vector<int> tops, bottoms;
    for (int x = 0; x < W; ++x)
        if (bottom[x] >= 0 && bottom[x] - top[x] + 1 >= 0.7 * extents[0]) {
            sumX += x + 0.5;
            tops.push_back(top[x]);
            bottoms.push_back(bottom[x] + 1);
        }
    std::sort(tops.begin(), tops.end());
    std::sort(bottoms.begin(), bottoms.end());

    out.measured = true;
    out.openness = height / kOpenHeight;
    out.irisX = sumX / static_cast<double>(tops.size());
    out.lidTop = tops[tops.size() / 2];
    out.lidBottom = bottoms[bottoms.size() / 2];
    out.irisY = (out.lidTop + out.lidBottom) / 2;
    return out;
}

} // namespace Rastelle
