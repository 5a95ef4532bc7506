// The encoder: its Annex K tables against the segments libjpeg-turbo writes, files that
// libjpeg-turbo decodes as well as its own, the pixel pipeline's arithmetic and edges,
// the vector path against the portable one, restart markers and refused settings.
#include "codec/tests/CodecTestUtil.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstring>
#include <map>
#include <random>

using namespace codectest;

namespace {

// Segments of a JPEG stream up to SOS: marker -> payloads.
std::multimap<int, std::vector<uint8_t>> segments(const std::vector<uint8_t>& j)
{
    std::multimap<int, std::vector<uint8_t>> s;
    size_t p = 2;
    while (p + 4 <= j.size() && j[p] == 0xFF) {
        int m = j[p + 1];
        size_t len = size_t(j[p + 2]) << 8 | j[p + 3];
        s.emplace(m, std::vector<uint8_t>(j.begin() + long(p + 4), j.begin() + long(p + 2 + len)));
        if (m == 0xDA)
            break;
        p += 2 + len;
    }
    return s;
}

// Quantisation and Huffman tables keyed by their identifier byte.
std::map<int, std::vector<uint8_t>> tables(const std::vector<uint8_t>& j, int marker)
{
    std::map<int, std::vector<uint8_t>> t;
    for (auto& [m, payload] : segments(j)) {
        if (m != marker)
            continue;
        size_t p = 0;
        while (p < payload.size()) {
            int id = payload[p];
            size_t len;
            if (marker == 0xDB) {
                len = 64;
            } else {
                len = 16;
                for (int i = 0; i < 16; ++i)
                    len += payload[p + 1 + i];
            }
            t[id] = std::vector<uint8_t>(payload.begin() + long(p + 1), payload.begin() + long(p + 1 + len));
            p += 1 + len;
        }
    }
    return t;
}


TEST(JpegEncode, AnnexKTablesEqualLibjpegTurbos)
{
    Image img = photoCrop(64, 64);
    for (int q : {25, 50, 75, 90, 100}) {
        auto ours = encodeOurs(img, q, 0x221111);
        auto turbo = encodeTurbo(img, q, TJSAMP_420);
        EXPECT_EQ(tables(ours, 0xDB), tables(turbo, 0xDB)) << "quality " << q;
        EXPECT_EQ(tables(ours, 0xC4), tables(turbo, 0xC4)) << "quality " << q;
    }
    auto seg = segments(encodeOurs(img, 90, 0x221111));
    EXPECT_EQ(seg.find(0xDB)->second.size(), 130u); // one DQT, length field 132
    EXPECT_EQ(seg.find(0xC4)->second.size(), 416u); // one DHT, length field 418
    EXPECT_EQ(tables(encodeOurs(img, 90, 0x221111), 0xDB)[0][0], 3); // (20 x 16 + 50) / 100
}

TEST(JpegEncode, LibjpegTurboReadsWhatWeWriteAsWellAsItsOwn)
{
    Image img = photoCrop(512, 384);
    struct Row {
        uint32_t word;
        int samp;
    } rows[] = {{0x111111, TJSAMP_444}, {0x211111, TJSAMP_422}, {0x221111, TJSAMP_420}};
    for (const Row& r : rows)
        for (uint32_t mask : {0xFFFFFFFFu, 0u}) {
            auto ours = encodeOurs(img, 90, r.word, mask);
            auto theirs = encodeTurbo(img, 90, r.samp);
            Image back = decodeTurbo(ours, 3);
            ASSERT_EQ(back.width, img.width) << r.word;
            double ourPsnr = psnr(back, img), turboPsnr = psnr(decodeTurbo(theirs, 3), img);
            EXPECT_GE(ourPsnr, turboPsnr - 1.0) << std::hex << r.word << " mask " << mask;
            EXPECT_NEAR(double(ours.size()) / double(theirs.size()), 1.0, 0.03) << std::hex << r.word << " mask " << mask;
            uint32_t st;
            Image mine = decodeOurs(ours, 3, &st);
            EXPECT_EQ(st, 0u);
            EXPECT_GE(psnr(mine, back), 45.0);
        }
    Image grey;
    grey.width = 40;
    grey.height = 24;
    grey.channels = 1;
    grey.pixels.resize(40 * 24);
    for (size_t i = 0; i < grey.pixels.size(); ++i)
        grey.pixels[i] = uint8_t(i * 7);
    auto g = encodeOurs(grey, 95, 0);
    Image gb = decodeTurbo(g, 3);
    EXPECT_EQ(gb.channels, 1);
    EXPECT_GE(psnr(gb, grey), 35.0);
}

TEST(JpegEncode, ColourConversionAndEdges)
{
    std::vector<int16_t> planes(16 * 16 * 3), blocks(6 * 64);
    auto run = [&](const std::vector<uint8_t>& px, int width, int lines, int x, int y, int hmax, int vmax) {
        jpgEncodeContext c{};
        c.source = px.data();
        c.blocks = blocks.data();
        c.planes = planes.data();
        c.lines = lines;
        c.width = width;
        c.rowBytes = width * 3;
        c.bytesPerPixel = 3;
        c.mcuWidth = 8 * hmax;
        c.mcuHeight = 8 * vmax;
        c.components = 3;
        c.hv[0][0] = hmax;
        c.hv[0][1] = vmax;
        c.hv[1][0] = c.hv[1][1] = c.hv[2][0] = c.hv[2][1] = 1;
        jpgWriteRGB2YUVRect(&c, x, y);
    };
    std::vector<uint8_t> white(8 * 8 * 3, 255), red(8 * 8 * 3, 0);
    for (size_t i = 2; i < red.size(); i += 3)
        red[i] = 255;
    run(white, 8, 8, 0, 0, 1, 1);
    EXPECT_EQ(blocks[0], 127);
    EXPECT_EQ(blocks[64], 0);
    EXPECT_EQ(blocks[128], 0);
    run(red, 8, 8, 0, 0, 1, 1);
    EXPECT_EQ(blocks[0], -52);
    EXPECT_EQ(blocks[64], -43);
    EXPECT_EQ(blocks[128], 128);
    // 17 pixels wide, 4:2:0: the second MCU has one valid column.
    std::vector<uint8_t> px(17 * 16 * 3);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = uint8_t(i * 31);
    run(px, 17, 16, 16, 0, 2, 2);
    for (int r = 0; r < 8; ++r)
        for (int k = 1; k < 8; ++k)
            EXPECT_EQ(blocks[r * 8 + k], blocks[r * 8]) << r << "," << k;
    int sum = 0;
    for (int i = 0; i < 64; ++i)
        sum += blocks[i];
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(blocks[64 + i], sum >> 6); // the right luma block is the left one's mean
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(blocks[4 * 64 + r * 8 + 7], blocks[4 * 64 + r * 8]); // Cb: one valid column mirrored
}

// Subsampled chroma is the mean of each cell rounded to the nearest, halves up, whatever the
// sign: (B, G, R) = (126, 128, 128) has Cb -1 and (124, 128, 128) Cb -2, so a 2 x 2 cell of
// three of the first and one of the second (mean -1.25), a pair of the first and an edge
// cell of one column of the first all give -1, on the portable and the vector converters.
TEST(JpegEncode, SubsampledChromaIsEachCellsMeanRoundedToTheNearest)
{
    jpgHandle* h = nullptr;
    ASSERT_EQ(jpgWritePrologToMemory(0, &h), 0u);
    int32_t method = -1;
    EXPECT_EQ(jpgWriteGetSubsamplingMethod(h, &method), 0u);
    EXPECT_EQ(method, 1); // averaging unless asked otherwise
    uint8_t* bytes = nullptr;
    uint64_t n = 0;
    jpgWriteEpilogToMemory(h, &bytes, &n);
    jpgWriteFreeBitstream(bytes);

    struct Case {
        const char* name;
        int width, hmax, vmax, x;
        jpgWriteConvertFunc convert;
    } cases[] = {{"4:2:0 portable", 16, 2, 2, 0, jpgWriteRGB2YUVRectHQ},
                 {"4:2:0 vector", 16, 2, 2, 0, jpgWriteRGB2YUVRect411HSSE2},
                 {"4:2:0 edge of one column", 17, 2, 2, 16, jpgWriteRGB2YUVRect411HSSE2},
                 {"4:2:2 portable", 16, 2, 1, 0, jpgWriteRGB2YUVRectHQ},
                 {"4:2:2 vector", 16, 2, 1, 0, jpgWriteRGB2YUVRect211HSSE2}};
    for (const Case& c : cases) {
        const int lines = 8 * c.vmax;
        std::vector<uint8_t> px(size_t(c.width) * lines * 3, 128);
        for (int y = 0; y < lines; ++y)
            for (int x = 0; x < c.width; ++x)
                px[(size_t(y) * c.width + x) * 3] = c.vmax == 2 && (x & 1) && (y & 1) && x < 16 ? 124 : 126;
        std::vector<int16_t> planes(16 * 16 * 3), blocks(6 * 64, 0);
        jpgEncodeContext ctx{};
        ctx.source = px.data();
        ctx.blocks = blocks.data();
        ctx.planes = planes.data();
        ctx.lines = lines;
        ctx.width = c.width;
        ctx.rowBytes = c.width * 3;
        ctx.bytesPerPixel = 3;
        ctx.mcuWidth = 8 * c.hmax;
        ctx.mcuHeight = lines;
        ctx.components = 3;
        ctx.hv[0][0] = c.hmax;
        ctx.hv[0][1] = c.vmax;
        ctx.hv[1][0] = ctx.hv[1][1] = ctx.hv[2][0] = ctx.hv[2][1] = 1;
        c.convert(&ctx, c.x, 0);
        const int16_t* cb = blocks.data() + 64 * c.hmax * c.vmax;
        // The edge MCU's one valid cell column is mirrored across the block.
        for (int i = 0; i < 64; ++i) {
            ASSERT_EQ(cb[i], -1) << c.name << " sample " << i;
            ASSERT_EQ(cb[64 + i], 0) << c.name << " Cr sample " << i;
        }
    }
}

// A full-chroma photograph coded at 4:2:0 with the encoder's defaults comes out as libjpeg-
// turbo's does at the same quality, sampling and tables: within 1 % of its size and 0.1 dB of
// its PSNR (one sample per cell costs a tenth more bytes and most of a decibel; means rounded
// toward zero cost a decibel or more of the red difference).
TEST(JpegEncode, FullChromaPhotographAt420MatchesLibjpegTurbo)
{
    const Image img = photoCrop(640, 480);
    const auto ours = encodeOurs(img, 90, 0x221111);
    const auto theirs = encodeTurbo(img, 90, TJSAMP_420);
    ASSERT_FALSE(ours.empty());
    EXPECT_LE(double(ours.size()), 1.01 * double(theirs.size()));
    EXPECT_GE(psnr(decodeTurbo(ours, 3), img), psnr(decodeTurbo(theirs, 3), img) - 0.1);
}

TEST(JpegEncode, ForwardTransformsOnBothPaths)
{
    alignas(16) int16_t a[64], b[64];
    for (int i = 0; i < 64; ++i)
        a[i] = b[i] = 37;
    complibIntFDCT8x8(a);
    jpgWriteFDCT_SSE2(b);
    EXPECT_EQ(a[0], 64 * 37);
    EXPECT_EQ(b[0], 64 * 37);
    for (int i = 1; i < 64; ++i) {
        EXPECT_EQ(a[i], 0);
        EXPECT_EQ(b[i], 0);
    }
    std::mt19937 rng(7);
    int worst = 0;
    for (int t = 0; t < 2000; ++t) {
        for (int i = 0; i < 64; ++i)
            a[i] = b[i] = int16_t(int(rng() % 256) - 128);
        complibIntFDCT8x8(a);
        jpgWriteFDCT_SSE2(b);
        for (int i = 0; i < 64; ++i)
            worst = std::max(worst, std::abs(a[i] - b[i]));
    }
    EXPECT_LE(worst, 8); // a few units of the x8 scale
    // The inverse transforms agree within one.
    int worstI = 0;
    for (int t = 0; t < 2000; ++t) {
        for (int i = 0; i < 64; ++i)
            a[i] = b[i] = int16_t(i == 0 ? int(rng() % 2000) - 1000 : int(rng() % 200) - 100) / (1 + i / 8);
        jpgReadInverseDCT(a);
        jpgReadInverseDCT_SSE2(b);
        for (int i = 0; i < 64; ++i)
            worstI = std::max(worstI, std::abs(a[i] - b[i]));
    }
    EXPECT_LE(worstI, 1);
    alignas(16) int16_t dc[64] = {80};
    jpgReadInverseDCT(dc);
    EXPECT_EQ(dc[63], 138);
    // The decoder's shortcut for DC-only blocks equals both transforms, wrap and saturation included.
    for (int v = -32768; v < 32768; v += 7) {
        alignas(16) int16_t p[64] = {int16_t(v)}, q[64] = {int16_t(v)}, sp[64] = {int16_t(v)}, sq[64] = {int16_t(v)};
        jpgReadInverseDCT(p);
        jpgReadInverseDCT_SSE2(q);
        jpgReadDcOnlyBlock(sp, false);
        jpgReadDcOnlyBlock(sq, true);
        ASSERT_EQ(std::vector<int16_t>(p, p + 64), std::vector<int16_t>(sp, sp + 64)) << v;
        ASSERT_EQ(std::vector<int16_t>(q, q + 64), std::vector<int16_t>(sq, sq + 64)) << v;
    }
}

TEST(JpegEncode, VectorConvertersGiveThePortableBlocks)
{
    struct Row {
        uint32_t id;
        int hmax, vmax;
        jpgWriteConvertFunc vec, portable;
    } rows[] = {{0x02010103, 1, 1, jpgWriteRGB2YUVRect111SSE2, jpgWriteRGB2YUVRect},
                {0x02020103, 2, 1, jpgWriteRGB2YUVRect211SSE2, jpgWriteRGB2YUVRect},
                {0x82020103, 2, 1, jpgWriteRGB2YUVRect211HSSE2, jpgWriteRGB2YUVRectHQ},
                {0x02020203, 2, 2, jpgWriteRGB2YUVRect411SSE2, jpgWriteRGB2YUVRect},
                {0x82020203, 2, 2, jpgWriteRGB2YUVRect411HSSE2, jpgWriteRGB2YUVRectHQ}};
    std::mt19937 rng(3);
    std::vector<uint8_t> px(20 * 16 * 3);
    for (auto& v : px)
        v = uint8_t(rng());
    for (const Row& r : rows) {
        int32_t hv[4][2] = {{r.hmax, r.vmax}, {1, 1}, {1, 1}, {1, 1}};
        EXPECT_EQ(jpgGetWriteColorConvertFunc(r.id, hv, JPG_CPU_SSE2), r.vec);
        EXPECT_EQ(jpgGetWriteColorConvertFunc(r.id, hv, 0), r.portable);
        for (int x : {0, 16}) { // the second MCU of a 20-pixel line is an edge MCU
            std::vector<int16_t> pa(16 * 16 * 3), pb(16 * 16 * 3), ba(6 * 64), bb(6 * 64);
            jpgEncodeContext c{};
            c.source = px.data();
            c.lines = 16;
            c.width = 20;
            c.rowBytes = 60;
            c.bytesPerPixel = 3;
            c.mcuWidth = 8 * r.hmax;
            c.mcuHeight = 8 * r.vmax;
            c.components = 3;
            std::memcpy(c.hv, hv, sizeof hv);
            if (x >= 20 || (r.hmax == 1 && x == 16))
                continue;
            c.planes = pa.data();
            c.blocks = ba.data();
            r.vec(&c, x, 0);
            c.planes = pb.data();
            c.blocks = bb.data();
            r.portable(&c, x, 0);
            EXPECT_EQ(ba, bb) << std::hex << r.id << " x " << x;
        }
    }
    int32_t both21[4][2] = {{2, 1}, {2, 1}, {1, 1}, {1, 1}};
    EXPECT_EQ(jpgGetWriteColorConvertFunc(0x02020103, both21, JPG_CPU_SSE2), jpgWriteRGB2YUVRect);
    int32_t chroma21[4][2] = {{2, 2}, {2, 1}, {1, 1}, {1, 1}};
    EXPECT_EQ(jpgGetWriteColorConvertFunc(0x82020203, chroma21, JPG_CPU_SSE2), jpgWriteRGB2YUVRectHQ);
}

TEST(JpegEncode, RestartMarkersSettingsAndRefusals)
{
    Image img = photoCrop(32, 32); // 4 MCUs at 4:2:0
    auto j = encodeOurs(img, 90, 0x221111, 0xFFFFFFFFu, 0, 4);
    int rst = 0;
    for (size_t i = 0; i + 1 < j.size(); ++i)
        if (j[i] == 0xFF && j[i + 1] >= 0xD0 && j[i + 1] <= 0xD7)
            ++rst;
    EXPECT_EQ(rst, 1);
    ASSERT_GE(j.size(), 4u);
    EXPECT_EQ(j[j.size() - 4], 0xFF);
    EXPECT_EQ(j[j.size() - 3], 0xD0);
    EXPECT_EQ(decodeTurbo(encodeOurs(img, 90, 0x221111, 0xFFFFFFFFu, 0, 1), 3).width, 32);

    jpgHandle* h = nullptr;
    ASSERT_EQ(jpgWritePrologToMemory(0, &h), 0u);
    EXPECT_EQ(jpgWriteSetSubsamplingFactor(h, 0x332211), COMPLIB_E_ARG);
    EXPECT_EQ(jpgWriteSetSubsamplingFactor(h, 0x312111), COMPLIB_E_ARG);
    EXPECT_EQ(jpgWriteSetQuantizationFactor(h, 0), COMPLIB_E_ARG);
    uint8_t one = 1;
    EXPECT_EQ(jpgWriteWriteMarkerCode(h, 0xFFFE, 0), COMPLIB_E_ARG);
    ASSERT_EQ(jpgWriteWriteMarkerSegment(h, 0xFFFE, &one, 1), 0u);
    EXPECT_EQ(jpgWriteWriteMarkerData(h, &one, 1, nullptr), COMPLIB_E_LOCAL);
    uint8_t* bytes = nullptr;
    uint64_t n = 0;
    ASSERT_EQ(jpgWriteEpilogToMemory(h, &bytes, &n), 0u); // nothing coded: SOI, COM, DNL 0, EOI
    std::vector<uint8_t> got(bytes, bytes + n);
    jpgWriteFreeBitstream(bytes);
    std::vector<uint8_t> want = {0xFF, 0xD8, 0xFF, 0xFE, 0, 3, 1, 0xFF, 0xDC, 0, 4, 0, 0, 0xFF, 0xD9};
    EXPECT_EQ(got, want);

    Image four;
    four.width = four.height = 8;
    four.channels = 4;
    four.pixels.assign(8 * 8 * 4, 100);
    uint32_t st = 0;
    encodeOurs(four, 90, 0, 0xFFFFFFFFu, 0, 0, &st);
    EXPECT_EQ(st, JPG_E_SAMPLING_ZERO); // default word: component 0's byte is 0
    encodeOurs(four, 90, 0x11111111, 0xFFFFFFFFu, 0, 0, &st);
    EXPECT_EQ(st, 0u);

    // Selectors the encoder never builds tables for are refused when the headers go out.
    ASSERT_EQ(jpgWritePrologToMemory(0, &h), 0u);
    EXPECT_EQ(jpgWriteSetQuantizationTableSelector(h, 1, 2), 0u);
    complibRect r{img.width, img.height, img.width * 3, 24, 3, 8, img.pixels.data(), uint32_t(img.pixels.size())};
    EXPECT_EQ(jpgWriteFromRect(h, &r, img.height), COMPLIB_E_ARG);
    jpgWriteEpilogToMemory(h, &bytes, &n);
    jpgWriteFreeBitstream(bytes);
    // So are sizes the 16-bit frame fields cannot hold.
    ASSERT_EQ(jpgWritePrologToMemory(0, &h), 0u);
    complibRect wide{70000, 1, 70000 * 3, 24, 3, 8, img.pixels.data(), 0};
    EXPECT_EQ(jpgWriteFromRect(h, &wide, 1), COMPLIB_E_ARG);
    jpgWriteEpilogToMemory(h, &bytes, &n);
    jpgWriteFreeBitstream(bytes);
}

} // namespace
