// Fuzz entry for the image read path of the container: every IFD's image read at full
// size and at the smallest scale level, into buffers of the size the queries report.
#include "codec/dcf/dcf.h"

#include <vector>

static void readImage(dcfFile* f, int32_t n, bool scaled)
{
    complibRect rect{};
    if (dcfGetRectInfo(f, &rect, n) != COMPLIB_OK)
        return;
    int32_t w = rect.width, h = rect.height;
    if (scaled) {
        int32_t levels = 1;
        if (dcfGetScaleOutputLevel(f, &levels, n) != COMPLIB_OK ||
            dcfScaleOutputGetImageSize(f, &w, &h, n, 0) != COMPLIB_OK)
            return;
        rect.width = w;
        rect.height = h;
    }
    // The depth and row length are the reader's to bound (a caller sizes its buffer by them);
    // only the picture's area is capped here, as a caller would cap what it shows.
    if (w <= 0 || h <= 0 || int64_t(w) * h > (1 << 22) || rect.bitsPerPixel <= 0)
        return;
    if (scaled && rect.bitsPerChannel >= 8)
        rect.rowBytes = int32_t(int64_t(w) * rect.bitsPerPixel / 8);
    if (rect.rowBytes <= 0)
        return;
    std::vector<uint8_t> pixels(size_t(rect.rowBytes) * size_t(h) + 64);
    rect.data = pixels.data();
    rect.allocSize = uint32_t(pixels.size());
    if (scaled)
        dcfScaleOutputReadFile(f, &rect, h, n, 0);
    else
        dcfReadFile(f, &rect, h, n);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dcfFile* f = nullptr;
    if (dcfOpenFileOnMemory(data, size, 1, &f) != COMPLIB_OK)
        return 0;
    int32_t count = 0;
    dcfGetNumberOfIFDs(f, &count);
    for (int32_t n = 0; n < count && n < 4; ++n) {
        readImage(f, n, false);
        readImage(f, n, true);
    }
    uint32_t len;
    dcfFindJPEGMarkerCode(f, 0, 0xFFFE, &len);
    dcfCloseFile(f);
    return 0;
}
