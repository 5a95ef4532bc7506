/*
 * Holds a raster of 8-bit samples, either borrowed from the caller or read from a BMP file, and
 * can write it back out as BMP. Both constructors validate their input and then store it through
 * setRaster. The sign of the stride records the row order, and row() is the one place that
 * interprets it, so write() works for either layout. Pixels loaded from a file belong to the
 * bitmap; borrowed ones must outlive it.
 */
#include "facedetect/image/KTR_CBitmap.h"

#include "facedetect/base/Assert.h"
#include "facedetect/base/Exceptions.h"
#include "facedetect/base/PrivateFile.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace Rastelle {

namespace {

// The 14-byte file header plus the 40-byte information header; a grey picture adds 256 palette
// entries of 4 bytes.
constexpr std::int64_t kHeaderBytes = 54;
constexpr std::int64_t kPaletteBytes = 1024;
// A debug picture larger than this is taken for a corrupt header.
constexpr std::int64_t kMaxPixelBytes = std::int64_t(1) << 30;

// Assembles the value byte by byte, so neither host byte order nor alignment matters. The casts
// keep the shift by 24 out of signed arithmetic.
std::uint32_t le32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t le16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

void put16(std::vector<unsigned char>& out, std::uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

// Low half first, which together with put16 gives little-endian order.
void put32(std::vector<unsigned char>& out, std::uint32_t v)
{
    put16(out, v);
    put16(out, v >> 16);
}

[[noreturn]] void streamFailure(int line)
{
    throw KTR_CStreamException("no file", line);
}

} // namespace

// Rounds a row up to a multiple of 4 bytes: 5 pixels of 3 channels take 15 bytes and are padded to
// 16. The 64-bit arithmetic leaves room for widths near 2^31.
std::int64_t KTR_paddedRowBytes(std::int64_t width, std::int64_t channels)
{
    return (width * channels + 3) / 4 * 4;
}

KTR_CBitmap::KTR_CBitmap(std::int32_t channels, std::int32_t width, std::int32_t height, std::int32_t stride,
                         unsigned char* data)
{
    KTR_CHECK(channels >= 1);
    KTR_CHECK(width >= 1);
    KTR_CHECK(height >= 1);
    // A row must hold all of its pixels, not only one byte per pixel.
    KTR_CHECK(std::llabs(stride) >= std::int64_t(width) * channels);
    KTR_CHECK(data != nullptr);
    // Only the pointer is stored; the samples are not copied.
    setRaster(channels, width, height, stride, data);
}

KTR_CBitmap::KTR_CBitmap(const char* path)
{
    KTR_CHECK(path != nullptr);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        streamFailure(__LINE__);
    in.seekg(0, std::ios::end);
    const std::int64_t fileLength = static_cast<std::int64_t>(in.tellg());
    in.seekg(0, std::ios::beg);

    unsigned char magic[2];
    // The letters 'B' (0x42) and 'M' (0x4D), read low byte first.
    if (!in.read(reinterpret_cast<char*>(magic), 2) || le16(magic) != 0x4D42)
        streamFailure(__LINE__);
    unsigned char h[52];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h))
        streamFailure(__LINE__);
    // Offsets below are those of the file minus the 2 bytes already read.
    const std::int64_t pixelOffset = le32(h + 8);
    const std::int64_t width = static_cast<std::int32_t>(le32(h + 16));
    // A negative height marks a top-down file. Widening to 64 bits first lets even -2^31 be
    // negated without overflow.
    const std::int64_t rawHeight = static_cast<std::int32_t>(le32(h + 20));
    const int bits = le16(h + 26);
    const std::uint32_t compression = le32(h + 28);

    // Only the bit depth decides the channel count. The palette of an 8-bit file is not read, so
    // its pixel bytes are taken as grey values unchanged.
    int channels = 0;
    if (bits == 24)
        channels = 3;
    else if (bits == 8)
        channels = 1;
    else
        KTR_unexpectedExecution_s("no file", __LINE__, "");

    // Sizes come from the file: checked before anything is allocated or skipped.
    const std::int64_t height = rawHeight < 0 ? -rawHeight : rawHeight;
    // Only uncompressed data is accepted, and a pixel offset below 54 would point into the
    // headers.
    if (compression != 0 || width < 1 || height < 1 || pixelOffset < kHeaderBytes)
        streamFailure(__LINE__);
    const std::int64_t rowBytes = KTR_paddedRowBytes(width, channels);
    // Divided rather than multiplied: width and height may each be near 2^31.
    if (rowBytes > kMaxPixelBytes || height > kMaxPixelBytes / rowBytes)
        streamFailure(__LINE__);
    // At most 2^30 after the check above, so the row size also fits the 32-bit stride below.
    const std::int64_t pixelBytes = rowBytes * height;
    // Tested before the allocation, so a short file cannot claim a large buffer. Extra bytes after
    // the pixels are accepted.
    if (pixelOffset + pixelBytes > fileLength)
        streamFailure(__LINE__);

    // The holder frees the buffer if the read below fails and throws.
    auto pixels = std::make_unique<unsigned char[]>(static_cast<std::size_t>(pixelBytes));
    // Seeking from the start of the file skips a palette or a longer header, whatever its length.
    in.seekg(pixelOffset, std::ios::beg);
    if (!in.read(reinterpret_cast<char*>(pixels.get()), pixelBytes))
        streamFailure(__LINE__);
    if (rawHeight < 0) {
        // A top-down file: turned into the bottom-up layout every raster here uses.
        std::vector<unsigned char> tmp(static_cast<std::size_t>(rowBytes));
        // Swaps rows from the outside in; with 5 rows, 0 and 4 then 1 and 3 change places and row
        // 2 stays.
        for (std::int64_t y = 0; y < height / 2; ++y) {
            unsigned char* a = pixels.get() + y * rowBytes;
            unsigned char* b = pixels.get() + (height - 1 - y) * rowBytes;
            std::memcpy(tmp.data(), a, rowBytes);
            std::memcpy(a, b, rowBytes);
            std::memcpy(b, tmp.data(), rowBytes);
        }
    }
    // The negative stride says that the buffer starts with the bottom row. setRaster only assigns,
    // so nothing can throw between the release and the ownership flag.
    setRaster(channels, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
              -static_cast<std::int32_t>(rowBytes), pixels.release());
    m_ownsData = true;
}

KTR_CBitmap::~KTR_CBitmap()
{
    if (m_ownsData)
        delete[] m_data;
    m_data = nullptr;
}

// Checks nothing; both constructors validate the values before calling it.
void KTR_CBitmap::setRaster(std::int32_t channels, std::int32_t width, std::int32_t height, std::int32_t stride,
                            unsigned char* data)
{
    m_channels = channels;
    m_width = width;
    m_height = height;
    m_stride = stride;
    m_data = data;
}

// Row 0 is the top row in either layout. With height 4 and stride -16, row 0 starts at byte 48 and
// row 3 at byte 0. The index is not checked, so callers must keep it within 0 to height - 1.
const unsigned char* KTR_CBitmap::row(std::int32_t y) const
{
    if (m_stride < 0)
        return m_data + std::int64_t(m_height - 1 - y) * -std::int64_t(m_stride);
    return m_data + std::int64_t(y) * m_stride;
}

void KTR_CBitmap::write(const char* path) const
{
    KTR_CHECK(path != nullptr);
    if (m_channels != 1 && m_channels != 3)
        KTR_unexpectedExecution_s("no file", __LINE__, "");
    // Rows are written padded to 4 bytes, bottom row first, whatever the memory layout.
    const std::int64_t rowBytes = KTR_paddedRowBytes(m_width, m_channels);
    const bool grey = m_channels == 1;
    const std::int64_t offset = grey ? kHeaderBytes + kPaletteBytes : kHeaderBytes;
    const std::int64_t imageBytes = grey ? std::int64_t(m_height) * m_width
                                         : std::int64_t(m_height) * 24 * m_width / 8;

    std::vector<unsigned char> header;
    header.push_back('B');
    header.push_back('M');
    put32(header, static_cast<std::uint32_t>(rowBytes * m_height + offset));
    put16(header, 0);
    put16(header, 0);
    put32(header, static_cast<std::uint32_t>(offset));
    put32(header, 40);
    put32(header, static_cast<std::uint32_t>(m_width));
    // A positive height declares the bottom-up order in which the rows are written below.
    put32(header, static_cast<std::uint32_t>(m_height));
    put16(header, 1);
    put16(header, grey ? 8 : 24);
    put32(header, 0);
    put32(header, static_cast<std::uint32_t>(imageBytes));
    put32(header, 0);
    put32(header, 0);
    put32(header, 0);
    put32(header, 0);
    if (grey) {
        // 65793 is 0x010101, so entry 128 becomes 0x808080: equal blue, green and red with a zero
        // fourth byte.
        for (std::uint32_t i = 0; i < 256; ++i)
            put32(header, i * 65793u);
    }

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(KTR_openPrivateFile(path, false), &std::fclose);
    if (!f)
        throw KTR_CStreamException("no file", __LINE__);
    bool ok = std::fwrite(header.data(), 1, header.size(), f.get()) == header.size();
    // Starts zeroed, and only the used bytes are overwritten, so the padding goes out as zeros.
    std::vector<unsigned char> line(static_cast<std::size_t>(rowBytes), 0);
    const std::size_t used = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_channels);
    for (std::int32_t y = m_height - 1; ok && y >= 0; --y) {
        std::memcpy(line.data(), row(y), used);
        ok = std::fwrite(line.data(), 1, line.size(), f.get()) == line.size();
    }
    // Flushing here brings out write errors still hidden in the buffer; the holder closes the file
    // later without looking at the result.
    if (std::fflush(f.get()) != 0 || !ok)
        throw KTR_CStreamException("no file", __LINE__);
}

} // namespace Rastelle
