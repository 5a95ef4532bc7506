// Constant tables of the codec: the zig-zag order (T.81 Figure A.6), the Annex K
// quantisation and Huffman tables, the decoder's range table and the colour tables.
// All are constant data shared by every handle; nothing is set up at run time.
#include "codec/jpeg/jpg.h"

#include <array>

namespace {
// Index is the zig-zag position, value the natural index (row x 8 + column): position 2 gives 8,
// row 1, column 0. With 80 entries, position 63 plus a run of 16 is still a valid read.
constexpr uint8_t kZigzag[64 + 16] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13,
    6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31,
    39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
    // Runs that pass the end of a block of corrupt data land here, inside the table.
    63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63};

} // namespace

// Twenty Q groups give the 80 entries. The array size is fixed, so a dropped group would compile
// and leave zeros at the end.
const uint8_t jpgZigzagToNatural[64 + 16] = {
#define Q(i) kZigzag[i], kZigzag[i + 1], kZigzag[i + 2], kZigzag[i + 3]
    Q(0), Q(4), Q(8), Q(12), Q(16), Q(20), Q(24), Q(28), Q(32), Q(36), Q(40), Q(44), Q(48), Q(52), Q(56), Q(60),
    Q(64), Q(68), Q(72), Q(76)
#undef Q
};

namespace {
// Inverts the first 64 entries only: the 16 padding entries all hold 63, so running on would
// overwrite t[63] with 79.
constexpr std::array<uint8_t, 64> makeNaturalToZigzag()
{
    std::array<uint8_t, 64> t{};
    for (int k = 0; k < 64; ++k)
        t[kZigzag[k]] = uint8_t(k);
    return t;
}
constexpr auto kNatToZz = makeNaturalToZigzag();

// Indexed by the low 10 bits of a signed sample. Indexes from 512 up stand for negative values,
// then 128 is added and the sum clamped: 1023 is -1 and gives 127, 200 gives 255, 512 is -512 and
// gives 0.
constexpr std::array<uint8_t, 1024> makeRange()
{
    std::array<uint8_t, 1024> t{};
    for (int i = 0; i < 1024; ++i) {
        int s = i < 512 ? i : i - 1024;
        int v = s + 128;
        t[i] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    return t;
}
constexpr auto kRange = makeRange();

// Plain clamp to 0..255 with no level shift: entry i stands for the value i - 512, so the table
// covers -512..767.
constexpr std::array<uint8_t, 1280> makeClamp()
{
    std::array<uint8_t, 1280> t{};
    for (int i = 0; i < 1280; ++i) {
        int v = i - 512;
        t[i] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    return t;
}
constexpr auto kClamp = makeClamp();

// factor / scale times d, rounded to the nearest integer with halves away from zero.
constexpr int32_t roundedProduct(int64_t factor, int64_t scale, int64_t d)
{
    // Rounding works on the magnitude because integer division truncates toward zero. For 1772 /
    // 1000 and d = -1: m = 1772, (1772 + 500) / 1000 = 2, result -2.
    int64_t v = factor * d;
    int64_t m = v < 0 ? -v : v;
    int64_t r = (m + scale / 2) / scale;
    return int32_t(v < 0 ? -r : r);
}

// A struct because a constexpr function cannot return a bare array.
struct Pairs {
    int32_t v[256][2];
};
// Column 0 is the blue offset, column 1 the green one. For c = 255 (d = 127) they are 225 and -44.
constexpr Pairs makeCb()
{
    Pairs p{};
    for (int c = 0; c < 256; ++c) {
        p.v[c][0] = roundedProduct(1772, 1000, c - 128);
        p.v[c][1] = roundedProduct(-34414, 100000, c - 128);
    }
    return p;
}
// Green comes first here and red second, the reverse of the Cb column order. For c = 0 (d = -128)
// they are 91 and -179. Green's two parts are rounded separately, as yccToBgr16 does, so the sums
// agree.
constexpr Pairs makeCr()
{
    Pairs p{};
    for (int c = 0; c < 256; ++c) {
        p.v[c][0] = roundedProduct(-71414, 100000, c - 128);
        p.v[c][1] = roundedProduct(1402, 1000, c - 128);
    }
    return p;
}
constexpr Pairs kCb = makeCb();
constexpr Pairs kCr = makeCr();
} // namespace

const uint8_t jpgNaturalToZigzag[64] = {
#define Z(i) kNatToZz[i]
    Z(0),  Z(1),  Z(2),  Z(3),  Z(4),  Z(5),  Z(6),  Z(7),  Z(8),  Z(9),  Z(10), Z(11), Z(12),
    Z(13), Z(14), Z(15), Z(16), Z(17), Z(18), Z(19), Z(20), Z(21), Z(22), Z(23), Z(24), Z(25),
    Z(26), Z(27), Z(28), Z(29), Z(30), Z(31), Z(32), Z(33), Z(34), Z(35), Z(36), Z(37), Z(38),
    Z(39), Z(40), Z(41), Z(42), Z(43), Z(44), Z(45), Z(46), Z(47), Z(48), Z(49), Z(50), Z(51),
    Z(52), Z(53), Z(54), Z(55), Z(56), Z(57), Z(58), Z(59), Z(60), Z(61), Z(62), Z(63)
#undef Z
};

const uint8_t jpgRangeTable[1024] = {
#define R4(i) kRange[i], kRange[i + 1], kRange[i + 2], kRange[i + 3]
#define R16(i) R4(i), R4(i + 4), R4(i + 8), R4(i + 12)
#define R64(i) R16(i), R16(i + 16), R16(i + 32), R16(i + 48)
#define R256(i) R64(i), R64(i + 64), R64(i + 128), R64(i + 192)
    R256(0), R256(256), R256(512), R256(768)};
#undef R4
// R16, R64 and R256 look up R4 only when they are expanded, so redefining R4 alone makes them read
// kClamp.
#define R4(i) kClamp[i], kClamp[i + 1], kClamp[i + 2], kClamp[i + 3]
// Five groups of 256 fill the 1280 entries.
static const uint8_t kClampData[1280] = {R256(0), R256(256), R256(512), R256(768), R256(1024)};
#undef R4
#undef R16
#undef R64
#undef R256
// Points at the entry for value 0, so a signed value indexes directly: jpgClamp[-1] is 0 and
// jpgClamp[300] is 255. Moving the offset of 512 means changing makeClamp with it.
const uint8_t* const jpgClamp = kClampData + 512;

const int32_t jpgCbTable[256][2] = {
#define P(i) {kCb.v[i][0], kCb.v[i][1]}
#define P4(i) P(i), P(i + 1), P(i + 2), P(i + 3)
#define P16(i) P4(i), P4(i + 4), P4(i + 8), P4(i + 12)
#define P64(i) P16(i), P16(i + 16), P16(i + 32), P16(i + 48)
    P64(0), P64(64), P64(128), P64(192)};
#undef P
// P4 to P64 are kept and pick up this P, as with R4 above.
#define P(i) {kCr.v[i][0], kCr.v[i][1]}
const int32_t jpgCrTable[256][2] = {P64(0), P64(64), P64(128), P64(192)};
#undef P
#undef P4
#undef P16
#undef P64

// T.81 Annex K, Table K.1 and K.2 (natural order).
const uint8_t jpgStdLumaQuant[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,  14, 13, 16, 24,  40,  57,
    69, 56, 14, 17, 22,  29,  51,  87,  80, 62, 18, 22, 37,  56,  68,  109, 103, 77, 24, 35,  55,  64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
const uint8_t jpgStdChromaQuant[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// Tables K.3 to K.6.
const uint8_t jpgStdDcLumaBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
// Symbols in order of increasing code length; bits[i] counts the codes of length i + 1. The counts
// must add up to the number of symbols, here 1 + 5 + 6 x 1 = 12.
const uint8_t jpgStdDcLumaVal[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const uint8_t jpgStdDcChromaBits[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
const uint8_t jpgStdDcChromaVal[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const uint8_t jpgStdAcLumaBits[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
// High nibble is the run of zeros before a coefficient, low nibble its size in bits: 0x31 is three
// zeros, then a 1-bit value. 0x00 ends the block and 0xf0 stands for sixteen zeros.
const uint8_t jpgStdAcLumaVal[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
    0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72,
    0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37,
    0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
    0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3,
    0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
    0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
    0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
const uint8_t jpgStdAcChromaBits[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
// The order sets the code lengths: 0x00 is among the first two symbols here and gets a 2-bit code,
// while in the luma table it is fourth and gets 4 bits. Reordering the values changes the codes.
const uint8_t jpgStdAcChromaVal[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22,
    0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1,
    0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36,
    0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58,
    0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a,
    0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba,
    0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
    0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
