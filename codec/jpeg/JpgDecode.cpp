// The decoding calls: whole MCU rows into a rectangle at full size, at 1/2, 1/4 and 1/8,
// progressive passes, runs of MCUs, and skipping by MCUs or restart intervals. Each call
// continues after the lines delivered before, so an image can be read in pieces.
#include "codec/jpeg/JpgInternal.h"
#include "platform/jpegscan/JpgScanCount.h"

#include <cstring>
#include <utility>

namespace {

bool sequential(const jpgHandle* h) { return h->codingProcess == 0xFFC0 || h->codingProcess == 0xFFC1; }

void restoreBuffers(jpgHandle* h)
{
    if (h->mcuA > h->mcuB)
        std::swap(h->mcuA, h->mcuB);
    h->mcuBCur = nullptr;
}

// One full-size MCU row: every MCU is up-sampled with its right-hand neighbour at hand.
uint32_t decodeRow(jpgHandle* h, const complibRect* rect, int32_t count, jpgMcuFunc mcu, bool checkEnd)
{
    if (checkEnd && h->lastMarker == 0xFFD9)
        return COMPLIB_E_NOMORE;
    uint32_t st = mcu(h);
    if (st)
        return st;
    std::swap(h->mcuA, h->mcuB);
    const int32_t mw = h->mcuWidth;
    int64_t w = int64_t(rect->width < int64_t(count) * mw ? rect->width : int64_t(count) * mw) - mw;
    int32_t x = 0;
    while (w > 0) {
        if (checkEnd && h->lastMarker == 0xFFD9) {
            st = COMPLIB_E_NOMORE;
            break;
        }
        if ((st = mcu(h)))
            break;
        std::swap(h->mcuA, h->mcuB);
        h->mcuBCur = h->mcuB;
        h->upsample(h);
        h->convert(h, rect, x, mw);
        x += mw;
        w -= mw;
    }
    if (w <= 0 && st == COMPLIB_OK) {
        std::swap(h->mcuA, h->mcuB);
        h->mcuBCur = nullptr;
        h->upsample(h);
        h->convert(h, rect, x, int32_t(w + mw));
    }
    restoreBuffers(h);
    return st;
}

uint32_t scaleRow(jpgHandle* h, const complibRect* rect, int32_t count)
{
    const int s = 3 - h->outputLevel;
    const int32_t mw = h->mcuWidth >> s;
    int64_t pixels = rect->width < int64_t(count) * mw ? rect->width : int64_t(count) * mw;
    for (int64_t x = 0; x < pixels; x += mw) {
        if (h->lastMarker == 0xFFD9)
            return COMPLIB_E_NOMORE;
        if (uint32_t st = h->levelMcu(h))
            return st;
        h->upsampleReduced(h);
        h->convertReduced(h, rect, int32_t(x), int32_t(pixels - x < mw ? pixels - x : mw));
    }
    return COMPLIB_OK;
}

bool routinesReady(const jpgHandle* h) { return h->sequentialMcu && h->convert && h->upsample; }

} // namespace

uint32_t jpgReadToRect(jpgHandle* h, const complibRect* rect, int32_t lines)
{
    if (!jpgCheckParam(h) || !rect || !rect->data)
        return COMPLIB_E_NULL;
    if (!sequential(h) || !routinesReady(h))
        return COMPLIB_E_UNSUPPORTED;
    if (h->linesOutput == 0 && (h->flags & JPG_FLAG_MOVED)) {
        h->flags &= ~JPG_FLAG_MOVED;
        if (uint32_t st = jpgReadRewindJPEGFile(h, h->scanDataOffset, 0))
            return st;
    }
    if (h->outputLevel != 3) {
        if (h->outputLevel != -1)
            if (uint32_t st = jpgReadRewindJPEGFile(h, h->scanDataOffset, 1))
                return st;
        h->outputLevel = 3;
    }
    int32_t n = lines;
    if (h->height) {
        int32_t left = h->height - h->linesOutput;
        if (left <= 0)
            return COMPLIB_E_NOMORE;
        if (n > left)
            n = left;
    }
    if (n <= 0)
        return COMPLIB_E_ARG;
    if (rect->channels < h->components)
        return COMPLIB_E_UNSUPPORTED;
    uint32_t st = COMPLIB_OK;
    complibRect row = *rect;
    for (int32_t done = 0; done < n;) {
        row.height = n - done < h->mcuHeight ? n - done : h->mcuHeight;
        st = decodeRow(h, &row, h->mcusPerRow, h->sequentialMcu, true);
        done += row.height;
        row.data += int64_t(h->mcuHeight) * rect->rowBytes;
        if (st)
            break;
    }
    h->linesOutput += n;
    return st;
}

uint32_t jpgReadMcuToRect(jpgHandle* h, const complibRect* rect, int32_t count)
{
    if (!jpgCheckParam(h) || !rect || !rect->data)
        return COMPLIB_E_NULL;
    if (!sequential(h) || !routinesReady(h))
        return COMPLIB_E_UNSUPPORTED;
    if (count <= 0)
        return COMPLIB_E_ARG;
    return decodeRow(h, rect, count, h->sequentialMcu, true);
}

uint32_t jpgReadScaleOutputSetLevel(jpgHandle* h, int32_t level)
{
    if (!h)
        return COMPLIB_E_NULL;
    if (level < 0 || level > 2)
        return COMPLIB_E_ARG;
    if (level == h->outputLevel)
        return COMPLIB_OK;
    if (h->outputLevel != -1 || (h->flags & JPG_FLAG_MOVED)) {
        h->flags &= ~JPG_FLAG_MOVED;
        if (uint32_t st = jpgReadRewindJPEGFile(h, h->scanDataOffset, 1))
            return st;
    }
    h->outputLevel = level;
    h->levelMcu = jpgGetReadMCUFunc(h->precision == 12 ? (uint32_t(level) << 8 | 0x10001) : (uint32_t(level) << 8 | 1),
                                    h->cpuFlag);
    return COMPLIB_OK;
}

uint32_t jpgReadScaleOutputGetImageSize(jpgHandle* h, int32_t* width, int32_t* height, int32_t level)
{
    if (!jpgCheckParam(h))
        return COMPLIB_E_NULL;
    if (level < 0 || level > 3)
        return COMPLIB_E_ARG;
    if (!width || !height)
        return COMPLIB_E_NULL;
    if (h->codingProcess == 0xFFC3)
        return COMPLIB_E_UNSUPPORTED;
    int s = 3 - level;
    *width = (h->width >> s) > 0 ? h->width >> s : 1;
    *height = (h->height >> s) > 0 ? h->height >> s : 1;
    return COMPLIB_OK;
}

uint32_t jpgReadScaleOutputToRect(jpgHandle* h, const complibRect* rect, int32_t lines, int32_t level)
{
    if (level == 3)
        return jpgReadToRect(h, rect, lines);
    if (!jpgCheckParam(h) || !rect || !rect->data)
        return COMPLIB_E_NULL;
    if (!sequential(h))
        return COMPLIB_E_UNSUPPORTED;
    if (rect->channels < h->components)
        return COMPLIB_E_UNSUPPORTED;
    if (uint32_t st = jpgReadScaleOutputSetLevel(h, level))
        return st;
    if (!h->levelMcu || !h->convertReduced || !h->upsampleReduced)
        return COMPLIB_E_UNSUPPORTED;
    const int s = 3 - level;
    const int32_t mw = h->mcuWidth >> s, mh = h->mcuHeight >> s;
    int32_t W, H;
    jpgReadScaleOutputGetImageSize(h, &W, &H, level);
    int32_t convertCount = h->mcusPerRow;
    bool skipLast = false;
    if ((W + mw - 1) / mw < h->mcusPerRow) {
        --convertCount;
        skipLast = true;
    }
    int32_t left = H - h->linesOutput;
    if (left <= 0)
        return COMPLIB_E_NOMORE;
    int32_t n = lines < left ? lines : left;
    if (n <= 0)
        return COMPLIB_E_ARG;
    uint32_t st = COMPLIB_OK;
    complibRect row = *rect;
    for (int32_t done = 0; done < n;) {
        row.height = n - done < mh ? n - done : mh;
        st = scaleRow(h, &row, convertCount);
        if (skipLast && st == COMPLIB_OK && h->lastMarker != 0xFFD9)
            jpgReadScaleOutputLevel0MCU(h);
        h->linesOutput += row.height;
        done += row.height;
        if (st)
            break;
        row.data += int64_t(mh) * rect->rowBytes;
    }
    return st;
}

uint32_t jpgReadScaleOutputMcuToRect(jpgHandle* h, const complibRect* rect, int32_t count, int32_t level)
{
    if (level == 3)
        return jpgReadMcuToRect(h, rect, count);
    if (!jpgCheckParam(h) || !rect || !rect->data)
        return COMPLIB_E_NULL;
    if (!sequential(h))
        return COMPLIB_E_UNSUPPORTED;
    if (level != h->outputLevel)
        if (uint32_t st = jpgReadScaleOutputSetLevel(h, level))
            return st;
    if (!h->levelMcu || !h->convertReduced)
        return COMPLIB_E_UNSUPPORTED;
    return scaleRow(h, rect, count);
}

// ---- progressive ------------------------------------------------------------------------------

namespace {

int frameIndex(const jpgHandle* h, uint8_t id)
{
    for (int i = 0; i < h->components; ++i)
        if (h->comp[i].id == id)
            return i;
    return -1;
}

int blockOffset(const jpgHandle* h, int f)
{
    int off = 0;
    for (int i = 0; i < f; ++i)
        off += h->comp[i].blocks;
    return off;
}

constexpr int64_t kPrefetchMcus = 4;

void restartStep(jpgHandle* h, bool last)
{
    if (h->restartInterval && !last && ++h->restartCounter == int32_t(h->restartInterval))
        jpgReadEpilogEntropyCodedSegment(h);
}

// One scan over the blocks it covers, in the order of the data: `visit(index, comp)` decodes
// the block of that index in the store (MCU order, the MCU's blocks in frame order).
template <typename Visit>
uint32_t walkScan(jpgHandle* h, Visit&& visit)
{
    if (h->ns == 1) {
        int f = frameIndex(h, h->scanFirstId);
        if (f < 0)
            return COMPLIB_E_MALFORMED;
        const int hf = h->comp[f].sampling >> 4, vf = h->comp[f].sampling & 15;
        // The component's own extent in blocks (T.81 A.2.2).
        const int64_t compW = (int64_t(h->width) * hf + h->hmax - 1) / h->hmax;
        const int64_t compH = (int64_t(h->height) * vf + h->vmax - 1) / h->vmax;
        const int64_t bw = (compW + 7) / 8, bh = (compH + 7) / 8;
        const int off = blockOffset(h, f);
        const int64_t total = bw * bh;
        int64_t done = 0;
        // A block inside an end-of-band run of a first AC scan keeps what it holds: such runs
        // are passed over a row at a time, so that a scan that is one run (an empty scan) costs
        // a step a row, not a visit a block. Scans with restart markers are walked block by block.
        const bool skipsRuns = h->scanRoutine == jpgReadGetProgressiveACBaseCoefficient && !h->restartInterval;
        for (int32_t mr = 0; mr < h->mcuRows; ++mr)
            for (int v = 0; v < vf; ++v) {
                int64_t r = int64_t(mr) * vf + v;
                if (r >= bh)
                    continue;
                if (skipsRuns && h->eobrun >= bw && !h->levelsPending) {
                    h->eobrun -= int32_t(bw);
                    done += bw;
                    continue;
                }
                for (int32_t mc = 0; mc < h->mcusPerRow; ++mc)
                    for (int hb = 0; hb < hf; ++hb) {
                        int64_t c = int64_t(mc) * hf + hb;
                        if (c >= bw)
                            continue;
                        int64_t mcu = int64_t(mr) * h->mcusPerRow + mc;
                        if (uint32_t st = visit(mcu * h->blocksPerMcu + off + v * hf + hb, &h->scanComp[0]))
                            return st;
                        restartStep(h, ++done == total);
                    }
            }
        return COMPLIB_OK;
    }
    int offs[4];
    for (int j = 0; j < h->ns; ++j) {
        int f = frameIndex(h, h->scanComp[j].id);
        if (f < 0)
            return COMPLIB_E_MALFORMED;
        offs[j] = blockOffset(h, f);
    }
    for (int64_t mcu = 0; mcu < h->totalMcus; ++mcu) {
        const int64_t base = mcu * h->blocksPerMcu;
        for (int j = 0; j < h->ns; ++j)
            for (int b = 0; b < h->scanComp[j].blocks; ++b)
                if (uint32_t st = visit(base + offs[j] + b, &h->scanComp[j]))
                    return st;
        restartStep(h, mcu + 1 == h->totalMcus);
    }
    return COMPLIB_OK;
}

uint32_t decodeScan(jpgHandle* h)
{
    const int64_t ahead = 64 * kPrefetchMcus * h->blocksPerMcu, end = 64 * h->totalMcus * h->blocksPerMcu;
    return walkScan(h, [h, ahead, end](int64_t index, jpgComponent* comp) {
        int16_t* blk = h->coefStore + 64 * index;
        // The store is far larger than the caches: ask for the block a few MCUs on while this
        // one is decoded.
        if (64 * index + ahead < end)
            __builtin_prefetch(blk + ahead, 1);
        return h->scanRoutine(h, blk, comp);
    });
}

// ---- the reduced store ----
//
// Each block keeps a mask of its non-zero coefficients (bit k for zig-zag position k) and the
// n x n coefficients of the top left corner in the natural order; the scan routines work on
// a whole block made from them, with a stand-in for a non-zero coefficient not kept (only
// that it is not zero matters to the refinement scans' decoding).

constexpr int16_t kKeptElsewhere = 0x4000;

int64_t recordBytes(int side) { return 8 + ((2 * side * side + 7) & ~7); }

// The kept index of each zig-zag position, or -1.
void keptIndexes(int side, int8_t out[64])
{
    for (int k = 0; k < 64; ++k) {
        const int j = jpgZigzagToNatural[k], r = j >> 3, c = j & 7;
        out[k] = int8_t(r < side && c < side ? r * side + c : -1);
    }
}

// Bit j set for each non-zero coefficient j of a block (natural order).
uint64_t nonZeroNatural(const int16_t* blk)
{
    uint64_t natural = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < 64; i += 16) {
        const __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blk + i)), zero);
        const __m128i b = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blk + i + 8)), zero);
        natural |= uint64_t(uint16_t(~_mm_movemask_epi8(_mm_packs_epi16(a, b)))) << i;
    }
#else
    for (int i = 0; i < 64; ++i)
        natural |= uint64_t(blk[i] != 0) << i;
#endif
    return natural;
}

uint32_t decodeScanReduced(jpgHandle* h)
{
    int8_t kept[64];
    keptIndexes(h->storeSide, kept);
    uint64_t keptBits = 0;
    for (int k = 0; k < 64; ++k)
        keptBits |= uint64_t(kept[k] >= 0) << k;
    const int64_t stride = recordBytes(h->storeSide);
    auto* store = reinterpret_cast<uint8_t*>(h->coefStore);
    // Zero between blocks: only the coefficients set for a block are cleared after it.
    alignas(16) int16_t blk[64];
    jpgClearBlock(blk);
    // The first DC scan clears its blocks; the other scans change their band only (a corrupt
    // run may write past it, as it would into a whole block). The work goes by the non-zero
    // coefficients, most of a block's being zero.
    const int from = h->ss, to = h->se;
    const uint64_t band = (to >= 63 ? ~uint64_t(0) : (uint64_t(1) << (to + 1)) - 1) & ~((uint64_t(1) << from) - 1);
    const bool clears = h->ss == 0 && h->ah == 0;
    const size_t keptBytes = size_t(2 * h->storeSide * h->storeSide);
    return walkScan(h, [&](int64_t index, jpgComponent* comp) {
        uint8_t* rec = store + index * stride;
        uint64_t mask;
        std::memcpy(&mask, rec, 8);
        auto* values = reinterpret_cast<int16_t*>(rec + 8);
        for (uint64_t m = mask & band; m; m &= m - 1) {
            const int k = __builtin_ctzll(m);
            blk[jpgZigzagToNatural[k]] = kept[k] >= 0 ? values[kept[k]] : kKeptElsewhere;
        }
        const uint32_t st = h->scanRoutine(h, blk, comp);
        if (clears) {
            mask = 0;
            std::memset(values, 0, keptBytes);
        } else {
            mask &= ~band;
            for (uint64_t m = keptBits & band; m; m &= m - 1)
                values[kept[__builtin_ctzll(m)]] = 0;
        }
        for (uint64_t m = nonZeroNatural(blk); m; m &= m - 1) {
            const int j = __builtin_ctzll(m), k = jpgNaturalToZigzag[j];
            mask |= uint64_t(1) << k;
            if (kept[k] >= 0)
                values[kept[k]] = blk[j];
            blk[j] = 0;
        }
        std::memcpy(rec, &mask, 8);
        return st;
    });
}

// After a scan's data: the marker that follows, and the next scan's header when it is not the
// end of the image (*end).
uint32_t toNextScan(jpgHandle* h, bool* end)
{
    const uint32_t m = jpgReadShowMarkerCode(h);
    h->lastMarker = m;
    *end = m == 0xFFD9;
    if (m < 0xFFC0)
        return COMPLIB_E_LOCAL;
    return *end ? COMPLIB_OK : jpgReadParseScanLevel(h);
}

// The scans from the current one to the end of the image (with `oneScan`, just the current
// one), each decoded by `decode` and followed by the next scan's header.
uint32_t readScans(jpgHandle* h, uint32_t (*decode)(jpgHandle*), bool oneScan)
{
    for (;;) {
        if (h->lastMarker == 0xFFD9)
            return COMPLIB_E_LOCAL;
        if (uint32_t st = decode(h))
            return st;
        bool end = false;
        if (uint32_t st = toNextScan(h, &end))
            return st;
        if (end || oneScan)
            return COMPLIB_OK;
    }
}

// The scans from the current one to the end of the image for a reduced level: each scan that
// `read` marks is decoded into the reduced store, each other one is passed over to the marker
// after its data, found by the counting pass (its data is never looked at).
uint32_t readScansReduced(jpgHandle* h, const jpgScanNote* notes, const bool* read, uint32_t noted)
{
    for (uint32_t i = 0;; ++i) {
        if (h->lastMarker == 0xFFD9)
            return COMPLIB_E_LOCAL;
        if (i < noted && !read[i]) {
            if (uint32_t st = jpgReadRewindJPEGFile(h, int64_t(notes[i].end), 0))
                return st;
        } else if (uint32_t st = decodeScanReduced(h)) {
            return st;
        }
        bool end = false;
        if (uint32_t st = toNextScan(h, &end))
            return st;
        if (end)
            return COMPLIB_OK;
    }
}

// Which scans a reduced level must decode (T.81 G.1.2): those whose band holds a coefficient
// the level keeps, and those whose coefficients a later refinement scan that is decoded must
// know to be zero or not, since a refinement codes a correction bit for each coefficient of
// its band already non-zero and the position of each one that becomes so. The scans are
// taken from the last back. A scan whose header the counting pass could not read, or whose
// data has no end, is decoded (the decoder then meets what is wrong with it).
void chooseScans(const jpgHandle* h, const jpgScanNote* notes, uint32_t noted, uint64_t keptBits, bool* read)
{
    uint64_t history[4] = {};
    for (uint32_t i = noted; i-- > 0;) {
        const jpgScanNote& n = notes[i];
        bool need = n.ns == 0 || n.end == UINT64_MAX || n.se > 63 || n.ss > n.se;
        const uint64_t band = need ? 0 : (n.se == 63 ? ~uint64_t(0) : (uint64_t(2) << n.se) - 1) & ~((uint64_t(1) << n.ss) - 1);
        int f[4];
        for (int j = 0; j < n.ns; ++j) {
            f[j] = frameIndex(h, n.ids[j]);
            need = need || f[j] < 0 || (band & (keptBits | history[f[j]]));
        }
        read[i] = need;
        if (need && n.ss > 0 && n.ah > 0)
            for (int j = 0; j < n.ns; ++j)
                if (f[j] >= 0)
                    history[f[j]] |= band;
    }
}

// One MCU from the reduced store at the handle's output level, as the sequential level
// routines leave it: each block's n x n corner dequantized, then transformed.
uint32_t reducedStoreMcu(jpgHandle* h)
{
    const int side = h->storeSide;
    const int64_t stride = recordBytes(side);
    auto* rec = reinterpret_cast<uint8_t*>(h->coefCursor);
    int16_t* blk = h->mcuA;
    for (int i = 0; i < h->components; ++i) {
        const int16_t* q = h->dequantNatural[i];
        for (int b = 0; b < h->comp[i].blocks; ++b, blk += 64, rec += stride) {
            const auto* values = reinterpret_cast<const int16_t*>(rec + 8);
            std::memset(blk, 0, 64);
            for (int r = 0; r < side; ++r)
                for (int c = 0; c < side; ++c)
                    blk[r * 8 + c] = int16_t(uint32_t(values[r * side + c]) * uint32_t(uint16_t(q[r * 8 + c])));
            jpgReducedTransform(blk, h->outputLevel);
        }
    }
    h->coefCursor = reinterpret_cast<int16_t*>(rec);
    return COMPLIB_OK;
}

// Progressive data whose scans pass the limit is refused before its first pass: the scans
// are counted over the whole data (from memory or the file alike), then decoding returns to
// the first scan. Data given piece by piece cannot be counted ahead.
uint32_t checkScanCount(jpgHandle* h)
{
    if (h->scansCounted || (h->flags & JPG_FLAG_PARTIAL))
        return COMPLIB_OK;
    h->scansCounted = true;
    if (uint32_t st = jpgReadRewindJPEGFile(h, 0, 0))
        return st;
    jpgScanCount count;
    while (!count.done && !count.tooMany() && jpgReadFillBuffer(h))
        count.feed(h->bs.buffer, size_t(h->bs.bufValid));
    if (uint32_t st = jpgReadRewindJPEGFile(h, h->scanDataOffset, 0))
        return st;
    return count.tooMany() ? COMPLIB_E_MALFORMED : COMPLIB_OK;
}

} // namespace

uint32_t jpgReadProgressiveToRect(jpgHandle* h, const complibRect* rect, int32_t lines, uint32_t mode)
{
    if (!jpgCheckParam(h) || !rect || !rect->data)
        return COMPLIB_E_NULL;
    if (h->codingProcess != 0xFFC2 || !h->progressiveMcu || !h->convert || !h->upsample)
        return COMPLIB_E_UNSUPPORTED;
    if (h->storeSide)
        return COMPLIB_E_LOCAL; // the store keeps too little for full size
    if (h->linesOutput == 0)
        if (uint32_t st = checkScanCount(h))
            return st;
    if (uint32_t st = jpgSetupCoefficientStore(h))
        return st;
    int32_t left;
    if (h->linesOutput == 0) {
        if (h->flags & JPG_FLAG_MOVED) {
            h->flags &= ~JPG_FLAG_MOVED;
            if (uint32_t st = jpgReadRewindJPEGFile(h, h->scanDataOffset, 0))
                return st;
        }
        if (mode & 1)
            h->flags |= JPG_FLAG_ONE_SCAN;
        left = h->height;
    } else {
        left = h->height - h->linesOutput;
        if (left == 0) {
            if (!(h->flags & JPG_FLAG_ONE_SCAN))
                return COMPLIB_E_FAIL;
            if (!(mode & 1))
                h->flags &= ~JPG_FLAG_ONE_SCAN;
            h->linesOutput = 0;
            left = h->height;
        }
    }
    if (left <= 0)
        return COMPLIB_E_FAIL;
    if (h->linesOutput == 0) {
        if (uint32_t st = readScans(h, decodeScan, mode & 1))
            return st;
    }
    if (rect->channels < h->components ||
        ((h->flags & JPG_FLAG_NO_CONVERSION) && rect->channels != h->components))
        return COMPLIB_E_UNSUPPORTED;
    if (lines <= 0)
        return COMPLIB_E_ARG;
    int32_t n = lines < left ? lines : left;
    jpgPrepareDequantization(h);
    int32_t firstRow = h->linesOutput / h->mcuHeight;
    h->coefCursor = h->coefStore + int64_t(64) * h->blocksPerMcu * h->mcusPerRow * firstRow;
    complibRect row = *rect;
    for (int32_t done = 0; done < n;) {
        row.height = n - done < h->mcuHeight ? n - done : h->mcuHeight;
        decodeRow(h, &row, h->mcusPerRow, h->progressiveMcu, false);
        done += row.height;
        row.data += int64_t(h->mcuHeight) * rect->rowBytes;
    }
    h->coefCursor = h->coefStore;
    h->linesOutput += n;
    return COMPLIB_OK;
}

uint32_t jpgReadProgressiveScaleOutputToRect(jpgHandle* h, const complibRect* rect, int32_t level)
{
    if (!jpgCheckParam(h) || !rect || !rect->data)
        return COMPLIB_E_NULL;
    if (level == 3)
        return jpgReadProgressiveToRect(h, rect, h->height, 0);
    if (level < 0 || level > 2)
        return COMPLIB_E_ARG;
    if (h->codingProcess != 0xFFC2 || h->precision != 8 || !h->convertReduced || !h->upsampleReduced)
        return COMPLIB_E_UNSUPPORTED;
    // One call decodes the whole image into a store made for it.
    if (h->coefStore || h->linesOutput != 0)
        return COMPLIB_E_LOCAL;
    if (rect->channels < h->components ||
        ((h->flags & JPG_FLAG_NO_CONVERSION) && rect->channels != h->components))
        return COMPLIB_E_UNSUPPORTED;
    // The counting pass notes where each scan ends, so that the scans this level needs
    // nothing of are passed over (at an eighth every AC scan). Data given piece by piece
    // cannot be looked at ahead: every scan is decoded.
    const int side = 1 << level;
    jpgScanNote* notes = nullptr;
    bool* read = nullptr;
    uint32_t noted = 0;
    struct Release {
        jpgScanNote*& n;
        bool*& r;
        ~Release()
        {
            complibMemFree(n);
            complibMemFree(r);
        }
    } release{notes, read};
    if (!(h->flags & JPG_FLAG_PARTIAL)) {
        h->scansCounted = true;
        notes = static_cast<jpgScanNote*>(complibMemAlloc(sizeof(jpgScanNote) * kJpgMaxScans));
        read = static_cast<bool*>(complibMemAlloc(kJpgMaxScans));
        if (!notes || !read)
            return COMPLIB_E_NOMEMORY;
        if (uint32_t st = jpgReadRewindJPEGFile(h, 0, 0))
            return st;
        jpgScanCount count;
        count.notes = notes;
        count.noteRoom = kJpgMaxScans;
        while (!count.done && !count.tooMany() && jpgReadFillBuffer(h))
            count.feed(h->bs.buffer, size_t(h->bs.bufValid));
        if (count.tooMany())
            return COMPLIB_E_MALFORMED;
        noted = count.scans;
        int8_t kept[64];
        keptIndexes(side, kept);
        uint64_t keptBits = 0;
        for (int k = 0; k < 64; ++k)
            keptBits |= uint64_t(kept[k] >= 0) << k;
        chooseScans(h, notes, noted, keptBits, read);
        h->flags |= JPG_FLAG_MOVED;
    }
    if (h->flags & JPG_FLAG_MOVED) {
        h->flags &= ~JPG_FLAG_MOVED;
        if (uint32_t st = jpgReadRewindJPEGFile(h, h->scanDataOffset, 0))
            return st;
    }
    const uint64_t blocks = uint64_t(h->blocksPerMcu) * uint64_t(h->totalMcus);
    const uint64_t bytes = blocks * uint64_t(recordBytes(side));
    if (blocks == 0)
        return COMPLIB_E_MALFORMED;
    h->coefStore = static_cast<int16_t*>(complibMemAllocZeroed(bytes));
    if (!h->coefStore)
        return COMPLIB_E_NOMEMORY;
    h->storeSide = uint8_t(side);
    h->storeBytes = bytes;
    if (uint32_t st = readScansReduced(h, notes, read, noted))
        return st;
    jpgPrepareDequantization(h);
    h->outputLevel = level;
    const int s = 3 - level;
    const int32_t mw = h->mcuWidth >> s, mh = h->mcuHeight >> s;
    const int32_t W = (h->width >> s) > 0 ? h->width >> s : 1, H = (h->height >> s) > 0 ? h->height >> s : 1;
    const int32_t n = rect->height < H ? rect->height : H;
    h->coefCursor = h->coefStore;
    complibRect row = *rect;
    const int64_t mcuBytes = int64_t(h->blocksPerMcu) * recordBytes(side);
    for (int32_t done = 0, mr = 0; done < n && mr < h->mcuRows; ++mr) {
        row.height = n - done < mh ? n - done : mh;
        auto* rowStart = reinterpret_cast<uint8_t*>(h->coefStore) + int64_t(mr) * h->mcusPerRow * mcuBytes;
        h->coefCursor = reinterpret_cast<int16_t*>(rowStart);
        const int64_t pixels = rect->width < W ? rect->width : W;
        for (int64_t x = 0; x < pixels; x += mw) {
            reducedStoreMcu(h);
            h->upsampleReduced(h);
            h->convertReduced(h, &row, int32_t(x), int32_t(pixels - x < mw ? pixels - x : mw));
        }
        done += row.height;
        row.data += int64_t(mh) * rect->rowBytes;
    }
    h->coefCursor = h->coefStore;
    h->linesOutput = n;
    return COMPLIB_OK;
}

uint32_t jpgReadProgressiveIsCompleted(jpgHandle* h, int32_t* out)
{
    if (!jpgCheckParam(h) || !out)
        return COMPLIB_E_NULL;
    if (h->codingProcess != 0xFFC2)
        return COMPLIB_E_UNSUPPORTED;
    *out = jpgReadShowMarkerCode(h) == 0xFFD9 ? 1 : 0;
    return COMPLIB_OK;
}

uint32_t jpgReadSeekMcu(jpgHandle* h, int64_t count, int mode)
{
    if (!jpgCheckParam(h))
        return COMPLIB_E_NULL;
    if (mode != 0 && mode != 1)
        return COMPLIB_E_ARG;
    if (!sequential(h))
        return COMPLIB_E_UNSUPPORTED;
    if (mode == 0)
        if (uint32_t st = jpgReadRewindJPEGFile(h, h->scanDataOffset, 1))
            return st;
    for (int64_t i = 0; i < count; ++i) {
        if (h->lastMarker == 0xFFD9)
            return COMPLIB_OK;
        if (uint32_t st = jpgReadScaleOutputLevel0MCU(h))
            return st;
        if (h->lastMarker == 0xFFD9 || jpgReadShowMarkerCode(h) == 0xFFD9)
            return COMPLIB_OK;
    }
    return COMPLIB_OK;
}

uint32_t jpgReadSeekRestartMarker(jpgHandle* h, int64_t count, int mode)
{
    if (!jpgCheckParam(h))
        return COMPLIB_E_NULL;
    if (h->restartInterval == 0)
        return COMPLIB_E_LOCAL;
    if (mode == 0) {
        if (uint32_t st = jpgReadRewindJPEGFile(h, h->scanDataOffset, 1))
            return st;
    } else if (mode == 1) {
        jpgReadFlushBits(h);
    } else {
        return COMPLIB_E_ARG;
    }
    for (int64_t i = 0; i < count; ++i) {
        while (jpgReadShowRawBits(h, 16) < 0xFFC0) {
            if (h->markerHeld == 2)
                return COMPLIB_E_NOMORE;
            jpgReadGetBytes(h, 8);
        }
        uint32_t m = jpgReadShowMarkerCode(h);
        if (m >= 0xFFD0 && m <= 0xFFD7) {
            jpgReadEpilogEntropyCodedSegment(h);
            continue;
        }
        return m == 0xFFD9 ? COMPLIB_OK : COMPLIB_E_LOCAL;
    }
    return COMPLIB_OK;
}
