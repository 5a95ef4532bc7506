/*
 * Finds the TIFF data inside an APP1 block and lets Exiv2 read two tags from it; a flag stays
 * false when its tag is absent or the data cannot be decoded that far.
 */
#include "platform/mendra/MendraExif.h"

#include <exiv2/exiv2.hpp>

#include <cstring>

namespace mendra {

MendraExif MendraExif::fromApp1(const void* block, uint32_t size)
{
    MendraExif result;
    // Fourteen bytes cover both header tests and leave at least four bytes after the longer,
    // ten-byte prefix, so size - start cannot wrap.
    if (!block || size < 14)
        return result;
    const auto* bytes = static_cast<const uint8_t*>(block);
    // The TIFF data follows "Exif\0\0", after the marker and length when they are there.
    static const uint8_t kHeader[6] = { 'E', 'x', 'i', 'f', 0, 0 };
    uint32_t start = 0;
    if (std::memcmp(bytes, kHeader, 6) == 0)
        start = 6;
    else if (size >= 10 && bytes[0] == 0xFF && bytes[1] == 0xE1 && std::memcmp(bytes + 4, kHeader, 6) == 0)
        start = 10;
    else
        return result;
    try {
        Exiv2::ExifData data;
        Exiv2::ExifParser::decode(data, bytes + start, size - start);
        const auto whiteBalance = data.findKey(Exiv2::ExifKey("Exif.Photo.WhiteBalance"));
        // In the EXIF standard a white balance of 1 is manual, and a scene type of 3 is a night
        // scene.
        if (whiteBalance != data.end() && whiteBalance->count() > 0)
            result.manualWhiteBalance = whiteBalance->toLong() == 1;
        const auto scene = data.findKey(Exiv2::ExifKey("Exif.Photo.SceneCaptureType"));
        if (scene != data.end() && scene->count() > 0)
            result.nightScene = scene->toLong() == 3;
    } catch (const std::exception&) {
        // Unreadable EXIF data tells nothing.
    }
    return result;
}

} // namespace mendra
