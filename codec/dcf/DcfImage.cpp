// Image queries and read dispatch of the container layer: sizes, channels, precision,
// colour space and scale levels of each IFD, and reads at full size or reduced, sent to
// the JPEG decoder for JPEG-coded images or to the TIFF reader for strip images.
#include "codec/dcf/DcfInternal.h"

#include <cstring>

namespace {

bool isJpeg(const dcfFile* f)
{
    return f->format == DCF_FORMAT_JPEG || f->format == DCF_FORMAT_JFIF || f->format == DCF_FORMAT_EXIF_JPEG;
}

bool isTiff(const dcfFile* f) { return f->format == DCF_FORMAT_TIFF || f->format == DCF_FORMAT_EXIF_TIFF; }

// Common gate of the read-side calls: the file must pass dcfCheckParam before its flags are looked
// at, must be open for reading, and n must name an existing IFD. *out is set only on success.
uint32_t record(dcfFile* f, int32_t n, dcfIfdRecord** out)
{
    if (!dcfCheckParam(f) || !(f->flags & DCF_FLAG_READ))
        return COMPLIB_E_NULL;
    if (n < 0 || n >= f->ifdCount || !f->ifds)
        return COMPLIB_E_ARG;
    *out = &f->ifds[n];
    return COMPLIB_OK;
}

// Whether IFD n's image is read by the TIFF reader rather than through the decoder.
bool tiffImage(dcfFile* f, int32_t n, dcfIfdRecord* r)
{
    if (isTiff(f))
        return true;
    // IFD 1 of an Exif JPEG may be coded either way, so its compression decides. The first pass
    // has to run before the field is read; 6 goes to the decoder, anything else to the TIFF
    // reader.
    if (f->format == DCF_FORMAT_EXIF_JPEG && n == 1) {
        dcfFirstPass(f, r);
        return r->compression != 6;
    }
    return false;
}

// Opens the decoder of an IFD on first use and keeps it in the record. Later calls get the same
// decoder, including its position in the stream, until dcfJPEGCleanUp releases it.
uint32_t jpegProlog(dcfFile* f, int32_t n, dcfIfdRecord* r)
{
    if (r->decoder)
        return COMPLIB_OK;
    int64_t offset = f->streamStart, length = 0;
    if (f->format == DCF_FORMAT_EXIF_JPEG && n == 1) {
        if (r->ifdOffset == 0)
            return COMPLIB_E_NOTFOUND;
        // Sampled before the first pass so that a missing JPEG location can be reported
        // differently for an IFD parsed earlier (FAIL) and one parsed just now (NULL).
        bool parsedBefore = r->parseState & 16;
        if (uint32_t st = dcfFirstPass(f, r))
            return st;
        if (!(r->locationFlag & 0x80000000u))
            return parsedBefore ? COMPLIB_E_FAIL : COMPLIB_E_NULL;
        offset = f->base + r->jpegOffset;
        length = r->jpegLength;
        // At least the first two bytes must lie inside the tag data; a bad length alone is
        // repaired below instead of being rejected.
        if (!dcfInside(f, r->jpegOffset, 2))
            return COMPLIB_E_MALFORMED;
        // A zero or overlong length becomes the distance to the limit: with limit 1000, jpegOffset
        // 900 and length 300, the length used is 100.
        if (length == 0 || !dcfInside(f, r->jpegOffset, uint64_t(length)))
            length = int64_t(f->limit) - r->jpegOffset; // never past the tag data
    } else if (!isJpeg(f)) {
        return COMPLIB_E_UNSUPPORTED;
    }
    if (f->flags & DCF_FLAG_MEMORY) {
        // Besides rejecting an offset past the end, this keeps the subtractions below positive
        // before they are cast to unsigned.
        if (offset >= f->sourceSize)
            return COMPLIB_E_MALFORMED;
        // Length 0, as set for the main image, stands for everything from the offset to the end of
        // the source. Other lengths are cut to what is there.
        uint64_t len = length ? uint64_t(length) : uint64_t(f->sourceSize - offset);
        if (len > uint64_t(f->sourceSize - offset))
            len = uint64_t(f->sourceSize - offset);
        return jpgReadPrologFromMemory(f->memStart + offset, len, 4, &r->decoder);
    }
    return jpgReadPrologFromMacOSFile(&f->fileName.ref, offset, length, 4, &r->decoder);
}

// Runs one of two callbacks: tiff gets the record once its IFD is initialized, jpeg gets the
// opened decoder. Failures on the way return before either callback runs, so the caller's outputs
// stay as they were.
template <typename Tiff, typename Jpeg>
uint32_t query(dcfFile* f, int32_t n, Tiff tiff, Jpeg jpeg)
{
    dcfIfdRecord* r;
    if (uint32_t st = record(f, n, &r))
        return st;
    if (f->format == DCF_FORMAT_TAG_DATA)
        return COMPLIB_E_STATE;
    if (tiffImage(f, n, r)) {
        if (uint32_t st = dcfIsIFDInitialized(f, r))
            return st;
        return tiff(r);
    }
    // Plain JPEG and JFIF streams hold one image here, so any other index is refused before a
    // decoder is opened.
    if ((f->format == DCF_FORMAT_JPEG || f->format == DCF_FORMAT_JFIF) && n != 0)
        return COMPLIB_E_STATE;
    if (uint32_t st = jpegProlog(f, n, r))
        return st;
    return jpeg(r->decoder);
}

} // namespace

void dcfJPEGCleanUp(dcfFile*, dcfIfdRecord* r)
{
    // Resetting the pointer makes a second cleanup a no-op and lets the next jpegProlog start a
    // new decoder from the beginning of the image.
    if (r->decoder) {
        jpgReadEpilog(r->decoder);
        r->decoder = nullptr;
    }
}

uint32_t dcfGetImageSize(dcfFile* f, int32_t* width, int32_t* height, int32_t n)
{
    if (!width || !height)
        return COMPLIB_E_NULL;
    return query(
        f, n,
        [&](dcfIfdRecord* r) {
            *width = r->width;
            *height = r->height;
            return COMPLIB_OK;
        },
        [&](jpgHandle* h) { return jpgReadGetImageSize(h, width, height); });
}

uint32_t dcfGetNumberOfChannels(dcfFile* f, int32_t* out, int32_t n)
{
    if (!out)
        return COMPLIB_E_NULL;
    return query(
        f, n,
        [&](dcfIfdRecord* r) {
            // A palette read as RGB delivers three channels.
            *out = (r->photometric == 3 && r->outColorSpace == 2) ? 3 : r->samplesPerPixel;
            return COMPLIB_OK;
        },
        [&](jpgHandle* h) { return jpgReadGetNumberOfChannels(h, out); });
}

uint32_t dcfGetSamplePrecision(dcfFile* f, int32_t* out, int32_t n)
{
    if (!out)
        return COMPLIB_E_NULL;
    return query(
        f, n,
        [&](dcfIfdRecord* r) {
            *out = r->bitsPerSample;
            return COMPLIB_OK;
        },
        [&](jpgHandle* h) { return jpgReadGetSamplePrecision(h, out); });
}

uint32_t dcfGetRectInfo(dcfFile* f, complibRect* rect, int32_t n)
{
    if (!rect)
        return COMPLIB_E_NULL;
    int32_t w, h, c, b;
    if (uint32_t st = dcfGetImageSize(f, &w, &h, n))
        return st;
    if (uint32_t st = dcfGetNumberOfChannels(f, &c, n))
        return st;
    if (uint32_t st = dcfGetSamplePrecision(f, &b, n))
        return st;
    // The figures a caller sizes its buffer by: samples of more than 16 bits (or of mixed
    // depths) are not read, and a row must fit the rect's 32-bit length.
    if (b < 1 || b > 16 || c < 1 || w < 0 || h < 0)
        return COMPLIB_E_UNSUPPORTED;
    // Samples under a byte are packed along the row, every channel of a pixel in turn.
    const int32_t bitsPerPixel = b <= 7 ? b * c : ((b + 7) / 8) * 8 * c;
    // The product is taken in 64 bits so that a wide row cannot wrap before the check below. Ten
    // 1-bit pixels round up to (10 + 7) / 8 = 2 bytes; 100 pixels of three 12-bit channels take 48
    // bits each, so 600 bytes.
    const int64_t rowBytes = (int64_t(w) * bitsPerPixel + 7) / 8;
    if (rowBytes > INT32_MAX)
        return COMPLIB_E_MALFORMED;
    rect->width = w;
    rect->height = h;
    rect->channels = c;
    rect->bitsPerChannel = b;
    rect->bitsPerPixel = bitsPerPixel;
    rect->rowBytes = int32_t(rowBytes);
    return COMPLIB_OK;
}

uint32_t dcfGetCompression(dcfFile* f, int32_t* out, int32_t n)
{
    dcfIfdRecord* r;
    if (!out)
        return COMPLIB_E_NULL;
    if (uint32_t st = record(f, n, &r))
        return st;
    if (f->format == DCF_FORMAT_TAG_DATA)
        return COMPLIB_E_STATE;
    // The main image of a JPEG file is answered without parsing tags. For other IFDs the first
    // pass must fill in the record's compression first.
    if (isJpeg(f) && n == 0) {
        *out = 6;
        return COMPLIB_OK;
    }
    if (uint32_t st = dcfFirstPass(f, r))
        return st;
    *out = r->compression;
    return COMPLIB_OK;
}

// Apart from a null out, each failure leaves *out at 0, because it is cleared before the other
// checks and written again only at the end.
uint32_t dcfGetColorSpace(dcfFile* f, int32_t* out, int32_t n)
{
    dcfIfdRecord* r;
    if (!out)
        return COMPLIB_E_NULL;
    *out = 0;
    if (uint32_t st = record(f, n, &r))
        return st;
    int32_t code;
    if (isTiff(f)) {
        if (uint32_t st = dcfIsIFDInitialized(f, r))
            return st;
        // JPEG-coded TIFF images report 2 whatever their photometric value says.
        code = r->compression == 6 ? 2 : r->photometric;
    } else if (f->format == DCF_FORMAT_JPEG || f->format == DCF_FORMAT_JFIF ||
               (f->format == DCF_FORMAT_EXIF_JPEG && n == 1)) {
        code = 2;
    } else if (f->format == DCF_FORMAT_EXIF_JPEG) {
        dcfIfd* exif = nullptr;
        if (uint32_t st = dcfTagOpenIFD(f, -1, &exif))
            return st;
        dcfTagEntry e;
        uint32_t st = dcfTagFindEntry(exif, 40961, &e);
        // The IFD is closed before the lookup result is tested, so a missing tag does not leak it.
        dcfTagCloseIFD(exif);
        if (st)
            return st;
        // The signed 16-bit cast turns a stored 65535 into -1, which passes the upper bound below
        // and is returned as -1. A stored 1 becomes 2.
        int16_t v = int16_t(e.valueOrOffset & 0xFFFF);
        code = v == 1 ? 2 : v == -1 ? -1 : v;
    } else {
        return COMPLIB_E_STATE;
    }
    if (code > 8)
        return COMPLIB_E_NOTFOUND;
    *out = code;
    return COMPLIB_OK;
}

uint32_t dcfSetColorSpace(dcfFile* f, int32_t code, int32_t n)
{
    if (!dcfCheckParam(f))
        return COMPLIB_E_NULL;
    // record() cannot be used here because it refuses files not open for reading. While writing,
    // indexes 0 and 1 are accepted.
    if (n < 0 || n >= (f->flags & DCF_FLAG_WRITE ? 2 : f->ifdCount))
        return COMPLIB_E_ARG;
    if (f->flags & DCF_FLAG_WRITE)
        return dcfTIFFSetColorSpace(f, code, n);
    // On a file being read this only stores a wish for later reads: 2 makes a palette image report
    // three channels, and 6 turns off the JPEG decoder's colour conversion.
    f->ifds[n].outColorSpace = int16_t(code);
    return COMPLIB_OK;
}

// The override reaches images that go through the TIFF reader; for decoder images
// dcfGetSamplePrecision asks the decoder and ignores this field.
uint32_t dcfSetActualBitsPerSample(dcfFile* f, int32_t bits, int32_t n)
{
    dcfIfdRecord* r;
    if (uint32_t st = record(f, n, &r))
        return st;
    if (bits < 1 || bits > 16)
        return COMPLIB_E_ARG;
    r->bitsPerSample = uint16_t(bits);
    return COMPLIB_OK;
}

uint32_t dcfGetLinesAsDecodingUnit(dcfFile* f, int32_t* out, int32_t n)
{
    dcfIfdRecord* r;
    if (!out)
        return COMPLIB_E_NULL;
    if (uint32_t st = record(f, n, &r))
        return st;
    if (isTiff(f))
        return dcfTIFFGetLinesAsDecodingUnit(f, r, out);
    if (isJpeg(f)) {
        *out = 16;
        return COMPLIB_OK;
    }
    return COMPLIB_E_NOUNIT;
}

uint32_t dcfGetScaleOutputLevel(dcfFile* f, int32_t* out, int32_t n)
{
    dcfIfdRecord* r;
    if (!out)
        return COMPLIB_E_NULL;
    if (uint32_t st = record(f, n, &r))
        return st;
    if (f->format == DCF_FORMAT_TAG_DATA)
        return COMPLIB_E_STATE;
    // For TIFF-read images the level count is valid only after initialization; for the others the
    // record's value is returned without opening a decoder.
    if (tiffImage(f, n, r))
        if (uint32_t st = dcfIsIFDInitialized(f, r))
            return st;
    *out = r->scaleLevels;
    return COMPLIB_OK;
}

uint32_t dcfScaleOutputGetImageSize(dcfFile* f, int32_t* width, int32_t* height, int32_t n, int32_t level)
{
    dcfIfdRecord* r;
    if (!width || !height)
        return COMPLIB_E_NULL;
    if (uint32_t st = record(f, n, &r))
        return st;
    if (f->format == DCF_FORMAT_TAG_DATA)
        return COMPLIB_E_STATE;
    int32_t levels;
    if (uint32_t st = dcfGetScaleOutputLevel(f, &levels, n))
        return st;
    if (level < 0 || level >= levels)
        return COMPLIB_E_ARG;
    if (levels == 1)
        return dcfGetImageSize(f, width, height, n);
    // Levels count up from the smallest image, while rr counts halvings from full size. With 4
    // levels, level 3 gives rr 0 (full size) and level 0 gives rr 3 (1/8).
    int32_t rr = levels - 1 - level;
    if (tiffImage(f, n, r))
        return dcfTIFFScaleOutputGetImageSize(f, r, width, height, rr);
    if (uint32_t st = jpegProlog(f, n, r))
        return st;
    if (rr <= 3)
        return jpgReadScaleOutputGetImageSize(r->decoder, width, height, 3 - rr);
    // The decoder's own smallest size is 1/8, so further halvings are shifts that round down: a
    // 1/8 width of 101 at rr 5 gives 101 >> 2 = 25. jpegReadBeyondEighth computes its size the
    // same way, and the two must stay in step.
    if (uint32_t st = jpgReadScaleOutputGetImageSize(r->decoder, width, height, 0))
        return st;
    *width >>= (rr - 3);
    *height >>= (rr - 3);
    return COMPLIB_OK;
}

namespace {

uint32_t jpegReadFull(dcfFile* f, int32_t n, dcfIfdRecord* r, complibRect* rect, int32_t lines)
{
    if (!rect->data)
        return COMPLIB_E_NULL;
    if (uint32_t st = jpegProlog(f, n, r))
        return st;
    uint32_t process = 0;
    if (uint32_t st = jpgReadGetCodingProcess(r->decoder, &process))
        return st;
    // This has to be set before the read starts, as the read calls below do the conversion.
    if (r->outColorSpace == 6)
        jpgReadSetNoColorConversion(r->decoder);
    if (process == 0x2000)
        return jpgReadProgressiveToRect(r->decoder, rect, lines, 0);
    if (process == 0x8000 || process == 0x4000)
        return jpgReadToRect(r->decoder, rect, lines);
    return COMPLIB_E_UNSUPPORTED;
}

// Reductions beyond 1/8: each kept MCU gives one pixel from its DC values.
uint32_t jpegReadBeyondEighth(dcfFile* f, int32_t n, dcfIfdRecord* r, complibRect* rect, int32_t lines, int32_t rr)
{
    if (uint32_t st = jpegProlog(f, n, r))
        return st;
    jpgHandle* h = r->decoder;
    int32_t comps = 0;
    jpgReadGetNumberOfChannels(h, &comps);
    // The rect needs at least one whole byte per component in each pixel.
    if (rect->bitsPerPixel / 8 < comps)
        return COMPLIB_E_UNSUPPORTED;
    if (uint32_t st = jpgReadScaleOutputSetLevel(h, 0))
        return st;
    // These two function pointers are checked after the level is set and before the loop calls
    // them for every MCU.
    if (!h->levelMcu || !h->convertReduced)
        return COMPLIB_E_UNSUPPORTED;
    const int s = rr - 3;
    const int64_t step = int64_t(1) << s;
    const int w8 = h->mcuWidth / 8, h8 = h->mcuHeight / 8;
    int32_t W, H;
    jpgReadScaleOutputGetImageSize(h, &W, &H, 0);
    W >>= s;
    H >>= s;
    // linesDelivered lives in the record, so an image can be read in several calls. Once all H
    // lines are out, another call is an error.
    if (r->linesDelivered >= H)
        return COMPLIB_E_ARG;
    // At rr 5, step is 4 pixels of the 1/8 image. A 16x16 MCU covers 2x2 of them, so every second
    // MCU gives a pixel and one MCU row is dropped after each used one. The lower bound of 1
    // prevents a modulo by zero when an MCU is wider than the step.
    const int64_t keepEvery = step / w8 > 0 ? step / w8 : 1;
    const int64_t dropRows = (step - h8) / h8 > 0 ? (step - h8) / h8 : 0;
    const int32_t outW = rect->width < W ? rect->width : W;
    const int bpp = rect->bitsPerPixel / 8;
    for (int32_t line = 0; line < lines && r->linesDelivered < H; ++line) {
        int32_t px = 0;
        for (int32_t m = 0; m < h->mcusPerRow; ++m) {
            if (h->lastMarker == 0xFFD9)
                return COMPLIB_E_NOMORE;
            // MCUs that give no pixel are still decoded, because entropy-coded data can only be
            // passed by reading it.
            if (uint32_t st = h->levelMcu(h))
                return st;
            if (m % keepEvery == 0 && px < outW) {
                h->upsampleReduced(h);
                // A copy of the caller's rect is narrowed to a single pixel, so the converter
                // writes at column px without the original being changed.
                complibRect pixel = *rect;
                pixel.data = rect->data + int64_t(line) * rect->rowBytes + int64_t(px) * bpp;
                pixel.height = 1;
                h->convertReduced(h, &pixel, 0, 1);
                ++px;
            }
        }
        // Reaching the end marker while dropping rows is not an error: the last output line may
        // have fewer MCU rows below it than the step asks for.
        for (int64_t k = 0; k < dropRows; ++k)
            for (int32_t m = 0; m < h->mcusPerRow && h->lastMarker != 0xFFD9; ++m)
                if (uint32_t st = h->levelMcu(h))
                    return st;
        ++r->linesDelivered;
    }
    // Asking for more lines than remain still succeeds. With H 10 and 8 lines delivered, a request
    // for 4 writes 2 and leaves the rest of the rect untouched.
    return COMPLIB_OK;
}

uint32_t readDirect(dcfFile* f, int32_t n, dcfIfdRecord* r, complibRect* rect, int32_t lines, int32_t rr, bool scaled)
{
    if (tiffImage(f, n, r)) {
        switch (r->compression) {
        case 1:
        case 6:
        case 7:
        case 32773:
            return scaled && rr > 0 ? dcfTIFFScaleOutputReadFile(f, r, rect, lines, rr) : dcfTIFFReadFile(f, r, rect, lines);
        default: return COMPLIB_E_UNSUPPORTED;
        }
    }
    // A scaled read at the top level has rr 0 and takes the full-size path, which also handles
    // progressive images.
    if (!scaled || rr == 0)
        return jpegReadFull(f, n, r, rect, lines);
    if (uint32_t st = jpegProlog(f, n, r))
        return st;
    if (rr <= 3)
        return jpgReadScaleOutputToRect(r->decoder, rect, lines, 3 - rr);
    return jpegReadBeyondEighth(f, n, r, rect, lines, rr);
}

uint32_t readCommon(dcfFile* f, complibRect* rect, int32_t lines, int32_t n, int32_t level, bool scaled)
{
    dcfIfdRecord* r;
    if (!rect)
        return COMPLIB_E_NULL;
    if (uint32_t st = record(f, n, &r))
        return st;
    if (f->format == DCF_FORMAT_TAG_DATA)
        return COMPLIB_E_STATE;
    f->flags |= DCF_FLAG_READING_IMAGE;
    // The destructor clears the reading flag on each of the many returns below, including the
    // error ones.
    struct Clear {
        dcfFile* f;
        ~Clear() { f->flags &= ~DCF_FLAG_READING_IMAGE; }
    } clear{f};
    int32_t b, c;
    if (uint32_t st = dcfGetSamplePrecision(f, &b, n))
        return st;
    if (uint32_t st = dcfGetNumberOfChannels(f, &c, n))
        return st;
    if (rect->channels != c)
        return COMPLIB_E_UNSUPPORTED;
    int32_t rr = 0;
    if (scaled) {
        int32_t levels;
        if (uint32_t st = dcfGetScaleOutputLevel(f, &levels, n))
            return st;
        if (level < 0 || level >= levels)
            return COMPLIB_E_ARG;
        rr = levels - 1 - level;
    }
    // Scaled samples take whole bytes: 4-bit grey needs 8 bits per pixel when scaled but 4 at full
    // size. Three 12-bit channels need 48, so a 24-bit rect goes through the line buffer below.
    int32_t need = (!scaled && b < 8) ? b : ((b + 7) / 8) * 8 * c;
    if (rect->bitsPerPixel >= need)
        return readDirect(f, n, r, rect, lines, rr, scaled);
    // Samples of more than 8 bits into an 8-bit rect go through one line of full depth.
    complibRect line{};
    line.width = rect->width;
    line.height = 1;
    line.channels = c;
    line.bitsPerChannel = b;
    line.bitsPerPixel = need;
    line.rowBytes = 0;
    if (!complibRectAlloc(&line))
        return COMPLIB_E_NOMEMORY;
    uint32_t st = COMPLIB_OK;
    for (int32_t i = 0; i < lines && st == COMPLIB_OK; ++i) {
        // Reading one line per call relies on the reader resuming where the previous call stopped.
        st = readDirect(f, n, r, &line, 1, rr, scaled);
        if (st == COMPLIB_OK) {
            complibRect out = *rect;
            out.data = rect->data + int64_t(i) * rect->rowBytes;
            out.height = 1;
            st = complibRectLevelShift(&out, &line, 0, 0, 0, 0, rect->width, 1);
        }
    }
    // The loop ends through st instead of returning, so the line buffer is freed after a failed
    // read as well.
    complibRectFree(&line);
    return st;
}

} // namespace

uint32_t dcfReadFile(dcfFile* f, complibRect* rect, int32_t lines, int32_t n)
{
    // The level argument is ignored when scaled is false.
    return readCommon(f, rect, lines, n, 0, false);
}

uint32_t dcfScaleOutputReadFile(dcfFile* f, complibRect* rect, int32_t lines, int32_t n, int32_t level)
{
    return readCommon(f, rect, lines, n, level, true);
}

uint32_t dcfReadJPEGMarkerData(dcfFile* f, uint8_t* buffer, uint32_t size, uint32_t* count)
{
    // The count is optional and is zeroed before any check, so a failed call does not leave an old
    // value behind.
    if (count)
        *count = 0;
    dcfIfdRecord* r;
    if (!buffer)
        return COMPLIB_E_NULL;
    if (uint32_t st = record(f, 0, &r))
        return st;
    if (!isJpeg(f))
        return COMPLIB_E_NOJPEG;
    if (uint32_t st = jpegProlog(f, 0, r))
        return st;
    return jpgReadReadMarkerData(r->decoder, buffer, size, count);
}

uint32_t dcfFindJPEGMarkerCode(dcfFile* f, int mode, uint16_t marker, uint32_t* length)
{
    dcfIfdRecord* r;
    if (!length)
        return COMPLIB_E_NULL;
    if (uint32_t st = record(f, 0, &r))
        return st;
    if (!isJpeg(f))
        return COMPLIB_E_NOJPEG;
    if (uint32_t st = jpegProlog(f, 0, r))
        return st;
    // The caller's mode applies to the first seek only; each later one uses step 1. The search
    // moves the decoder shared with the other calls on this image.
    for (int step = mode;; step = 1) {
        uint16_t m;
        uint32_t len;
        if (uint32_t st = jpgReadSeekMarkerSegment(r->decoder, step, &m, &len))
            return st;
        // The match is tested before the stop condition, so a search for a frame header or the
        // start of scan can itself succeed.
        if (m == marker) {
            *length = len;
            return COMPLIB_OK;
        }
        // The search gives up at a frame header (0xFFC0 to 0xFFC3), a restart marker, a start or
        // end of image, or the start of scan. Huffman tables (0xFFC4) fall outside both ranges and
        // are stepped over.
        if ((m >= 0xFFC0 && m <= 0xFFC3) || (m >= 0xFFD0 && m <= 0xFFDA))
            return COMPLIB_E_NOTFOUND;
    }
}
