// Stored lists come from the catalog file, which may be damaged or made by hand.
#include "platform/corvex/ArrayCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (auto list = corvex::ArrayCodec::decode(bytes)) {
        // What decodes must be storable again.
        auto again = corvex::ArrayCodec::encode(*list);
        if (!again || !corvex::ArrayCodec::decode(*again))
            __builtin_trap();
    }
    return 0;
}
