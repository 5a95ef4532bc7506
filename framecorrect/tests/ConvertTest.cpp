// Pixel conversion between the caller's images and the working frames.
#include "framecorrect/DQZInternal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Value-initialising the base starts the table pointers at null. The destructor frees the three
// tables, and since free accepts null, a test that never builds one of them needs no extra care.
struct Block : DQZWORK {
    Block() : DQZWORK{} {}
    ~Block()
    {
        std::free(in16Table);
        std::free(in8Table);
        std::free(outTable);
    }
};

// Describes an image with no row padding whose rectangle covers the full image. Depths other than
// 8 take two bytes per sample, so a 10-bit row of 8 pixels with 3 samples has 48 bytes.
DQZINFO info(uint16_t type, uint16_t bits, DQZWORD w, DQZWORD h, DQZWORD samples)
{
    const DQZWORD bytes = bits == 8 ? 1 : 2;
    return DQZINFO{type, bits, w, h, w * samples * bytes, samples, 0, 0, DQZSWORD(w), DQZSWORD(h)};
}

}  // namespace

TEST(Convert, ConstantTablesMatchTheirFormulas)
{
    // The counter is wider than 16 bits because a uint16_t would wrap before reaching 65536 and
    // the loop would not end. Adding 128 before dividing by 257 rounds to nearest: 128 gives 256 /
    // 257 = 0, 129 gives 257 / 257 = 1.
    for (uint32_t v = 0; v < 65536; ++v)
        ASSERT_EQ(DQZ_16to08BitTBL[v], (v + 128) / 257) << v;
    for (uint32_t v = 0; v < 256; ++v)
        ASSERT_EQ(DQZ_08to16BitTBL[v], v * 257);
    EXPECT_EQ(DQZ_16to08BitTBL[128], 0);
    EXPECT_EQ(DQZ_16to08BitTBL[129], 1);
    EXPECT_EQ(DQZ_16to08BitTBL[65535], 255);
}

TEST(Convert, DeepSamplesThroughTheRunTimeTables)
{
    // One pixel per case, read into both working formats and written back.
    struct Case {
        // Samples above the depth's top value saturate, as 4096 does at 12 bits. The scaling
        // truncates: 512 at 10 bits gives 512 * 65535 / 1023 = 32799, and 512 * 255 / 1023 = 127.
        // Rounding the 16-bit result down to 8 bits would give 128 instead, so the 8-bit value has
        // to come straight from the sample.
        uint16_t bits;
        uint16_t sample;
        uint16_t to16;
        uint8_t to8;
    } cases[] = {
        {12, 4095, 65535, 255}, {12, 4096, 65535, 255}, {12, 65535, 65535, 255}, {12, 0, 0, 0},
        {10, 1023, 65535, 255}, {10, 512, 32799, 127}, {9, 1, 128, 0},
    };
    // One block serves all the cases, so a table built for 12 bits has to be replaced when the
    // depth changes to 10 and then to 9.
    Block work;
    for (const Case &c : cases) {
        uint16_t px[3] = {c.sample, c.sample, c.sample};
        DQZINFO i = info(4, c.bits, 1, 1, 3);
        uint16_t frame[4];
        uint8_t rgb[3];
        ASSERT_EQ(SetupFrameData(&work, px, &i, frame, 1, 1), 0);
        ASSERT_EQ(SetupFrameData08(&work, px, &i, rgb, 1, 1), 0);
        EXPECT_EQ(frame[0], c.to16) << c.bits << " " << c.sample;
        EXPECT_EQ(rgb[0], c.to8) << c.bits << " " << c.sample;
        const uint64_t top = (1u << c.bits) - 1;
        EXPECT_EQ(work.in16Table[c.sample], c.sample <= top ? c.sample * 65535 / top : 65535);
    }
    // Writing 16-bit values into a 10-bit image.
    uint16_t frame[8] = {65535, 65534, 0, 0, 32768, 1, 2, 0};
    uint16_t out[6] = {};
    DQZINFO ten = info(4, 10, 2, 1, 3);
    // The frame holds R, G, B, Y per pixel and the image three samples, so out[3] is the second
    // pixel's R, taken from frame[4]. Truncation shows at 65534, which gives 1022, not 1023.
    ASSERT_EQ(Setup16bitRGBYToDstData(&work, frame, out, &ten), 0);
    EXPECT_EQ(out[0], 1023);
    EXPECT_EQ(out[1], 1022);
    EXPECT_EQ(out[3], 32768u * 1023 / 65535);
    for (uint32_t v = 0; v < 65536; ++v)
        ASSERT_EQ(work.outTable[v], v * 1023 / 65535);
}

TEST(Convert, LayoutsRowOrderRectangleAndFourthSample)
{
    // A 3 x 2 image, bottom-up B, G, R with four samples; rectangle of the right two
    // columns of both rows.
    uint8_t px[2][12];
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            px[r][c * 4 + 0] = uint8_t(10 * r + c);       // B
            px[r][c * 4 + 1] = uint8_t(100 + 10 * r + c); // G
            px[r][c * 4 + 2] = uint8_t(200 + 10 * r + c); // R
            px[r][c * 4 + 3] = 77;
        }
    DQZINFO i = info(0x1002, 8, 3, 2, 4);
    i.x = 1;
    i.w = 2;
    Block work;
    uint8_t rgb[12];
    ASSERT_EQ(SetupFrameData08(&work, px, &i, rgb, 2, 2), 0);
    // Rectangle row 0 is the last memory row.
    EXPECT_EQ(rgb[0], 211);
    EXPECT_EQ(rgb[1], 111);
    EXPECT_EQ(rgb[2], 11);
    EXPECT_EQ(rgb[6], 201);
    EXPECT_EQ(SetupFrameData08(&work, px, &i, rgb, 3, 2), -1);  // columns differ from the rectangle
    uint16_t frame[16];
    ASSERT_EQ(SetupFrameData(&work, px, &i, frame, 2, 2), 0);
    EXPECT_EQ(frame[0], 211 * 257);
    // The luma weights 77, 151 and 28 add up to 256, so the shift by 8 keeps the full 16-bit range
    // and a grey pixel gets a Y equal to its R, G and B.
    EXPECT_EQ(frame[3], (77 * 211 * 257 + 151 * 111 * 257 + 28 * 11 * 257) >> 8);
    // Written back into an R, G, B image: fourth sample untouched.
    uint8_t back[2][12];
    std::memset(back, 9, sizeof(back));
    DQZINFO o = info(4, 8, 3, 2, 4);
    o.x = 1;
    o.w = 2;
    ASSERT_EQ(Setup16bitRGBYToDstData(&work, frame, back, &o), 0);
    // Column 1 starts at byte 4. The destination is R, G, B, so R now comes first, and 211 * 257
    // returns to exactly 211.
    EXPECT_EQ(back[0][4], 211);
    EXPECT_EQ(back[0][6], 11);
    EXPECT_EQ(back[0][7], 9);
    EXPECT_EQ(back[0][0], 9);
    // An empty rectangle writes nothing.
    o.w = 0;
    std::memset(back, 9, sizeof(back));
    ASSERT_EQ(Setup16bitRGBYToDstData(&work, frame, back, &o), 0);
    EXPECT_EQ(back[0][4], 9);
}

TEST(Convert, TenBitRectangleStartsTenSamplesIn)
{
    std::vector<uint16_t> px(8 * 3, 0);
    px[5 * 3 + 0] = 1023;  // pixel 5, R
    DQZINFO i = info(4, 10, 8, 1, 3);
    // The rectangle offset counts pixels: 5 pixels of 3 samples are 15 samples, or 30 bytes. An
    // offset that ignored the two-byte sample size would land on zeros.
    i.x = 5;
    i.w = 1;
    Block work;
    uint16_t frame[4];
    ASSERT_EQ(SetupFrameData(&work, px.data(), &i, frame, 1, 1), 0);
    EXPECT_EQ(frame[0], 65535);
    EXPECT_EQ(frame[1], 0);
}

TEST(Convert, SynthesisAveragesAndUnknownFormats)
{
    DQZSYNTH e{};
    // The fourth sum is the divisor of the other three: 256255 / 256 truncates to 1000, and 1536 /
    // 256 is 6.
    e.sum[0] = 256 * 1000 + 255;
    e.sum[1] = 512 * 3;
    e.sum[2] = 0;
    e.sum[3] = 256;
    uint16_t out16[3];
    DQZINFO i16 = info(4, 16, 1, 1, 3);
    Block work;
    ASSERT_EQ(SetupSynthToDstData(&work, &e, out16, &i16), 0);
    EXPECT_EQ(out16[0], 1000);  // truncating division
    EXPECT_EQ(out16[1], 6);
    DQZSYNTH e8{};
    e8.sum[0] = 200 * 4;
    e8.sum[3] = 4;
    // Here the mean is an 8-bit value, 800 / 4 = 200, so writing it to a 16-bit image multiplies
    // it by 257.
    ASSERT_EQ(SetupSynthToDstData08(&work, &e8, out16, &i16), 0);
    EXPECT_EQ(out16[0], 200 * 257);
    DQZINFO bad = info(3, 8, 1, 1, 3);
    EXPECT_EQ(SetupSynthToDstData(&work, &e, out16, &bad), -1);
    bad = info(4, 17, 1, 1, 3);
    EXPECT_EQ(SetupSynthToDstData(&work, &e, out16, &bad), -1);
}
