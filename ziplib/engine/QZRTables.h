// RFC 1951 tables built at compile time from the RFC's rules, for the encoder's and the
// decoder's own tables. Nothing here is typed by hand.
#pragma once

#include <array>
#include <cstdint>

namespace ziplib::tables {

// Extra bits of length code index 0..28 (symbols 257..285), RFC 1951 3.2.5.
constexpr unsigned lengthExtra(int index)
{
    return index < 8 || index == 28 ? 0u : static_cast<unsigned>((index - 4) / 4);
}

// Base length of length code index 0..28.
constexpr unsigned lengthBase(int index)
{
    if (index == 28)
        return 258;
    unsigned base = 3;
    for (int i = 0; i < index; ++i)
        base += 1u << lengthExtra(i);
    return base;
}

// Extra bits of distance code 0..29.
constexpr unsigned distanceExtra(int code)
{
    return code < 4 ? 0u : static_cast<unsigned>(code / 2 - 1);
}

constexpr unsigned distanceBase(int code)
{
    unsigned base = 1;
    for (int i = 0; i < code; ++i)
        base += 1u << distanceExtra(i);
    return base;
}

// Code lengths of the fixed literal/length code (RFC 1951 3.2.6).
constexpr std::array<std::uint8_t, 288> fixedLiteralLengths()
{
    std::array<std::uint8_t, 288> t{};
    for (int n = 0; n < 288; ++n)
        t[n] = n < 144 ? 8 : n < 256 ? 9 : n < 280 ? 7 : 8;
    return t;
}

constexpr unsigned reverseBits(unsigned code, int len)
{
    unsigned r = 0;
    for (int i = 0; i < len; ++i) {
        r = (r << 1) | (code & 1);
        code >>= 1;
    }
    return r;
}

// Canonical codes of RFC 1951 3.2.2 for the given lengths, stored bit-reversed.
template <std::size_t N>
constexpr std::array<std::uint16_t, N> reversedCanonicalCodes(const std::array<std::uint8_t, N>& lens)
{
    std::array<unsigned, 16> count{};
    for (auto l : lens)
        ++count[l];
    count[0] = 0;
    std::array<unsigned, 16> next{};
    unsigned code = 0;
    for (int bits = 1; bits <= 15; ++bits) {
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    std::array<std::uint16_t, N> out{};
    for (std::size_t n = 0; n < N; ++n)
        if (lens[n])
            out[n] = static_cast<std::uint16_t>(reverseBits(next[lens[n]]++, lens[n]));
    return out;
}

} // namespace ziplib::tables
