// Fuzz entry for the JPEG decoder: headers and marker walk, then every output level
// (progressive data at full size, and reduced from the store of the coefficients a level
// reads), on both the vector and the portable path.
#include "codec/jpeg/jpg.h"

#include <vector>

static void decode(const uint8_t* data, size_t size, int level, uint32_t cpuMask, bool reduced = false)
{
    jpgHandle* h = nullptr;
    if (jpgReadPrologFromMemory(data, size, 4, &h) != COMPLIB_OK)
        return;
    jpgSetProcessorArchitectureFlag(h, cpuMask);
    uint32_t process = 0;
    int32_t w = 0, hh = 0, n = 0;
    jpgReadGetCodingProcess(h, &process);
    jpgReadGetNumberOfChannels(h, &n);
    if ((process == 0x2000 && !reduced) || level == 3)
        jpgReadGetImageSize(h, &w, &hh);
    else
        jpgReadScaleOutputGetImageSize(h, &w, &hh, level);
    if (w > 0 && hh > 0 && int64_t(w) * hh <= (1 << 22)) {
        std::vector<uint8_t> pixels(size_t(w) * size_t(hh) * size_t(n) + 64);
        complibRect r{w, hh, w * n, 8 * n, n, 8, pixels.data(), uint32_t(pixels.size())};
        if (process == 0x2000 && reduced)
            jpgReadProgressiveScaleOutputToRect(h, &r, level);
        else if (process == 0x2000)
            jpgReadProgressiveToRect(h, &r, hh, level & 1);
        else
            jpgReadScaleOutputToRect(h, &r, hh, level);
    }
    uint16_t marker;
    uint32_t len;
    uint8_t buf[64];
    for (int i = 0; i < 16 && jpgReadSeekMarkerSegment(h, i == 0 ? 0 : 1, &marker, &len) == COMPLIB_OK; ++i)
        jpgReadReadMarkerData(h, buf, sizeof buf, nullptr);
    jpgReadEpilog(h);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    decode(data, size, 3, 0xFFFFFFFFu);
    decode(data, size, 3, 0);
    decode(data, size, 0, 0xFFFFFFFFu);
    decode(data, size, 1, 0);
    decode(data, size, 2, 0xFFFFFFFFu);
    decode(data, size, 0, 0, true);
    decode(data, size, 1, 0xFFFFFFFFu, true);
    decode(data, size, 2, 0, true);
    return 0;
}
