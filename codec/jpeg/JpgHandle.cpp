// The JPEG handle and the decoder's opening calls: handle stamps, the marker segments
// up to the first scan (tables, restart interval, JFIF and Adobe segments, frame and
// scan headers), the header queries and marker-segment access.
#include "codec/jpeg/JpgInternal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

namespace {

// Upper limit in bytes for the progressive coefficient store. A block takes 64 int16_t values, or
// 128 bytes, so the limit allows 8388608 blocks. Both jpgSetupFrameBuffers and
// jpgSetupCoefficientStore check against it.
constexpr uint64_t kMaxCoefficientStore = uint64_t(1) << 30;

// Next raw byte of marker-segment data, or -1 at the end of the source.
int32_t rawByte(jpgHandle* h)
{
    // Bytes already pulled into the bit reserve come first, or they would be lost to the segment
    // parser. Bits counted in dVirtual are not source data, so at least 8 others must remain.
    if (h->dBitCount - h->dVirtual >= 8)
        return int32_t(jpgReadGetBytes(h, 8));
    // Less than one byte of real data is left among virtual bits, so the whole reserve is dropped
    // before reading on from the buffer. A markerHeld of 1 goes with it, while 2 must survive
    // because it records the end of the source.
    if (h->dVirtual) {
        h->dBits = 0;
        h->dBitCount = 0;
        h->dVirtual = 0;
        if (h->markerHeld == 1)
            h->markerHeld = 0;
    }
    // The end is sticky. The first failed read sets markerHeld to 2, and any later call stops here
    // and also raises errorState, which jpgReadSeekMarkerSegment uses to tell an old end from a
    // new one.
    if (h->markerHeld == 2) {
        h->bs.errorState = 1;
        return -1;
    }
    int32_t v = getByteFromJPEGFile(h);
    if (v < 0)
        h->markerHeld = 2;
    return v;
}

// Reads one payload byte of the current segment.
bool segByte(jpgHandle* h, uint32_t* out)
{
    // The declared segment length is a hard limit, so a parser cannot run into the next marker.
    // segConsumed advances only after a successful read, and so stays behind segLength when the
    // source ends early.
    if (h->segConsumed >= h->segLength)
        return false;
    int32_t v = rawByte(h);
    if (v < 0)
        return false;
    ++h->segConsumed;
    *out = uint32_t(v);
    return true;
}

// Big-endian, as in all JPEG headers: bytes 0x01 0x2C give 300. If the second byte fails, the
// first has already been consumed and *out is untouched.
bool segWord(jpgHandle* h, uint32_t* out)
{
    uint32_t a, b;
    if (!segByte(h, &a) || !segByte(h, &b))
        return false;
    *out = (a << 8) | b;
    return true;
}

// Moves forward n bytes without copying them. It uses up whole bytes in the bit reserve, drops
// what remains there, then steps through the input buffer. Reaching the end of the source is not
// reported here; the next rawByte call finds it.
void skipBytes(jpgHandle* h, uint64_t n)
{
    while (n > 0 && h->dBitCount - h->dVirtual >= 8) {
        jpgReadGetBytes(h, 8);
        --n;
    }
    if (n == 0)
        return;
    h->dBits = 0;
    h->dBitCount = 0;
    h->dVirtual = 0;
    if (h->markerHeld == 1)
        h->markerHeld = 0;
    complibBitstream& b = h->bs;
    while (n > 0) {
        if (b.bufPos >= b.bufValid && !jpgReadFillBuffer(h))
            return;
        uint64_t avail = uint64_t(b.bufValid - b.bufPos);
        // Steps at most to the end of the loaded data, so the narrowing cast below fits and bufPos
        // never passes bufValid. A skip longer than the buffer takes several refills.
        uint64_t k = n < avail ? n : avail;
        b.bufPos += int32_t(k);
        n -= k;
    }
}

// One segment may carry several Huffman tables back to back, so this loops until the payload is
// used up. Tables are generated here, but their decoding form waits until jpgReadParseScanLevel
// works through the pending list.
uint32_t parseDht(jpgHandle* h)
{
    while (h->segConsumed < h->segLength) {
        uint8_t buf[273] = {};
        uint32_t id;
        if (!segByte(h, &id))
            return JPG_E_SEGMENT_LENGTH;
        // The low four bits pick the slot (0 to 3) and the high four the class, 0 for DC and 1 for
        // AC. So 0x11 is AC table 1, and 0x24 is refused on both counts.
        if ((id & 15) > 3 || (id >> 4) > 1)
            return COMPLIB_E_MALFORMED;
        // The list takes at most eight entries between two scan headers, and a -1 terminator is
        // written after the last one, so pending needs room for nine values.
        if (h->pendingCount >= 8)
            return COMPLIB_E_MALFORMED;
        uint32_t total = 0;
        if (h->segLength - h->segConsumed < 16)
            return JPG_E_SEGMENT_LENGTH;
        // The 16 bytes give the number of codes of each length from 1 to 16 bits, and their sum is
        // the number of symbols that follow. The length check above covers the segment but not the
        // source: after an early end the remaining counts read as zero.
        for (int i = 0; i < 16; ++i) {
            uint32_t v = 0;
            segByte(h, &v);
            buf[i] = uint8_t(v);
            total += v;
        }
        if (h->segLength - h->segConsumed < total)
            return JPG_E_SEGMENT_LENGTH;
        // Keeps the symbols inside buf: they start at index 16 and with 255 of them end at 270,
        // clear of the id byte stored at 272.
        if (total >= 256)
            return COMPLIB_E_MALFORMED;
        for (uint32_t i = 0; i < total; ++i) {
            uint32_t v = 0;
            segByte(h, &v);
            buf[16 + i] = uint8_t(v);
        }
        buf[272] = uint8_t(id);
        if (uint32_t st = jpgGenerateHuffmanTable(h, buf, total))
            return st;
        // The terminator is rewritten after each append, so the list is well formed even if a
        // later table in the same segment fails.
        h->pending[h->pendingCount++] = int32_t(id);
        h->pending[h->pendingCount] = -1;
    }
    return COMPLIB_OK;
}

// Reads one or more quantization tables. Entries are kept in the order they appear in the segment,
// with no reordering, and a later table with the same number overwrites the earlier one.
uint32_t parseDqt(jpgHandle* h)
{
    while (h->segConsumed < h->segLength) {
        uint32_t pq = 0;
        if (!segByte(h, &pq))
            return JPG_E_SEGMENT_LENGTH;
        // A high half of 1 means 16-bit entries, so 128 bytes are needed; other values are read as
        // 8-bit entries, needing 64. The length is checked before the slot is written, so a short
        // segment leaves the old table whole.
        bool wide = (pq >> 4) == 1;
        uint32_t need = 64u * (wide ? 2 : 1);
        if (h->segLength - h->segConsumed < need)
            return JPG_E_SEGMENT_LENGTH;
        if ((pq & 15) > 3)
            return COMPLIB_E_MALFORMED;
        int32_t* q = h->quant[pq & 15];
        for (int i = 0; i < 64; ++i) {
            uint32_t v;
            if (!(wide ? segWord(h, &v) : segByte(h, &v)))
                return JPG_E_SEGMENT_LENGTH;
            q[i] = int32_t(v);
        }
    }
    return COMPLIB_OK;
}

// Parses marker segments until a frame or scan marker, which is handed back.
uint32_t parseSegments(jpgHandle* h, uint32_t* marker)
{
    // Each turn begins with a seek that skips whatever the previous case left unread, so a case
    // may stop early or ignore its payload. For a returned marker the payload is still unread, and
    // the caller takes it up with segByte.
    for (;;) {
        uint16_t m;
        uint32_t len;
        uint32_t st = jpgReadSeekMarkerSegment(h, 1, &m, &len);
        if (st)
            return st;
        switch (m) {
        case 0xFFC4:
            if ((st = parseDht(h)))
                return st;
            break;
        case 0xFFDB:
            if ((st = parseDqt(h)))
                return st;
            break;
        case 0xFFDD: {
            if (h->segLength != 2)
                return JPG_E_SEGMENT_LENGTH;
            uint32_t v = 0;
            if (!segWord(h, &v))
                return COMPLIB_E_READ;
            h->restartInterval = v;
            break;
        }
        case 0xFFE0:
            // A shorter segment is ignored rather than refused. After the five identifying bytes
            // come two version bytes, then the density unit at index 7 and the two densities at 8
            // and 10, high byte first.
            if (h->segLength >= 14) {
                for (int i = 0; i < 14; ++i) {
                    uint32_t v = 0;
                    segByte(h, &v);
                    h->appScratch[i] = uint8_t(v);
                }
                if (std::memcmp(h->appScratch, "JFIF\0", 5) == 0) {
                    h->flags |= JPG_FLAG_JFIF;
                    h->jfifUnits = h->appScratch[7];
                    h->jfifX = uint16_t(h->appScratch[8] << 8 | h->appScratch[9]);
                    h->jfifY = uint16_t(h->appScratch[10] << 8 | h->appScratch[11]);
                }
            }
            break;
        case 0xFFEE:
            // The transform code is the last of the 12 bytes. jpgReadProlog consults it only for
            // three-component images that have no JFIF segment.
            if (h->segLength >= 12) {
                for (int i = 0; i < 12; ++i) {
                    uint32_t v = 0;
                    segByte(h, &v);
                    h->appScratch[i] = uint8_t(v);
                }
                if (std::memcmp(h->appScratch, "Adobe\0", 6) == 0) {
                    h->flags |= JPG_FLAG_ADOBE;
                    h->adobeTransform = h->appScratch[11];
                }
            }
            break;
        // Frame types that the decoder cannot handle are handed back too, so that jpgReadProlog
        // refuses them instead of skipping the frame header as if it were an unknown segment.
        case 0xFFC0: case 0xFFC1: case 0xFFC2: case 0xFFC3: case 0xFFC5: case 0xFFC6:
        case 0xFFC9: case 0xFFCA: case 0xFFCB: case 0xFFCC: case 0xFFCD: case 0xFFCE: case 0xFFCF:
        case 0xFFDA:
            *marker = m;
            return COMPLIB_OK;
        default:
            break;
        }
    }
}

// Finds the last EOI marker pair between start + 2 and the end, scanning backwards.
bool findEoiMemory(const uint8_t* data, uint64_t length)
{
    // With length 10 the first pair tested is at 8 and 9, the last two bytes. Under three bytes n
    // starts at 0 and the loop does not run, which also keeps the subtraction from wrapping.
    for (uint64_t n = length >= 2 ? length - 2 : 0; n >= 1; --n)
        if (data[n] == 0xFF && data[n + 1] == 0xD9)
            return true;
    return false;
}

// Searches the range in blocks of up to 65536 bytes, last block first, so a file with its end
// marker in the usual place costs a single read. pread leaves the descriptor's own position alone.
// A short read counts as not found.
bool findEoiFile(int fd, int64_t start, int64_t end)
{
    uint8_t buf[65536 + 1];
    int64_t hi = end; // exclusive
    bool haveNext = false;
    uint8_t next = 0;
    while (hi > start + 1) {
        int64_t lo = hi - 65536 > start + 1 ? hi - 65536 : start + 1;
        ssize_t r = ::pread(fd, buf, size_t(hi - lo), off_t(lo));
        if (r != ssize_t(hi - lo))
            return false;
        // The spare byte at the end of buf takes the first byte of the block that follows in the
        // file, so a marker split across two blocks (0xFF last in one, 0xD9 first in the other) is
        // still seen.
        if (haveNext)
            buf[r] = next;
        // Without a following byte the last full pair starts at r - 2; with it, a pair also starts
        // at r - 1 and ends in the spare byte.
        for (int64_t i = r - (haveNext ? 1 : 2); i >= 0; --i)
            if (buf[i] == 0xFF && buf[i + 1] == 0xD9)
                return true;
        next = buf[0];
        haveNext = true;
        hi = lo;
    }
    return false;
}

// Takes ownership of h: on failure the handle is released here, so the openers must not touch it
// afterwards. *out is written only on success and otherwise keeps the null the openers put there.
uint32_t finishOpen(jpgHandle* h, jpgHandle** out)
{
    uint32_t st = jpgReadProlog(h);
    if (st) {
        jpgReadEpilog(h);
        return st;
    }
    *out = h;
    return COMPLIB_OK;
}

// Leaves the source just past the two start bytes, which is where jpgReadProlog expects to begin
// looking for segments.
bool readSoi(jpgHandle* h)
{
    int32_t a = rawByte(h);
    int32_t b = rawByte(h);
    return a == 0xFF && b == 0xD8;
}

} // namespace

jpgHandle* jpgProlog(const complibFileRef* ref)
{
    auto* h = static_cast<jpgHandle*>(complibMemAlloc(sizeof(jpgHandle)));
    if (!h)
        return nullptr;
    // Zeroes everything ahead of the input buffer and leaves the buffer itself uninitialized. The
    // null pointers matter: jpgEpilog frees every buffer field, even on a handle whose opening
    // failed halfway.
    std::memset(static_cast<void*>(h), 0, offsetof(jpgHandle, buffer));
    jpgInitParam(h);
    if (ref)
        h->bs.fileName.ref = *ref;
    return h;
}

uint32_t jpgInitParam(jpgHandle* h)
{
    if (!h)
        return COMPLIB_E_NULL;
    // The stamp and size are the two values jpgCheckParam compares, so a handle is refused by most
    // calls until this has run.
    h->stamp = JPG_STAMP;
    h->sizeWord = uint32_t(sizeof(jpgHandle));
    h->version16 = 4;
    h->version8a = 6;
    h->version8b = 106;
    h->upsample = h->upsampleReduced = nullptr;
    h->convert = h->convertReduced = nullptr;
    h->sequentialMcu = h->levelMcu = h->progressiveMcu = nullptr;
    h->unusedSlot = h->idctSlot = nullptr;
    for (auto& c : h->comp)
        c.predictor = 0;
    h->restartCounter = 0;
    h->eobrun = 0;
    h->linesOutput = 0;
    // Clears the stream flags, so an opener must set COMPLIB_BS_MEMORY after jpgProlog, not
    // before.
    h->bs.flags = 0;
    // The stream reads through a buffer inside the handle itself, so a handle must not be copied
    // or moved in memory once it is set up.
    h->bs.buffer = h->buffer;
    h->bs.bufferSize = int32_t(sizeof h->buffer);
    return COMPLIB_OK;
}

jpgHandle* jpgCheckParam(jpgHandle* h)
{
    if (!h || h->stamp != JPG_STAMP || h->sizeWord != sizeof(jpgHandle))
        return nullptr;
    return h;
}

// Frees what a table owns and nulls each pointer, but does not change its other fields, such as
// defined.
static void releaseTable(jpgHuffTable* t)
{
    complibMemFree(t->codes);
    for (auto*& l : t->level) {
        complibMemFree(l);
        l = nullptr;
    }
    complibMemFree(t->encDiff);
    complibMemFree(t->encAc);
    t->codes = nullptr;
    t->encDiff = nullptr;
    t->encAc = nullptr;
}

// Releases the handle and everything it owns, in any state from a fresh jpgProlog to a fully
// opened image. mcuA, mcuB and upArea are not freed because they point into sampleArea, as does
// coefCursor into coefStore.
uint32_t jpgEpilog(jpgHandle* h)
{
    if (!jpgCheckParam(h))
        return COMPLIB_E_NULL;
    for (auto& t : h->dcTables)
        releaseTable(&t);
    for (auto& t : h->acTables)
        releaseTable(&t);
    complibMemFree(h->blockBuffer);
    complibMemFree(h->sampleArea);
    complibMemFree(h->coefStore);
    complibMemFree(h->blockPtr);
    complibMemFree(h->blockIndex);
    complibMemFree(h->losslessLine);
    h->blockBuffer = nullptr;
    h->sampleArea = nullptr;
    h->coefStore = h->coefCursor = nullptr;
    h->blockPtr = nullptr;
    h->blockIndex = nullptr;
    h->losslessLine = nullptr;
    // Only a memory block being written belongs to the handle. The block given to
    // jpgReadPrologFromMemory is opened without the write flag, so it stays with the caller.
    if ((h->bs.flags & COMPLIB_BS_MEMORY) && (h->bs.flags & COMPLIB_BS_WRITE) && h->bs.memData) {
        complibMemFree(h->bs.memData); // an output block nobody took over
        h->bs.memData = nullptr;
    }
    complibCloseBitstreamFile(&h->bs);
    complibMacReleaseFileName(&h->bs.fileName);
    h->stamp = 0;
    h->sizeWord = 0;
    return complibMemFree(h);
}

void* jpgMemAlloc(jpgHandle*, uint64_t size) { return complibMemAlloc(size); }
uint32_t jpgMemFree(jpgHandle*, void* block) { return complibMemFree(block); }

uint32_t jpgSetProcessorArchitectureFlag(jpgHandle* h, uint32_t mask)
{
    if (!jpgCheckParam(h))
        return COMPLIB_E_NULL;
    // The direction flag decides which setter applies. A handle that has neither flag yet, such as
    // one straight from jpgProlog, gets COMPLIB_E_NOUNIT.
    if (h->flags & JPG_FLAG_ENCODER)
        return jpgWriteSetProcessorArchitectureFlag(h, mask);
    if (h->flags & JPG_FLAG_DECODER)
        return jpgReadSetProcessorArchitectureFlag(h, mask);
    return COMPLIB_E_NOUNIT;
}

uint32_t jpgReadSetProcessorArchitectureFlag(jpgHandle* h, uint32_t mask)
{
    if (!h)
        return COMPLIB_E_NULL;
    // The mask can switch processor features off but not on, since it is cut down to what the
    // machine reports. The routines depend on cpuFlag and must be chosen again after the change.
    h->cpuFlag = mask & jpgGetProcessorArchitecture();
    jpgSelectReadRoutines(h);
    return COMPLIB_OK;
}

uint32_t jpgGetProcessorArchitectureFlag(jpgHandle* h, uint32_t* out)
{
    if (!jpgCheckParam(h) || !out)
        return COMPLIB_E_NULL;
    *out = h->cpuFlag;
    return COMPLIB_OK;
}

// Takes no account of the handle and reports what the machine offers, not what a handle has been
// limited to.
uint32_t jpgGetProcessorArchitectureFlagCaps(void*, uint32_t* out)
{
    if (out)
        *out = jpgGetProcessorArchitecture();
    return COMPLIB_OK;
}

uint32_t jpgSetDCTMethodFlag(jpgHandle* h, uint32_t method)
{
    if (!jpgCheckParam(h))
        return COMPLIB_E_NULL;
    if (method > 3 || (method == 2 && (h->flags & JPG_FLAG_ENCODER)))
        return COMPLIB_E_ARG;
    // The method occupies bits 18 and 19, so the old value is cleared before the new one goes in.
    // Method 1 sets 0x40000, method 3 sets 0xC0000.
    h->flags = (h->flags & ~(3u << 18)) | (method << 18);
    // Passing the current cpuFlag back leaves it unchanged and serves to select the routines
    // again.
    return jpgSetProcessorArchitectureFlag(h, h->cpuFlag);
}

uint32_t jpgGetDCTMethodFlag(jpgHandle* h, uint32_t* out)
{
    if (!jpgCheckParam(h) || !out)
        return COMPLIB_E_NULL;
    *out = (h->flags >> 18) & 3;
    return COMPLIB_OK;
}

// Opens an image that may sit inside a larger file. A length of 0 means up to the end of the file,
// and bit 4 in openFlags leaves out the search for the end marker. On every failure *out is null
// and the handle has been released.
uint32_t jpgReadPrologFromMacOSFile(const complibFileRef* ref, int64_t offset, int64_t length, uint32_t openFlags,
                                    jpgHandle** out)
{
    if (!out)
        return COMPLIB_E_NULL;
    *out = nullptr;
    if (!ref)
        return COMPLIB_E_NULL;
    if (offset < 0 || length < 0)
        return COMPLIB_E_ARG;
    jpgHandle* h = jpgProlog(ref);
    if (!h)
        return COMPLIB_E_NOMEMORY;
    h->flags = 0;
    h->bs.fileStart = offset;
    uint32_t st = complibOpenBitstreamFile(&h->bs);
    if (st) {
        jpgEpilog(h);
        return st;
    }
    if (h->bs.fileEnd < offset + length || h->bs.fileEnd <= offset) {
        jpgEpilog(h);
        return COMPLIB_E_ARG;
    }
    // With offset 100 and length 50 the stream ends at 150. This must come before findEoiFile,
    // which would otherwise accept an end marker lying beyond the image.
    if (length != 0)
        h->bs.fileEnd = offset + length;
    if (!readSoi(h)) {
        jpgEpilog(h);
        return COMPLIB_E_MALFORMED;
    }
    if (!(openFlags & 4) && !findEoiFile(h->bs.forkRef, offset, h->bs.fileEnd)) {
        jpgEpilog(h);
        return COMPLIB_E_MALFORMED;
    }
    return finishOpen(h, out);
}

// Decodes straight from the caller's block without copying it here, so the block must stay valid
// for as long as the handle reads from it. Either of the bits 2 and 4 in openFlags leaves out the
// search for the end marker.
uint32_t jpgReadPrologFromMemory(const uint8_t* data, uint64_t length, uint32_t openFlags, jpgHandle** out)
{
    if (!out)
        return COMPLIB_E_NULL;
    *out = nullptr;
    if (!data)
        return COMPLIB_E_NULL;
    if (length == 0)
        return COMPLIB_E_ARG;
    jpgHandle* h = jpgProlog(nullptr);
    if (!h)
        return COMPLIB_E_NOMEMORY;
    h->flags = 0;
    h->bs.flags = COMPLIB_BS_MEMORY;
    h->bs.memBase = data;
    h->bs.memData = const_cast<uint8_t*>(data);
    h->bs.memSize = length;
    complibOpenBitstreamFile(&h->bs);
    if (!readSoi(h)) {
        jpgEpilog(h);
        return COMPLIB_E_MALFORMED;
    }
    if (!(openFlags & 6) && !findEoiMemory(data, length)) {
        jpgEpilog(h);
        return COMPLIB_E_MALFORMED;
    }
    // jpgReadSetPartialBitstream demands both of these flags, so later blocks can be supplied only
    // if the handle was opened with the partial flag.
    h->flags |= JPG_FLAG_MEMORY | (openFlags & JPG_FLAG_PARTIAL);
    return finishOpen(h, out);
}

// Reads the headers up to and including the first scan header, with the source standing just past
// the start marker. It derives the MCU geometry, allocates the working buffers and selects the
// routines. On failure it leaves the buffers in place; finishOpen releases them with the handle.
uint32_t jpgReadProlog(jpgHandle* h)
{
    if (!jpgCheckParam(h))
        return COMPLIB_E_NULL;
    h->lastMarker = 0;
    h->width = h->height = 0;
    h->restartInterval = 0;
    h->segLength = h->segConsumed = 0;
    h->outputLevel = -1;
    h->jfifUnits = 0;
    // Marks the handle as a decoder and sets DCT method 3 as the starting value, since both method
    // bits are turned on.
    h->flags |= JPG_FLAG_DECODER | (3u << 18);
    h->cpuFlag = jpgGetProcessorArchitecture();
    h->pendingCount = 0;
    h->pending[0] = -1;
    // A zero first entry stands for a table that has not been read; the check after the scan
    // header relies on it.
    for (auto& q : h->quant)
        q[0] = 0;

    uint32_t marker = 0;
    if (uint32_t st = parseSegments(h, &marker))
        return st;
    // Also catches a scan header that comes before any frame header, since 0xFFDA lies above the
    // range.
    if (marker < 0xFFC0 || marker > 0xFFC3)
        return COMPLIB_E_UNSUPPORTED;
    h->codingProcess = marker;
    uint32_t p, lines, samples, n;
    if (!segByte(h, &p) || !segWord(h, &lines) || !segWord(h, &samples) || !segByte(h, &n))
        return COMPLIB_E_MALFORMED;
    if (marker == 0xFFC2 && p == 12)
        return COMPLIB_E_UNSUPPORTED;
    if (n > 4)
        return COMPLIB_E_MALFORMED;
    if (n == 0 || samples == 0)
        return COMPLIB_E_MALFORMED;
    if (p != 8 && p != 12)
        return COMPLIB_E_UNSUPPORTED;
    // Lines defined later by a DNL segment are not supported.
    if (lines == 0)
        return COMPLIB_E_UNSUPPORTED;
    h->precision = int32_t(p);
    h->height = int32_t(lines);
    h->width = int32_t(samples);
    h->components = int32_t(n);
    h->blocksPerMcu = 0;
    h->hmax = h->vmax = 1;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t ci, hv, tq;
        if (!segByte(h, &ci) || !segByte(h, &hv) || !segByte(h, &tq))
            return COMPLIB_E_MALFORMED;
        int hf = int(hv >> 4), vf = int(hv & 15);
        // Zero or oversized factors would make the MCU geometry meaningless.
        if (hf < 1 || hf > 4 || vf < 1 || vf > 4)
            return COMPLIB_E_MALFORMED;
        jpgComponent& c = h->comp[i];
        std::memset(&c, 0, sizeof c);
        c.id = uint8_t(ci);
        c.sampling = uint8_t(hv);
        c.tq = uint8_t(tq);
        c.blocks = hf * vf;
        // Sampling bytes 0x22, 0x11, 0x11 give 4 + 1 + 1 = 6 blocks per MCU, with hmax and vmax
        // both 2.
        h->blocksPerMcu += hf * vf;
        if (hf > h->hmax)
            h->hmax = hf;
        if (vf > h->vmax)
            h->vmax = vf;
    }
    // A scan of a single component has one block per MCU whatever its declared factors, so they
    // are replaced. A grey image marked 0x22 is handled with 8x8 MCUs, not 16x16.
    if (n == 1) {
        h->comp[0].sampling = 0x11;
        h->comp[0].blocks = 1;
        h->blocksPerMcu = 1;
        h->hmax = h->vmax = 1;
    }
    // Ten blocks per MCU is the limit the JPEG standard sets for an interleaved scan.
    if (h->blocksPerMcu > 10)
        return COMPLIB_E_MALFORMED;
    // The first component goes into the top byte: 0x22, 0x11, 0x11 pack to 0x22111100.
    // jpgReadGetSubsamplingFactor shifts the unused low bytes out again.
    h->packedSampling = 0;
    for (uint32_t i = 0; i < n; ++i)
        h->packedSampling |= uint32_t(h->comp[i].sampling) << (24 - 8 * i);
    h->hv = h->hmax * h->vmax;
    h->hvc = h->hv * h->components;
    h->blockSlots = h->hv * 4;
    h->mcuWidth = 8 * h->hmax;
    h->mcuHeight = 8 * h->vmax;
    // Rounds up so that a partly covered MCU counts. A width of 100 with 16-pixel MCUs gives 115 /
    // 16 = 7, and the decoded row is 112 pixels wide.
    h->mcusPerRow = (h->width + h->mcuWidth - 1) / h->mcuWidth;
    h->mcuRows = (h->height + h->mcuHeight - 1) / h->mcuHeight;
    h->totalMcus = h->mcusLeft = int64_t(h->mcusPerRow) * h->mcuRows;
    h->segConsumed = h->segLength;

    if (uint32_t st = jpgReadParseScanLevel(h))
        return st;
    // Must be taken right after the scan header, while the source stands at the first byte of
    // entropy-coded data.
    h->scanDataOffset = jpgReadGetJPEGFileOffset(h);

    // Lossless frames use no quantization tables, so neither the selector nor the table is checked
    // for them. They need a line buffer instead of block buffers.
    if (marker != 0xFFC3) {
        for (int i = 0; i < h->components; ++i) {
            if (h->comp[i].tq > 3)
                return COMPLIB_E_MALFORMED;
            h->comp[i].quant = h->quant[h->comp[i].tq];
            if (h->comp[i].quant[0] == 0)
                return COMPLIB_E_MALFORMED;
        }
        // The scan components were copied while the scan header was parsed, before the quant
        // pointers above existed, so the pointers have to be filled in afterwards.
        for (int j = 0; j < h->ns; ++j)
            h->scanComp[j].quant = h->comp[j].quant;
        // Sequential scans must carry every component (one interleaved scan).
        if (marker != 0xFFC2 && h->ns != h->components)
            return COMPLIB_E_UNSUPPORTED;
        if (uint32_t st = jpgSetupFrameBuffers(h))
            return st;
    } else {
        uint64_t sumH = 0;
        for (int i = 0; i < h->components; ++i)
            sumH += uint64_t(h->comp[i].sampling >> 4);
        // Two bytes per sample, rounded up to a multiple of four: a width of 5 with three
        // components of factor 1 needs 30 bytes and gets 32.
        uint64_t size = ((uint64_t(h->width) * 2 * sumH) + 3) & ~uint64_t(3);
        h->losslessLine = static_cast<uint8_t*>(complibMemAlloc(size));
        if (!h->losslessLine)
            return COMPLIB_E_NOMEMORY;
    }
    // The segment seeks made while opening set this flag, so it is cleared to count only moves
    // made from here on.
    h->flags &= ~JPG_FLAG_MOVED;
    if (h->components == 3) {
        bool ycc;
        // A JFIF segment settles the question ahead of an Adobe one. With neither, the component
        // ids decide: 82, 71, 66 are the letters R, G, B, and other ids are taken as YCbCr.
        if (h->flags & JPG_FLAG_JFIF)
            ycc = true;
        else if (h->flags & JPG_FLAG_ADOBE)
            ycc = h->adobeTransform != 0;
        else
            ycc = !(h->comp[0].id == 82 && h->comp[1].id == 71 && h->comp[2].id == 66);
        if (ycc)
            h->flags |= JPG_FLAG_YCBCR;
        else
            h->flags &= ~JPG_FLAG_YCBCR;
    }
    // Has to follow the geometry, precision and colour flags, since the lookup keys are built from
    // them.
    jpgSelectReadRoutines(h);
    return jpgReadColorConvertTableInit();
}

uint32_t jpgSetupFrameBuffers(jpgHandle* h)
{
    bool progressive = h->codingProcess == 0xFFC2;
    if (progressive) {
        // A declared size that the data cannot possibly cover (every block costs at least a
        // bit) is refused at once; the store itself waits for the first decoding call, so
        // that asking a progressive image for its size costs no more than its headers.
        uint64_t extra = uint64_t(h->blocksPerMcu) * uint64_t(h->totalMcus);
        uint64_t dataLen = (h->bs.flags & COMPLIB_BS_MEMORY) ? h->bs.memSize
                                                             : uint64_t(h->bs.fileEnd - h->bs.fileStart);
        // The second test is more generous than one bit per block: 1000 bytes of data allow (8000
        // + 1024) * 4 = 36096 blocks.
        if (extra * 128 > kMaxCoefficientStore || extra > (dataLen * 8 + 1024) * 4)
            return COMPLIB_E_MALFORMED;
    }
    // Counts two MCUs of coefficients, the upsampling slots and, unless progressive, one more MCU.
    // With 6 blocks per MCU and 16 slots that is 12 + 16 + 6 = 34 blocks, or 4352 bytes.
    uint64_t blocks = 2 * uint64_t(h->blocksPerMcu) + uint64_t(h->blockSlots) + (progressive ? 0 : uint64_t(h->blocksPerMcu));
    h->sampleArea = static_cast<int16_t*>(complibMemAlloc(blocks * 128));
    h->blockPtr = static_cast<int16_t**>(complibMemAlloc(uint64_t(h->blockSlots) * sizeof(int16_t*)));
    h->blockIndex = static_cast<int32_t*>(complibMemAlloc(uint64_t(h->blockSlots) * sizeof(int32_t)));
    if (!h->sampleArea || !h->blockPtr || !h->blockIndex)
        return COMPLIB_E_NOMEMORY;
    h->mcuA = h->sampleArea;
    h->mcuB = h->mcuA + 64 * h->blocksPerMcu;
    h->upArea = h->mcuB + 64 * h->blocksPerMcu;
    h->coefStore = nullptr;
    h->coefCursor = nullptr;
    // 256 bytes per block position cover mcuA and mcuB together, which lie next to each other at
    // 128 bytes a block. upArea is not cleared.
    std::memset(h->mcuA, 0, size_t(uint64_t(h->blocksPerMcu) * 256));
    // Groups the slots by block position, with four component entries for each. With hv = 4,
    // position 1 gets the indexes 1, 5, 9 and 13.
    for (int b = 0; b < h->hv; ++b)
        for (int c = 0; c < 4; ++c)
            h->blockIndex[b * 4 + c] = b + c * h->hv;
    for (int i = 0; i < h->blockSlots; ++i)
        h->blockPtr[i] = h->upArea;
    return COMPLIB_OK;
}

// Allocates the progressive store on first use and returns at once on later calls, so decoding
// calls may invoke it freely. The memory starts zeroed, which suits scans that may skip
// coefficients.
uint32_t jpgSetupCoefficientStore(jpgHandle* h)
{
    if (h->coefStore)
        return COMPLIB_OK;
    const uint64_t bytes = uint64_t(h->blocksPerMcu) * uint64_t(h->totalMcus) * 128;
    if (bytes == 0 || bytes > kMaxCoefficientStore)
        return COMPLIB_E_MALFORMED;
    h->coefStore = static_cast<int16_t*>(complibMemAllocZeroed(bytes));
    if (!h->coefStore)
        return COMPLIB_E_NOMEMORY;
    h->storeBytes = bytes;
    // The opening scan header set the cursor while no store existed, so it has to be pointed at
    // the new memory here.
    h->coefCursor = h->coefStore;
    return COMPLIB_OK;
}

// Reads segments up to a scan header, then prepares the tables and per-scan state. It relies on
// the frame components already being set, since each scan selector is looked up among them.
uint32_t jpgReadParseScanLevel(jpgHandle* h)
{
    uint32_t marker = 0;
    if (uint32_t st = parseSegments(h, &marker))
        return st;
    // Tables defined since the previous scan get their decoding form here, before the scan
    // components below take values such as longest from them.
    if (h->pendingCount > 0) {
        if (uint32_t st = jpgReadInitializeDecVLCTable(h))
            return st;
        h->pendingCount = 0;
        h->pending[0] = -1;
    }
    if (marker != 0xFFDA)
        return COMPLIB_E_MALFORMED;
    uint32_t ns;
    if (!segByte(h, &ns))
        return COMPLIB_E_MALFORMED;
    if (ns > 4 || ns == 0)
        return COMPLIB_E_MALFORMED;
    uint32_t sel[4], tabs[4], ss, se, a;
    for (uint32_t j = 0; j < ns; ++j)
        if (!segByte(h, &sel[j]) || !segByte(h, &tabs[j]))
            return COMPLIB_E_MALFORMED;
    if (!segByte(h, &ss) || !segByte(h, &se) || !segByte(h, &a))
        return COMPLIB_E_MALFORMED;
    h->segConsumed = h->segLength;
    for (auto* set : {h->dcTables, h->acTables})
        for (int i = 0; i < 4; ++i) {
            jpgHuffTable& t = set[i];
            if (!t.levelsPending) { // a pending table makes its levels from the codes
                complibMemFree(t.codes);
                t.codes = nullptr;
            }
        }
    bool progressive = h->codingProcess == 0xFFC2;
    if (progressive) {
        // Values outside these ranges would index past a block or shift by nonsense.
        if (se > 63 || ss > se || (a & 15) > 13 || (a >> 4) > 13)
            return COMPLIB_E_MALFORMED;
        // A DC scan must cover coefficient 0 alone and an AC scan must hold a single component. So
        // ss 0 with se 5 is refused, while ss 1 with se 5 passes for one component.
        if ((ss == 0) != (se == 0) || (ss > 0 && ns != 1))
            return COMPLIB_E_MALFORMED;
    }
    h->ns = uint8_t(ns);
    h->ss = uint8_t(ss);
    h->se = uint8_t(se);
    h->ah = uint8_t(a >> 4);
    h->al = uint8_t(a & 15);
    h->scanFirstId = uint8_t(sel[0]);
    int prevFrame = -1;
    for (uint32_t j = 0; j < ns; ++j) {
        int f = -1;
        for (int i = 0; i < h->components; ++i)
            if (h->comp[i].id == sel[j]) {
                f = i;
                break;
            }
        // Requiring a strictly higher frame index also rejects a component listed twice in the
        // same scan.
        if (f < 0 || f <= prevFrame)
            return COMPLIB_E_MALFORMED; // scan components must follow frame order
        prevFrame = f;
        uint32_t td = tabs[j] >> 4, ta = tabs[j] & 15;
        if (td > 3 || ta > 3)
            return COMPLIB_E_MALFORMED;
        jpgComponent& r = h->scanComp[j];
        // This is a copy, so later changes to the frame component do not reach the scan component.
        r = h->comp[f];
        r.dc = &h->dcTables[td];
        r.ac = &h->acTables[ta];
        r.dcLongest = int32_t(r.dc->longest);
        r.acLongest = 16;
        r.predictor = 0;
        // Progressive DC refinement scans (high bits above zero) read plain bits and need no
        // Huffman table, so demanding one would reject valid files. AC scans need their table in
        // both the first and the refinement pass.
        bool needDc = !progressive || (ss == 0 && (a >> 4) == 0);
        bool needAc = !progressive || ss > 0;
        if ((needDc && !r.dc->defined) || (needAc && !r.ac->defined))
            return COMPLIB_E_MALFORMED;
    }
    if (!progressive)
        for (int i = 0; i < h->components && i < int(ns); ++i)
            h->comp[i].predictor = 0;
    h->scanBlockOffset = 0;
    {
        int i = 0;
        // Sums the blocks of the components ahead of the scan's first one. With 4, 1 and 1 blocks,
        // a scan starting at the third component gets offset 5 within each MCU.
        for (; i < h->components && h->comp[i].id != sel[0]; ++i)
            h->scanBlockOffset += h->comp[i].blocks;
        if (i == h->components)
            return COMPLIB_E_MALFORMED;
    }
    if (progressive) {
        if (ss == 0)
            h->scanRoutine = (a >> 4) == 0 ? jpgReadGetProgressiveDCBaseCoefficient : jpgReadGetProgressiveDCDiffCoefficient;
        else
            h->scanRoutine = (a >> 4) == 0 ? jpgReadGetProgressiveACBaseCoefficient : jpgReadGetProgressiveACDiffCoefficient;
    }
    // Every scan starts again at the beginning of the store, with no restart count or end-of-band
    // run carried over from the scan before.
    h->coefCursor = h->coefStore;
    h->restartCounter = 0;
    h->eobrun = 0;
    return COMPLIB_OK;
}

uint32_t jpgReadEpilog(jpgHandle* h)
{
    if (!jpgCheckParam(h))
        return COMPLIB_E_NULL;
    jpgReadColorConvertTableClear();
    return jpgEpilog(h);
}

uint32_t jpgReadColorConvertTableInit() { return COMPLIB_OK; }
void jpgReadColorConvertTableClear() {}

uint32_t jpgReadGetImageSize(jpgHandle* h, int32_t* width, int32_t* height)
{
    if (!jpgCheckParam(h) || !width || !height)
        return COMPLIB_E_NULL;
    *width = h->width;
    *height = h->height;
    return COMPLIB_OK;
}

uint32_t jpgReadGetNumberOfChannels(jpgHandle* h, int32_t* out)
{
    if (!jpgCheckParam(h) || !out)
        return COMPLIB_E_NULL;
    *out = h->components;
    return COMPLIB_OK;
}

uint32_t jpgReadGetSamplePrecision(jpgHandle* h, int32_t* out)
{
    if (!jpgCheckParam(h) || !out)
        return COMPLIB_E_NULL;
    *out = h->precision;
    return COMPLIB_OK;
}

// Translates the frame marker into a single-bit code, from 0x8000 for baseline down to 0x1000 for
// lossless.
uint32_t jpgReadGetCodingProcess(jpgHandle* h, uint32_t* out)
{
    if (!jpgCheckParam(h) || !out)
        return COMPLIB_E_NULL;
    switch (h->codingProcess) {
    case 0xFFC0: *out = 0x8000; break;
    case 0xFFC1: *out = 0x4000; break;
    case 0xFFC2: *out = 0x2000; break;
    case 0xFFC3: *out = 0x1000; break;
    default: return COMPLIB_E_UNSUPPORTED;
    }
    return COMPLIB_OK;
}

// Returns one byte per component with the first one highest. Three components shift 0x22111100
// right by 8 to give 0x221111.
uint32_t jpgReadGetSubsamplingFactor(jpgHandle* h, uint32_t* out)
{
    if (!jpgCheckParam(h) || !out)
        return COMPLIB_E_NULL;
    *out = h->packedSampling >> (8 * (4 - h->components));
    return COMPLIB_OK;
}

uint32_t jpgReadGetMcuSize(jpgHandle* h, int32_t* width, int32_t* height)
{
    if (!jpgCheckParam(h) || !width || !height)
        return COMPLIB_E_NULL;
    *width = h->mcuWidth;
    *height = h->mcuHeight;
    return COMPLIB_OK;
}

uint32_t jpgReadGetRestartInterval(jpgHandle* h, uint32_t* out)
{
    if (!jpgCheckParam(h) || !out)
        return COMPLIB_E_NULL;
    *out = h->restartInterval;
    return COMPLIB_OK;
}

// Writes one byte per component, so out needs room for up to four.
uint32_t jpgReadGetQuantizationTableSelector(jpgHandle* h, uint8_t* out)
{
    if (!h || !out)
        return COMPLIB_E_NULL;
    for (int i = 0; i < h->components; ++i)
        out[i] = h->comp[i].tq;
    return COMPLIB_OK;
}

uint32_t jpgReadGetQuantizationTable(jpgHandle* h, int32_t component, int32_t* out)
{
    if (!h || !out)
        return COMPLIB_E_NULL;
    // The selector is checked again because opening a lossless frame does not check it, and a
    // value above 3 would index past the tables.
    if (component < 0 || component >= h->components || h->comp[component].tq > 3)
        return COMPLIB_E_FAIL;
    std::memcpy(out, h->quant[h->comp[component].tq], 64 * sizeof(int32_t));
    return COMPLIB_OK;
}

// Reports the last entry of the tables used by the first two components, provided the ids are 1, 2
// and 3. Stored entries are never negative, so -1 clearly means that no value applies.
uint32_t jpgReadGetQuantizationTableNR(jpgHandle* h, int32_t* out0, int32_t* out1)
{
    if (!h || !out0 || !out1)
        return COMPLIB_E_NULL;
    if (h->components >= 3 && h->comp[0].id == 1 && h->comp[1].id == 2 && h->comp[2].id == 3 &&
        h->comp[0].tq <= 3 && h->comp[1].tq <= 3) {
        *out0 = h->quant[h->comp[0].tq][63];
        *out1 = h->quant[h->comp[1].tq][63];
    } else {
        *out0 = -1;
        *out1 = -1;
    }
    return COMPLIB_OK;
}

uint64_t jpgGetJPEGBlockMemorySize(jpgHandle* h, int32_t lines)
{
    if (!h || h->mcuHeight <= 0 || lines < 0)
        return 0;
    uint64_t per = 0;
    for (int i = 0; i < h->components; ++i) {
        switch (h->comp[i].sampling) {
        case 0x11: per += 1; break;
        case 0x12:
        case 0x21: per += 2; break;
        case 0x22: per += 4; break;
        default: break;
        }
    }
    // A partial MCU row counts as a full one. With 16-line MCUs, 7 per row and 6 blocks each, 20
    // lines need 2 rows, giving 2 * 7 * 6 * 64 = 5376.
    uint64_t rows = (uint64_t(lines) + uint64_t(h->mcuHeight) - 1) / uint64_t(h->mcuHeight);
    return rows * uint64_t(h->mcusPerRow) * per * 64;
}

// Finds the next marker, reads its length and sets the segment limits that segByte works within.
// Mode 1 goes on from the current segment, skipping its unread part; mode 0 rewinds first.
uint32_t jpgReadSeekMarkerSegment(jpgHandle* h, int mode, uint16_t* marker, uint32_t* length)
{
    if (!jpgCheckParam(h) || !marker || !length)
        return COMPLIB_E_NULL;
    h->flags |= JPG_FLAG_MOVED;
    if (mode == 1) {
        skipBytes(h, h->segLength - h->segConsumed);
        h->segConsumed = h->segLength;
    } else if (mode == 0) {
        if (uint32_t st = jpgReadRewindJPEGFile(h, 2, 0))
            return st;
    } else {
        return COMPLIB_E_ARG;
    }
    jpgReadFlushBits(h);
    // Must be noted before the loop, because reading past the end sets these same fields. It
    // separates COMPLIB_E_NOMORE, when the source had already ended before this call, from
    // COMPLIB_E_READ, when it ends during the search.
    bool wasEnded = h->bs.errorState != 0 || h->markerHeld == 2;
    uint32_t code = 0;
    for (;;) {
        int32_t c = rawByte(h);
        if (c < 0)
            return wasEnded ? COMPLIB_E_NOMORE : COMPLIB_E_READ;
        if (c != 0xFF)
            continue;
        // Any number of 0xFF bytes may pad a marker, and 0xFF 0x00 is a stuffed data byte, not a
        // marker. So 12 FF 00 34 FF FF D9 yields 0xFFD9, which lets the search run through
        // entropy-coded data.
        do {
            c = rawByte(h);
        } while (c == 0xFF);
        if (c < 0)
            return wasEnded ? COMPLIB_E_NOMORE : COMPLIB_E_READ;
        if (c == 0)
            continue;
        code = 0xFF00u | uint32_t(c);
        break;
    }
    if (code < 0xFFC0) {
        *marker = 0;
        *length = 0;
        return COMPLIB_E_LOCAL;
    }
    uint32_t payload = 0;
    // Restart, start and end markers (0xFFD0 to 0xFFD9) stand alone with no length field; reading
    // one would swallow the data behind them.
    if (!(code >= 0xFFD0 && code <= 0xFFD9)) {
        int32_t a = rawByte(h), b = rawByte(h);
        if (a < 0 || b < 0)
            return COMPLIB_E_READ;
        // The stored length includes its own two bytes: 0x0043 is 67, leaving a payload of 65. A
        // value under 2 would make the subtraction wrap.
        uint32_t len = uint32_t(a << 8 | b);
        if (len < 2)
            return JPG_E_SEGMENT_LENGTH;
        payload = len - 2;
    }
    h->segLength = payload;
    h->segConsumed = 0;
    *marker = uint16_t(code);
    *length = payload;
    return COMPLIB_OK;
}

// Copies the next part of the current segment, so a large payload can be fetched over several
// calls. Once it is used up the result is COMPLIB_E_ARG, the same as for a size of 0. On
// COMPLIB_E_READ, count still tells how many bytes arrived.
uint32_t jpgReadReadMarkerData(jpgHandle* h, uint8_t* buffer, uint32_t size, uint32_t* count)
{
    if (count)
        *count = 0;
    if (!jpgCheckParam(h) || !buffer)
        return COMPLIB_E_NULL;
    h->flags |= JPG_FLAG_MOVED;
    uint32_t left = h->segLength - h->segConsumed;
    uint32_t n = size < left ? size : left;
    if (n == 0)
        return COMPLIB_E_ARG;
    uint32_t got = 0;
    for (; got < n; ++got) {
        uint32_t v;
        if (!segByte(h, &v))
            break;
        buffer[got] = uint8_t(v);
    }
    if (count)
        *count = got;
    return got == n ? COMPLIB_OK : COMPLIB_E_READ;
}

uint32_t jpgReadSeekMarkerData(jpgHandle* h)
{
    if (!jpgCheckParam(h))
        return COMPLIB_E_NULL;
    h->flags |= JPG_FLAG_MOVED;
    return COMPLIB_E_UNSUPPORTED;
}

uint32_t jpgReadSetNoColorConversion(jpgHandle* h)
{
    if (!jpgCheckParam(h))
        return COMPLIB_E_NULL;
    h->flags |= JPG_FLAG_NO_CONVERSION;
    jpgSelectReadRoutines(h);
    return COMPLIB_OK;
}

// Points a partial memory handle at its next block. The block is not copied here, so it must
// remain valid while being read. The headers, tables and geometry of the open image are kept.
uint32_t jpgReadSetPartialBitstream(jpgHandle* h, const uint8_t* data, uint64_t length)
{
    if (!jpgCheckParam(h) || !data)
        return COMPLIB_E_NULL;
    if (length == 0)
        return COMPLIB_E_ARG;
    if (!(h->flags & JPG_FLAG_MEMORY) || !(h->flags & JPG_FLAG_PARTIAL))
        return COMPLIB_E_LOCAL;
    for (auto& c : h->scanComp)
        c.predictor = 0;
    complibBitstream& b = h->bs;
    b.memBase = data;
    b.memData = const_cast<uint8_t*>(data);
    b.memSize = length;
    b.memPos = 0;
    // Marks the input buffer as empty, so the next read refills from the new block instead of
    // using leftover bytes of the old one.
    b.bufValid = b.bufPos = 0;
    b.errorState = 0;
    b.totalLoaded = 0;
    // Bits left from the old block are dropped, and clearing markerHeld lifts the sticky end state
    // that would otherwise make rawByte refuse to read.
    h->dBits = 0;
    h->dBitCount = 0;
    h->dVirtual = 0;
    h->markerHeld = 0;
    return COMPLIB_OK;
}

// Rebuilds the routine pointers from the sampling, colour, precision, output level and processor
// settings. It must run again whenever one of these changes, as the setters here do.
void jpgSelectReadRoutines(jpgHandle* h)
{
    // Puts the largest horizontal factor in bits 16 and up and the vertical one in bits 8 and up:
    // 2 by 2 gives 0x20200. The reduced variant differs in the top bit.
    uint32_t up = uint32_t(h->hmax) << 16 | uint32_t(h->vmax) << 8;
    h->upsample = jpgGetUpSamplingFunc(up);
    h->upsampleReduced = jpgGetUpSamplingFunc(up | 0x80000000u);
    uint32_t n = uint32_t(h->components < 1 ? 1 : h->components > 255 ? 255 : h->components);
    uint32_t t = 0;
    if (h->components == 3 && !(h->flags & JPG_FLAG_NO_CONVERSION))
        t = (h->flags & JPG_FLAG_YCBCR) ? 2 : 1;
    // An 8-bit YCbCr image with three components gives 3 | 0x20200 | 2 << 24 = 0x2020203. With
    // conversion turned off the top part is 0 instead of 2.
    uint32_t conv = n | (h->precision == 12 ? 0x20020200u : 0x20200u) | (t << 24);
    h->convert = jpgGetReadColorConvertFunc(conv);
    h->convertReduced = jpgGetReadColorConvertFunc(conv | 0x40000000u);
    // The level starts at -1 on opening, which selects level 0 here; anything above 2 is treated
    // as 2. Level 2 at 8 bits gives the key 0x201.
    int lvl = h->outputLevel < 0 ? 0 : h->outputLevel > 2 ? 2 : h->outputLevel;
    if (h->precision == 8) {
        h->sequentialMcu = jpgGetReadMCUFunc(0x301, h->cpuFlag);
        h->progressiveMcu = jpgGetReadMCUFunc(0x302, h->cpuFlag);
        h->unusedSlot = nullptr;
        h->levelMcu = jpgGetReadMCUFunc(uint32_t(lvl) << 8 | 1, h->cpuFlag);
    } else {
        h->sequentialMcu = jpgGetReadMCUFunc(0x10301, h->cpuFlag);
        h->levelMcu = jpgGetReadMCUFunc(uint32_t(lvl) << 8 | 0x10001, h->cpuFlag);
        // Opening refuses 12-bit progressive images, so there is no routine to select for them.
        h->progressiveMcu = nullptr;
    }
}
