// The page-image record that the PDF reading library and the capture engine exchange:
// one page's pixels with its size, resolution and pixel layout. The fields keep the
// order of the engines' record; on a 64-bit host the pointers make it 48 bytes, so a
// caller that hands the engine a destination block allocates sizeof(DRTIMG).
#pragma once

#include <cstdint>

struct DRTIMG {
    unsigned char* data;  // first byte of the top row
    int32_t rowBytes;     // bytes from one row to the next
    int32_t width;        // pixels per row
    int32_t height;       // rows
    int32_t xResolution;  // dots per inch; 0 = not given
    int32_t yResolution;  // dots per inch; 0 = not given
    int32_t pixelType;    // one of the DRTIMG_PIXEL_ values
    int32_t reserved1;    // 0 in records the system builds
    void* reserved2;      // null in records the system builds
};

// 8-bit grey, one byte per pixel, 0 = black.
constexpr int32_t DRTIMG_PIXEL_GRAY8 = 8;
// 24-bit colour, three bytes per pixel in the order blue, green, red.
constexpr int32_t DRTIMG_PIXEL_BGR24 = 136;
// 1 bit per pixel, bit set = black, most significant bit = leftmost pixel.
constexpr int32_t DRTIMG_PIXEL_MONO1 = 33;
