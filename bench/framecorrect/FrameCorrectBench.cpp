// The correction library beside OpenCV in one run.
//
// Quality, on real movies (opencv-doc's vtest.avi, people walking before a still camera, and
// Megamind.avi, a panning animation), five consecutive frames each, at several places:
//  - Double resolution (mode 4) of frames halved by 2 x 2 means, as a sensor bins them, beside
//    OpenCV's cubic and Lanczos enlargement of the main frame, against the true full-size
//    frame: PSNR, SSIM and the shift found by phase correlation.
//  - Noise reduction (mode 1) of frames with the noise of a phone movie beside OpenCV's
//    non-local means of the main frame alone and of the five frames, against the clean frame.
//    The noise: grain shared by the three colours (the demosaicing spreads it, by 0.5 px), its
//    spread growing with the light (shot noise) from a floor (read noise), 7 to 11 levels,
//    and colour blotches at half the resolution; about 28 dB. OpenCV's filter strength is
//    chosen on vtest and used unchanged on Megamind. Mode 1 is also run on the frames without
//    added noise, which it should leave nearly as they are.
//  - Noise reduction and double resolution at grain levels of 5, 9 and 12.5 (Gaussian, each
//    colour its own), beside OpenCV's non-local means and a plain Gaussian blur of the main
//    frame (double resolution: beside its bicubic enlargement), on vtest, where mode 1 was
//    tuned and where the references' strengths are chosen, and, to judge, on Megamind and on
//    photographs (plasma wallpapers) framed by a hand that shakes a few pixels between frames.
// Speed, on 1080p frames, milliseconds and ratios (median of a few runs).
//
//   framecorrect_bench [--quick]
#include "framecorrect/DQZInternal.h"
#include "framecorrect/DTC.h"
#include "framecorrect/TRM.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int W = 1920, H = 1080;

double medianMs(int runs, const std::function<void()> &job)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const auto a = std::chrono::steady_clock::now();
        job();
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

double memcpyMs(size_t bytes)
{
    std::vector<uint8_t> a(bytes, 1), b(bytes);
    return medianMs(5, [&] { std::memcpy(b.data(), a.data(), bytes); });
}

void row(const char *name, double ours, const char *refName, double ref, size_t workingSet)
{
    const double floor = memcpyMs(workingSet);
    if (ref > 0)
        std::printf("%-34s %9.1f ms | %-36s %9.1f ms | ratio %6.2f | memcpy floor %6.2f ms (x%.0f)\n", name, ours,
                    refName, ref, ours / ref, floor, ours / floor);
    else
        std::printf("%-34s %9.1f ms | %-36s %12s | %12s | memcpy floor %6.2f ms (x%.0f)\n", name, ours, "-", "", "",
                    floor, ours / floor);
}

std::vector<cv::Mat> cleanFrames;

// 1080p R, G, B, A frames of a real movie (enlarged), with a little noise; a
// synthetic texture when the movie is missing. The frames before the noise are kept in
// cleanFrames for the quality figures.
std::vector<cv::Mat> frames(int count)
{
    std::vector<cv::Mat> out;
    cv::VideoCapture capture("/usr/share/doc/opencv-doc/examples/data/vtest.avi");
    std::mt19937 rng(1);
    cv::Mat bgr;
    for (int i = 0; i < 80 + count; ++i) {
        if (!capture.isOpened() || !capture.read(bgr)) {
            bgr = cv::Mat(576, 768, CV_8UC3);
            cv::randu(bgr, 0, 255);
            cv::GaussianBlur(bgr, bgr, cv::Size(9, 9), 3);
        }
        if (i < 80)
            continue;
        cv::Mat big, rgba, noise(H, W, CV_8UC4);
        cv::resize(bgr, big, cv::Size(W, H), 0, 0, cv::INTER_CUBIC);
        cv::cvtColor(big, rgba, cv::COLOR_BGR2RGBA);
        cv::randn(noise, 0, 3);
        cv::Mat noisy, signedNoise;
        noise.convertTo(signedNoise, CV_16SC4);
        cv::randn(signedNoise, 0, 3);
        cv::Mat wide;
        rgba.convertTo(wide, CV_16SC4);
        wide += signedNoise;
        wide.convertTo(noisy, CV_8UC4);
        cleanFrames.push_back(rgba);
        out.push_back(noisy);
    }
    return out;
}

DQZINFO infoOf(const cv::Mat &m, uint16_t type = 4)
{
    return DQZINFO{type, 8, DQZWORD(m.cols), DQZWORD(m.rows), DQZWORD(m.step), DQZWORD(m.channels()), 0, 0, m.cols,
                   m.rows};
}

struct Run {
    std::vector<DQZINFO> infos;
    std::vector<DQZ_CALC_SHOTPARAM> shots;
};

int32_t mode(const std::vector<cv::Mat> &in, DQZSWORD m, void *out, const DQZINFO &outInfo,
             DQZ_EXEC_LAYOUTPARAM param, DQZWORD threads = 0)
{
    Run r;
    r.shots.resize(in.size());
    for (const cv::Mat &f : in)
        r.infos.push_back(infoOf(f));
    DQZWORD handle = 0;
    int32_t status = DQZInit(&handle);
    DQZSetThreadCount(&handle, threads);
    for (size_t i = 0; i < in.size() && status == 0; ++i) {
        r.shots[i] = {DQZWORD(m == 128 ? 128 : 64), 1, DQZWORD(i), 1};
        r.infos[i].w = m == 64 ? 640 : r.infos[i].w;
        r.infos[i].h = m == 64 ? 360 : r.infos[i].h;
        status = DQZCalc(&handle, in[i].data, &r.infos[i], (m == 128 || m == 64) ? &r.shots[i] : nullptr, 0);
    }
    if (status == 0)
        status = DQZExec(&handle, out, &outInfo, &param, 0, m);
    DQZFree(&handle);
    return status;
}

}  // namespace

// --- Quality on real frames ---

// Consecutive RGBA frames of a movie from `first` on; empty when it cannot be read.
std::vector<cv::Mat> movieFrames(const std::string &path, int first, int count)
{
    std::vector<cv::Mat> out;
    cv::VideoCapture capture(path);
    cv::Mat bgr;
    for (int i = 0; i < first + count && capture.isOpened() && capture.read(bgr); ++i) {
        if (i < first)
            continue;
        cv::Mat rgba;
        cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
        out.push_back(rgba);
    }
    if (int(out.size()) != count)
        out.clear();
    return out;
}

cv::Mat bgrOf(const cv::Mat &rgba)
{
    cv::Mat bgr;
    cv::cvtColor(rgba, bgr, cv::COLOR_RGBA2BGR);
    return bgr;
}

cv::Mat lumaOf(const cv::Mat &image)
{
    cv::Mat gray, f;
    cv::cvtColor(image, gray, image.channels() == 4 ? cv::COLOR_RGBA2GRAY : cv::COLOR_BGR2GRAY);
    gray.convertTo(f, CV_64F);
    return f;
}

// SSIM of the luma (Gaussian window of 1.5 px, the usual constants).
double ssim(const cv::Mat &a, const cv::Mat &b)
{
    const cv::Mat x = lumaOf(a), y = lumaOf(b);
    const double c1 = 6.5025, c2 = 58.5225;
    cv::Mat mx, my, sxx, syy, sxy;
    const cv::Size window(11, 11);
    cv::GaussianBlur(x, mx, window, 1.5);
    cv::GaussianBlur(y, my, window, 1.5);
    cv::GaussianBlur(x.mul(x), sxx, window, 1.5);
    cv::GaussianBlur(y.mul(y), syy, window, 1.5);
    cv::GaussianBlur(x.mul(y), sxy, window, 1.5);
    sxx -= mx.mul(mx);
    syy -= my.mul(my);
    sxy -= mx.mul(my);
    cv::Mat num = (2 * mx.mul(my) + c1).mul(2 * sxy + c2);
    cv::Mat den = (mx.mul(mx) + my.mul(my) + c1).mul(sxx + syy + c2);
    cv::Mat map;
    cv::divide(num, den, map);
    return cv::mean(map)[0];
}

// The shift of `image` against `truth` in pixels (phase correlation of the luma).
cv::Point2d shiftOf(const cv::Mat &image, const cv::Mat &truth)
{
    cv::Mat a, b, window;
    lumaOf(image).convertTo(a, CV_32F);
    lumaOf(truth).convertTo(b, CV_32F);
    cv::createHanningWindow(window, a.size(), CV_32F);
    return cv::phaseCorrelate(b, a, window);
}

struct Score {
    double psnr = 0, ssim = 0, shift = 0;
    int n = 0;
    void add(const cv::Mat &image, const cv::Mat &truth, bool withShift = false)
    {
        const cv::Mat a = image.channels() == 4 ? bgrOf(image) : image;
        const cv::Mat b = truth.channels() == 4 ? bgrOf(truth) : truth;
        psnr += cv::PSNR(a, b);
        ssim += ::ssim(a, b);
        if (withShift) {
            const cv::Point2d d = shiftOf(a, b);
            shift += std::hypot(d.x, d.y);
        }
        ++n;
    }
    void print(const char *name, bool withShift = false) const
    {
        std::printf("  %-40s PSNR %6.2f dB  SSIM %.3f", name, psnr / n, ssim / n);
        if (withShift)
            std::printf("  shift %.2f px", shift / n);
        std::printf("\n");
    }
};

// The noise of a phone movie (see the header), from a generator seeded per frame.
cv::Mat phoneNoise(const cv::Mat &clean, unsigned seed)
{
    cv::RNG rng(seed);
    cv::Mat f;
    clean.convertTo(f, CV_32FC4);
    // Grain: one field for the three colours (the demosaicing shares it between them), a
    // little spread, its strength growing with the light (shot noise) from a floor (read noise).
    cv::Mat grain(f.size(), CV_32F), colour(f.size() / 2, CV_32FC4);
    rng.fill(grain, cv::RNG::NORMAL, 0, 1);
    cv::GaussianBlur(grain, grain, cv::Size(5, 5), 0.5);
    cv::Scalar mean, spreadOfGrain;
    cv::meanStdDev(grain, mean, spreadOfGrain);
    grain /= spreadOfGrain[0];
    // Colour noise: blotches at half the resolution.
    rng.fill(colour, cv::RNG::NORMAL, 0, 1);
    cv::resize(colour, colour, f.size(), 0, 0, cv::INTER_CUBIC);
    // Spread in levels: sqrt(0.3 x luma + 49), 7 in the dark to 11 in the light.
    const double a = 0.3, b = 49, c = 5;
    cv::Mat luma;
    cv::cvtColor(clean, luma, cv::COLOR_RGBA2GRAY);
    luma.convertTo(luma, CV_32F);
    cv::Mat sigma;
    cv::sqrt(luma * a + b, sigma);
    cv::Mat spread = sigma.mul(grain);
    cv::Mat spread4;
    cv::merge(std::vector<cv::Mat>{spread, spread, spread, cv::Mat::zeros(f.size(), CV_32F)}, spread4);
    cv::Mat noisy = f + spread4 + c * colour;
    cv::Mat out;
    noisy.convertTo(out, CV_8UC4);
    std::vector<cv::Mat> planes;
    cv::split(out, planes);
    planes[3] = 255;
    cv::merge(planes, out);
    return out;
}

cv::Mat halved(const cv::Mat &full)
{
    cv::Mat half;
    cv::resize(full, half, cv::Size(full.cols / 2, full.rows / 2), 0, 0, cv::INTER_AREA);
    return half;
}

struct Movie {
    const char *name;
    std::string path;
    std::vector<int> places;  // first frames of the five-frame runs
};

void quality(bool quick)
{
    const std::string data = "/usr/share/doc/opencv-doc/examples/data/";
    const std::vector<Movie> movies = {
        {"vtest", data + "vtest.avi", quick ? std::vector<int>{100} : std::vector<int>{100, 300, 500, 700}},
        {"Megamind", data + "Megamind.avi", quick ? std::vector<int>{60} : std::vector<int>{30, 90, 150, 210}},
    };
    DQZ_EXEC_LAYOUTPARAM main2{1, 2, 0, 0, 0, 0, 0, 0, 0};
    std::printf("quality on real frames (five frames a place, the middle one the main frame)\n");
    // OpenCV's filter strength: the best of a few on the first movie, then kept.
    float h = 0;
    for (const Movie &movie : movies) {
        Score sr, cubic, lanczos, linear;
        Score noisy, nr, nlm, nlmMulti, untouched;
        int places = 0;
        for (int first : movie.places) {
            const std::vector<cv::Mat> full = movieFrames(movie.path, first, 5);
            if (full.empty())
                continue;
            ++places;
            // Double resolution.
            std::vector<cv::Mat> small;
            for (const cv::Mat &f : full)
                small.push_back(halved(f));
            const cv::Size size(2 * small[2].cols, 2 * small[2].rows);
            const cv::Mat truth = full[2](cv::Rect(0, 0, size.width, size.height));
            cv::Mat doubled(size, CV_8UC4), ref;
            if (mode(small, 4, doubled.data, infoOf(doubled), main2) == 0)
                sr.add(doubled, truth, true);
            cv::resize(small[2], ref, size, 0, 0, cv::INTER_CUBIC);
            cubic.add(ref, truth, true);
            cv::resize(small[2], ref, size, 0, 0, cv::INTER_LANCZOS4);
            lanczos.add(ref, truth, true);
            cv::resize(small[2], ref, size, 0, 0, cv::INTER_LINEAR);
            linear.add(ref, truth, true);
            // Noise reduction of halved frames (their own noise averaged away), noise added.
            std::vector<cv::Mat> dirty, dirtyBgr;
            for (int i = 0; i < 5; ++i) {
                dirty.push_back(phoneNoise(small[i], unsigned(first * 10 + i)));
                dirtyBgr.push_back(bgrOf(dirty.back()));
            }
            noisy.add(dirty[2], small[2]);
            cv::Mat cleaned(small[2].size(), CV_8UC4);
            if (mode(dirty, 1, cleaned.data, infoOf(cleaned), main2) == 0)
                nr.add(cleaned, small[2]);
            if (mode(small, 1, cleaned.data, infoOf(cleaned), main2) == 0)
                untouched.add(cleaned, small[2]);
            if (h == 0) {
                double best = -1;
                for (float candidate : {2.f, 3.f, 4.f, 6.f, 8.f, 10.f}) {
                    cv::Mat out;
                    cv::fastNlMeansDenoisingColored(dirtyBgr[2], out, candidate, candidate, 7, 21);
                    const double p = cv::PSNR(out, bgrOf(small[2]));
                    if (p > best) {
                        best = p;
                        h = candidate;
                    }
                }
            }
            cv::Mat out;
            cv::fastNlMeansDenoisingColored(dirtyBgr[2], out, h, h, 7, 21);
            nlm.add(out, small[2]);
            cv::fastNlMeansDenoisingColoredMulti(dirtyBgr, out, 2, 5, h, h, 7, 21);
            nlmMulti.add(out, small[2]);
        }
        if (places == 0) {
            std::printf("%s: cannot be read (opencv-doc)\n", movie.name);
            continue;
        }
        std::printf("%s, %d places, double resolution against the true frame:\n", movie.name, places);
        sr.print("mode 4 (five halved frames)", true);
        cubic.print("OpenCV INTER_CUBIC", true);
        lanczos.print("OpenCV INTER_LANCZOS4", true);
        linear.print("OpenCV INTER_LINEAR", true);
        std::printf("%s, noise reduction against the clean frame:\n", movie.name);
        noisy.print("with phone noise");
        nr.print("mode 1 (five frames)");
        char name[64];
        std::snprintf(name, sizeof(name), "fastNlMeansDenoisingColored h %.0f", h);
        nlm.print(name);
        std::snprintf(name, sizeof(name), "fastNlMeansDenoisingColoredMulti h %.0f", h);
        nlmMulti.print(name);
        untouched.print("mode 1 of the frames without added noise");
    }
    std::printf("\n");
}

// Five frames of a photograph as a hand-held camera takes a still scene: a few pixels' shake
// between frames, each binned from the picture to w x h.
std::vector<cv::Mat> stillFrames(const std::string &path, int w, int h, unsigned seed)
{
    std::vector<cv::Mat> out;
    const cv::Mat bgr = cv::imread(path);
    if (bgr.empty())
        return out;
    cv::Mat rgba;
    cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
    cv::RNG rng(seed);
    double dx = 0, dy = 0;
    for (int i = 0; i < 5; ++i) {
        const cv::Mat shift = (cv::Mat_<double>(2, 3) << 1, 0, dx, 0, 1, dy);
        cv::Mat moved, binned;
        cv::warpAffine(rgba, moved, shift, rgba.size(), cv::INTER_CUBIC, cv::BORDER_REFLECT);
        cv::resize(moved, binned, cv::Size(w, h), 0, 0, cv::INTER_AREA);
        out.push_back(binned);
        dx += rng.uniform(-3.0, 3.0);
        dy += rng.uniform(-3.0, 3.0);
    }
    return out;
}

cv::Mat gaussianGrain(const cv::Mat &clean, double sigma, unsigned seed)
{
    cv::RNG rng(seed);
    cv::Mat f, noise(clean.size(), CV_32FC4);
    clean.convertTo(f, CV_32FC4);
    rng.fill(noise, cv::RNG::NORMAL, 0, sigma);
    std::vector<cv::Mat> planes;
    cv::split(noise, planes);
    planes[3] = 0;
    cv::merge(planes, noise);
    cv::Mat out;
    cv::Mat(f + noise).convertTo(out, CV_8UC4);
    return out;
}

// Grain of 5, 9 and 12.5 levels: mode 1 on five frames beside non-local means and a blur of
// the main frame, and mode 4 of the halved noisy frames beside their bicubic enlargement.
void grainLevels(bool quick)
{
    const std::string data = "/usr/share/doc/opencv-doc/examples/data/";
    const std::string wallpapers = "/usr/share/wallpapers/";
    struct Scene {
        std::string name;
        std::vector<std::vector<cv::Mat>> runs;  // five full-size frames each
    };
    std::vector<Scene> scenes(3);
    scenes[0].name = "vtest (tuning)";
    for (int first : quick ? std::vector<int>{300} : std::vector<int>{100, 300, 500, 700})
        scenes[0].runs.push_back(movieFrames(data + "vtest.avi", first, 5));
    scenes[1].name = "Megamind";
    for (int first : quick ? std::vector<int>{90} : std::vector<int>{30, 90, 150, 210})
        scenes[1].runs.push_back(movieFrames(data + "Megamind.avi", first, 5));
    scenes[2].name = "photographs";
    unsigned seed = 1;
    for (const char *w : {"Autumn", "BytheWater", "ColdRipple", "EveningGlow"}) {
        scenes[2].runs.push_back(stillFrames(wallpapers + w + "/contents/images/1920x1080.jpg", 1280, 720, seed++));
        if (quick)
            break;
    }
    std::printf("grain levels (Gaussian, each colour its own): PSNR gain over the noisy frame\n");
    // The references' strengths per level, the best on the tuning scene.
    std::map<double, float> nlmStrength;
    std::map<double, double> blurRadius;
    for (const Scene &scene : scenes) {
        for (const double sigma : {5.0, 9.0, 12.5}) {
            Score noisy, nr, nlm, blur, sr, cubic;
            for (size_t r = 0; r < scene.runs.size(); ++r) {
                const std::vector<cv::Mat> &full = scene.runs[r];
                if (full.size() != 5)
                    continue;
                std::vector<cv::Mat> clean, dirty;
                for (int i = 0; i < 5; ++i) {
                    clean.push_back(halved(full[size_t(i)]));
                    dirty.push_back(gaussianGrain(clean.back(), sigma, unsigned(r * 10 + i + 1)));
                }
                DQZ_EXEC_LAYOUTPARAM main2{1, 2, 0, 0, 0, 0, 0, 0, 0};
                noisy.add(dirty[2], clean[2]);
                cv::Mat cleaned(clean[2].size(), CV_8UC4);
                if (mode(dirty, 1, cleaned.data, infoOf(cleaned), main2) == 0)
                    nr.add(cleaned, clean[2]);
                const cv::Mat dirtyBgr = bgrOf(dirty[2]), truthBgr = bgrOf(clean[2]);
                if (nlmStrength.count(sigma) == 0) {
                    double best = -1;
                    for (float h : {float(sigma * 0.4), float(sigma * 0.6), float(sigma * 0.8), float(sigma),
                                    float(sigma * 1.2)}) {
                        cv::Mat out;
                        cv::fastNlMeansDenoisingColored(dirtyBgr, out, h, h, 7, 21);
                        if (const double p = cv::PSNR(out, truthBgr); p > best) {
                            best = p;
                            nlmStrength[sigma] = h;
                        }
                    }
                    best = -1;
                    for (double radius : {0.4, 0.5, 0.6, 0.8, 1.0, 1.3}) {
                        cv::Mat out;
                        cv::GaussianBlur(dirtyBgr, out, cv::Size(0, 0), radius);
                        if (const double p = cv::PSNR(out, truthBgr); p > best) {
                            best = p;
                            blurRadius[sigma] = radius;
                        }
                    }
                }
                cv::Mat out;
                cv::fastNlMeansDenoisingColored(dirtyBgr, out, nlmStrength[sigma], nlmStrength[sigma], 7, 21);
                nlm.add(out, truthBgr);
                cv::GaussianBlur(dirtyBgr, out, cv::Size(0, 0), blurRadius[sigma]);
                blur.add(out, truthBgr);
                // Double resolution of the noisy halved frames against the clean full-size frame.
                std::vector<cv::Mat> small = dirty;
                const cv::Size size(2 * small[2].cols, 2 * small[2].rows);
                const cv::Mat truth = full[2](cv::Rect(0, 0, size.width, size.height));
                cv::Mat doubled(size, CV_8UC4), ref;
                if (mode(small, 4, doubled.data, infoOf(doubled), main2) == 0)
                    sr.add(doubled, truth);
                cv::resize(small[2], ref, size, 0, 0, cv::INTER_CUBIC);
                cubic.add(ref, truth);
            }
            if (noisy.n == 0) {
                std::printf("  %s: cannot be read (opencv-doc, plasma-workspace-wallpapers)\n", scene.name.c_str());
                break;
            }
            const double base = noisy.psnr / noisy.n;
            std::printf("  %-16s grain %4.1f: noisy %5.2f dB | mode 1 %+5.2f | non-local means (h %4.1f) %+5.2f | "
                        "blur (%.1f px) %+5.2f",
                        scene.name.c_str(), sigma, base, nr.n ? nr.psnr / nr.n - base : 0.0, nlmStrength[sigma],
                        nlm.psnr / nlm.n - base, blurRadius[sigma], blur.psnr / blur.n - base);
            if (sr.n)
                std::printf(" || doubled: mode 4 %5.2f dB, bicubic %5.2f dB", sr.psnr / sr.n, cubic.psnr / cubic.n);
            std::printf("\n");
        }
    }
    std::printf("\n");
}

int main(int argc, char **argv)
{
    const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
    const int runs = quick ? 1 : 3;
    cv::setNumThreads(1);  // both sides on one core
    quality(quick);
    grainLevels(quick);
    const std::vector<cv::Mat> in = frames(5);
    std::printf("correction library vs OpenCV %s, %dx%d frames, single thread\n\n", CV_VERSION, W, H);
    const size_t frameBytes = size_t(W) * H * 4;
    DQZ_EXEC_LAYOUTPARAM main2{1, 2, 0, 0, 0, 0, 0, 0, 0};

    // Noise reduction, 5 frames.
    cv::Mat out(H, W, CV_8UC4);
    const DQZINFO outInfo = infoOf(out);
    const double nr = medianMs(runs, [&] { mode(in, 1, out.data, outInfo, main2); });
    std::vector<cv::Mat> bgr(5);
    for (int i = 0; i < 5; ++i)
        cv::cvtColor(in[i], bgr[i], cv::COLOR_RGBA2BGR);
    cv::Mat denoised;
    const double nlm = medianMs(1, [&] { cv::fastNlMeansDenoisingColoredMulti(bgr, denoised, 2, 5, 3, 3, 7, 21); });
    row("mode 1 noise reduction (5 frames)", nr, "fastNlMeansDenoisingColoredMulti", nlm, 6 * frameBytes);
    {
        cv::Mat cleanBgr, oursBgr;
        cv::cvtColor(cleanFrames[2], cleanBgr, cv::COLOR_RGBA2BGR);
        cv::cvtColor(out, oursBgr, cv::COLOR_RGBA2BGR);
        std::printf("%-34s noisy %.2f dB, mode 1 %.2f dB, fastNlMeans %.2f dB\n", "  PSNR against the clean frame",
                    cv::PSNR(bgr[2], cleanBgr), cv::PSNR(oursBgr, cleanBgr), cv::PSNR(denoised, cleanBgr));
    }
    double nr4 = medianMs(runs, [&] { mode(in, 1, out.data, outInfo, main2, 4); });
    row("mode 1, 4 row threads", nr4, "mode 1, one thread", nr, 6 * frameBytes);

    // Super-resolution, 3 frames, doubled.
    std::vector<cv::Mat> three(in.begin() + 1, in.begin() + 4);
    cv::Mat big(2 * H, 2 * W, CV_8UC4);
    const DQZINFO bigInfo = infoOf(big);
    DQZ_EXEC_LAYOUTPARAM main1{1, 1, 0, 0, 0, 0, 0, 0, 0};
    const double sr = medianMs(runs, [&] { mode(three, 4, big.data, bigInfo, main1); });
    cv::Mat cubic;
    const double rc = medianMs(runs, [&] { cv::resize(in[2], cubic, cv::Size(2 * W, 2 * H), 0, 0, cv::INTER_CUBIC); });
    row("mode 4 super-resolution (3 frames)", sr, "resize INTER_CUBIC x2 (main frame)", rc, 3 * frameBytes + 4 * frameBytes);
    const double sr4 = medianMs(runs, [&] { mode(three, 4, big.data, bigInfo, main1, 4); });
    row("mode 4, 4 row threads", sr4, "mode 4, one thread", sr, 7 * frameBytes);

    // Triangulation of the main frame's feature points.
    std::vector<DQZPOINT> points;
    {
        DQZWORD handle = 0;
        DQZInit(&handle);
        DQZINFO info = infoOf(in[2]);
        DQZCalc(&handle, in[2].data, &info, nullptr, 0);
        auto *work = reinterpret_cast<DQZWORK *>(handle);
        work->workWidth = W;
        work->workHeight = H;
        CreateMainFrame(work);
        CreateEdgeFrame(work);
        DetectFeatureData(work);
        points.assign(work->points, work->points + work->pointCount);
        DQZFree(&handle);
    }
    auto triangulate = [&](bool byCopy) {
        DQZWORD handle = 0;
        DTCInit(&handle, W, H, nullptr);
        DTCSetRollbackByCopy(&handle, byCopy);
        DTCCalc(&handle, points.data(), points.size(), 8192, nullptr);
        DTCFree(&handle, nullptr);
    };
    const double dtc = medianMs(5, [&] { triangulate(false); });
    const double dtcCopy = medianMs(3, [&] { triangulate(true); });
    std::vector<cv::Vec6f> triangles;
    const double subdiv = medianMs(5, [&] {
        cv::Subdiv2D s(cv::Rect(0, 0, W, H));
        for (const DQZPOINT &p : points)
            s.insert(cv::Point2f(float(p.x), float(p.y)));
        s.getTriangleList(triangles);
    });
    char name[64];
    std::snprintf(name, sizeof(name), "triangulation (%zu points)", points.size());
    row(name, dtc, "Subdiv2D insert + getTriangleList", subdiv, points.size() * 16);
    row("triangulation, rollback by copies", dtcCopy, "triangulation, change log", dtc, points.size() * 16);

    // Multi-frame synthesis, layout, best frame.
    DQZ_EXEC_LAYOUTPARAM none{0, 0, 0, 0, 0, 0, 0, 0, 0};
    const double ms = medianMs(runs, [&] { mode(in, 16, out.data, outInfo, none); });
    row("mode 16 multi-frame synthesis (5)", ms, "", 0, 6 * frameBytes);
    cv::Mat sheet(H, W, CV_8UC3);
    DQZINFO sheetInfo = infoOf(sheet, 2);
    DQZ_EXEC_LAYOUTPARAM layout{0, 0x111, 1, 30, 240, 240, 240, 0, 0};
    const double ml = medianMs(runs, [&] { mode(in, 64, sheet.data, sheetInfo, layout); });
    row("mode 64 layout (5 crops, shadows)", ml, "", 0, size_t(W) * H * 3);
    DQZWORD best[3];
    const double bf = medianMs(runs, [&] { mode(in, 128, best, DQZINFO{}, main2); });
    row("mode 128 best frame (5, incl. Calc)", bf, "", 0, 5 * frameBytes);

    // Resamplers: 1080p to 720p and to 4K.
    cv::Mat gray;
    cv::cvtColor(in[2], gray, cv::COLOR_RGBA2GRAY);
    auto trm = [&](const cv::Mat &src, cv::Mat &dst, uint16_t type, DQZWORD method) {
        DQZWORD handle = 0;
        TRMInit(&handle, nullptr, 0);
        const DQZSWORD cs = src.channels(), cd = dst.channels();
        TRMINFO si{type, 8, DQZWORD(src.cols), DQZWORD(src.rows), DQZWORD(src.step), cs, 0, 0, src.cols, src.rows};
        TRMINFO di{uint16_t(cd == 1 ? 1 : type), 8, DQZWORD(dst.cols), DQZWORD(dst.rows), DQZWORD(dst.step), cd, 0, 0,
                   dst.cols, dst.rows};
        TRMExec(&handle, src.data, &si, dst.data, &di, method);
        TRMFree(&handle);
    };
    cv::Mat small(720, 1280, CV_8UC4), ref;
    const double bl = medianMs(runs, [&] { trm(in[2], small, 4, 1); });
    const double cvbl = medianMs(runs, [&] { cv::resize(in[2], ref, small.size(), 0, 0, cv::INTER_LINEAR); });
    row("TRM bilinear 1080p -> 720p RGBA", bl, "resize INTER_LINEAR", cvbl, frameBytes + 1280 * 720 * 4);
    const double nn = medianMs(runs, [&] { trm(in[2], small, 4, 0); });
    const double cvnn = medianMs(runs, [&] { cv::resize(in[2], ref, small.size(), 0, 0, cv::INTER_NEAREST); });
    row("TRM nearest 1080p -> 720p RGBA", nn, "resize INTER_NEAREST", cvnn, frameBytes + 1280 * 720 * 4);
    const double fe = medianMs(1, [&] { trm(in[2], small, 4, 2); });
    const double cvcu = medianMs(runs, [&] { cv::resize(in[2], ref, small.size(), 0, 0, cv::INTER_CUBIC); });
    row("TRM radial 1080p -> 720p RGBA", fe, "resize INTER_CUBIC", cvcu, frameBytes + 1280 * 720 * 4);
    cv::Mat half(H / 2, W / 2, CV_8UC1), twice(2 * H, 2 * W, CV_8UC1);
    const double rd = medianMs(runs, [&] { trm(gray, half, 1, 256); });
    const double cvar = medianMs(runs, [&] { cv::resize(gray, ref, half.size(), 0, 0, cv::INTER_AREA); });
    row("TRM halving gray 1080p", rd, "resize INTER_AREA", cvar, size_t(W) * H * 5 / 4);
    const double ex = medianMs(runs, [&] { trm(gray, twice, 1, 512); });
    const double cvex = medianMs(runs, [&] { cv::resize(gray, ref, twice.size(), 0, 0, cv::INTER_LINEAR); });
    row("TRM doubling gray 1080p", ex, "resize INTER_LINEAR x2", cvex, size_t(W) * H * 5);
    // The stretch modes through the interface (16-bit working frames).
    cv::Mat four(2 * H, 2 * W, CV_8UC4);
    const DQZINFO fourInfo = infoOf(four);
    const std::vector<cv::Mat> one{in[2]};
    DQZ_EXEC_LAYOUTPARAM main0{1, 0, 0, 0, 0, 0, 0, 0, 0};
    const double s256 = medianMs(runs, [&] { mode(one, 256, four.data, fourInfo, main0); });
    const double cvl2 = medianMs(runs, [&] { cv::resize(in[2], ref, four.size(), 0, 0, cv::INTER_LINEAR); });
    row("mode 256 bilinear x2", s256, "resize INTER_LINEAR x2", cvl2, 5 * frameBytes);
    const double s512 = medianMs(runs, [&] { mode(one, 512, four.data, fourInfo, main0); });
    row("mode 512 exact doubling", s512, "resize INTER_LINEAR x2", cvl2, 5 * frameBytes);
    const double s2048 = medianMs(1, [&] { mode(one, 2048, four.data, fourInfo, main0); });
    const double cvc2 = medianMs(runs, [&] { cv::resize(in[2], ref, four.size(), 0, 0, cv::INTER_CUBIC); });
    row("mode 2048 radial cubic x2", s2048, "resize INTER_CUBIC x2", cvc2, 5 * frameBytes);
    return 0;
}
