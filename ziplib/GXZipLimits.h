// Caps that stop a decompression bomb while unpacking: the total bytes all entries may
// produce, how far one entry may expand beyond its compressed size, and how many and how
// deep the folders may be. The sizes the entries declare are held to the caps before anything
// is written, and each entry's data to its declared size as it is written, piece by piece.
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
    // Folders one extraction may create, and the components one entry name may have: a
    // small archive must not be able to build an endless tree.
    std::uint64_t maxFolders = 10000;
    std::uint64_t maxNameDepth = 64;
};

} // namespace ziplib
