// Text implementation of the reader interface: each value is extracted from white-space
// separated text with the standard typed extraction. Reaching the end of input during a
// read raises the end-of-file exception, including a last token that ends exactly at the
// end, so every value of a text must be followed by a separator. A failed extraction
// raises KTR_CStreamFormatException (values) or KTR_CStreamException (texts).
#pragma once

#include "facedetect/stream/KTR_CInputStream.h"

namespace Rastelle {

class KTR_CInputTextStream : public KTR_CInputStream {
public:
    explicit KTR_CInputTextStream(KTR_CPointerHolder<std::istream>& stream);
    ~KTR_CInputTextStream() override;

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
    std::string readWord() override;
    std::string readUntil(char delimiter) override;
    std::string readLine() override;

private:
    template <class T>
    T extractValue();
    void checkText();
};

} // namespace Rastelle
