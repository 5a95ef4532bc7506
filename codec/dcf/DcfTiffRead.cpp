// The TIFF image reader: uncompressed, PackBits and JPEG strips (with shared tables),
// old-style JPEG streams, palettes, YCbCr, the two grey conventions and reduced reads of
// uncompressed RGB, line by line into a complibRect (B,G,R order for RGB).
#include "codec/dcf/DcfInternal.h"

#include <cstring>

namespace {

// The reader is chosen once in initReadFile and kept in r->lineReader. kNone means that nothing is
// set up yet, so the next read call runs initReadFile. kPlanar marks layouts and compressions that
// initReadFile then refuses.
enum Reader { kNone = 0, kChunky, kPackBits, kOldJpeg, kJpegStrips, kPlanar };
enum Converter { kCopy = 1, kInvert, kRgb, kPalette, kYccKeep, kYccRgb };

// Bounds the strip table, at 8 bytes a strip, to 32 MiB, whatever height and rows per strip the
// header declares.
constexpr uint64_t kMaxStrips = uint64_t(1) << 22;

bool hostIsLittle()
{
    const uint16_t probe = 1;
    return *reinterpret_cast<const uint8_t*>(&probe) == 1;
}

// Reads value i of an entry (SHORT or LONG), or all ones past its count.
bool entryValue(dcfFile* f, const dcfTagEntry& e, uint32_t i, uint32_t* out)
{
    // An entry shorter than the strip count is no error: the missing slots get all ones, the same
    // mark dcfSecondPass fills the table with and the strip readers test for.
    if (i >= e.count) {
        *out = 0xFFFFFFFFu;
        return true;
    }
    uint32_t size = dcfTypeSize(e.type);
    if (e.type != 3 && e.type != 4)
        return false;
    // Values that fit in four bytes sit in the entry itself. Two SHORTs share the field with the
    // first in the upper half: 0x00020001 gives 2 for i = 0 and 1 for i = 1. A single SHORT is
    // taken as the whole field.
    if (uint64_t(size) * e.count <= 4) {
        if (e.type == 4)
            *out = e.valueOrOffset;
        else
            *out = e.count == 2 ? (i == 0 ? e.valueOrOffset >> 16 : e.valueOrOffset & 0xFFFF) : e.valueOrOffset;
        return true;
    }
    uint64_t at = uint64_t(e.valueOrOffset) + uint64_t(i) * size;
    if (!dcfInside(f, at, size))
        return false;
    // The position is put back even when the read fails, so a lookup does not move the caller's
    // place in the file.
    int64_t saved = f->pos;
    dcfSeek(f, f->base + int64_t(at), 0);
    bool ok;
    if (size == 2) {
        uint16_t v;
        ok = dcfRead16(f, &v);
        *out = v;
    } else {
        ok = dcfRead32(f, out);
    }
    f->pos = saved;
    return ok;
}

// Counts how often the picture can be halved while its long side is over 160 and its short side
// over 120, and reports at least 1. For 1024 x 768 the steps are 512 x 384, 256 x 192 and 128 x
// 96, so the result is 3.
int32_t halvings(int32_t w, int32_t h)
{
    int32_t lng = w > h ? w : h, shrt = w > h ? h : w, n = 0;
    while (lng > 160 && shrt > 120) {
        lng >>= 1;
        shrt >>= 1;
        ++n;
    }
    return n < 1 ? 1 : n;
}

// Whether the strips can hold the picture the directory declares: its rows at their length
// uncompressed; in PackBits a 64th of that (two bytes give at most 128); a bilevel picture in
// the fax codings (1 bit can code a whole white line) a 65,536th; in any other compression a
// 2048th, beyond what deflate, LZW or JPEG reach. The strips count as far as the data goes. A
// damaged or hostile header that declares billions of pixels over a few kilobytes fails here.
bool stripsCanHold(const dcfFile* f, const dcfIfdRecord* r)
{
    // Depths the reader does not take are refused for that, as unsupported.
    if (!r->stripTable || r->width <= 0 || r->height <= 0 || r->bitsPerSample < 1 || r->bitsPerSample > 16)
        return true;
    // Bits of one pixel, summed over the channels. A depth of 0 counts as 1, and channels past the
    // fourth take the fourth's depth.
    uint64_t bits = 0;
    const uint32_t channels = r->samplesPerPixel < 1 ? 1 : r->samplesPerPixel;
    // Separate planes: the table holds the strips of the first; YCbCr: its luma at least.
    const uint32_t perStrip = (r->planar == 2 || r->photometric == 6) ? 1 : channels;
    for (uint32_t k = 0; k < perStrip; ++k) {
        const uint32_t b = k < 4 ? r->bitsPerChannel[k] : r->bitsPerChannel[3];
        bits += b < 1 ? 1 : b;
    }
    // 128 bits, because width, bits and height all come from the header and their product can pass
    // 64 bits. An RGB picture of 100 x 50 at 8 bits needs 300 x 50 = 15,000 bytes, so PackBits
    // strips must hold at least 235.
    const unsigned __int128 needed = ((unsigned __int128)(uint32_t)r->width * bits + 7) / 8 * (uint32_t)r->height;
    uint64_t held = 0;
    const uint64_t limit = f->limit > 0 ? uint64_t(f->limit) : 0;
    for (int32_t k = 0; k < r->stripCount; ++k) {
        const uint64_t offset = r->stripTable[2 * k];
        const uint64_t count = r->stripTable[2 * k + 1];
        // A strip that starts past the data adds nothing, and one that runs over the end is cut
        // there. A missing count (all ones) thus stands for the rest of the file.
        if (offset < limit)
            held += count < limit - offset ? count : limit - offset;
    }
    uint64_t ratio = 2048;
    if (r->compression == 1)
        ratio = 1;
    else if (r->compression == 32773)
        ratio = 64;
    else if ((r->compression == 2 || r->compression == 3 || r->compression == 4 || r->compression == 34661) && bits == 1)
        ratio = 65536;
    return needed <= (unsigned __int128)held * ratio;
}

} // namespace

// Reads the directory entries that the image readers need. It relies on dcfFirstPass having run,
// since height, rows per strip, compression and the JPEG offset are used here but not read from
// their tags. Bit 16 of parseState is set at the very end, so a failed pass starts over on the
// next call.
uint32_t dcfSecondPass(dcfFile* f, dcfIfdRecord* r)
{
    if (r->parseState & 16)
        return COMPLIB_OK;
    if (!r->jpegOffset) {
        if (r->height <= 0)
            return COMPLIB_E_MALFORMED;
        // Missing or oversized rows per strip mean one strip for the whole picture. This also
        // keeps the division below from dividing by zero.
        if (r->rowsPerStrip <= 0 || r->rowsPerStrip > r->height)
            r->rowsPerStrip = r->height;
        // Rounded up, so a short last strip counts: height 100 with 32 rows per strip gives 4.
        uint64_t strips = (uint64_t(r->height) + uint64_t(r->rowsPerStrip) - 1) / uint64_t(r->rowsPerStrip);
        if (strips > kMaxStrips)
            return COMPLIB_E_MALFORMED;
        complibMemFree(r->stripTable);
        r->stripTable = static_cast<uint32_t*>(complibMemAlloc(strips * 8));
        if (!r->stripTable)
            return COMPLIB_E_NOMEMORY;
        // Every slot starts as missing. Without this, a file that lacks one of the two strip tags
        // would leave random offsets or counts in the table.
        std::memset(r->stripTable, 0xFF, size_t(strips * 8));
        r->stripCount = int32_t(strips);
    } else if (r->compression == 6 && r->rowsPerStrip > 0 && r->rowsPerStrip < r->height) {
        // An old-style JPEG stream is decoded as one piece by readOldJpeg, so a picture cut into
        // several strips is refused here.
        return COMPLIB_E_UNSUPPORTED;
    }
    // 18 stands for "no photometric tag seen"; the check after the loop tests for it.
    r->photometric = 18;
    // The entries start after the 2-byte count at the head of the directory.
    dcfSeek(f, f->base + r->ifdOffset + 2, 0);
    for (uint32_t i = 0; i < r->entryCount; ++i) {
        dcfTagEntry e;
        if (uint32_t st = dcfTIFFGetDirectoryEntry(f, &e))
            return st;
        uint32_t v = 0;
        switch (e.tag) {
        case 256: r->width = int32_t(e.valueOrOffset); break;
        case 258: {
            uint32_t n = e.count < 4 ? e.count : 4;
            uint16_t common = 0;
            for (uint32_t k = 0; k < n; ++k) {
                if (!entryValue(f, e, k, &v))
                    return COMPLIB_E_MALFORMED;
                r->bitsPerChannel[k] = uint16_t(v);
                // One common depth for all channels, or 255 as soon as two differ: 8, 8, 8 gives
                // 8, while 5, 6, 5 gives 255. initReadFile refuses 255 because it is above 16. An
                // entry with no values gives 1 bit.
                common = k == 0 ? uint16_t(v) : (common == v ? common : 255);
            }
            r->bitsPerSample = n ? common : 1;
            break;
        }
        case 262:
            r->photometric = uint16_t(e.valueOrOffset);
            // A negative outColorSpace means no output space was chosen, so the file's own is
            // taken. A value set earlier stays.
            if (r->outColorSpace < 0)
                r->outColorSpace = int16_t(r->photometric);
            break;
        case 273:
        case 279:
            // With a separate JPEG stream no table was allocated above, and the strip tags are
            // passed over.
            if (!r->stripTable)
                break;
            if (e.tag == 273)
                r->locationFlag |= 0x80000000u;
            for (int32_t k = 0; k < r->stripCount; ++k) {
                if (!entryValue(f, e, uint32_t(k), &v))
                    return COMPLIB_E_MALFORMED;
                // Offsets go to the even slots and byte counts to the odd ones, so the two tags
                // may come in either order.
                r->stripTable[2 * k + (e.tag == 273 ? 0 : 1)] = v;
            }
            break;
        case 274: r->orientation = uint16_t(e.valueOrOffset); break;
        case 284: r->planar = uint16_t(e.valueOrOffset); break;
        case 530:
            // The two subsampling factors are SHORTs packed in one field: 0x00020001 means 2
            // across and 1 down.
            r->ycbcrH = uint16_t(e.valueOrOffset >> 16);
            r->ycbcrV = uint16_t(e.valueOrOffset & 0xFFFF);
            break;
        case 531: r->ycbcrPos = uint16_t(e.valueOrOffset); break;
        case 320: {
            // The colour map is three runs, all reds, then all greens, then all blues. With 768
            // values there are 256 colours, and colour 5 is made of values 5, 261 and 517.
            uint32_t entries = e.count / 3;
            if (entries == 0 || e.type != 3)
                break;
            // The whole map is checked against the file before memory is sized by its count.
            if (!dcfInside(f, e.valueOrOffset, uint64_t(e.count) * 2))
                return COMPLIB_E_MALFORMED;
            complibMemFree(r->palette);
            r->palette = static_cast<uint8_t*>(complibMemAlloc(uint64_t(entries) * 4));
            if (!r->palette)
                return COMPLIB_E_NOMEMORY;
            r->paletteEntries = entries;
            for (uint32_t k = 0; k < entries; ++k) {
                uint32_t red, green, blue;
                entryValue(f, e, k, &red);
                entryValue(f, e, entries + k, &green);
                entryValue(f, e, 2 * entries + k, &blue);
                // Stored as B, G, R in steps of 4 bytes, keeping the high byte of each 16-bit
                // value. The fourth byte is left unset and is not read by convertLine.
                r->palette[4 * k] = uint8_t(blue >> 8);
                r->palette[4 * k + 1] = uint8_t(green >> 8);
                r->palette[4 * k + 2] = uint8_t(red >> 8);
            }
            break;
        }
        default: break;
        }
        // Seeks to the next 12-byte entry by its index, so it does not matter where the handling
        // of this one left the position.
        dcfSeek(f, f->base + r->ifdOffset + 2 + 12 * int64_t(i + 1), 0);
    }
    // Applies just while an image is being read. At other times a directory without a usable
    // photometric value passes.
    if ((f->flags & DCF_FLAG_READING_IMAGE) && (r->photometric == 18 || r->photometric > 8))
        return COMPLIB_E_NOTFOUND;
    // Must follow the loop, since it needs the final width, depths and strip table.
    if (!stripsCanHold(f, r))
        return COMPLIB_E_MALFORMED;
    // Reduced reads exist for uncompressed RGB alone, so other pictures get no scale levels here.
    if (r->compression == 1 && r->photometric == 2)
        r->scaleLevels = halvings(r->width, r->height);
    r->parseState |= 16;
    return COMPLIB_OK;
}

// Every public read or query function below calls this first. Both passes remember that they are
// done, or at least the second does through bit 16, so repeated calls do not parse the tags again.
uint32_t dcfIsIFDInitialized(dcfFile* f, dcfIfdRecord* r)
{
    if (uint32_t st = dcfFirstPass(f, r))
        return st;
    if (r->width == 0 || !(r->parseState & 16))
        return dcfSecondPass(f, r);
    return COMPLIB_OK;
}

// lineBuffer is one allocation that also contains the PackBits input buffer, or holds the
// assembled headers for JPEG strips, so inputBuffer must not be freed on its own.
void dcfTIFFCleanUp(dcfFile*, dcfIfdRecord* r)
{
    complibMemFree(r->lineBuffer);
    complibMemFree(r->palette);
    complibMemFree(r->stripTable);
    complibMemFree(r->stripStream);
    r->lineBuffer = r->palette = r->stripStream = nullptr;
    r->stripTable = nullptr;
}

// Gives the number of lines a caller should ask for at a time. The 32 for JPEG matches
// readJpegStrips, which refuses other multiples except for the last lines of the picture.
uint32_t dcfTIFFGetLinesAsDecodingUnit(dcfFile* f, dcfIfdRecord* r, int32_t* out)
{
    if (uint32_t st = dcfIsIFDInitialized(f, r))
        return st;
    switch (r->compression) {
    case 1:
    case 32773: *out = 1; return COMPLIB_OK;
    case 6:
    case 7: *out = 32; return COMPLIB_OK;
    default: *out = 0; return COMPLIB_E_UNSUPPORTED;
    }
}

// Both sides are shifted down, so a remainder is dropped: a width of 1001 at rr = 1 gives 500.
// dcfTIFFScaleOutputReadFile limits its lines by the same shifted height.
uint32_t dcfTIFFScaleOutputGetImageSize(dcfFile* f, dcfIfdRecord* r, int32_t* w, int32_t* h, int32_t rr)
{
    if (uint32_t st = dcfIsIFDInitialized(f, r))
        return st;
    if (r->compression != 1)
        return COMPLIB_E_UNSUPPORTED;
    *w = r->width >> rr;
    *h = r->height >> rr;
    return COMPLIB_OK;
}

// ---- reading state --------------------------------------------------------------------------

static void resetReader(dcfFile* f, dcfIfdRecord* r)
{
    (void)f;
    // Puts the reader back to the first line of the picture. The buffers stay allocated; whichever
    // set-up runs next replaces them.
    r->linesDelivered = 0;
    r->stripLinesLeft = 0;
    r->nextStrip = 0;
    r->unitLinesLeft = 0;
    r->stripBytesLeft = 0;
    r->inputHeld = 0;
    r->jpegLinesDone = 0;
    if (r->decoder) {
        jpgReadEpilog(r->decoder);
        r->decoder = nullptr;
    }
    // Makes the next read call go through initReadFile again, which picks the reader and converter
    // anew.
    r->lineReader = kNone;
}

// Picks the reader and the converter, works out the bytes per line and allocates the buffers. It
// runs on the first read and after each resetReader.
static uint32_t initReadFile(dcfFile*, dcfIfdRecord* r, int32_t lines)
{
    const int32_t w = r->width;
    if (w <= 0 || r->height <= 0)
        return COMPLIB_E_MALFORMED;
    int bits = r->bitsPerSample;
    // 1 to 16 bits a sample, the same for each: a line is never sized by a depth that is
    // not read (65,535 bits, or the mark of mixed depths).
    if (bits < 1 || bits > 16)
        return COMPLIB_E_UNSUPPORTED;
    if (r->photometric == 6) {
        int hs = r->ycbcrH, vs = r->ycbcrV;
        if ((hs != 1 && hs != 2 && hs != 4) || (vs != 1 && vs != 2 && vs != 4) || bits != 8 || r->samplesPerPixel != 3)
            return COMPLIB_E_UNSUPPORTED;
        if (r->outColorSpace != 2 && r->outColorSpace != 6)
            return COMPLIB_E_UNSUPPORTED;
        // For YCbCr, lineLength covers a whole row of blocks, that is vs picture lines. With a
        // width of 101 and 2 x 2 subsampling there are 51 blocks of 4 luma and 2 chroma bytes, so
        // 306 bytes hold two lines.
        r->linesPerUnit = vs;
        // A partial block at the right edge still takes a whole unit in the file.
        r->lineLength = int64_t((w + hs - 1) / hs) * (hs * vs + 2);
        r->lineConverter = r->outColorSpace == 2 ? kYccRgb : kYccKeep;
    } else {
        r->linesPerUnit = 1;
        // From 8 bits up each sample takes whole bytes, so 12 bits use 2. Below that samples are
        // packed and the line is padded to a byte: 10 pixels of 1 bit take 2 bytes.
        if (bits >= 8)
            r->lineLength = int64_t(w) * r->samplesPerPixel * ((bits + 7) / 8);
        else
            r->lineLength = (int64_t(w) * r->samplesPerPixel * bits + 7) / 8;
        // This also stops the mark 18, which dcfSecondPass lets through when the reading flag is
        // not set.
        if (r->photometric > 8 || r->photometric == 7)
            return COMPLIB_E_MALFORMED;
        // For grey, photometric 0 is inverted at 8 bits or more unless 0 was asked for, and
        // photometric 1 is inverted below 8 bits unless 1 was asked for. When outColorSpace was
        // taken from the file, neither is.
        switch (r->photometric) {
        case 0: r->lineConverter = (bits >= 8 && r->outColorSpace != 0) ? kInvert : kCopy; break;
        case 1: r->lineConverter = (bits < 8 && r->outColorSpace != 1) ? kInvert : kCopy; break;
        case 2:
            // More than three samples are accepted; convertLine steps over the extra ones.
            if (r->outColorSpace != 2 || r->samplesPerPixel < 3 || (bits != 8 && bits != 16))
                return COMPLIB_E_UNSUPPORTED;
            r->lineConverter = kRgb;
            break;
        case 3:
            // Indices are passed on as they are, at any depth, when palette output is wanted.
            // Turning them into colours needs one byte per index and a loaded palette.
            if (r->outColorSpace == 3)
                r->lineConverter = kCopy;
            else if (r->outColorSpace == 2 && bits == 8 && r->palette)
                r->lineConverter = kPalette;
            else
                return COMPLIB_E_UNSUPPORTED;
            break;
        case 4: return COMPLIB_E_UNSUPPORTED;
        default: r->lineConverter = kCopy; break;
        }
    }
    // Limits a line to 1 GiB, which also keeps the buffer size below from overflowing.
    if (r->lineLength <= 0 || r->lineLength > (int64_t(1) << 30))
        return COMPLIB_E_MALFORMED;
    uint64_t input = 0;
    switch (r->compression) {
    case 1: r->lineReader = r->planar == 2 ? kPlanar : kChunky; break;
    case 6:
        r->lineReader = kOldJpeg;
        // For JPEG, 32 replaces any value set from the subsampling. It also tells the allocation
        // below that one line is enough, as the decoder writes straight into the rect.
        r->linesPerUnit = 32;
        break;
    case 7: r->lineReader = kJpegStrips; r->linesPerUnit = 32; break;
    case 32773:
        // A PackBits picture must be asked for whole in its first call.
        if (lines != r->height)
            return COMPLIB_E_ARG;
        r->lineReader = kPackBits;
        input = 4096;
        break;
    // Unknown compressions share the refusal of planar data just below.
    default: r->lineReader = kPlanar; break;
    }
    if (r->lineReader == kPlanar)
        return COMPLIB_E_UNSUPPORTED;
    complibMemFree(r->lineBuffer);
    // Rounded up to a multiple of 4, so 301 bytes become 304. The input buffer starts right behind
    // it in the same allocation.
    uint64_t lineBuf = (uint64_t(r->lineLength) * uint64_t(r->linesPerUnit == 32 ? 1 : r->linesPerUnit) + 3) & ~3ull;
    r->lineBuffer = static_cast<uint8_t*>(complibMemAlloc(lineBuf + input + 16));
    if (!r->lineBuffer)
        return COMPLIB_E_NOMEMORY;
    r->inputBuffer = r->lineBuffer + lineBuf;
    r->inputSize = input;
    r->inputCursor = r->inputBuffer;
    r->linesDelivered = 0;
    r->stripLinesLeft = 0;
    r->nextStrip = 0;
    r->unitLinesLeft = 0;
    r->stripBytesLeft = 0;
    r->inputHeld = 0;
    return COMPLIB_OK;
}

// One converted line into the rect, taking every step-th pixel (step 1: all).
static void convertLine(dcfFile* f, dcfIfdRecord* r, const uint8_t* src, uint8_t* dst, int32_t outWidth, int step,
                        int unitRow)
{
    // src is the start of the line, or of the whole block row for YCbCr, where unitRow picks the
    // line inside the blocks. Step is used by the RGB case alone.
    const int bits = r->bitsPerSample;
    const int spp = r->samplesPerPixel;
    switch (r->lineConverter) {
    case kCopy:
    case kInvert: {
        int64_t n = bits >= 8 ? int64_t(outWidth) * spp * ((bits + 7) / 8) : (int64_t(outWidth) * spp * bits + 7) / 8;
        // A rect wider than the picture must not make the copy run past the source line.
        if (n > r->lineLength)
            n = r->lineLength;
        if (r->lineConverter == kCopy)
            std::memcpy(dst, src, size_t(n));
        else
            for (int64_t i = 0; i < n; ++i)
                dst[i] = uint8_t(~src[i]);
        break;
    }
    case kRgb: {
        bool wide = bits > 8;
        // Swap when file and host differ: a big-endian file on a little-endian host, or the
        // reverse.
        bool swapBytes = wide && (f->bigEndian == hostIsLittle());
        for (int32_t x = 0; x < outWidth; ++x) {
            int64_t sx = int64_t(x) * step;
            if (!wide) {
                const uint8_t* p = src + sx * spp;
                uint8_t* o = dst + int64_t(x) * 3;
                o[0] = p[2];
                o[1] = p[1];
                o[2] = p[0];
            } else {
                const uint8_t* p = src + sx * spp * 2;
                uint8_t* o = dst + int64_t(x) * 6;
                if (swapBytes) {
                    // Reversing all six bytes does two jobs at once: R, G, B becomes B, G, R, and
                    // the two bytes of each sample change places.
                    for (int k = 0; k < 6; ++k)
                        o[k] = p[5 - k];
                } else {
                    // The byte order already fits, so the samples move as whole pairs and just
                    // their order changes.
                    std::memcpy(o, p + 4, 2);
                    std::memcpy(o + 2, p + 2, 2);
                    std::memcpy(o + 4, p, 2);
                }
            }
        }
        break;
    }
    case kPalette:
        for (int32_t x = 0; x < outWidth; ++x) {
            uint32_t idx = src[x];
            uint8_t* o = dst + int64_t(x) * 3;
            // An index past the end of the palette becomes black instead of reading outside it.
            if (idx < r->paletteEntries) {
                o[0] = r->palette[4 * idx];
                o[1] = r->palette[4 * idx + 1];
                o[2] = r->palette[4 * idx + 2];
            } else {
                o[0] = o[1] = o[2] = 0;
            }
        }
        break;
    case kYccKeep:
    case kYccRgb: {
        // A block is hs x vs luma bytes followed by one Cb and one Cr. For 2 x 2, pixel 5 in
        // unitRow 1 lies in the block at byte 12: its luma is at 12 + 2 + 1 = 15, Cb at 16 and Cr
        // at 17.
        const int hs = r->ycbcrH, vs = r->ycbcrV, unit = hs * vs + 2;
        for (int32_t x = 0; x < outWidth; ++x) {
            const uint8_t* u = src + int64_t(x / hs) * unit;
            int y = u[unitRow * hs + x % hs], cb = u[hs * vs], cr = u[hs * vs + 1];
            uint8_t* o = dst + int64_t(x) * 3;
            if (r->lineConverter == kYccKeep) {
                o[0] = uint8_t(y);
                o[1] = uint8_t(cb);
                o[2] = uint8_t(cr);
            } else {
                // Fixed point with 12 fraction bits: 5743 / 4096 is about 1.402. The constant
                // takes off the chroma centre of 128 and adds half a unit for rounding, 5743 * 128
                // - 2048 = 733056. With y = 100 and cr = 255 the red is 100 + 178 = 278, which is
                // why the results are clamped.
                int R = y + ((cr * 5743 - 733056) >> 12);
                int G = y - ((cb * 1410 + cr * 2925 - 552832) >> 12);
                int B = y + ((cb * 7258 - 926976) >> 12);
                o[0] = uint8_t(B < 0 ? 0 : B > 255 ? 255 : B);
                o[1] = uint8_t(G < 0 ? 0 : G > 255 ? 255 : G);
                o[2] = uint8_t(R < 0 ? 0 : R > 255 ? 255 : R);
            }
        }
        break;
    }
    default: break;
    }
}

// Moves to the next strip and resets the per-strip counts. It returns false at the end of the
// table or for an offset that is missing or outside the file.
static bool nextStrip(dcfFile* f, dcfIfdRecord* r)
{
    if (r->nextStrip >= r->stripCount)
        return false;
    uint32_t off = r->stripTable[2 * r->nextStrip];
    uint32_t cnt = r->stripTable[2 * r->nextStrip + 1];
    ++r->nextStrip;
    if (off == 0xFFFFFFFFu || !dcfInside(f, off, 0))
        return false;
    dcfSeek(f, f->base + off, 0);
    // Set to the full row count even for a shorter last strip; the read functions stop at the
    // picture's height instead.
    r->stripLinesLeft = r->rowsPerStrip;
    uint64_t room = uint64_t(f->limit) - off;
    // A missing or too large byte count is cut to what the file has left. packBitsByte obeys this
    // limit, while the uncompressed reader goes by lines.
    r->stripBytesLeft = cnt == 0xFFFFFFFFu || cnt > room ? room : cnt;
    r->inputHeld = 0;
    return true;
}

// Reads one unit (line length x lines per unit bytes) of uncompressed data.
static uint32_t readUnit(dcfFile* f, dcfIfdRecord* r)
{
    if (r->photometric == 6) {
        // One unit row of YCbCr blocks holds linesPerUnit lines.
        if (r->stripLinesLeft <= 0 && !nextStrip(f, r))
            return COMPLIB_E_READ;
        if (dcfRead(f, r->lineBuffer, r->lineLength) != r->lineLength)
            return COMPLIB_E_READ;
        // May fall below zero when the strip's rows are not a multiple of the block height, hence
        // the tests for <= 0.
        r->stripLinesLeft -= r->linesPerUnit;
        r->unitLinesLeft = r->linesPerUnit;
        return COMPLIB_OK;
    }
    for (int k = 0; k < r->linesPerUnit; ++k) {
        if (r->stripLinesLeft <= 0 && !nextStrip(f, r))
            return COMPLIB_E_READ;
        if (dcfRead(f, r->lineBuffer + k * r->lineLength, r->lineLength) != r->lineLength)
            return COMPLIB_E_READ;
        --r->stripLinesLeft;
    }
    r->unitLinesLeft = r->linesPerUnit;
    return COMPLIB_OK;
}

static uint32_t readChunky(dcfFile* f, dcfIfdRecord* r, complibRect* rect, int32_t lines, int step)
{
    // Rounded up, since a partial last step still has a first pixel: 1001 at step 2 gives 501. A
    // rect of 500 then limits it to 500.
    const int32_t outWidth = rect->width < (r->width + step - 1) / step ? rect->width : (r->width + step - 1) / step;
    for (int32_t i = 0; i < lines; ++i) {
        if (r->unitLinesLeft == 0)
            if (uint32_t st = readUnit(f, r))
                return st;
        // The lines of the unit already handed out, so it runs from 0 to linesPerUnit - 1.
        int unitRow = r->linesPerUnit - r->unitLinesLeft;
        const uint8_t* src = r->photometric == 6 ? r->lineBuffer : r->lineBuffer + 0;
        convertLine(f, r, src, rect->data + int64_t(i) * rect->rowBytes, outWidth, step, unitRow);
        --r->unitLinesLeft;
        // Skip the lines a reduced read passes over.
        for (int k = 1; k < step; ++k) {
            if (r->linesDelivered * step + i * step + k >= r->height)
                break;
            // Skipped lines can cross into another strip, which need not follow the current one in
            // the file, so they are passed one by one.
            if (r->stripLinesLeft <= 0 && !nextStrip(f, r))
                return COMPLIB_E_READ;
            dcfSeek(f, r->lineLength, 1);
            --r->stripLinesLeft;
        }
    }
    return COMPLIB_OK;
}

// Returns the next byte of the current strip as 0 to 255, or -1 at its end or on a failed read.
// The buffer is refilled from this strip alone, so damaged data cannot run on into the next.
static int32_t packBitsByte(dcfFile* f, dcfIfdRecord* r)
{
    if (r->inputHeld == 0) {
        if (r->stripBytesLeft == 0)
            return -1;
        uint64_t k = r->stripBytesLeft < r->inputSize ? r->stripBytesLeft : r->inputSize;
        if (dcfRead(f, r->inputBuffer, int64_t(k)) != int64_t(k))
            return -1;
        r->stripBytesLeft -= k;
        r->inputHeld = k;
        r->inputCursor = r->inputBuffer;
    }
    --r->inputHeld;
    return *r->inputCursor++;
}

static uint32_t readPackBits(dcfFile* f, dcfIfdRecord* r, complibRect* rect, int32_t lines)
{
    for (int32_t i = 0; i < lines; ++i) {
        if (r->stripLinesLeft <= 0) {
            if (!nextStrip(f, r))
                return COMPLIB_E_READ;
        }
        --r->stripLinesLeft;
        int64_t produced = 0;
        uint8_t* line = r->lineBuffer;
        // Each line is decoded on its own, up to exactly lineLength bytes, and its runs are not
        // carried over to the next line.
        while (produced < r->lineLength) {
            int32_t hb = packBitsByte(f, r);
            if (hb < 0)
                return COMPLIB_E_READ;
            // The header byte is signed. 0 to 127 means n + 1 literal bytes, -1 to -127 means the
            // next byte 1 - n times, and -128 does nothing. 0xFE is -2, so the following byte is
            // written 3 times.
            int8_t n = int8_t(hb);
            if (n >= 0) {
                for (int k = 0; k <= n; ++k) {
                    int32_t b = packBitsByte(f, r);
                    if (b < 0)
                        return COMPLIB_E_READ;
                    // Literal bytes beyond the line's end are still taken from the input but
                    // dropped, so that the next header byte is found in the right place.
                    if (produced < r->lineLength)
                        line[produced++] = uint8_t(b);
                }
            } else if (n != -128) {
                int32_t b = packBitsByte(f, r);
                if (b < 0)
                    return COMPLIB_E_READ;
                for (int k = 0; k < 1 - n && produced < r->lineLength; ++k)
                    line[produced++] = uint8_t(b);
            }
        }
        convertLine(f, r, line, rect->data + int64_t(i) * rect->rowBytes,
                    rect->width < r->width ? rect->width : r->width, 1, 0);
    }
    return COMPLIB_OK;
}

static void swapRgb(dcfFile* f, dcfIfdRecord* r, complibRect* rect, int32_t lines)
{
    (void)f;
    // Strips with photometric 2 are decoded with colour conversion off, so their first and third
    // bytes are exchanged to get B, G, R. It works in place, so a second call on the same lines
    // would undo the first.
    if (r->photometric != 2)
        return;
    for (int32_t i = 0; i < lines; ++i) {
        uint8_t* p = rect->data + int64_t(i) * rect->rowBytes;
        for (int32_t x = 0; x < rect->width && x < r->width; ++x, p += 3) {
            uint8_t t = p[0];
            p[0] = p[2];
            p[2] = t;
        }
    }
}

static uint32_t readOldJpeg(dcfFile* f, dcfIfdRecord* r, complibRect* rect, int32_t lines)
{
    // The stream is loaded and opened on the first call, and later calls go on with the same
    // decoder.
    if (!r->decoder) {
        if (!r->jpegLength || !dcfInside(f, r->jpegOffset, r->jpegLength))
            return COMPLIB_E_MALFORMED;
        complibMemFree(r->stripStream);
        r->stripStream = static_cast<uint8_t*>(complibMemAlloc(r->jpegLength));
        if (!r->stripStream)
            return COMPLIB_E_NOMEMORY;
        dcfSeek(f, f->base + r->jpegOffset, 0);
        if (dcfRead(f, r->stripStream, r->jpegLength) != r->jpegLength)
            return COMPLIB_E_READ;
        if (uint32_t st = jpgReadPrologFromMemory(r->stripStream, r->jpegLength, 0, &r->decoder))
            return st;
    }
    uint32_t st = jpgReadToRect(r->decoder, rect, lines);
    r->linesDelivered += lines;
    // After the last line or an error the decoder is closed and the counters return to zero, so
    // another read starts again at the top.
    if (st || r->linesDelivered >= r->height)
        resetReader(f, r);
    return st;
}

// Reads strip k into the reader's buffer; returns its length (0 on failure).
static uint64_t loadStrip(dcfFile* f, dcfIfdRecord* r, int32_t k)
{
    // Unlike nextStrip, this refuses a missing or overlong count. The 2 bytes kept free at the end
    // of the buffer are for the restart marker that prepareStrip may add.
    uint32_t off = r->stripTable[2 * k], cnt = r->stripTable[2 * k + 1];
    if (off == 0xFFFFFFFFu || cnt == 0xFFFFFFFFu || cnt < 4 || !dcfInside(f, off, cnt) || cnt > r->stripStreamSize - 2)
        return 0;
    dcfSeek(f, f->base + off, 0);
    if (dcfRead(f, r->stripStream, cnt) != cnt)
        return 0;
    return cnt;
}

// Offset of the entropy-coded data of a strip: after the segments that follow SOI up
// to and including SOS.
static int64_t entropyStart(const uint8_t* s, uint64_t n, bool* hasDri)
{
    if (n < 2 || s[0] != 0xFF || s[1] != 0xD8)
        return -1;
    uint64_t p = 2;
    while (p + 4 <= n && s[p] == 0xFF) {
        uint8_t m = s[p + 1];
        if (m == 0xD9)
            return -1;
        // A segment's length includes its own two bytes but not the marker. An SOS at byte 8 with
        // length 12 ends at 8 + 2 + 12 = 22, and the coded data starts there.
        uint64_t len = uint64_t(s[p + 2]) << 8 | s[p + 3];
        if (len < 2 || p + 2 + len > n)
            return -1;
        if (m == 0xDD && hasDri)
            *hasDri = true;
        p += 2 + len;
        if (m == 0xDA)
            return int64_t(p);
    }
    return -1;
}

// Feeds strip k to the open decoder as one restart interval of a single picture. Its own headers
// are left out, because the decoder was opened with those of strip 0.
static uint32_t prepareStrip(dcfFile* f, dcfIfdRecord* r, int32_t k)
{
    uint64_t n = loadStrip(f, r, k);
    if (!n)
        return COMPLIB_E_READ;
    int64_t start = entropyStart(r->stripStream, n, nullptr);
    if (start < 0 || uint64_t(start) >= n)
        return COMPLIB_E_UNSUPPORTED;
    uint8_t* s = r->stripStream;
    if (k + 1 < r->stripCount) {
        // The restart marker the decoder expects at the end of each strip's interval:
        // the EOI becomes it, or it is added when the strip has no EOI.
        if (n >= 2 && s[n - 2] == 0xFF && s[n - 1] == 0xD9) {
            // Restart markers count from D0 to D7 and then begin again: strip 0 ends in D0, strip
            // 9 in D1. The last strip keeps its own ending.
            s[n - 1] = uint8_t(0xD0 + (k & 7));
        } else {
            s[n] = 0xFF;
            s[n + 1] = uint8_t(0xD0 + (k & 7));
            n += 2;
        }
    }
    return jpgReadSetPartialBitstream(r->decoder, s + start, n - uint64_t(start));
}

// Makes one JPEG header for the whole picture from the shared tables and the headers of strip 0,
// opens the decoder on it, and hands over the coded data of strip 0.
static uint32_t openJpegStrips(dcfFile* f, dcfIfdRecord* r)
{
    if (!r->stripTable || r->stripCount <= 0)
        return COMPLIB_E_MALFORMED;
    // One buffer serves all strips in turn, so it is sized by the largest count, limited to the
    // file's size.
    uint32_t largest = 0;
    for (int32_t k = 0; k < r->stripCount; ++k) {
        uint32_t c = r->stripTable[2 * k + 1];
        if (c != 0xFFFFFFFFu && c > largest)
            largest = c;
    }
    if (largest > f->limit)
        largest = uint32_t(f->limit);
    uint32_t tables = r->jpegTablesCount;
    // Four bytes are the least that can hold the SOI and EOI that enclose the tables.
    if (tables < 4 || !dcfInside(f, r->jpegTablesOffset, tables))
        return COMPLIB_E_MALFORMED;
    uint64_t size = uint64_t(tables) + 6 + largest + 2;
    complibMemFree(r->stripStream);
    r->stripStream = static_cast<uint8_t*>(complibMemAlloc(size + 8));
    if (!r->stripStream)
        return COMPLIB_E_NOMEMORY;
    r->stripStreamSize = size;
    uint64_t n = loadStrip(f, r, 0);
    if (!n)
        return COMPLIB_E_READ;
    if (r->stripStream[0] != 0xFF || r->stripStream[1] != 0xD8)
        return COMPLIB_E_NULL;
    // Assemble: the tables without their EOI, a DRI of one strip's MCUs, the strip's headers.
    auto* head = static_cast<uint8_t*>(complibMemAlloc(uint64_t(tables) + 6 + n));
    if (!head)
        return COMPLIB_E_NOMEMORY;
    dcfSeek(f, f->base + r->jpegTablesOffset, 0);
    if (dcfRead(f, head, tables) != tables) {
        complibMemFree(head);
        return COMPLIB_E_READ;
    }
    // Leaves out the tables' closing EOI, so that the strip's segments can follow directly.
    uint64_t len = tables - 2;
    bool dri = false;
    int64_t start = entropyStart(r->stripStream, n, &dri);
    uint8_t* s = r->stripStream;
    uint32_t st = COMPLIB_OK;
    if (start < 0)
        st = COMPLIB_E_UNSUPPORTED;
    int hmax = 1, vmax = 1;
    // Walks the segments of strip 0 again. entropyStart has already checked that each lies within
    // the data.
    for (uint64_t p = 2; st == COMPLIB_OK && p + 4 <= uint64_t(start);) {
        uint64_t seg = uint64_t(s[p + 2]) << 8 | s[p + 3];
        if (s[p + 1] == 0xC0 || s[p + 1] == 0xC1) {
            if (seg < 8 || s[p + 9] > 4 || seg < 8 + 3ull * s[p + 9]) {
                st = COMPLIB_E_UNSUPPORTED;
                break;
            }
            // The frame header in the strip gives the strip's height, but the decoder is to see
            // one picture, so the full height is written in: 1000 becomes 3 and 232.
            s[p + 5] = uint8_t(r->height >> 8);
            s[p + 6] = uint8_t(r->height);
            for (int c = 0; c < s[p + 9]; ++c) {
                int hv = s[p + 11 + 3 * c];
                hmax = (hv >> 4) > hmax ? (hv >> 4) : hmax;
                vmax = (hv & 15) > vmax ? (hv & 15) : vmax;
            }
        }
        p += 2 + seg;
    }
    // MCUs in a strip, both directions rounded up. With 2 x 2 sampling an MCU is 16 x 16, so 16
    // rows of width 1000 make 1 x 63 = 63. The restart interval is a 16-bit field, hence the limit
    // of 65535.
    int64_t mcus = int64_t((r->rowsPerStrip + 8 * vmax - 1) / (8 * vmax)) * ((r->width + 8 * hmax - 1) / (8 * hmax));
    if (st == COMPLIB_OK && (mcus <= 0 || mcus > 65535))
        st = COMPLIB_E_UNSUPPORTED;
    if (st == COMPLIB_OK) {
        if (!dri) {
            uint8_t seg[6] = {0xFF, 0xDD, 0x00, 0x04, uint8_t(mcus >> 8), uint8_t(mcus)};
            std::memcpy(head + len, seg, 6);
            len += 6;
        }
        // Copied without the strip's SOI, as the tables already begin with one.
        std::memcpy(head + len, s + 2, size_t(start - 2));
        len += uint64_t(start - 2);
        complibMemFree(r->lineBuffer);
        r->lineBuffer = head; // the assembled headers live as long as the decoder
        st = jpgReadPrologFromMemory(head, len, 2, &r->decoder);
        if (st == COMPLIB_OK && r->photometric == 2)
            jpgReadSetNoColorConversion(r->decoder);
        // Strip 0 is read again here, since its buffer was used to build the header and its end
        // still needs the restart marker.
        if (st == COMPLIB_OK)
            st = prepareStrip(f, r, 0);
    } else {
        // The decoder was not opened, so head still belongs to this function.
        complibMemFree(head);
    }
    r->nextStrip = 1;
    r->stripLinesLeft = r->rowsPerStrip;
    return st;
}

static uint32_t readJpegStrips(dcfFile* f, dcfIfdRecord* r, complibRect* rect, int32_t lines)
{
    int32_t remaining = r->height - r->jpegLinesDone;
    // Lines must come in multiples of 32, except that a call may take all that remain.
    if (lines > remaining || (lines % 32 && lines != remaining))
        return COMPLIB_E_ARG;
    uint32_t st = COMPLIB_OK;
    if (!r->decoder)
        st = openJpegStrips(f, r);
    complibRect part = *rect;
    int32_t done = 0;
    while (st == COMPLIB_OK && done < lines) {
        if (r->stripLinesLeft <= 0) {
            if (r->nextStrip >= r->stripCount) {
                st = COMPLIB_E_READ;
                break;
            }
            st = prepareStrip(f, r, r->nextStrip++);
            r->stripLinesLeft = r->rowsPerStrip;
            if (st)
                break;
        }
        int32_t n = r->stripLinesLeft;
        if (n > 32)
            n = 32;
        // Each round is limited by the strip, by 32 and by the request. A strip of 40 rows is read
        // as 32 and then 8.
        if (n > lines - done)
            n = lines - done;
        part.data = rect->data + int64_t(done) * rect->rowBytes;
        part.height = n;
        st = jpgReadToRect(r->decoder, &part, n);
        swapRgb(f, r, &part, n);
        r->stripLinesLeft -= n;
        done += n;
        r->jpegLinesDone += n;
    }
    r->linesDelivered = r->jpegLinesDone;
    if (st || r->jpegLinesDone >= r->height)
        resetReader(f, r);
    return st;
}

uint32_t dcfTIFFReadFile(dcfFile* f, dcfIfdRecord* r, complibRect* rect, int32_t lines)
{
    if (!rect || !rect->data)
        return COMPLIB_E_NULL;
    if (uint32_t st = dcfIsIFDInitialized(f, r))
        return st;
    // The last read was a reduced one, so its position in the file is of no use and this read
    // starts at the top.
    if (r->lastScale > 0) {
        resetReader(f, r);
        r->lastScale = 0;
    }
    if (lines <= 0)
        return COMPLIB_E_ARG;
    if (r->lineReader == kNone)
        if (uint32_t st = initReadFile(f, r, lines))
            return st;
    if (r->lastScale < 0)
        r->lastScale = 0;
    if (lines > r->height - r->linesDelivered)
        return COMPLIB_E_ARG;
    uint32_t st;
    switch (r->lineReader) {
    case kChunky: st = readChunky(f, r, rect, lines, 1); break;
    case kPackBits: st = readPackBits(f, r, rect, lines); break;
    // Both JPEG readers keep linesDelivered themselves and may reset it to zero at the end, so
    // they return directly and skip the addition below.
    case kOldJpeg: return readOldJpeg(f, r, rect, lines);
    case kJpegStrips: return readJpegStrips(f, r, rect, lines);
    default: return COMPLIB_E_UNSUPPORTED;
    }
    // After the last line the count stays at the height, so further calls are refused until the
    // reader is reset.
    r->linesDelivered += lines;
    return st;
}

uint32_t dcfTIFFScaleOutputReadFile(dcfFile* f, dcfIfdRecord* r, complibRect* rect, int32_t lines, int32_t rr)
{
    if (!rect || !rect->data)
        return COMPLIB_E_NULL;
    if (uint32_t st = dcfIsIFDInitialized(f, r))
        return st;
    // The limit of 30 keeps 1 << rr within an int.
    if (r->compression != 1 || rr < 0 || rr > 30)
        return COMPLIB_E_UNSUPPORTED;
    // Changing the scale starts again at the first line; calls with the same rr go on where the
    // last one stopped.
    if (rr != r->lastScale) {
        resetReader(f, r);
        r->lastScale = rr;
    }
    if (r->lineReader == kNone)
        if (uint32_t st = initReadFile(f, r, lines))
            return st;
    if (r->lineConverter != kRgb || r->photometric != 2)
        return COMPLIB_E_UNSUPPORTED;
    // linesDelivered counts output lines here: a height of 1000 at rr = 2 allows 250 in all.
    int32_t outHeight = r->height >> rr;
    if (lines <= 0 || lines > outHeight - r->linesDelivered)
        return COMPLIB_E_ARG;
    uint32_t st = readChunky(f, r, rect, lines, 1 << rr);
    r->linesDelivered += lines;
    return st;
}
