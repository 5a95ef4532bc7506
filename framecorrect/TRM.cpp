// Trimming family: set-up of the two walks (rectangles, orientation, bottom-up rows,
// deep samples), the same-size converter and the resamplers. The converters accept a
// job only when its whole format word is one they list.
#include "framecorrect/TRM.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// blockOf compares this value with the start of the block before any exported call that takes a
// handle uses it; TRMFree wipes it along with the rest.
constexpr DQZWORD kTag = 0x54524D4C;  // 'TRML'
// Source code for an in-place job whose 9 to 15-bit depth is the same on both sides. Its low byte,
// 0xFF, lies outside the depth range StoreDIB accepts, so the job ends there with -1.
constexpr DQZWORD kRefuseCopy = 0xFFFF;
// Pick how 9 to 15-bit samples are scaled to and from 16 bits. With neither bit set the exact
// division is used; with both set StoreDIB and TransDIB refuse the job.
constexpr DQZWORD kScaleShift = 0x1000000, kScaleExact = 0x2000000;
constexpr DQZWORD kOptions = 0xF0000000u;
// kBlend adds alpha-weighted colour to the destination, kExtra carries the samples beyond the
// colours along, kFront says that those samples come first in the source pixel, and kSwap puts
// them on the opposite side in the destination.
constexpr DQZWORD kBlend = 0x10000000, kSwap = 0x20000000, kFront = 0x40000000, kExtra = 0x80000000u;

// The handle variable holds the block's address as an integer. A null pointer, a zero handle and a
// wrong tag all give nullptr, which the callers turn into -1.
TRMWORK *blockOf(DQZWORD *handle)
{
    if (!handle || !*handle)
        return nullptr;
    auto *work = reinterpret_cast<TRMWORK *>(*handle);
    return work->tag == kTag ? work : nullptr;
}

// The callback's return value is dropped here, so a stop request is honoured only where rowDone
// makes the call.
void report(TRMWORK *work, int32_t stage, DQZWORD percent)
{
    if (work->progress)
        work->progress(stage, percent, work->userData);
}

bool isGrayType(uint16_t t) { return t == 1 || t == 0x1001; }
bool isBottomUp(uint16_t t) { return t == 0x1001 || t == 0x1002; }
// 0x1001 and 0x1002 are the bottom-up forms of 1 and 2 and share their layout bits, since row
// order is handled by the row step. Zero marks an unknown type, which SetupDIB refuses.
DQZWORD layoutBit(uint16_t t)
{
    switch (t) {
    case 1: case 0x1001: return 1;
    case 2: case 0x1002: return 2;
    case 4: return 4;
    default: return 0;
    }
}

// Decoded view of the format word that SetupDIB builds. For example 0x110104 reads as source
// layout 4, gray destination and depth code 1 (8-bit) on both sides.
struct Format {
    DQZWORD src, dst;       // layout bits 1, 2, 4
    bool src16, dst16;
    DQZWORD options;        // top four bits
    bool gray;              // gray colour option
    bool bad;               // the refused option bit
    bool valid;
    explicit Format(DQZWORD f)
    {
        src = f & 0x7;
        dst = (f >> 8) & 0x7;
        const DQZWORD sd = (f >> 16) & 0x3, dd = (f >> 20) & 0x3;
        src16 = sd == 2;
        dst16 = dd == 2;
        options = f & kOptions;
        gray = (f & 0x80000) != 0;
        bad = (f & 0x8000) != 0;
        // Exactly one layout bit must be set on each side, so 0 and combinations such as 3 make
        // the word invalid.
        const bool oneBit = [](DQZWORD v) { return v == 1 || v == 2 || v == 4; }(src)
            && [](DQZWORD v) { return v == 1 || v == 2 || v == 4; }(dst);
        // Any bit outside this mask also makes the word invalid, so a new format flag has to be
        // added here before a converter can see it.
        const DQZWORD known = 0x7 | 0x700 | 0x30000 | 0x300000 | 0x80000 | 0x8000 | kOptions;
        valid = oneBit && (sd == 1 || sd == 2) && (dd == 1 || dd == 2) && (f & ~known) == 0;
    }
    // Colour samples only. A pixel may hold more, and the total is in sourceSamples and
    // destinationSamples.
    DQZWORD ns() const { return src == 1 ? 1 : 3; }
    DQZWORD nd() const { return dst == 1 ? 1 : 3; }
    // One 16-bit side is enough to move the arithmetic to the 16-bit range; the 8-bit side is then
    // scaled on entry or exit.
    bool wide() const { return src16 || dst16; }
};

// The index k counts samples, not bytes, and 16-bit samples are read in the machine's own byte
// order.
inline uint32_t readSample(const uint8_t *p, DQZWORD k, bool wide)
{
    return wide ? reinterpret_cast<const uint16_t *>(p)[k] : p[k];
}

// The value is cut to the sample width without clamping, so callers must bring it into range
// first.
inline void writeSample(uint8_t *p, DQZWORD k, bool wide, uint32_t v)
{
    if (wide)
        reinterpret_cast<uint16_t *>(p)[k] = uint16_t(v);
    else
        p[k] = uint8_t(v);
}

// Gray value from the colour samples at `p` (R, G, B order for layout 4, else B, G, R).
template <typename Read>
inline uint32_t grayOf(DQZWORD layout, Read read)
{
    const uint32_t R = layout == 4 ? read(0) : read(2);
    const uint32_t G = read(1);
    const uint32_t B = layout == 4 ? read(2) : read(0);
    // The weights add up to 256, so equal samples keep their value: 255 * 256 >> 8 is 255. At 16
    // bits the largest sum, 65535 * 256, still fits in 32 bits.
    return (77 * R + 151 * G + 28 * B) >> 8;
}

// Spreads a sample of the given depth over the 16-bit range. For the 10-bit maximum 1023 the shift
// form gives 65471, while the exact form reaches 65535.
DQZWORD scaleUp(DQZWORD v, DQZWORD bits, bool shift)
{
    return shift ? (v * 65535) >> bits : v * 65535 / ((DQZWORD(1) << bits) - 1);
}

// Counterpart of scaleUp, rounding down in both forms. At 10 bits, 32768 becomes 512 with the
// shift form and 511 with the exact one.
DQZWORD scaleDown(DQZWORD v, DQZWORD bits, bool shift)
{
    const DQZWORD top = (DQZWORD(1) << bits) - 1;
    if (!shift)
        return v * top / 65535;
    const DQZWORD s = v * (DQZWORD(1) << bits) / 65535;
    return s > top ? top : s;  // the full scale would land one above the largest value
}

// An empty rectangle passes, but its origin must still lie inside the image: x = 10 with w = 0
// fails on a width of 10.
bool rectangleFits(const TRMINFO *info)
{
    return info->x >= 0 && info->y >= 0 && DQZWORD(info->x) < info->width && DQZWORD(info->y) < info->height
        && info->w >= 0 && info->h >= 0 && DQZWORD(info->w) <= info->width && DQZWORD(info->h) <= info->height
        && DQZWORD(info->x) + DQZWORD(info->w) <= info->width && DQZWORD(info->y) + DQZWORD(info->h) <= info->height;
}

// Turns a logical row, counted from the top of the picture, into a byte offset. In a bottom-up
// image of height 4, logical row 0 is memory row 3.
DQZWORD rowOffset(const TRMINFO *info, DQZWORD y)
{
    const DQZWORD memoryRow = isBottomUp(info->type) ? info->height - 1 - y : y;
    return memoryRow * info->rowBytes;
}

// Per-row progress of the stretch resamplers; false when the callback asks to stop.
bool rowDone(TRMWORK *work, DQZWORD i, DQZWORD rows)
{
    if (!work->progress)
        return true;
    // Adding one to i before dividing makes the last row report 100. Any nonzero answer sets the
    // flag that stretchFrame later turns into -1.
    if (work->progress(2, (i + 1) * 100 / rows, work->userData) != 0) {
        work->cancelled = 1;
        return false;
    }
    return true;
}

// Here x and y are positions in the oriented picture, not in the source memory. The steps are in
// bytes and may be negative, hence the signed casts before multiplying.
inline const uint8_t *sourcePixel(const TRMWORK *w, DQZWORD x, DQZWORD y)
{
    return w->sourceStart + DQZSWORD(y) * w->sourceRowStep + DQZSWORD(x) * w->sourcePixelStep;
}

// Only the row step can be negative here, because SetupDIB refuses a negative destination sample
// count. The wide flag must match the depth being written or the column offset is wrong.
inline uint8_t *destinationPixel(const TRMWORK *w, DQZWORD x, DQZWORD y, bool wide)
{
    return w->destinationStart + DQZSWORD(y) * w->destinationRowStep
        + DQZSWORD(x * w->destinationSampleCount * (wide ? 2 : 1));
}

}  // namespace

extern "C" {

int32_t TRMZeroMemory(void *address, DQZWORD size)
{
    if (address && size)
        std::memset(address, 0, size);
    return 0;
}

// memmove lets the two ranges overlap. A null pointer or zero size copies nothing and still
// returns 0.
int32_t TRMCopyMemory(const void *source, void *destination, DQZWORD size)
{
    if (source && destination && size)
        std::memmove(destination, source, size);
    return 0;
}

// The handle variable must hold zero on entry; a nonzero one is refused, so a live block is not
// overwritten and lost. Returns -1 for a bad handle and -2 when memory runs out.
int32_t TRMInit(DQZWORD *handle, TRMProgress progress, DQZWORD userData)
{
    if (!handle || *handle)
        return -1;
    // Zeroed memory matters: TRMExec and ExpandDIB take a non-null buffer pointer in the block as
    // a reason to refuse.
    auto *work = static_cast<TRMWORK *>(std::calloc(1, sizeof(TRMWORK)));
    if (!work)
        return -2;
    *handle = reinterpret_cast<DQZWORD>(work);
    work->tag = kTag;
    work->progress = progress;
    work->userData = userData;
    report(work, 0, 0);
    return 0;
}

// Releases the block together with any buffers still attached to it. Zeroing the handle makes a
// second call return -1 and lets TRMInit use the same variable again.
int32_t TRMFree(DQZWORD *handle)
{
    TRMWORK *work = blockOf(handle);
    if (!work)
        return -1;
    // The last report has to come before the release, because the callback and its user data are
    // read from the block.
    report(work, -1, 100);
    std::free(work->temporary);
    std::free(work->line1);
    std::free(work->line2);
    std::memset(work, 0, sizeof(TRMWORK));
    std::free(work);
    *handle = 0;
    return 0;
}

int32_t TRMCalc(DQZWORD *handle, const void *pixels, const TRMINFO *info, const TRMFACE *face, DQZWORD word)
{
    (void)word;
    TRMWORK *work = blockOf(handle);
    if (!work || !pixels || !info || !face)
        return -1;
    report(work, 1, 0);
    report(work, 1, 100);
    return 0;
}

int32_t TRMStretchDIB_VR(const void *, const TRMINFO *, void *, const TRMINFO *, DQZWORD, void *) { return 0; }

// Checks both descriptions and reduces them to start pointers, byte steps, sizes and one format
// word, which is all the converters look at. Fields are stored as the checks go along, so after -1
// the block may be half filled and must not be passed to a converter.
int32_t SetupDIB(TRMWORK *work, const void *source, const TRMINFO *si, void *destination, const TRMINFO *di,
                 DQZWORD type)
{
    if (!work || !source || !si || !destination || !di)
        return -1;
    // The magnitude is the number of samples per pixel. A negative sign on the source makes the
    // walk along a row run toward lower addresses; on the destination it is refused further down.
    const DQZWORD cs = DQZWORD(si->samples < 0 ? -si->samples : si->samples);
    const DQZWORD cd = DQZWORD(di->samples < 0 ? -di->samples : di->samples);
    // The counts are kept in 16-bit fields, so larger ones are refused instead of being cut.
    if (cs == 0 || cd == 0 || cs > 0xFFFF || cd > 0xFFFF)
        return -1;
    work->sourceSamples = uint16_t(cs);
    work->destinationSamples = uint16_t(cd);
    if (!rectangleFits(si))
        return -1;
    DQZWORD format = 0;
    const uint16_t sb = si->bits, db = di->bits;
    if (sb == 8)
        format |= TRM_SRC_8;
    else if (sb >= 9 && sb <= 16)
        format |= TRM_SRC_16;
    else
        return -1;
    // Converting in place would overwrite pixels still to be read, so equal addresses force a copy
    // through the temporary buffer. Only equal addresses count as in place.
    const bool inPlace = source == destination;
    const DQZWORD scaling = type & (kScaleShift | kScaleExact);
    DQZWORD code = 0;
    // Code 0 reads the source directly, 8 or 16 asks for a plain copy, and 9 to 15 plus a scaling
    // bit asks StoreDIB to widen to 16 bits. A 12-bit source for a 12-bit destination gets 0 and
    // passes through unscaled, while 12 to 8 bits gets 12.
    if (sb == 8 || sb == 16)
        code = inPlace ? sb : 0;
    else if (db == sb)
        code = inPlace ? kRefuseCopy : 0;
    else
        code = sb | scaling;
    work->sourceCode = code;
    const DQZWORD sampleWidth = sb == 8 ? 1 : 2;
    // Room for the rectangle alone, without row padding: 3 samples at 16 bits over 100 x 50 pixels
    // take 30000 bytes. A quarter turn swaps the sides but not their product, so the size can be
    // fixed before it.
    work->temporarySize = code ? cs * (code == 8 ? 1 : 2) * DQZWORD(si->w) * DQZWORD(si->h) : 0;
    const DQZWORD srcLayout = layoutBit(si->type);
    // Colour layouts need at least three samples. Gray may carry more than one, the rest counting
    // as extra samples.
    if (!srcLayout || (!isGrayType(si->type) && cs < 3))
        return -1;
    format |= srcLayout;
    DQZSWORD pixelStep = si->samples * DQZSWORD(sampleWidth);
    // In a bottom-up image the next logical row lies lower in memory, so the step is negative and
    // the walk still goes from the top down.
    DQZSWORD rowStep = isBottomUp(si->type) ? -DQZSWORD(si->rowBytes) : DQZSWORD(si->rowBytes);
    const uint8_t *start = static_cast<const uint8_t *>(source) + rowOffset(si, DQZWORD(si->y)) + si->x * pixelStep;
    DQZWORD w = DQZWORD(si->w), h = DQZWORD(si->h);
    // Both helpers capture w and h by reference, so after a quarter turn has swapped the sides
    // they give the last row and column of the turned picture. Empty sides give 0 instead of
    // wrapping.
    auto lastRow = [&]() { return DQZSWORD(h ? h - 1 : 0); };
    auto lastCol = [&]() { return DQZSWORD(w ? w - 1 : 0); };
    // Quarter turn clockwise without moving pixels: the walk starts at the bottom left, x climbs
    // the source rows and y follows the source columns. A 2 x 3 picture becomes 3 x 2, its first
    // row being the left column read upward.
    if (type & 0x10000) {
        start += lastRow() * rowStep;
        const DQZSWORD ps = -rowStep;
        rowStep = pixelStep;
        pixelStep = ps;
        std::swap(w, h);
    }
    // Quarter turn the other way, starting at the top right, with x going down the source rows. It
    // works on the current walk, so together with the previous bit it restores the original one.
    if (type & 0x20000) {
        start += lastCol() * pixelStep;
        const DQZSWORD ps = rowStep;
        rowStep = -pixelStep;
        pixelStep = ps;
        std::swap(w, h);
    }
    // Half turn: start at the last pixel and reverse both directions.
    if (type & 0x40000) {
        start += lastRow() * rowStep + lastCol() * pixelStep;
        rowStep = -rowStep;
        pixelStep = -pixelStep;
    }
    // The two mirrors come after the turns, so they flip the columns and rows of the turned
    // picture and not those of the source.
    if (type & 0x100000) {
        start += lastCol() * pixelStep;
        pixelStep = -pixelStep;
    }
    if (type & 0x200000) {
        start += lastRow() * rowStep;
        rowStep = -rowStep;
    }
    // Width and height are stored after the turns, so the size comparison in TRMExec and the
    // converters sees the oriented picture.
    work->sourceStart = start;
    work->sourceWidth = w;
    work->sourceHeight = h;
    work->sourceRowStep = rowStep;
    work->sourcePixelStep = pixelStep;
    if (!rectangleFits(di) || di->samples < 0)
        return -1;
    if (db == 8)
        format |= TRM_DST_8;
    else if (db >= 9 && db <= 16)
        format |= TRM_DST_16;
    else
        return -1;
    // Nonzero when the converters' 16-bit results must be scaled down afterwards by TransDIB. With
    // equal depths on both sides the samples were not widened, so nothing has to be undone.
    work->destinationCode = (db >= 9 && db <= 15 && db != sb) ? (db | scaling) : 0;
    const DQZWORD dstLayout = layoutBit(di->type);
    if (!dstLayout || (!isGrayType(di->type) && cd < 3))
        return -1;
    format |= dstLayout << 8;
    const DQZWORD dstWidth = db == 8 ? 1 : 2;
    work->destinationStart =
        static_cast<uint8_t *>(destination) + rowOffset(di, DQZWORD(di->y)) + DQZWORD(di->x) * cd * dstWidth;
    work->destinationRowStep = isBottomUp(di->type) ? -DQZSWORD(di->rowBytes) : DQZSWORD(di->rowBytes);
    work->destinationWidth = DQZWORD(di->w);
    work->destinationHeight = DQZWORD(di->h);
    work->destinationSampleCount = cd;
    // Passes on only the options the converters decode. Orientation and scaling bits are already
    // used up, and leaving them in would make Format reject the word.
    format |= type & (0x80000000u | 0x40000000 | 0x20000000 | 0x10000000 | 0x80000 | 0x8000);
    work->format = format;
    return 0;
}

// Copies the source walk, in oriented order, into the packed temporary buffer, widening 9 to
// 15-bit samples on the way. It then redirects the source fields to that buffer, so the converters
// need not know about the copy.
int32_t StoreDIB(TRMWORK *work)
{
    if (!work || !work->temporary || !work->temporarySize)
        return -1;
    const DQZWORD code = work->sourceCode;
    const DQZWORD bits = code & 0xFF;
    const DQZWORD scaling = code & (kScaleShift | kScaleExact);
    const bool plain = (code == 8 || code == 16);
    // A code is either a plain 8 or 16, or a depth from 9 to 15 with at most one scaling bit and
    // nothing else.
    if (!plain && (bits < 9 || bits > 15 || scaling == (kScaleShift | kScaleExact) || (code & ~(0xFF | scaling))))
        return -1;
    const bool shift = scaling == kScaleShift;
    const DQZWORD cs = work->sourceSamples;
    // Only code 8 has one-byte samples; depths from 9 to 16 are stored in two bytes.
    const bool wideIn = code != 8;
    uint8_t *out = work->temporary;
    for (DQZWORD y = 0; y < work->sourceHeight; ++y)
        for (DQZWORD x = 0; x < work->sourceWidth; ++x) {
            const uint8_t *p = sourcePixel(work, x, y);
            for (DQZWORD k = 0; k < cs; ++k) {
                DQZWORD v = readSample(p, k, wideIn);
                if (!plain)
                    v = scaleUp(v, bits, shift);
                if (wideIn) {
                    reinterpret_cast<uint16_t *>(out)[0] = uint16_t(v);
                    out += 2;
                } else {
                    *out++ = uint8_t(v);
                }
            }
        }
    // The copy is already turned and top-down, so both steps become positive. With 100 pixels of
    // three 16-bit samples they are 6 and 600 bytes.
    work->sourceStart = work->temporary;
    work->sourcePixelStep = DQZSWORD(cs * (wideIn ? 2 : 1));
    work->sourceRowStep = DQZSWORD(work->sourceWidth) * work->sourcePixelStep;
    return 0;
}

// Scales the destination rectangle in place from 16 bits down to the wanted depth. Code 0 is an
// error here, so TRMExec calls it only when a code is set.
int32_t TransDIB(TRMWORK *work)
{
    if (!work)
        return -1;
    const DQZWORD code = work->destinationCode, bits = code & 0xFF, scaling = code & (kScaleShift | kScaleExact);
    if (bits < 9 || bits > 15 || scaling == (kScaleShift | kScaleExact) || (code & ~(0xFF | scaling)))
        return -1;
    const bool shift = scaling == kScaleShift;
    for (DQZWORD y = 0; y < work->destinationHeight; ++y)
        for (DQZWORD x = 0; x < work->destinationWidth; ++x) {
            auto *p = reinterpret_cast<uint16_t *>(destinationPixel(work, x, y, true));
            for (DQZWORD k = 0; k < work->destinationSampleCount; ++k)
                p[k] = uint16_t(scaleDown(p[k], bits, shift));
        }
    return 0;
}

// Converts pixel by pixel between pictures of equal size: it gathers the colours in destination
// order, then writes or blends them, then places the extra samples. The format and sample counts
// are checked before the first write, so a refusal leaves the destination as it was.
int32_t TrimmedDIB(TRMWORK *work)
{
    if (!work)
        return -1;
    const Format f(work->format);
    if (!f.valid || f.bad)
        return -1;
    const DQZWORD o = f.options;
    // The list is closed: kFront or kSwap alone, for instance, is refused.
    const bool rowOk = o == 0 || o == kBlend || o == (kFront | kBlend) || o == kExtra || o == (kExtra | kBlend)
        || o == (kExtra | kSwap) || o == (kExtra | kFront) || o == (kExtra | kFront | kBlend)
        || o == (kExtra | kFront | kSwap);
    if (!rowOk)
        return -1;
    // The gray colour option covers just 8-bit colour to 8-bit colour without other options. Such
    // a pixel gets one gray value in all three samples.
    if (f.gray && (o != 0 || f.src16 || f.dst16 || f.src == 1 || f.dst == 1))
        return -1;
    if (!work->sourceStart || !work->destinationStart || work->sourceWidth != work->destinationWidth
        || work->sourceHeight != work->destinationHeight)
        return -1;
    const DQZWORD cs = work->sourceSamples, cd = work->destinationSamples, ns = f.ns(), nd = f.nd();
    // Blending reads one alpha sample beyond the source colours, and kExtra needs a spare sample
    // on both sides.
    if ((o & kBlend) && cs < ns + 1)
        return -1;
    if ((o & kExtra) && (cs < ns + 1 || cd < nd + 1))
        return -1;
    // An empty rectangle counts as success, but only after the format has been accepted.
    if (work->sourceWidth == 0 || work->sourceHeight == 0)
        return 0;
    const bool wide = f.wide();
    const uint32_t M = wide ? 65535 : 255;
    // Number of extra samples both sides have room for: 5 source and 4 destination samples with
    // three colours each give 1. SetupDIB has made sure that neither subtraction goes below zero.
    const DQZWORD k = (cs - ns) < (cd - nd) ? (cs - ns) : (cd - nd);
    // 255 * 257 is 65535, so this factor maps the full 8-bit range onto the full 16-bit range and
    // the division undoes it exactly. Other 16-bit values round down: 65534 becomes 254.
    auto enter = [&](uint32_t v) { return (wide && !f.src16) ? v * 257 : v; };
    auto leave = [&](uint32_t v) { return (wide && !f.dst16) ? v / 257 : v; };
    const bool front = (o & kFront) != 0;
    for (DQZWORD y = 0; y < work->sourceHeight; ++y)
        for (DQZWORD x = 0; x < work->sourceWidth; ++x) {
            const uint8_t *s = sourcePixel(work, x, y);
            uint8_t *d = destinationPixel(work, x, y, f.dst16);
            auto in = [&](DQZWORD i) { return enter(readSample(s, i, f.src16)); };
            // With kFront the extra samples lead the source pixel, and the colours are its last ns
            // samples.
            const DQZWORD colourAt = front ? cs - ns : 0;
            auto colour = [&](DQZWORD i) { return in(colourAt + i); };
            uint32_t conv[3];
            // This test must come first, otherwise the copy branches below would take the pixel
            // and keep its colour.
            if (f.gray) {
                const uint32_t g = grayOf(f.src, colour);
                conv[0] = conv[1] = conv[2] = g;
            } else if (ns == 1) {
                conv[0] = conv[1] = conv[2] = colour(0);
            } else if (nd == 1) {
                conv[0] = grayOf(f.src, colour);
            } else if (f.src == f.dst) {
                for (int c = 0; c < 3; ++c)
                    conv[c] = colour(DQZWORD(c));
            } else {
                // Layouts 2 and 4 differ only in the order of the first and third colour, so
                // reading backwards converts either one into the other.
                for (int c = 0; c < 3; ++c)
                    conv[c] = colour(DQZWORD(2 - c));
            }
            const uint32_t wrap = f.dst16 ? 0xFFFF : 0xFF;
            auto put = [&](DQZWORD i, uint32_t v) { writeSample(d, i, f.dst16, v); };
            // The sum wraps instead of saturating: 200 + 100 at 8 bits gives 44. The result is
            // meaningful only if the destination value leaves room for the addend.
            auto add = [&](DQZWORD i, uint32_t v) { put(i, (readSample(d, i, f.dst16) + v) & wrap); };
            // In these three combinations the extra samples lead the destination pixel, so the
            // colours move to its end.
            const DQZWORD colourOut = (o == (kExtra | kSwap) || o == (kExtra | kFront) || o == (kExtra | kFront | kBlend))
                ? cd - nd
                : 0;
            if (o & kBlend) {
                // Alpha is the first sample of the pixel with kFront, otherwise the first one
                // after the colours.
                const uint32_t alpha = front ? in(0) : in(ns);
                for (DQZWORD c = 0; c < nd; ++c)
                    add(colourOut + c, leave(conv[c] * alpha / M));
                // With kExtra the alpha is accumulated too, next to the colours or in front of
                // them. With kBlend alone the destination's extra samples stay untouched.
                if (o == (kExtra | kBlend))
                    add(nd, leave(alpha));
                else if (o == (kExtra | kFront | kBlend))
                    add(0, leave(alpha));
                continue;
            }
            for (DQZWORD c = 0; c < nd; ++c)
                put(colourOut + c, leave(conv[c]));
            // Just the k shared extra samples are copied; further destination samples keep their
            // old values. Without kExtra none of them is written.
            if (o == kExtra) {
                for (DQZWORD i = 0; i < k; ++i)
                    put(nd + i, leave(in(ns + i)));
            } else if (o == (kExtra | kSwap)) {
                for (DQZWORD i = 0; i < k; ++i)
                    put(i, leave(in(ns + i)));
            } else if (o == (kExtra | kFront)) {
                for (DQZWORD i = 0; i < k; ++i)
                    put(i, leave(in(i)));
            } else if (o == (kExtra | kFront | kSwap)) {
                for (DQZWORD i = 0; i < k; ++i)
                    put(nd + i, leave(in(i)));
            }
        }
    return 0;
}

// Hands the job to TrimmedDIB unless kExtra is set and exactly one side is gray. In that case no
// extra samples are copied from the source.
int32_t TrimmedDIB_OLD(TRMWORK *work)
{
    if (!work)
        return -1;
    const Format f(work->format);
    if (!f.valid || f.bad || f.gray || (f.options != 0 && f.options != kExtra))
        return -1;
    if (f.options == 0 || (f.src == 1) == (f.dst == 1))
        return TrimmedDIB(work);
    if (!work->sourceStart || !work->destinationStart || work->sourceWidth != work->destinationWidth
        || work->sourceHeight != work->destinationHeight)
        return -1;
    const bool wide = f.wide();
    auto enter = [&](uint32_t v) { return (wide && !f.src16) ? v * 257 : v; };
    auto leave = [&](uint32_t v) { return (wide && !f.dst16) ? v / 257 : v; };
    for (DQZWORD y = 0; y < work->sourceHeight; ++y)
        for (DQZWORD x = 0; x < work->sourceWidth; ++x) {
            const uint8_t *s = sourcePixel(work, x, y);
            uint8_t *d = destinationPixel(work, x, y, f.dst16);
            auto in = [&](DQZWORD i) { return enter(readSample(s, i, f.src16)); };
            if (f.src == 1) {
                // Gray to colour writes the three colour samples and leaves any further
                // destination samples as they are.
                for (DQZWORD c = 0; c < 3; ++c)
                    writeSample(d, c, f.dst16, leave(in(0)));
            } else {
                const uint32_t g = leave(grayOf(f.src, in));
                // Colour to gray puts the gray value into every destination sample, the extra ones
                // included.
                for (DQZWORD c = 0; c < work->destinationSamples; ++c)
                    writeSample(d, c, f.dst16, g);
            }
        }
    return 0;
}

}  // extern "C"

namespace {

// Nothing and Refuse differ for the caller: the first succeeds with the destination untouched, the
// second makes the stretch return -1.
enum class Effect { Write, Gray, Reverse, Nothing, Refuse };

// What a stretch method does with a format word (8-bit both sides only).
Effect stretchEffect(DQZWORD format, int method)
{
    const Format f(format);
    if (!f.valid || f.bad || f.gray || f.options)
        return Effect::Refuse;
    // A 16-bit sample on either side is a valid format, but the stretch methods write nothing for
    // it.
    if (f.src16 || f.dst16)
        return Effect::Nothing;
    if (f.src == 1 && f.dst == 1)
        return Effect::Write;
    if (f.src == 1)
        return Effect::Nothing;
    // Method numbers are 0 for StretchDIB_NN, 1 for StretchDIB_BL and 2 for StretchDIB_FE. Gray
    // output from colour is made only from layout 2, and not by method 1.
    if (f.dst == 1) {
        if (f.src == 4)
            return Effect::Nothing;
        return method == 1 ? Effect::Nothing : Effect::Gray;
    }
    if (f.src == f.dst)
        return Effect::Write;
    // Swapping the colour order is done by methods 0 and 1; method 2 leaves the destination
    // untouched.
    return method == 2 ? Effect::Nothing : Effect::Reverse;
}

// Common frame of the three stretch methods: it checks the job, settles the effect once, and calls
// row for each destination row until the callback asks to stop.
template <typename Row>
int32_t stretchFrame(TRMWORK *work, int method, Row row)
{
    if (!work)
        return -1;
    report(work, 2, 0);
    if (!work->sourceStart || !work->destinationStart || !work->destinationWidth || !work->destinationHeight)
        return -1;
    // Method 1 subtracts one from the source sides, which would wrap around on an empty source.
    if (method == 1 && (!work->sourceWidth || !work->sourceHeight))
        return -1;
    const Effect effect = stretchEffect(work->format, method);
    if (effect == Effect::Refuse)
        return -1;
    if (effect != Effect::Nothing) {
        for (DQZWORD i = 0; i < work->destinationHeight; ++i) {
            row(i, effect);
            if (!rowDone(work, i, work->destinationHeight))
                break;
        }
    }
    report(work, 2, 100);
    // A resampling stopped by the callback has not filled the destination.
    return work->cancelled ? -1 : 0;
}

// For Gray the index c has no influence, since the one output sample draws on all three colours.
// Reverse reads sample 2 - c.
inline uint32_t sourceValue(const uint8_t *p, Effect effect, DQZWORD layout, int c)
{
    if (effect == Effect::Gray)
        return grayOf(layout, [&](DQZWORD k) { return uint32_t(p[k]); });
    if (effect == Effect::Reverse)
        return p[2 - c];
    return p[c];
}

}  // namespace

extern "C" {

int32_t StretchDIB_NN(TRMWORK *work)
{
    return stretchFrame(work, 0, [&](DQZWORD i, Effect effect) {
        const Format f(work->format);
        const DQZWORD n = f.nd();
        // Multiplying before dividing keeps the mapping in integers and the result below the
        // source height. Four rows stretched to six are taken as 0, 0, 1, 2, 2, 3.
        const DQZWORD sy = i * work->sourceHeight / work->destinationHeight;
        for (DQZWORD j = 0; j < work->destinationWidth; ++j) {
            const uint8_t *p = sourcePixel(work, j * work->sourceWidth / work->destinationWidth, sy);
            uint8_t *d = destinationPixel(work, j, i, false);
            for (DQZWORD c = 0; c < n; ++c)
                d[c] = uint8_t(sourceValue(p, effect, f.src, int(c)));
        }
    });
}

int32_t StretchDIB_BL(TRMWORK *work)
{
    return stretchFrame(work, 1, [&](DQZWORD i, Effect effect) {
        const Format f(work->format);
        const DQZWORD n = f.nd(), sw = work->sourceWidth, sh = work->sourceHeight;
        const DQZWORD dw = work->destinationWidth, dh = work->destinationHeight;
        // The span is sh - 1 steps over dh rows. From 4 rows to 6, the last one falls at 5 * 3 / 6
        // = 2.5, halfway between source rows 2 and 3.
        const double sy = double(i) * double(sh - 1) / double(dh);
        // The second neighbour is held at the last row, so a source of a single row is blended
        // with itself.
        const DQZWORD y0 = DQZWORD(sy), y1 = y0 + 1 < sh ? y0 + 1 : sh - 1;
        const uint64_t fy = uint64_t((sy - double(y0)) * 1024);
        for (DQZWORD j = 0; j < dw; ++j) {
            const double sx = double(j) * double(sw - 1) / double(dw);
            const DQZWORD x0 = DQZWORD(sx), x1 = x0 + 1 < sw ? x0 + 1 : sw - 1;
            const uint64_t fx = uint64_t((sx - double(x0)) * 1024);
            // Fractions are in 1/1024 units, so the four weights add up to 1 << 20. The shift by
            // 20 below removes that factor, and the result cannot exceed 255.
            const uint64_t w00 = (1024 - fx) * (1024 - fy), w10 = fx * (1024 - fy), w01 = (1024 - fx) * fy,
                           w11 = fx * fy;
            const uint8_t *p00 = sourcePixel(work, x0, y0), *p10 = sourcePixel(work, x1, y0);
            const uint8_t *p01 = sourcePixel(work, x0, y1), *p11 = sourcePixel(work, x1, y1);
            uint8_t *d = destinationPixel(work, j, i, false);
            for (DQZWORD c = 0; c < n; ++c) {
                const int cc = int(c);
                d[c] = uint8_t((w00 * sourceValue(p00, effect, f.src, cc) + w10 * sourceValue(p10, effect, f.src, cc)
                                + w01 * sourceValue(p01, effect, f.src, cc) + w11 * sourceValue(p11, effect, f.src, cc))
                               >> 20);
            }
        }
    });
}

// Weights up to 5 x 5 source pixels around the exact position by their distance, within a radius
// of 2, then divides by the sum of the weights.
int32_t StretchDIB_FE(TRMWORK *work)
{
    return stretchFrame(work, 2, [&](DQZWORD i, Effect effect) {
        const Format f(work->format);
        const DQZWORD n = f.nd();
        // Signed sizes let the window start at -2 near the edge, where the tests below skip it;
        // unsigned values would wrap.
        const DQZSWORD sw = DQZSWORD(work->sourceWidth), sh = DQZSWORD(work->sourceHeight);
        const double sy = double(i) * double(sh) / double(work->destinationHeight);
        const DQZSWORD y0 = DQZSWORD(sy);
        for (DQZWORD j = 0; j < work->destinationWidth; ++j) {
            const double sx = double(j) * double(sw) / double(work->destinationWidth);
            const DQZSWORD x0 = DQZSWORD(sx);
            double wsum = 0, sum[3] = {0, 0, 0};
            for (DQZSWORD y = y0 - 2; y <= y0 + 2; ++y) {
                if (y < 0 || y >= sh)
                    continue;
                for (DQZSWORD x = x0 - 2; x <= x0 + 2; ++x) {
                    if (x < 0 || x >= sw)
                        continue;
                    const double dx = double(x) - sx, dy = double(y) - sy;
                    const double r = std::sqrt(dx * dx + dy * dy);
                    double k;
                    // The curve runs from 4 at the centre to 0 at distance 1, is negative between
                    // 1 and 2, and returns to 0 at 2. Scaled by 0.25, a pixel hit exactly weighs
                    // 1, its direct neighbours 0 and its diagonal ones about -0.08.
                    if (r < 0.5)
                        k = 4 - 7 * r * r;
                    else if (r < 1)
                        k = 7 - 12 * r + 5 * r * r;
                    else if (r < 1.5)
                        k = 5 - 8 * r + 3 * r * r;
                    else if (r <= 2)
                        k = -4 + 4 * r - r * r;
                    else
                        continue;
                    const double w = k * 0.25;
                    wsum += w;
                    const uint8_t *p = sourcePixel(work, DQZWORD(x), DQZWORD(y));
                    for (DQZWORD c = 0; c < n; ++c)
                        sum[c] += w * double(sourceValue(p, effect, f.src, int(c)));
                }
            }
            uint8_t *d = destinationPixel(work, j, i, false);
            for (DQZWORD c = 0; c < n; ++c) {
                double v = sum[c];
                // The weights do not add up to 1, and near an edge some of them are missing, so
                // the division is needed to keep the brightness level.
                if (wsum != 0)
                    v = v / wsum;
                // Negative weights can push the result past either end next to sharp edges, so it
                // is clamped before the cast.
                d[c] = v >= 255 ? 255 : v <= 0 ? 0 : uint8_t(v);
            }
        }
    });
}

// Halves the picture by averaging 2 x 2 blocks, truncating the mean. It does not call the progress
// callback, so it cannot be stopped midway.
int32_t ReduceDIB(TRMWORK *work)
{
    if (!work || !work->sourceStart || !work->destinationStart)
        return -1;
    const DQZWORD dw = work->destinationWidth, dh = work->destinationHeight;
    // The source may be larger than twice the destination; rows and columns beyond 2 * dh and 2 *
    // dw are simply not read.
    if (work->sourceWidth < 2 * dw || work->sourceHeight < 2 * dh)
        return -1;
    const Format f(work->format);
    if (!f.valid || f.bad || f.gray || (f.options != 0 && f.options != kExtra))
        return -1;
    const bool extra = f.options == kExtra, wide = f.wide();
    const DQZWORD cs = work->sourceSamples, cd = work->destinationSamples;
    const DQZWORD common = cs < cd ? cs : cd;
    auto enter = [&](uint32_t v) { return (wide && !f.src16) ? v * 257 : v; };
    auto leave = [&](uint32_t v) { return (wide && !f.dst16) ? v / 257 : v; };
    for (DQZWORD y = 0; y < dh; ++y)
        for (DQZWORD x = 0; x < dw; ++x) {
            const uint8_t *q[4] = {sourcePixel(work, 2 * x, 2 * y), sourcePixel(work, 2 * x + 1, 2 * y),
                                   sourcePixel(work, 2 * x, 2 * y + 1), sourcePixel(work, 2 * x + 1, 2 * y + 1)};
            auto mean = [&](DQZWORD k) {
                uint32_t s = 0;
                for (const uint8_t *p : q)
                    s += enter(readSample(p, k, f.src16));
                return s >> 2;
            };
            // Each pixel is turned to gray first and the four grays are averaged, so truncation
            // happens per pixel and again in the mean.
            auto grayMean = [&]() {
                if (f.src == 1)
                    return mean(0);
                uint32_t s = 0;
                for (const uint8_t *p : q)
                    s += grayOf(f.src, [&](DQZWORD k) { return enter(readSample(p, k, f.src16)); });
                return s >> 2;
            };
            uint8_t *d = destinationPixel(work, x, y, f.dst16);
            auto put = [&](DQZWORD k, uint32_t v) { writeSample(d, k, f.dst16, leave(v)); };
            const bool sameKind = (f.src == 1) == (f.dst == 1);
            if (!extra) {
                if (f.src == 1 && f.dst == 1)
                    put(0, mean(0));
                else if (f.dst == 1)
                    put(0, grayMean());
                else if (f.src == 1) {
                    const uint32_t m = mean(0);
                    put(0, m);
                    put(1, m);
                    put(2, m);
                } else if (f.src == f.dst) {
                    for (DQZWORD c = 0; c < 3; ++c)
                        put(c, mean(c));
                } else {
                    for (DQZWORD c = 0; c < 3; ++c)
                        put(c, mean(2 - c));
                }
            } else if (!sameKind) {
                // With kExtra and gray on just one side, the gray mean fills all destination
                // samples, extra ones included.
                const uint32_t g = grayMean();
                for (DQZWORD k = 0; k < cd; ++k)
                    put(k, g);
            } else if (f.src == 1 || f.src == f.dst) {
                // When the layouts agree, colours and extra samples are averaged alike at their
                // own index, as far as both sides have them.
                for (DQZWORD k = 0; k < common; ++k)
                    put(k, mean(k));
            } else {
                for (DQZWORD c = 0; c < 3; ++c)
                    put(c, mean(2 - c));
                // Only the three colours change order; extra samples from index 3 on keep their
                // places.
                for (DQZWORD k = 3; k < common; ++k)
                    put(k, mean(k));
            }
        }
    return 0;
}

// Doubles the picture by averaging neighbours, keeping two lines of horizontal sums so that each
// source row is read once. The destination must be exactly twice the source both ways.
int32_t ExpandDIB(TRMWORK *work)
{
    if (!work || work->line1 || work->line2)
        return -1;
    if (!work->sourceStart || !work->destinationStart)
        return -1;
    const DQZWORD sw = work->sourceWidth, sh = work->sourceHeight, dw = work->destinationWidth;
    if (dw != 2 * sw || work->destinationHeight != 2 * sh)
        return -1;
    const DQZWORD cs = work->sourceSamples;
    // The added element keeps the request above zero bytes when the width is 0.
    work->line1 = static_cast<DQZWORD *>(std::calloc(dw * cs + 1, sizeof(DQZWORD)));
    if (!work->line1)
        return -2;
    work->line2 = static_cast<DQZWORD *>(std::calloc(dw * cs + 1, sizeof(DQZWORD)));
    if (!work->line2)
        return -2;
    const Format f(work->format);
    auto release = [&]() {
        std::free(work->line1);
        std::free(work->line2);
        work->line1 = work->line2 = nullptr;
    };
    if (!f.valid || f.bad || f.gray || f.options)
        return -1;
    // Pixels are written only for 8-bit gray output from gray or layout 2. Other accepted formats
    // return 0 with the destination untouched.
    const bool writes = !f.src16 && !f.dst16 && f.dst == 1 && (f.src == 1 || f.src == 2);
    if (!writes) {
        release();
        return 0;
    }
    if (f.src == 1 && cs != 1)
        return -1;
    auto value = [&](DQZWORD x, DQZWORD y) -> DQZWORD {
        const uint8_t *p = sourcePixel(work, x, y);
        if (f.src == 1)
            return p[0];
        return grayOf(2, [&](DQZWORD k) { return uint32_t(p[k]); });
    };
    // Even entries hold a pixel, odd ones the undivided sum of two neighbours, with the last pixel
    // counted twice. A row 10, 20 gives 10, 30, 20, 40.
    auto fill = [&](DQZWORD *L, DQZWORD y) {
        for (DQZWORD k = 0; k < sw; ++k) {
            L[2 * k] = value(k, y);
            L[2 * k + 1] = k + 1 < sw ? value(k, y) + value(k + 1, y) : 2 * value(k, y);
        }
    };
    auto out = [&](DQZWORD x, DQZWORD y, DQZWORD v) { destinationPixel(work, x, y, false)[0] = uint8_t(v); };
    DQZWORD *L = work->line1, *N = work->line2;
    if (sh > 0)
        fill(L, 0);
    for (DQZWORD y = 0; y + 1 < sh; ++y) {
        fill(N, y + 1);
        for (DQZWORD k = 0; k < sw; ++k) {
            // Division is put off to this point to round only once: a lone value needs no shift, a
            // sum of two needs 1, and a sum of four needs 2.
            out(2 * k, 2 * y, L[2 * k]);
            out(2 * k + 1, 2 * y, L[2 * k + 1] >> 1);
            out(2 * k, 2 * y + 1, (L[2 * k] + N[2 * k]) >> 1);
            out(2 * k + 1, 2 * y + 1, (L[2 * k + 1] + N[2 * k + 1]) >> 2);
        }
        // The next line becomes the current one, and the old buffer is reused for the row after
        // it.
        DQZWORD *t = L;
        L = N;
        N = t;
    }
    // The last source row has no row below to average with, so both of its destination rows repeat
    // it.
    if (sh > 0)
        for (DQZWORD k = 0; k < sw; ++k)
            for (DQZWORD r = 2 * sh - 2; r < 2 * sh; ++r) {
                out(2 * k, r, L[2 * k]);
                out(2 * k + 1, r, L[2 * k + 1] >> 1);
            }
    release();
    return 0;
}

// Runs one job in fixed order: set-up, optional copy of the source, conversion or resampling, then
// scaling down to the destination depth. Returns 0 on success, -2 when memory runs out and -1
// otherwise.
int32_t TRMExec(DQZWORD *handle, const void *source, const TRMINFO *sourceInfo, void *destination,
                const TRMINFO *destinationInfo, DQZWORD type)
{
    TRMWORK *work = blockOf(handle);
    // A temporary buffer still attached to the block refuses the job, as its pointer would be
    // overwritten below.
    if (!work || !source || !sourceInfo || !destination || !destinationInfo || work->temporary)
        return -1;
    report(work, 2, 0);
    // The flag outlives a job, so without this reset one cancelled stretch would make later ones
    // fail too.
    work->cancelled = 0;
    if (SetupDIB(work, source, sourceInfo, destination, destinationInfo, type) != 0)
        return -1;
    if (work->sourceCode) {
        work->temporary = static_cast<uint8_t *>(std::malloc(work->temporarySize ? work->temporarySize : 1));
        if (!work->temporary)
            return -2;
        if (StoreDIB(work) != 0)
            return -1;
    }
    int32_t status;
    // The sizes are compared after orientation, and when they match, the method number in the low
    // 16 bits of type is not looked at.
    if (work->sourceWidth == work->destinationWidth && work->sourceHeight == work->destinationHeight) {
        status = TrimmedDIB(work);
    } else {
        switch (type & 0xFFFF) {
        case 0: status = StretchDIB_NN(work); break;
        case 1: status = StretchDIB_BL(work); break;
        case 2: status = StretchDIB_FE(work); break;
        case 256: status = ReduceDIB(work); break;
        case 512: status = ExpandDIB(work); break;
        // These method numbers are accepted and succeed without resampling anything.
        case 4:
        case 16:
        case 32: status = 0; break;
        default: status = -1; break;
        }
    }
    if (status != 0)
        return status == -2 ? -2 : -1;
    // This has to follow the conversion, since the converters write 16-bit values and the scaling
    // reads them back from the destination.
    if (work->destinationCode && TransDIB(work) != 0)
        return -1;
    std::free(work->temporary);
    work->temporary = nullptr;
    report(work, 2, 100);
    return 0;
}

}  // extern "C"
