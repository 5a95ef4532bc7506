// Caps that stop a decompression bomb while unpacking: the total bytes all entries may
// produce, and how far one entry may expand beyond its compressed size. Each entry's
// output is held in memory while it is checked, so these also bound memory use.
#pragma once

#include <cstdint>

namespace ziplib {

struct GXZipLimits {
    // All entries of one archive together.
    std::uint64_t maxTotalOutput = std::uint64_t(1) << 30; // 1 GiB
    // Output bytes per compressed byte of one entry; deflate itself tops out near 1032.
    std::uint64_t maxExpansionRatio = 200;
    // Entries up to this size are never refused for their ratio (small, very regular
    // files such as blank images compress far better than 200:1).
    std::uint64_t ratioFreeOutput = std::uint64_t(4) << 20; // 4 MiB
};

} // namespace ziplib
