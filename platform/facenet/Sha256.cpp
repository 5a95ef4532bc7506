/*
 * Hashes a buffer with SHA-256 and returns the digest as 64 hex characters. digest() owns the
 * eight state words: it feeds the whole 64-byte blocks straight from the caller's memory, then
 * builds the padded end in a local buffer and sends that down the same path. Two compression
 * routines update the same state, a scalar one and one on SHA intrinsics, and a flag picks between
 * them; sha256Hex takes the flag from a processor query, sha256HexPortable passes false. Between
 * calls the state lies in plain a-to-h order, so the intrinsic routine repacks it on entry and
 * unpacks it on exit.
 */
#include "platform/facenet/Sha256.h"

#include <array>

#include <cpuid.h>
#include <immintrin.h>

namespace facenet {

namespace {

// Order matters twice: the scalar loop indexes by round, the SHA path loads four neighbours at a
// time from 4 * group.
constexpr std::array<uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must stay within 1 to 31, since a shift by 32 is undefined for a 32-bit value; the callers
// pass constants from 2 to 25.
inline uint32_t rotr(uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

// Reads exactly 64 bytes at p. The sums rely on unsigned arithmetic wrapping at 2^32.
void block(std::array<uint32_t, 8>& h, const uint8_t* p)
{
    uint32_t w[64];
    // Words are big-endian whatever the machine: bytes 61 62 63 80 become 0x61626380.
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(p[4 * i]) << 24 | uint32_t(p[4 * i + 1]) << 16 | uint32_t(p[4 * i + 2]) << 8 | p[4 * i + 3];
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // The eighth working word is named k because h is already the state array.
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t t1 = k + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[size_t(i)] + w[i];
        const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // Runs left to right, so a neighbour is read before it is overwritten: e takes the old d
        // plus t1 before d becomes c. Another order would lose a value.
        k = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += k;
}

// The blocks through the SHA instructions (with SSSE3 and SSE4.1 beside them): two rounds an
// instruction on the state kept as ABEF and CDGH, the message schedule four words at a time.
__attribute__((target("sha,ssse3,sse4.1"))) void blocksSha(std::array<uint32_t, 8>& h, const uint8_t* p, size_t count)
{
    // Reverses the four bytes inside a 32-bit lane, turning the big-endian message into native
    // words.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&h[0]));
    __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&h[4]));
    // The names read from the highest lane to the lowest. h[0], that is a, loads into the lowest
    // lane, hence dcba; the round instruction wants the ABEF and CDGH pairing instead.
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (; count > 0; --count, p += 64) {
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        __m128i w[4];
        for (int i = 0; i < 4; ++i)
            w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i)), byteSwap);
        // Sixteen groups of four rounds make the 64. w is a ring of four vectors: in group 4, slot
        // 0 still holds W[0..3] and is replaced by W[16..19].
        for (int group = 0; group < 16; ++group) {
            __m128i words = w[group & 3];
            if (group >= 4) {
                // W[t..t+3] from the four groups before: sigma0 of the oldest, the words seven
                // back, then sigma1 of the newest.
                const __m128i older = w[group & 3];
                __m128i next = _mm_sha256msg1_epu32(older, w[(group + 1) & 3]);
                // Picks the words seven back: in group 4 it joins W[8..11] and W[12..15] and takes
                // W[9..12].
                next = _mm_add_epi32(next, _mm_alignr_epi8(w[(group + 3) & 3], w[(group + 2) & 3], 4));
                words = _mm_sha256msg2_epu32(next, w[(group + 3) & 3]);
                w[group & 3] = words;
            }
            __m128i message = _mm_add_epi32(words, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRound[size_t(4 * group)])));
            // Two rounds give a new ABEF, while the old ABEF becomes the new CDGH. So the result
            // goes into the other variable, and after the second call both names fit again.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
            // The instruction reads the two low words, so the upper two move down for the second
            // pair of rounds.
            message = _mm_shuffle_epi32(message, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&h[0]), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&h[4]), _mm_alignr_epi8(dchg, feba, 8));
}

bool hasShaInstructions()
{
    // Queried once; initialising a function-local static is thread-safe, so concurrent first calls
    // are fine.
    static const bool has = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
            return false;
        // Leaf 7 reports SHA in bit 29 of EBX. It is saved here because the next query overwrites
        // b.
        const bool sha = b & (1u << 29);
        __get_cpuid(1, &a, &b, &c, &d);
        return sha && (c & bit_SSSE3) && (c & bit_SSE4_1);
    }();
    return has;
}

std::string digest(const uint8_t* data, size_t size, bool useSha)
{
    std::array<uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto blocks = [&h, useSha](const uint8_t* p, size_t count) {
        if (useSha) {
            blocksSha(h, p, count);
            return;
        }
        for (size_t i = 0; i < count; ++i)
            block(h, p + 64 * i);
    };
    // Rounds down to whole blocks: 200 bytes give 192, leaving a tail of 8.
    size_t whole = size / 64 * 64;
    blocks(data, whole / 64);
    // The tail, the 0x80 mark and the length in bits: one or two last blocks.
    uint8_t last[128] = {};
    const size_t tail = size - whole;
    for (size_t i = 0; i < tail; ++i)
        last[i] = data[whole + i];
    last[tail] = 0x80;
    // The mark and the length need 9 bytes: a tail of 55 just fits one block, a tail of 56 needs
    // two.
    const size_t lastBlocks = tail + 9 <= 64 ? 1 : 2;
    const uint64_t bits = uint64_t(size) * 8;
    // The length is stored big-endian in the final eight bytes; the gap after the mark stays zero
    // from the initialiser.
    for (int i = 0; i < 8; ++i)
        last[lastBlocks * 64 - 1 - size_t(i)] = uint8_t(bits >> (8 * i));
    blocks(last, lastBlocks);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (uint32_t v : h)
        for (int s = 28; s >= 0; s -= 4)
            out += hex[(v >> s) & 15];
    return out;
}

} // namespace

std::string sha256Hex(const uint8_t* data, size_t size)
{
    return digest(data, size, hasShaInstructions());
}

std::string sha256HexPortable(const uint8_t* data, size_t size)
{
    return digest(data, size, false);
}

} // namespace facenet
