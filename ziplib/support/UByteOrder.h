// The archive's numbers: 16-, 32- and (zip64) 64-bit fields stored least significant byte first, read
// from and written into record buffers that the caller has sized.
#pragma once

#include <cstdint>

namespace ziplib {

inline std::uint16_t get16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t get32(const std::uint8_t* p)
{
    return p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

inline std::uint64_t get64(const std::uint8_t* p)
{
    return get32(p) | (std::uint64_t(get32(p + 4)) << 32);
}

inline void put16(std::uint8_t* p, unsigned v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void put32(std::uint8_t* p, std::uint32_t v)
{
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

} // namespace ziplib
