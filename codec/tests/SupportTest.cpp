// The support layer: aligned blocks, temporary names, rectangles and their region
// operations, the bit-stream record in memory and file mode.
#include "codec/support/complib.h"
#include "platform/testsupport/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

TEST(Support, BlocksAreAlignedAndResizeKeepsContents)
{
    // Size 0 must still give a real block that can be grown and freed, so zero is tested alongside
    // odd and page-sized requests.
    for (uint64_t size : {0ull, 1ull, 15ull, 4096ull}) {
        auto* p = static_cast<uint8_t*>(complibMemAlloc(size));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        // The byte just before the block belongs to the allocation too and has to hold a number
        // from 1 to 16.
        EXPECT_GE(p[-1], 1);
        EXPECT_LE(p[-1], 16);
        std::memset(p, 0x5A, size_t(size));
        // Growing by 100000 bytes gives the block every reason to move. Only the first size bytes
        // are compared afterwards, as nothing is promised here about the added tail.
        p = static_cast<uint8_t*>(complibMemReAlloc(p, size + 100000));
        ASSERT_NE(p, nullptr);
        for (uint64_t i = 0; i < size; ++i)
            ASSERT_EQ(p[i], 0x5A);
        EXPECT_EQ(complibMemFree(p), 0u);
    }
    // Unlike the C library's free(), a null pointer is reported as an error.
    EXPECT_EQ(complibMemFree(nullptr), COMPLIB_E_NULL);
    EXPECT_EQ(complibMemAlloc(COMPLIB_MAX_ALLOC + 1), nullptr);
}

TEST(Support, TemporaryNamesAndHelpers)
{
    complibFileName rec{};
    const char* want[] = {"c0000000.0mp", "c0000000.1mp"};
    for (const char* w : want) {
        ASSERT_EQ(complibTmpnam(&rec), 0u);
        EXPECT_STREQ(rec.name, w);
    }
    // Two names are taken already, so these fourteen use up the sixteen suffixes of number 0. The
    // next call has to move on to number 1 and start again at suffix 0, which works only because
    // the same record is passed each time.
    for (int i = 2; i < 16; ++i)
        complibTmpnam(&rec);
    complibTmpnam(&rec);
    EXPECT_STREQ(rec.name, "c0000001.0mp"); // the seventeenth
    complibMacReleaseFileName(&rec);
    EXPECT_EQ(complibTmpnam(nullptr), COMPLIB_E_NULL);
    EXPECT_EQ(complibLibCmemcmp("a", "b", 0), 0);
    // Bytes must compare as unsigned: read as signed, 0xF0 would be -16 and the order would turn
    // round.
    EXPECT_LT(complibLibCmemcmp("\x01", "\xF0", 1), 0);
    char buf[8] = "abcdef";
    // Source and target overlap by four bytes. A plain forward byte copy would smear the first
    // letter and give "aaaaaa".
    complibLibCmemmove(buf + 1, buf, 5);
    EXPECT_STREQ(buf, "aabcde");
    uint8_t four[4];
    complibValToMem(four, 3, 0x123456);
    EXPECT_EQ(complibMemToVal(four, 3), 0x123456u);
    EXPECT_EQ(complibSwapInt32(0x11223344), 0x44332211u);
}

TEST(Support, RectangleRecords)
{
    complibRect r{};
    r.width = 10;
    r.height = 2;
    r.bitsPerPixel = 24;
    ASSERT_NE(complibRectAlloc(&r), nullptr);
    // Ten pixels of 24 bits take 30 bytes, with no padding at the end of the row; the 60 bytes of
    // both rows are then allocated as 64.
    EXPECT_EQ(r.rowBytes, 30);
    EXPECT_EQ(r.allocSize, 64u);
    complibRect before = r;
    // A zero width is accepted but changes nothing.
    EXPECT_EQ(complibRectResize(&r, 0, 5, 3, 8), 0u);
    EXPECT_EQ(r.width, before.width);
    // Resizing stays within the memory the record has: 30 x 30 pixels of 3 bytes need 2700 bytes,
    // against 64.
    EXPECT_EQ(complibRectResize(&r, 30, 30, 3, 8), COMPLIB_E_NOMEMORY);
    r.channels = 3;
    // -1 stands for the last column and the last row: 9 x 3 = 27 bytes along, plus one row of 30.
    // Column 10 is one past the end and gives null.
    EXPECT_EQ(complibRectGetAddress(&r, -1, -1), r.data + 27 + 30);
    EXPECT_EQ(complibRectGetAddress(&r, 10, 0), nullptr);
    complibRectFree(&r);
    complibRect bit{};
    bit.width = 10;
    bit.height = 1;
    bit.bitsPerPixel = 1;
    complibRectAlloc(&bit);
    EXPECT_EQ(bit.rowBytes, 0); // bilevel rects get their rowBytes from the caller
    complibRectFree(&bit);

    uint8_t bits[2] = {0x0F, 0x00};
    complibRect bl{10, 1, 2, 1, 1, 1, bits, 2};
    // Only the ten pixels are inverted. In the second byte that is the top two bits, so 0x00
    // becomes 0xC0 and the six padding bits stay clear. Success is 1 here, not 0.
    EXPECT_EQ(complibRectReverseBits(&bl), 1);
    EXPECT_EQ(bits[0], 0xF0);
    EXPECT_EQ(bits[1], 0xC0);
    uint8_t src[3] = {1, 0, 255}, dst[1] = {0};
    complibRect s8{3, 1, 3, 8, 1, 8, src, 3}, d1{3, 1, 1, 1, 1, 1, dst, 1};
    EXPECT_EQ(complibRectGetBit(&d1, &s8, 7), 0u);
    // The samples 1, 0 and 255 become the bits 1, 0, 1, packed from the top bit down: 10100000.
    EXPECT_EQ(dst[0], 0xA0);
    uint16_t zeros[4] = {0, 0, 0, 0};
    uint8_t eight[4];
    complibRect s16{4, 1, 8, 16, 1, 12, reinterpret_cast<uint8_t*>(zeros), 8}, d8{4, 1, 4, 8, 1, 8, eight, 4};
    EXPECT_EQ(complibRectAdjustDynamicRange(&d8, &s16, 0, 0, 0, 0, 4, 1), 0u);
    // Equal samples leave no range to stretch, and the result is then a middle grey.
    EXPECT_EQ(eight[0], 127);
    uint16_t twelve[2] = {4095, 16};
    complibRect s12{2, 1, 4, 16, 1, 12, reinterpret_cast<uint8_t*>(twelve), 4}, d2{2, 1, 2, 8, 1, 8, eight, 2};
    EXPECT_EQ(complibRectLevelShift(&d2, &s12, 0, 0, 0, 0, 2, 1), 0u);
    // Twelve bits drop to eight by losing the low four: 4095 / 16 = 255 and 16 / 16 = 1.
    EXPECT_EQ(eight[0], 255);
    EXPECT_EQ(eight[1], 1);
    uint8_t two[4] = {1, 2, 3, 4};
    complibRect c2{2, 1, 4, 16, 2, 8, two, 4};
    // With two channels there is no red and blue to swap, so the call succeeds and leaves the data
    // alone.
    EXPECT_EQ(complibRectSwapRBData(&c2, 0, 0, 2, 1), 0u);
    EXPECT_EQ(two[0], 1);
    uint8_t bgr[6] = {1, 2, 3, 4, 5, 6};
    complibRect c3{2, 1, 6, 24, 3, 8, bgr, 6};
    // The 5 x 5 area is larger than the 2 x 1 image and has to be clipped to it. Both pixels are
    // swapped: 1 2 3 becomes 3 2 1, and 4 5 6 becomes 6 5 4.
    complibRectSwapRBData(&c3, 0, 0, 5, 5);
    EXPECT_EQ(bgr[0], 3);
    EXPECT_EQ(bgr[5], 4);
}

TEST(Support, BitStreamsInMemoryAndFiles)
{
    complibBitstream w{};
    w.flags = COMPLIB_BS_MEMORY;
    ASSERT_EQ(complibCreateBitstreamFile(&w), 0u);
    uint8_t byte = 7;
    EXPECT_EQ(complibWriteBitstreamFile(&w, &byte, 1), 1);
    EXPECT_EQ(w.memCapacity, 65536u); // one growth step
    complibMemFree(w.memData);

    // Bits out through the generic writer and back through the reader.
    std::string path = (std::filesystem::temp_directory_path() / "codec_bits.bin").string();
    complibFileName name{};
    ASSERT_EQ(complibMacCreateFileNameFromFsRef(&name, nullptr, path.c_str(), 0, 0), 0u);
    complibBitstream out{};
    out.fileName = name;
    ASSERT_EQ(complibCreateBitstreamFile(&out), 0u);
    uint8_t window[4096];
    out.windowStart = out.windowCur = window;
    out.windowEnd = window + 4096;
    // 3000 codes of 13 bits make 4875 bytes, more than the 4096-byte window, so the writer must
    // empty the window on the way. Codes also straddle byte boundaries.
    for (uint32_t i = 0; i < 3000; ++i)
        ASSERT_EQ(complibPutBits(&out, i & 0x1FFF, 13), 13);
    // What is left in the window reaches the file only through this flush, so it has to come
    // before the close.
    ASSERT_EQ(complibFlushPutBits(&out), 0u);
    complibCloseBitstreamFile(&out);
    complibBitstream in{};
    ASSERT_EQ(complibMacCreateFileNameFromFsRef(&in.fileName, nullptr, path.c_str(), 0, 0), 0u);
    ASSERT_EQ(complibOpenBitstreamFile(&in), 0u);
    for (uint32_t i = 0; i < 3000; ++i)
        ASSERT_EQ(complibGetBits(&in, 13), i & 0x1FFF) << i;
    complibCloseBitstreamFile(&in);

    // Seeking from the end of a window of the file counts back from its end.
    complibBitstream s{};
    // This stream borrows the name held by the reader above, so the name is released once, after
    // this stream is closed.
    s.fileName = in.fileName;
    s.fileStart = 100;
    ASSERT_EQ(complibOpenBitstreamFile(&s), 0u);
    s.fileEnd = 1100;
    // The window runs from byte 100 to 1100, 1000 bytes long. Ten back from its end is 990 within
    // the window, which is 1090 in the file itself.
    EXPECT_EQ(complibSeekBitstreamFile(&s, 10, 2), 990);
    EXPECT_EQ(complibSeekFile(s.forkRef, 0, 1), 1090);
    complibCloseBitstreamFile(&s);
    complibMacReleaseFileName(&in.fileName);
    complibMacReleaseFileName(&name);
    std::filesystem::remove(path);

    // A FIFO under a picture's name is no file to read: the opening fails at once rather
    // than wait at it for a writer.
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("photo.jpg")));
    testsupport::FifoTrap trap(QFile::decodeName(fifo));
    ASSERT_TRUE(trap.made());
    complibBitstream f{};
    ASSERT_EQ(complibMacCreateFileNameFromFsRef(&f.fileName, nullptr, fifo.constData(), 0, 0), 0u);
    EXPECT_EQ(complibOpenBitstreamFile(&f), COMPLIB_E_OPEN);
    complibMacReleaseFileName(&f.fileName);
    // The error code alone would not prove this: an opening that waited first and failed later
    // would return it too.
    EXPECT_FALSE(trap.readerWaited());
}

} // namespace
