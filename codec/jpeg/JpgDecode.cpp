// The decoding calls: whole MCU rows into a rectangle at full size, at 1/2, 1/4 and 1/8,
// progressive passes, runs of MCUs, and skipping by MCUs or restart intervals. Each call
// continues after the lines delivered before, so an image can be read in pieces.
#include "codec/jpeg/JpgInternal.h"
#include "codec/jpeg/JpgScanCount.h"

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
    if (h->codingProcess == 0xFFC2 || h->codingProcess == 0xFFC3)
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

uint32_t decodeScan(jpgHandle* h)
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
        for (int32_t mr = 0; mr < h->mcuRows; ++mr)
            for (int v = 0; v < vf; ++v) {
                int64_t r = int64_t(mr) * vf + v;
                if (r >= bh)
                    continue;
                for (int32_t mc = 0; mc < h->mcusPerRow; ++mc)
                    for (int hb = 0; hb < hf; ++hb) {
                        int64_t c = int64_t(mc) * hf + hb;
                        if (c >= bw)
                            continue;
                        int64_t mcu = int64_t(mr) * h->mcusPerRow + mc;
                        int16_t* blk = h->coefStore + 64 * (mcu * h->blocksPerMcu + off + v * hf + hb);
                        // The store is far larger than the caches: ask for this component's
                        // block a few MCUs on while this one is decoded.
                        if (mcu + kPrefetchMcus < h->totalMcus)
                            __builtin_prefetch(blk + 64 * kPrefetchMcus * h->blocksPerMcu, 1);
                        if (uint32_t st = h->scanRoutine(h, blk, &h->scanComp[0]))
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
        int16_t* base = h->coefStore + 64 * mcu * h->blocksPerMcu;
        if (mcu + kPrefetchMcus < h->totalMcus)
            __builtin_prefetch(base + 64 * kPrefetchMcus * h->blocksPerMcu, 1);
        for (int j = 0; j < h->ns; ++j)
            for (int b = 0; b < h->scanComp[j].blocks; ++b)
                if (uint32_t st = h->scanRoutine(h, base + 64 * (offs[j] + b), &h->scanComp[j]))
                    return st;
        restartStep(h, mcu + 1 == h->totalMcus);
    }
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
        for (;;) {
            if (h->lastMarker == 0xFFD9)
                return COMPLIB_E_LOCAL;
            if (uint32_t st = decodeScan(h))
                return st;
            uint32_t m = jpgReadShowMarkerCode(h);
            h->lastMarker = m;
            if (m < 0xFFC0)
                return COMPLIB_E_LOCAL;
            if (m == 0xFFD9)
                break;
            if (uint32_t st = jpgReadParseScanLevel(h))
                return st;
            if (mode & 1)
                break;
        }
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
