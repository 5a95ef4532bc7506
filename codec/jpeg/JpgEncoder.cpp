// The JPEG encoder's handle, settings and output stream: baseline sequential data with
// the Annex K tables scaled by quality, written to a file or to a growing memory block.
#include "codec/jpeg/JpgInternal.h"

#include <cstring>
#include <initializer_list>

namespace {

// Most public calls reassign h from this, so a null handle and one without the encoder flag both
// end as COMPLIB_E_NULL.
jpgHandle* encoder(jpgHandle* h)
{
    h = jpgCheckParam(h);
    return h && (h->flags & JPG_FLAG_ENCODER) ? h : nullptr;
}

// Writes the waiting bytes to the target.
uint32_t flushBuffer(jpgHandle* h)
{
    complibBitstream& b = h->bs;
    if (b.bufPos == 0)
        return COMPLIB_OK;
    int64_t n = b.bufPos;
    // The position is reset before the error check and the write, so callers that ignore the
    // result still store inside the buffer after a failure. The loss stays visible in errorState,
    // which later calls test.
    b.bufPos = 0;
    if (b.errorState)
        return COMPLIB_E_WRITE;
    if (complibWriteBitstreamFile(&b, b.buffer, n) != n) {
        b.errorState = 2;
        return COMPLIB_E_WRITE;
    }
    return COMPLIB_OK;
}

// Returns no status: a failed flush shows only in bs.errorState, which the caller has to test once
// its bytes are out.
void putRawByte(jpgHandle* h, uint8_t v)
{
    if (h->bs.bufPos >= h->bs.bufferSize)
        flushBuffer(h);
    h->bs.buffer[h->bs.bufPos++] = v;
}

void putRawBytes(jpgHandle* h, const uint8_t* p, uint32_t n)
{
    while (n > 0) {
        if (h->bs.bufPos >= h->bs.bufferSize)
            flushBuffer(h);
        // A run longer than the free space is split. With a 16-byte buffer and 10 bytes free, 25
        // bytes go out as 10, a flush, then 15.
        uint32_t room = uint32_t(h->bs.bufferSize - h->bs.bufPos);
        uint32_t k = n < room ? n : room;
        std::memcpy(h->bs.buffer + h->bs.bufPos, p, k);
        h->bs.bufPos += int32_t(k);
        p += k;
        n -= k;
    }
}

// JPEG stores 16-bit fields with the high byte first, whatever the order of the host.
void putWord16(jpgHandle* h, uint32_t v)
{
    putRawByte(h, uint8_t(v >> 8));
    putRawByte(h, uint8_t(v));
}

// One byte per component, horizontal factor in the high nibble and vertical in the low one, the
// last component in the lowest byte. Here the first of three components has 2x2 blocks per MCU and
// the others 1x1. Four components also read the top byte, so they need a word that fills it.
const int32_t kDefaultSampling = 0x221111;

void setDefaults(jpgHandle* h)
{
    h->quality = 90;
    h->restartInterval = 0;
    h->samplingWord = kDefaultSampling;
    // Subsampled chroma is the mean of each cell, as libjpeg's encoder makes it: one sample of
    // the cell (method 0) costs a tenth more bytes and two thirds of a decibel on photographs.
    h->subsamplingMethod = 1;
    h->spatialPredictor = 1;
    // Zero stands for a height not yet known; jpgWriteFromRect fills it from the first rectangle
    // unless the caller has set a size.
    h->height = 0;
    h->components = 0;
    h->precision = 8;
    h->codingProcess = 0xFFC0;
    // Every flag is dropped except the two the prolog took from its caller, so any other flag has
    // to be set after this call.
    h->flags = (h->flags & (JPG_FLAG_MEMORY | JPG_FLAG_PARTIAL)) | JPG_FLAG_ENCODER | JPG_FLAG_YCBCR;
    for (int i = 0; i < 4; ++i) {
        h->comp[i].id = uint8_t(i + 1);
        // The first component uses table 0 for quantization, DC and AC, and the remaining ones
        // share table 1.
        int sel = i == 0 ? 0 : 1;
        h->comp[i].tq = uint8_t(sel);
        h->comp[i].td = uint8_t(sel);
        h->comp[i].ta = uint8_t(sel);
    }
    // The base tables are kept in zigzag order, the order of a DQT segment, so
    // jpgWriteCreateTables can write them out index by index.
    for (int k = 0; k < 64; ++k) {
        h->baseQuant[0][k] = jpgStdLumaQuant[jpgZigzagToNatural[k]];
        h->baseQuant[1][k] = jpgStdChromaQuant[jpgZigzagToNatural[k]];
    }
}

// Shared end of both prologs. The caller must have set the stream's target and the memory and
// partial flags first, because the stream is created here and takes the SOI marker at once.
uint32_t finishProlog(jpgHandle* h)
{
    h->writeMcu = jpgGetWriteMCUFunc(0x301, jpgGetProcessorArchitecture());
    uint32_t st = complibCreateBitstreamFile(&h->bs);
    if (st)
        return st;
    h->bs.bufPos = 0;
    h->dBits = 0;
    h->dBitCount = 0;
    putRawByte(h, 0xFF);
    putRawByte(h, 0xD8);
    setDefaults(h);
    // This has to follow setDefaults, which would clear these two bits again.
    h->flags = (h->flags & ~(3u << 18)) | (3u << 18);
    jpgWriteSetProcessorArchitectureFlag(h, 0xFFFFFFFFu);
    return COMPLIB_OK;
}

// A spec is 273 bytes: 16 counts of codes per length, room for 256 symbols, and the table's class
// and id byte at index 272.
void buildSpec(uint8_t* spec, const uint8_t* bits, const uint8_t* vals, int count, uint8_t id)
{
    std::memset(spec, 0, 273);
    std::memcpy(spec, bits, 16);
    std::memcpy(spec + 16, vals, size_t(count));
    spec[272] = id;
}

// The 16 length counts add up to the number of symbols that follow them.
uint32_t specCount(const uint8_t* spec)
{
    uint32_t n = 0;
    for (int i = 0; i < 16; ++i)
        n += spec[i];
    return n;
}

// Derives the encoder's coding tables from a table record's code list.
uint32_t deriveTables(jpgHuffTable* t, bool ac)
{
    // An AC entry packs two halves: the code in the upper 32 bits, already shifted to leave room
    // for the coefficient's extra bits, and the total bit count in the lower 32. Symbols without a
    // code stay zero.
    if (ac) {
        t->encAc = static_cast<uint64_t*>(complibMemAlloc(256 * sizeof(uint64_t)));
        if (!t->encAc)
            return COMPLIB_E_NOMEMORY;
        std::memset(t->encAc, 0, 256 * sizeof(uint64_t));
        // The code list ends at the first entry of length zero.
        for (const jpgHuffTable::Code* c = t->codes; c && c->length; ++c) {
            uint32_t s = c->symbol & 15;
            // The low nibble of the symbol is the number of extra bits. Symbol 0x03 with the 3-bit
            // code 100 gives 100000 above and the length 6 below.
            t->encAc[c->symbol & 0xFF] = (uint64_t(c->code << s) << 32) | (c->length + s);
        }
        return COMPLIB_OK;
    }
    // The DC table has one pair, bit count then bits, for each difference from -2047 to 2047, with
    // difference 0 at pair 2047. Code and extra bits are joined in advance, so coding a difference
    // is a single lookup.
    t->encDiff = static_cast<uint32_t*>(complibMemAlloc(4095 * 2 * sizeof(uint32_t)));
    if (!t->encDiff)
        return COMPLIB_E_NOMEMORY;
    uint32_t catCode[17] = {}, catLen[17] = {};
    for (const jpgHuffTable::Code* c = t->codes; c && c->length; ++c)
        if (c->symbol <= 16) {
            catCode[c->symbol] = c->code;
            catLen[c->symbol] = c->length;
        }
    for (int d = -2047; d <= 2047; ++d) {
        uint32_t a = uint32_t(d < 0 ? -d : d);
        // The category is the bit width of the magnitude. Zero is handled apart because
        // __builtin_clz is undefined for it.
        uint32_t cat = a ? 32 - uint32_t(__builtin_clz(a)) : 0;
        // Negative differences are stored as the value plus 2^cat - 1. For -5 the category is 3
        // and the extra bits are -5 + 7 = 2, or 010; with the code 100 the pair becomes length 6,
        // bits 100010.
        uint32_t extra = d >= 0 ? uint32_t(d) : uint32_t(d + (1 << cat) - 1);
        uint32_t* e = t->encDiff + 2 * (d + 2047);
        e[0] = catLen[cat] + cat;
        e[1] = (catCode[cat] << cat) | (cat ? extra & ((1u << cat) - 1) : 0);
    }
    return COMPLIB_OK;
}

} // namespace

// ---- bit output -----------------------------------------------------------------------------

void jpgWriteEmitBytes(jpgHandle* h, uint64_t top, int n)
{
    complibBitstream& b = h->bs;
    // Each of the n bytes may be 0xFF and need a stuffed zero, so twice n is reserved up front and
    // the loop can store without further checks.
    if (b.bufPos > b.bufferSize - 2 * n)
        flushBuffer(h);
    uint8_t* p = b.buffer + b.bufPos;
    int k = 0;
    for (int i = 0; i < n; ++i) {
        // Bytes are taken from the most significant end of top, so the caller left-aligns its bits
        // and n may be at most 8.
        uint8_t v = uint8_t(top >> (56 - 8 * i));
        p[k++] = v;
        if (v == 0xFF)
            p[k++] = 0; // byte stuffing
    }
    b.bufPos += k;
}

// Also serves for header segments: with no bits pending, just the two marker bytes are written.
uint32_t jpgWritePutMarkerCode(jpgHandle* h, uint32_t code)
{
    // Pending bits are completed with 1 bits and go out with stuffing first.
    if (h->dBitCount % 8) {
        // Five pending bits 10110 get k = 3 and become 10110111. Afterwards the count is a
        // multiple of 8, so the loop below empties it completely.
        int k = 8 - h->dBitCount % 8;
        h->dBits = (h->dBits << k) | ((1u << k) - 1);
        h->dBitCount += k;
    }
    while (h->dBitCount >= 8) {
        uint8_t v = uint8_t(h->dBits >> (h->dBitCount - 8));
        h->dBitCount -= 8;
        putRawByte(h, v);
        if (v == 0xFF)
            putRawByte(h, 0);
    }
    h->dBits = 0;
    // The marker's own 0xFF goes out without stuffing, which is how a reader tells it from coded
    // data. Of code, just the low byte is used.
    putRawByte(h, 0xFF);
    putRawByte(h, uint8_t(code));
    return h->bs.errorState ? COMPLIB_E_WRITE : COMPLIB_OK;
}

// ---- calls --------------------------------------------------------------------------------------

uint32_t jpgWritePrologToMemory(uint32_t options, jpgHandle** out)
{
    if (!out)
        return COMPLIB_E_NULL;
    *out = nullptr;
    jpgHandle* h = jpgProlog(nullptr);
    if (!h)
        return COMPLIB_E_NOMEMORY;
    // The stream must be marked as a memory target before finishProlog creates it.
    h->bs.flags = COMPLIB_BS_MEMORY;
    h->bs.memPos = 0;
    h->flags = JPG_FLAG_MEMORY | (options & JPG_FLAG_PARTIAL);
    uint32_t st = finishProlog(h);
    if (st) {
        jpgEpilog(h);
        return st;
    }
    *out = h;
    return COMPLIB_OK;
}

uint32_t jpgWritePrologToMacOSFile(const complibFileRef* folder, const char* name, uint32_t creator, uint32_t type,
                                   uint32_t, jpgHandle** out)
{
    if (!out)
        return COMPLIB_E_NULL;
    *out = nullptr;
    if (!folder)
        return COMPLIB_E_NULL;
    jpgHandle* h = jpgProlog(nullptr);
    if (!h)
        return COMPLIB_E_NOMEMORY;
    if (complibMacCreateFileNameFromFsRef(&h->bs.fileName, folder, name, creator, type)) {
        jpgEpilog(h);
        return COMPLIB_E_NOMEMORY;
    }
    // Without JPG_FLAG_MEMORY the handle is refused by jpgWriteGetPartialBitstream.
    h->flags = 0;
    uint32_t st = finishProlog(h);
    if (st) {
        jpgEpilog(h);
        return st;
    }
    *out = h;
    return COMPLIB_OK;
}

uint32_t jpgWriteSetQuantizationFactor(jpgHandle* h, int32_t quality)
{
    if (!(h = encoder(h)))
        return COMPLIB_E_NULL;
    if (quality < 1 || quality > 100)
        return COMPLIB_E_ARG;
    // The value is used when jpgWriteCreateTables scales the tables, so it has to be set before
    // the headers are written.
    h->quality = quality;
    return COMPLIB_OK;
}

uint32_t jpgWriteSetDefaultQuantizationTable(jpgHandle* h, int32_t table, const uint16_t* entries)
{
    if (!(h = encoder(h)) || !entries)
        return COMPLIB_E_NULL;
    if (table < 0 || table > 1)
        return COMPLIB_E_ARG;
    // All 64 entries are checked before the first is stored, so a refused table leaves the
    // previous one whole. The limit of 255 fits the 8-bit entries of the DQT segment.
    for (int i = 0; i < 64; ++i)
        if (entries[i] < 1 || entries[i] > 255)
            return COMPLIB_E_ARG;
    // The caller gives entries in natural row order and they are stored in zigzag order. They are
    // still scaled by quality; at quality 50 the scale is 100 and they are written unchanged.
    for (int k = 0; k < 64; ++k)
        h->baseQuant[table][k] = entries[jpgZigzagToNatural[k]];
    return COMPLIB_OK;
}

uint32_t jpgWriteSetSubsamplingFactor(jpgHandle* h, uint32_t word)
{
    if (!(h = encoder(h)))
        return COMPLIB_E_NULL;
    int sum = 0, hmax = 0, vmax = 0;
    for (int i = 0; i < 4; ++i) {
        int b = int((word >> (8 * i)) & 0xFF);
        sum += (b >> 4) * (b & 15);
        hmax = (b >> 4) > hmax ? (b >> 4) : hmax;
        vmax = (b & 15) > vmax ? (b & 15) : vmax;
    }
    // Baseline JPEG allows at most 10 blocks in an interleaved MCU. The default 0x221111 gives 4 +
    // 1 + 1 = 6.
    if (sum > 10)
        return COMPLIB_E_ARG;
    for (int i = 0; i < 4; ++i) {
        int b = int((word >> (8 * i)) & 0xFF);
        // Each factor must divide the largest one, so that a chroma cell covers a whole number of
        // pixels. 0x312111 is refused because 3 is not a multiple of 2. Zero nibbles belong to
        // unused components and are skipped.
        if (((b >> 4) && hmax % (b >> 4)) || ((b & 15) && vmax % (b & 15)))
            return COMPLIB_E_ARG;
    }
    h->samplingWord = word;
    return COMPLIB_OK;
}

uint32_t jpgWriteSetSubsamplingMethod(jpgHandle* h, int32_t method)
{
    if (!(h = encoder(h)))
        return COMPLIB_E_NULL;
    if (method < 0 || method > 1)
        return COMPLIB_E_ARG;
    h->subsamplingMethod = method;
    return COMPLIB_OK;
}

uint32_t jpgWriteGetSubsamplingMethod(jpgHandle* h, int32_t* out)
{
    if (!(h = encoder(h)) || !out)
        return COMPLIB_E_NULL;
    *out = h->subsamplingMethod;
    return COMPLIB_OK;
}

uint32_t jpgWriteSetRestartInterval(jpgHandle* h, uint32_t mcus)
{
    if (!(h = encoder(h)))
        return COMPLIB_E_NULL;
    // The DRI field holds 16 bits, so just the low 16 are kept. Zero means that no DRI segment is
    // written.
    h->restartInterval = mcus & 0xFFFF;
    return COMPLIB_OK;
}

uint32_t jpgWriteSetNoColorConversion(jpgHandle* h)
{
    if (!(h = encoder(h)))
        return COMPLIB_E_NULL;
    h->flags |= JPG_FLAG_NO_CONVERSION;
    return COMPLIB_OK;
}

uint32_t jpgWriteSetInternalColorSpace(jpgHandle* h, int32_t space)
{
    if (!(h = encoder(h)))
        return COMPLIB_E_NULL;
    if (space == 0)
        h->flags |= JPG_FLAG_YCBCR;
    else if (space == 1)
        h->flags &= ~JPG_FLAG_YCBCR;
    else
        return COMPLIB_E_ARG;
    return COMPLIB_OK;
}

uint32_t jpgWriteSetImageSize(jpgHandle* h, int32_t width, int32_t height)
{
    if (!(h = encoder(h)))
        return COMPLIB_E_NULL;
    if (width <= 0 || height <= 0)
        return COMPLIB_E_ARG;
    h->width = width;
    h->height = height;
    return COMPLIB_OK;
}

uint32_t jpgWriteSetNumberOfChannels(jpgHandle* h, int32_t n)
{
    if (!(h = encoder(h)))
        return COMPLIB_E_NULL;
    if (n < 1 || n > 4)
        return COMPLIB_E_ARG;
    h->components = n;
    return COMPLIB_OK;
}

// The argument which picks the field: 0 quantization, 1 DC, 2 AC. Tables up to 3 are accepted
// here, but jpgWriteCreateTables takes only 0 and 1.
static uint32_t setSelector(jpgHandle* h, int32_t component, int32_t table, int which)
{
    if (!(h = encoder(h)))
        return COMPLIB_E_NULL;
    if (component < 0 || component > 3 || table < 0 || table > 3)
        return COMPLIB_E_ARG;
    uint8_t* f = which == 0 ? &h->comp[component].tq : which == 1 ? &h->comp[component].td : &h->comp[component].ta;
    *f = uint8_t(table);
    return COMPLIB_OK;
}
uint32_t jpgWriteSetQuantizationTableSelector(jpgHandle* h, int32_t c, int32_t t) { return setSelector(h, c, t, 0); }
uint32_t jpgWriteSetDCEntropyTableSelector(jpgHandle* h, int32_t c, int32_t t) { return setSelector(h, c, t, 1); }
uint32_t jpgWriteSetACEntropyTableSelector(jpgHandle* h, int32_t c, int32_t t) { return setSelector(h, c, t, 2); }

uint32_t jpgWriteSetSpatialPredictor(jpgHandle* h, int32_t predictor)
{
    if (!(h = encoder(h)))
        return COMPLIB_E_NULL;
    if (predictor < 1 || predictor > 7)
        return COMPLIB_E_ARG;
    h->spatialPredictor = predictor;
    return COMPLIB_OK;
}

// Opens a segment whose payload follows through jpgWriteWriteMarkerData, in one or several pieces.
// The payload excludes the two length bytes, hence the limit 65533: 65533 + 2 is the largest
// 16-bit length.
uint32_t jpgWriteWriteMarkerCode(jpgHandle* h, uint32_t marker, uint32_t payload)
{
    if (!(h = encoder(h)))
        return COMPLIB_E_NULL;
    if (marker < 0xFFC0 || marker > 0xFFFE || payload == 0 || payload > 65533)
        return COMPLIB_E_ARG;
    uint32_t st = jpgWritePutMarkerCode(h, marker);
    putWord16(h, payload + 2);
    h->segLength = payload;
    h->segConsumed = 0;
    return st ? st : (h->bs.errorState ? COMPLIB_E_WRITE : COMPLIB_OK);
}

uint32_t jpgWriteWriteMarkerData(jpgHandle* h, const uint8_t* bytes, uint32_t count, uint32_t* taken)
{
    if (taken)
        *taken = 0;
    if (!(h = encoder(h)) || !bytes)
        return COMPLIB_E_NULL;
    if (count == 0)
        return COMPLIB_E_ARG;
    // Reached when no segment is open or the open one already has all its bytes.
    if (h->segConsumed >= h->segLength)
        return COMPLIB_E_LOCAL;
    // Bytes beyond the announced length are not written. With 90 of 100 payload bytes done, a call
    // with 25 takes 10 and reports that in taken.
    uint32_t k = h->segLength - h->segConsumed;
    if (count < k)
        k = count;
    putRawBytes(h, bytes, k);
    h->segConsumed += k;
    if (taken)
        *taken = k;
    return h->bs.errorState ? COMPLIB_E_WRITE : COMPLIB_OK;
}

uint32_t jpgWriteWriteMarkerSegment(jpgHandle* h, uint32_t marker, const uint8_t* bytes, uint32_t payload)
{
    // Checked before the marker goes out, so a null pointer does not leave a header without its
    // data.
    if (!bytes)
        return COMPLIB_E_NULL;
    if (uint32_t st = jpgWriteWriteMarkerCode(h, marker, payload))
        return st;
    return jpgWriteWriteMarkerData(h, bytes, payload, nullptr);
}

uint32_t jpgWriteSetProcessorArchitectureFlag(jpgHandle* h, uint32_t mask)
{
    if (!h)
        return COMPLIB_E_NULL;
    // The mask can only switch off features the processor has, never add any. jpgWriteFromRect
    // picks the colour converter with the same value on its first rectangle, so a change has to
    // come before that.
    h->cpuFlag = mask & jpgGetProcessorArchitecture();
    h->writeMcu = jpgGetWriteMCUFunc(0x301, h->cpuFlag);
    h->writeMcu2 = jpgGetWriteMCUFunc(0x303, h->cpuFlag);
    return COMPLIB_OK;
}

// Writes DQT, DHT, SOF0, an optional DRI and SOS in that order, and fills the tables and geometry
// the MCU coder uses. Settings changed afterwards do not reach the written headers.
uint32_t jpgWriteCreateTables(jpgHandle* h)
{
    const int n = h->components;
    // Sizes past the 16-bit frame fields and tables the encoder never builds are refused.
    if (h->width <= 0 || h->width > 65535 || h->height < 0 || h->height > 65535 || n < 1 || n > 4)
        return COMPLIB_E_ARG;
    for (int i = 0; i < n; ++i)
        if (h->comp[i].tq > 1 || h->comp[i].td > 1 || h->comp[i].ta > 1)
            return COMPLIB_E_ARG;
    // DQT
    int q = h->quality <= 0 ? 1 : h->quality > 100 ? 100 : h->quality;
    // Quality 50 leaves the tables as they are (scale 100), 25 doubles them and 90 gives scale 20.
    // An entry of 16 at quality 90 becomes (20 * 16 + 50) / 100 = 3. At 100 the scale is 0 and the
    // clamp below makes each entry 1.
    int scale = q < 50 ? 5000 / q : 200 - 2 * q;
    uint8_t dqt[130];
    for (int t = 0; t < 2; ++t) {
        dqt[t * 65] = uint8_t(t);
        for (int k = 0; k < 64; ++k) {
            int v = (scale * h->baseQuant[t][k] + 50) / 100;
            v = v < 1 ? 1 : v > 255 ? 255 : v;
            dqt[t * 65 + 1 + k] = uint8_t(v);
            // The divisor, its reciprocal and the constants below all come from the same v * 8 and
            // must change together. The first two are indexed in zigzag order, the constants in
            // natural order.
            h->quant[t][k] = v * 8;
            // A 32-bit fixed-point reciprocal, raised by one to make up for the truncated
            // division. For v = 3 the divisor is 24 and the result 178956971. The smallest
            // divisor, 8, still fits 32 bits.
            h->quantRecip[t][k] = uint32_t((uint64_t(1) << 32) / uint64_t(v * 8) + 1);
            jpgQuantizerConstants(uint32_t(v * 8), &h->quantDivNatural[t][jpgZigzagToNatural[k]]);
        }
    }
    if (uint32_t st = jpgWriteWriteMarkerSegment(h, 0xFFDB, dqt, 130))
        return st;
    // DHT
    buildSpec(h->huffSpec[0], jpgStdDcLumaBits, jpgStdDcLumaVal, 12, 0x00);
    buildSpec(h->huffSpec[1], jpgStdDcChromaBits, jpgStdDcChromaVal, 12, 0x01);
    buildSpec(h->huffSpec[2], jpgStdAcLumaBits, jpgStdAcLumaVal, 162, 0x10);
    buildSpec(h->huffSpec[3], jpgStdAcChromaBits, jpgStdAcChromaVal, 162, 0x11);
    // One segment carries all four tables. The buffer is sized for full specs; the standard tables
    // need 4 * 17 + 2 * 12 + 2 * 162 = 416 bytes.
    uint8_t dht[4 * 273];
    uint32_t len = 0;
    for (int i = 0; i < 4; ++i) {
        uint32_t cnt = specCount(h->huffSpec[i]);
        if (cnt == 0)
            continue;
        // The table has to be generated before deriveTables, which walks its code list.
        if (uint32_t st = jpgGenerateHuffmanTable(h, h->huffSpec[i], cnt))
            return st;
        jpgHuffTable* t = i < 2 ? &h->dcTables[i] : &h->acTables[i - 2];
        if (uint32_t st = deriveTables(t, i >= 2))
            return st;
        dht[len++] = h->huffSpec[i][272];
        std::memcpy(dht + len, h->huffSpec[i], 16);
        len += 16;
        std::memcpy(dht + len, h->huffSpec[i] + 16, cnt);
        len += cnt;
    }
    if (uint32_t st = jpgWriteWriteMarkerSegment(h, 0xFFC4, dht, len))
        return st;
    // The code lists and level tables are no longer needed once the encoder tables are derived.
    // encAc and encDiff stay, since the components point into them. The pointers are cleared so
    // that nothing frees them twice.
    for (auto* set : {h->dcTables, h->acTables})
        for (int i = 0; i < 4; ++i) {
            complibMemFree(set[i].codes);
            set[i].codes = nullptr;
            for (auto*& l : set[i].level) {
                complibMemFree(l);
                l = nullptr;
            }
        }
    // Frame geometry
    h->hmax = h->vmax = 0;
    h->blocksPerMcu = 0;
    for (int i = 0; i < n; ++i) {
        // A single component is coded with one block per MCU whatever the sampling word says.
        // Otherwise the first component takes the highest used byte: with three components and
        // 0x221111 it is shifted by 16 and gets 0x22.
        uint8_t s = n == 1 ? 0x11 : uint8_t(h->samplingWord >> (8 * (n - 1 - i)));
        if ((s >> 4) == 0 || (s & 15) == 0)
            return JPG_E_SAMPLING_ZERO;
        h->comp[i].sampling = s;
        h->comp[i].blocks = (s >> 4) * (s & 15);
        h->blocksPerMcu += h->comp[i].blocks;
        h->hmax = (s >> 4) > h->hmax ? (s >> 4) : h->hmax;
        h->vmax = (s & 15) > h->vmax ? (s & 15) : h->vmax;
        h->comp[i].predictor = 0;
    }
    h->mcuWidth = 8 * h->hmax;
    h->mcuHeight = 8 * h->vmax;
    // Partial MCUs at the edge count as whole ones: 100 pixels with 16-pixel MCUs make (100 + 15)
    // / 16 = 7. An unknown height leaves zero rows.
    h->mcusPerRow = (h->width + h->mcuWidth - 1) / h->mcuWidth;
    h->mcuRows = h->height ? (h->height + h->mcuHeight - 1) / h->mcuHeight : 0;
    if (h->bs.flags & COMPLIB_BS_MEMORY) {
        uint32_t sum = 0;
        for (int i = 0; i < n; ++i)
            sum += uint32_t(h->comp[i].blocks);
        // A size guess from area, quality and sampling, rounded up to whole 64 KB units. 4000 x
        // 3000 at quality 90 with 2x2 luma gives 1581930, rounded to 1638400. Small images that
        // come to zero get one unit.
        uint32_t step = ((uint32_t(h->height) * uint32_t(h->width)) >> 10) * uint32_t(q) /
                        uint32_t(h->hmax * h->vmax) * sum;
        step = (step + 65535) & ~65535u;
        h->bs.memPos = step ? step : 65536;
    }
    // SOF0, DRI, SOS
    uint8_t sof[6 + 12];
    sof[0] = 8;
    // A height of zero is valid here and means that a DNL segment gives the line count after the
    // scan.
    sof[1] = uint8_t(h->height >> 8);
    sof[2] = uint8_t(h->height);
    sof[3] = uint8_t(h->width >> 8);
    sof[4] = uint8_t(h->width);
    sof[5] = uint8_t(n);
    for (int i = 0; i < n; ++i) {
        sof[6 + 3 * i] = h->comp[i].id;
        sof[7 + 3 * i] = h->comp[i].sampling;
        sof[8 + 3 * i] = h->comp[i].tq;
    }
    if (uint32_t st = jpgWriteWriteMarkerSegment(h, 0xFFC0, sof, uint32_t(6 + 3 * n)))
        return st;
    if (h->restartInterval) {
        uint8_t dri[2] = {uint8_t(h->restartInterval >> 8), uint8_t(h->restartInterval)};
        if (uint32_t st = jpgWriteWriteMarkerSegment(h, 0xFFDD, dri, 2))
            return st;
    }
    uint8_t sos[4 + 8];
    sos[0] = uint8_t(n);
    for (int i = 0; i < n; ++i) {
        sos[1 + 2 * i] = h->comp[i].id;
        sos[2 + 2 * i] = uint8_t(h->comp[i].td << 4 | h->comp[i].ta);
    }
    // Baseline scans always cover coefficients 0 to 63 with no successive approximation.
    sos[1 + 2 * n] = 0;
    sos[2 + 2 * n] = 63;
    sos[3 + 2 * n] = 0;
    if (uint32_t st = jpgWriteWriteMarkerSegment(h, 0xFFDA, sos, uint32_t(4 + 2 * n)))
        return st;
    for (int i = 0; i < n; ++i) {
        h->comp[i].encAc = h->acTables[h->comp[i].ta].encAc;
        // The pointer is moved to the pair for difference 0, so a signed difference d can index it
        // directly as 2 * d. It must not be freed through this pointer.
        h->comp[i].encDiff = h->dcTables[h->comp[i].td].encDiff + 2 * 2047;
        h->comp[i].quant = h->quant[h->comp[i].tq];
        h->comp[i].recip = h->quantRecip[h->comp[i].tq];
        h->comp[i].divNatural = h->quantDivNatural[h->comp[i].tq];
    }
    h->restartCounter = 0;
    h->restartNumber = 0;
    h->flags |= JPG_FLAG_HEADERS_WRITTEN;
    return COMPLIB_OK;
}

// The ids must match between SOF and SOS, so they are frozen once the headers are out. Three
// channels stored without conversion and without the YCbCr flag get the ids below instead of 1, 2,
// 3.
static void setColorIngredient(jpgHandle* h)
{
    if (h->flags & JPG_FLAG_HEADERS_WRITTEN)
        return;
    static const uint8_t rgb[3] = {0x52, 0x47, 0x42};
    for (int i = 0; i < 4; ++i)
        h->comp[i].id = uint8_t(i + 1);
    if (h->components == 3 && (h->flags & JPG_FLAG_NO_CONVERSION) && !(h->flags & JPG_FLAG_YCBCR))
        for (int i = 0; i < 3; ++i)
            h->comp[i].id = rgb[i];
}

static uint32_t writeDnlAndEnd(jpgHandle* h)
{
    if (h->bs.errorState)
        return COMPLIB_E_FAIL;
    // DNL belongs right after the scan, so it comes before EOI. Writing its marker also pads and
    // sends the last coded bits.
    if (h->height == 0) {
        uint8_t dnl[2] = {uint8_t(h->linesWritten >> 8), uint8_t(h->linesWritten)};
        jpgWriteWriteMarkerSegment(h, 0xFFDC, dnl, 2);
    }
    jpgWritePutMarkerCode(h, 0xFFD9);
    uint32_t st = flushBuffer(h);
    return st ? st : (h->bs.errorState ? COMPLIB_E_FAIL : COMPLIB_OK);
}

namespace {
// How many MCUs ahead along its rows an MCU's pixels are fetched: a few hundred nanoseconds
// of coding, about a memory access under load.
constexpr int kPrefetchMcus = 4;
} // namespace

uint32_t jpgWriteFromRect(jpgHandle* h, const complibRect* rect, int32_t lines)
{
    if (!(h = encoder(h)))
        return COMPLIB_E_NULL;
    if (!rect || !rect->data)
        return COMPLIB_E_NULL;
    if (lines <= 0)
        return COMPLIB_E_ARG;
    if (h->bs.errorState)
        return COMPLIB_E_WRITE;
    // The row size is compared in 64 bits so that a large width cannot overflow. Negative strides
    // fail this test too.
    if (rect->channels < 1 || rect->channels > 4 || rect->width <= 0 || rect->height <= 0 ||
        int64_t(rect->rowBytes) < int64_t(rect->width) * rect->channels)
        return COMPLIB_E_ARG;
    if (lines > rect->height)
        lines = rect->height; // never read past the caller's buffer
    // Runs for the first rectangle, which fixes width, channel count and depth for the whole
    // image.
    if (h->linesWritten == 0 && !h->writeConvert) {
        h->width = rect->width;
        h->components = rect->channels;
        h->precision = rect->bitsPerChannel;
        h->codingProcess = 0xFFC0;
        // To send an image in several strips the caller sets its size beforehand: with 1000 lines
        // declared, a first strip of 100 keeps 1000. Without that, the first strip's height goes
        // into the frame header.
        if (h->height == 0 || h->height == rect->height)
            h->height = rect->height;
        if (!(h->flags & JPG_FLAG_HEADERS_WRITTEN)) {
            setColorIngredient(h);
            if (uint32_t st = jpgWriteCreateTables(h))
                return st;
        }
        // Read after the headers step, because jpgWriteCreateTables is what fills the sampling and
        // the maximum factors.
        int32_t hv[4][2];
        for (int i = 0; i < h->components; ++i) {
            hv[i][0] = h->comp[i].sampling >> 4;
            hv[i][1] = h->comp[i].sampling & 15;
            if (hv[i][0] < 1 || hv[i][1] < 1 || h->hmax % hv[i][0] || h->vmax % hv[i][1])
                return COMPLIB_E_UNSUPPORTED;
        }
        h->writeConvert = jpgGetWriteColorConvertFunc(jpgWriteMakeClrCvtID(h), hv, h->cpuFlag);
        if (!h->writeConvert || h->precision != 8 || rect->bitsPerPixel != 8 * rect->channels)
            return COMPLIB_E_UNSUPPORTED;
    }
    if (rect->channels != h->components || rect->width != h->width || !h->writeMcu)
        return COMPLIB_E_ARG;
    jpgEncodeContext ctx{};
    ctx.components = h->components;
    // Room for one MCU of 16-bit samples per component: 16 x 16 x 2 x 3 = 1536 bytes for 2x2 luma.
    // Each coefficient block below takes 64 x 2 = 128 bytes.
    uint64_t planeBytes = uint64_t(h->mcuWidth) * h->mcuHeight * 2 * h->components;
    ctx.planes = static_cast<int16_t*>(complibMemAlloc(planeBytes));
    ctx.blocks = static_cast<int16_t*>(complibMemAlloc(uint64_t(h->blocksPerMcu) * 128));
    if (!ctx.planes || !ctx.blocks) {
        complibMemFree(ctx.planes);
        complibMemFree(ctx.blocks);
        return COMPLIB_E_NOMEMORY;
    }
    ctx.source = rect->data;
    ctx.lines = lines;
    ctx.width = rect->width;
    ctx.rowBytes = rect->rowBytes;
    ctx.bytesPerPixel = h->components;
    ctx.mcuWidth = h->mcuWidth;
    ctx.mcuHeight = h->mcuHeight;
    for (int i = 0; i < h->components; ++i) {
        ctx.hv[i][0] = h->comp[i].sampling >> 4;
        ctx.hv[i][1] = h->comp[i].sampling & 15;
    }
    // The handle borrows the block memory for this call, since writeMcu receives only the handle.
    // It is cleared again before the memory is freed.
    h->blockBuffer = ctx.blocks;
    uint32_t st = COMPLIB_OK;
    // Each call starts a new MCU row. With 16-line MCUs, 40 lines make rows at 0, 16 and 32, the
    // last with 8 real lines, so strips before the final one should hold a multiple of mcuHeight.
    for (int32_t y = 0; y < lines && st == COMPLIB_OK; y += h->mcuHeight) {
        for (int i = 0; i < 4; ++i)
            ctx.edgeMeanRow[i] = 0;
        const int32_t rows = lines - y < h->mcuHeight ? lines - y : h->mcuHeight;
        const uint8_t* band = ctx.source + int64_t(y) * ctx.rowBytes;
        const int64_t rowEnd = int64_t(ctx.width) * ctx.bytesPerPixel;
        for (int32_t x = 0; x < ctx.width; x += h->mcuWidth) {
            // The MCU reads a short piece of each of its rows, a row apart: too many streams
            // for the hardware prefetcher, so the pieces a few MCUs ahead are asked for here.
            const int64_t ahead = int64_t(x + kPrefetchMcus * h->mcuWidth) * ctx.bytesPerPixel;
            if (ahead < rowEnd)
                for (int32_t r = 0; r < rows; ++r)
                    __builtin_prefetch(band + int64_t(r) * ctx.rowBytes + ahead);
            h->writeConvert(&ctx, x, y);
            if ((st = h->writeMcu(h)))
                break;
        }
    }
    h->blockBuffer = nullptr;
    complibMemFree(ctx.planes);
    complibMemFree(ctx.blocks);
    if (st)
        return st;
    // Lines count only after the whole strip has been coded; the total is what a DNL segment
    // reports.
    h->linesWritten += lines;
    return COMPLIB_OK;
}

uint32_t jpgWriteGetPartialBitstream(jpgHandle* h, uint8_t** bytes, uint64_t* count)
{
    if (!(h = encoder(h)) || !bytes || !count)
        return COMPLIB_E_NULL;
    if (!(h->flags & JPG_FLAG_MEMORY) || !(h->flags & JPG_FLAG_PARTIAL))
        return COMPLIB_E_STATE;
    if (h->bs.errorState)
        return COMPLIB_E_FAIL;
    // If no lines have been written yet, the headers are made from the settings, so the size and
    // channel count must have been set.
    if (h->linesWritten == 0 && !(h->flags & JPG_FLAG_HEADERS_WRITTEN))
        if (uint32_t st = jpgWriteCreateTables(h))
            return st;
    jpgWritePutMarkerCode(h, 0xFFD9);
    if (uint32_t st = flushBuffer(h))
        return st;
    *bytes = h->bs.memData;
    *count = h->bs.memData ? h->bs.memSize : 0;
    // Coding goes on from a clean state: DC prediction restarts at zero and no bits are left over.
    // memData stays with the handle, unlike in jpgWriteEpilogToMemory.
    for (auto& c : h->comp)
        c.predictor = 0;
    h->dBits = 0;
    h->dBitCount = 0;
    h->bs.bufPos = 0;
    h->bs.totalLoaded = 0;
    h->bs.errorState = 0;
    return COMPLIB_OK;
}

uint32_t jpgWriteEpilogToMemory(jpgHandle* h, uint8_t** bytes, uint64_t* count)
{
    if (!(h = encoder(h)) || !bytes || !count)
        return COMPLIB_E_NULL;
    uint32_t st = writeDnlAndEnd(h);
    *bytes = h->bs.memData;
    // A block lost to a failed growth is no block: hand out nothing rather than a count.
    *count = h->bs.memData ? h->bs.memSize : 0;
    // Ownership passes to the caller, who frees the block with jpgWriteFreeBitstream. The pointer
    // is cleared first so that jpgEpilog cannot release the block.
    h->bs.memData = nullptr;
    uint32_t rel = jpgEpilog(h);
    return st ? st : rel;
}

uint32_t jpgWriteEpilogToFile(jpgHandle* h)
{
    if (!(h = encoder(h)))
        return COMPLIB_E_NULL;
    uint32_t st = writeDnlAndEnd(h);
    // The handle is released even if ending the stream failed, so the caller must not use it
    // again. The earlier error takes precedence in the result.
    uint32_t rel = jpgEpilog(h);
    return st ? st : rel;
}

uint32_t jpgWriteFreeBitstream(uint8_t* bytes)
{
    if (!bytes)
        return COMPLIB_E_NULL;
    // The block goes back through the library's own allocator, so callers should use this call
    // rather than free().
    return complibMemFree(bytes);
}
