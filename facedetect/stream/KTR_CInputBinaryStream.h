// Binary implementation of the reader interface: little-endian integers, IEEE floats as
// stored, and counted texts. End of input raises the end-of-file exception, any other
// failed read KTR_CStreamException.
#pragma once

#include "facedetect/stream/KTR_CInputStream.h"

namespace Rastelle {

class KTR_CInputBinaryStream : public KTR_CInputStream {
public:
    explicit KTR_CInputBinaryStream(KTR_CPointerHolder<std::istream>& stream);
    ~KTR_CInputBinaryStream() override;

    bool readBool() override;
    std::int8_t readChar() override;
    std::int16_t readShort() override;
    std::int32_t readInt() override;
    std::uint8_t readUnsignedChar() override;
    std::uint16_t readUnsignedShort() override;
    std::uint32_t readUnsignedInt() override;
    std::int8_t readSignedChar() override;
    std::int16_t readSignedShort() override;
    std::int32_t readSignedInt() override;
    float readFloat() override;
    double readDouble() override;
    char readCharacter() override;
    // A white-space separated word that must be followed by one space.
    std::string readWord() override;
    std::string readUntil(char delimiter) override;
    std::string readLine() override;

    // An unsigned 32-bit count, then that many bytes. The bytes are read as the input
    // provides them, so a corrupt count ends at the end of input instead of looping.
    std::string readCountedText();
    // A counted text that must equal the expected one (else KTR_CStreamFormatException).
    std::string expectCountedText(const std::string& expected);

private:
    void checkState();
    template <std::size_t N>
    void readBytes(unsigned char (&bytes)[N]);
};

} // namespace Rastelle
