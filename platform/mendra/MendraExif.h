// What the correction takes from a picture's EXIF data: whether the white balance was set by
// hand (then it is kept) and whether the shot is a night scene (then it stays dark). Read from
// an APP1 segment, with or without its FF E1 marker and length.
#pragma once

#include <cstdint>

namespace mendra {

struct MendraExif {
    bool manualWhiteBalance = false;
    bool nightScene = false;

    static MendraExif fromApp1(const void* block, uint32_t size);
};

} // namespace mendra
