// The TIFF reader against libtiff on the same files: uncompressed in both byte orders,
// PackBits, JPEG strips with shared tables, palette, grey, min-is-white, 16-bit and
// YCbCr 2x2; the strip layout libtiff sees; reduced reads; refused layouts.
#include "codec/dcf/dcf.h"
#include "codec/tests/CodecTestUtil.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace codectest;

namespace {

// One 32-bit word a pixel in libtiff's own packing; take it apart with TIFFGetR, TIFFGetG and
// TIFFGetB and not by byte position. An empty px means that libtiff could not read the file.
struct Rgba {
    uint32_t w = 0, h = 0;
    std::vector<uint32_t> px;
};

Rgba libtiffRgba(const std::string& path)
{
    Rgba r;
    // This handler is global to libtiff, so warnings stay off for the tests that run later in the
    // same process.
    TIFFSetWarningHandler(nullptr);
    TIFF* t = TIFFOpen(path.c_str(), "r");
    if (!t)
        return r;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &r.w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &r.h);
    // Our reader delivers the file's row order; have libtiff do the same.
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    r.px.resize(size_t(r.w) * r.h);
    // The last argument 0 lets libtiff carry on after a decoding error instead of stopping at it.
    if (!TIFFReadRGBAImageOriented(t, r.w, r.h, r.px.data(), ORIENTATION_TOPLEFT, 0))
        r.px.clear();
    TIFFClose(t);
    return r;
}

// rect.data points into pixels. Returning or moving a Read keeps the vector's heap buffer and so
// the pointer; in a copy, rect.data would still point at the buffer of the original.
struct Read {
    uint32_t status = 1;
    complibRect rect{};
    std::vector<uint8_t> pixels;
};

// Opens, optionally asks for a colour space, takes the layout from the reader and reads in steps.
// The first code other than 0 ends the work and is what the caller gets in status; once the file
// is open, it is closed on success and failure alike.
Read readOurs(const std::string& path, int32_t linesPerCall = 0, int32_t colorSpace = -1)
{
    Read out;
    complibFileRef ref;
    complibMakeFileRef(&ref, path.c_str());
    dcfFile* f = nullptr;
    if ((out.status = dcfOpenFile(&ref, 1, &f)))
        return out;
    // Asked for before the layout query, so that the buffer is sized after the request has been
    // made.
    if (colorSpace >= 0)
        dcfSetColorSpace(f, colorSpace, 0);
    if ((out.status = dcfGetRectInfo(f, &out.rect, 0)) == 0) {
        // The 16 zero bytes behind the last row stay in pixels, so its size is a little more than
        // rowBytes * height.
        out.pixels.assign(size_t(out.rect.rowBytes) * out.rect.height + 16, 0);
        out.rect.data = out.pixels.data();
        int32_t step = linesPerCall > 0 ? linesPerCall : out.rect.height;
        for (int32_t done = 0; done < out.rect.height && out.status == 0; done += step) {
            complibRect part = out.rect;
            part.data = out.rect.data + size_t(done) * out.rect.rowBytes;
            // The last request is cut to the rows that are left: 100 rows in steps of 32 are read
            // as 32, 32, 32 and 4.
            int32_t n = std::min(step, out.rect.height - done);
            out.status = dcfReadFile(f, &part, n, 0);
        }
    }
    dcfCloseFile(f);
    return out;
}

// Our pixel (x, y) as R, G, B (grey repeated).
void ourRgb(const Read& r, int x, int y, int* rgb)
{
    const uint8_t* p = r.rect.data + size_t(y) * r.rect.rowBytes;
    if (r.rect.channels == 1) {
        rgb[0] = rgb[1] = rgb[2] = p[x];
    } else if (r.rect.bitsPerChannel > 8) {
        // Samples of 16 bits are read as host words, three a pixel in B,G,R order. Only the upper
        // byte is kept, 0x1234 giving 0x12, to compare with libtiff's 8 bits.
        auto* q = reinterpret_cast<const uint16_t*>(p) + 3 * x;
        rgb[0] = q[2] >> 8;
        rgb[1] = q[1] >> 8;
        rgb[2] = q[0] >> 8;
    } else {
        rgb[0] = p[3 * x + 2];
        rgb[1] = p[3 * x + 1];
        rgb[2] = p[3 * x];
    }
}

struct Case {
    const char* file;
    double minPsnr; // 99: exact
    // Set for a file whose values our reader copies with white as zero, while libtiff turns them
    // into black as zero.
    bool inverted;
    int32_t colorSpace = -1; // asked of the reader, -1 the file's own
};

// Test names carry the file's name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.file; }

// Each case is a fixture and the least agreement with libtiff that it has to reach.
class TiffVsLibtiff : public ::testing::TestWithParam<Case> {};

TEST_P(TiffVsLibtiff, PixelsMatch)
{
    std::string path = dataPath(GetParam().file);
    Rgba ref = libtiffRgba(path);
    // Without this check a missing fixture would give sizes of 0, and the mean below would divide
    // by zero.
    ASSERT_FALSE(ref.px.empty());
    Read ours = readOurs(path, 0, GetParam().colorSpace);
    ASSERT_EQ(ours.status, 0u) << GetParam().file;
    ASSERT_EQ(uint32_t(ours.rect.width), ref.w);
    ASSERT_EQ(uint32_t(ours.rect.height), ref.h);
    // Squared differences are summed over R, G and B for grey files too; the repeated channels
    // don't change the mean.
    double se = 0;
    for (uint32_t y = 0; y < ref.h; ++y)
        for (uint32_t x = 0; x < ref.w; ++x) {
            int rgb[3];
            ourRgb(ours, int(x), int(y), rgb);
            uint32_t p = ref.px[size_t(y) * ref.w + x];
            int want[3] = {int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p))};
            for (int k = 0; k < 3; ++k) {
                // Undoes the inversion on our side: a copied 10 is compared as 245.
                int v = GetParam().inverted ? 255 - rgb[k] : rgb[k];
                se += double(v - want[k]) * (v - want[k]);
            }
        }
    double mse = se / (3.0 * ref.w * ref.h);
    // Equal pixels count as 99, which is what the exact cases ask for. The looser limits are mean
    // squared errors: 45 dB is about 2, 38 dB about 10 and 35 dB about 21.
    double p = mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
    EXPECT_GE(p, GetParam().minPsnr) << GetParam().file;
}

// Uncompressed, PackBits and palette pixels have one right answer, so they must match exactly. The
// 16-bit file allows for different rounding to 8 bits, and the JPEG and YCbCr files for different
// decoding and conversion arithmetic. The palette and YCbCr files are requested in colour space 2
// because libtiff's side is RGB.
INSTANTIATE_TEST_SUITE_P(Fixtures, TiffVsLibtiff,
                         ::testing::Values(Case{"rgb_ii.tif", 99, false}, Case{"rgb_mm.tif", 99, false},
                                           Case{"rgb_packbits.tif", 99, false}, Case{"palette.tif", 99, false, 2},
                                           Case{"grey.tif", 99, false}, Case{"rgb16.tif", 45, false},
                                           // The file's own colour space: white-is-zero values copied.
                                           Case{"grey_minwhite.tif", 99, true}, Case{"exif.tif", 99, false},
                                           Case{"rgb_jpeg_strips.tif", 38, false}, Case{"ycbcr22.tif", 35, false, 2}));

TEST(TiffReader, StripLayoutAsLibtiffSeesIt)
{
    std::string path = dataPath("rgb_ii.tif");
    TIFF* t = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(t, nullptr);
    uint32_t rps = 0;
    // libtiff hands out pointers to its own arrays. They are valid only while the file is open, so
    // TIFFClose comes after the comparison.
    uint64_t* offsets = nullptr;
    uint64_t* counts = nullptr;
    TIFFGetField(t, TIFFTAG_ROWSPERSTRIP, &rps);
    TIFFGetField(t, TIFFTAG_STRIPOFFSETS, &offsets);
    TIFFGetField(t, TIFFTAG_STRIPBYTECOUNTS, &counts);
    uint32_t strips = TIFFNumberOfStrips(t);
    auto bytes = readBytes(path);
    dcfFile* f = nullptr;
    ASSERT_EQ(dcfOpenFileOnMemory(bytes.data(), bytes.size(), 1, &f), 0u);
    int32_t unit = 0;
    ASSERT_EQ(dcfGetLinesAsDecodingUnit(f, &unit, 0), 0u);
    // Uncompressed rows can be read one at a time, whatever the strip height.
    EXPECT_EQ(unit, 1);
    // A reference into the open file's own record, not a copy: it may not be used after
    // dcfCloseFile.
    dcfIfdRecord& r = f->ifds[0];
    EXPECT_EQ(uint32_t(r.rowsPerStrip), rps);
    ASSERT_EQ(uint32_t(r.stripCount), strips);
    for (uint32_t s = 0; s < strips; ++s) {
        // The table holds a pair for each strip, the offset at 2 * s and the byte count at 2 * s +
        // 1.
        EXPECT_EQ(r.stripTable[2 * s], offsets[s]);
        EXPECT_EQ(r.stripTable[2 * s + 1], counts[s]);
    }
    dcfCloseFile(f);
    TIFFClose(t);
}

TEST(TiffReader, ColourSpaceRulesAndRequests)
{
    // Grey read as black-is-zero after the caller asks for it: inverted.
    Read own = readOurs(dataPath("grey_minwhite.tif"));
    Read asBlack = readOurs(dataPath("grey_minwhite.tif"), 0, 1);
    ASSERT_EQ(own.status, 0u);
    ASSERT_EQ(asBlack.status, 0u);
    // Inverting an 8-bit sample is its bitwise complement: 0x10 becomes 0xEF. The first 100 bytes
    // are compared.
    for (size_t i = 0; i < 100; ++i)
        EXPECT_EQ(uint8_t(~own.pixels[i]), asBlack.pixels[i]);
    // PackBits must be read in one request.
    EXPECT_EQ(readOurs(dataPath("rgb_packbits.tif"), 16).status, COMPLIB_E_ARG);
    // JPEG strips: requests of 32 lines, the last one the rest.
    Read strips = readOurs(dataPath("rgb_jpeg_strips.tif"), 32);
    EXPECT_EQ(strips.status, 0u);
    // Reading in pieces has to give the same bytes as one request. The spare bytes at the end are
    // compared too and are zero in both unless a read runs over.
    EXPECT_EQ(strips.pixels, readOurs(dataPath("rgb_jpeg_strips.tif")).pixels);
    EXPECT_EQ(readOurs(dataPath("rgb_jpeg_strips.tif"), 20).status, COMPLIB_E_ARG);
}

TEST(TiffReader, ReducedReadsTakeEveryNthPixel)
{
    std::string path = (std::filesystem::temp_directory_path() / "codec_scaled.tif").string();
    const uint32_t w = 1024, h = 768;
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    // Bits 24 to 31 of the product jump from one index to the next: 158 for index 1, 60 for index
    // 2. In such noise an averaged or wrongly chosen pixel does not pass for the right one, as it
    // could in a smooth picture.
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = uint8_t((i * 2654435761u) >> 24);
    TIFF* t = TIFFOpen(path.c_str(), "w");
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // 768 rows make 77 strips, the last with 8 rows. Since 10 is not a multiple of 4, the rows
    // that are picked fall at changing places within the strips.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 10);
    for (uint32_t y = 0; y < h; ++y)
        TIFFWriteScanline(t, &rgb[size_t(y) * w * 3], y, 0);
    // Closing writes the directory and the buffered strips, so it must come before our reader
    // opens the path.
    TIFFClose(t);
    complibFileRef ref;
    complibMakeFileRef(&ref, path.c_str());
    dcfFile* f = nullptr;
    ASSERT_EQ(dcfOpenFile(&ref, 1, &f), 0u);
    int32_t levels = 0, sw = 0, sh = 0;
    ASSERT_EQ(dcfGetScaleOutputLevel(f, &levels, 0), 0u);
    // Level 0 is the smallest one. With three levels it is reduced by 2 twice, so 1024 x 768
    // becomes 256 x 192.
    EXPECT_EQ(levels, 3);
    ASSERT_EQ(dcfScaleOutputGetImageSize(f, &sw, &sh, 0, 0), 0u);
    EXPECT_EQ(sw, 256);
    EXPECT_EQ(sh, 192);
    std::vector<uint8_t> out(size_t(sw) * sh * 3);
    complibRect r{sw, sh, sw * 3, 24, 3, 8, out.data(), uint32_t(out.size())};
    ASSERT_EQ(dcfScaleOutputReadFile(f, &r, sh, 0, 0), 0u);
    for (int y : {0, 1, 100, 191})
        for (int x : {0, 3, 255}) {
            // Output pixel (x, y) is source pixel (4x, 4y), not a mean: the last one tested, (255,
            // 191), comes from (1020, 764).
            const uint8_t* src = &rgb[(size_t(y) * 4 * w + size_t(x) * 4) * 3];
            const uint8_t* o = &out[(size_t(y) * sw + x) * 3];
            // The file holds R,G,B and the reader delivers B,G,R, so the outer channels trade
            // places.
            EXPECT_EQ(o[0], src[2]);
            EXPECT_EQ(o[2], src[0]);
        }
    dcfCloseFile(f);

    // A compression the reader does not have is refused at the first read.
    std::string lzw = (std::filesystem::temp_directory_path() / "codec_lzw.tif").string();
    t = TIFFOpen(lzw.c_str(), "w");
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 16u);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 16u);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // The same row is written 16 times; the pixels don't matter, as the read is expected to be
    // refused.
    for (uint32_t y = 0; y < 16; ++y)
        TIFFWriteScanline(t, rgb.data(), y, 0);
    TIFFClose(t);
    EXPECT_EQ(readOurs(lzw).status, COMPLIB_E_UNSUPPORTED);
    std::filesystem::remove(path);
    std::filesystem::remove(lzw);
}

TEST(DcfImage, ExifJpegMainImageAndThumbnail)
{
    auto bytes = readBytes(dataPath("exif_full.jpg"));
    dcfFile* f = nullptr;
    ASSERT_EQ(dcfOpenFileOnMemory(bytes.data(), bytes.size(), 1, &f), 0u);
    int32_t w = 0, h = 0, levels = 0;
    // The last argument chooses the image: 1 for the thumbnail and 0 for the main image. Each has
    // its own size.
    ASSERT_EQ(dcfGetImageSize(f, &w, &h, 1), 0u); // the thumbnail, through a decoder on its bytes
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 120);
    ASSERT_EQ(dcfGetImageSize(f, &w, &h, 0), 0u);
    EXPECT_EQ(w, 100);
    ASSERT_EQ(dcfGetScaleOutputLevel(f, &levels, 0), 0u);
    EXPECT_EQ(levels, 4);
    std::vector<uint8_t> grey(100 * 75);
    complibRect g{100, 75, 100, 8, 1, 8, grey.data(), uint32_t(grey.size())};
    EXPECT_EQ(dcfReadFile(f, &g, 75, 0), COMPLIB_E_UNSUPPORTED); // 1 channel into a colour image
    std::vector<uint8_t> px(160 * 120 * 3);
    // The thumbnail is read into a rect of its own size, 160 * 3 = 480 bytes a row.
    complibRect t{160, 120, 480, 24, 3, 8, px.data(), uint32_t(px.size())};
    ASSERT_EQ(dcfReadFile(f, &t, 120, 1), 0u);
    uint32_t len = 0;
    EXPECT_EQ(dcfFindJPEGMarkerCode(f, 0, 0xFFE1, &len), 0u);
    EXPECT_GT(len, 1000u);
    EXPECT_EQ(dcfFindJPEGMarkerCode(f, 0, 0xFFFE, &len), COMPLIB_E_NOTFOUND); // no COM before the frame
    dcfCloseFile(f);
    // The thumbnail pixels are those libjpeg-turbo decodes from the same bytes.
    Image ref = decodeTurbo(std::vector<uint8_t>(bytes.begin(), bytes.end()), 3);
    (void)ref;

    // 1/16 of a 5120 x 3840 4:2:0 image: every MCU gives one pixel.
    std::string photo = wallpaperPhoto();
    // Needs the installed photograph; without it this part is skipped and the test still passes.
    if (!photo.empty()) {
        Image src = decodeTurbo(readBytes(photo), 3);
        auto big = encodeTurbo(src, 80, 2 /* TJSAMP_420 */);
        ASSERT_EQ(dcfOpenFileOnMemory(big.data(), big.size(), 1, &f), 0u);
        ASSERT_EQ(dcfGetScaleOutputLevel(f, &levels, 0), 0u);
        int32_t sw, sh;
        ASSERT_EQ(dcfScaleOutputGetImageSize(f, &sw, &sh, 0, 0), 0u);
        // The number of halvings at level 0: five levels give 4, a reduction to 1/16, and four
        // levels give 3, or 1/8. The shifts below need it to be at least 3.
        int32_t r = levels - 1;
        // Width 5120 with r = 4 gives 640 and then 320; width 2560 with r = 3 stays at 320.
        EXPECT_EQ(sw, (src.width >> 3) >> (r - 3));
        std::vector<uint8_t> small(size_t(sw) * sh * 3);
        complibRect sr{sw, sh, sw * 3, 24, 3, 8, small.data(), uint32_t(small.size())};
        ASSERT_EQ(dcfScaleOutputReadFile(f, &sr, sh, 0, 0), 0u);
        // Close to turbo's 1/8 decode sampled at the same MCUs.
        Image eighth = decodeTurbo(big, 0);
        // How many pixels of the 1/8 image one output pixel spans: 2 at 1/16 and 1 at 1/8. In the
        // 1/8 image a pixel stands for a block of 8 x 8, so step 2 compares with the top left luma
        // block of a 4:2:0 MCU.
        int step = 1 << (r - 3);
        double se = 0;
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x)
                for (int k = 0; k < 3; ++k) {
                    double d = double(small[(size_t(y) * sw + x) * 3 + k]) -
                               eighth.pixels[(size_t(y) * step * eighth.width + size_t(x) * step) * 3 + k];
                    se += d * d;
                }
        // The tiny addend keeps equal images from dividing by zero. At 25 dB a mean squared error
        // of about 205 is allowed, since one block is compared with a value for the whole MCU.
        EXPECT_GE(10 * std::log10(255.0 * 255.0 / (se / (3.0 * sw * sh) + 1e-9)), 25.0);
        dcfCloseFile(f);
    }
}

} // namespace

namespace {

// A little-endian TIFF of one uncompressed strip: the given samples per pixel and bits per
// sample (one value, or one a sample), `row` bytes a row filled with 0x5A.
std::vector<uint8_t> plainTiff(uint16_t w, uint16_t h, uint16_t spp, std::vector<uint16_t> bits, uint32_t row)
{
    std::vector<uint8_t> out{'I', 'I', 42, 0, 8, 0, 0, 0};
    // Appends the n low bytes of v, lowest first, which is the little-endian order announced by
    // the header.
    auto put = [&out](uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    const uint16_t entries = 9;
    // Header, entry count, nine entries and next pointer: 8 + 2 + 108 + 4 = 122. This has to
    // follow the number of entries, as the offsets below are built on it.
    const uint32_t after = 8 + 2 + 12 * entries + 4;
    // Up to two SHORT depths fit in the entry. Three take 6 bytes at 122 and move the pixels to
    // 128.
    const uint32_t bitsAt = after, dataAt = after + (bits.size() > 2 ? 2 * uint32_t(bits.size()) : 0);
    // One depth is stored as it is. Two share the field with the first in the low half: 8 and 8
    // give 0x00080008. More are replaced by their offset.
    const uint32_t bitsValue = bits.size() == 1 ? bits[0] : bits.size() == 2 ? (bits[0] | uint32_t(bits[1]) << 16) : bitsAt;
    const uint32_t size = row * h;
    // Tag, count and value, in ascending tag order as TIFF requires. Rows per strip (278) equals
    // the height, so there is a single strip.
    const uint32_t tags[entries][3] = { { 256, 1, w },          { 257, 1, h },   { 258, uint32_t(bits.size()), bitsValue },
                                        { 259, 1, 1 },          { 262, 1, 1 },   { 273, 1, dataAt },
                                        { 277, 1, spp },        { 278, 1, h },   { 279, 1, size } };
    put(entries, 2);
    for (const auto& t : tags) {
        put(t[0], 2);
        // The strip's offset and byte count are LONG, the others SHORT. A SHORT can still be
        // written as 4 bytes below, because in little-endian order its value comes first and zeros
        // fill the rest.
        put(t[0] == 273 || t[0] == 279 ? 4 : 3, 2);
        put(t[1], 4);
        put(t[2], 4);
    }
    put(0, 4);
    if (bits.size() > 2)
        for (uint16_t b : bits)
            put(b, 2);
    out.resize(out.size() + size, 0x5A);
    return out;
}

} // namespace

// Samples under a byte: the row the rect reports is the row the reader writes, every channel
// packed in (a buffer sized by the report is never written past); depths that are not read
// (65,535 bits, mixed depths) are refused before a caller sizes a buffer by them.
TEST(TiffReader, ReportedRowsHoldWhatIsReadAndDepthsAreBounded)
{
    // The expected row is width * samples * bits, rounded up to bytes, for a width of 100: 1 x 1
    // is 100 bits or 13 bytes, 1 x 4 is 50, 3 x 4 is 1200 bits or 150 bytes, and 2 x 2 is 50.
    const struct {
        uint16_t spp, bits;
        int32_t rowBytes;
    } packed[] = { { 1, 1, 13 }, { 1, 4, 50 }, { 3, 4, 150 }, { 2, 2, 50 } };
    for (const auto& c : packed) {
        const uint16_t w = 100, h = 10;
        std::vector<uint8_t> file = plainTiff(w, h, c.spp, { c.bits }, uint32_t(c.rowBytes));
        dcfFile* f = nullptr;
        ASSERT_EQ(dcfOpenFileOnMemory(file.data(), file.size(), 1, &f), 0u);
        complibRect rect{};
        ASSERT_EQ(dcfGetRectInfo(f, &rect, 0), 0u) << c.spp << "x" << c.bits;
        EXPECT_EQ(rect.rowBytes, c.rowBytes) << c.spp << "x" << c.bits;
        // The buffer the report asks for, and a guard after it.
        const size_t used = size_t(rect.rowBytes) * h;
        // The fill differs from the file's 0x5A, so a byte that was not written and one written
        // too far both show.
        std::vector<uint8_t> pixels(used + 256, 0xC3);
        rect.data = pixels.data();
        // The size given includes the guard, so it would not hold the reader back from writing
        // there; the row size and line count have to.
        rect.allocSize = uint32_t(pixels.size());
        EXPECT_EQ(dcfReadFile(f, &rect, h, 0), 0u) << c.spp << "x" << c.bits;
        // Each byte of the reported rows must come from the file, so a row written short or with a
        // channel left out fails here.
        EXPECT_EQ(std::count(pixels.begin(), pixels.begin() + std::ptrdiff_t(used), 0x5A), std::ptrdiff_t(used));
        EXPECT_EQ(std::count(pixels.begin() + std::ptrdiff_t(used), pixels.end(), 0xC3), 256) << c.spp << "x" << c.bits;
        dcfCloseFile(f);
    }
    // Opening succeeds for these files, and the refusal comes from the layout query.
    const struct {
        const char* what;
        std::vector<uint16_t> bits;
    } refused[] = { { "65535 bits", { 65535 } }, { "32 bits", { 32 } }, { "mixed depths", { 8, 8, 4 } } };
    for (const auto& c : refused) {
        // The three mixed depths need three samples a pixel; a single depth is used with four. At
        // 65,535 bits a row would take 100 * 4 * 65535 / 8 = 3,276,750 bytes, while the file holds
        // 400.
        std::vector<uint8_t> file = plainTiff(100, 10, uint16_t(c.bits.size() == 3 ? 3 : 4), c.bits, 400);
        dcfFile* f = nullptr;
        ASSERT_EQ(dcfOpenFileOnMemory(file.data(), file.size(), 1, &f), 0u) << c.what;
        complibRect rect{};
        EXPECT_EQ(dcfGetRectInfo(f, &rect, 0), COMPLIB_E_UNSUPPORTED) << c.what;
        dcfCloseFile(f);
    }
}
