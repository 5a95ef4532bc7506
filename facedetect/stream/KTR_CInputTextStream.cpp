/*
 * Reads typed values from the stream that source() gives: numbers and characters go through
 * extractValue, words and lines are read directly and then checked by checkText. Both helpers look
 * at the stream state right after the read and turn it into an exception, so a value is returned
 * only after a complete read. No method here resets that state, so once a read has failed the
 * later ones fail too.
 */
#include "facedetect/stream/KTR_CInputTextStream.h"

#include "facedetect/base/Exceptions.h"

namespace Rastelle {

KTR_CInputTextStream::KTR_CInputTextStream(KTR_CPointerHolder<std::istream>& stream)
    : KTR_CInputStream(stream)
{
}

KTR_CInputTextStream::~KTR_CInputTextStream() = default;

template <class T>
T KTR_CInputTextStream::extractValue()
{
    T value{};
    source() >> value;
    // End of input is tested first because an empty input sets both the end and the fail state;
    // the other order would report it as a format error.
    if (source().eof())
        throw KTR_CEndOfFileException("no file", __LINE__, "");
    if (source().fail())
        throw KTR_CStreamFormatException("no file", __LINE__, "");
    return value;
}

void KTR_CInputTextStream::checkText()
{
    if (source().eof())
        throw KTR_CEndOfFileException("no file", __LINE__, "");
    if (source().fail())
        throw KTR_CStreamException("no file", __LINE__, "");
}

bool KTR_CInputTextStream::readBool()
{
    return extractValue<bool>();
}

// The 8-bit reads go through a 32-bit integer and keep its low byte.
std::int8_t KTR_CInputTextStream::readChar()
{
    // Extracting std::int8_t itself would take one character, the '6' of "65", and not the number
    // 65.
    return static_cast<std::int8_t>(extractValue<std::int32_t>());
}

std::int16_t KTR_CInputTextStream::readShort()
{
    return extractValue<std::int16_t>();
}

std::int32_t KTR_CInputTextStream::readInt()
{
    return extractValue<std::int32_t>();
}

std::uint8_t KTR_CInputTextStream::readUnsignedChar()
{
    return static_cast<std::uint8_t>(extractValue<std::int32_t>());
}

std::uint16_t KTR_CInputTextStream::readUnsignedShort()
{
    return extractValue<std::uint16_t>();
}

std::uint32_t KTR_CInputTextStream::readUnsignedInt()
{
    return extractValue<std::uint32_t>();
}

std::int8_t KTR_CInputTextStream::readSignedChar()
{
    return readChar();
}

std::int16_t KTR_CInputTextStream::readSignedShort()
{
    return readShort();
}

std::int32_t KTR_CInputTextStream::readSignedInt()
{
    return readInt();
}

float KTR_CInputTextStream::readFloat()
{
    return extractValue<float>();
}

double KTR_CInputTextStream::readDouble()
{
    return extractValue<double>();
}

char KTR_CInputTextStream::readCharacter()
{
    return extractValue<char>();
}

std::string KTR_CInputTextStream::readWord()
{
    std::string word;
    source() >> word;
    checkText();
    return word;
}

std::string KTR_CInputTextStream::readUntil(char delimiter)
{
    std::string text;
    // The delimiter is taken from the stream but not stored: "ab;cd;" read up to ';' gives "ab",
    // then "cd".
    std::getline(source(), text, delimiter);
    checkText();
    return text;
}

std::string KTR_CInputTextStream::readLine()
{
    return readUntil('\n');
}

} // namespace Rastelle
