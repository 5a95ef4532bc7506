// Entropy decoding: the byte supply, the raw and entropy-coded bit readers, Huffman
// lookup tables, the coefficient decoders of sequential and progressive scans and the
// marker processing between MCUs.
//
// The entropy-coded reader keeps up to 64 bits ahead. A marker met while filling enters
// the accumulator as 16 data bits, as the marker routines expect to find it at the byte
// boundary; bytes behind it are not read until it has been consumed, and the decoder is
// fed 1-bits ("virtual" bits) meanwhile, as it is after the end of the source.
#include "codec/jpeg/JpgInternal.h"

#include <cstring>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr uint32_t kNoCode = 0xFFFF0000u;

inline int32_t extend(uint32_t v, int s)
{
    return s == 0 ? 0 : (v < (1u << (s - 1)) ? int32_t(v) + 1 - (1 << s) : int32_t(v));
}

} // namespace

// Reads the next piece of the source; a file source stops at the end of the JPEG data.
static int64_t readSource(jpgHandle* h)
{
    complibBitstream& b = h->bs;
    int64_t want = b.bufferSize;
    if (!(b.flags & COMPLIB_BS_MEMORY)) {
        int64_t left = (b.fileEnd - b.fileStart) - b.totalLoaded;
        if (left <= 0)
            return 0;
        if (left < want)
            want = left;
    }
    return complibReadBitstreamFile(&b, b.buffer, want);
}

int32_t getByteFromJPEGFile(jpgHandle* h)
{
    complibBitstream& b = h->bs;
    if (b.bufPos < b.bufValid)
        return b.buffer[b.bufPos++];
    if (b.errorState) {
        b.errorState = 1;
        return -1;
    }
    int64_t n = readSource(h);
    if (n > 0) {
        b.bufValid = int32_t(n);
        b.totalLoaded += n;
        b.bufPos = 1;
        return b.buffer[0];
    }
    b.errorState = 2;
    return -1;
}

int32_t jpgReadFillBuffer(jpgHandle* h)
{
    complibBitstream& b = h->bs;
    int64_t n = readSource(h);
    if (n > 0) {
        b.bufValid = int32_t(n);
        b.totalLoaded += n;
        b.bufPos = 0;
        return 1;
    }
    if (!b.errorState)
        b.errorState = 2;
    return 0;
}

// Slow part of the entropy fill: buffer refills, 0xFF bytes, markers, end of data.
void jpgFillSlow(jpgHandle* h)
{
    while (h->dBitCount <= 48) {
        uint32_t c;
        if (h->markerHeld) {
            c = 0xFF;
            h->dVirtual += 8;
        } else {
            int32_t v = getByteFromJPEGFile(h);
            if (v < 0) {
                h->markerHeld = 2;
                c = 0xFF;
                h->dVirtual += 8;
            } else if (v == 0xFF) {
                int32_t n = getByteFromJPEGFile(h);
                if (n == 0) {
                    c = 0xFF;
                } else if (n < 0) {
                    h->markerHeld = 2;
                    c = 0xFF;
                    h->dVirtual += 8;
                } else {
                    h->dBits |= uint64_t(0xFF00u | uint32_t(n)) << (48 - h->dBitCount);
                    h->dBitCount += 16;
                    h->markerHeld = 1;
                    continue;
                }
            } else {
                c = uint32_t(v);
            }
        }
        h->dBits |= uint64_t(c) << (56 - h->dBitCount);
        h->dBitCount += 8;
    }
}

static inline void dropBits(jpgHandle* h, int n)
{
    h->dBits <<= n;
    h->dBitCount -= n;
    if (h->dVirtual > h->dBitCount)
        h->dVirtual = h->dBitCount;
}

static inline void ensureRaw(jpgHandle* h, int n)
{
    while (h->dBitCount - h->dVirtual < n) {
        if (h->dVirtual) {
            // Virtual bits stand only behind a held marker or the end of data; raw
            // reading goes on with the real bytes that follow.
            int keep = h->dBitCount - h->dVirtual;
            h->dBits = keep ? h->dBits & (~uint64_t(0) << (64 - keep)) : 0;
            h->dBitCount = keep;
            h->dVirtual = 0;
            if (h->markerHeld == 1)
                h->markerHeld = 0;
        }
        int32_t v = h->markerHeld == 2 ? (h->bs.errorState = 1, -1) : getByteFromJPEGFile(h);
        uint32_t c = v < 0 ? 0xFFu : uint32_t(v);
        if (v < 0) {
            h->markerHeld = 2;
            h->dVirtual += 8;
        }
        h->dBits |= uint64_t(c) << (56 - h->dBitCount);
        h->dBitCount += 8;
        if (v < 0 && h->dBitCount >= n)
            return;
    }
}

uint32_t jpgReadGetBytes(jpgHandle* h, int bits)
{
    ensureRaw(h, bits);
    uint32_t v = uint32_t(h->dBits >> (64 - bits));
    dropBits(h, bits);
    return v;
}

uint32_t jpgReadShowRawBits(jpgHandle* h, int bits)
{
    ensureRaw(h, bits);
    return uint32_t(h->dBits >> (64 - bits));
}

uint32_t jpgReadGetBits(jpgHandle* h, int bits)
{
    if (bits <= 0)
        return 0;
    jpgFill(h);
    uint32_t v = uint32_t(h->dBits >> (64 - bits));
    dropBits(h, bits);
    return v;
}

uint32_t jpgReadShowBits(jpgHandle* h, int bits)
{
    if (bits <= 0)
        return 0;
    jpgFill(h);
    return uint32_t(h->dBits >> (64 - bits));
}

void jpgReadFlushBits(jpgHandle* h)
{
    int k = h->dBitCount % 8;
    if (k)
        dropBits(h, k);
}

uint32_t jpgReadShowMarkerCode(jpgHandle* h)
{
    int k = h->dBitCount % 8;
    if (h->dBitCount - h->dVirtual < k + 8 && !h->dVirtual)
        ensureRaw(h, k + 8);
    if (h->dBitCount - h->dVirtual < k + 8)
        return 0xFF; // only filler bits remain: no marker here
    uint32_t c = uint32_t(h->dBits >> (56 - k)) & 0xFF;
    if (c != 0xFF)
        return c;
    if (h->dBitCount - h->dVirtual < k + 16 && !h->dVirtual)
        ensureRaw(h, k + 16);
    if (h->dBitCount - h->dVirtual < k + 16)
        return 0xFF;
    return 0xFF00u | (uint32_t(h->dBits >> (48 - k)) & 0xFF);
}

void jpgReadFlushMarkerCode(jpgHandle* h)
{
    int k = h->dBitCount % 8;
    dropBits(h, k + 16);
    if (h->markerHeld == 1) {
        // What followed the marker in the accumulator was filler; resume at the source.
        h->dBits = 0;
        h->dBitCount = 0;
        h->dVirtual = 0;
        h->markerHeld = 0;
    }
}

void jpgReadDeleteByteStuffingCode(jpgHandle* h)
{
    // The shown 0xFF stays as data; the zero byte behind it is removed from the accumulator.
    int k = h->dBitCount % 8;
    int pos = k + 8; // bits before the zero byte
    uint64_t top = pos ? h->dBits & (~uint64_t(0) << (64 - pos)) : 0;
    uint64_t rest = (h->dBits << (pos + 8));
    h->dBits = top | (rest >> pos);
    h->dBitCount -= 8;
    if (h->dVirtual > h->dBitCount)
        h->dVirtual = h->dBitCount;
}

int64_t jpgReadGetJPEGFileOffset(const jpgHandle* h)
{
    const complibBitstream& b = h->bs;
    int64_t realBytes = (h->dBitCount - h->dVirtual) / 8;
    return int64_t(b.bufPos) + b.totalLoaded - b.bufValid - realBytes;
}

uint32_t jpgReadRewindJPEGFile(jpgHandle* h, int64_t offset, int mode)
{
    if (mode == 1) {
        for (auto& c : h->comp)
            c.predictor = 0;
        for (auto& c : h->scanComp)
            c.predictor = 0;
        h->linesOutput = 0;
        h->lastMarker = 0;
        h->restartCounter = 0;
        h->mcusLeft = h->totalMcus;
        h->eobrun = 0;
    }
    h->segLength = h->segConsumed = 0;
    complibBitstream& b = h->bs;
    b.bufValid = b.bufPos = 0;
    b.bitCount = 0;
    b.bitBuffer = 0;
    b.errorState = 0;
    h->dBits = 0;
    h->dBitCount = 0;
    h->dVirtual = 0;
    h->markerHeld = 0;
    int64_t r = complibSeekBitstreamFile(&b, offset, 0);
    if (r < 0)
        return COMPLIB_E_SEEK;
    b.totalLoaded = offset;
    return COMPLIB_OK;
}

// ---- Huffman tables ------------------------------------------------------------------------

static int leadingOnes(uint32_t code16)
{
    int n = 0;
    for (int b = 15; b >= 0 && (code16 >> b) & 1; --b)
        ++n;
    return n;
}

static uint32_t setLevel(jpgHuffTable* t, int lv, uint32_t entries)
{
    if (t->level[lv] && t->entries[lv] == entries)
        return COMPLIB_OK;
    complibMemFree(t->level[lv]);
    t->level[lv] = nullptr;
    t->entries[lv] = 0;
    if (entries == 0)
        return COMPLIB_OK;
    t->level[lv] = static_cast<uint32_t*>(complibMemAlloc(uint64_t(entries) * 4));
    if (!t->level[lv])
        return COMPLIB_E_NOMEMORY;
    t->entries[lv] = entries;
    return COMPLIB_OK;
}

// Fills the combined entries of codes [from, to) into level lv (index width w, first
// skipped leading-one bits j).
static uint32_t fillCombined(jpgHuffTable* t, int lv, const jpgHuffTable::Code* codes, int from, int to, int w, int j)
{
    uint32_t* tab = t->level[lv];
    uint32_t n = t->entries[lv];
    for (uint32_t i = 0; i < n; ++i)
        tab[i] = kNoCode;
    for (int i = from; i < to; ++i) {
        int len = codes[i].length;
        int s = codes[i].symbol & 15;
        uint32_t c16 = codes[i].code << (16 - len);
        uint32_t base = ((c16 & (0xFFFFu >> j)) >> (16 - w));
        if (len + s > w)
            return COMPLIB_E_MALFORMED;
        uint32_t span = 1u << (w - len - s);
        for (uint32_t v = 0; v < (1u << s); ++v) {
            uint32_t start = base + (v << (w - len - s));
            if (start + span > n)
                return COMPLIB_E_MALFORMED;
            uint32_t e = uint32_t(len + s) | (uint32_t(codes[i].symbol) << 8) |
                         (uint32_t(uint16_t(int16_t(extend(v, s)))) << 16);
            for (uint32_t k = 0; k < span; ++k)
                tab[start + k] = e;
        }
    }
    return COMPLIB_OK;
}

static uint32_t fillPlain(jpgHuffTable* t, int lv, const jpgHuffTable::Code* codes, int from, int to, int w, int j)
{
    uint32_t* tab = t->level[lv];
    uint32_t n = t->entries[lv];
    for (uint32_t i = 0; i < n; ++i)
        tab[i] = kNoCode;
    for (int i = from; i < to; ++i) {
        int len = codes[i].length;
        uint32_t c16 = codes[i].code << (16 - len);
        uint32_t start = (c16 & (0xFFFFu >> j)) >> (16 - w);
        uint32_t span = 1u << (w - len);
        if (start + span > n)
            return COMPLIB_E_MALFORMED;
        for (uint32_t k = 0; k < span; ++k)
            tab[start + k] = uint32_t(len) | (uint32_t(codes[i].symbol) << 8);
    }
    return COMPLIB_OK;
}

static void emptyLevel(jpgHuffTable* t, int lv)
{
    setLevel(t, lv, 0);
    t->mask[lv] = 0xFFFF;
    t->shift[lv] = 0;
    t->threshold[lv] = 0x10000;
}

uint32_t jpgGenerateHuffmanTable(jpgHandle* h, const uint8_t* buffer, uint32_t count)
{
    if (!h || !buffer)
        return COMPLIB_E_NULL;
    uint8_t id = buffer[272];
    bool ac = (id >> 4) != 0;
    int num = id & 15;
    if (num > 3)
        return COMPLIB_E_MALFORMED;
    jpgHuffTable* t = ac ? &h->acTables[num] : &h->dcTables[num];
    // Whatever happens below, the table's former definition is gone: nothing is left to be
    // built from a code list that this definition did not complete.
    t->defined = false;
    t->levelsPending = false;
    complibMemFree(t->codes);
    t->codes = nullptr;
    if (count > 255)
        return COMPLIB_E_MALFORMED;
    uint32_t sum = 0;
    for (int i = 0; i < 16; ++i)
        sum += buffer[i];
    if (sum != count)
        return COMPLIB_E_MALFORMED;
    auto* codes = static_cast<jpgHuffTable::Code*>(complibMemAlloc(uint64_t(count + 1) * sizeof(jpgHuffTable::Code)));
    if (!codes)
        return COMPLIB_E_NOMEMORY;
    uint32_t code = 0;
    int k = 0;
    int longest = 0;
    for (int len = 1; len <= 16; ++len) {
        for (int i = 0; i < buffer[len - 1]; ++i, ++k) {
            if (code >= (1u << len)) {
                complibMemFree(codes);
                return COMPLIB_E_MALFORMED; // overfull code space
            }
            codes[k].code = code++;
            codes[k].symbol = buffer[16 + k];
            codes[k].length = uint16_t(len);
            longest = len;
        }
        code <<= 1;
    }
    codes[k] = {0, 0, 0};
    t->codes = codes;
    t->codeCount = count;
    t->maxLength = uint32_t(longest);
    t->longest = ac ? 16 : uint32_t(longest);
    t->acClass = ac;
    // Reading a picture's size needs only the checked codes: the lookup levels, most of the
    // cost of opening a file, wait for the first symbol decoded.
    t->defined = true;
    t->levelsPending = true;
    h->levelsPending = true;
    return COMPLIB_OK;
}

// The lookup levels of a table from its code list.
static uint32_t buildLevels(jpgHuffTable* t)
{
    const bool ac = t->acClass;
    const jpgHuffTable::Code* codes = t->codes;
    if (!codes)
        return COMPLIB_E_MALFORMED;
    int n = int(t->codeCount);
    int limit1 = ac ? 11 : 9;

    // Level 1: the leading codes whose code and additional bits fit the index.
    int l1 = 0, w1 = 0;
    while (l1 < n && codes[l1].length + (codes[l1].symbol & 15) <= limit1) {
        int ls = codes[l1].length + (codes[l1].symbol & 15);
        if (ls > w1)
            w1 = ls;
        ++l1;
    }
    if (ac && l1 == 0 && n > 0)
        return COMPLIB_E_MALFORMED;
    if (uint32_t st = setLevel(t, 0, 1u << w1))
        return st;
    t->w1 = uint32_t(w1);
    t->mask[0] = 0xFFFF;
    t->shift[0] = uint32_t(16 - w1);
    if (uint32_t st = fillCombined(t, 0, codes, 0, l1, w1, 0))
        return st;
    t->threshold[0] = l1 < n ? (codes[l1].code << (16 - codes[l1].length)) >> (16 - w1) : (0x10000u >> (16 - w1));

    int rest = l1;
    if (!ac) {
        emptyLevel(t, 2);
        if (rest < n) {
            int j2 = leadingOnes(codes[rest].code << (16 - codes[rest].length));
            int w2 = 0;
            for (int i = rest; i < n; ++i)
                if (codes[i].length > w2)
                    w2 = codes[i].length;
            if (uint32_t st = setLevel(t, 1, 1u << (w2 - j2)))
                return st;
            t->mask[1] = 0xFFFFu >> j2;
            t->shift[1] = uint32_t(16 - w2);
            t->threshold[1] = 0x10000;
            if (uint32_t st = fillPlain(t, 1, codes, rest, n, w2, j2))
                return st;
        } else {
            emptyLevel(t, 1);
        }
        return COMPLIB_OK;
    }

    // AC level 2 (combined entries) and level 3 (plain entries) for the long codes.
    if (rest < n) {
        int j2 = leadingOnes(codes[rest].code << (16 - codes[rest].length));
        int lim = j2 < 5 ? j2 : 5;
        int w2 = l1 > 0 ? codes[l1 - 1].length + (codes[l1 - 1].symbol & 15) : 0;
        int l2 = rest;
        while (l2 < n && codes[l2].length + (codes[l2].symbol & 15) - lim <= 11) {
            int ls = codes[l2].length + (codes[l2].symbol & 15);
            if (ls > w2)
                w2 = ls;
            ++l2;
        }
        if (l2 > rest) {
            if (w2 < j2)
                w2 = j2;
            if (uint32_t st = setLevel(t, 1, 1u << (w2 - j2)))
                return st;
            t->mask[1] = 0xFFFFu >> j2;
            t->shift[1] = uint32_t(16 - w2);
            if (uint32_t st = fillCombined(t, 1, codes, rest, l2, w2, j2))
                return st;
        } else {
            emptyLevel(t, 1);
        }
        t->threshold[1] = l2 < n ? codes[l2].code << (16 - codes[l2].length) : 0x10000u;
        if (l2 < n) {
            int j3 = leadingOnes(codes[l2].code << (16 - codes[l2].length));
            int w3 = 0;
            for (int i = l2; i < n; ++i)
                if (codes[i].length > w3)
                    w3 = codes[i].length;
            if (uint32_t st = setLevel(t, 2, 1u << (w3 - j3)))
                return st;
            t->mask[2] = 0xFFFFu >> j3;
            t->shift[2] = uint32_t(16 - w3);
            t->threshold[2] = 0x10000;
            if (uint32_t st = fillPlain(t, 2, codes, l2, n, w3, j3))
                return st;
        } else {
            emptyLevel(t, 2);
        }
    } else {
        emptyLevel(t, 1);
        emptyLevel(t, 2);
    }
    return COMPLIB_OK;
}

uint32_t jpgBuildPendingHuffmanLevels(jpgHandle* h)
{
    h->levelsPending = false;
    for (auto* set : {h->dcTables, h->acTables})
        for (int i = 0; i < 4; ++i) {
            jpgHuffTable* t = &set[i];
            if (!t->levelsPending)
                continue;
            t->levelsPending = false;
            const uint32_t st = buildLevels(t);
            complibMemFree(t->codes);
            t->codes = nullptr;
            if (st) {
                t->defined = false;
                return st;
            }
        }
    return COMPLIB_OK;
}

uint32_t jpgReadInitializeDecVLCTable(jpgHandle* h)
{
    return (h->codingProcess >= 0xFFC0 && h->codingProcess <= 0xFFC3) ? COMPLIB_OK : COMPLIB_E_UNSUPPORTED;
}

// ---- symbol decoding -----------------------------------------------------------------------

namespace {

// The readers' state must stay in registers: its helpers are always inlined.
#define JPG_INLINE inline __attribute__((always_inline))
#define JPG_INLINE_LAMBDA __attribute__((always_inline))

// The entropy reader's state in locals while a block is decoded, written back to the
// handle around the slow fill (0xFF bytes, refills, markers, the end of data) and at the
// end. Filler bits exist only while a marker is held, and then every fill is a slow one,
// so the filler count is brought down to the bits left only when the state is saved.
struct Reader {
    jpgHandle* h;
    uint64_t bits;
    int32_t n;
    const uint8_t* p;
    const uint8_t* end; // where plain bytes end: at p while a marker is held

    explicit Reader(jpgHandle* handle) : h(handle) { load(); }
    void load()
    {
        bits = h->dBits;
        n = h->dBitCount;
        p = h->bs.buffer + h->bs.bufPos;
        end = h->markerHeld ? p : h->bs.buffer + h->bs.bufValid;
    }
    void save() const
    {
        h->dBits = bits;
        h->dBitCount = n;
        if (h->dVirtual > n)
            h->dVirtual = n;
        h->bs.bufPos = int32_t(p - h->bs.buffer);
    }
    // At least 49 bits, as jpgFill.
    JPG_INLINE void fill()
    {
        if (n > 48)
            return;
        if (end - p >= 8) {
            // Whole bytes up to the accumulator's end at once, when none of the next eight
            // is 0xFF (a stuffed byte or a marker, for the slow fill).
            uint64_t v;
            __builtin_memcpy(&v, p, 8);
            v = __builtin_bswap64(v);
            const uint64_t inverted = ~v;
            if (((inverted - 0x0101010101010101ull) & ~inverted & 0x8080808080808080ull) == 0) {
                const int bytes = (64 - n) >> 3;
                bits |= (v >> (64 - 8 * bytes)) << (64 - n - 8 * bytes);
                p += bytes;
                n += 8 * bytes;
                return;
            }
        }
        while (n <= 48 && p < end) {
            const uint32_t c = *p;
            if (c == 0xFF)
                break;
            ++p;
            bits |= uint64_t(c) << (56 - n);
            n += 8;
        }
        if (n <= 48) {
            save();
            jpgFillSlow(h);
            load();
        }
    }
    JPG_INLINE void drop(int k)
    {
        bits <<= k;
        n -= k;
    }
    uint32_t top16() const { return uint32_t(bits >> 48); }
    // 1 to 32 bits (the fill leaves at least 49).
    JPG_INLINE uint32_t get32(int k)
    {
        fill();
        const uint32_t v = uint32_t(bits >> (64 - k));
        drop(k);
        return v;
    }
    JPG_INLINE uint32_t get(int k) // 1 to 16 bits
    {
        fill();
        const uint32_t v = uint32_t(bits >> (64 - k));
        drop(k);
        return v;
    }
};

// Runs a decoding body on a reader of the handle's state and saves the state after it.
// The body is a lambda marked always_inline, so that the reader stays in registers.
template <class Body>
JPG_INLINE uint32_t withReader(jpgHandle* h, Body body)
{
    Reader r(h);
    const uint32_t st = body(r);
    r.save();
    return st;
}


// Decodes one symbol. Returns the lookup entry; *plain tells whether the additional
// bits still have to be read (second-level DC and third-level AC entries).
JPG_INLINE uint32_t lookup(Reader& r, const jpgHuffTable* t, bool acClass, bool* plain)
{
    r.fill();
    uint32_t top16 = r.top16();
    uint32_t idx = top16 >> t->shift[0];
    if (idx < t->threshold[0]) {
        *plain = false;
        return t->level[0][idx];
    }
    if (acClass) {
        if (top16 >= t->threshold[1]) {
            *plain = true;
            return t->level[2] ? t->level[2][(top16 & t->mask[2]) >> t->shift[2]] : kNoCode;
        }
        *plain = false;
        return t->level[1] ? t->level[1][(top16 & t->mask[1]) >> t->shift[1]] : kNoCode;
    }
    *plain = true;
    return t->level[1] ? t->level[1][(top16 & t->mask[1]) >> t->shift[1]] : kNoCode;
}

// Reads a DC difference. Returns false for an invalid second-level code.
JPG_INLINE bool decodeDc(Reader& r, const jpgHuffTable* t, int32_t* diff, int* size)
{
    bool plain;
    uint32_t e = lookup(r, t, false, &plain);
    if (e == kNoCode) {
        if (!plain) { // first level without a code: size 0, nothing consumed
            *diff = 0;
            *size = 0;
            return true;
        }
        return false;
    }
    int s = int((e >> 8) & 15);
    r.drop(int(e & 0xFF));
    *size = s;
    if (!plain)
        *diff = int16_t(e >> 16);
    else if (s)
        *diff = extend(r.get(s), s);
    else
        *diff = 0;
    return true;
}

// One AC symbol: the entry (code and, for a combined entry, the additional bits consumed)
// and the coefficient's value. False for an invalid code.
JPG_INLINE bool decodeAc(Reader& r, const jpgHuffTable* t, uint32_t* entry, int32_t* value)
{
    r.fill();
    const uint32_t idx = r.top16() >> t->shift[0];
    uint32_t e;
    if (idx < t->threshold[0]) {
        e = t->level[0][idx];
        if (e == kNoCode)
            return false;
        r.drop(int(e & 0xFF));
        *value = int16_t(e >> 16);
    } else {
        bool plain;
        e = lookup(r, t, true, &plain);
        if (e == kNoCode)
            return false;
        r.drop(int(e & 0xFF));
        const int ss = int((e >> 8) & 15);
        if (!plain)
            *value = int16_t(e >> 16);
        else
            *value = ss ? extend(r.get(ss), ss) : 0;
    }
    *entry = e;
    return true;
}

inline uint32_t badCode(const jpgHandle* h, uint32_t code)
{
    return h->bs.errorState ? COMPLIB_E_NOMORE : code;
}

// The AC symbols of a block decoded and dropped, up to its end: only the codes and their
// additional bits are consumed.
JPG_INLINE uint32_t skipAc(Reader& r, const jpgHuffTable* t)
{
    const uint32_t* level1 = t->level[0];
    const uint32_t threshold = t->threshold[0], shift = t->shift[0];
    int k = 0;
    for (;;) {
        r.fill();
        const uint32_t idx = r.top16() >> shift;
        uint32_t e;
        if (idx < threshold) {
            e = level1[idx];
            if (e == kNoCode)
                return badCode(r.h, JPG_E_AC_CODE);
            r.drop(int(e & 0xFF));
        } else {
            bool plain;
            e = lookup(r, t, true, &plain);
            if (e == kNoCode)
                return badCode(r.h, JPG_E_AC_CODE);
            r.drop(int(e & 0xFF));
            if (plain && ((e >> 8) & 15)) {
                r.fill();
                r.drop(int((e >> 8) & 15));
            }
        }
        const uint32_t symbol = (e >> 8) & 0xFF;
        if (symbol & 15) {
            k += int(symbol >> 4) + 1;
            if (k >= 63)
                return COMPLIB_OK;
        } else if (symbol) {
            k += 16;
            if (k > 63)
                return COMPLIB_OK;
        } else {
            return COMPLIB_OK; // end of block
        }
    }
}

// A sequential block: the DC difference and the AC coefficients, dequantised. All are
// stored without Scale; with it only while the zig-zag index is below the limit (Limit,
// or limit when Limit is negative), and the rest of the block is decoded and dropped.
template <bool Scale, int Limit = -1>
JPG_INLINE uint32_t sequentialBlock(Reader& r, int16_t* block, jpgComponent* comp, int limit, bool* acStored)
{
    if (Limit >= 0)
        limit = Limit;
    int32_t diff;
    int s;
    if (!decodeDc(r, comp->dc, &diff, &s))
        return badCode(r.h, JPG_E_DC_CODE);
    if (s)
        comp->predictor = int32_t(uint32_t(comp->predictor) + uint32_t(diff));
    const int32_t* q = comp->quant;
    block[0] = int16_t(uint32_t(q[0]) * uint32_t(comp->predictor));
    const jpgHuffTable* t = comp->ac;
    if constexpr (Scale && Limit == 0)
        return skipAc(r, t);
    int k = 0;
    for (;;) {
        uint32_t e;
        int32_t value;
        if (!decodeAc(r, t, &e, &value))
            return badCode(r.h, JPG_E_AC_CODE);
        const int run = int((e >> 12) & 15);
        if ((e >> 8) & 15) {
            const int before = k;
            k += run + 1;
            if (k > 63)
                return COMPLIB_OK;
            if (!Scale || before < limit) {
                block[jpgZigzagToNatural[k]] = int16_t(uint32_t(value) * uint32_t(q[k]));
                *acStored = true;
            }
            if (k == 63)
                return COMPLIB_OK;
        } else if (run) {
            k += 16;
            if (k > 63)
                return COMPLIB_OK;
        } else {
            return COMPLIB_OK; // end of block
        }
    }
}

template <int Limit>
__attribute__((noinline)) uint32_t scaleBlock(jpgHandle* h, int16_t* block, jpgComponent* comp, int limit)
{
    Reader r(h);
    bool ac = false;
    const uint32_t st = sequentialBlock<true, Limit>(r, block, comp, limit, &ac);
    r.save();
    return st;
}

} // namespace

uint32_t jpgReadGetCoefficient(jpgHandle* h, int16_t* block, jpgComponent* comp)
{
    if (h->levelsPending)
        if (uint32_t st = jpgBuildPendingHuffmanLevels(h))
            return st;
    Reader r(h);
    bool ac = false;
    const uint32_t st = sequentialBlock<false>(r, block, comp, 64, &ac);
    r.save();
    if (ac)
        h->acStored = 1;
    return st;
}

uint32_t jpgReadGetScaleCoefficient(jpgHandle* h, int16_t* block, jpgComponent* comp, int limit)
{
    if (h->levelsPending)
        if (uint32_t st = jpgBuildPendingHuffmanLevels(h))
            return st;
    // The reduced levels' limits as constants, so that nothing is computed for the
    // coefficients only skipped; each in a routine of its own, whose state fits the registers.
    switch (limit) {
    case 0: return scaleBlock<0>(h, block, comp, limit);
    case 4: return scaleBlock<4>(h, block, comp, limit);
    case 24: return scaleBlock<24>(h, block, comp, limit);
    default: return scaleBlock<-1>(h, block, comp, limit);
    }
}

uint32_t jpgReadGetProgressiveDCBaseCoefficient(jpgHandle* h, int16_t* block, jpgComponent* comp)
{
    if (h->levelsPending)
        if (uint32_t st = jpgBuildPendingHuffmanLevels(h))
            return st;
    jpgClearBlock(block);
    return withReader(h, [&](Reader& r) JPG_INLINE_LAMBDA -> uint32_t {
        int32_t diff;
        int s;
        if (!decodeDc(r, comp->dc, &diff, &s))
            return COMPLIB_OK; // an invalid code leaves the block zero
        if (s)
            comp->predictor = int32_t(uint32_t(comp->predictor) + uint32_t(diff));
        block[0] = int16_t(uint32_t(comp->predictor) << h->al);
        return COMPLIB_OK;
    });
}

uint32_t jpgReadGetProgressiveDCDiffCoefficient(jpgHandle* h, int16_t* block, jpgComponent*)
{
    if (jpgReadGetBits(h, 1))
        block[0] = int16_t(block[0] | (1 << h->al));
    return COMPLIB_OK;
}

uint32_t jpgReadGetProgressiveACBaseCoefficient(jpgHandle* h, int16_t* block, jpgComponent* comp)
{
    if (h->levelsPending)
        if (uint32_t st = jpgBuildPendingHuffmanLevels(h))
            return st;
    if (h->eobrun > 0) {
        --h->eobrun;
        return COMPLIB_OK;
    }
    return withReader(h, [&](Reader& r) JPG_INLINE_LAMBDA -> uint32_t {
        const jpgHuffTable* t = comp->ac;
        const int al = h->al, se = h->se;
        for (int k = h->ss; k <= se;) {
            uint32_t e;
            int32_t value;
            if (!decodeAc(r, t, &e, &value))
                return badCode(h, JPG_E_AC_CODE);
            const int run = int((e >> 12) & 15);
            if ((e >> 8) & 15) {
                k += run;
                if (k > 63)
                    return JPG_E_AC_CODE; // a run past the block: corrupt data
                block[jpgZigzagToNatural[k]] = int16_t(uint32_t(value) << al);
                ++k;
            } else if (run == 15) {
                k += 16;
            } else {
                int32_t eob = 1 << run;
                if (run)
                    eob += int32_t(r.get(run));
                h->eobrun = eob - 1;
                break;
            }
        }
        return COMPLIB_OK;
    });
}

namespace {

// The non-zero coefficients of a block as bits in zig-zag order.
uint64_t nonZeroZigzag(const int16_t* block)
{
    uint64_t natural = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < 64; i += 16) {
        const __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i)), zero);
        const __m128i b = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + i + 8)), zero);
        natural |= uint64_t(uint16_t(~_mm_movemask_epi8(_mm_packs_epi16(a, b)))) << i;
    }
#else
    for (int i = 0; i < 64; ++i)
        natural |= uint64_t(block[i] != 0) << i;
#endif
    uint64_t zz = 0;
    for (; natural; natural &= natural - 1)
        zz |= uint64_t(1) << jpgNaturalToZigzag[__builtin_ctzll(natural)];
    return zz;
}

// Bits from..to-1 (to at most 64).
inline uint64_t bitRange(int from, int to)
{
    if (from >= to)
        return 0;
    const uint64_t upTo = to >= 64 ? ~uint64_t(0) : (uint64_t(1) << to) - 1;
    return upTo & ~((uint64_t(1) << from) - 1);
}

} // namespace

uint32_t jpgReadGetProgressiveACDiffCoefficient(jpgHandle* h, int16_t* block, jpgComponent* comp)
{
    if (h->levelsPending)
        if (uint32_t st = jpgBuildPendingHuffmanLevels(h))
            return st;
    const int p1 = 1 << h->al;
    const int m1 = -(1 << h->al);
    int k = h->ss;
    const int se = h->se;
    return withReader(h, [&](Reader& rd) JPG_INLINE_LAMBDA -> uint32_t {
        // The coefficients already non-zero, found by bit mask rather than one by one; none
        // becomes zero here, and a new one is added to the mask when it is stored.
        uint64_t nonZero = nonZeroZigzag(block);
        // A correction bit for each coefficient already non-zero in [from, to): away from zero
        // by p1 unless that bit is set already.
        // The bits are taken up to 32 at a time, and applied without a branch on their
        // values, which follow no pattern.
        auto refine = [&](int from, int to) JPG_INLINE_LAMBDA {
            uint64_t m = nonZero & bitRange(from, to);
            while (m) {
                const int take = __builtin_popcountll(m) < 32 ? __builtin_popcountll(m) : 32;
                uint32_t bits = rd.get32(take);
                for (int i = 0; i < take; ++i, m &= m - 1) {
                    int16_t* c = &block[jpgZigzagToNatural[__builtin_ctzll(m)]];
                    const int v = *c;
                    const int bit = int(bits >> (take - 1 - i)) & 1;
                    const int change = bit & int((v & p1) == 0);
                    *c = int16_t(v + change * ((v >> 31) | 1) * p1);
                }
            }
        };
        if (h->eobrun == 0) {
            for (; k <= se; ++k) {
                bool plain;
                uint32_t e = lookup(rd, comp->ac, true, &plain);
                int r, s;
                if (e == kNoCode) {
                    r = 0;
                    s = 0;
                } else {
                    r = int((e >> 12) & 15);
                    s = int((e >> 8) & 15);
                    // Only the code's own bits: a combined entry counts its additional bits too.
                    rd.drop(int(e & 0xFF) - (plain ? 0 : s));
                }
                int value = 0;
                if (s) {
                    if (s != 1)
                        return COMPLIB_E_LOCAL;
                    value = rd.get(1) ? p1 : m1;
                } else if (r != 15) {
                    h->eobrun = 1 << r;
                    if (r)
                        h->eobrun += int32_t(rd.get(r));
                    break;
                }
                // Pass r zero coefficients, correcting the non-zero ones on the way, and stop
                // at the next zero; or run to the end of the band.
                uint64_t zeros = ~nonZero & bitRange(k, se + 1);
                for (int i = 0; i < r && zeros; ++i)
                    zeros &= zeros - 1;
                const int stop = zeros ? __builtin_ctzll(zeros) : se + 1;
                refine(k, stop);
                k = stop;
                if (value && k <= 63) {
                    block[jpgZigzagToNatural[k]] = int16_t(value);
                    nonZero |= uint64_t(1) << k;
                }
            }
        }
        if (h->eobrun > 0) {
            refine(k, se + 1);
            --h->eobrun;
        }
        return COMPLIB_OK;
    });
}

uint32_t jpgReadGetSpatialDifference(jpgHandle* h, jpgComponent* comp, int32_t* out)
{
    if (!h || !comp || !out)
        return COMPLIB_E_NULL;
    if (h->levelsPending)
        if (uint32_t st = jpgBuildPendingHuffmanLevels(h))
            return st;
    return withReader(h, [&](Reader& r) JPG_INLINE_LAMBDA -> uint32_t {
        bool plain;
        uint32_t e = lookup(r, comp->dc, false, &plain);
        if (e == kNoCode)
            return COMPLIB_E_FAIL;
        r.drop(int(e & 0xFF));
        int sym = int((e >> 8) & 0xFF);
        int s = sym & 15;
        if (!plain)
            *out = int16_t(e >> 16);
        else if (s)
            *out = extend(r.get(s), s);
        else
            *out = sym == 16 ? 32768 : 0;
        return COMPLIB_OK;
    });
}

void jpgReadEndOfMcu(jpgHandle* h)
{
    if (--h->mcusLeft <= 0) {
        h->lastMarker = 0xFFD9;
        return;
    }
    if (++h->restartCounter == int32_t(h->restartInterval))
        jpgReadEpilogEntropyCodedSegment(h);
}

uint32_t jpgReadEpilogEntropyCodedSegment(jpgHandle* h)
{
    for (int guard = 0; guard < 64; ++guard) {
        uint32_t m = jpgReadShowMarkerCode(h);
        if ((m < 0xFFC0 && m != 0xFF00) || h->bs.errorState)
            return m;
        if (m >= 0xFFD0 && m <= 0xFFD7) {
            jpgReadFlushMarkerCode(h);
            h->restartCounter = 0;
            h->eobrun = 0;
            for (auto& c : h->scanComp)
                c.predictor = 0;
            continue;
        }
        if (m == 0xFFD9) {
            h->lastMarker = 0xFFD9;
            return m;
        }
        if (m == 0xFFDC) {
            jpgReadFlushMarkerCode(h);
            if (jpgReadGetBytes(h, 16) == 4) {
                uint32_t lines = jpgReadGetBytes(h, 16);
                if (h->height == 0)
                    h->height = int32_t(lines);
            }
            continue;
        }
        if (m == 0xFF00) {
            jpgReadDeleteByteStuffingCode(h);
            return 0;
        }
        if (jpgReadParseScanLevel(h) != COMPLIB_OK)
            return m;
    }
    return 0;
}
