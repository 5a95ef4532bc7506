// Frames for the correction tests: synthetic textures with known motion, noise and
// blur, and frames of a real movie decoded with OpenCV.
#pragma once

#include "framecorrect/DQZLib.h"

#include <cstdint>
#include <vector>

namespace fixtures {

// An 8-bit four-sample R, G, B image, as the movie capture add-on hands them over.
struct Frame {
    DQZWORD width = 0, height = 0;
    std::vector<uint8_t> pixels;
    DQZINFO info{};
    Frame() = default;
    Frame(DQZWORD w, DQZWORD h, uint16_t type = 4, DQZWORD samples = 4);
    Frame(const Frame &other);
    Frame &operator=(const Frame &other);
    uint8_t *at(DQZWORD x, DQZWORD y) { return pixels.data() + y * info.rowBytes + x * info.samples; }
    const uint8_t *at(DQZWORD x, DQZWORD y) const { return pixels.data() + y * info.rowBytes + x * info.samples; }
};

// Random tiles at three scales: corners at every pyramid level.
Frame texture(DQZWORD w, DQZWORD h, uint32_t seed, DQZSWORD shiftX = 0, DQZSWORD shiftY = 0);
Frame addNoise(const Frame &f, double sigma, uint32_t seed);
Frame boxBlur(const Frame &f, int radius);
double psnr(const Frame &a, const Frame &b, DQZWORD border = 0);

// Frames of an opencv-doc movie (vtest.avi, Megamind.avi), or none when it is not installed.
std::vector<Frame> movieFrames(const char *name, int first, int count);
// Five frames of a photograph (a plasma wallpaper of that name, 1920 x 1080), w x h, as a
// hand-held camera takes a still scene: a few pixels' shake between frames, each frame binned
// from the picture; none when it is not installed.
std::vector<Frame> stillFrames(const char *wallpaper, DQZWORD w, DQZWORD h, uint32_t seed);
// Half the size, 2 x 2 means, as a sensor bins.
Frame halved(const Frame &f);
Frame gaussianBlur(const Frame &f, double sigma);

// Runs one mode over the frames; returns the status.
int32_t runMode(const std::vector<Frame> &frames, DQZWORD mainIndex, DQZSWORD mode, Frame &out, DQZWORD threads = 0);

}  // namespace fixtures
