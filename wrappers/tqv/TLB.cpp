#include "wrappers/tqv/TLB.h"

#include "wrappers/tqv/TLBImageConversion.h"

#include "wrappers/tqv/TQVEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t kMinSide = 32;
constexpr int32_t kMaxSide = 50000;
constexpr double kMaxBytes = 2147483647.0;

[[noreturn]] void fail(TLBEx_t kind)
{
    throw TLBException(kind);
}

void checkSides(int32_t width, int32_t height)
{
    if (std::max(width, height) > kMaxSide)
        fail(TLBEx_TooLarge);
    if (std::min(width, height) < kMinSide)
        fail(TLBEx_TooSmall);
}

void checkRowBytes(int32_t stride, int32_t height)
{
    if (std::fabs(static_cast<double>(stride)) * height > kMaxBytes)
        fail(TLBEx_TooLarge);
}

// Rows shorter than their pixels would make every reader run past the buffer.
void checkRows(const TLBImagesRGBA8_0& image)
{
    if (image.absoluteStride() < 4 * static_cast<int64_t>(image.width))
        fail(TLBEx_BadArgument);
}

void checkRecord(const TLBParam* record)
{
    if (!record || record->error != TLB_RESULT_OK)
        fail(TLBEx_BadArgument);
}

} // namespace

TLB::~TLB()
{
    try {
        tqvwrapper::engine().TLB_Exit(handle);
    } catch (...) {
    }
    handle = nullptr;
}

template <typename Body>
bool TLB::guarded(Body&& body)
{
    try {
        body();
        lastResult = TLB_RESULT_OK;
        return true;
    } catch (const TLBException& e) {
        lastResult = e.getQBResult();
    } catch (...) {
        lastResult = TLBException::resultOfKind(TLBEx_Other);
    }
    return false;
}

bool TLB::SetImage(TLBParam* record, const TLBImagesRGBA8_0* image)
{
    const bool ok = guarded([&] {
        if (!image)
            fail(TLBEx_BadArgument);
        checkRecord(record);
        if (!image->buffer || image->stride == 0)
            fail(TLBEx_BadArgument);
        checkSides(image->width, image->height);
        checkRowBytes(image->stride, image->height);
        checkRows(*image);
        bool set = false;
        if (tqvwrapper::engine().TLB_IsAdobeRGB(record) == 1) {
            // The view keeps the bitmap's four-byte rows; the engine reads three of each four.
            // The stride keeps its sign: the view's rows are the bitmap's rows.
            TLBImageaRAW8_0 view;
            view.SetBufferWithoutCopy(image->buffer, image->width, image->height, image->stride);
            set = tqvwrapper::engine().TLB_SetImageToTLB_aRAW8(&view, this, record);
        } else {
            set = tqvwrapper::engine().TLB_SetImageToTLB_sRGBA8(image, this, record);
        }
        if (!set)
            fail(TLBEx_Other);
        imageSetFlag = 1;
    });
    if (!ok)
        imageSetFlag = 0;
    return ok;
}

bool TLB::Exec(TLBParam* record)
{
    return guarded([&] {
        checkRecord(record);
        if (!imageSetFlag)
            fail(TLBEx_NoImage);
        if (!tqvwrapper::engine().TLB_Exec(record, this))
            fail(TLBEx_Other);
    });
}

bool TLB::Reset()
{
    Delete();
    try {
        tqvwrapper::engine().TLB_Exit(handle);
    } catch (...) {
    }
    handle = nullptr;
    workValue = 0;
    imageSetFlag = 0;
    engineField1 = 0;
    engineField2 = 0;
    lastResult = TLB_RESULT_OK;
    try {
        handle = tqvwrapper::engine().TLB_Init(this);
    } catch (...) {
        handle = nullptr;
    }
    // Without a handle no run can take place: say so rather than leave a success behind.
    if (!handle)
        lastResult = TLBException::resultOfKind(TLBEx_Other);
    return handle != nullptr;
}

bool TLB::SensingForLayout(TLBParam* record, const TLBImagesRGBA8_0* image)
{
    if (!Reset())
        return false;
    workValue = kSensingWorkValue;
    if (!SetImage(record, image))
        return false;
    tqvwrapper::engine().TLB_AutoMendraOn(record, true, false, false, -1);
    tqvwrapper::engine().TLB_SensingForLayoutOn(record);
    tqvwrapper::engine().TLB_AutoBackLightOn(record, 1);
    if (!Exec(record))
        return false;
    // The sensing result stays in the record.
    return Reset();
}

bool TLB::ExecFinal(TLBParam* record, const TLBImagesRGBA8_0* source, TLBImagesRGBA8_0* destination)
{
    return guarded([&] {
        if (!source || !destination)
            fail(TLBEx_BadArgument);
        checkRecord(record);
        checkSides(source->width, source->height);
        if (destination->width != source->width || destination->height != source->height
            || destination->absoluteStride() != source->absoluteStride() || !source->buffer || !destination->buffer)
            fail(TLBEx_BadArgument);
        checkRowBytes(source->stride, source->height);
        checkRows(*source);

        TLBImagesRAW8_8 working;
        if (tqvwrapper::engine().TLB_IsAdobeRGB(record) == 1) {
            TLBImageaRGBA8_0 view;
            view.SetBufferWithoutCopy(source->buffer, source->width, source->height, source->stride);
            TLB_CopyTo(&view, &working);
        } else {
            TLB_CopyTo(source, &working);
        }
        if (!tqvwrapper::engine().TLB_ExecFinal(record, this, &working))
            fail(TLBEx_Other);
        // The destination borrows the caller's buffer: Create keeps it and the result lands there.
        TLB_CopyTo(&working, destination);
    });
}

bool TLB::ExecFinalFaces(TLBParam* record, const TLBImagesRGBA8_0* source)
{
    return guarded([&] {
        if (!source)
            fail(TLBEx_BadArgument);
        checkRecord(record);
        checkSides(source->width, source->height);
        if (!source->buffer)
            fail(TLBEx_BadArgument);
        checkRowBytes(source->stride, source->height);
        checkRows(*source);
        if (tqvwrapper::engine().TLB_IsAdobeRGB(record) == 1) {
            TLBImagesRAW8_8 working;
            TLBImageaRGBA8_0 view;
            view.SetBufferWithoutCopy(source->buffer, source->width, source->height, source->stride);
            TLB_CopyTo(&view, &working);
            if (!tqvwrapper::engine().TLB_ExecFinal(record, this, &working))
                fail(TLBEx_Other);
        } else if (!tqvwrapper::engine().TLB_ExecFinalFaces(record, this, source)) {
            fail(TLBEx_Other);
        }
    });
}
