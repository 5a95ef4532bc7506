// The rectangle record and its region operations: channel extraction, depth reduction,
// bit planes and the red/blue exchange between the codec's B,G,R order and R,G,B.
#include "codec/support/complib.h"

#include <cstring>

// The caller fills in the geometry first; this only derives rowBytes when it is 0, then attaches a
// new block. A block already held in data is not released here. On failure the result is null,
// while rowBytes and allocSize may already have been changed.
complibRect* complibRectAlloc(complibRect* rect)
{
    if (!rect || rect->width < 0 || rect->height < 0 || rect->bitsPerPixel < 0)
        return nullptr;
    // Whole bytes per pixel times width: 24 bits and width 100 give 300. Below 8 bits the division
    // gives 0, so packed rows need rowBytes set by the caller.
    if (rect->rowBytes == 0)
        rect->rowBytes = int32_t((int64_t(rect->bitsPerPixel) / 8) * rect->width);
    // The sum is formed in 64 bits so that it can be tested before it is narrowed into the 32-bit
    // allocSize. complibMemAlloc then applies its own, lower limit.
    uint64_t size = uint64_t(rect->height) * uint64_t(uint32_t(rect->rowBytes)) + 4;
    if (rect->rowBytes < 0 || size > 0xFFFFFFFFull)
        return nullptr;
    rect->allocSize = uint32_t(size);
    rect->data = static_cast<uint8_t*>(complibMemAlloc(size));
    return rect->data ? rect : nullptr;
}

// Releases the pixel block only; the record stays with the caller, and its data field still holds
// the old address.
uint32_t complibRectFree(complibRect* rect)
{
    if (!rect || !rect->data)
        return COMPLIB_E_ARG;
    return complibMemFree(rect->data);
}

// Gives the existing block a new shape without ever reallocating, so the block must have been
// allocated for the largest shape needed. Pixels are not rearranged, and a refused call leaves the
// record as it was.
uint32_t complibRectResize(complibRect* rect, int32_t width, int32_t height, int32_t channels, int32_t bitsPerChannel)
{
    if (!rect || !rect->data || width < 0 || height < 0 || channels < 1 || channels > 4 || bitsPerChannel < 1 ||
        bitsPerChannel > 32)
        return COMPLIB_E_ARG;
    // An empty shape counts as success but keeps the former geometry.
    if (width == 0 || height == 0)
        return COMPLIB_OK;
    // Each channel is rounded up to whole bytes: 10 bits in 3 channels become 48 bits per pixel,
    // while bitsPerChannel stays 10. A 1-bit request becomes 8 bits per pixel, so the packed
    // planes of complibRectGetBit cannot be set up this way.
    int32_t bpp = ((bitsPerChannel + 7) / 8) * 8 * channels;
    uint64_t need = uint64_t(width) * uint64_t(height) * uint64_t(bpp) / 8;
    if (need > rect->allocSize)
        return COMPLIB_E_NOMEMORY;
    rect->width = width;
    rect->height = height;
    rect->rowBytes = int32_t(int64_t(width) * bpp / 8);
    rect->bitsPerPixel = bpp;
    rect->channels = channels;
    rect->bitsPerChannel = bitsPerChannel;
    return COMPLIB_OK;
}

uint8_t* complibRectGetAddress(const complibRect* rect, int32_t x, int32_t y)
{
    if (!rect || !rect->data)
        return nullptr;
    // Negative coordinates count back from the far edge: with width 100, x = -1 means column 99.
    // What is still outside after this gives null.
    if (x < 0)
        x += rect->width;
    if (y < 0)
        y += rect->height;
    if (x < 0 || y < 0 || x >= rect->width || y >= rect->height)
        return nullptr;
    return rect->data + int64_t(x) * (rect->bitsPerPixel / 8) + int64_t(y) * rect->rowBytes;
}

uint32_t complibRectCopy(complibRect* dst, const complibRect* src, int32_t dx, int32_t dy, int32_t sx, int32_t sy,
                         int32_t w, int32_t h)
{
    if (!dst || !src)
        return COMPLIB_E_NULL;
    if (!dst->data || !src->data || w == 0 || h == 0)
        return COMPLIB_E_ARG;
    // Differing formats go to the channel extraction, with the smaller channel count less one in
    // the low byte of the code: 4 channels into 3 gives 0x102, 2 into 1 gives 0x100. This branch
    // is taken before the clipping below, so the region must already lie inside both rectangles.
    if (dst->channels != src->channels || dst->bitsPerChannel != src->bitsPerChannel) {
        int32_t least = dst->channels < src->channels ? dst->channels : src->channels;
        return complibRectGetPluralChannel(dst, src, 0x100u + uint32_t(least - 1), dx, dy, sx, sy, w, h);
    }
    if (dx < 0 || dy < 0 || sx < 0 || sy < 0)
        return COMPLIB_E_ARG;
    // The size is cut to what both rectangles have left: w = 50 at dx = 80 in a width of 100
    // leaves 20 columns. A region with nothing left is a success, not an error.
    int32_t cols = w;
    if (cols > dst->width - dx)
        cols = dst->width - dx;
    if (cols > src->width - sx)
        cols = src->width - sx;
    int32_t rows = h;
    if (rows > dst->height - dy)
        rows = dst->height - dy;
    if (rows > src->height - sy)
        rows = src->height - sy;
    if (cols <= 0 || rows <= 0)
        return COMPLIB_OK;
    // Rounded up to whole bytes, so 13 one-bit pixels take 2 bytes. Start offsets are cut down to
    // whole bytes, so in packed rows dx and sx must be multiples of 8.
    size_t lineBytes = size_t((int64_t(cols) * src->bitsPerPixel + 7) / 8);
    for (int32_t i = 0; i < rows; ++i) {
        uint8_t* d = dst->data + int64_t(dy + i) * dst->rowBytes + int64_t(dx) * dst->bitsPerPixel / 8;
        const uint8_t* s = src->data + int64_t(sy + i) * src->rowBytes + int64_t(sx) * src->bitsPerPixel / 8;
        std::memmove(d, s, lineBytes);
    }
    return COMPLIB_OK;
}

uint32_t complibRectGetPluralChannel(complibRect* dst, const complibRect* src, uint32_t code, int32_t dx, int32_t dy,
                                     int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    if (!dst || !src || !dst->data || !src->data)
        return COMPLIB_E_ARG;
    if (code < 0x100 || code > 0x1FF)
        return COMPLIB_E_UNSUPPORTED;
    uint32_t low = code & 0xFF;
    // Takes the first three of four samples. A destination with a fourth channel keeps its old
    // value there, because d advances by its own channel count.
    if (src->channels == 4 && low == 2) {
        if (dst->channels < 3 || dst->bitsPerChannel != src->bitsPerChannel)
            return COMPLIB_E_ARG;
        if (src->bitsPerChannel > 8)
            return COMPLIB_E_UNSUPPORTED;
        for (int32_t i = 0; i < h; ++i) {
            uint8_t* d = dst->data + int64_t(dy + i) * dst->rowBytes + int64_t(dx) * dst->channels;
            const uint8_t* s = src->data + int64_t(sy + i) * src->rowBytes + int64_t(sx) * 4;
            for (int32_t x = 0; x < w; ++x, d += dst->channels, s += 4) {
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
            }
        }
        return COMPLIB_OK;
    }
    if (src->channels == 2 && low == 0)
        return complibRectGetChannel(dst, src, 0, dx, dy, sx, sy, w, h);
    return COMPLIB_E_UNSUPPORTED;
}

// Picks one sample out of each interleaved pixel into a single-channel plane. Nothing is clipped,
// so the caller keeps the region inside both rectangles.
uint32_t complibRectGetChannel(complibRect* dst, const complibRect* src, int32_t channel, int32_t dx, int32_t dy,
                               int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    if (!dst || !src)
        return COMPLIB_E_NULL;
    if (!dst->data || !src->data || src->channels == 1 || dst->channels != 1 ||
        dst->bitsPerChannel != src->bitsPerChannel || channel < 0 || channel >= src->channels)
        return COMPLIB_E_ARG;
    if (src->bitsPerChannel > 16)
        return COMPLIB_E_UNSUPPORTED;
    bool wide = src->bitsPerChannel > 8;
    for (int32_t i = 0; i < h; ++i) {
        if (wide) {
            // Depths of 9 to 16 bits are stored as 16-bit samples. The row offset is in bytes and
            // is added before the cast; dx, sx and channel count samples and are added after it.
            auto* d = reinterpret_cast<uint16_t*>(dst->data + int64_t(dy + i) * dst->rowBytes) + dx;
            auto* s = reinterpret_cast<const uint16_t*>(src->data + int64_t(sy + i) * src->rowBytes) +
                      int64_t(sx) * src->channels + channel;
            for (int32_t x = 0; x < w; ++x)
                d[x] = s[int64_t(x) * src->channels];
        } else {
            uint8_t* d = dst->data + int64_t(dy + i) * dst->rowBytes + dx;
            const uint8_t* s = src->data + int64_t(sy + i) * src->rowBytes + int64_t(sx) * src->channels + channel;
            for (int32_t x = 0; x < w; ++x)
                d[x] = s[int64_t(x) * src->channels];
        }
    }
    return COMPLIB_OK;
}

// Common precondition of the two depth reductions: 9 to 16 bits in, 8 bits out, equal channel
// counts. Success is 0, so callers can return any nonzero result directly.
static uint32_t depthCheck(const complibRect* dst, const complibRect* src)
{
    if (!dst || !src)
        return COMPLIB_E_NULL;
    if (!dst->data || !src->data || dst->bitsPerChannel != 8 || src->bitsPerChannel <= 8 || src->bitsPerChannel > 16 ||
        dst->channels != src->channels)
        return COMPLIB_E_ARG;
    return COMPLIB_OK;
}

uint32_t complibRectLevelShift(complibRect* dst, const complibRect* src, int32_t dx, int32_t dy, int32_t sx,
                               int32_t sy, int32_t w, int32_t h)
{
    if (uint32_t st = depthCheck(dst, src))
        return st;
    // Keeps the top 8 bits of the nominal depth: at 12 bits the shift is 4 and 0xABC becomes 0xAB.
    // A sample above the nominal depth is not clamped but loses its high bits in the cast.
    int shift = src->bitsPerChannel - 8;
    int32_t n = w * src->channels;
    for (int32_t i = 0; i < h; ++i) {
        uint8_t* d = dst->data + int64_t(dy + i) * dst->rowBytes + int64_t(dx) * dst->channels;
        auto* s = reinterpret_cast<const uint16_t*>(src->data + int64_t(sy + i) * src->rowBytes) +
                  int64_t(sx) * src->channels;
        for (int32_t k = 0; k < n; ++k)
            d[k] = uint8_t(s[k] >> shift);
    }
    return COMPLIB_OK;
}

// Two passes: the first finds the largest sample of the region, the second scales by it. The
// result depends on the region, so one image converted in separate strips may get a different
// scale in each.
uint32_t complibRectAdjustDynamicRange(complibRect* dst, const complibRect* src, int32_t dx, int32_t dy, int32_t sx,
                                       int32_t sy, int32_t w, int32_t h)
{
    if (uint32_t st = depthCheck(dst, src))
        return st;
    int32_t n = w * src->channels;
    // Starting at 1 keeps the divisor from being 0 when every sample is 0.
    uint32_t largest = 1;
    for (int32_t i = 0; i < h; ++i) {
        auto* s = reinterpret_cast<const uint16_t*>(src->data + int64_t(sy + i) * src->rowBytes) +
                  int64_t(sx) * src->channels;
        for (int32_t k = 0; k < n; ++k)
            if (s[k] > largest)
                largest = s[k];
    }
    uint32_t full = (1u << src->bitsPerChannel) - 1;
    uint32_t divisor = full < largest ? full : largest;
    for (int32_t i = 0; i < h; ++i) {
        uint8_t* d = dst->data + int64_t(dy + i) * dst->rowBytes + int64_t(dx) * dst->channels;
        auto* s = reinterpret_cast<const uint16_t*>(src->data + int64_t(sy + i) * src->rowBytes) +
                  int64_t(sx) * src->channels;
        for (int32_t k = 0; k < n; ++k) {
            // With a divisor of 1000, a sample of 500 gives 127627 / 1000 = 127. The clamp is
            // needed even for the largest sample: 100 with divisor 100 gives 25627 / 100 = 256.
            uint32_t v = (uint32_t(s[k]) * 255 + 127) / divisor;
            d[k] = uint8_t(v > 255 ? 255 : v);
        }
    }
    return COMPLIB_OK;
}

uint32_t complibRectGetBit(complibRect* dst, const complibRect* src, int bit)
{
    if (!dst || !src)
        return COMPLIB_E_NULL;
    if (!dst->data || !src->data || dst->channels != 1 || src->channels != 1 || dst->bitsPerPixel != 1 ||
        src->bitsPerPixel != 8 || bit < 0 || bit > 7)
        return COMPLIB_E_ARG;
    // Bit 0 is the most significant one, so bit = 0 selects 0x80 and bit = 7 selects 0x01.
    uint8_t mask = uint8_t(0x80 >> bit);
    for (int32_t y = 0; y < src->height; ++y) {
        const uint8_t* s = src->data + int64_t(y) * src->rowBytes;
        uint8_t* d = dst->data + int64_t(y) * dst->rowBytes;
        // The loop only sets bits, so the row must be cleared first. The size comes from src; dst
        // must have room for as many rows and for (width + 7) / 8 bytes in each.
        std::memset(d, 0, size_t((src->width + 7) / 8));
        for (int32_t x = 0; x < src->width; ++x)
            if (s[x] & mask)
                d[x >> 3] |= uint8_t(0x80 >> (x & 7));
    }
    return COMPLIB_OK;
}

// Inverts the value of each pixel in a packed plane; the order of the bits stays. Returns the
// number of rows, or 0 when the record is refused.
int32_t complibRectReverseBits(complibRect* rect)
{
    if (!rect || !rect->data || rect->bitsPerPixel != 1)
        return 0;
    int32_t full = rect->width / 8;
    int32_t rest = rect->width % 8;
    for (int32_t y = 0; y < rect->height; ++y) {
        uint8_t* d = rect->data + int64_t(y) * rect->rowBytes;
        for (int32_t i = 0; i < full; ++i)
            d[i] = uint8_t(~d[i]);
        // Only the pixels in the last byte are flipped, and the padding is kept: width 13 leaves 5
        // pixels, and the mask is 0xF8.
        if (rest)
            d[full] ^= uint8_t(0xFF << (8 - rest));
    }
    return rect->height;
}

// Exchanges samples 0 and 2 in place, so a second call on the same region restores it. A fourth
// channel is left alone.
uint32_t complibRectSwapRBData(complibRect* rect, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!rect)
        return COMPLIB_E_NULL;
    if (!rect->data)
        return COMPLIB_E_ARG;
    // Formats without a red/blue pair, or with other depths, succeed unchanged, so callers need
    // not test for them. This comes before the position check, so even a negative x passes here.
    if (rect->channels < 3 || (rect->bitsPerChannel != 8 && rect->bitsPerChannel != 16))
        return COMPLIB_OK;
    if (x < 0 || y < 0)
        return COMPLIB_E_ARG;
    if (w > rect->width - x)
        w = rect->width - x;
    if (h > rect->height - y)
        h = rect->height - y;
    int step = rect->channels;
    for (int32_t i = 0; i < h; ++i) {
        if (rect->bitsPerChannel == 8) {
            uint8_t* p = rect->data + int64_t(y + i) * rect->rowBytes + int64_t(x) * step;
            for (int32_t k = 0; k < w; ++k, p += step) {
                uint8_t t = p[0];
                p[0] = p[2];
                p[2] = t;
            }
        } else {
            auto* p = reinterpret_cast<uint16_t*>(rect->data + int64_t(y + i) * rect->rowBytes + int64_t(x) * step * 2);
            for (int32_t k = 0; k < w; ++k, p += step) {
                uint16_t t = p[0];
                p[0] = p[2];
                p[2] = t;
            }
        }
    }
    return COMPLIB_OK;
}
