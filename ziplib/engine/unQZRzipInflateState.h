// Private state of one decompressor stream, shared by the stream state machine
// (unQZRzipInflate.cpp) and the Huffman block decoder (unQZRzipHuffman.cpp).
#pragma once

#include "ziplib/engine/QZRStream.h"

#include <cstdint>

namespace ziplib::inflate_detail {

// Modes of the stream.
enum Mode {
    kModeNoRing = 0,
    kModeHeader = 1,
    kModeDictId = 2,
    kModeDictWait = 3,
    kModeBlockHeader = 4,
    kModeStored = 5,
    kModeDynamicHeader = 6,
    kModeHuffman = 7,
    kModeTrailer = 8,
    kModeDone = 9,
    kModeSync = 10,
};

// Internal codes of one step.
enum Code {
    kProgress = 0,
    kInputEmpty = 1,
    kOutputFull = 2,
    kStreamEnd = 3,
    kNeedDictionary = 4,
    kDataError = 5,
    kMemoryError = 6,
    kBufferError = 7,
};

// A decoding table of up to three levels: parallel value and length arrays indexed by
// code bits taken least significant first. Length 0 marks a link (value = offset of a
// sub-table from the table's start), 255 an empty entry.
struct DecodeTable {
    const std::uint16_t* val;
    const std::uint8_t* len;
    unsigned width1;  // bits of the first level
    unsigned reach2;  // bits covered down to the second level
    unsigned reach3;  // the longest code
};

inline constexpr std::uint8_t kEmpty = 255;
inline constexpr std::uint8_t kLink = 0;

struct InflateState {
    int resultCode; // kept code (3..7) of an earlier call, else 0
    int mode;
    std::uint32_t dictId;
    int wBits;
    bool wrapped;

    // History ring of the last 2^wBits output bytes.
    std::uint8_t* ring;
    unsigned ringSize;
    unsigned ringWrite;  // where the next byte goes
    unsigned ringHave;   // valid bytes in the ring

    // Bits are taken least significant first; bits above bitCount are always zero
    // outside the fast loop.
    std::uint64_t bitBuf;
    unsigned bitCount;

    std::uint32_t check; // Adler-32 of the output, for wrapped streams
    bool last;
    unsigned headerWindow;

    // Stored block.
    unsigned storedLeft;
    bool storedHaveLength;

    // Huffman block decoding.
    int subState;
    unsigned pendingLength;
    unsigned pendingDistance;
    unsigned symbol;
    DecodeTable lit;
    DecodeTable dist;

    // Dynamic block description.
    int dynStep;
    unsigned hlit;
    unsigned hdist;
    unsigned hclen;
    unsigned have;
    int clSymbol; // a repeat code waiting for its extra bits, else -1
    std::uint8_t clLens[19];
    std::uint8_t lens[320];
    std::uint16_t clVal[128];
    std::uint8_t clLen[128];
    DecodeTable cl;

    // Growable storage of the dynamic tables: literal/length first, then distance.
    std::uint16_t* dynVal;
    std::uint8_t* dynLen;
    unsigned dynCapacity;

    unsigned syncHave;

    // Output of the current call not yet appended to the ring.
    std::uint8_t* outMark;
    // Input position at the start of the current call.
    const std::uint8_t* inStart;
};

// Stored blocks (unQZRzipInflate.cpp).
int unQZRzipNoneCompressBlockInit(QZRStream* strm, InflateState* s);
int unQZRzipNoneCompressBlock(QZRStream* strm, InflateState* s);

// Huffman decoding (unQZRzipHuffman.cpp).
void unQZRzipStaticHuffmanBlockInit(InflateState* s);
int unQZRzipDynamicHuffmanBlockInit(QZRStream* strm, InflateState* s);
int unQZRzipHuffmanBlock(QZRStream* strm, InflateState* s);
void releaseTables(QZRStream* strm, InflateState* s);

// Bit input shared by both files: pulls one byte; false when the input is empty.
inline bool pullByte(QZRStream* strm, InflateState* s)
{
    if (strm->avail_in == 0)
        return false;
    s->bitBuf |= static_cast<std::uint64_t>(*strm->next_in++) << s->bitCount;
    strm->avail_in--;
    s->bitCount += 8;
    return true;
}

inline bool needBits(QZRStream* strm, InflateState* s, unsigned n)
{
    while (s->bitCount < n)
        if (!pullByte(strm, s))
            return false;
    return true;
}

inline unsigned takeBits(InflateState* s, unsigned n)
{
    const unsigned v = static_cast<unsigned>(s->bitBuf & ((std::uint64_t(1) << n) - 1));
    s->bitBuf >>= n;
    s->bitCount -= n;
    return v;
}

inline void dropToByte(InflateState* s)
{
    const unsigned n = s->bitCount & 7;
    s->bitBuf >>= n;
    s->bitCount -= n;
}

} // namespace ziplib::inflate_detail
