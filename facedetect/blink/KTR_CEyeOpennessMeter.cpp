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
// Dark is below this share of the way from the darkest to the skin.
constexpr double kDarkShare = 0.4;
// The dark seed lies within this radius of the middle.
constexpr double kReach = 14;
// The region reaches at most this many rows above and below its seed (0.125 eye distances).
constexpr int kBand = 10;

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

    // The darkest and the skin's grey from the middle of the picture.
    std::vector<double> middle;
    for (int y = 4; y < H - 4; ++y)
        for (int x = 4; x < W - 4; ++x)
            middle.push_back(s[y * W + x]);
    std::sort(middle.begin(), middle.end());
    const double lo = middle[middle.size() * 5 / 100], hi = middle[middle.size() * 90 / 100];
    KTR_CEyeMeasurement out;
    if (hi - lo < kMinContrast)
        return out;
    const double t = lo + kDarkShare * (hi - lo);

    // The seed: the darkest cell near the middle, nearer cells preferred.
    const double cx = W / 2.0, cy = H / 2.0;
    int seed = -1;
    double seedValue = 1e9;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (r > kReach)
                continue;
            const double v = s[y * W + x] + (hi - lo) * 0.5 * r / kReach;
            if (v < seedValue)
                seedValue = v, seed = y * W + x;
        }
    if (seed < 0 || s[seed] > t)
        return out;

    // The dark region around the seed (4-connected), kept within a band of rows about it:
    // the eyebrow above and the shadow below an eye join it through dark skin now and then.
    const int seedY = seed / W;
    std::vector<char> inRegion(W * H, 0);
    std::vector<int> stack{seed};
    inRegion[seed] = 1;
    while (!stack.empty()) {
        const int p = stack.back();
        stack.pop_back();
        const int x = p % W, y = p / W;
        const int next[4] = {x > 0 ? p - 1 : -1, x < W - 1 ? p + 1 : -1, y > 0 ? p - W : -1, y < H - 1 ? p + W : -1};
        for (int q : next)
            if (q >= 0 && !inRegion[q] && s[q] <= t && std::abs(q / W - seedY) <= kBand) {
                inRegion[q] = 1;
                stack.push_back(q);
            }
    }

    // The region's height in every column.
    int top[W], bottom[W];
    for (int x = 0; x < W; ++x) {
        top[x] = H;
        bottom[x] = -1;
    }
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
