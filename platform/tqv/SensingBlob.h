// The sensing-for-layout blob: what the engine learns about a picture for the automatic
// layout, in a fixed 1,024-byte block that the catalog stores and the template utility hands
// to the layout engine in Base64. Everything is little-endian and in the picture as it is
// shown (EXIF orientation applied); positions are fractions of the shown width or height
// scaled to 0..65535.
//
//   offset size  field
//        0    4  magic "TQVS"
//        4    2  format version (1)
//        6    2  blob size (1024)
//        8    4  sensed width  (pixels of the stored picture)
//       12    4  sensed height
//       16    1  EXIF orientation 1-8
//       17    1  flags (kFlag...)
//       18    1  number of faces (0-8)
//       19    1  0
//       20    2  mean luminance                     (luminance values: 0..1 as 0..65535)
//       22    2  luminance, 1st percentile
//       24    2  luminance, median
//       26    2  luminance, 99th percentile
//       28    2  luminance standard deviation
//       30    2  mean saturation
//       32    6  mean R, G, B
//       38    2  sharpness (0..65535; 65535 x (1 - exp(-energy / 400)) of the Laplacian)
//       40    2  backlight score
//       42    2  colourfulness (0..65535 for 0..1)
//       44    4  centre of interest x, y
//       48    8  box of interest x0, y0, x1, y1
//       56   16  suggested correction: black, white (0..65535), gamma x 10000, gains R, G, B
//                x 10000, contrast x 10000, shadow lift x 10000 (all unsigned 16-bit)
//       72   96  faces, 12 bytes each: box x0, y0, x1, y1, tilt (signed, 1/100 degree),
//                strength (0..65535 for 0..8)
//      168  256  luminance grid 16 x 16, row by row from the top left (0..255)
//      424  256  interest grid 16 x 16 (0..255)
//      680   48  colour grid 4 x 4 x R, G, B (0..255)
//      728   64  luminance histogram, 32 bins (0..65535 for 0..1 of the pixels)
//      792  228  0
//     1020    4  CRC-32 (IEEE 802.3) of bytes 0 to 1019
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tqv {

struct BlobFace {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0; // fractions of the shown picture
    double tiltDegrees = 0;
    double strength = 0;
};

struct SensingBlob {
    static constexpr size_t kSize = 1024;
    static constexpr uint16_t kVersion = 1;
    static constexpr size_t kMaxFaces = 8;
    static constexpr int kGrid = 16;

    static constexpr uint8_t kFlagAdobeRgb = 1;
    static constexpr uint8_t kFlagBacklit = 2;
    static constexpr uint8_t kFlagDark = 4;
    static constexpr uint8_t kFlagBright = 8;
    static constexpr uint8_t kFlagFlat = 16;
    static constexpr uint8_t kFlagColourCast = 32;
    static constexpr uint8_t kFlagFacesSought = 64;

    uint32_t width = 0, height = 0;
    uint8_t orientation = 1;
    uint8_t flags = 0;
    double meanLuma = 0, p01 = 0, p50 = 0, p99 = 0, lumaDeviation = 0, meanSaturation = 0;
    double meanR = 0, meanG = 0, meanB = 0;
    double sharpness = 0, backlight = 0, colourfulness = 0;
    double interestX = 0.5, interestY = 0.5;
    double interestX0 = 0, interestY0 = 0, interestX1 = 1, interestY1 = 1;
    double black = 0, white = 1, gamma = 1, gainR = 1, gainG = 1, gainB = 1, contrast = 0, shadowLift = 0;
    std::vector<BlobFace> faces;
    std::array<uint8_t, kGrid * kGrid> lumaGrid{};
    std::array<uint8_t, kGrid * kGrid> interestGrid{};
    std::array<uint8_t, 48> colourGrid{};
    std::array<double, 32> histogram{};

    std::array<uint8_t, kSize> encode() const;
    // Nothing for a block of another size, magic, version or checksum.
    static std::optional<SensingBlob> decode(const uint8_t* data, size_t size);

    // Width and height as shown.
    uint32_t shownWidth() const { return orientation >= 5 ? height : width; }
    uint32_t shownHeight() const { return orientation >= 5 ? width : height; }
};

uint32_t crc32(const uint8_t* data, size_t size);

} // namespace tqv
