// The image buffer through which pixels reach the photo-correction engine: the engine's
// image record (width, height, stride, buffer, cursor, owner flag, two spare fields) with
// the size rules every image obeys. A buffer is either allocated here (Create) or borrowed
// from the caller (SetBufferWithoutCopy), so that a caller's bitmap reaches the engine
// without a copy; a borrowed buffer is never freed here.
//
// Template arguments: element type, colour-space code, channels per pixel, the element's
// base bit count, the further bits of a 16-bit element, and three constants the engine's
// image kinds carry (0, 1, 1 for every image used here).
#pragma once

#include "wrappers/tqv/TQVEngine.h"
#include "platform/tqv/TlbRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

template <typename Element, int32_t ColourSpace, int32_t Channels, int BaseBits, int ExtraBits, int Constant0,
          int Constant1, int Constant2>
class TLBImage : public TLBImageRecord<Element, ColourSpace, Channels> {
    static_assert(sizeof(Element) * 8 == BaseBits + ExtraBits, "the bit counts name the element's size");

public:
    static constexpr int32_t bytesPerPixel = Channels * (BaseBits + ExtraBits) / 8;
    static constexpr double kMaxBytes = 2147483647.0;

    TLBImage() = default;
    TLBImage(const TLBImage&) = delete;
    TLBImage& operator=(const TLBImage&) = delete;
    virtual ~TLBImage()
    {
        try {
            Delete();
        } catch (...) {
        }
    }

    // An image of its own of width x height pixels, rows packed. An image that borrows a
    // buffer keeps it, whatever its size: the caller's bitmap is the destination then.
    void Create(int32_t width, int32_t height)
    {
        checkPixelBytes(width, height);
        if (this->buffer && this->ownerFlag != 1)
            return;
        Delete();
        if (width <= 0 || height <= 0)
            throw TLBException(TLBEx_BadArgument);
        const size_t bytes = static_cast<size_t>(width) * bytesPerPixel * static_cast<size_t>(height);
        this->buffer = tqvwrapper::engine().QBAlloc(bytes);
        this->width = width;
        this->height = height;
        this->stride = width * bytesPerPixel;
        this->ownerFlag = 1;
    }

    void Delete()
    {
        if (this->ownerFlag == 1)
            tqvwrapper::engine().QBFree(this->buffer);
        this->buffer = nullptr;
        this->cursor = nullptr;
        this->width = 0;
        this->height = 0;
        this->stride = 0;
        this->ownerFlag = 0;
        this->spare1 = 0;
        this->spare2 = 0;
    }

    // Lends the caller's rows to the image; the caller keeps them alive while it is used.
    void SetBufferWithoutCopy(void* buffer, int32_t width, int32_t height, int32_t stride)
    {
        checkPixelBytes(width, height);
        Delete();
        this->buffer = buffer;
        this->width = width;
        this->height = height;
        this->stride = stride;
        this->ownerFlag = 0;
    }

    // Row `r` as the engine finds it: buffer + r x stride (the stride may be negative).
    Element* row(int32_t r) const
    {
        return reinterpret_cast<Element*>(static_cast<uint8_t*>(this->buffer)
                                          + static_cast<std::ptrdiff_t>(r) * this->stride);
    }

    int32_t absoluteStride() const { return std::abs(this->stride); }

private:
    static void checkPixelBytes(int32_t width, int32_t height)
    {
        if (static_cast<double>(width) * bytesPerPixel * static_cast<double>(height) > kMaxBytes)
            throw TLBException(TLBEx_TooLarge);
    }
};
