// The eighth's stream of hostile bytes: it reads only within them, and what it answers is
// a JPEG no longer than the file with its empty scans added (a few bytes per component and
// per 32,767 blocks).
#include "platform/imageio/JpegEighthStream.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray in = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray out = platform::jpegEighthStream(in);
    if (out.isEmpty())
        return 0;
    if (!out.startsWith("\xFF\xD8") || !out.endsWith("\xFF\xD9"))
        std::abort();
    // 65,535 x 65,535 pixels in four components: at most 4 x 2,048 runs of 19 bits.
    if (out.size() > in.size() + 64 * 1024)
        std::abort();
    return 0;
}
