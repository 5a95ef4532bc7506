// Fuzz entry point for the face library's exported functions: a picture header (width,
// height, channels, stride, storage order) and a face record taken from the input, the
// rest of the input as the pixels. Pictures the library must refuse by their size alone
// are handed over with a small buffer, which it must not read; every result must be a
// code of the header and every score in its range.
#include "facedetect/api/ZEP_QLMA.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The pixels of larger pictures are not made up.
constexpr std::int64_t kMaxBuffer = 1 << 20;

template <class T>
T take(const std::uint8_t*& data, std::size_t& size)
{
    T v{};
    const std::size_t n = size < sizeof(T) ? size : sizeof(T);
    std::memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool known(std::int32_t code)
{
    return code == ZEP_QLMA_OK || (code <= ZEP_QLMA_E_ARGUMENT && code >= ZEP_QLMA_E_INTERNAL);
}

void score(ZEP_QLMA_WORK& work, const ZEP_QLMA_IMAGE& image, const ZEP_QLMA_FACE& face)
{
    std::int32_t smile = -100, blink[6] = {-100, -100}, expression[ZEP_QLMA_EXPRESSION_COUNT] = {};
    std::int32_t c = ZEP_QLMA_EvaluateSmile(&work, &image, &face, &smile);
    check(known(c) && c != ZEP_QLMA_E_INTERNAL);
    if (c == ZEP_QLMA_OK)
        check(smile >= 0 && smile <= 1000);
    c = ZEP_QLMA_EvaluateBlink(&work, &image, &face, blink);
    check(known(c) && c != ZEP_QLMA_E_INTERNAL);
    if (c == ZEP_QLMA_OK)
        check(blink[0] >= -1 && blink[0] <= 1000 && blink[1] >= -1 && blink[1] <= 1000);
    c = ZEP_QLMA_EvaluateExpression(&work, &image, &face, expression);
    check(known(c) && c != ZEP_QLMA_E_INTERNAL);
    if (c == ZEP_QLMA_OK)
        for (std::int32_t s : expression)
            check(s >= 0 && s <= 1000);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ZEP_QLMA_WORK work;
    static const bool ready = ZEP_QLMA_Initialize(&work) == ZEP_QLMA_OK;
    if (!ready)
        return 0;

    // Header: width and height (16 bits each, or the full 32 bits when the flag says so),
    // channels, stride slack, flags; then a face record.
    const std::uint8_t flags = take<std::uint8_t>(data, size);
    ZEP_QLMA_IMAGE image{};
    if (flags & 1) {
        image.width = take<std::int32_t>(data, size);
        image.height = take<std::int32_t>(data, size);
    } else {
        image.width = take<std::uint16_t>(data, size) % 1025;
        image.height = take<std::uint16_t>(data, size) % 1025;
    }
    image.channels = take<std::uint8_t>(data, size) % 4;
    const std::int64_t slack = take<std::int8_t>(data, size);
    std::int64_t stride = std::int64_t(image.width) * image.channels + slack;
    if (flags & 4)
        stride = take<std::int32_t>(data, size);
    if (stride > INT32_MAX || stride < INT32_MIN)
        return 0;
    const bool bottomUp = flags & 2;
    image.stride = static_cast<std::int32_t>(bottomUp ? -stride : stride);
    ZEP_QLMA_FACE face = take<ZEP_QLMA_FACE>(data, size);
    if (flags & 8)
        face.faceType = ZEP_QLMA_FACE_FRONTAL;

    const std::int64_t span = std::llabs(stride) * std::int64_t(image.height < 0 ? 0 : image.height);
    const bool fits = image.width > 0 && image.height > 0 && span > 0 && span <= kMaxBuffer;
    std::vector<std::uint8_t> pixels(fits ? static_cast<std::size_t>(span) : 64, 0);
    for (std::size_t k = 0; k < pixels.size() && size > 0; ++k)
        pixels[k] = data[k % size];
    image.data = pixels.data();
    // A picture whose pixels were not made is one the library must refuse unread.
    const bool mustRefuse = image.width > ZEP_QLMA_MAX_SIDE || image.height > ZEP_QLMA_MAX_SIDE
        || std::int64_t(image.width) * image.height > ZEP_QLMA_MAX_PIXELS || span > ZEP_QLMA_MAX_BYTES
        || image.width < ZEP_QLMA_MIN_SIDE || image.height < ZEP_QLMA_MIN_SIDE || image.channels == 0
        || image.channels == 2 || std::llabs(stride) < std::int64_t(image.width) * image.channels;
    if (!fits && !mustRefuse)
        return 0;

    ZEP_QLMA_FACE faces[4];
    std::int32_t count = -1;
    const std::int32_t c = ZEP_QLMA_DetectFaces(&work, &image, faces, 4, &count);
    check(known(c) && c != ZEP_QLMA_E_INTERNAL);
    if (mustRefuse)
        check(c < 0 && count == 0);
    if (c == ZEP_QLMA_OK) {
        check(count >= 0);
        for (std::int32_t i = 0; i < count && i < 4; ++i)
            score(work, image, faces[i]);
    }
    score(work, image, face);
    return 0;
}
