// The maker-movie test: walks the box structure of a QuickTime ("mov") or MPEG-4 ("mp4") file
// looking for the maker's identification box "KSCV" and its tag ("RalvoAVC", "RalvoMP4").
// Each form answers true only for a maker movie; every reading error answers false. Sizes are
// 64-bit and a walk always moves forward, so no file makes it read outside itself or loop.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>

// The 16-byte extended type of the MPEG-4 "uuid" box that holds the maker's data.
inline constexpr std::array<uint8_t, 16> kRalvoMP4BoxIdentifier = {
    0xC7, 0xAB, 0x5A, 0x3E, 0x0F, 0x1D, 0x4B, 0x6E, 0x9A, 0x4C, 0x52, 0x61, 0x6C, 0x76, 0x6F, 0x31,
};

// H.264 in QuickTime: moov > udta > KSCV "RalvoAVC".
bool IsRalvoH264Movie(const char* path);
bool IsRalvoH264Movie(const std::filesystem::path& file);
bool IsRalvoH264Movie(const QString& path);
// MPEG-4: moov > the first uuid (the maker's identifier) > KSCV "RalvoMP4".
bool IsRalvoMP4Movie(const char* path);
bool IsRalvoMP4Movie(const std::filesystem::path& file);
bool IsRalvoMP4Movie(const QString& path);
