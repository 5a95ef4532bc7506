// Pieces shared by the deflate and inflate engines and the zip entries: the two
// checksums, the engine's version text, the default memory hooks, bit reversal for
// Huffman codes and the RFC 1951 tables of extra bits and base values.
//
// Everything sits in namespace ziplib so that the checksum names, which are also
// zlib's, never meet zlib's symbols in a program that links both.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ziplib {

// One row of the RFC 1951 length and distance tables.
struct QZRCommonCodeRecord {
    std::uint32_t extraBits;
    std::uint32_t base;
};

// Indexed by literal/length symbol - 256 (record 0 is end-of-block).
extern const QZRCommonCodeRecord QZRCommonLengthTable[32];
// Indexed by distance code.
extern const QZRCommonCodeRecord QZRCommonDistanceTable[32];
// Indexed by code-length symbol: the repeat codes 16, 17 and 18.
extern const QZRCommonCodeRecord QZRCommonBitLengthTable[19];
// The order in which a dynamic block sends its code-length code lengths.
extern const std::uint8_t QZRCommonBitLengthOrder[19];

extern const std::uint8_t highTable[4];
extern const std::uint8_t lowTable3[8];
extern const std::uint8_t fullTable4[16];
extern const std::uint8_t lowTable5[4];

// The low N bits of x in reverse order (bit 0 becomes bit N - 1).
using QZRCommonReverseBitsFunc = std::uint32_t (*)(std::uint32_t x);
std::uint32_t QZRCommonReverseBits1(std::uint32_t x);
std::uint32_t QZRCommonReverseBits2(std::uint32_t x);
std::uint32_t QZRCommonReverseBits3(std::uint32_t x);
std::uint32_t QZRCommonReverseBits4(std::uint32_t x);
std::uint32_t QZRCommonReverseBits5(std::uint32_t x);
std::uint32_t QZRCommonReverseBits6(std::uint32_t x);
std::uint32_t QZRCommonReverseBits7(std::uint32_t x);
std::uint32_t QZRCommonReverseBits8(std::uint32_t x);
std::uint32_t QZRCommonReverseBits9(std::uint32_t x);
std::uint32_t QZRCommonReverseBits10(std::uint32_t x);
std::uint32_t QZRCommonReverseBits11(std::uint32_t x);
std::uint32_t QZRCommonReverseBits12(std::uint32_t x);
std::uint32_t QZRCommonReverseBits13(std::uint32_t x);
std::uint32_t QZRCommonReverseBits14(std::uint32_t x);
std::uint32_t QZRCommonReverseBits15(std::uint32_t x);
// Indexed by N (1 to 15); entry 0 is empty.
extern const QZRCommonReverseBitsFunc pQZRCommonReverseBitsFn[16];

// Adler-32 of RFC 1950 continued from adler; 1 (the starting value) for no bytes.
std::uint32_t adler32(std::uint32_t adler, const std::uint8_t* bytes, std::size_t length);
// CRC-32 with the reflected polynomial 0xEDB88320, continued from crc; 0 for no bytes.
std::uint32_t crc32(std::uint32_t crc, const std::uint8_t* bytes, std::size_t length);
const std::uint32_t* get_crc_table();

const char* zlibVersion();
inline constexpr const char QZR_VERSION[] = "1.1.f-QZR.1.1.2";

// Default allocation hooks of a stream: a zeroed block or null, and its release.
void* zcalloc(void* opaque, std::size_t count, std::size_t size);
void zcfree(void* opaque, void* block);

} // namespace ziplib
