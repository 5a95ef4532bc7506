/*
 * Lends a caller's bitmap to one image record that it allocates and frees itself.
 */
#include "wrappers/tqv/TLBImageWrapper.h"

#include "wrappers/tqv/TLBImages.h"

#include <new>

TLBImageWrapper::TLBImageWrapper() : m_image(new (std::nothrow) TLBImagesRGBA8_0) {}

TLBImageWrapper::~TLBImageWrapper() = default;

void TLBImageWrapper::setBufferWithoutCopy(void* buffer, int32_t width, int32_t height, int32_t stride)
{
    if (!m_image || !buffer)
        return;
    try {
        m_image->SetBufferWithoutCopy(buffer, width, height, stride);
    } catch (...) {
        // A refused size throws before the earlier buffer is dropped, so that happens here.
        m_image->Delete();
    }
}
