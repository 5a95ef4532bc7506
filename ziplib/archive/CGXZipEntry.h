// One entry of a zip archive: its header values, its name and its data, with the
// writing of its two headers and the compression, decompression and check of its data.
//
// The entry checksum written is the archive format's own: a CRC-32 whose register starts
// at 0 rather than at 0xFFFFFFFF (crc32 continued from 0xFFFFFFFF), so "abc" gives
// 0x359A672F where the usual zip CRC-32 gives 0x352441C2. The premium material
// downloads are made with it, so it stays. Reading accepts either, so that archives made
// by zip, Python and the like unpack too, and reads stored (method 0) entries as well as
// deflated ones. Reading also takes the sizes and offsets that zip64 extra fields carry for
// header values of all ones; writing never needs them (the writer stays within 32 bits).
#pragma once

#include "ziplib/support/UMemory.h"
#include "ziplib/support/UStringBuilder.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace ziplib {

class CGXZipEntry {
public:
    static constexpr std::uint32_t kLocalSignature = 0x04034B50;
    static constexpr std::uint32_t kCentralSignature = 0x02014B50;
    static constexpr std::size_t kLocalHeaderSize = 30;
    static constexpr std::size_t kCentralHeaderSize = 46;

    CGXZipEntry() = default;
    ~CGXZipEntry() = default;
    CGXZipEntry(const CGXZipEntry&) = delete;
    CGXZipEntry& operator=(const CGXZipEntry&) = delete;

    static std::uint32_t EntryChecksum(const std::uint8_t* bytes, std::size_t length);
    static constexpr std::uint16_t kStored = 0;
    static constexpr std::uint16_t kDeflated = 8;

    void SetFileName(const char* prefix, const char* name);
    // which 0: the uncompressed bytes (viewed, not copied). which 1: the local header at
    // `bytes`, with `length` bytes of the archive available from there; the compressed
    // data becomes a view of the bytes after it. Answers 0, or -2 when a local header is
    // missing or reaches past the end (the entry then has no compressed data).
    int SetData(const void* bytes, std::size_t length, int which);
    int SetData(UMemory& buffer, int which);
    void GetData(UMemory** out, int which) const;

    // `record` holds `available` bytes; answers 0, -2 (no directory signature or too
    // short) or -3.
    int LoadCentralDirectoryHeader(const std::uint8_t* record, std::size_t available);
    int CreateLocalEntryHeader(UMemory* buffer) const;
    int CreateCentralDirectoryHeader(UMemory* buffer) const;

    int Compress();
    // Takes the bytes of the entry's data as they come, in pieces; false stops it.
    using Sink = std::function<bool(const std::uint8_t* bytes, std::size_t length)>;
    // What was wrong with an entry's data (-2 from UncompressTo).
    enum class Flaw { None, Damaged, Longer, Shorter, Checksum };
    // Inflates (or, for a stored entry, copies) the data piece by piece into `sink`, never more
    // than the size the entry declares, and checks the whole against that size and the
    // checksum (the format's or the usual CRC-32). 0; -2 and the flaw (data that runs past the
    // declared size stops there: the piece past it is not handed over); -3 no memory; -4 the
    // sink stopped it.
    int UncompressTo(const Sink& sink, Flaw* flaw) const;

    std::uint16_t method() const { return m_method; }
    // The general purpose flags of the directory record (bit 0: encrypted).
    std::uint16_t flags() const { return m_flags; }
    bool isEncrypted() const { return (m_flags & 0x0001) != 0; }
    std::uint32_t checksum() const { return m_checksum; }
    std::uint64_t compressedSize() const { return m_compressedSize; }
    std::uint64_t uncompressedSize() const { return m_uncompressedSize; }
    std::uint64_t localHeaderOffset() const { return m_localHeaderOffset; }
    void setLocalHeaderOffset(std::uint64_t offset) { m_localHeaderOffset = offset; }
    // Whether SetData with which 1 found the entry's local header and data.
    bool hasCompressedData() const { return m_compressed != nullptr && m_localHeaderSpan != 0; }
    // After SetData with which 1: the bytes of the local header, name and extra field that
    // come before the compressed data.
    std::size_t localHeaderSpan() const { return m_localHeaderSpan; }
    const UStringBuilder& name() const { return m_name; }
    // Folder entries end in "/" and have checksum 0.
    bool isFolderEntry() const { return m_checksum == 0 && m_name.HasSuffix("/"); }
    void releaseData();

private:
    std::uint16_t m_method = 0;
    std::uint16_t m_flags = 0;
    std::uint32_t m_checksum = 0;
    std::uint64_t m_compressedSize = 0;
    std::uint64_t m_uncompressedSize = 0;
    std::uint64_t m_localHeaderOffset = 0;
    std::size_t m_localHeaderSpan = 0;
    UStringBuilder m_name;
    std::unique_ptr<UMemory> m_compressed;
    std::unique_ptr<UMemory> m_uncompressed;
};

} // namespace ziplib
