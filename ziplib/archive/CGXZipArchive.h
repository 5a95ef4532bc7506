// One zip archive: its entries, and the four jobs run on it (collect a folder's
// entries, write an archive file, parse archive bytes, extract them into a folder).
// The library writes a small subset of the zip format (no zip64, no data descriptors,
// no timestamps). It reads archives of that shape and of the shapes other programs write:
// zip64 end records and extra fields, data descriptors, stored entries. What it does not read
// (encryption, other compression methods, archives split over several files) it refuses with
// that reason before anything is written.
//
// Extraction treats the archive as hostile: names that are absolute or contain ".."
// end the job, entries whose data overlap are refused, no path is followed through a
// symbolic link, nothing existing is ever overwritten, the caps of GXZipLimits stop
// decompression bombs (from the declared sizes, before anything is written; an entry that
// inflates past its declared size stops there) and endless folder trees, entries stream to
// disk in small pieces, and a job that stops removes what it made. Each file is written under a
// temporary name and given its own only once it is whole, so a job that is killed never leaves
// a cut-short file that a later job would take for done.
#pragma once

#include "ziplib/GXZipLimits.h"
#include "ziplib/archive/CGXZipEntry.h"
#include "ziplib/support/UMemory.h"
#include "ziplib/support/UStringBuilder.h"

#include <memory>
#include <string>
#include <vector>

namespace ziplib {

class CGXZipArchive {
public:
    static constexpr std::uint32_t kEndSignature = 0x06054B50;
    static constexpr std::size_t kEndRecordSize = 22;
    static constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;
    static constexpr std::size_t kZip64LocatorSize = 20;
    static constexpr std::uint32_t kZip64EndSignature = 0x06064B50;
    static constexpr std::size_t kZip64EndRecordSize = 56;

    explicit CGXZipArchive(const GXZipLimits& limits = GXZipLimits());
    ~CGXZipArchive();
    CGXZipArchive(const CGXZipArchive&) = delete;
    CGXZipArchive& operator=(const CGXZipArchive&) = delete;

    int EnumFileEntries(const char* folder, bool ignoreHidden);
    int ZipToFile(const char* path);
    int LoadZipFile(const char* path);
    int LoadZipData(const void* bytes, std::size_t length);
    int UnzipToFiles(const char* folder);
    int CloseZipFile();
    int CreateEndCentralDirectory(UMemory* buffer, std::uint32_t directoryStart, std::uint32_t directoryEnd) const;
    static bool IsPathExist(const char* path);

    const std::vector<std::unique_ptr<CGXZipEntry>>& entries() const { return m_entries; }
    // Why the last job failed, in words; empty after success.
    const std::string& lastError() const { return m_lastError; }

private:
    int failWith(int code, std::string message);

    std::vector<std::unique_ptr<CGXZipEntry>> m_entries;
    UStringBuilder m_baseFolder;
    std::unique_ptr<UMemory> m_archiveBytes;
    GXZipLimits m_limits;
    std::string m_lastError;
};

} // namespace ziplib
