// The decompressor's stream state machine: header and trailer of wrapped streams,
// block headers, stored blocks, the history ring, preset dictionaries and the search
// for a resynchronisation point. Huffman-coded blocks are decoded in unQZRzipHuffman.
//
// Decoded bytes go straight to the caller's output; only the last ring-size bytes of
// each call are copied into the ring, from which later calls take back references that
// reach before their own output.
#include "ziplib/engine/unQZRzipInflate.h"

#include "ziplib/engine/QZRCommon.h"
#include "ziplib/engine/unQZRzipInflateState.h"

#include <cstring>

namespace ziplib {

using namespace inflate_detail;

namespace {

// Yields null both for a null stream and for one whose state is null, so callers need a single
// test.
InflateState* stateOf(QZRStream* strm)
{
    return strm ? static_cast<InflateState*>(strm->state) : nullptr;
}

// Appends this call's new output to the ring and the checksum.
void commitOutput(QZRStream* strm, InflateState* s)
{
    // outMark separates committed output from new output. It moves forward at the end, so a second
    // commit within the same call, as happens after the trailer, finds nothing and does not count
    // bytes twice.
    const std::uint8_t* from = s->outMark;
    const std::size_t n = static_cast<std::size_t>(strm->next_out - from);
    if (n == 0)
        return;
    if (s->wrapped) {
        s->check = adler32(s->check, from, n);
        strm->adler = s->check;
    }
    strm->total_out += n;
    // Only the newest ringSize bytes can matter. They fill the ring completely, with the oldest at
    // position 0, which is therefore the next to be overwritten.
    if (n >= s->ringSize) {
        std::memcpy(s->ring, strm->next_out - s->ringSize, s->ringSize);
        s->ringWrite = 0;
        s->ringHave = s->ringSize;
    } else {
        const unsigned len = static_cast<unsigned>(n);
        // Splits the copy where the ring wraps. With size 32768, ringWrite 32760 and 20 new bytes,
        // 8 go to the end, 12 to the start, and ringWrite becomes 12.
        const unsigned first = s->ringSize - s->ringWrite < len ? s->ringSize - s->ringWrite : len;
        std::memcpy(s->ring + s->ringWrite, from, first);
        std::memcpy(s->ring, from + first, len - first);
        s->ringWrite = (s->ringWrite + len) & (s->ringSize - 1);
        // Stops growing at ringSize. Until then it is the exact amount of history, which the
        // distance checks in the Huffman decoder depend on.
        s->ringHave = s->ringHave + len > s->ringSize ? s->ringSize : s->ringHave + len;
    }
    s->outMark = strm->next_out;
}

int resultOf(int code)
{
    switch (code) {
    case kStreamEnd:
        return QZR_STREAM_END;
    case kNeedDictionary:
        return QZR_NEED_DICT;
    case kDataError:
        return QZR_DATA_ERROR;
    case kMemoryError:
        return QZR_MEM_ERROR;
    case kBufferError:
        return QZR_BUF_ERROR;
    default:
        return QZR_OK;
    }
}

} // namespace

namespace inflate_detail {

// Stored block, first its LEN and NLEN.
int unQZRzipNoneCompressBlockInit(QZRStream* strm, InflateState* s)
{
    // Both fields are requested together, so running out of input here consumes neither.
    if (!needBits(strm, s, 32))
        return kInputEmpty;
    const unsigned len = takeBits(s, 16);
    const unsigned nlen = takeBits(s, 16);
    // The second field must be the bitwise complement of the first: 5 goes with 0xFFFA. A length
    // of 0 is valid and ends the block without copying.
    if (len != (~nlen & 0xFFFF))
        return kDataError;
    s->storedLeft = len;
    // Tells a resumed call that the length has been read, so that data bytes are not taken for
    // another length field.
    s->storedHaveLength = true;
    return kProgress;
}

// Then LEN bytes, copied as input and output space allow.
int unQZRzipNoneCompressBlock(QZRStream* strm, InflateState* s)
{
    // Whole bytes still held in the bit buffer come first.
    while (s->storedLeft && s->bitCount >= 8) {
        if (strm->avail_out == 0)
            return kOutputFull;
        *strm->next_out++ = static_cast<std::uint8_t>(takeBits(s, 8));
        strm->avail_out--;
        s->storedLeft--;
    }
    while (s->storedLeft) {
        if (strm->avail_out == 0)
            return kOutputFull;
        if (strm->avail_in == 0)
            return kInputEmpty;
        // Copies the smallest of what the block still holds, what the input offers and what the
        // output can take. The loop then either finishes or returns for the side that ran out.
        std::size_t n = s->storedLeft;
        if (n > strm->avail_in)
            n = strm->avail_in;
        if (n > strm->avail_out)
            n = strm->avail_out;
        std::memcpy(strm->next_out, strm->next_in, n);
        strm->next_out += n;
        strm->avail_out -= n;
        strm->next_in += n;
        strm->avail_in -= n;
        s->storedLeft -= static_cast<unsigned>(n);
    }
    s->storedHaveLength = false;
    // Stored data ends on a byte boundary, so unlike endOfBlock no bits have to be dropped before
    // the trailer.
    s->mode = s->last ? kModeTrailer : kModeBlockHeader;
    return kProgress;
}

} // namespace inflate_detail

namespace {

// Leaves the ring and the dynamic table storage allocated for reuse. Setting ringHave to 0 is
// enough to put the old ring contents out of reach.
void resetState(QZRStream* strm, InflateState* s)
{
    strm->total_in = strm->total_out = 0;
    // An Adler-32 checksum starts at 1, not 0.
    strm->adler = 1;
    s->bitBuf = 0;
    s->bitCount = 0;
    s->resultCode = 0;
    s->mode = !s->ring ? kModeNoRing : s->wrapped ? kModeHeader : kModeBlockHeader;
    s->ringWrite = 0;
    s->ringHave = 0;
    s->check = 1;
    s->last = false;
    s->storedLeft = 0;
    s->storedHaveLength = false;
    s->subState = 0;
    s->dynStep = 0;
    s->clSymbol = -1;
    s->syncHave = 0;
}

} // namespace

int unQZRzipInit_(QZRStream* strm, const char* version, int recordSize)
{
    return unQZRzipInit2_(strm, 15, version, recordSize);
}

int unQZRzipInit2_(QZRStream* strm, int windowBits, const char* version, int recordSize)
{
    // Tested before the stream is touched, because a caller with a different record size would
    // have its fields in other places.
    if (!version || version[0] != '1' || recordSize != kQZRStreamSize)
        return QZR_VERSION_ERROR;
    if (!strm)
        return QZR_STREAM_ERROR;
    if (!strm->zalloc) {
        strm->zalloc = zcalloc;
        strm->opaque = nullptr;
    }
    if (!strm->zfree)
        strm->zfree = zcfree;
    auto* s = static_cast<InflateState*>(strm->zalloc(strm->opaque, 1, sizeof(InflateState)));
    if (!s)
        return QZR_MEM_ERROR;
    // The zero fill matters: the ring and table pointers must start as null and dynCapacity as 0
    // for the later allocation and release code to work.
    std::memset(static_cast<void*>(s), 0, sizeof(InflateState));
    strm->state = s;
    // A negative size selects a raw stream without header and trailer. Otherwise values below 48
    // keep their low four bits, so 31 becomes 15, while 16 becomes 0 and fails the range check, as
    // do 48 and above.
    if (windowBits < 0) {
        s->wrapped = false;
        windowBits = -windowBits;
    } else {
        s->wrapped = true;
        if (windowBits < 48)
            windowBits &= 15;
    }
    if (windowBits < 8 || windowBits > 15) {
        strm->zfree(strm->opaque, s);
        strm->state = nullptr;
        return QZR_STREAM_ERROR;
    }
    s->wBits = windowBits;
    s->ringSize = 1u << windowBits;
    return unQZRzipReset(strm);
}

int unQZRzipReset(QZRStream* strm)
{
    InflateState* s = stateOf(strm);
    if (!s)
        return QZR_STREAM_ERROR;
    resetState(strm, s);
    return QZR_OK;
}

// Runs one mode after another until a step answers something other than kProgress. Every step
// keeps its position in the state, so input and output may be supplied in pieces of any size.
int unQZRzip(QZRStream* strm, int flush)
{
    InflateState* s = stateOf(strm);
    if (!s || !strm->zalloc || !strm->zfree)
        return QZR_STREAM_ERROR;
    // Codes from kStreamEnd upward are remembered and returned again without touching any data,
    // until a reset, a successful sync or, for kNeedDictionary, an accepted dictionary clears
    // them.
    if (s->resultCode >= kStreamEnd)
        return resultOf(s->resultCode);
    if ((!strm->next_in && strm->avail_in != 0) || (!strm->next_out && strm->avail_out != 0))
        return QZR_STREAM_ERROR;

    const std::size_t inBefore = strm->avail_in;
    const std::size_t outBefore = strm->avail_out;
    // Both marks must be set anew for each call, since the caller may pass different buffers.
    // Distance checks and the return of unused input are measured from them.
    s->outMark = strm->next_out;
    s->inStart = strm->next_in;
    int code = kProgress;

    // The ring is allocated on the first call that decodes, not during initialisation. A failure
    // goes through the common exit below and is remembered like other errors.
    if (!s->ring) {
        s->ring = static_cast<std::uint8_t*>(strm->zalloc(strm->opaque, s->ringSize, 1));
        if (!s->ring)
            code = kMemoryError;
    }
    if (code == kProgress && s->mode == kModeNoRing)
        s->mode = s->wrapped ? kModeHeader : kModeBlockHeader;

    while (code == kProgress) {
        switch (s->mode) {
        case kModeHeader: {
            if (!needBits(strm, s, 16)) {
                code = kInputEmpty;
                break;
            }
            const unsigned cmf = takeBits(s, 8);
            const unsigned flg = takeBits(s, 8);
            // Requires a header divisible by 31, method 8 and a window no larger than the one set
            // up. For 0x78 0x9C, 120 * 256 + 156 = 30876 = 31 * 996, the method is 8 and the
            // window is 7 + 8 = 15.
            if ((cmf * 256 + flg) % 31 != 0 || (cmf & 15) != 8 || (cmf >> 4) + 8 > static_cast<unsigned>(s->wBits)) {
                code = kDataError;
                break;
            }
            s->headerWindow = (cmf >> 4) + 8;
            s->check = 1;
            strm->adler = 1;
            s->mode = (flg & 0x20) ? kModeDictId : kModeBlockHeader;
            break;
        }
        case kModeDictId: {
            if (!needBits(strm, s, 32)) {
                code = kInputEmpty;
                break;
            }
            // The id is stored with its highest byte first, while takeBits delivers low bits
            // first, so it is put together byte by byte.
            std::uint32_t id = 0;
            for (int i = 0; i < 4; ++i)
                id = (id << 8) | takeBits(s, 8);
            s->dictId = id;
            // Shows the caller the checksum of the dictionary that is wanted.
            strm->adler = id;
            s->mode = kModeDictWait;
            code = kNeedDictionary;
            break;
        }
        case kModeDictWait:
            code = kNeedDictionary;
            break;
        case kModeBlockHeader: {
            if (!needBits(strm, s, 3)) {
                code = kInputEmpty;
                break;
            }
            s->last = takeBits(s, 1) != 0;
            switch (takeBits(s, 2)) {
            case 0:
                // A stored block's length starts at the next byte boundary, so the remaining bits
                // of the header byte are skipped.
                dropToByte(s);
                s->storedHaveLength = false;
                s->mode = kModeStored;
                break;
            case 1:
                unQZRzipStaticHuffmanBlockInit(s);
                break;
            case 2:
                s->dynStep = 0;
                s->mode = kModeDynamicHeader;
                break;
            default:
                code = kDataError;
                break;
            }
            break;
        }
        case kModeStored:
            code = s->storedHaveLength ? kProgress : unQZRzipNoneCompressBlockInit(strm, s);
            if (code == kProgress)
                code = unQZRzipNoneCompressBlock(strm, s);
            break;
        case kModeDynamicHeader:
            code = unQZRzipDynamicHuffmanBlockInit(strm, s);
            break;
        case kModeHuffman:
            code = unQZRzipHuffmanBlock(strm, s);
            break;
        case kModeTrailer:
            // The checksum has to cover all output before it is compared below, including the
            // bytes written in this call.
            commitOutput(strm, s);
            if (!s->wrapped) {
                // Hand back whole bytes that were read past the stream's end, so that
                // data following it can be read by the caller.
                unsigned back = s->bitCount >> 3;
                // Only bytes taken during this call can be handed back, because earlier ones lay
                // in a buffer the caller may have replaced.
                const std::size_t consumed = static_cast<std::size_t>(strm->next_in - s->inStart);
                if (back > consumed)
                    back = static_cast<unsigned>(consumed);
                strm->next_in -= back;
                strm->avail_in += back;
                s->bitCount -= back * 8;
                s->bitBuf &= (std::uint64_t(1) << s->bitCount) - 1;
                s->mode = kModeDone;
                code = kStreamEnd;
                break;
            }
            if (!needBits(strm, s, 32)) {
                code = kInputEmpty;
                break;
            }
            {
                std::uint32_t sum = 0;
                for (int i = 0; i < 4; ++i)
                    sum = (sum << 8) | takeBits(s, 8);
                if (sum != s->check) {
                    code = kDataError;
                    break;
                }
            }
            s->mode = kModeDone;
            code = kStreamEnd;
            break;
        case kModeDone:
            code = kStreamEnd;
            break;
        default:
            code = kDataError; // also a call while searching for a sync point
            break;
        }
    }

    // Runs on errors as well, so output decoded before a fault is still counted and checksummed.
    commitOutput(strm, s);
    strm->total_in += inBefore - strm->avail_in;
    if (code >= kStreamEnd) {
        s->resultCode = code;
        return resultOf(code);
    }
    // Answers QZR_BUF_ERROR without storing it, so the caller can continue with more input or
    // space. With QZR_FINISH it is returned even after progress, as the stream's end was not
    // reached.
    const bool noProgress = inBefore == strm->avail_in && outBefore == strm->avail_out;
    if (noProgress || flush == QZR_FINISH)
        return QZR_BUF_ERROR;
    return QZR_OK;
}

int unQZRzipEnd(QZRStream* strm)
{
    InflateState* s = stateOf(strm);
    if (!s || !strm->zfree)
        return QZR_STREAM_ERROR;
    if (s->ring)
        strm->zfree(strm->opaque, s->ring);
    // The ring and tables are reached through the state, so they have to be freed before it.
    releaseTables(strm, s);
    strm->zfree(strm->opaque, s);
    strm->state = nullptr;
    return QZR_OK;
}

int unQZRzipSetDictionary(QZRStream* strm, const std::uint8_t* bytes, unsigned length)
{
    InflateState* s = stateOf(strm);
    if (!s || s->resultCode != kNeedDictionary)
        return QZR_STREAM_ERROR;
    // A wrong dictionary changes nothing: the stream keeps waiting and the caller can try another
    // one.
    if (adler32(1, bytes, length) != s->dictId)
        return QZR_DATA_ERROR;
    strm->adler = 1;
    if (!s->ring) {
        s->ring = static_cast<std::uint8_t*>(strm->zalloc(strm->opaque, s->ringSize, 1));
        if (!s->ring) {
            s->resultCode = kMemoryError;
            return QZR_MEM_ERROR;
        }
    }
    // Only the last ringSize bytes could be referenced, so a longer dictionary loses its
    // beginning. The checksum above was taken over the full length.
    if (length > s->ringSize) {
        bytes += length - s->ringSize;
        length = s->ringSize;
    }
    if (length)
        std::memcpy(s->ring, bytes, length);
    // A dictionary that fills the ring gives position 0. ringHave then lets the first matches
    // reach back into the dictionary as if it were earlier output.
    s->ringWrite = length & (s->ringSize - 1);
    s->ringHave = length;
    s->resultCode = 0;
    s->mode = kModeBlockHeader;
    return QZR_OK;
}

// Searches for the bytes 00 00 FF FF. QZR_DATA_ERROR means that they were not complete in this
// input and the search can go on with the next piece; QZR_OK means that decoding can restart at a
// block header.
int unQZRzipSync(QZRStream* strm)
{
    InflateState* s = stateOf(strm);
    if (!s)
        return QZR_STREAM_ERROR;
    if (strm->avail_in == 0 && s->bitCount < 8)
        return QZR_BUF_ERROR;

    // Returns how many marker bytes are matched after b. A zero that does not fit may still belong
    // to a new marker: after 00 00 another 00 keeps the count at 2, and after 00 00 FF it gives 1.
    auto step = [](unsigned got, std::uint8_t b) -> unsigned {
        if (b == (got < 2 ? 0 : 0xFF))
            return got + 1;
        if (b)
            return 0;
        return 4 - got;
    };

    // Done once per search: the marker is byte-aligned, so partial bits are dropped and whole
    // bytes still held are examined before the caller's input.
    if (s->mode != kModeSync) {
        s->mode = kModeSync;
        dropToByte(s);
        unsigned got = 0;
        while (s->bitCount >= 8 && got < 4)
            got = step(got, static_cast<std::uint8_t>(takeBits(s, 8)));
        s->bitBuf = 0;
        s->bitCount = 0;
        s->syncHave = got;
    }
    unsigned got = s->syncHave;
    while (strm->avail_in != 0 && got < 4) {
        got = step(got, *strm->next_in++);
        strm->avail_in--;
        strm->total_in++;
    }
    // Kept so that a marker split between two calls is still recognised.
    s->syncHave = got;
    if (got != 4)
        return QZR_DATA_ERROR;
    // resetState clears the totals, so they are saved and restored around it. It also clears a
    // remembered error, which is what allows decoding to go on.
    const std::uint64_t in = strm->total_in;
    const std::uint64_t out = strm->total_out;
    resetState(strm, s);
    strm->total_in = in;
    strm->total_out = out;
    // Overrides the mode chosen by the reset, which for a wrapped stream would expect a header in
    // the middle of the data.
    s->mode = kModeBlockHeader;
    return QZR_OK;
}

int unQZRzipSyncPoint(QZRStream* strm)
{
    InflateState* s = stateOf(strm);
    if (!s)
        return QZR_STREAM_ERROR;
    // True while a stored block is open and no bits are held, for instance when the input ended
    // right after the block's header byte and before its length.
    return s->mode == kModeStored && s->bitCount == 0 ? 1 : 0;
}

} // namespace ziplib
