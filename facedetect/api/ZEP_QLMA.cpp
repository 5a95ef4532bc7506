// The exported functions: argument checks, the conversion between the caller's records
// and the library's results, and the boundary that no exception crosses.
#include "facedetect/api/ZEP_QLMA.h"

#include "facedetect/api/KTR_CFaEngine.h"
#include "facedetect/api/KTR_CFaceRecord.h"
#include "facedetect/base/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

using namespace Rastelle;

namespace {

// The mark of a filled work block: Initialize writes it last, Release clears it, and engineOf
// refuses a block without it.
constexpr std::uint32_t kMagic = 0x5A455051; // "ZEPQ"

// Turns exceptions into result codes, since callers in C cannot catch them. Handlers are tried in
// order, so bad_alloc has to stand before the catch-all to keep its own code.
template <class F>
std::int32_t guarded(F&& f)
{
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return ZEP_QLMA_E_MEMORY;
    } catch (...) {
        return ZEP_QLMA_E_INTERNAL;
    }
}

// Null stands for a missing block, a wrong mark or an empty engine pointer; the callers report all
// three as not initialized.
KTR_CFaEngine* engineOf(ZEP_QLMA_WORK* work)
{
    if (!work || work->magic != kMagic || !work->engine)
        return nullptr;
    return static_cast<KTR_CFaEngine*>(work->engine);
}

// The order of the checks decides the code: a picture of 40000 by 10 is too large, although its
// height alone would make it a bad argument.
std::int32_t checkImage(const ZEP_QLMA_IMAGE* image)
{
    if (!image || !image->data || (image->channels != 1 && image->channels != 3))
        return ZEP_QLMA_E_ARGUMENT;
    // The product is taken in 64 bits because two sides within the limit can still exceed the
    // pixel limit: 32768 by 32768 is 2^30, while 16384 by 8192 is exactly 2^27 and passes.
    if (image->width > ZEP_QLMA_MAX_SIDE || image->height > ZEP_QLMA_MAX_SIDE
        || std::int64_t(image->width) * image->height > ZEP_QLMA_MAX_PIXELS)
        return ZEP_QLMA_E_TOO_LARGE;
    if (image->width < ZEP_QLMA_MIN_SIDE || image->height < ZEP_QLMA_MIN_SIDE)
        return ZEP_QLMA_E_ARGUMENT;
    // Widened before the sign is dropped, since -2147483648 has no positive 32-bit counterpart.
    // For 100 pixels of 3 channels, strides of 300 and -300 both pass and 299 fails.
    const std::int64_t stride = std::llabs(std::int64_t(image->stride));
    if (stride < std::int64_t(image->width) * image->channels)
        return ZEP_QLMA_E_ARGUMENT;
    // Rows so far apart that the picture would span more than any real one.
    if (stride * image->height > ZEP_QLMA_MAX_BYTES)
        return ZEP_QLMA_E_TOO_LARGE;
    return ZEP_QLMA_OK;
}

KTR_CBitmap bitmapOf(const ZEP_QLMA_IMAGE& image)
{
    // The library only reads the caller's pixels.
    return KTR_CBitmap(image.channels, image.width, image.height, image.stride, const_cast<std::uint8_t*>(image.data));
}

bool inside(std::int32_t x, std::int32_t y, const ZEP_QLMA_IMAGE& image)
{
    // The right and bottom limits are exclusive: in a picture 640 wide, x may be 639 but not 640.
    return x >= 0 && y >= 0 && x < image.width && y < image.height;
}

// A frontal face whose eyes lie in the picture, a few pixels apart at least.
std::int32_t checkFace(const ZEP_QLMA_FACE* face, const ZEP_QLMA_IMAGE& image)
{
    if (!face)
        return ZEP_QLMA_E_ARGUMENT;
    if (face->faceType != ZEP_QLMA_FACE_FRONTAL)
        return ZEP_QLMA_E_FACE;
    if (!inside(face->firstEyeX, face->firstEyeY, image) || !inside(face->secondEyeX, face->secondEyeY, image))
        return ZEP_QLMA_E_FACE;
    // Eyes at (100,100) and (103,102) are about 3.6 pixels apart and are refused; a distance of
    // exactly 4 passes.
    const double d = std::hypot(double(face->secondEyeX) - face->firstEyeX, double(face->secondEyeY) - face->firstEyeY);
    if (d < 4)
        return ZEP_QLMA_E_FACE;
    return ZEP_QLMA_OK;
}

std::int32_t thousandths(double score)
{
    // A negative score becomes -1, the mark for nothing to judge, and scores above 1 are cut:
    // 0.7346 gives 735 and 1.2 gives 1000.
    return score < 0 ? -1 : static_cast<std::int32_t>(std::lround(std::min(score, 1.0) * 1000));
}

// The checks every score function makes, then the face refined by its feature points.
template <class F>
std::int32_t withFace(ZEP_QLMA_WORK* work, const ZEP_QLMA_IMAGE* image, const ZEP_QLMA_FACE* face, const void* out,
                      F&& f)
{
    // The picture is checked before the face because checkFace dereferences it and reads its size.
    // The output is written only inside f, so a refused call leaves the caller's values as they
    // were.
    return guarded([&]() -> std::int32_t {
        KTR_CFaEngine* engine = engineOf(work);
        if (!engine)
            return ZEP_QLMA_E_NOT_INITIALIZED;
        if (!out)
            return ZEP_QLMA_E_ARGUMENT;
        if (const std::int32_t c = checkImage(image); c != ZEP_QLMA_OK)
            return c;
        if (const std::int32_t c = checkFace(face, *image); c != ZEP_QLMA_OK)
            return c;
        const KTR_CBitmap photograph = bitmapOf(*image);
        // The scores are taken on this refined face, not on the coordinates the caller passed.
        const KTR_CFaceDetectResult refined = engine->refine(photograph, KTR_resultOfRecord(*face));
        f(*engine, photograph, refined);
        return ZEP_QLMA_OK;
    });
}

} // namespace

extern "C" {

int32_t ZEP_QLMA_Initialize(ZEP_QLMA_WORK* work)
{
    if (!work)
        return ZEP_QLMA_E_ARGUMENT;
    // Cleared before anything can fail, so that after a failed call engineOf rejects the block.
    work->magic = 0;
    work->reserved = 0;
    work->engine = nullptr;
    return guarded([&]() -> std::int32_t {
        // Asked before the engine is built, because its constructor throws when the cascades are
        // missing and that would come out as the internal error code.
        if (!facefinder::FaceFinder::dataAvailable())
            return ZEP_QLMA_E_NO_DATA;
        // If construction throws, the pointer stays null and the mark stays 0. The mark is set
        // only once there is an engine to use.
        work->engine = new KTR_CFaEngine();
        work->magic = kMagic;
        return ZEP_QLMA_OK;
    });
}

int32_t ZEP_QLMA_Release(ZEP_QLMA_WORK* work)
{
    KTR_CFaEngine* engine = engineOf(work);
    if (!engine)
        return ZEP_QLMA_E_NOT_INITIALIZED;
    // The block is emptied before the engine is deleted, so a second release finds no mark and
    // returns the not-initialized code.
    work->magic = 0;
    work->engine = nullptr;
    delete engine;
    return ZEP_QLMA_OK;
}

int32_t ZEP_QLMA_DetectFaces(ZEP_QLMA_WORK* work, const ZEP_QLMA_IMAGE* image, ZEP_QLMA_FACE* faces, int32_t capacity,
                             int32_t* count)
{
    return guarded([&]() -> std::int32_t {
        KTR_CFaEngine* engine = engineOf(work);
        if (!engine)
            return ZEP_QLMA_E_NOT_INITIALIZED;
        // A null array is accepted with capacity 0, which lets a caller ask for the count alone.
        if (!count || capacity < 0 || (capacity > 0 && !faces))
            return ZEP_QLMA_E_ARGUMENT;
        *count = 0;
        // The count is already 0 here, so a refused picture reports no faces.
        if (const std::int32_t c = checkImage(image); c != ZEP_QLMA_OK)
            return c;
        const std::vector<KTR_CFaceDetectResult> found = engine->detect(bitmapOf(*image), 256);
        // With 5 faces found and a capacity of 2, two records are written and the count is still
        // 5; a caller must not read more records than its capacity. The cast is sound because
        // negative capacities were refused above.
        for (std::size_t i = 0; i < found.size() && i < static_cast<std::size_t>(capacity); ++i)
            faces[i] = KTR_recordOfResult(found[i]);
        *count = static_cast<std::int32_t>(found.size());
        return ZEP_QLMA_OK;
    });
}

int32_t ZEP_QLMA_EvaluateSmile(ZEP_QLMA_WORK* work, const ZEP_QLMA_IMAGE* image, const ZEP_QLMA_FACE* face,
                               int32_t* smile)
{
    return withFace(work, image, face, smile, [&](const KTR_CFaEngine& e, const KTR_CBitmap& p, const KTR_CFaceDetectResult& r) {
        *smile = thousandths(e.smile(p, r));
    });
}

int32_t ZEP_QLMA_EvaluateBlink(ZEP_QLMA_WORK* work, const ZEP_QLMA_IMAGE* image, const ZEP_QLMA_FACE* face,
                               int32_t blink[6])
{
    return withFace(work, image, face, blink, [&](const KTR_CFaEngine& e, const KTR_CBitmap& p, const KTR_CFaceDetectResult& r) {
        const KTR_CBlinkScores s = e.blink(p, r);
        // Both scores come first, then the two points as x, y pairs. Everything is worked out
        // before the copy, so the caller's array is filled in one go.
        const std::int32_t values[6] = {thousandths(s.firstScore), thousandths(s.secondScore), KTR_recordPixel(s.firstPoint.x),
                                        KTR_recordPixel(s.firstPoint.y), KTR_recordPixel(s.secondPoint.x), KTR_recordPixel(s.secondPoint.y)};
        std::copy(values, values + 6, blink);
    });
}

int32_t ZEP_QLMA_EvaluateExpression(ZEP_QLMA_WORK* work, const ZEP_QLMA_IMAGE* image, const ZEP_QLMA_FACE* face,
                                    int32_t scores[ZEP_QLMA_EXPRESSION_COUNT])
{
    return withFace(work, image, face, scores, [&](const KTR_CFaEngine& e, const KTR_CBitmap& p, const KTR_CFaceDetectResult& r) {
        const std::int32_t smiling = thousandths(e.smile(p, r));
        const KTR_CBlinkScores b = e.blink(p, r);
        // The less closed eye decides, so a wink does not count: 900 and 200 give 200. An eye that
        // could not be judged is -1, which the outer max raises to 0.
        const std::int32_t closed = std::max(0, std::min(thousandths(b.firstScore), thousandths(b.secondScore)));
        // The stronger of the two expressions is taken away: smiling 700 and closed 200 leave 300
        // for neutral. The scores therefore need not add up to 1000.
        scores[ZEP_QLMA_EXPRESSION_NEUTRAL] = 1000 - std::max(smiling, closed);
        scores[ZEP_QLMA_EXPRESSION_SMILING] = smiling;
        scores[ZEP_QLMA_EXPRESSION_EYES_CLOSED] = closed;
    });
}

} // extern "C"
