// Private state of one compressor stream, shared by the match search and driver
// (QZRzipDeflate.cpp) and the block coder (QZRzipTrees.cpp).
#pragma once

#include "ziplib/engine/QZRCommon.h"
#include "ziplib/engine/QZRStream.h"

#include <array>
#include <cstdint>

namespace ziplib::deflate_detail {

inline constexpr int kLiterals = 256;
inline constexpr int kLengthCodes = 29;
inline constexpr int kLCodes = kLiterals + 1 + kLengthCodes; // 286
inline constexpr int kDCodes = 30;
inline constexpr int kBLCodes = 19;
inline constexpr int kHeapSize = 2 * kLCodes + 1;             // 573
inline constexpr int kMaxBits = 15;
inline constexpr int kMaxBLBits = 7;
inline constexpr int kEndBlock = 256;
inline constexpr int kMinMatch = 3;
inline constexpr int kMaxMatch = 258;
inline constexpr unsigned kMinLookahead = kMaxMatch + kMinMatch + 1; // 262

inline constexpr int kStatusInit = 42;
inline constexpr int kStatusBusy = 113;
inline constexpr int kStatusFinish = 666;

// The match search: 65,536 lists keyed by the first two bytes of a string, in 8
// sub-tables of 8192 heads, each sub-table with its own pool of 8192 nodes.
inline constexpr unsigned kSubTables = 8;
inline constexpr unsigned kBuckets = 8192;
inline constexpr unsigned kPoolNodes = 8192;
inline constexpr std::uint16_t kNoNode = 0xFFFF;

// A list node: the third byte of the string and the first two (its list's key). Its
// position, the most recent window position at which the three bytes occurred, is kept
// beside the pools (nodePos) so that a slide sweeps the positions alone. Links, both ways,
// are indices into the sub-table's own pool; the first node's prev is none.
struct SearchNode {
    std::uint16_t next;
    std::uint16_t prev;
    std::uint16_t key;
    std::uint8_t third;
};

// The memo in front of the lists: for each hash of three bytes, the first two bytes and the
// node (sub-table x 8192 + index) of the string last found or made there. Only a cache: a
// node it names is taken when it is in use and holds the very three bytes, else the list is
// walked.
inline constexpr unsigned kMemoBits = 14;

struct TreeNode {
    std::uint16_t freq; // frequency while building, then unused
    std::uint16_t code; // the bit-reversed code once assigned
    std::uint16_t dad;  // parent node while building
    std::uint16_t len;  // code length (also of inner nodes while building)
};

struct StaticTreeInfo {
    const std::uint16_t* staticCode; // fixed codes, bit-reversed (null for code lengths)
    const std::uint8_t* staticLen;   // fixed lengths (null for code lengths)
    const QZRCommonCodeRecord* extra; // extra-bits records
    int extraBase;                   // first symbol with extra bits
    int extraOffset;                 // symbol - extraOffset indexes `extra`
    int elems;                       // number of symbols
    int maxLength;                   // longest code allowed
};

struct TreeDesc {
    TreeNode* dynTree;
    int maxCode;
    const StaticTreeInfo* statDesc;
};

enum BlockState { kNeedMore = 0, kBlockDone = 1, kFinishStarted = 2, kFinishDone = 3 };

struct DeflateState;
using CompressFunc = BlockState (*)(DeflateState* s, int flush);

struct DeflateState {
    QZRStream* strm;
    int status;
    int level;
    int strategy;
    int method;
    unsigned maxMatch;
    int lastFlush;
    int rawFlag;          // 1 raw, 0 wrapped, -1 wrapped with the trailer written
    unsigned windowSize;  // 2 w

    std::uint16_t* heads; // kSubTables * kBuckets list heads
    SearchNode* pools;    // kSubTables * kPoolNodes nodes
    std::uint16_t* nodePos; // each node's position
    std::uint32_t* memo;  // 1 << kMemoBits entries: first two bytes << 16 | node
    std::uint16_t freeList[kSubTables];  // nodes returned by a slide
    std::uint16_t freshNodes[kSubTables]; // nodes of the pool never used yet

    int wBits;
    unsigned wSize;
    unsigned wMask;
    std::uint8_t* window; // 2 w bytes

    unsigned matchStart;
    unsigned strStart;
    long blockStart;      // negative once the window slid past the block's start
    unsigned lookahead;
    unsigned matchLength;

    // The lazy compressor (level 3): the latest position of each hash of three bytes and,
    // for each window position (modulo w), the previous position of the same hash, 0 for
    // none; the match found at the previous position and whether its literal is still to
    // be recorded.
    std::uint16_t* hashHead;
    std::uint16_t* prev;
    unsigned prevLength;
    unsigned prevMatch;
    bool matchAvailable;

    // Block coder.
    int memLevel;
    unsigned litBufSize;         // symbol slots per block (2^(memLevel + 6))
    std::uint8_t* pendingBuf;
    std::size_t pendingBufSize;  // what is allocated
    std::size_t nominalPendingSize; // 4 * litBufSize: sets the largest stored block
    std::uint8_t* pendingOut;
    std::size_t pending;
    std::uint8_t* symLit;        // literal, or match length - 3
    std::uint16_t* symDist;      // 0 for a literal, else the match distance
    unsigned symCount;

    TreeNode dynLtree[kHeapSize];
    TreeNode dynDtree[2 * kDCodes + 1];
    TreeNode blTree[2 * kBLCodes + 1];
    TreeDesc lDesc;
    TreeDesc dDesc;
    TreeDesc blDesc;
    std::uint16_t blCount[kMaxBits + 1];
    int heap[kHeapSize];
    int heapLen;
    int heapMax;
    std::uint8_t depth[kHeapSize];
    std::uint64_t optLen;    // estimated bits with dynamic codes
    std::uint64_t staticLen; // estimated bits with fixed codes
    int lastEobLen;

    std::uint64_t biBuf;
    int biValid;

    CompressFunc compress;
};

// Tables of the block coder (generated from RFC 1951).
extern const std::array<std::uint8_t, 256> __QZRzipLengthConvertTable;
extern const std::array<std::uint8_t, 512> __QZRzipDistanceConvertTable;
extern const std::array<std::uint16_t, 288> __QZRzipStaticHuffmanLiteralCode;
extern const std::array<std::uint8_t, 288> __QZRzipStaticHuffmanLiteralLen;
extern const std::array<std::uint16_t, 30> __QZRzipStaticHuffmanDistanceCode;
extern const std::array<std::uint8_t, 30> __QZRzipStaticHuffmanDistanceLen;

inline unsigned distanceCode(unsigned distMinus1)
{
    return distMinus1 < 256 ? __QZRzipDistanceConvertTable[distMinus1]
                            : __QZRzipDistanceConvertTable[256 + (distMinus1 >> 7)];
}

// Records a literal; true when the block is full.
inline bool recordLiteral(DeflateState* s, std::uint8_t c)
{
    s->symDist[s->symCount] = 0;
    s->symLit[s->symCount++] = c;
    s->dynLtree[c].freq++;
    return s->symCount == s->litBufSize - 1;
}

// Records a match of length lengthMinus3 + 3 at distance dist; true when the block is full.
inline bool recordMatch(DeflateState* s, unsigned dist, unsigned lengthMinus3)
{
    s->symDist[s->symCount] = static_cast<std::uint16_t>(dist);
    s->symLit[s->symCount++] = static_cast<std::uint8_t>(lengthMinus3);
    s->dynLtree[__QZRzipLengthConvertTable[lengthMinus3] + kLiterals + 1].freq++;
    s->dynDtree[distanceCode(dist - 1)].freq++;
    return s->symCount == s->litBufSize - 1;
}

// Block coder (QZRzipTrees.cpp).
void QZRzipInitTree(QZRStream* strm, DeflateState* s);
void QZRzipFlushBlock(QZRStream* strm, DeflateState* s, bool last);
void QZRzipStoreBlockTree(QZRStream* strm, DeflateState* s, const std::uint8_t* bytes, std::size_t length,
                          bool last);
void QZRzipAlignBlockTree(QZRStream* strm, DeflateState* s);

// Driver helper (QZRzipDeflate.cpp): moves pending output to the caller.
void QZRzipFlushBuffer(QZRStream* strm);

} // namespace ziplib::deflate_detail
