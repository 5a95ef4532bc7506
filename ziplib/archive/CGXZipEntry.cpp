/*
 * Turns one zip entry into header records and deflated data, and back. For writing, SetFileName
 * and SetData with which 0 come first, then Compress, then the two header writers, which take the
 * method, sizes, checksum and offset from the fields the earlier calls filled. For reading,
 * LoadCentralDirectoryHeader fills those same fields from the directory, SetData with which 1
 * finds the data behind the local header, and UncompressTo streams it into a sink and checks it.
 * The bytes given to SetData have to stay alive as long as the entry uses them.
 */
#include "ziplib/archive/CGXZipEntry.h"

#include "ziplib/engine/QZRCommon.h"
#include "ziplib/engine/QZRzipDeflate.h"
#include "ziplib/engine/unQZRzipInflate.h"
#include "ziplib/support/UByteOrder.h"

#include <cstring>

namespace ziplib {

namespace {

constexpr std::size_t kPiece = 16384;
constexpr std::uint32_t kAllOnes32 = 0xFFFFFFFFu;
constexpr std::uint16_t kZip64ExtraTag = 0x0001;

// The zip64 extra field among `length` bytes of extra fields: the 64-bit values it holds for
// the header values that were all ones, in their fixed order (uncompressed size, compressed
// size, local header offset). False when the field is missing or too short for them.
bool readZip64Extra(const std::uint8_t* extra, std::size_t length, std::uint64_t* uncompressed,
                    std::uint64_t* compressed, std::uint64_t* offset)
{
    // A null pointer marks a header value that was not all ones, and the field has no slot for it.
    // With only the compressed size and the offset wanted, need is 16: the first 8 bytes are the
    // compressed size, the next 8 the offset.
    std::uint64_t* wanted[] = {uncompressed, compressed, offset};
    std::size_t need = 0;
    for (const auto* w : wanted)
        need += w ? 8 : 0;
    for (std::size_t at = 0; at + 4 <= length;) {
        const unsigned tag = get16(extra + at);
        const std::size_t size = get16(extra + at + 2);
        // at + 4 is at most length here, so the subtraction cannot wrap.
        if (size > length - at - 4)
            return false;
        if (tag == kZip64ExtraTag) {
            // Checked before the first write, so a false answer leaves the outputs as they were.
            if (size < need)
                return false;
            const std::uint8_t* value = extra + at + 4;
            for (auto* w : wanted) {
                if (w) {
                    *w = get64(value);
                    value += 8;
                }
            }
            return true;
        }
        at += 4 + size;
    }
    return false;
}

// Appends a fixed header and its name as one unit. On -3 the buffer's length is put back, so no
// half-written record stays behind.
int appendRecord(UMemory* buffer, const std::uint8_t* record, std::size_t size, const UStringBuilder& name)
{
    if (!buffer)
        return -2;
    const std::size_t before = buffer->Length();
    if (buffer->Append(record, size) == 0) {
        buffer->SetLength(before);
        return -3;
    }
    // An empty name skips Append, because an answer of 0 counts as failure here.
    if (name.Length() > 0 && buffer->Append(name.c_str(), static_cast<unsigned long>(name.Length())) == 0) {
        buffer->SetLength(before);
        buffer->Seek(static_cast<long>(before), 1);
        return -3;
    }
    return 0;
}

} // namespace

// With the register starting at 0, leading zero bytes leave no trace: one zero byte and a thousand
// of them both give 0xFFFFFFFF. The size check in UncompressTo catches what this checksum cannot
// tell apart.
std::uint32_t CGXZipEntry::EntryChecksum(const std::uint8_t* bytes, std::size_t length)
{
    // crc32 of no bytes continued from 0xFFFFFFFF would be 0xFFFFFFFF; the format says 0.
    if (length == 0)
        return 0;
    return crc32(0xFFFFFFFFu, bytes, length);
}

// A null or empty prefix gets no directory code, so the name then stands alone.
void CGXZipEntry::SetFileName(const char* prefix, const char* name)
{
    m_name.CopyString(prefix ? prefix : "", -1);
    if (m_name.Length() > 0)
        m_name.AppendLastDirectoryCode();
    m_name.AppendString(name);
}

int CGXZipEntry::SetData(const void* bytes, std::size_t length, int which)
{
    if (which == 0) {
        m_uncompressed = std::make_unique<UConstMemory>(bytes, length);
        if (m_uncompressedSize < length)
            m_uncompressedSize = length;
        if (!m_compressed)
            m_compressed = std::make_unique<UMemory>();
        // The checksum is taken now but Compress reads the same bytes later, so they must not
        // change in between.
        m_checksum = EntryChecksum(static_cast<const std::uint8_t*>(bytes), bytes ? length : 0);
        return 0;
    }
    if (which != 1)
        return -2;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    if (!p || length < kLocalHeaderSize || get32(p) != kLocalSignature)
        return -2;
    // The local header's own lengths count here, as its extra fields may differ from the
    // directory's. A name of 8 bytes and 20 bytes of extra fields put the data at 30 + 8 + 20 =
    // 58.
    const std::size_t nameLength = get16(p + 26);
    const std::size_t extraLength = get16(p + 28);
    const std::size_t dataOffset = kLocalHeaderSize + nameLength + extraLength;
    if (dataOffset > length)
        return -2;
    // Local headers of archives written with data descriptors carry zero sizes; the
    // larger of the two values is the one to use. A zip64 local header carries all ones and
    // both sizes in its extra field; without that field its value says nothing.
    std::uint64_t localSize = get32(p + 18);
    if (localSize == kAllOnes32) {
        std::uint64_t uncompressed = 0;
        std::uint64_t compressed = 0;
        // The uncompressed size comes first in the extra field, so it must be asked for when it is
        // all ones too; otherwise its 8 bytes would be read as the compressed size.
        const bool both = get32(p + 22) == kAllOnes32;
        if (!readZip64Extra(p + kLocalHeaderSize + nameLength, extraLength, both ? &uncompressed : nullptr, &compressed,
                            nullptr))
            compressed = 0;
        localSize = compressed;
    }
    // A local size of 0 and a directory size of 500 give 500, so LoadCentralDirectoryHeader has to
    // run before this for archives with data descriptors.
    const std::uint64_t size = localSize > m_compressedSize ? localSize : m_compressedSize;
    // dataOffset is known to be within length, so this cannot wrap; dataOffset + size could, with
    // a 64-bit size from the file.
    if (size > length - dataOffset)
        return -2;
    m_compressedSize = size;
    // At least 30 after success, which lets hasCompressedData tell a found local header from the
    // empty buffer that which 0 creates.
    m_localHeaderSpan = dataOffset;
    m_compressed = std::make_unique<UConstMemory>(p + dataOffset, static_cast<std::size_t>(size));
    if (!m_uncompressed)
        m_uncompressed = std::make_unique<UMemory>();
    return 0;
}

int CGXZipEntry::SetData(UMemory& buffer, int which)
{
    return SetData(buffer.Start(), buffer.Length(), which);
}

// The entry keeps ownership. The pointer can be null, and it goes stale once SetData or
// releaseData replaces the buffer.
void CGXZipEntry::GetData(UMemory** out, int which) const
{
    if (out)
        *out = which == 0 ? m_uncompressed.get() : m_compressed.get();
}

int CGXZipEntry::LoadCentralDirectoryHeader(const std::uint8_t* record, std::size_t available)
{
    if (!record || available < kCentralHeaderSize || get32(record) != kCentralSignature)
        return -2;
    const std::size_t nameLength = get16(record + 28);
    const std::size_t extraLength = get16(record + 30);
    // Each subtraction relies on the test before it: available is at least 46, and the extra
    // length is compared only once the name is known to fit.
    if (nameLength > available - kCentralHeaderSize || extraLength > available - kCentralHeaderSize - nameLength)
        return -2;
    m_flags = get16(record + 8);
    m_method = get16(record + 10);
    m_checksum = get32(record + 16);
    m_compressedSize = get32(record + 20);
    m_uncompressedSize = get32(record + 24);
    m_localHeaderOffset = get32(record + 42);
    const char* name = reinterpret_cast<const char*>(record + kCentralHeaderSize);
    // The name ends at its length or at a zero byte, whichever comes first.
    if (m_name.CopyString(name, static_cast<long>(nameLength)) < 0)
        return -3;
    if (nameLength == 0)
        m_name.CopyString("", -1);
    // Values of all ones stand for the 64-bit ones of the zip64 extra field; without that
    // field they are taken as they stand (and the caps or the bounds of the archive judge them).
    const bool bigUncompressed = m_uncompressedSize == kAllOnes32;
    const bool bigCompressed = m_compressedSize == kAllOnes32;
    const bool bigOffset = m_localHeaderOffset == kAllOnes32;
    if (bigUncompressed || bigCompressed || bigOffset) {
        // Starting from the header's values lets all three be written back together; those that
        // were not all ones pass through unchanged.
        std::uint64_t uncompressed = m_uncompressedSize;
        std::uint64_t compressed = m_compressedSize;
        std::uint64_t offset = m_localHeaderOffset;
        if (readZip64Extra(record + kCentralHeaderSize + nameLength, extraLength, bigUncompressed ? &uncompressed : nullptr,
                           bigCompressed ? &compressed : nullptr, bigOffset ? &offset : nullptr)) {
            m_uncompressedSize = uncompressed;
            m_compressedSize = compressed;
            m_localHeaderOffset = offset;
        }
    }
    return 0;
}

// Sizes and checksum stand in front of the data, so SetData and Compress must be done before this
// is called. Time, date and extra length stay 0 from the zeroed array.
int CGXZipEntry::CreateLocalEntryHeader(UMemory* buffer) const
{
    std::uint8_t h[kLocalHeaderSize] = {};
    put32(h, kLocalSignature);
    put16(h + 4, 20);
    // Bit 11 marks the name as UTF-8. Flags loaded into m_flags are not written back.
    put16(h + 6, 0x0800);
    put16(h + 8, m_method);
    put32(h + 14, m_checksum);
    put32(h + 18, static_cast<std::uint32_t>(m_compressedSize));
    put32(h + 22, static_cast<std::uint32_t>(m_uncompressedSize));
    put16(h + 26, static_cast<unsigned>(m_name.Length()));
    return appendRecord(buffer, h, sizeof h, m_name);
}

// The offset must be set with setLocalHeaderOffset first, or whatever offset the entry already
// holds is recorded.
int CGXZipEntry::CreateCentralDirectoryHeader(UMemory* buffer) const
{
    std::uint8_t h[kCentralHeaderSize] = {};
    put32(h, kCentralSignature);
    put16(h + 4, 20);
    put16(h + 6, 20);
    put16(h + 8, 0x0800);
    put16(h + 10, m_method);
    put32(h + 16, m_checksum);
    put32(h + 20, static_cast<std::uint32_t>(m_compressedSize));
    put32(h + 24, static_cast<std::uint32_t>(m_uncompressedSize));
    put16(h + 28, static_cast<unsigned>(m_name.Length()));
    put32(h + 42, static_cast<std::uint32_t>(m_localHeaderOffset));
    return appendRecord(buffer, h, sizeof h, m_name);
}

// Empty data becomes a stored entry of size 0 without starting the engine. Answers 0, -2 for an
// engine error or a result too long for the headers, and -3 when the output cannot grow.
int CGXZipEntry::Compress()
{
    const std::uint8_t* data = m_uncompressed ? m_uncompressed->Start() : nullptr;
    const std::size_t length = m_uncompressed ? m_uncompressed->Length() : 0;
    if (!m_compressed)
        m_compressed = std::make_unique<UMemory>();
    m_compressed->Clear();
    if (length == 0) {
        m_method = kStored;
        m_compressedSize = 0;
        return 0;
    }

    // Drops partial output, so that the method and compressed size agree with the emptied buffer.
    auto fail = [this](int code) {
        m_method = kStored;
        m_compressedSize = 0;
        m_compressed->Clear();
        return code;
    };

    QZRStream z{};
    // Window bits of -15 ask for raw deflate without the zlib header and trailer, which is what
    // zip method 8 holds.
    if (QZRzipInit2_(&z, -1, 8, -15, 8, 0, 258, QZR_VERSION, kQZRStreamSize) != QZR_OK)
        return fail(-2);
    m_compressed->Alloc(length / 2 + 1024); // a hint; appending grows it as needed
    std::uint8_t scratch[kPiece];
    const std::uint8_t* in = data;
    std::size_t left = length;
    z.next_out = scratch;
    z.avail_out = kPiece;
    int result = 0;
    for (;;) {
        // 20000 bytes go in as 16384 and then 3616. Taking the second piece brings left to 0, so
        // that same call already asks the engine to finish.
        if (z.avail_in == 0 && left > 0) {
            const std::size_t piece = left < kPiece ? left : kPiece;
            z.next_in = in;
            z.avail_in = piece;
            in += piece;
            left -= piece;
        }
        const int rc = QZRzip(&z, left == 0 ? QZR_FINISH : QZR_NO_FLUSH);
        if (rc != QZR_OK && rc != QZR_STREAM_END) {
            result = -2;
            break;
        }
        if (z.avail_out == 0 || rc == QZR_STREAM_END) {
            const std::size_t produced = kPiece - z.avail_out;
            // produced can be 0 when the stream ends; Append is then skipped, as its answer of 0
            // would read as no memory.
            if (produced && m_compressed->Append(scratch, produced) == 0) {
                result = -3;
                break;
            }
            z.next_out = scratch;
            z.avail_out = kPiece;
        }
        if (rc == QZR_STREAM_END)
            break;
    }
    // Every way out of the loop passes here, so the engine is ended before a failure is reported.
    QZRzipEnd(&z);
    if (result != 0)
        return fail(result);
    // The size fields of both headers are 32 bits wide.
    if (m_compressed->Length() > 0xFFFFFFFFu)
        return fail(-2);
    m_method = kDeflated;
    m_compressedSize = static_cast<std::uint32_t>(m_compressed->Length());
    return 0;
}

// What the sink receives is provisional until the answer is 0, because size and checksum can only
// be judged after the last piece has gone out.
int CGXZipEntry::UncompressTo(const Sink& sink, Flaw* flaw) const
{
    const auto flawed = [flaw](Flaw what) {
        if (flaw)
            *flaw = what;
        return -2;
    };
    if (flaw)
        *flaw = Flaw::None;
    const std::uint64_t declared = m_uncompressedSize;
    std::uint64_t produced = 0;
    // Both checksums the reader accepts, kept as the pieces pass.
    std::uint32_t format = 0xFFFFFFFFu;
    std::uint32_t usual = 0;
    const auto take = [&](const std::uint8_t* bytes, std::size_t length) -> int {
        if (length == 0)
            return 0;
        // Tested before the sink sees the piece: with 100 bytes declared and 90 passed on, a piece
        // of 20 is refused whole.
        if (produced + length > declared)
            return flawed(Flaw::Longer);
        format = crc32(format, bytes, length);
        usual = crc32(usual, bytes, length);
        produced += length;
        return sink(bytes, length) ? 0 : -4;
    };
    const auto finish = [&]() -> int {
        if (produced != declared)
            return flawed(Flaw::Shorter);
        // With no bytes the register was never used, so 0 is taken, as in EntryChecksum, and not
        // the starting 0xFFFFFFFF.
        const std::uint32_t formatChecksum = produced == 0 ? 0 : format;
        return formatChecksum == m_checksum || usual == m_checksum ? 0 : flawed(Flaw::Checksum);
    };
    // No buffer is needed here; the entry passes only if it declares size 0 and checksum 0.
    if (m_compressedSize == 0)
        return finish();
    if (!m_compressed || m_compressed->Length() < m_compressedSize)
        return flawed(Flaw::Damaged);
    if (m_method == kStored) {
        // In pieces, as the deflated ones: the sink never gets the whole at once.
        const std::uint8_t* at = m_compressed->Start();
        // 40000 stored bytes go out as 16384, 16384 and 7232.
        for (std::size_t left = m_compressedSize; left > 0;) {
            const std::size_t piece = left < kPiece ? left : kPiece;
            if (const int rc = take(at, piece); rc != 0)
                return rc;
            at += piece;
            left -= piece;
        }
        return finish();
    }
    // Every other entry with data is taken as raw deflate; no other method is read.

    QZRStream z{};
    if (unQZRzipInit2_(&z, -15, QZR_VERSION, kQZRStreamSize) != QZR_OK)
        return -3;
    std::uint8_t scratch[kPiece];
    const std::uint8_t* in = m_compressed->Start();
    std::size_t left = m_compressedSize;
    z.next_out = scratch;
    z.avail_out = kPiece;
    int result = 0;
    for (;;) {
        if (z.avail_in == 0 && left > 0) {
            const std::size_t piece = left < kPiece ? left : kPiece;
            z.next_in = in;
            z.avail_in = piece;
            in += piece;
            left -= piece;
        }
        // Called even when left is 0, since the engine may still hold output that did not fit into
        // scratch.
        const int rc = unQZRzip(&z, QZR_NO_FLUSH);
        if (rc != QZR_OK && rc != QZR_STREAM_END) {
            // A data or engine error, or the input ended before the stream.
            result = rc == QZR_MEM_ERROR ? -3 : flawed(Flaw::Damaged);
            break;
        }
        if (z.avail_out == 0 || rc == QZR_STREAM_END) {
            // A flaw (-2) or a stop by the sink (-4) leaves through result, so that the engine is
            // still ended below.
            if ((result = take(scratch, kPiece - z.avail_out)) != 0)
                break;
            z.next_out = scratch;
            z.avail_out = kPiece;
        }
        if (rc == QZR_STREAM_END)
            break;
    }
    unQZRzipEnd(&z);
    return result != 0 ? result : finish();
}

// Name, sizes, checksum and offset remain, so the directory header can still be written
// afterwards, while hasCompressedData turns false.
void CGXZipEntry::releaseData()
{
    m_compressed.reset();
    m_uncompressed.reset();
}

} // namespace ziplib
