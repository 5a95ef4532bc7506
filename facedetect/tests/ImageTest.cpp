// Bitmaps, the grey conversion, the turned cut-out and the placements.
#include "FaceTestSupport.h"

#include "facedetect/image/KTR_CAffineParameters.h"
#include "facedetect/image/KTR_CBitmap.h"
#include "facedetect/image/KTR_CCustomAffineParameters.h"
#include "facedetect/image/KTR_CCustomImageBits.h"
#include "facedetect/image/KTR_CIntensityBitmap.h"
#include "facedetect/matrix/KTR_CMatrix.h"

#include <cmath>
#include <random>
#include <vector>

using namespace Rastelle;
using facetest::TempDir;

namespace {

// A bottom-up raster the tests fill by (x, y, channel), y = 0 at the top.
struct Raster {
    // Rows are padded to a multiple of four bytes, as bitmap files need: 5 pixels of 3 channels
    // take 15 bytes and get 16. The size of bytes is computed from the member row, so row must
    // stay declared before bytes.
    Raster(int c, int w, int h) : c(c), w(w), h(h), row((w * c + 3) / 4 * 4), bytes(std::size_t(row * h), 0) { }
    // Row y lies h − 1 − y rows into the buffer, so the top row of a 3-row raster starts at 2 ·
    // row. Nothing checks the coordinates; callers must stay within w, h and c.
    unsigned char& at(int x, int y, int k) { return bytes[std::size_t((h - 1 - y) * row + x * c + k)]; }
    // The negative row length tells the bitmap that the rows run bottom-up, so its row(y) matches
    // at(x, y, k) for the same y.
    KTR_CBitmap bitmap() { return KTR_CBitmap(c, w, h, -row, bytes.data()); }
    int c, w, h, row;
    std::vector<unsigned char> bytes;
};

// Bitmap headers are little-endian, so the low byte goes first: 1078 (0x0436) becomes 36 04.
void put16(std::string& s, unsigned v)
{
    s.push_back(char(v & 0xFF));
    s.push_back(char((v >> 8) & 0xFF));
}

void put32(std::string& s, unsigned v)
{
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// A bitmap file header of our own making, for the reader's edge cases.
std::string bmpHeader(int width, int height, int bits, unsigned compression, unsigned offset)
{
    // The fields add up to 54 bytes: a 14-byte file header and a 40-byte information header. The
    // file size stays 0, and the reader accepts that.
    std::string s = "BM";
    put32(s, 0);
    put32(s, 0);
    put32(s, offset);
    put32(s, 40);
    put32(s, unsigned(width));
    // The cast keeps the bit pattern of a negative height, so −2 is stored as 0xFFFFFFFE, which
    // the format reads as a top-down image.
    put32(s, unsigned(height));
    put16(s, 1);
    put16(s, unsigned(bits));
    put32(s, compression);
    // The last five fields are the image size, the two resolutions and the two palette counts.
    // Zero is a valid value for each of them in an uncompressed file.
    for (int i = 0; i < 5; ++i)
        put32(s, 0);
    return s;
}

} // namespace

TEST(FaceImage, WrapChecksEveryPreconditionIncludingTheRowLength)
{
    unsigned char px[64] = {};
    // The sign of the row length gives the direction alone; its magnitude must hold a row. Here 4
    // pixels of 3 bytes need exactly 12, so −12 passes and −11 below does not.
    EXPECT_NO_THROW(KTR_CBitmap(3, 4, 2, -12, px));
    EXPECT_NO_THROW(KTR_CBitmap(1, 4, 2, 4, px));
    EXPECT_THROW(KTR_CBitmap(0, 4, 2, 12, px), KTR_CAssertionException);
    EXPECT_THROW(KTR_CBitmap(3, 0, 2, 12, px), KTR_CAssertionException);
    EXPECT_THROW(KTR_CBitmap(3, 4, -2, 12, px), KTR_CAssertionException);
    EXPECT_THROW(KTR_CBitmap(3, 4, 2, -11, px), KTR_CAssertionException); // 4 pixels of 3 bytes do not fit
    EXPECT_THROW(KTR_CBitmap(3, 4, 2, 12, nullptr), KTR_CAssertionException);
}

TEST(FaceImage, BitmapFilesRoundTripWithPadding)
{
    TempDir dir;
    // At a width of 5 both channel counts need padding: 5 bytes grow to 8 and 15 grow to 16. A
    // writer or reader that forgot the padding would shift every row after the first.
    for (int channels : {1, 3}) {
        Raster r(channels, 5, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                for (int k = 0; k < channels; ++k)
                    r.at(x, y, k) = static_cast<unsigned char>(y * 50 + x * 7 + k);
        const auto path = dir.file("p" + std::to_string(channels) + ".bmp");
        r.bitmap().write(path.c_str());
        const std::string file = facetest::readAll(path);
        // A grey file carries a palette of 256 entries of 4 bytes after the 54 header bytes, hence
        // 1078. The totals are 24 + 1078 = 1102 bytes for one channel and 48 + 54 = 102 for three.
        const std::size_t expectedSize = std::size_t(r.row) * 3 + (channels == 1 ? 1078 : 54);
        ASSERT_EQ(file.size(), expectedSize);
        if (channels == 1) { // the grey ramp palette
            // Entry 200 must be the grey 200 (0xC8) in blue, green and red, followed by a zero
            // byte. The explicit length 4 keeps that zero, at which a plain literal would end.
            EXPECT_EQ(file.substr(54 + 4 * 200, 4), std::string("\xC8\xC8\xC8\x00", 4));
        }

        const KTR_CBitmap back(path.c_str());
        // These are assertions rather than expectations because the loops below index rows by the
        // raster's own size.
        ASSERT_EQ(back.channels(), channels);
        ASSERT_EQ(back.width(), 5);
        ASSERT_EQ(back.height(), 3);
        EXPECT_EQ(back.stride(), -r.row);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                for (int k = 0; k < channels; ++k)
                    EXPECT_EQ(back.row(y)[x * channels + k], r.at(x, y, k));
    }
}

TEST(FaceImage, ReaderIgnoresThePaletteAndTurnsTopDownFiles)
{
    TempDir dir;
    // 8-bit, 2 × 2, top-down (negative height), palette of anything but grey.
    std::string file = bmpHeader(2, -2, 8, 0, 1078);
    // Entry i is pure red with blue i, so a reader that looked colours up in the palette could not
    // return the plain indexes 1 to 4 expected below.
    for (int i = 0; i < 256; ++i)
        put32(file, 0x00FF0000u + unsigned(i));
    // Each row is two pixels and two padding bytes. The height is negative, so the first row in
    // the file is the top one.
    file += std::string("\x01\x02\x00\x00\x03\x04\x00\x00", 8);
    facetest::writeAll(dir.file("td.bmp"), file);
    const KTR_CBitmap b(dir.file("td.bmp").c_str());
    EXPECT_EQ(b.row(0)[0], 1);
    EXPECT_EQ(b.row(0)[1], 2);
    EXPECT_EQ(b.row(1)[0], 3);
    EXPECT_EQ(b.row(1)[1], 4);
    // The file is top-down, yet the loaded bitmap has a negative row length: the reader turns the
    // rows into the same bottom-up layout it uses for other files.
    EXPECT_LT(b.stride(), 0);
}

TEST(FaceImage, ReaderRefusesBrokenFilesBeforeAllocating)
{
    TempDir dir;
    // 64 bytes are more than a 2 × 2 image needs (16 at 24 bits), so the small cases that use them
    // are refused for their header and not for missing pixels.
    const std::string pixels(64, '\0');
    // Each case breaks one thing. The huge one declares 300000 bytes in each of 100000 rows, 30
    // billion in total, which no longer fits in 32 bits. The truncated one needs 4 rows of 12
    // bytes and has 20 bytes.
    struct Case {
        const char* name;
        std::string bytes;
        bool unsupportedDepth;
    } cases[] = {
        {"not a bitmap", "PK" + bmpHeader(2, 2, 24, 0, 54).substr(2) + pixels, false},
        {"compressed", bmpHeader(2, 2, 24, 1, 54) + pixels, false},
        {"zero width", bmpHeader(0, 2, 24, 0, 54) + pixels, false},
        {"offset inside the header", bmpHeader(2, 2, 24, 0, 10) + pixels, false},
        {"huge", bmpHeader(100000, 100000, 24, 0, 54) + pixels, false},
        {"truncated pixels", bmpHeader(4, 4, 24, 0, 54) + std::string(20, '\0'), false},
        {"short header", std::string("BM\0\0", 4), false},
        {"16 bits", bmpHeader(2, 2, 16, 0, 54) + pixels, true},
    };
    for (const Case& c : cases) {
        facetest::writeAll(dir.file("bad.bmp"), c.bytes);
        // A depth the library does not support counts as a failed precondition, while a malformed
        // file is a stream error, so the two exception types must stay apart.
        if (c.unsupportedDepth)
            EXPECT_THROW(KTR_CBitmap(dir.file("bad.bmp").c_str()), KTR_CAssertionException) << c.name;
        else
            EXPECT_THROW(KTR_CBitmap(dir.file("bad.bmp").c_str()), KTR_CStreamException) << c.name;
    }
    // A file that cannot be opened is a stream error as well, but a null name is a caller's
    // mistake and raises the assertion.
    EXPECT_THROW(KTR_CBitmap(dir.file("missing.bmp").c_str()), KTR_CStreamException);
    EXPECT_THROW(KTR_CBitmap(static_cast<const char*>(nullptr)), KTR_CAssertionException);
}

TEST(FaceImage, PlainGreyConversionTruncatesTheChannelMean)
{
    Raster r(3, 2, 1);
    // The sums are 61 and 764, so the means 20.33 and 254.67 become 20 and 254. Rounding would
    // give 255 for the second pixel.
    r.at(0, 0, 0) = 10, r.at(0, 0, 1) = 20, r.at(0, 0, 2) = 31;
    r.at(1, 0, 0) = 255, r.at(1, 0, 1) = 255, r.at(1, 0, 2) = 254;
    const KTR_CRectangle all(0, 2, 0, 1);
    // 1e-39 is not zero but lies below the smallest normal float. It must still take the plain
    // conversion, with the same result as 0.
    for (float bottom : {0.0f, 1e-39f}) {
        const KTR_CIntensityBitmap g(r.bitmap(), all, all, 0.0f, bottom);
        EXPECT_EQ(g.channels(), 1);
        // Two grey pixels are padded to a 4-byte row, and the rows again run bottom-up.
        EXPECT_EQ(g.stride(), -4);
        EXPECT_EQ(g.row(0)[0], 20);
        EXPECT_EQ(g.row(0)[1], 254);
    }
    Raster four(4, 2, 1);
    EXPECT_THROW(KTR_CIntensityBitmap(four.bitmap(), all, all, 0, 0), KTR_CAssertionException);
}

TEST(FaceImage, StretchedGreyConversionFollowsTheHistogram)
{
    Raster r(1, 4, 1);
    // As fractions of 255 the values are 0, 0.2, 0.4 and 1, so each threshold falls exactly on a
    // pixel value.
    const unsigned char values[4] = {0, 51, 102, 255};
    for (int x = 0; x < 4; ++x)
        r.at(x, 0, 0) = values[x];
    const KTR_CRectangle all(0, 4, 0, 1);
    // The first rectangle chooses the pixels that are counted for the thresholds, the second the
    // pixels that the thresholds are applied to.
    auto grey = [&](const KTR_CRectangle& hist, const KTR_CRectangle& stretch) {
        // 25 percent of four pixels is one pixel at each end, which gives the counts 1 and 3 named
        // below.
        const KTR_CIntensityBitmap g(r.bitmap(), hist, stretch, 25.0f, 25.0f);
        return std::vector<int>{g.row(0)[0], g.row(0)[1], g.row(0)[2], g.row(0)[3]};
    };
    // Thresholds 0.2 (the running count first exceeds 1) and 0.4 (first reaches 3).
    EXPECT_EQ(grey(all, all), (std::vector<int>{0, 0, 255, 255}));
    // Rectangles are given as x, width, y, height, so this one is column 2 alone: 102 is stretched
    // to 255 and 51 keeps its value although it lies at the lower threshold.
    EXPECT_EQ(grey(all, KTR_CRectangle(2, 1, 0, 1)), (std::vector<int>{0, 51, 255, 255}));
    // No pixel counted: thresholds 0 and 1 leave every value as it was.
    EXPECT_EQ(grey(KTR_CRectangle(0, 0, 0, 1), all), (std::vector<int>{0, 51, 102, 255}));

    // Each share is within 0 to 100, but together they pass 100. The next two cases each put a
    // single share out of range.
    EXPECT_THROW(KTR_CIntensityBitmap(r.bitmap(), all, all, 60.0f, 50.0f), KTR_CAssertionException);
    EXPECT_THROW(KTR_CIntensityBitmap(r.bitmap(), all, all, -1.0f, 5.0f), KTR_CAssertionException);
    EXPECT_THROW(KTR_CIntensityBitmap(r.bitmap(), all, all, 101.0f, 0.0f), KTR_CAssertionException);
}

TEST(FaceImage, CutOutSamplesCopiesEdgesAndFills)
{
    Raster r(3, 2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            for (int k = 0; k < 3; ++k)
                r.at(x, y, k) = static_cast<unsigned char>(10 * (y * 2 + x + 1) + k);
    const KTR_CCustomAffineParameters unit(1.0, 0.0);
    // The box is width, height and centre. A 4 × 4 box around (1, 1) starts at 1 − 4/2 = −1, so
    // cut-out pixel (x, y) samples source position (x − 1, y − 1).
    const KTR_CCustomImageBits cut(r.bitmap(), KTR_CCustomBox{4, 4, 1, 1}, unit, 7, 8, 9);
    ASSERT_EQ(cut.width(), 4);
    ASSERT_EQ(cut.height(), 4);
    ASSERT_EQ(cut.stride(), -12);
    auto pixel = [&](int x, int y) {
        const unsigned char* p = cut.row(y) + 3 * x;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> fill{7, 8, 9};
    EXPECT_EQ(pixel(1, 1), (std::vector<int>{10, 11, 12})); // bilinear at a whole position
    EXPECT_EQ(pixel(2, 1), (std::vector<int>{20, 21, 22})); // last column: copied
    EXPECT_EQ(pixel(1, 2), (std::vector<int>{30, 31, 32})); // last row: copied
    EXPECT_EQ(pixel(2, 2), (std::vector<int>{40, 41, 42}));
    // These positions map to source columns or rows −1 and 2, outside the 2 × 2 source, and take
    // the fill colour.
    for (auto [x, y] : {std::pair{0, 0}, {3, 0}, {0, 1}, {3, 1}, {0, 3}, {3, 3}})
        EXPECT_EQ(pixel(x, y), fill) << x << "," << y;
}

TEST(FaceImage, CutOutExtrapolatesJustLeftOfTheSourceAndClampsTheBytes)
{
    Raster r(2, 2, 2);
    for (int y = 0; y < 2; ++y) {
        // Channel 0 falls from 255 to 0 and channel 1 rises from 0 to 255, so extrapolating to the
        // left overshoots in one and undershoots in the other.
        r.at(0, y, 0) = 255, r.at(1, y, 0) = 0;
        r.at(0, y, 1) = 0, r.at(1, y, 1) = 255;
    }
    // Origin at x = −0.3: column 0 with the fraction −0.3, weights 1.3 and −0.3.
    const KTR_CCustomImageBits cut(r.bitmap(), KTR_CCustomBox{2, 2, 0.7, 1}, KTR_CCustomAffineParameters(1.0, 0.0), 0,
                                   0, 0);
    // Without the clamp, a conversion to a byte could wrap 331 round to 75.
    EXPECT_EQ(cut.row(0)[0], 255); // 331.5 clamped
    EXPECT_EQ(cut.row(0)[1], 0);   // −76.5 clamped
}

TEST(FaceImage, CutOutSizeAndTranslation)
{
    const KTR_CCustomAffineParameters p(2.0, 1.5, 0.0);
    // The first factor scales both sides and the second only the height: 10 · 2 = 20 and 4 · 2 ·
    // 1.5 = 12.
    const auto size = KTR_CCustomImageBits::cutOutSize(KTR_CCustomBox{10, 4, 0, 0}, p);
    EXPECT_EQ(size.width, 20);
    EXPECT_EQ(size.height, 12);
    // The placement starts at the box's corner, the centre less half the size: 10 − 2 = 8 and 20 −
    // 1 = 19.
    const KTR_CCustomAffineParameters straight(KTR_CCustomBox{4, 2, 10, 20}, KTR_CCustomAffineParameters(1.0, 0.0));
    EXPECT_DOUBLE_EQ(straight.tx(), 8);
    EXPECT_DOUBLE_EQ(straight.ty(), 19);
    // A turn by 90 takes the offset (−2, −1) from centre to corner to (−1, 2), which gives (9,
    // 22).
    const KTR_CCustomAffineParameters turned(KTR_CCustomBox{4, 2, 10, 20}, KTR_CCustomAffineParameters(1.0, 90.0));
    EXPECT_NEAR(turned.tx(), 9, 1e-12);
    EXPECT_NEAR(turned.ty(), 22, 1e-12);
    EXPECT_THROW(KTR_CCustomAffineParameters(0.0, 0.0), KTR_CAssertionException);
    EXPECT_THROW(KTR_CCustomAffineParameters(1.0, 0.0, 0.0), KTR_CAssertionException);
}

TEST(FaceImage, SubRectangleAndComposedPlacements)
{
    const KTR_CAffineParameters parent(10, 20, 2, 0);
    // The rectangle is in the parent's cells, so its offset is divided by the parent's scale: 10 +
    // 4/2 = 12 and 20 + 6/2 = 23.
    const KTR_CAffineParameters sub(KTR_CRectangle(4, 3, 6, 3), parent);
    EXPECT_FLOAT_EQ(sub.tx(), 12);
    EXPECT_FLOAT_EQ(sub.ty(), 23);
    const KTR_CAffineParameters turnedParent(10, 20, 2, 90);
    // The offset (2, 3) is turned with the parent and becomes (3, −2), hence (13, 18).
    const KTR_CAffineParameters turnedSub(KTR_CRectangle(4, 3, 6, 3), turnedParent);
    EXPECT_NEAR(turnedSub.tx(), 13, 1e-5);
    EXPECT_NEAR(turnedSub.ty(), 18, 1e-5);
    EXPECT_THROW(KTR_CAffineParameters(KTR_CRectangle(0, 0, 0, 3), parent), KTR_CAssertionException);
    EXPECT_THROW(KTR_CAffineParameters(0, 0, 0.0f, 0), KTR_CAssertionException);

    // No relative turn or scale: the composed placement is the sub-rectangle's.
    const KTR_CRectangle rect(2, 4, 3, 5);
    const KTR_CAffineParameters same(rect, parent, KTR_CAffineParameters::identity());
    const KTR_CAffineParameters plain(rect, parent);
    EXPECT_FLOAT_EQ(same.tx(), plain.tx());
    EXPECT_FLOAT_EQ(same.ty(), plain.ty());
    // A quarter turn starts the grid at the rectangle's lower-left corner, sideways.
    const KTR_CAffineParameters turned(rect, KTR_CAffineParameters::identity(), KTR_CAffineParameters(1.0f, 90.0f));
    // The rectangle spans rows 3 to 8, so its lower-left corner is (2, 3 + 5).
    EXPECT_NEAR(turned.tx(), 2, 1e-5);
    EXPECT_NEAR(turned.ty(), 8, 1e-5);
    // The grid must cover the same rectangle sideways, so the 4 × 5 rectangle swaps its sides. The
    // scale below multiplies them instead.
    const KTR_CMatrix grid(rect, KTR_CAffineParameters::identity(), KTR_CAffineParameters(1.0f, 90.0f));
    EXPECT_EQ(grid.width(), 5);
    EXPECT_EQ(grid.height(), 4);
    const KTR_CMatrix scaled(rect, KTR_CAffineParameters::identity(), KTR_CAffineParameters(2.0f, 0.0f));
    EXPECT_EQ(scaled.width(), 8);
    EXPECT_EQ(scaled.height(), 10);
}

TEST(FaceImage, RelativePlacementComposedWithItsBaseGivesTheOther)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> d(-50, 50);
    std::uniform_real_distribution<float> sc(0.3f, 3.0f);
    for (int round = 0; round < 50; ++round) {
        const KTR_CAffineParameters a(d(rng), d(rng), sc(rng), d(rng) * 3);
        const KTR_CAffineParameters b(d(rng), d(rng), sc(rng), d(rng) * 3);
        const KTR_CAffineParameters r = KTR_CAffineParameters::relative(a, b);
        // Angles reach ±150, so the difference can pass 180. It is expected as it is, not wrapped
        // into a half turn.
        EXPECT_NEAR(r.angle(), b.angle() - a.angle(), 1e-4);
        for (auto [j, i] : {std::pair{0.0f, 0.0f}, {3.0f, -2.0f}, {10.0f, 7.5f}}) {
            // b's cell (j, i) lies at r's point (u, v) of a's cells.
            const float u = r.mapX(j, i);
            const float v = r.mapY(j, i);
            // The tolerance grows with the coordinate because float rounding error does; a fixed
            // bound would be too tight for far points at small scales.
            EXPECT_NEAR(a.mapX(u, v), b.mapX(j, i), 2e-3f * (1 + std::fabs(b.mapX(j, i))));
            EXPECT_NEAR(a.mapY(u, v), b.mapY(j, i), 2e-3f * (1 + std::fabs(b.mapY(j, i))));
        }
    }
}
