/*
 * Builds the pictures the correction tests run on and drives the library over them. Synthetic
 * frames come from seeded generators, so equal arguments give equal pixels; real ones are decoded
 * with OpenCV, and an empty list tells the test that the source could not be opened. OpenCV works
 * on headers laid over a Frame's own buffer, and its results are copied back into Frames row by
 * row. runMode takes a list of frames through init, calc, exec and free in that order, and psnr
 * scores what comes out.
 */
#include "framecorrect/tests/FrameFixtures.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <cmath>
#include <random>

namespace fixtures {

// The descriptor starts out matching the buffer: rows without padding and a rectangle over the
// whole picture. at() addresses through info, so a test that alters rowBytes or samples also moves
// where at() points.
Frame::Frame(DQZWORD w, DQZWORD h, uint16_t type, DQZWORD samples) : width(w), height(h)
{
    pixels.assign(w * h * samples, 0);
    info = DQZINFO{type, 8, w, h, w * samples, samples, 0, 0, DQZSWORD(w), DQZSWORD(h)};
}

Frame::Frame(const Frame &other) : width(other.width), height(other.height), pixels(other.pixels), info(other.info) {}

Frame &Frame::operator=(const Frame &other)
{
    width = other.width;
    height = other.height;
    pixels = other.pixels;
    info = other.info;
    return *this;
}

// The tiles depend on seed, w and h but not on the shift, so calls that differ only in shift show
// the same field displaced. Keep shifts within the margin of 200 either way, or gx and gy can
// leave the tile table.
Frame texture(DQZWORD w, DQZWORD h, uint32_t seed, DQZSWORD shiftX, DQZSWORD shiftY)
{
    // Three layers of random tiles (64, 24 and 9 pixels) over a large field; the frame is
    // a window on it, so a shift moves the content by exactly (shiftX, shiftY). Structure
    // at every scale gives the coarse pyramid levels something to match.
    std::mt19937 rng(seed);
    struct Layer {
        int tile, amplitude, tilesX, tilesY;
        std::vector<uint8_t> colours;
    };
    Layer layers[3] = {{64, 110, 0, 0, {}}, {24, 70, 0, 0, {}}, {9, 45, 0, 0, {}}};
    const int margin = 200;
    for (Layer &l : layers) {
        // The spare tiles cover the remainder of the division: w = 320 gives 720 / 64 = 11, plus 2
        // is 13, while a shift of -200 reaches gx = 719, in tile 11.
        l.tilesX = (int(w) + 2 * margin) / l.tile + 2;
        l.tilesY = (int(h) + 2 * margin) / l.tile + 2;
        l.colours.resize(size_t(l.tilesX) * l.tilesY * 3);
        for (auto &c : l.colours)
            c = uint8_t(rng() % unsigned(l.amplitude));
    }
    Frame f(w, h);
    for (DQZWORD y = 0; y < h; ++y)
        for (DQZWORD x = 0; x < w; ++x) {
            const int gx = int(x) - int(shiftX) + margin, gy = int(y) - int(shiftY) + margin;
            // The brightest sum is 15 + 109 + 69 + 44 = 237, so the casts to uint8_t below cannot
            // wrap.
            int v[3] = {15, 15, 15};
            for (const Layer &l : layers) {
                const uint8_t *c = &l.colours[(size_t(gy / l.tile) * l.tilesX + gx / l.tile) * 3];
                for (int k = 0; k < 3; ++k)
                    v[k] += c[k];
            }
            uint8_t *p = f.at(x, y);
            p[0] = uint8_t(v[0]);
            p[1] = uint8_t(v[1]);
            p[2] = uint8_t(v[2]);
            p[3] = 255;
        }
    return f;
}

Frame addNoise(const Frame &f, double sigma, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<double> n(0.0, sigma);
    Frame out = f;
    for (DQZWORD y = 0; y < f.height; ++y)
        for (DQZWORD x = 0; x < f.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const double v = f.at(x, y)[c] + n(rng);
                // Clamped before the cast, which would wrap: 250 plus noise of 9.6 is stored as
                // 255, not as 4.
                out.at(x, y)[c] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : std::lround(v));
            }
    return out;
}

Frame boxBlur(const Frame &f, int radius)
{
    cv::Mat src(int(f.height), int(f.width), CV_8UC4, const_cast<uint8_t *>(f.pixels.data()), f.info.rowBytes);
    cv::Mat dst;
    cv::blur(src, dst, cv::Size(2 * radius + 1, 2 * radius + 1));
    Frame out = f;
    for (int y = 0; y < dst.rows; ++y)
        std::copy(dst.ptr(y), dst.ptr(y) + dst.cols * 4, out.at(0, DQZWORD(y)));
    return out;
}

// b is read at a's coordinates and must cover them; the border must leave at least one pixel, or n
// stays 0.
double psnr(const Frame &a, const Frame &b, DQZWORD border)
{
    double sum = 0;
    size_t n = 0;
    for (DQZWORD y = border; y + border < a.height; ++y)
        for (DQZWORD x = border; x + border < a.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const double d = double(a.at(x, y)[c]) - double(b.at(x, y)[c]);
                sum += d * d;
                ++n;
            }
    const double mse = sum / double(n);
    // Equal pictures would divide by zero and get 99.0 instead. A mean square error of 25 gives 10
    // * log10(2601), about 34.2 dB.
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

namespace {

Frame frameOf(const cv::Mat &rgba)
{
    Frame f(DQZWORD(rgba.cols), DQZWORD(rgba.rows));
    for (int y = 0; y < rgba.rows; ++y)
        std::copy(rgba.ptr(y), rgba.ptr(y) + rgba.cols * 4, f.at(0, DQZWORD(y)));
    return f;
}

// The Mat borrows f's buffer and does not keep it alive, so f must outlive it.
cv::Mat matOf(const Frame &f)
{
    return cv::Mat(int(f.height), int(f.width), CV_8UC4, const_cast<uint8_t *>(f.pixels.data()), f.info.rowBytes);
}

}  // namespace

std::vector<Frame> movieFrames(const char *name, int first, int count)
{
    std::vector<Frame> frames;
    cv::VideoCapture capture(std::string("/usr/share/doc/opencv-doc/examples/data/") + name);
    if (!capture.isOpened())
        return frames;
    cv::Mat bgr, rgba;
    // Frames before first are read and dropped to reach the position. A movie that ends early
    // yields fewer than count frames, so callers check the size.
    for (int i = 0; i < first + count && capture.read(bgr); ++i) {
        if (i < first)
            continue;
        cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
        frames.push_back(frameOf(rgba));
    }
    return frames;
}


std::vector<Frame> stillFrames(const char *wallpaper, DQZWORD w, DQZWORD h, uint32_t seed)
{
    std::vector<Frame> frames;
    const cv::Mat bgr = cv::imread(std::string("/usr/share/wallpapers/") + wallpaper + "/contents/images/1920x1080.jpg");
    if (bgr.empty())
        return frames;
    cv::Mat rgba;
    cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> shake(-3.0, 3.0);
    double dx = 0, dy = 0;
    for (int i = 0; i < 5; ++i) {
        // dx and dy accumulate: frame 0 is unshifted and each later one moves up to 3 picture
        // pixels per axis from the one before. Binned from 1920 to 640 wide, that is at most 1
        // output pixel.
        const cv::Mat shift = (cv::Mat_<double>(2, 3) << 1, 0, dx, 0, 1, dy);
        cv::Mat moved, binned;
        cv::warpAffine(rgba, moved, shift, rgba.size(), cv::INTER_CUBIC, cv::BORDER_REFLECT);
        cv::resize(moved, binned, cv::Size(int(w), int(h)), 0, 0, cv::INTER_AREA);
        frames.push_back(frameOf(binned));
        dx += shake(rng);
        dy += shake(rng);
    }
    return frames;
}

Frame halved(const Frame &f)
{
    cv::Mat half;
    cv::resize(matOf(f), half, cv::Size(int(f.width / 2), int(f.height / 2)), 0, 0, cv::INTER_AREA);
    return frameOf(half);
}

Frame gaussianBlur(const Frame &f, double sigma)
{
    cv::Mat blurred;
    cv::GaussianBlur(matOf(f), blurred, cv::Size(0, 0), sigma);
    return frameOf(blurred);
}

// out must already have the wanted size and format. The first non-zero status skips the remaining
// calc and exec calls and is returned.
int32_t runMode(const std::vector<Frame> &frames, DQZWORD mainIndex, DQZSWORD mode, Frame &out, DQZWORD threads)
{
    DQZWORD handle = 0;
    int32_t status = DQZInit(&handle);
    if (status != 0)
        return status;
    DQZSetThreadCount(&handle, threads);
    // The library keeps the address of each descriptor, so the vector is filled before any address
    // is taken and outlives the exec call.
    std::vector<DQZINFO> infos;
    infos.reserve(frames.size());
    for (const Frame &f : frames)
        infos.push_back(f.info);
    for (size_t i = 0; i < frames.size() && status == 0; ++i)
        status = DQZCalc(&handle, frames[i].pixels.data(), &infos[i], nullptr, 0);
    // The leading 1 selects mainIndex as the main frame; with 0 the last frame is used.
    DQZ_EXEC_LAYOUTPARAM param{1, mainIndex, 0, 0, 0, 0, 0, 0, 0};
    if (status == 0)
        status = DQZExec(&handle, out.pixels.data(), &out.info, &param, 0, mode);
    DQZFree(&handle);
    return status;
}

}  // namespace fixtures
