// The engine's handles, set-up checks, image limits, failure kinds and helpers.
#include "TqvTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

// A record ready for use. TLB_ParamInit only returns the handle, so it has to be stored in the
// record, through which the later calls find their state.
struct Record {
    TLBParam param;
    Record() { param.handle = TLB_ParamInit(&param); }
};

// Turns a thrown TLBException into its result code. Other exceptions pass through and fail the
// test. A false return value is not looked at, so TLB_RESULT_OK means only that nothing was
// thrown.
uint32_t kindOf(const std::function<void()>& run)
{
    try {
        run();
    } catch (const TLBException& e) {
        return e.getQBResult();
    }
    return TLB_RESULT_OK;
}

// The image only points into the vector, which must outlive it and not be resized meanwhile. An
// empty vector gives a null buffer.
TLBImageRecordsRGBA8 imageOf(std::vector<uint8_t>& pixels, int w, int h, int stride)
{
    TLBImageRecordsRGBA8 image;
    image.width = w;
    image.height = h;
    image.stride = stride;
    image.buffer = pixels.empty() ? nullptr : pixels.data();
    return image;
}

} // namespace

TEST(EngineHandles, ClosedAndUnknownHandlesAreHarmless)
{
    TLBParam record;
    record.handle = TLB_ParamInit(&record);
    ASSERT_NE(record.handle, nullptr);
    const TLBParamHandle first = record.handle;
    TLB_ParamExit(first);
    TLB_ParamExit(first); // twice: nothing
    // The record still holds the closed handle, so the setter has to recognise it as closed and
    // report that in the record.
    EXPECT_FALSE(TLB_SetExifFlash(&record, 1));
    EXPECT_EQ(record.error, TLB_RESULT_BAD_ARGUMENT);

    // A new handle is never the old one, so the closed one stays dead.
    record.handle = TLB_ParamInit(&record);
    EXPECT_NE(record.handle, first);
    // Opening a new handle also clears the error that the refused call left behind.
    EXPECT_EQ(record.error, TLB_RESULT_OK);
    EXPECT_TRUE(TLB_SetExifFlash(&record, 1));
    // Without a record there is nowhere to put an error, so the return value alone tells of the
    // failure.
    EXPECT_FALSE(TLB_SetExifFlash(nullptr, 1));
    EXPECT_EQ(TLB_ParamInit(nullptr), nullptr);
    EXPECT_EQ(TLB_Init(nullptr), nullptr);

    // An engine object keeps one run state; a new TLB_Init replaces it.
    TLB engine;
    // The object already has a run state from its construction, which is why other tests use an
    // engine without calling TLB_Init.
    const TLBHandle old = engine.handle;
    engine.handle = TLB_Init(&engine);
    EXPECT_NE(engine.handle, old);
    TLB_Exit(old); // already replaced: must not close the new state
    std::vector<uint8_t> pixels(64 * 64 * 4, 128);
    const TLBImageRecordsRGBA8 image = imageOf(pixels, 64, 64, 256);
    // Setting an image and running it shows that the new state outlived the closing of the old
    // handle.
    EXPECT_TRUE(TLB_SetImageToTLB(&image, &engine, &record));
    EXPECT_TRUE(TLB_Exec(&record, &engine));
}

TEST(EngineHandles, SetUpValuesOutsideTheirRangeAreRefused)
{
    Record r;
    EXPECT_FALSE(TLB_CheckDeviceType(&r.param, 2, 0));
    EXPECT_EQ(r.param.error, TLB_RESULT_BAD_ARGUMENT);
    // A refusal leaves its code in the record until it is cleared.
    r.param.error = 0;
    EXPECT_TRUE(TLB_CheckDeviceType(&r.param, 1, 0));
    EXPECT_FALSE(TLB_AutoBackLightOn(&r.param, 3));
    EXPECT_FALSE(TLB_AutoMendraOn(&r.param, true, false, false, 101));
    // 100 is the highest value taken and 101 is refused. The record is not cleared after the
    // refusals above, and a good value is still accepted.
    EXPECT_TRUE(TLB_AutoMendraOn(&r.param, true, false, false, 100));
    const stTlbRational two[2] = {{1, 3}, {1, 3}};
    // Chromaticities come in pairs of x and y: three primaries need six values and the white point
    // two. The same array is therefore refused here and accepted below.
    EXPECT_FALSE(TLB_SetExifPrimaryChroma(&r.param, two, 2));
    EXPECT_FALSE(TLB_SetExifWhitePoint(&r.param, nullptr, 2));
    EXPECT_TRUE(TLB_SetExifWhitePoint(&r.param, two, 2));
}

TEST(EngineHandles, AdobeRgbIsToldByThePrimaries)
{
    struct Case {
        const char* what;
        std::vector<stTlbRational> primaries;
        int32_t expected;
    };
    // Each value is a numerator and a denominator, in the order red, green, blue. The first two
    // cases differ only in green, 0.21 and 0.71 against 0.30 and 0.60, so green has to decide. The
    // last case keeps the Adobe RGB numerators, so they must not count without a usable
    // denominator.
    const std::vector<Case> cases = {
        {"Adobe RGB", {{64, 100}, {33, 100}, {21, 100}, {71, 100}, {15, 100}, {6, 100}}, 1},
        {"sRGB", {{64, 100}, {33, 100}, {30, 100}, {60, 100}, {15, 100}, {6, 100}}, 0},
        {"padding only", std::vector<stTlbRational>(6, {0xFFFFFFFFu, 0xFFFFFFFFu}), 0},
        {"zero denominators", {{64, 0}, {33, 0}, {21, 0}, {71, 0}, {15, 0}, {6, 0}}, 0},
    };
    for (const Case& c : cases) {
        Record r;
        EXPECT_EQ(TLB_IsAdobeRGB(&r.param), 0) << c.what;
        ASSERT_TRUE(TLB_SetExifPrimaryChroma(&r.param, c.primaries.data(), 6)) << c.what;
        EXPECT_EQ(TLB_IsAdobeRGB(&r.param), c.expected) << c.what;
        // The reset forgets them.
        ASSERT_TRUE(TLB_SetExifReset(&r.param));
        EXPECT_EQ(TLB_IsAdobeRGB(&r.param), 0) << c.what;
    }
}

TEST(EngineImages, SizeLimitsGiveTheirKinds)
{
    struct Case {
        int w, h, stride;
        bool buffer;
        uint32_t expected;
    };
    // The first five strides are exactly four bytes a pixel, as 31 * 4 = 124 and 50001 * 4 =
    // 200004, so only the size can be the reason for a refusal. 32 is the smallest side accepted.
    const std::vector<Case> cases = {
        {32, 32, 128, true, TLB_RESULT_OK},
        {31, 1000, 124, true, TLB_RESULT_TOO_SMALL},
        {1000, 31, 4000, true, TLB_RESULT_TOO_SMALL},
        {50001, 100, 200004, true, TLB_RESULT_TOO_LARGE},
        {40000, 40000, 160000, true, TLB_RESULT_TOO_LARGE}, // 6.4 GB: over the byte limit
        {64, 64, 0, true, TLB_RESULT_BAD_ARGUMENT},
        {64, 64, 200, true, TLB_RESULT_BAD_ARGUMENT}, // rows shorter than 4 bytes a pixel
        {64, 64, 256, false, TLB_RESULT_BAD_ARGUMENT},
        {64, 64, -256, true, TLB_RESULT_OK},          // rows running upwards
    };
    // Large enough for the accepted cases only; the larger sizes must be refused before a pixel is
    // read.
    std::vector<uint8_t> pixels(64 * 64 * 4, 100);
    for (const Case& c : cases) {
        Record r;
        // A new engine for each case, so that no image accepted earlier is left in it.
        TLB engine;
        TLBImageRecordsRGBA8 image;
        image.width = c.w;
        image.height = c.h;
        // A negative stride walks back through memory, so the buffer then points at the last row,
        // at 63 * 256 = 16128, and the 64th row starts at offset 0.
        image.stride = c.stride;
        // The engine only looks at the buffer when it runs; the limits come first.
        image.buffer = c.buffer ? (c.stride < 0 ? pixels.data() + 63 * 256 : pixels.data()) : nullptr;
        EXPECT_EQ(kindOf([&] { TLB_SetImageToTLB(&image, &engine, &r.param); }), c.expected) << c.w << "x" << c.h << " stride " << c.stride;
        if (c.expected == TLB_RESULT_OK) {
            EXPECT_TRUE(TLB_Exec(&r.param, &engine));
        }
    }
}

TEST(EngineImages, RunsWithoutWhatTheyNeedGiveTheirKinds)
{
    Record r;
    TLB engine;
    EXPECT_EQ(kindOf([&] { TLB_Exec(&r.param, &engine); }), TLB_RESULT_NO_IMAGE);
    std::vector<uint8_t> pixels(64 * 64 * 4, 100);
    TLBImageRecordsRGBA8 image = imageOf(pixels, 64, 64, 256);

    // An engine object without a run state, a record with an error, a missing record.
    TLB closed;
    TLB_Exit(closed.handle);
    // TLB_Exit cannot clear the object's own copy of the handle, so it is set to null here to
    // leave the object with no run state.
    closed.handle = nullptr;
    EXPECT_EQ(kindOf([&] { TLB_SetImageToTLB(&image, &closed, &r.param); }), TLB_RESULT_BAD_ARGUMENT);
    EXPECT_EQ(kindOf([&] { TLB_SetImageToTLB(&image, &engine, nullptr); }), TLB_RESULT_BAD_ARGUMENT);
    // A record with an error left in it is refused as a bad argument, whatever the earlier error
    // was. It has to be cleared before the record is used on.
    r.param.error = TLB_RESULT_TOO_SMALL;
    EXPECT_EQ(kindOf([&] { TLB_SetImageToTLB(&image, &engine, &r.param); }), TLB_RESULT_BAD_ARGUMENT);
    r.param.error = 0;

    // Results before any run.
    std::vector<uint8_t> blob(TLB_GetSizeOfSensingParamForLayout(0));
    // Fetching a result reports its failure by false and the record's error, where the runs and
    // the setting of an image throw.
    EXPECT_FALSE(TLB_GetSensingParamForLayout(&r.param, blob.data()));
    EXPECT_EQ(r.param.error, TLB_RESULT_NO_RESULT);
    r.param.error = 0;
    EXPECT_EQ(TLB_GetFacePosNum(&r.param), 0);
    TLBFacePosition face;
    EXPECT_FALSE(TLB_GetFacePos(&r.param, &face, 0));
    r.param.error = 0;

    // The final run checks its working image.
    std::vector<uint16_t> working(64 * 64 * 3, 30000);
    TLBImageRecordsRAW16 w;
    w.width = 64;
    w.height = 64;
    w.stride = 64 * 6;
    w.buffer = working.data();
    EXPECT_EQ(kindOf([&] { TLB_ExecFinal(&r.param, &engine, nullptr); }), TLB_RESULT_BAD_ARGUMENT);
    // One 16-bit value short of a full row.
    w.stride = 64 * 6 - 2;
    EXPECT_EQ(kindOf([&] { TLB_ExecFinal(&r.param, &engine, &w); }), TLB_RESULT_BAD_ARGUMENT);
    w.stride = 64 * 6;
    // The stride is more than enough for 20 pixels, so the refusal comes from the width alone.
    w.width = 20;
    EXPECT_EQ(kindOf([&] { TLB_ExecFinal(&r.param, &engine, &w); }), TLB_RESULT_TOO_SMALL);
    w.width = 64;
    EXPECT_EQ(kindOf([&] { TLB_ExecFinal(&r.param, &closed, &w); }), TLB_RESULT_BAD_ARGUMENT);
    // Every attempt to give this engine an image was refused above, so the final run takes its
    // pixels from the working image alone.
    EXPECT_TRUE(TLB_ExecFinal(&r.param, &engine, &w));
}

TEST(EngineHelpers, AllocationKinds)
{
    EXPECT_EQ(kindOf([] { QBAlloc(0); }), TLB_RESULT_BAD_ARGUMENT);
    // Widened before the shift, since 1 << 31 does not fit a 32-bit int.
    EXPECT_EQ(kindOf([] { QBAlloc(size_t(1) << 31); }), TLB_RESULT_TOO_LARGE);
    void* block = QBAlloc(215622);
    ASSERT_NE(block, nullptr);
    // Writes the last byte, so the whole size asked for has to be usable.
    static_cast<uint8_t*>(block)[215621] = 1;
    QBFree(block);
    QBFree(nullptr);
    EXPECT_EQ(TLBException(TLBEx_NoImage).getQBResult(), TLB_RESULT_NO_IMAGE);
    EXPECT_EQ(TLBException(TLBEx_Other).getQBResult(), TLB_RESULT_OTHER);
}

TEST(EngineHelpers, MultiplyScalesSetPointsOnly)
{
    TLBFacePosition f;
    f.leftTop = {10, 21};
    f.rightTop = {30, 21};
    // Zero is a set position and stays 0 when scaled; -1 marks a point that is not set.
    f.mouth = {0, 0};
    ASSERT_TRUE(f.Multiply(1.5, 0.5));
    EXPECT_EQ(f.leftTop.x, 15);
    EXPECT_EQ(f.leftTop.y, 11); // 10.5 rounds away from zero
    EXPECT_EQ(f.rightTop.x, 45);
    EXPECT_EQ(f.mouth.x, 0);
    // Had it been scaled, -1 * 1.5 = -1.5 would have rounded to -2.
    EXPECT_EQ(f.leftBottom.x, -1); // not set: stays
    EXPECT_EQ(f.leftEye.y, -1);
    // Zero and infinite factors are refused, and so is a missing face. The check at the end shows
    // that a refusal leaves the points as they were.
    EXPECT_FALSE(QBFacePosition_MultiplyXY(&f, 0, 1));
    EXPECT_FALSE(QBFacePosition_MultiplyXY(&f, std::numeric_limits<double>::infinity(), 1));
    EXPECT_FALSE(QBFacePosition_MultiplyXY(nullptr, 1, 1));
    EXPECT_EQ(f.leftTop.x, 15);
}
