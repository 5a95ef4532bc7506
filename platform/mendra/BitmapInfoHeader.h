// The header of the published Windows device-independent bitmap format, as the automatic
// correction engine takes and gives pictures: 40 bytes, a negative height for rows that run
// top to bottom. The rows hold 8-bit samples in red, green, blue (and alpha) order, each row
// padded to four bytes.
#pragma once

#include <cstdint>

struct tagBITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;  // negative: rows run top to bottom
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
static_assert(sizeof(tagBITMAPINFOHEADER) == 40, "the bitmap header is 40 bytes");
using BITMAPINFOHEADER = tagBITMAPINFOHEADER;
