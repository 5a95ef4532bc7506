// Checksums against zlib, and the generated RFC 1951 tables against the RFC's own
// listed values.
#include "ziplib/engine/QZRCommon.h"
#include "ziplib/engine/QZRzipDeflateState.h"
#include "ziplib/tests/DeflateTestKit.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

using ziplib::pQZRCommonReverseBitsFn;
using ziplib::QZRCommonReverseBits15;
using ziplib::QZRCommonReverseBits9;
using ziplib::QZRCommonLengthTable;
using ziplib::QZRCommonDistanceTable;
using ziplib::QZRCommonBitLengthTable;
using ziplib::QZRCommonBitLengthOrder;
using ziplib::QZRCommonCodeRecord;
using ziptest::Bytes;

// Each length is checked from two CRC start values, because a start of 0 alone would not show that
// an earlier result is carried in correctly.
TEST(Checksums, MatchZlibOnManyLengthsAndSplits)
{
    const Bytes data = ziptest::randomBytes(1 << 20, 7);
    // The lengths sit on both sides of 8, 16 and 5552. The last is the longest run of bytes
    // Adler-32 can add up in 32 bits before it must reduce modulo 65521. The final length uses the
    // whole buffer.
    for (std::size_t len : {0u, 1u, 7u, 8u, 15u, 16u, 17u, 5551u, 5552u, 5553u, 65536u, 1u << 20}) {
        SCOPED_TRACE(len);
        EXPECT_EQ(ziplib::crc32(0, data.data(), len), ::crc32(0, data.data(), static_cast<uInt>(len)));
        EXPECT_EQ(ziplib::crc32(0xFFFFFFFFu, data.data(), len), ::crc32(0xFFFFFFFFu, data.data(), static_cast<uInt>(len)));
        EXPECT_EQ(ziplib::adler32(1, data.data(), len), ::adler32(1, data.data(), static_cast<uInt>(len)));
        // Continuing from an earlier result gives the same as one pass.
        const std::size_t half = len / 3;
        // The split falls at a third, so 17 bytes become 5 and 12, and the second call starts at
        // an odd offset. For lengths 0 and 1 the first part is empty, and the call must hand back
        // its start value unchanged.
        EXPECT_EQ(ziplib::crc32(ziplib::crc32(0, data.data(), half), data.data() + half, len - half), ziplib::crc32(0, data.data(), len));
        EXPECT_EQ(ziplib::adler32(ziplib::adler32(1, data.data(), half), data.data() + half, len - half),
                  ziplib::adler32(1, data.data(), len));
    }
}

TEST(Checksums, CheckValuesAndNullBytes)
{
    const auto* abc = reinterpret_cast<const std::uint8_t*>("abc");
    EXPECT_EQ(ziplib::crc32(0, abc, 3), 0x352441C2u);
    EXPECT_EQ(ziplib::crc32(0xFFFFFFFFu, abc, 3), 0x359A672Fu);
    // A null pointer asks for the initial value, 0 for CRC-32 and 1 for Adler-32. The start value
    // and the length are both ignored, so nothing is read.
    EXPECT_EQ(ziplib::crc32(1234, nullptr, 10), 0u);
    EXPECT_EQ(ziplib::adler32(1234, nullptr, 10), 1u);
    // For the single byte 'a' (97) both sums become 98, giving 0x00620062.
    EXPECT_EQ(ziplib::adler32(1, abc, 1), ::adler32(1, abc, 1));
}

TEST(Checksums, AdlerReducesAtTheRunLimit)
{
    // Byte-at-a-time with a reduction after every byte is the definition.
    for (std::size_t len : {5552u, 5553u, 20000u}) {
        // Bytes of 0xFF make the sums grow fastest. 20000 bytes are three full runs of 5552 and a
        // remainder of 3344.
        const Bytes ff(len, 0xFF);
        std::uint32_t s1 = 1, s2 = 0;
        for (std::uint8_t b : ff) {
            s1 = (s1 + b) % 65521;
            s2 = (s2 + s1) % 65521;
        }
        EXPECT_EQ(ziplib::adler32(1, ff.data(), ff.size()), (s2 << 16) | s1) << len;
    }
}

TEST(Checksums, CrcTableIsTheReflectedPolynomialTable)
{
    const std::uint32_t* t = ziplib::get_crc_table();
    for (std::uint32_t n = 0; n < 256; ++n) {
        // Entry n is the byte n shifted through eight steps, lowest bit first. For n = 128, seven
        // shifts leave 1 and the eighth yields 0xEDB88320 itself.
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        ASSERT_EQ(t[n], c) << n;
    }
}

TEST(SharedTables, VersionAndHooks)
{
    EXPECT_STREQ(ziplib::zlibVersion(), "1.1.f-QZR.1.1.2");
    auto* p = static_cast<std::uint8_t*>(ziplib::zcalloc(nullptr, 100, 3));
    // This must be an assertion that stops the test, since the loop below reads through p.
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(p[i], 0);
    ziplib::zcfree(nullptr, p);
    EXPECT_EQ(ziplib::zcalloc(nullptr, SIZE_MAX / 2, 4), nullptr); // the product overflows
}

TEST(SharedTables, BitReversalForEveryWidth)
{
    // The index is the bit width, so slot 0 has no function and must not be called.
    EXPECT_EQ(pQZRCommonReverseBitsFn[0], nullptr);
    for (int n = 1; n <= 15; ++n) {
        for (std::uint32_t x = 0; x < (1u << n); ++x) {
            std::uint32_t r = 0;
            for (int i = 0; i < n; ++i)
                r |= ((x >> i) & 1u) << (n - 1 - i);
            ASSERT_EQ(pQZRCommonReverseBitsFn[n](x), r) << "n=" << n << " x=" << x;
        }
    }
    EXPECT_EQ(QZRCommonReverseBits15(1), 16384u);
    // Nine bits 111110000 turn into 000011111.
    EXPECT_EQ(QZRCommonReverseBits9(0x1F0), 0x01Fu);
}

// RFC 1951 3.2.5, typed from the RFC's tables.
TEST(SharedTables, LengthAndDistanceRecordsFollowTheRfc)
{
    const unsigned lengthBase[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27,
                                     31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    const unsigned lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    const unsigned distBase[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129,
                                   193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    const unsigned distExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

    // Slot 0 is a placeholder: length code i is at i + 1, so literal/length symbol 257 is found at
    // index 1.
    EXPECT_EQ(QZRCommonLengthTable[0].base, 0u);
    for (int i = 0; i < 29; ++i) {
        EXPECT_EQ(QZRCommonLengthTable[i + 1].base, lengthBase[i]) << i;
        EXPECT_EQ(QZRCommonLengthTable[i + 1].extraBits, lengthExtra[i]) << i;
    }
    // These slots match symbols 286 and 287, which have fixed codes but stand for no length.
    for (int i = 30; i < 32; ++i) {
        EXPECT_EQ(QZRCommonLengthTable[i].base, 0u);
        EXPECT_EQ(QZRCommonLengthTable[i].extraBits, 0u);
    }
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(QZRCommonDistanceTable[i].base, distBase[i]) << i;
        EXPECT_EQ(QZRCommonDistanceTable[i].extraBits, distExtra[i]) << i;
    }
    EXPECT_EQ(QZRCommonDistanceTable[30].base, 0u);
    EXPECT_EQ(QZRCommonBitLengthTable[16].extraBits, 2u);
    EXPECT_EQ(QZRCommonBitLengthTable[16].base, 3u);
    EXPECT_EQ(QZRCommonBitLengthTable[17].extraBits, 3u);
    EXPECT_EQ(QZRCommonBitLengthTable[18].extraBits, 7u);
    // Code 18 repeats a zero length 11 to 138 times: base 11 plus up to 127 from seven extra bits.
    EXPECT_EQ(QZRCommonBitLengthTable[18].base, 11u);
    const std::uint8_t order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    EXPECT_EQ(0, std::memcmp(order, QZRCommonBitLengthOrder, 19));
}

TEST(SharedTables, EncoderConversionTablesAgreeWithTheRecords)
{
    using namespace ziplib::deflate_detail;
    // The table is indexed by match length minus 3, so lengths 3 to 258 fit in one byte.
    for (unsigned lm3 = 0; lm3 < 256; ++lm3) {
        const unsigned code = __QZRzipLengthConvertTable[lm3];
        const QZRCommonCodeRecord r = QZRCommonLengthTable[code + 1];
        ASSERT_GE(lm3 + 3, r.base) << lm3;
        // Without extra bits the limit is 1, so the length must equal the base. Length 13 has base
        // 13 and one extra bit, which covers 13 and 14.
        ASSERT_LT(lm3 + 3 - r.base, 1u << r.extraBits | (r.extraBits == 0)) << lm3;
    }
    // The range check above would also accept code 27 for length 258, as 258 - 227 = 31 fits in
    // five bits. Only this line pins the choice.
    EXPECT_EQ(__QZRzipLengthConvertTable[255], 28); // 258 has its own code
    EXPECT_EQ(__QZRzipLengthConvertTable[254], 27);
    for (unsigned dist = 1; dist <= 32768; ++dist) {
        // distanceCode takes the distance minus 1. The largest, 32768, belongs to code 29: 24577 +
        // 8191.
        const unsigned code = distanceCode(dist - 1);
        const QZRCommonCodeRecord r = QZRCommonDistanceTable[code];
        ASSERT_GE(dist, r.base) << dist;
        ASSERT_LT(dist - r.base, 1u << r.extraBits) << dist;
    }
    // RFC 1951 3.2.6: fixed literal/length code lengths and a few codes.
    for (int n = 0; n < 288; ++n)
        ASSERT_EQ(__QZRzipStaticHuffmanLiteralLen[n], n < 144 ? 8 : n < 256 ? 9 : n < 280 ? 7 : 8) << n;
    // Deflate sends Huffman codes from their top bit but fills bytes from the low bit, so the
    // tables hold codes already reversed. 0x30 in eight bits becomes 0x0C.
    auto reversed = [](unsigned code, int len) {
        unsigned r = 0;
        for (int i = 0; i < len; ++i)
            r |= ((code >> i) & 1u) << (len - 1 - i);
        return r;
    };
    // The checks take the first and last symbol of each of the four length ranges, where a wrong
    // starting code or boundary would show.
    EXPECT_EQ(__QZRzipStaticHuffmanLiteralCode[0], reversed(0x30, 8));
    EXPECT_EQ(__QZRzipStaticHuffmanLiteralCode[143], reversed(0xBF, 8));
    EXPECT_EQ(__QZRzipStaticHuffmanLiteralCode[144], reversed(0x190, 9));
    EXPECT_EQ(__QZRzipStaticHuffmanLiteralCode[255], reversed(0x1FF, 9));
    EXPECT_EQ(__QZRzipStaticHuffmanLiteralCode[256], reversed(0, 7));
    EXPECT_EQ(__QZRzipStaticHuffmanLiteralCode[279], reversed(0x17, 7));
    EXPECT_EQ(__QZRzipStaticHuffmanLiteralCode[280], reversed(0xC0, 8));
    EXPECT_EQ(__QZRzipStaticHuffmanLiteralCode[287], reversed(0xC7, 8));
    // Fixed distance codes are simply the five-bit number, reversed: code 1 is stored as 16. Codes
    // 30 and 31 never occur in valid data, so the loop stops at 29.
    for (unsigned n = 0; n < 30; ++n) {
        EXPECT_EQ(__QZRzipStaticHuffmanDistanceLen[n], 5);
        EXPECT_EQ(__QZRzipStaticHuffmanDistanceCode[n], reversed(n, 5));
    }
}
