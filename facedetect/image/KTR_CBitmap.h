// A byte raster: channels per pixel (1 grey, 3 blue-green-red), width, height and a
// signed row stride. A negative stride means bottom-up storage: data is the lowest
// address and row 0, the top row, is the last row in memory. Also reads and writes
// uncompressed bitmap files for debugging.
#pragma once

#include <cstdint>

namespace Rastelle {

class KTR_CBitmap {
public:
    // Wraps pixel memory the caller keeps. Channels, width and height must be at least 1,
    // |stride| at least width·channels and data present.
    KTR_CBitmap(std::int32_t channels, std::int32_t width, std::int32_t height, std::int32_t stride,
                unsigned char* data);
    // Reads an uncompressed 8-bit or 24-bit bitmap file into memory of its own, stored
    // bottom-up.
    explicit KTR_CBitmap(const char* path);
    KTR_CBitmap(const KTR_CBitmap&) = delete;
    KTR_CBitmap& operator=(const KTR_CBitmap&) = delete;
    virtual ~KTR_CBitmap();

    // Writes an uncompressed bitmap file (8-bit with a grey ramp palette, or 24-bit).
    void write(const char* path) const;

    std::int32_t channels() const { return m_channels; }
    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }
    std::int32_t stride() const { return m_stride; }
    const unsigned char* data() const { return m_data; }
    // Start of row y (0 at the top), whatever the storage order.
    const unsigned char* row(std::int32_t y) const;

protected:
    // Replaces the raster without taking ownership (the derived rasters own theirs).
    void setRaster(std::int32_t channels, std::int32_t width, std::int32_t height, std::int32_t stride,
                   unsigned char* data);

private:
    std::int32_t m_channels = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::int32_t m_stride = 0;
    unsigned char* m_data = nullptr;
    bool m_ownsData = false;
};

// Row bytes of a bottom-up raster: width·channels rounded up to a multiple of 4.
std::int64_t KTR_paddedRowBytes(std::int64_t width, std::int64_t channels);

} // namespace Rastelle
