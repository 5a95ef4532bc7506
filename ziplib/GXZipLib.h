// The zip library's public face: packs a folder into a zip archive and unpacks an
// archive, from a file or from bytes in memory, into a folder. Each call builds a fresh
// archive object, runs one job on it and discards it; nothing is shared between calls,
// so calls on different threads do not interact.
//
// Results: 0 success; -2 missing or unreadable input, a malformed or unsupported
// archive (entries whose data overlap among them), an entry that fails decompression or
// its checksum, an entry name that leaves the destination folder, or a limit of
// GXZipLimits reached; -3 memory could not be obtained; -4 a file could not be created,
// opened, read or written. An extraction that fails removes what it wrote.
#pragma once

#include "ziplib/GXZipLimits.h"

#include <cstddef>
#include <string>

namespace ziplib {

class GXZipLib {
public:
    GXZipLib() = delete;

    // Packs every file and folder below `folder`; entry names start with the folder's
    // own name. With ignoringHiddenFiles, names beginning with "." are left out.
    static long zipFiles(const std::string& folder, const std::string& toFile);
    static long zipFiles(const std::string& folder, const std::string& toFile, bool ignoringHiddenFiles);

    // Unpacks below `toFiles`; existing paths are left untouched and skipped, and a
    // failure removes the files and folders this call made. `error`, when given, receives
    // the reason of a failure in words.
    static long unzipFile(const std::string& file, const std::string& toFiles);
    static long unzipFile(const std::string& file, const std::string& toFiles, const GXZipLimits& limits,
                          std::string* error = nullptr);
    // The bytes are parsed in place and must stay alive for the call.
    static long unzipData(const void* bytes, std::size_t length, const std::string& toFiles);
    static long unzipData(const void* bytes, std::size_t length, const std::string& toFiles,
                          const GXZipLimits& limits, std::string* error = nullptr);
};

} // namespace ziplib
