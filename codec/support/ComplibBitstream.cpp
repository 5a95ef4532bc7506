// The bit-stream record: a byte source or sink over a file or a memory block, with a
// 32-bit bit accumulator for the generic bit reader and writer. The JPEG decoder and
// encoder embed the record and drive its buffer with their own fast routines.
#include "codec/support/complib.h"

#include <sys/stat.h>

#include <cstring>

namespace {

// Zero bitCount with bufPos equal to bufValid marks the record as empty, so the first bit read
// loads a piece. While reading, bitCount counts the unread bits in bitBuffer.
void resetForReading(complibBitstream* bs)
{
    bs->totalLoaded = 0;
    bs->bitBuffer = 0;
    bs->bufPos = 0;
    bs->errorState = 0;
    bs->memPos = 0;
    bs->bitCount = 0;
    bs->bufValid = 0;
}

void resetForWriting(complibBitstream* bs)
{
    bs->totalLoaded = 0;
    bs->bitBuffer = 0;
    bs->bufPos = 0;
    bs->errorState = 0;
    // memPos serves as the read position of a memory source and as the growth step of a memory
    // sink, so it is fetched before the clearing.
    int64_t step = bs->memPos;
    bs->memPos = 0;
    // When writing, bitCount counts the free bits instead, hence 32 for an empty accumulator.
    bs->bitCount = 32;
    if (bs->flags & COMPLIB_BS_MEMORY)
        bs->memPos = step; // the growth step survives the reset
}

bool isMemory(const complibBitstream* bs) { return bs->flags & COMPLIB_BS_MEMORY; }

// Loads the next piece of the source into the buffer (memory or file).
int32_t loadBuffer(complibBitstream* bs)
{
    complibBitstreamPrepare(bs);
    int32_t k;
    if (isMemory(bs)) {
        uint64_t left = bs->memSize > uint64_t(bs->memPos) ? bs->memSize - uint64_t(bs->memPos) : 0;
        k = int32_t(left < uint64_t(bs->bufferSize) ? left : uint64_t(bs->bufferSize));
        if (k > 0) {
            std::memcpy(bs->buffer, bs->memData, size_t(k));
            bs->memData += k;
            bs->memPos += k;
        }
    } else {
        k = complibReadFile(bs->forkRef, bs->buffer, bs->bufferSize);
        if (k < 0)
            k = 0;
    }
    bs->bufValid = k;
    bs->totalLoaded += k;
    bs->bufPos = 0;
    return k;
}

// Bytes at or past bufValid count as zero: bufPos 4, bufValid 5 and a last byte of 0xAB give
// 0xAB000000. No word is joined across two loads.
uint32_t wordAt(complibBitstream* bs)
{
    uint32_t w = 0;
    for (int i = 0; i < 4; ++i) {
        int32_t p = bs->bufPos + i;
        w = (w << 8) | (p < bs->bufValid ? bs->buffer[p] : 0u);
    }
    return w;
}

// Forms the next n bits; consume decides whether they leave the record.
uint32_t readBits(complibBitstream* bs, int n, bool consume)
{
    // The range 1 to 31 keeps the shifts below under the word width. A refused n consumes nothing.
    if (n <= 0 || n > 31)
        return 0;
    if (n <= bs->bitCount) {
        uint32_t v = bs->bitBuffer >> (32 - n);
        if (consume) {
            bs->bitBuffer = uint32_t(uint64_t(bs->bitBuffer) << n);
            bs->bitCount -= n;
        }
        return v;
    }
    // Even a look without consuming may load a piece. bufPos moves only on consume, so the next
    // call forms the same word again.
    if (bs->bufPos >= bs->bufValid)
        loadBuffer(bs);
    uint32_t word = wordAt(bs);
    // Unread bits sit at the top of bitBuffer. With bitCount 5 and n 12, take is 7: the five held
    // bits move up by 7, the top 7 bits of the new word fill in below, and 25 bits remain. The
    // test on bitCount avoids an undefined shift by 32.
    int take = n - bs->bitCount;
    uint32_t held = bs->bitCount ? bs->bitBuffer >> (32 - bs->bitCount) : 0;
    uint32_t v = (held << take) | (word >> (32 - take));
    if (consume) {
        bs->bitBuffer = uint32_t(uint64_t(word) << take);
        bs->bitCount = 32 - take;
        bs->bufPos += 4;
    }
    return v;
}

int64_t writeOut(complibBitstream* bs, const uint8_t* p, int64_t n)
{
    return complibWriteBitstreamFile(bs, p, n);
}

void storeWord(uint8_t* p, uint32_t w)
{
    p[0] = uint8_t(w >> 24);
    p[1] = uint8_t(w >> 16);
    p[2] = uint8_t(w >> 8);
    p[3] = uint8_t(w);
}

} // namespace

// After the fallback, buffer points into the record itself, so a bytewise copy of the record would
// still use the storage of the first one.
void complibBitstreamPrepare(complibBitstream* bs)
{
    if (!bs->buffer || bs->bufferSize <= 0) {
        bs->buffer = bs->ownBuffer;
        bs->bufferSize = int32_t(sizeof bs->ownBuffer);
    }
}

uint32_t complibOpenBitstreamFile(complibBitstream* bs)
{
    if (!bs)
        return COMPLIB_E_NULL;
    complibBitstreamPrepare(bs);
    bs->flags |= COMPLIB_BS_READ;
    if (isMemory(bs)) {
        bs->fileEnd = 0;
        bs->forkRef = 0;
    } else {
        bs->forkRef = complibOpenFile(&bs->fileName, 0);
        if (bs->forkRef < 0) {
            bs->errorState = 3;
            return COMPLIB_E_OPEN;
        }
        struct stat st;
        bs->fileEnd = ::fstat(bs->forkRef, &st) == 0 ? int64_t(st.st_size) : -1;
        if (bs->fileStart != 0 && complibSeekFile(bs->forkRef, bs->fileStart, 0) < 0) {
            complibCloseFile(bs->forkRef);
            // Clearing forkRef keeps a later close from closing the same descriptor number twice.
            bs->forkRef = 0;
            return COMPLIB_E_SEEK;
        }
    }
    resetForReading(bs);
    return COMPLIB_OK;
}

uint32_t complibCreateBitstreamFile(complibBitstream* bs)
{
    if (!bs)
        return COMPLIB_E_NULL;
    complibBitstreamPrepare(bs);
    bs->flags |= COMPLIB_BS_WRITE;
    if (isMemory(bs)) {
        bs->memData = nullptr;
        bs->memSize = 0;
        bs->memCapacity = 0;
        bs->memPos = 65536;
    } else {
        bs->forkRef = complibCreateFile(&bs->fileName);
        if (bs->forkRef < 0) {
            bs->errorState = 3;
            return COMPLIB_E_OPEN;
        }
    }
    if (bs->flags & COMPLIB_BS_READ)
        resetForReading(bs);
    else
        resetForWriting(bs);
    return COMPLIB_OK;
}

uint32_t complibAppendBitstreamFile(complibBitstream* bs)
{
    if (!bs)
        return COMPLIB_E_NULL;
    complibBitstreamPrepare(bs);
    // A plain assignment, so a memory flag set earlier is dropped and the record works on the
    // file. The position is the start of the file; adding at the end takes a seek first.
    bs->flags = COMPLIB_BS_READ | COMPLIB_BS_WRITE;
    bs->forkRef = complibOpenFile(&bs->fileName, 2);
    if (bs->forkRef < 0)
        return COMPLIB_E_FAIL;
    resetForReading(bs);
    return COMPLIB_OK;
}

uint32_t complibInitBitstreamMemory(complibBitstream* bs)
{
    if (!bs)
        return COMPLIB_E_NULL;
    complibBitstreamPrepare(bs);
    if (bs->flags & COMPLIB_BS_READ)
        resetForReading(bs);
    else if (bs->flags & COMPLIB_BS_WRITE)
        resetForWriting(bs);
    return COMPLIB_OK;
}

uint32_t complibCloseBitstreamFile(complibBitstream* bs)
{
    if (!bs)
        return COMPLIB_E_NULL;
    if (isMemory(bs))
        return COMPLIB_OK;
    uint32_t st = COMPLIB_OK;
    if (bs->forkRef > 0 && bs->errorState != 3)
        st = complibCloseFile(bs->forkRef);
    bs->forkRef = 0;
    return st;
}

int32_t complibOpenBitstreamFileExt(complibBitstream* bs)
{
    if (!bs)
        return -1;
    if (isMemory(bs))
        return 1;
    bs->forkRef = complibOpenFile(&bs->fileName, 0);
    if (bs->forkRef < 0)
        bs->errorState = 3;
    return bs->forkRef;
}

int32_t complibAppendBitstreamFileExt(complibBitstream* bs)
{
    if (!bs)
        return -1;
    bs->forkRef = complibOpenFile(&bs->fileName, 2);
    return bs->forkRef;
}

uint32_t complibCloseBitstreamFileExt(complibBitstream* bs)
{
    if (!bs)
        return COMPLIB_E_NULL;
    uint32_t st = COMPLIB_OK;
    if (!isMemory(bs) && bs->forkRef > 0)
        st = complibCloseFile(bs->forkRef);
    bs->forkRef = 0;
    return st;
}

int64_t complibReadBitstreamFile(complibBitstream* bs, void* dst, int64_t n)
{
    if (!bs || !dst || n < 0)
        return -1;
    if (isMemory(bs)) {
        uint64_t left = bs->memSize > uint64_t(bs->memPos) ? bs->memSize - uint64_t(bs->memPos) : 0;
        uint64_t k = uint64_t(n) < left ? uint64_t(n) : left;
        if (k)
            std::memcpy(dst, bs->memData, size_t(k));
        // memData is the address of the next byte and memPos its distance from the start, so the
        // two have to advance together.
        bs->memData += k;
        bs->memPos += int64_t(k);
        return int64_t(k);
    }
    int64_t total = 0;
    while (total < n) {
        // complibReadFile counts in 32 bits, so a large request goes in pieces of at most 1 GiB.
        // An error after some bytes is reported as the count so far.
        int32_t piece = int32_t(n - total > (1 << 30) ? (1 << 30) : n - total);
        int32_t r = complibReadFile(bs->forkRef, static_cast<uint8_t*>(dst) + total, piece);
        if (r < 0)
            return total > 0 ? total : -1;
        total += r;
        if (r < piece)
            break;
    }
    return total;
}

int64_t complibWriteBitstreamFile(complibBitstream* bs, const void* src, int64_t n)
{
    if (!bs || n < 0 || (!src && n > 0))
        return -1;
    if (isMemory(bs)) {
        if (bs->memCapacity - bs->memSize < uint64_t(n)) {
            // Capacity grows by whole steps until the data fits. With step and capacity 65536,
            // size 65000 and n 70000, the free space goes from 536 to 66072 to 131608, so the
            // capacity becomes 196608. The unsigned subtraction relies on memCapacity not being
            // below memSize.
            uint64_t step = bs->memPos > 0 ? uint64_t(bs->memPos) : 65536;
            uint64_t cap = bs->memCapacity;
            while (cap - bs->memSize < uint64_t(n))
                cap += step;
            // On failure the re-allocation has already released the old block.
            bs->memData = static_cast<uint8_t*>(complibMemReAlloc(bs->memData, cap));
            if (!bs->memData) {
                bs->memCapacity = 0;
                bs->memSize = 0;
                return -1;
            }
            bs->memCapacity = cap;
        }
        if (n)
            std::memcpy(bs->memData + bs->memSize, src, size_t(n));
        bs->memSize += uint64_t(n);
        return n;
    }
    int64_t total = 0;
    while (total < n) {
        int32_t piece = int32_t(n - total > (1 << 30) ? (1 << 30) : n - total);
        int32_t w = complibWriteFile(bs->forkRef, static_cast<const uint8_t*>(src) + total, piece);
        if (w != piece)
            return -1;
        total += w;
    }
    return n;
}

int64_t complibSeekBitstreamFile(complibBitstream* bs, int64_t offset, int whence)
{
    if (!bs)
        return -1;
    if (isMemory(bs)) {
        int64_t pos;
        switch (whence) {
        case 0: pos = offset; break;
        case 1: pos = bs->memPos + offset; break;
        case 2: pos = int64_t(bs->memSize) + offset; break;
        default: return 0;
        }
        // A position outside the block is refused rather than followed.
        if (pos < 0 || uint64_t(pos) > bs->memSize)
            return -1;
        bs->memData = const_cast<uint8_t*>(bs->memBase) + pos;
        bs->memPos = pos;
        return pos;
    }
    if (bs->fileStart == 0)
        return complibSeekFile(bs->forkRef, offset, whence);
    // A nonzero fileStart makes positions relative to it: with fileStart 100, offset 20 from the
    // start seeks to 120 and returns 20.
    int64_t r;
    switch (whence) {
    case 0: r = complibSeekFile(bs->forkRef, bs->fileStart + offset, 0); break;
    case 1: r = complibSeekFile(bs->forkRef, offset, 1); break;
    case 2: r = complibSeekFile(bs->forkRef, bs->fileEnd - offset, 0); break;
    default: return -1;
    }
    return r < 0 ? -1 : r - bs->fileStart;
}

// Copies from an absolute offset of the source, not counted from fileStart, to the current
// position of the destination. Both must be file records. The source's buffer is the scratch
// space, so bytes it held are overwritten.
uint32_t complibDupBitstreamFile(complibBitstream* dst, complibBitstream* src, int64_t offset, int64_t n)
{
    if (!dst || !src)
        return COMPLIB_E_NULL;
    complibBitstreamPrepare(src);
    if (complibSeekFile(src->forkRef, offset, 0) < 0)
        return COMPLIB_E_FAIL;
    while (n > 0) {
        int32_t piece = int32_t(n < 4096 ? n : 4096);
        if (piece > src->bufferSize)
            piece = src->bufferSize;
        if (complibReadFile(src->forkRef, src->buffer, piece) != piece)
            return COMPLIB_E_FAIL;
        if (complibWriteFile(dst->forkRef, src->buffer, piece) != piece)
            return COMPLIB_E_FAIL;
        n -= piece;
    }
    return COMPLIB_OK;
}

uint32_t complibBSGetBlock(complibBitstream* bs, void* dst, uint32_t n, uint32_t* count)
{
    if (count)
        *count = 0;
    if (!bs || !dst)
        return COMPLIB_E_NULL;
    if (n == 0)
        return COMPLIB_E_ARG;
    // Whole bytes can be taken only at a byte boundary; complibGetByteAligned brings the record to
    // one.
    if (bs->bitCount % 8)
        return COMPLIB_E_STATE;
    auto* out = static_cast<uint8_t*>(dst);
    uint32_t done = 0;
    // To keep stream order, bytes come first from the accumulator, then from the rest of the
    // buffer, and last from the source itself.
    while (done < n && bs->bitCount >= 8) {
        out[done++] = uint8_t(bs->bitBuffer >> 24);
        bs->bitBuffer <<= 8;
        bs->bitCount -= 8;
    }
    if (done < n && bs->bufPos < bs->bufValid) {
        uint32_t avail = uint32_t(bs->bufValid - bs->bufPos);
        uint32_t k = n - done < avail ? n - done : avail;
        std::memcpy(out + done, bs->buffer + bs->bufPos, k);
        bs->bufPos += int32_t(k);
        done += k;
    }
    if (done < n) {
        int64_t r = complibReadBitstreamFile(bs, out + done, n - done);
        if (r > 0) {
            // This read bypasses loadBuffer, so the total is kept here. A short source still ends
            // in COMPLIB_OK, and only count shows it.
            bs->totalLoaded += r;
            done += uint32_t(r);
        }
    }
    if (count)
        *count = done;
    return COMPLIB_OK;
}

uint32_t complibGetBits(complibBitstream* bs, int n) { return bs ? readBits(bs, n, true) : 0; }
uint32_t complibShowBits(complibBitstream* bs, int n) { return bs ? readBits(bs, n, false) : 0; }
void complibFlushGetBits(complibBitstream* bs, int n)
{
    if (bs)
        readBits(bs, n, true);
}

uint32_t complibGetByteAligned(complibBitstream* bs)
{
    if (!bs)
        return 0;
    // After 5 bits of a fresh word bitCount is 27, so 3 bits are dropped and returned, and three
    // whole bytes remain.
    int k = bs->bitCount % 8;
    return k ? readBits(bs, k, true) : 0;
}

int64_t complibGetBitAddress(const complibBitstream* bs)
{
    if (!bs)
        return -1;
    // Both branches take off 4096 bytes, which is 32768 bits. With totalLoaded 4096, a window
    // distance of 10 and bitCount 5, the flag gives 10 * 8 - 5 = 75; without it each step counts
    // 32 bits, giving 315.
    int64_t window = bs->windowCur - bs->windowStart;
    if (bs->flags & COMPLIB_BS_BYTEADDR)
        return (bs->totalLoaded + window - 4096) * 8 - bs->bitCount;
    return window * 32 + bs->totalLoaded * 8 - bs->bitCount - 32768;
}

int32_t complibPutBits(complibBitstream* bs, uint32_t value, int n)
{
    if (!bs || n <= 0 || n > 31)
        return -1;
    // value is not masked, so its bits above the lowest n must be zero or they would spoil bits
    // put in before.
    if (n < bs->bitCount) {
        bs->bitBuffer = (bs->bitBuffer << n) | value;
        bs->bitCount -= n;
        return n;
    }
    int free = bs->bitCount;
    // With 5 bits free and n 12, the top 5 bits of value finish the word, the low 7 stay in
    // bitBuffer and bitCount becomes 25. An exact fit also comes here and leaves 32.
    uint32_t word = uint32_t((uint64_t(bs->bitBuffer) << free) | (value >> (n - free)));
    // A full window goes out only when the next word needs room, and before the accumulator
    // changes, so a failed write keeps the pending bits. The window must span exactly 4096 bytes.
    if (bs->windowCur >= bs->windowEnd) {
        if (writeOut(bs, bs->windowStart, 4096) != 4096)
            return -1;
        bs->windowCur = bs->windowStart;
    }
    storeWord(bs->windowCur, word);
    bs->windowCur += 4;
    int rest = n - free;
    bs->bitCount = free - n + 32;
    bs->bitBuffer = rest ? value & ((1u << rest) - 1) : 0;
    return n;
}

int32_t complibPutByteAligned(complibBitstream* bs)
{
    if (!bs)
        return -1;
    int k = bs->bitCount % 8;
    if (k)
        complibPutBits(bs, 0, k);
    return k;
}

uint32_t complibFlushPutBits(complibBitstream* bs)
{
    if (!bs)
        return COMPLIB_E_NULL;
    if (bs->windowCur + 4 > bs->windowEnd) {
        int64_t k = bs->windowCur - bs->windowStart;
        if (writeOut(bs, bs->windowStart, k) != k)
            return COMPLIB_E_FAIL;
        bs->windowCur = bs->windowStart;
    }
    // Moves the used bits to the top. An empty accumulator means a shift by 32, which is why the
    // value is widened first.
    uint32_t word = uint32_t(uint64_t(bs->bitBuffer) << bs->bitCount);
    storeWord(bs->windowCur, word);
    // Rounds the used bits up to bytes: bitCount 27 or 24 gives 1 byte, while 23 means 9 used bits
    // and gives 2. The whole word is stored in the window, but only these bytes of it are written
    // out.
    int pending = bs->bitCount == 32 ? 0 : bs->bitCount >= 24 ? 1 : bs->bitCount >= 16 ? 2 : bs->bitCount >= 8 ? 3 : 4;
    int64_t k = (bs->windowCur - bs->windowStart) + pending;
    if (writeOut(bs, bs->windowStart, k) != k)
        return COMPLIB_E_FAIL;
    bs->windowCur = bs->windowStart;
    bs->bitBuffer = 0;
    bs->bitCount = 32;
    return COMPLIB_OK;
}
