// A caller's 8-bit RGBA bitmap as the engine sees it: owns one image record, which never
// owns pixels here; a buffer is only lent to it, and the lender keeps it alive while the
// image is used.
#pragma once

#include <cstdint>
#include <memory>

class TLBImagesRGBA8_0;

class TLBImageWrapper {
public:
    TLBImageWrapper();
    ~TLBImageWrapper();
    TLBImageWrapper(const TLBImageWrapper&) = delete;
    TLBImageWrapper& operator=(const TLBImageWrapper&) = delete;

    TLBImagesRGBA8_0* tlbImage() const { return m_image.get(); }

    // A null buffer changes nothing. Rows of more than 2,147,483,647 bytes together are
    // refused: the image is then left without a buffer, so that a run on it fails as one
    // without a picture instead of running on an earlier one.
    void setBufferWithoutCopy(void* buffer, int32_t width, int32_t height, int32_t stride);

private:
    std::unique_ptr<TLBImagesRGBA8_0> m_image;
};
