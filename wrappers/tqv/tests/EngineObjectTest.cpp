// The engine object and its image buffers: size checks and their failure kinds, borrowed
// and own buffers, the three pixel conversions (the Adobe RGB one against its formula on a
// cube of inputs), the lookup table's index and fraction tables, and the final run's
// refusal of a destination that does not match.
#include "wrappers/tqv/TLB.h"
#include "wrappers/tqv/TLBImageConversion.h"

#include "platform/tqv/TlbEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Takes the expected code from the exception class itself, so the tests name the kind of failure
// and compare it with lastResult without repeating numbers.
uint32_t resultOf(TLBEx_t kind)
{
    return TLBException::resultOfKind(kind);
}

// A parameter record with a live handle and nothing else set.
struct Record {
    TLBParam param;
    Record() { param.handle = TLB_ParamInit(&param); }
};

// The Adobe RGB primaries, as a file's PrimaryChromaticities give them.
void markAdobe(TLBParam* param)
{
    // Numerator and denominator pairs, x before y, for red, green and blue: 64/100 and 33/100 put
    // red at 0.64, 0.33.
    const stTlbRational primaries[6] = {{64, 100}, {33, 100}, {21, 100}, {71, 100}, {15, 100}, {6, 100}};
    // A failed ASSERT leaves only this helper, not the test that called it; the test is still
    // marked as failed.
    ASSERT_TRUE(TLB_SetExifPrimaryChroma(param, primaries, 6));
    ASSERT_EQ(TLB_IsAdobeRGB(param), 1);
}

// Pixel memory for the images to borrow. The stride is declared before the bytes because members
// are initialised in that order and the vector's size is worked out from the stride; a stride
// argument of 0 means tightly packed rows of 4 * w bytes.
struct Bitmap {
    int32_t width, height, stride;
    std::vector<uint8_t> bytes;
    Bitmap(int32_t w, int32_t h, int32_t s = 0, uint8_t fill = 0)
        : width(w), height(h), stride(s ? s : 4 * w), bytes(size_t(stride) * h, fill)
    {
    }
    // A smooth colour picture with a fourth byte that marks each pixel.
    static Bitmap picture(int32_t w, int32_t h)
    {
        Bitmap b(w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                uint8_t* p = &b.bytes[size_t(y) * b.stride + 4 * size_t(x)];
                // Both sides must be at least 2, or the division is by zero. At a width of 64 the
                // last column gives 63 * 255 / 63 = 255, so red and green each span the full byte
                // range, while blue stays below 127.
                p[0] = uint8_t(x * 255 / (w - 1));
                p[1] = uint8_t(y * 255 / (h - 1));
                p[2] = uint8_t((x + y) * 127 / (w + h));
                p[3] = uint8_t(x ^ y);
            }
        return b;
    }
    // The image keeps a bare pointer into the vector, so the bitmap must outlive the image's use
    // and its bytes must not be resized meanwhile.
    void lendTo(TLBImagesRGBA8_0& image) { image.SetBufferWithoutCopy(bytes.data(), width, height, stride); }
};

} // namespace

TEST(EngineObject, SetImageChecksSidesBytesAndRecord)
{
    Record record;
    TLB engine;
    ASSERT_TRUE(engine.Reset());
    // The refused cases that have a buffer point at these 64 bytes, far fewer than their sizes
    // claim, so the test relies on the checks coming before any pixel is read.
    std::vector<uint8_t> dummy(64);
    // Each refused case breaks one rule and keeps the others. 31 x 1000 has its proper stride of 4
    // * 31 = 124; 40,000 x 40,000 stays under the side limit but needs 6.4e9 bytes; 64 pixels need
    // 256 bytes a row, so 200 is too short.
    struct Case {
        const char* what;
        int32_t width, height, stride;
        bool buffer;
        uint32_t result;
    } cases[] = {
        {"32 x 32", 32, 32, 128, true, TLB_RESULT_OK},
        {"31 x 1000", 31, 1000, 124, true, resultOf(TLBEx_TooSmall)},
        {"1000 x 31", 1000, 31, 4000, true, resultOf(TLBEx_TooSmall)},
        {"50,001 x 100", 50001, 100, 200004, true, resultOf(TLBEx_TooLarge)},
        {"40,000 x 40,000: more bytes than the cap", 40000, 40000, 160000, true, resultOf(TLBEx_TooLarge)},
        {"no buffer", 64, 64, 256, false, resultOf(TLBEx_BadArgument)},
        {"stride 0", 64, 64, 0, true, resultOf(TLBEx_BadArgument)},
        {"rows shorter than their pixels", 64, 64, 200, true, resultOf(TLBEx_BadArgument)},
    };
    for (const Case& c : cases) {
        // Only a passing case reads pixels, and it gets a real buffer.
        std::vector<uint8_t> pixels(c.result == TLB_RESULT_OK ? size_t(c.stride) * c.height : 0);
        // The fields as a caller may have filled them, past the image's own checks.
        TLBImagesRGBA8_0 image;
        image.buffer = c.buffer ? (pixels.empty() ? dummy.data() : pixels.data()) : nullptr;
        image.width = c.width;
        image.height = c.height;
        image.stride = c.stride;
        EXPECT_EQ(engine.SetImage(&record.param, &image), c.result == TLB_RESULT_OK) << c.what;
        EXPECT_EQ(engine.lastResult, c.result) << c.what;
        // The passing case comes first and the engine is shared, so the first refusal after it
        // also shows that the flag goes back from 1 to 0.
        EXPECT_EQ(engine.imageSetFlag, c.result == TLB_RESULT_OK ? 1 : 0) << c.what;
    }

    Bitmap ok(64, 64);
    TLBImagesRGBA8_0 image;
    ok.lendTo(image);
    EXPECT_FALSE(engine.SetImage(nullptr, &image));
    EXPECT_EQ(engine.lastResult, resultOf(TLBEx_BadArgument));
    EXPECT_FALSE(engine.SetImage(&record.param, nullptr));
    // A record that already carries an error is refused even with a good image, and the engine
    // reports a bad argument, not the record's own code.
    record.param.error = TLB_RESULT_TOO_SMALL;
    EXPECT_FALSE(engine.SetImage(&record.param, &image));
    EXPECT_EQ(engine.lastResult, resultOf(TLBEx_BadArgument));
}

// One record serves the whole sequence. Since SetImage refuses a record with an error in it, its
// later successes also show that the failed calls before them left their codes in the engine's
// lastResult and not in the record.
TEST(EngineObject, ExecNeedsASetImageAndFailuresClearIt)
{
    Record record;
    TLB engine;
    ASSERT_TRUE(engine.Reset());
    EXPECT_FALSE(engine.Exec(&record.param));
    EXPECT_EQ(engine.lastResult, resultOf(TLBEx_NoImage));

    Bitmap picture = Bitmap::picture(64, 48);
    TLBImagesRGBA8_0 image;
    picture.lendTo(image);
    ASSERT_TRUE(engine.SetImage(&record.param, &image));
    EXPECT_TRUE(engine.Exec(&record.param));
    EXPECT_EQ(engine.lastResult, TLB_RESULT_OK);

    // A failed SetImage leaves no image behind for the next run.
    TLBImagesRGBA8_0 tiny;
    Bitmap small(16, 16);
    small.lendTo(tiny);
    EXPECT_FALSE(engine.SetImage(&record.param, &tiny));
    EXPECT_FALSE(engine.Exec(&record.param));
    EXPECT_EQ(engine.lastResult, resultOf(TLBEx_NoImage));

    // A reset forgets the image too.
    ASSERT_TRUE(engine.SetImage(&record.param, &image));
    ASSERT_TRUE(engine.Reset());
    EXPECT_FALSE(engine.Exec(&record.param));
    EXPECT_EQ(engine.lastResult, resultOf(TLBEx_NoImage));
}

TEST(EngineObject, SensingForLayoutLeavesTheBlobInTheRecord)
{
    Record record;
    TLB engine;
    Bitmap picture = Bitmap::picture(200, 150);
    TLBImagesRGBA8_0 image;
    picture.lendTo(image);
    ASSERT_TRUE(engine.SensingForLayout(&record.param, &image));
    EXPECT_NE(engine.handle, nullptr);
    EXPECT_EQ(engine.workValue, 0) << "reset after the run";
    std::vector<uint8_t> blob(TLB_GetSizeOfSensingParamForLayout(0));
    ASSERT_TRUE(TLB_GetSensingParamForLayout(&record.param, blob.data()));
    EXPECT_EQ(std::memcmp(blob.data(), "TQVS", 4), 0);

    Bitmap small(20, 200);
    TLBImagesRGBA8_0 tiny;
    small.lendTo(tiny);
    // The first run left workValue at 0, so finding the sensing value afterwards shows that this
    // run stored it before the image was refused for its 20-pixel width.
    EXPECT_FALSE(engine.SensingForLayout(&record.param, &tiny));
    EXPECT_EQ(engine.lastResult, resultOf(TLBEx_TooSmall));
    EXPECT_EQ(engine.workValue, TLB::kSensingWorkValue) << "the failed run stopped before its reset";
}

TEST(EngineImages, OwnAndBorrowedBuffers)
{
    TLBImagesRAW8_8 working;
    working.Create(40, 30);
    EXPECT_EQ(working.ownerFlag, 1);
    // Three 16-bit channels make 6 bytes a pixel, with no padding at the end of a row. Calling
    // Create again on an own buffer takes the new size, so 10 pixels give a stride of 60.
    EXPECT_EQ(working.stride, 40 * 6);
    EXPECT_NE(working.buffer, nullptr);
    working.Create(10, 10);
    EXPECT_EQ(working.width, 10);
    EXPECT_EQ(working.stride, 60);
    working.Delete();
    EXPECT_EQ(working.buffer, nullptr);
    EXPECT_EQ(working.width, 0);
    EXPECT_EQ(working.ownerFlag, 0);

    // A borrowed buffer of another size stays.
    std::vector<uint8_t> lent(100 * 4 * 50);
    TLBImagesRGBA8_0 image;
    image.SetBufferWithoutCopy(lent.data(), 100, 50, 400);
    // Create neither replaces the lent memory nor reports that the size differs. Code that needs a
    // certain size in a borrowed image has to compare the sides itself after the call.
    image.Create(300, 300);
    EXPECT_EQ(image.buffer, lent.data());
    EXPECT_EQ(image.width, 100);
    EXPECT_EQ(image.height, 50);
    EXPECT_EQ(image.stride, 400);
    EXPECT_EQ(image.ownerFlag, 0);

    // Byte limits count width x bytes per pixel x height, not the stride.
    EXPECT_THROW(image.Create(46341, 46341), TLBException);
    // Both sides are under 50,000 and the stride of 4 spans little memory, yet 30000 * 20000 * 4 =
    // 2.4e9 bytes is refused. The reverse holds below: a huge stride passes because 100 * 4 * 50
    // is only 20,000.
    try {
        image.SetBufferWithoutCopy(lent.data(), 30000, 20000, 4);
        FAIL() << "no failure for 2.4 GB of pixels";
    } catch (const TLBException& e) {
        EXPECT_EQ(e.kind(), TLBEx_TooLarge);
    }
    image.SetBufferWithoutCopy(lent.data(), 100, 50, 1 << 30); // an odd stride is the caller's
    EXPECT_EQ(image.stride, 1 << 30);
    // The view's own pixel size counts: 26000 * 26000 * 3 = 2,028,000,000 passes, where four bytes
    // a pixel would make 2.7e9, and 27000 * 27000 * 3 = 2,187,000,000 is over the limit.
    TLBImageaRAW8_0 view;
    EXPECT_NO_THROW(view.SetBufferWithoutCopy(lent.data(), 26000, 26000, 4)); // 3 bytes a pixel: 2.03e9
    EXPECT_THROW(view.SetBufferWithoutCopy(lent.data(), 27000, 27000, 4), TLBException);
}

TEST(EngineImages, WorkingValuesToBytesAndBack)
{
    TLBImagesRAW8_8 working;
    working.Create(6, 1);
    // The values sit on both sides of the rounding steps. The expected byte is (v + 128) / 256
    // without its fraction, at most 255: 383 gives 511 / 256 = 1 and 384 gives 512 / 256 = 2. For
    // 65408 the sum is 65536, which would wrap to 0 in 16 bits and must end as 255.
    const uint16_t values[6] = {127, 128, 383, 384, 65407, 65408};
    const uint8_t bytes[6] = {0, 1, 1, 2, 255, 255};
    for (int x = 0; x < 6; ++x)
        for (int k = 0; k < 3; ++k)
            working.row(0)[3 * x + k] = values[x];
    Bitmap out(6, 1, 0, 0xA5);
    TLBImagesRGBA8_0 destination;
    out.lendTo(destination);
    TLB_CopyTo(&working, &destination);
    for (int x = 0; x < 6; ++x) {
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(out.bytes[4 * x + k], bytes[x]) << values[x];
        EXPECT_EQ(out.bytes[4 * x + 3], 0xA5) << "the fourth byte stays";
    }

    // Every byte goes to byte x 256 and comes back unchanged.
    Bitmap ramp(256, 1);
    // The ramp also fills the fourth byte, so the constant 7 found in the result shows that this
    // byte is not carried over from the source.
    for (int x = 0; x < 256; ++x)
        for (int k = 0; k < 4; ++k)
            ramp.bytes[4 * x + k] = uint8_t(x);
    TLBImagesRGBA8_0 source;
    ramp.lendTo(source);
    // No Create is needed here: the copy gives the working image the source's size. The width is
    // asserted before the rows are read, since a smaller image would be read past its end.
    TLBImagesRAW8_8 copy;
    TLB_CopyTo(&source, &copy);
    ASSERT_EQ(copy.width, 256);
    EXPECT_EQ(copy.row(0)[3 * 255 + 1], 65280);
    Bitmap back(256, 1, 0, 7);
    TLBImagesRGBA8_0 backImage;
    back.lendTo(backImage);
    TLB_CopyTo(&copy, &backImage);
    for (int x = 0; x < 256; ++x) {
        EXPECT_EQ(copy.row(0)[3 * x], x * 256);
        EXPECT_EQ(back.bytes[4 * x], x);
        EXPECT_EQ(back.bytes[4 * x + 2], x);
        EXPECT_EQ(back.bytes[4 * x + 3], 7);
    }
}

TEST(EngineImages, NegativeStridesRunFromTheLastRow)
{
    Bitmap picture = Bitmap::picture(40, 32);
    // The image's first row is the bitmap's last: rows go upwards in memory.
    TLBImagesRGBA8_0 upside;
    // Row y of the image starts at the bitmap's row 31 - y: the pointer is set to the last row and
    // each step goes back by one stride.
    upside.SetBufferWithoutCopy(&picture.bytes[size_t(31) * picture.stride], 40, 32, -picture.stride);
    TLBImagesRAW8_8 working;
    TLB_CopyTo(&upside, &working);
    // Green depends on the row alone in this picture, so a wrong row shows up. Image row 0 must
    // hold the bitmap's row 31, whose green is 255, as 65280.
    for (int y = 0; y < 32; y += 7)
        EXPECT_EQ(working.row(y)[1], picture.bytes[size_t(31 - y) * picture.stride + 1] * 256) << y;
}

TEST(EngineImages, AdobeRgbConversionFollowsTheFormula)
{
    // The starting values of -1 make an output that was never written visible; black must come out
    // as exactly 0.
    double r = -1, g = -1, b = -1;
    aRGBtosRGBCalc(0, 0, 0, &r, &g, &b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);

    // A cube of inputs, every channel value on the grey axis, and the corners.
    std::vector<std::array<int, 3>> inputs;
    for (int i = 0; i < 52; ++i)
        for (int j = 0; j < 52; ++j)
            for (int k = 0; k < 52; ++k)
                inputs.push_back({i * 5, j * 5, k * 5});
    for (int v = 0; v < 256; ++v)
        inputs.push_back({v, v, v});
    // The corners must stay the last eight inputs, because the checks at the end count back from
    // the size: black (c = 0) is at size - 8, green (c = 2) at size - 6 and white (c = 7) at size
    // - 1.
    for (int c = 0; c < 8; ++c)
        inputs.push_back({c & 1 ? 255 : 0, c & 2 ? 255 : 0, c & 4 ? 255 : 0});
    // Down one column of the bitmap after the other.
    Bitmap cube(int32_t(inputs.size() / 52 + 1), 52);
    for (size_t n = 0; n < inputs.size(); ++n) {
        const size_t x = n / 52, y = n % 52;
        uint8_t* p = &cube.bytes[y * cube.stride + 4 * x];
        p[0] = uint8_t(inputs[n][0]);
        p[1] = uint8_t(inputs[n][1]);
        p[2] = uint8_t(inputs[n][2]);
    }
    // The type of the source image selects the Adobe RGB conversion; the same bytes in a
    // TLBImagesRGBA8_0 would only be multiplied by 256.
    TLBImageaRGBA8_0 source;
    source.SetBufferWithoutCopy(cube.bytes.data(), cube.width, cube.height, cube.stride);
    TLBImagesRAW8_8 working;
    TLB_CopyTo(&source, &working);

    // Rounds to the nearest 1/256 of a byte step and limits the result to 0 to 65280, which is 255
    // * 256. For example 100.3 gives 25676.8 + 0.5, cut to 25677.
    auto expected = [](double v) {
        const double t = std::trunc(v * 256 + 0.5);
        return t <= 0 ? 0 : t > 65280 ? 65280 : int(t);
    };
    // Values are compared exactly, with no tolerance. Only the first nine mismatches are printed,
    // but all are counted, so a broken conversion does not flood the log with hundreds of
    // thousands of lines.
    int mismatches = 0;
    for (size_t n = 0; n < inputs.size(); ++n) {
        const size_t x = n / 52, y = n % 52;
        aRGBtosRGBCalc(inputs[n][0], inputs[n][1], inputs[n][2], &r, &g, &b);
        const uint16_t* out = working.row(int32_t(y)) + 3 * x;
        const int want[3] = {expected(r), expected(g), expected(b)};
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(out[k], 65280);
            if (out[k] != want[k] && ++mismatches < 10)
                ADD_FAILURE() << inputs[n][0] << "," << inputs[n][1] << "," << inputs[n][2] << " channel " << k << ": " << out[k]
                              << " instead of " << want[k];
        }
    }
    EXPECT_EQ(mismatches, 0);
    // White: green reaches the top; black stays black.
    const size_t white = inputs.size() - 1, black = inputs.size() - 8;
    EXPECT_EQ(working.row(int32_t(white % 52))[3 * (white / 52) + 1], 65280);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(working.row(int32_t(black % 52))[3 * (black / 52) + k], 0);
    // Adobe RGB's pure green is outside sRGB: red goes to 0, green to the top.
    const size_t green = inputs.size() - 8 + 2;
    EXPECT_EQ(working.row(int32_t(green % 52))[3 * (green / 52)], 0);
    EXPECT_EQ(working.row(int32_t(green % 52))[3 * (green / 52) + 1], 65280);
}

TEST(EngineImages, LookupTables)
{
    TLBImagesRAW8_8 working;
    const TLB3DexsRGB& lut = working.lut;
    ASSERT_EQ(lut.ready, 1);
    ASSERT_NE(lut.table, nullptr);
    EXPECT_EQ(TLB3DexsRGB::kTableElements * sizeof(short), 215622u);
    EXPECT_EQ(TLB3DexsRGB::kCodes * sizeof(int32_t), 130820u);
    // Steps in shorts from one grid point to the other seven corners of its cell: 3 to the next
    // point, 33 * 3 = 99 to the next row and 33 * 99 = 3267 to the next plane. The others are
    // sums, such as 3267 + 99 + 3 = 3369. The table size above agrees: 33 * 33 * 33 * 3 shorts of
    // 2 bytes are 215622.
    const int32_t offsets[7] = {3, 3270, 3267, 102, 99, 3366, 3369};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(lut.gridOffsets[i], offsets[i]) << i;
    // Up to 31743 the index is code / 1024 and the fraction the remainder. The last cell has only
    // 960 steps, stretched to 1024: code 32224 is 480 steps in, and 480 * 1024 / 960 = 512. The
    // top code thus reaches the last grid point with index 31 and a full fraction, without an
    // index 32.
    const struct {
        int32_t code, index, fraction;
    } cases[] = {{0, 0, 0}, {1023, 0, 1023}, {1024, 1, 0}, {31743, 30, 1023}, {31744, 31, 0}, {32224, 31, 512}, {32704, 31, 1024}};
    for (const auto& c : cases) {
        EXPECT_EQ(lut.index[c.code], c.index) << c.code;
        EXPECT_EQ(lut.fraction[c.code], c.fraction) << c.code;
    }
    // The fraction grows through the last cell without a step back.
    for (int32_t c = 31745; c < TLB3DexsRGB::kCodes; ++c)
        ASSERT_GE(lut.fraction[c], lut.fraction[c - 1]) << c;
}

TEST(EngineObject, ExecFinalRefusesAMismatchedDestinationAndLeavesItAlone)
{
    Record record;
    TLB engine;
    ASSERT_TRUE(engine.Reset());
    Bitmap picture = Bitmap::picture(64, 40);
    TLBImagesRGBA8_0 source;
    picture.lendTo(source);

    // The source has a stride of 256, and each case differs from it in one field only; the
    // 60-pixel destination keeps the stride of 256 so that the width alone is at fault.
    const struct {
        const char* what;
        int32_t width, height, stride;
        uint32_t result;
    } cases[] = {
        {"another stride", 64, 40, 4 * 64 + 16, resultOf(TLBEx_BadArgument)},
        {"another width", 60, 40, 4 * 64, resultOf(TLBEx_BadArgument)},
        {"another height", 64, 41, 4 * 64, resultOf(TLBEx_BadArgument)},
    };
    for (const auto& c : cases) {
        Bitmap out(c.width, c.height, c.stride, 0x3C);
        TLBImagesRGBA8_0 destination;
        out.lendTo(destination);
        EXPECT_FALSE(engine.ExecFinal(&record.param, &source, &destination)) << c.what;
        EXPECT_EQ(engine.lastResult, c.result) << c.what;
        // Counts the fill value over the whole buffer, padding at the row ends included, so a
        // single changed byte fails the case.
        EXPECT_EQ(std::count(out.bytes.begin(), out.bytes.end(), 0x3C), std::ptrdiff_t(out.bytes.size())) << c.what;
    }

    Bitmap small(31, 40);
    TLBImagesRGBA8_0 tiny, tinyOut;
    small.lendTo(tiny);
    Bitmap smallOut(31, 40);
    // Source and destination match here, so the refusal can only come from the 31-pixel width.
    smallOut.lendTo(tinyOut);
    EXPECT_FALSE(engine.ExecFinal(&record.param, &tiny, &tinyOut));
    EXPECT_EQ(engine.lastResult, resultOf(TLBEx_TooSmall));
    EXPECT_FALSE(engine.ExecFinal(&record.param, &source, nullptr));
    EXPECT_EQ(engine.lastResult, resultOf(TLBEx_BadArgument));
}

TEST(EngineObject, ExecFinalWritesTheCorrectedCopyIntoTheDestination)
{
    // Without correction switched on the engine changes nothing: what reaches the
    // destination is the conversion there and back (sRGB) or the Adobe RGB conversion.
    Bitmap picture = Bitmap::picture(96, 64);
    TLBImagesRGBA8_0 source;
    picture.lendTo(source);
    for (const bool adobe : {false, true}) {
        // The Adobe RGB mark lives in the parameter record, so each pass takes a new one.
        Record record;
        if (adobe)
            markAdobe(&record.param);
        TLB engine;
        ASSERT_TRUE(engine.Reset());
        Bitmap out(96, 64, 0, 0x77);
        TLBImagesRGBA8_0 destination;
        out.lendTo(destination);
        ASSERT_TRUE(engine.ExecFinal(&record.param, &source, &destination)) << engine.lastResult;
        EXPECT_EQ(engine.lastResult, TLB_RESULT_OK);
        EXPECT_EQ(destination.buffer, out.bytes.data()) << "written in place";
        int checked = 0;
        for (int32_t y = 0; y < 64; y += 9)
            for (int32_t x = 0; x < 96; x += 11, ++checked) {
                const uint8_t* in = &picture.bytes[size_t(y) * picture.stride + 4 * size_t(x)];
                const uint8_t* o = &out.bytes[size_t(y) * out.stride + 4 * size_t(x)];
                double want[3] = {double(in[0]), double(in[1]), double(in[2])};
                if (adobe) {
                    aRGBtosRGBCalc(in[0], in[1], in[2], &want[0], &want[1], &want[2]);
                    for (double& w : want)
                        w = std::clamp(std::round(std::clamp(w, 0.0, 255.0)), 0.0, 255.0);
                }
                // The sRGB way there and back must be exact. Adobe RGB may differ by 1 because the
                // engine rounds twice: 99.499 becomes 25472 in the working image and then (25472 +
                // 128) / 256 = 100, while rounding once gives 99.
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(o[k], want[k], adobe ? 1.0 : 0.0) << (adobe ? "Adobe " : "sRGB ") << x << "," << y << " channel " << k;
                EXPECT_EQ(o[3], 0x77);
            }
        // Guards against loops that check nothing: 8 rows by 9 columns make 72 samples.
        EXPECT_GT(checked, 50);
    }
}
