// The reader interface through which the face library reads its data (kernels,
// options, classifier texts), binary or text alike. The reader owns its standard stream.
#pragma once

#include "facedetect/stream/KTR_CPointerHolder.h"

#include <cstdint>
#include <istream>
#include <string>

namespace Rastelle {

class KTR_CInputStream {
public:
    // Takes the stream over from the holder, which is left empty. An empty holder is an
    // assertion failure.
    explicit KTR_CInputStream(KTR_CPointerHolder<std::istream>& stream);
    virtual ~KTR_CInputStream();
    KTR_CInputStream(const KTR_CInputStream&) = delete;
    KTR_CInputStream& operator=(const KTR_CInputStream&) = delete;

    virtual bool readBool() = 0;
    virtual std::int8_t readChar() = 0;
    virtual std::int16_t readShort() = 0;
    virtual std::int32_t readInt() = 0;
    virtual std::uint8_t readUnsignedChar() = 0;
    virtual std::uint16_t readUnsignedShort() = 0;
    virtual std::uint32_t readUnsignedInt() = 0;
    virtual std::int8_t readSignedChar() = 0;
    virtual std::int16_t readSignedShort() = 0;
    virtual std::int32_t readSignedInt() = 0;
    virtual float readFloat() = 0;
    virtual double readDouble() = 0;
    virtual char readCharacter() = 0;
    virtual std::string readWord() = 0;
    virtual std::string readUntil(char delimiter) = 0;
    virtual std::string readLine() = 0;

protected:
    std::istream& source() { return *m_source; }

private:
    KTR_CPointerHolder<std::istream> m_owner;
    std::istream* m_source;
};

} // namespace Rastelle
