// Checksums, bit reversal and the RFC 1951 tables. The tables that the RFC defines by
// rule are generated here at compile time from that rule, so there is nothing typed
// by hand to get wrong; the tests compare them with the RFC's listed values.
#include "ziplib/engine/QZRCommon.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace ziplib {

namespace {

// Index i stands for code 256 + i, so index 0 stays zero, as do 30 and 31. The running base joins
// the ranges without gaps: code 265 is {1, 11} and covers 11 and 12, so code 266 starts at 13.
constexpr std::array<QZRCommonCodeRecord, 32> makeLengthTable()
{
    // RFC 1951 3.2.5: codes 257..264 have no extra bits, then each group of four adds one
    // extra bit, up to code 284; code 285 is length 258 with no extra bits.
    std::array<QZRCommonCodeRecord, 32> t{};
    std::uint32_t base = 3;
    for (int i = 1; i <= 28; ++i) {
        // The test also keeps (1 - 5) / 4 = -1 from turning into a huge shift count.
        const std::uint32_t extra = i < 9 ? 0 : static_cast<std::uint32_t>((i - 5) / 4);
        t[i] = {extra, base};
        base += 1u << extra;
    }
    // Code 284 has base 227 and 5 extra bits, which leaves the running base at 259, so this record
    // has to be set by itself.
    t[29] = {0, 258};
    return t;
}

constexpr std::array<QZRCommonCodeRecord, 32> makeDistanceTable()
{
    // Codes 0..3 have no extra bits, then each pair adds one, up to 13 bits for code 29.
    std::array<QZRCommonCodeRecord, 32> t{};
    std::uint32_t base = 1;
    for (int i = 0; i < 30; ++i) {
        // The formula would give -1 for codes 0 and 1, hence the test. Code 4 becomes {1, 5}, code
        // 5 {1, 7} and code 29 {13, 24577}, which ends at 32768.
        const std::uint32_t extra = i < 4 ? 0 : static_cast<std::uint32_t>(i / 2 - 1);
        t[i] = {extra, base};
        base += 1u << extra;
    }
    return t;
}

constexpr std::array<std::array<std::uint32_t, 256>, 8> makeCrcTables()
{
    std::array<std::array<std::uint32_t, 256>, 8> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        // The constant is the CRC-32 polynomial with its bits reversed, as the register shifts
        // towards the low bit. For n = 128, seven shifts bring the bit down to 1 and the eighth
        // leaves 0xEDB88320.
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][n] = c;
    }
    // Slices 1..7: the register advanced by one more zero byte each, so that eight bytes
    // fold in with eight independent lookups.
    for (std::uint32_t n = 0; n < 256; ++n)
        for (int s = 1; s < 8; ++s)
            t[s][n] = t[0][t[s - 1][n] & 0xFF] ^ (t[s - 1][n] >> 8);
    return t;
}

constexpr auto kLengthTable = makeLengthTable();
constexpr auto kDistanceTable = makeDistanceTable();
constexpr auto kCrcTables = makeCrcTables();

// memcpy allows any alignment. crc32 needs the first byte in the lowest bits, so a big-endian host
// would need a byte swap.
inline std::uint64_t load64(const std::uint8_t* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v; // little-endian host (x86-64, arm64 Linux)
}

} // namespace

const QZRCommonCodeRecord QZRCommonLengthTable[32] = {
#define R(i) kLengthTable[i]
    R(0), R(1), R(2), R(3), R(4), R(5), R(6), R(7), R(8), R(9), R(10), R(11), R(12), R(13), R(14), R(15),
    R(16), R(17), R(18), R(19), R(20), R(21), R(22), R(23), R(24), R(25), R(26), R(27), R(28), R(29), R(30), R(31)
#undef R
};

const QZRCommonCodeRecord QZRCommonDistanceTable[32] = {
#define R(i) kDistanceTable[i]
    R(0), R(1), R(2), R(3), R(4), R(5), R(6), R(7), R(8), R(9), R(10), R(11), R(12), R(13), R(14), R(15),
    R(16), R(17), R(18), R(19), R(20), R(21), R(22), R(23), R(24), R(25), R(26), R(27), R(28), R(29), R(30), R(31)
#undef R
};

// Lengths 0 to 15 stand for themselves; the last three are repeats, as {extra bits, smallest
// count}: 16 covers 3 to 6, 17 covers 3 to 10 and 18 covers 11 to 138.
const QZRCommonCodeRecord QZRCommonBitLengthTable[19] = {
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
    {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {2, 3}, {3, 3}, {7, 11}};

// Maps position to symbol, not the other way round: the fourth length in a block header belongs to
// symbol 0.
const std::uint8_t QZRCommonBitLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Deflate packs Huffman codes from their top bit into a stream filled from the low bit, so codes
// must be reversed. These tables reverse 2, 3 and 4 bits; lowTable5 is the 2-bit reversal already
// shifted up by 3.
const std::uint8_t highTable[4] = {0, 2, 1, 3};
const std::uint8_t lowTable3[8] = {0, 4, 2, 6, 1, 5, 3, 7};
const std::uint8_t fullTable4[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
const std::uint8_t lowTable5[4] = {0, 16, 8, 24};

// Each reversal mirrors groups of 2, 3 and 4 bits around the middle; an odd middle bit
// stays where it is.
std::uint32_t QZRCommonReverseBits1(std::uint32_t x) { return x & 1; }
std::uint32_t QZRCommonReverseBits2(std::uint32_t x) { return highTable[x & 3]; }
std::uint32_t QZRCommonReverseBits3(std::uint32_t x) { return lowTable3[x & 7]; }
std::uint32_t QZRCommonReverseBits4(std::uint32_t x) { return fullTable4[x & 15]; }
// For 6 (00110) the low pair gives 8, the middle bit stays 4 and the high pair gives 0: 12
// (01100).
std::uint32_t QZRCommonReverseBits5(std::uint32_t x)
{
    return lowTable5[x & 3] | (x & 4) | highTable[(x >> 3) & 3];
}
std::uint32_t QZRCommonReverseBits6(std::uint32_t x)
{
    return (std::uint32_t(lowTable3[x & 7]) << 3) | lowTable3[(x >> 3) & 7];
}
std::uint32_t QZRCommonReverseBits7(std::uint32_t x)
{
    return (std::uint32_t(lowTable3[x & 7]) << 4) | (x & 8) | lowTable3[(x >> 4) & 7];
}
std::uint32_t QZRCommonReverseBits8(std::uint32_t x)
{
    return (std::uint32_t(fullTable4[x & 15]) << 4) | fullTable4[(x >> 4) & 15];
}
std::uint32_t QZRCommonReverseBits9(std::uint32_t x)
{
    return (std::uint32_t(fullTable4[x & 15]) << 5) | (x & 16) | fullTable4[(x >> 5) & 15];
}
std::uint32_t QZRCommonReverseBits10(std::uint32_t x)
{
    return (std::uint32_t(fullTable4[x & 15]) << 6) | (std::uint32_t(highTable[(x >> 4) & 3]) << 4)
        | fullTable4[(x >> 6) & 15];
}
std::uint32_t QZRCommonReverseBits11(std::uint32_t x)
{
    return (std::uint32_t(fullTable4[x & 15]) << 7) | (std::uint32_t(lowTable3[(x >> 4) & 7]) << 4)
        | fullTable4[(x >> 7) & 15];
}
std::uint32_t QZRCommonReverseBits12(std::uint32_t x)
{
    return (std::uint32_t(fullTable4[x & 15]) << 8) | (std::uint32_t(fullTable4[(x >> 4) & 15]) << 4)
        | fullTable4[(x >> 8) & 15];
}
// Bits 0-3 go to 9-12, 4-5 to 7-8, 7-8 to 4-5 and 9-12 to 0-3, around bit 6.
std::uint32_t QZRCommonReverseBits13(std::uint32_t x)
{
    return (std::uint32_t(fullTable4[x & 15]) << 9) | (std::uint32_t(highTable[(x >> 4) & 3]) << 7) | (x & 0x40)
        | (std::uint32_t(highTable[(x >> 7) & 3]) << 4) | fullTable4[(x >> 9) & 15];
}
std::uint32_t QZRCommonReverseBits14(std::uint32_t x)
{
    return (std::uint32_t(fullTable4[x & 15]) << 10) | (std::uint32_t(lowTable3[(x >> 4) & 7]) << 7)
        | (std::uint32_t(lowTable3[(x >> 7) & 7]) << 4) | fullTable4[(x >> 10) & 15];
}
// Input bits above the width are masked away, here as in the others. An input of 1 gives 8 << 11 =
// 16384, which is bit 14.
std::uint32_t QZRCommonReverseBits15(std::uint32_t x)
{
    return (std::uint32_t(fullTable4[x & 15]) << 11) | (std::uint32_t(lowTable3[(x >> 4) & 7]) << 8) | (x & 0x80)
        | (std::uint32_t(lowTable3[(x >> 8) & 7]) << 4) | fullTable4[(x >> 11) & 15];
}

// Indexed by code length. Length 0 means no code and has no function, so callers must skip it.
const QZRCommonReverseBitsFunc pQZRCommonReverseBitsFn[16] = {
    nullptr, QZRCommonReverseBits1, QZRCommonReverseBits2, QZRCommonReverseBits3, QZRCommonReverseBits4,
    QZRCommonReverseBits5, QZRCommonReverseBits6, QZRCommonReverseBits7, QZRCommonReverseBits8,
    QZRCommonReverseBits9, QZRCommonReverseBits10, QZRCommonReverseBits11, QZRCommonReverseBits12,
    QZRCommonReverseBits13, QZRCommonReverseBits14, QZRCommonReverseBits15};

std::uint32_t adler32(std::uint32_t adler, const std::uint8_t* bytes, std::size_t length)
{
    constexpr std::uint32_t kBase = 65521;
    // The largest n for which 255 n (n + 1) / 2 + (n + 1) (kBase - 1) fits 32 bits.
    constexpr std::size_t kMaxRun = 5552;
    // 1 is the starting value of an Adler-32, so a null call yields the seed.
    if (!bytes)
        return 1;
    std::uint32_t s1 = adler & 0xFFFF;
    std::uint32_t s2 = adler >> 16;
    // One subtraction replaces the modulo, given that both halves come in below kBase. From 1, the
    // byte 97 makes both sums 98, giving 0x00620062.
    if (length == 1) {
        s1 += bytes[0];
        if (s1 >= kBase)
            s1 -= kBase;
        s2 += s1;
        if (s2 >= kBase)
            s2 -= kBase;
        return (s2 << 16) | s1;
    }
    while (length > 0) {
        // The modulo waits until the end of a run, which kMaxRun keeps from overflowing. 5552 is
        // 347 * 16, so full runs leave nothing for the single-byte loop.
        std::size_t run = length < kMaxRun ? length : kMaxRun;
        length -= run;
        while (run >= 16) {
            for (int i = 0; i < 16; ++i) {
                s1 += bytes[i];
                s2 += s1;
            }
            bytes += 16;
            run -= 16;
        }
        while (run--) {
            s1 += *bytes++;
            s2 += s1;
        }
        s1 %= kBase;
        s2 %= kBase;
    }
    return (s2 << 16) | s1;
}

// The complement on entry undoes the one on exit, so a result can be passed back in to continue
// over the next piece. Starting from 0 gives the usual CRC-32.
std::uint32_t crc32(std::uint32_t crc, const std::uint8_t* bytes, std::size_t length)
{
    if (!bytes)
        return 0;
    const auto& t = kCrcTables;
    std::uint32_t c = ~crc;
    while (length >= 8) {
        // The register folds into the first four bytes. The first byte uses slice 7 because seven
        // more bytes follow it within this step.
        const std::uint64_t v = load64(bytes) ^ c;
        c = t[7][v & 0xFF] ^ t[6][(v >> 8) & 0xFF] ^ t[5][(v >> 16) & 0xFF] ^ t[4][(v >> 24) & 0xFF]
            ^ t[3][(v >> 32) & 0xFF] ^ t[2][(v >> 40) & 0xFF] ^ t[1][(v >> 48) & 0xFF] ^ t[0][v >> 56];
        bytes += 8;
        length -= 8;
    }
    // The remaining bytes, at most seven, go one at a time through slice 0.
    while (length--)
        c = t[0][(c ^ *bytes++) & 0xFF] ^ (c >> 8);
    return ~c;
}

// Points into static storage, slice 0 only: 256 values that the caller must not free.
const std::uint32_t* get_crc_table()
{
    return kCrcTables[0].data();
}

const char* zlibVersion()
{
    return QZR_VERSION;
}

void* zcalloc(void*, std::size_t count, std::size_t size)
{
    // Refuses a product that would overflow; testing size first avoids a division by zero.
    if (size != 0 && count > SIZE_MAX / size)
        return nullptr;
    return std::calloc(count, size);
}

// Releases blocks from zcalloc; the first argument is ignored in both, and a null block does
// nothing.
void zcfree(void*, void* block)
{
    std::free(block);
}

} // namespace ziplib
