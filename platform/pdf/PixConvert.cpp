/*
 * Converts pictures between DRTIMG records and Leptonica's Pix, in both directions, for 1-bit,
 * 8-bit grey and 24-bit colour. The two functions share no state and copy the pixels, so source
 * and result can be freed independently. The caller owns what comes back: a Pix for pixDestroy, or
 * a record whose data was allocated with malloc. The work lies in the layouts, since records hold
 * rows of plain bytes while a Pix packs its pixels into 32-bit words.
 */
#include "platform/pdf/PixConvert.h"

#include <leptonica/allheaders.h>

#include <cstdlib>
#include <cstring>

namespace platform::pdf {

namespace {

// Keeps the row arithmetic within int: the widest colour row is 3 * 65535 = 196605 bytes.
constexpr int32_t kMaxSide = 65535;

bool validSize(int32_t width, int32_t height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

} // namespace

// Answers null for missing data, a size out of range, an unknown pixel type or rows shorter than
// the width needs. Longer, padded rows are accepted.
Pix* pixFromRecord(const DRTIMG& rec)
{
    if (!rec.data || !validSize(rec.width, rec.height))
        return nullptr;
    const int w = rec.width, h = rec.height;
    Pix* pix = nullptr;
    switch (rec.pixelType) {
    case DRTIMG_PIXEL_GRAY8:
    case DRTIMG_PIXEL_MONO1: {
        const bool mono = rec.pixelType == DRTIMG_PIXEL_MONO1;
        const int rowLength = mono ? (w + 7) / 8 : w;
        if (rec.rowBytes < rowLength)
            return nullptr;
        pix = pixCreate(w, h, mono ? 1 : 8);
        if (!pix)
            return nullptr;
        l_uint32* data = pixGetData(pix);
        const int wpl = pixGetWpl(pix);
        // Rows are copied as bytes and the words swapped once: Leptonica keeps the leftmost
        // pixel in the most significant byte of each 32-bit word.
        for (int y = 0; y < h; ++y)
            std::memcpy(data + std::size_t(y) * std::size_t(wpl), rec.data + std::size_t(y) * std::size_t(rec.rowBytes),
                        std::size_t(rowLength));
        pixEndianByteSwap(pix);
        // A row 10 pixels wide copies 2 bytes, whose last 6 bits may hold anything; Leptonica
        // works on whole words and could pick them up.
        if (mono)
            pixSetPadBits(pix, 0);
        break;
    }
    case DRTIMG_PIXEL_BGR24: {
        if (rec.rowBytes < 3 * w)
            return nullptr;
        pix = pixCreate(w, h, 32);
        if (!pix)
            return nullptr;
        l_uint32* data = pixGetData(pix);
        const int wpl = pixGetWpl(pix);
        for (int y = 0; y < h; ++y) {
            const unsigned char* s = rec.data + std::size_t(y) * std::size_t(rec.rowBytes);
            l_uint32* d = data + std::size_t(y) * std::size_t(wpl);
            for (int x = 0; x < w; ++x, s += 3)
                composeRGBPixel(s[2], s[1], s[0], d + x);
        }
        break;
    }
    default:
        return nullptr;
    }
    pixSetResolution(pix, rec.xResolution, rec.yResolution);
    return pix;
}

// The record is cleared before anything else can fail, so a false answer leaves its data null.
// Data it held before is not freed.
bool recordFromPix(Pix* pix, int32_t pixelType, DRTIMG* rec)
{
    if (!rec)
        return false;
    std::memset(rec, 0, sizeof(DRTIMG));
    if (!pix)
        return false;
    int depth = 0;
    switch (pixelType) {
    case DRTIMG_PIXEL_MONO1: depth = 1; break;
    case DRTIMG_PIXEL_GRAY8: depth = 8; break;
    case DRTIMG_PIXEL_BGR24: depth = 32; break;
    default: return false;
    }
    Pix* src = nullptr;
    // A colormapped Pix holds indexes, not shades, so it is converted even when its depth matches.
    // The clone shares the caller's pixels and must only be read.
    if (pixGetDepth(pix) == depth && !pixGetColormap(pix))
        src = pixClone(pix);
    else if (depth == 1)
        src = pixConvertTo1(pix, 128);
    else if (depth == 8)
        src = pixConvertTo8(pix, 0);
    else
        src = pixConvertTo32(pix);
    if (!src)
        return false;
    const int w = pixGetWidth(src), h = pixGetHeight(src);
    const int rowLength = depth == 1 ? (w + 7) / 8 : depth == 8 ? w : 3 * w;
    // Rounds rows up to 4 bytes: 10 colour pixels take 30 bytes, stored as 32.
    const int rowBytes = (rowLength + 3) & ~3;
    auto* block = static_cast<unsigned char*>(std::malloc(std::size_t(rowBytes) * std::size_t(h)));
    if (!block) {
        pixDestroy(&src);
        return false;
    }
    const l_uint32* data = pixGetData(src);
    const int wpl = pixGetWpl(src);
    for (int y = 0; y < h; ++y) {
        const l_uint32* line = data + std::size_t(y) * std::size_t(wpl);
        unsigned char* d = block + std::size_t(y) * std::size_t(rowBytes);
        std::memset(d, 0, std::size_t(rowBytes));
        if (depth == 32) {
            for (int x = 0; x < w; ++x, d += 3) {
                l_int32 r, g, b;
                extractRGBValues(line[x], &r, &g, &b);
                d[0] = static_cast<unsigned char>(b);
                d[1] = static_cast<unsigned char>(g);
                d[2] = static_cast<unsigned char>(r);
            }
        } else {
            for (int x = 0; x < rowLength; ++x)
                d[x] = static_cast<unsigned char>(GET_DATA_BYTE(line, x));
            // For a width of 10 the mask is 0xC0, keeping the last byte's two leftmost pixels.
            if (depth == 1 && (w & 7))
                d[rowLength - 1] &= static_cast<unsigned char>(0xFFu << (8 - (w & 7)));
        }
    }
    rec->data = block;
    rec->rowBytes = rowBytes;
    rec->width = w;
    rec->height = h;
    rec->xResolution = pixGetXRes(src);
    rec->yResolution = pixGetYRes(src);
    rec->pixelType = pixelType;
    pixDestroy(&src);
    return true;
}

} // namespace platform::pdf
