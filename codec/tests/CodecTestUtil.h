// Helpers of the codec tests: fixture files, our decoder and libjpeg-turbo side by side,
// and the PSNR between two pixel buffers.
#pragma once

#include "codec/jpeg/jpg.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace codectest {

std::string dataPath(const std::string& name);
std::vector<uint8_t> readBytes(const std::string& path);
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

struct Image {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<uint8_t> pixels; // packed, rowBytes = width * channels
};

// Decodes with our decoder at an output level (3 full, 2 half, 1 quarter, 0 eighth).
// Progressive data is decoded in one pass at full size. status receives the result.
Image decodeOurs(const std::vector<uint8_t>& jpeg, int level, uint32_t* status, uint32_t cpuMask = 0xFFFFFFFFu,
                 int linesPerCall = 0);
// libjpeg-turbo's decode into B,G,R (or grey), scaled by 1/2^(3-level).
Image decodeTurbo(const std::vector<uint8_t>& jpeg, int level, bool fancyUpsampling = true);
// libjpeg-turbo's component planes (no up-sampling), up-sampled the way our decoder
// up-samples (co-sited horizontal interpolation, vertical repetition) and converted with
// the JFIF formulas: the reference for subsampled files, free of the filter difference.
Image decodeTurboPlanesOurUpsampling(const std::vector<uint8_t>& jpeg);
double psnr(const Image& a, const Image& b);
int maxDiff(const Image& a, const Image& b);
// libjpeg-turbo's encode of B,G,R pixels (subsamp: TJSAMP_*).
std::vector<uint8_t> encodeTurbo(const Image& img, int quality, int subsamp);
// Our encode of B,G,R pixels (sampling: the encoder's sampling word, 0 for its default;
// method: the subsampling method, -1 for the encoder's default).
std::vector<uint8_t> encodeOurs(const Image& img, int quality, uint32_t sampling, uint32_t cpuMask = 0xFFFFFFFFu,
                                int method = -1, uint32_t restart = 0, uint32_t* status = nullptr);
// A w x h crop of a wallpaper photograph, or a gradient when the package is missing.
Image photoCrop(int w, int h);
// The same data made progressive by libjpeg-turbo's lossless transform.
std::vector<uint8_t> toProgressive(const std::vector<uint8_t>& jpeg);
// The same coefficients as sequential data in one interleaved scan.
std::vector<uint8_t> toSequential(const std::vector<uint8_t>& jpeg);
// A photograph of the wallpapers package, or "" when the package is missing.
std::string wallpaperPhoto();
// Smooth photographs of the same package, where chroma detail is low.
std::vector<std::string> smoothPhotos();

} // namespace codectest
