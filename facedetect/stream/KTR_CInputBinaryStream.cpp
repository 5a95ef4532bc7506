/*
 * Decodes binary values from the standard stream held by the base class. Fixed-size numbers of
 * more than one byte pass through readBytes, and the signed integer readers forward to the
 * unsigned ones of the same width. Each read is followed by checkState, which throws before a
 * partly read value can be returned.
 */
#include "facedetect/stream/KTR_CInputBinaryStream.h"

#include "facedetect/base/Exceptions.h"
#include "facedetect/base/Messages.h"

#include <algorithm>
#include <cstring>

namespace Rastelle {

namespace {

// Builds the value by shifts, so the result does not depend on the byte order of the host: bytes
// 34 12 give 0x1234.
template <class T, std::size_t N>
T littleEndian(const unsigned char (&b)[N])
{
    static_assert(sizeof(T) == N);
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < N; ++i)
        v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
    return static_cast<T>(v);
}

} // namespace

KTR_CInputBinaryStream::KTR_CInputBinaryStream(KTR_CPointerHolder<std::istream>& stream)
    : KTR_CInputStream(stream)
{
}

KTR_CInputBinaryStream::~KTR_CInputBinaryStream() = default;

void KTR_CInputBinaryStream::checkState()
{
    // The end is tested first because a short read sets both the eof and the fail bit; the other
    // order would report it as a general stream error.
    if (source().eof())
        throw KTR_CEndOfFileException("no file", __LINE__, KTR_NMessages::kEndOfFile);
    if (source().fail())
        throw KTR_CStreamException("no file", __LINE__, KTR_NMessages::kBinaryStreamError);
}

template <std::size_t N>
void KTR_CInputBinaryStream::readBytes(unsigned char (&bytes)[N])
{
    std::memset(bytes, 0, N);
    source().read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(N));
    checkState();
}

bool KTR_CInputBinaryStream::readBool()
{
    // A flag takes four bytes, and any value but 0 and 1 is refused.
    unsigned char b[4];
    readBytes(b);
    const std::uint32_t v = littleEndian<std::uint32_t>(b);
    if (v > 1)
        throw KTR_CStreamFormatException("no file", __LINE__, KTR_NMessages::kValueNotRead);
    return v == 1;
}

std::int8_t KTR_CInputBinaryStream::readChar()
{
    return static_cast<std::int8_t>(readUnsignedChar());
}

std::int16_t KTR_CInputBinaryStream::readShort()
{
    return static_cast<std::int16_t>(readUnsignedShort());
}

std::int32_t KTR_CInputBinaryStream::readInt()
{
    return static_cast<std::int32_t>(readUnsignedInt());
}

std::uint8_t KTR_CInputBinaryStream::readUnsignedChar()
{
    const int c = source().get();
    checkState();
    return static_cast<std::uint8_t>(c);
}

std::uint16_t KTR_CInputBinaryStream::readUnsignedShort()
{
    unsigned char b[2];
    readBytes(b);
    return littleEndian<std::uint16_t>(b);
}

std::uint32_t KTR_CInputBinaryStream::readUnsignedInt()
{
    unsigned char b[4];
    readBytes(b);
    return littleEndian<std::uint32_t>(b);
}

std::int8_t KTR_CInputBinaryStream::readSignedChar()
{
    return readChar();
}

std::int16_t KTR_CInputBinaryStream::readSignedShort()
{
    return readShort();
}

std::int32_t KTR_CInputBinaryStream::readSignedInt()
{
    return readInt();
}

float KTR_CInputBinaryStream::readFloat()
{
    unsigned char b[4];
    readBytes(b);
    float v;
    // Copied without reordering, unlike the integers, so the stored order has to be that of the
    // host.
    std::memcpy(&v, b, sizeof v);
    return v;
}

double KTR_CInputBinaryStream::readDouble()
{
    unsigned char b[8];
    readBytes(b);
    double v;
    std::memcpy(&v, b, sizeof v);
    return v;
}

char KTR_CInputBinaryStream::readCharacter()
{
    const int c = source().get();
    checkState();
    return static_cast<char>(c);
}

std::string KTR_CInputBinaryStream::readWord()
{
    std::string word;
    source() >> word;
    // Extraction stops in front of the separator, which is taken here. A word that ends with the
    // input therefore raises the end-of-file exception, and one followed by a newline the format
    // exception.
    const int after = source().get();
    checkState();
    if (after != ' ')
        throw KTR_CStreamFormatException("no file", __LINE__, KTR_NMessages::kValueNotRead);
    return word;
}

std::string KTR_CInputBinaryStream::readUntil(char delimiter)
{
    std::string text;
    // The delimiter is consumed but not returned. Text that runs to the end of input without it
    // throws instead of being returned.
    std::getline(source(), text, delimiter);
    checkState();
    return text;
}

std::string KTR_CInputBinaryStream::readLine()
{
    return readUntil('\n');
}

std::string KTR_CInputBinaryStream::readCountedText()
{
    // A count of 0 skips the loop and gives an empty text.
    const std::uint32_t count = readUnsignedInt();
    std::string text;
    // Grown in blocks as the bytes arrive: nothing is reserved on the count's word.
    constexpr std::uint32_t kBlock = 64 * 1024;
    std::uint32_t remaining = count;
    char buffer[kBlock];
    while (remaining > 0 && source().good()) {
        const std::uint32_t want = std::min(remaining, kBlock);
        source().read(buffer, want);
        // The last read may fall short, so only the bytes received are appended; checkState then
        // throws. A full text of 100,000 bytes arrives as 65,536 and 34,464.
        const auto got = static_cast<std::uint32_t>(source().gcount());
        text.append(buffer, got);
        remaining -= got;
    }
    checkState();
    return text;
}

std::string KTR_CInputBinaryStream::expectCountedText(const std::string& expected)
{
    // The text is consumed even when it differs.
    std::string text = readCountedText();
    if (text != expected)
        throw KTR_CStreamFormatException("no file", __LINE__, KTR_NMessages::kStringsDiffer);
    return text;
}

} // namespace Rastelle
