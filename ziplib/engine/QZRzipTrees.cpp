// The deflate block coder: at the end of each block it picks stored, fixed or dynamic
// codes, builds length-limited Huffman codes for dynamic blocks, and writes the block's
// bits into the pending buffer. The tree builder's tie-breaks, its length repair and
// the run-length rules for code lengths are those of the classic deflate coder.
#include "ziplib/engine/QZRTables.h"
#include "ziplib/engine/QZRzipDeflateState.h"

#include <cstring>

namespace ziplib::deflate_detail {

namespace {

// Maps length - 3 to a length code 0 to 28. Each code fills as many slots as its extra bits can
// tell apart: one with 2 extra bits fills 4.
constexpr std::array<std::uint8_t, 256> makeLengthCodes()
{
    std::array<std::uint8_t, 256> t{};
    unsigned length = 0; // length - 3
    for (int code = 0; code < kLengthCodes - 1; ++code)
        for (unsigned n = 0; n < (1u << tables::lengthExtra(code)) && length < 256; ++n)
            t[length++] = static_cast<std::uint8_t>(code);
    // Length 258 has its own code; the previous code's range would otherwise reach it.
    t[255] = kLengthCodes - 1;
    return t;
}

// Packs 32,768 distances into 512 entries. The lower half is indexed by distance - 1 directly. The
// upper half works in steps of 128, since from code 16 on each code has at least 7 extra bits and
// spans whole steps. Distance 300 gives 299 >> 7 = 2, so entry 258, which holds code 16.
constexpr std::array<std::uint8_t, 512> makeDistanceCodes()
{
    std::array<std::uint8_t, 512> t{};
    unsigned dist = 0; // distance - 1
    int code = 0;
    for (; code < 16; ++code)
        for (unsigned n = 0; n < (1u << tables::distanceExtra(code)); ++n)
            t[dist++] = static_cast<std::uint8_t>(code);
    // dist goes from 256 to 2 here, so the upper half is filled from entry 258. Entries 256 and
    // 257 stay zero, and distanceCode never reads them because its smallest shifted index is 2.
    dist >>= 7; // larger distances are looked up by (distance - 1) >> 7
    for (; code < kDCodes; ++code)
        for (unsigned n = 0; n < (1u << (tables::distanceExtra(code) - 7)); ++n)
            t[256 + dist++] = static_cast<std::uint8_t>(code);
    return t;
}

constexpr std::array<std::uint8_t, 30> makeFixedDistanceLens()
{
    std::array<std::uint8_t, 30> t{};
    for (auto& l : t)
        l = 5;
    return t;
}

} // namespace

const std::array<std::uint8_t, 256> __QZRzipLengthConvertTable = makeLengthCodes();
const std::array<std::uint8_t, 512> __QZRzipDistanceConvertTable = makeDistanceCodes();
// All 288 lengths are needed although symbols 286 and 287 are never sent. They take up 8-bit
// codes, and without them the 9-bit codes would start at 396 instead of 400.
const std::array<std::uint8_t, 288> __QZRzipStaticHuffmanLiteralLen = tables::fixedLiteralLengths();
const std::array<std::uint16_t, 288> __QZRzipStaticHuffmanLiteralCode =
    tables::reversedCanonicalCodes(tables::fixedLiteralLengths());
const std::array<std::uint8_t, 30> __QZRzipStaticHuffmanDistanceLen = makeFixedDistanceLens();
const std::array<std::uint16_t, 30> __QZRzipStaticHuffmanDistanceCode =
    tables::reversedCanonicalCodes(makeFixedDistanceLens());

namespace {

// The rows of tableInfo: literal/length, distance and code-length trees.
const StaticTreeInfo kLiteralInfo = {__QZRzipStaticHuffmanLiteralCode.data(),
                                     __QZRzipStaticHuffmanLiteralLen.data(),
                                     QZRCommonLengthTable,
                                     kLiterals + 1,
                                     kLiterals,
                                     kLCodes,
                                     kMaxBits};
const StaticTreeInfo kDistanceInfo = {__QZRzipStaticHuffmanDistanceCode.data(),
                                      __QZRzipStaticHuffmanDistanceLen.data(),
                                      QZRCommonDistanceTable,
                                      0,
                                      0,
                                      kDCodes,
                                      kMaxBits};
// With no fixed lengths, building this tree adds to optLen alone. The limit is 7 because
// sendAllTrees sends each of these lengths in 3 bits.
const StaticTreeInfo kBitLengthInfo = {nullptr, nullptr, QZRCommonBitLengthTable, 16, 0, kBLCodes, kMaxBLBits};

// The block type is sent as (type << 1) + last in one 3-bit field. Bits leave lowest first, so the
// last-block flag comes out before the type.
constexpr int kStoredBlock = 0;
constexpr int kStaticTrees = 1;
constexpr int kDynTrees = 2;
constexpr int kRep3_6 = 16;
constexpr int kRepz3_10 = 17;
constexpr int kRepz11_138 = 18;

// Bypasses the bit buffer. Bits still held in biBuf would come out after this byte, so whole-byte
// output must follow biWindup.
inline void putByte(DeflateState* s, std::uint8_t c)
{
    s->pendingBuf[s->pending++] = c;
}

// Bits go out least significant first; whole 32-bit words move to the pending buffer.
inline void sendBits(DeflateState* s, unsigned value, int length)
{
    // biValid is below 32 on entry and again on exit, so a 16-bit value fits into the 64-bit
    // buffer. The value is ORed in unmasked: a bit set above length would corrupt the next code.
    s->biBuf |= static_cast<std::uint64_t>(value) << s->biValid;
    s->biValid += length;
    if (s->biValid >= 32) {
        const std::uint32_t word = static_cast<std::uint32_t>(s->biBuf);
        std::uint8_t* p = s->pendingBuf + s->pending;
        p[0] = static_cast<std::uint8_t>(word);
        p[1] = static_cast<std::uint8_t>(word >> 8);
        p[2] = static_cast<std::uint8_t>(word >> 16);
        p[3] = static_cast<std::uint8_t>(word >> 24);
        s->pending += 4;
        s->biBuf >>= 32;
        s->biValid -= 32;
    }
}

inline void sendCode(DeflateState* s, int c, const TreeNode* tree)
{
    sendBits(s, tree[c].code, tree[c].len);
}

// Sends the whole bytes of the bit buffer and keeps the rest (fewer than 8 bits).
void biFlush(DeflateState* s)
{
    while (s->biValid >= 8) {
        putByte(s, static_cast<std::uint8_t>(s->biBuf));
        s->biBuf >>= 8;
        s->biValid -= 8;
    }
}

// Flushes the bit buffer to a byte boundary.
void biWindup(DeflateState* s)
{
    biFlush(s);
    // The bits above biValid are zero, so the last partial byte is padded with zeros.
    if (s->biValid > 0)
        putByte(s, static_cast<std::uint8_t>(s->biBuf));
    s->biBuf = 0;
    s->biValid = 0;
}

void initBlock(DeflateState* s)
{
    for (int n = 0; n < kLCodes; ++n)
        s->dynLtree[n].freq = 0;
    for (int n = 0; n < kDCodes; ++n)
        s->dynDtree[n].freq = 0;
    for (int n = 0; n < kBLCodes; ++n)
        s->blTree[n].freq = 0;
    // Each block sends end-of-block once, so its count starts at 1. This also keeps the literal
    // tree from being empty and its maxCode at 256 or more.
    s->dynLtree[kEndBlock].freq = 1;
    s->optLen = s->staticLen = 0;
    s->symCount = 0;
}

// n is smaller than m: lower frequency, or equal frequency and no greater depth.
inline bool smaller(const TreeNode* tree, int n, int m, const std::uint8_t* depth)
{
    // Among equal frequencies the shallower subtree is merged first, which keeps the codes
    // shorter. Changing the <= would change which codes come out.
    return tree[n].freq < tree[m].freq || (tree[n].freq == tree[m].freq && depth[n] <= depth[m]);
}

// Restores heap order from slot k downward.
void sortTree(DeflateState* s, const TreeNode* tree, int k)
{
    // The heap starts at slot 1, so the children of k are 2k and 2k + 1. The moving node v is held
    // aside and written once, when its slot is found.
    const int v = s->heap[k];
    int j = k << 1;
    while (j <= s->heapLen) {
        if (j < s->heapLen && smaller(tree, s->heap[j + 1], s->heap[j], s->depth))
            ++j;
        if (smaller(tree, v, s->heap[j], s->depth))
            break;
        s->heap[k] = s->heap[j];
        k = j;
        j <<= 1;
    }
    s->heap[k] = v;
}

// Gives every node its length, limited to the tree's maximum, and repairs the counts
// when the limit cut some codes short; updates the size estimates.
void generateLengths(DeflateState* s, TreeDesc* desc)
{
    TreeNode* tree = desc->dynTree;
    const int maxCode = desc->maxCode;
    const StaticTreeInfo* info = desc->statDesc;
    const int maxLength = info->maxLength;
    int overflow = 0;

    // The three trees share blCount, so counts left by the previous tree must go first.
    for (int bits = 0; bits <= kMaxBits; ++bits)
        s->blCount[bits] = 0;

    tree[s->heap[s->heapMax]].len = 0; // the root
    int h;
    // From heapMax upward the array holds nodes in reverse order of removal, the root first. A
    // parent therefore has its length before its children ask for it.
    for (h = s->heapMax + 1; h < kHeapSize; ++h) {
        const int n = s->heap[h];
        int bits = tree[tree[n].dad].len + 1;
        // Inner nodes over the limit are clamped and counted too, so their children also come out
        // one too long and are clamped in turn.
        if (bits > maxLength) {
            bits = maxLength;
            ++overflow;
        }
        tree[n].len = static_cast<std::uint16_t>(bits);
        if (n > maxCode)
            continue; // not a leaf
        s->blCount[bits]++;
        const unsigned xbits = n >= info->extraBase ? info->extra[n - info->extraOffset].extraBits : 0;
        const std::uint64_t f = tree[n].freq;
        s->optLen += f * (bits + xbits);
        if (info->staticLen)
            s->staticLen += f * (info->staticLen[n] + xbits);
    }
    if (overflow == 0)
        return;

    // Each round takes a leaf from the deepest level above the maximum and makes it an inner node
    // one level down, with itself and one overflowing leaf as children. The number of leaves stays
    // the same (-1 + 2 - 1). With a limit of 7 and a leaf at 6, level 6 loses one and level 7
    // gains one net. The code space in use shrinks by one longest code per round, until the
    // lengths form a valid code again.
    do {
        int bits = maxLength - 1;
        while (s->blCount[bits] == 0)
            --bits;
        s->blCount[bits]--;
        s->blCount[bits + 1] += 2;
        s->blCount[maxLength]--;
        overflow -= 2;
    } while (overflow > 0);

    // Hand the lengths out again, longest first, to the least frequent symbols first.
    h = kHeapSize;
    // The top of the array holds the nodes removed first, the rarest ones, so walking down from
    // the end gives them the longest codes. Inner nodes are skipped without using up a count.
    for (int bits = maxLength; bits != 0; --bits) {
        int n = s->blCount[bits];
        while (n != 0) {
            const int m = s->heap[--h];
            if (m > maxCode)
                continue;
            if (tree[m].len != static_cast<unsigned>(bits)) {
                // The difference may be negative. Added to the unsigned total it wraps to the
                // right sum.
                s->optLen += (static_cast<std::int64_t>(bits) - tree[m].len) * static_cast<std::int64_t>(tree[m].freq);
                tree[m].len = static_cast<std::uint16_t>(bits);
            }
            --n;
        }
    }
}

// Assigns the canonical codes of RFC 1951 3.2.2, stored bit-reversed.
void generateCodes(TreeNode* tree, int maxCode, const std::uint16_t* blCount)
{
    std::uint16_t nextCode[kMaxBits + 1];
    unsigned code = 0;
    for (int bits = 1; bits <= kMaxBits; ++bits) {
        // The first code of each length follows the last code one bit shorter, with a zero
        // appended. With one code of length 1 and two of length 2, nextCode is 0 and then (0 + 1)
        // << 1 = 2, giving 0, 10 and 11.
        code = (code + blCount[bits - 1]) << 1;
        nextCode[bits] = static_cast<std::uint16_t>(code);
    }
    for (int n = 0; n <= maxCode; ++n) {
        const int len = tree[n].len;
        if (len == 0)
            continue;
        // Huffman codes are read from their top bit, but sendBits puts out the lowest bit first,
        // hence the reversal.
        tree[n].code = static_cast<std::uint16_t>(pQZRCommonReverseBitsFn[len](nextCode[len]++));
    }
}

// Builds one tree from the frequencies in desc and leaves lengths, codes and maxCode behind. The
// heap grows from slot 1 and the list of removed nodes grows down from the end of the same array.
void createTreeMain(DeflateState* s, TreeDesc* desc)
{
    TreeNode* tree = desc->dynTree;
    const StaticTreeInfo* info = desc->statDesc;
    const int elems = info->elems;
    int maxCode = -1;

    s->heapLen = 0;
    s->heapMax = kHeapSize;
    for (int n = 0; n < elems; ++n) {
        if (tree[n].freq != 0) {
            s->heap[++s->heapLen] = maxCode = n;
            s->depth[n] = 0;
        } else {
            tree[n].len = 0;
        }
    }

    // Deflate needs at least two codes; a lone symbol gets a partner of frequency 1.
    while (s->heapLen < 2) {
        // The partner is the next symbol while maxCode is below 2, else symbol 0, so it is never
        // one already in use. A block without matches gets distance codes 0 and 1; a lone distance
        // code 5 is joined by code 0.
        const int node = s->heap[++s->heapLen] = (maxCode < 2 ? ++maxCode : 0);
        tree[node].freq = 1;
        s->depth[node] = 0;
        // The partner is never sent, so its cost is taken off beforehand: with two leaves it gets
        // length 1, which generateLengths adds back. The unsigned totals may wrap below zero for a
        // moment and come back.
        s->optLen--;
        if (info->staticLen)
            s->staticLen -= info->staticLen[node];
    }
    // Must be set before generateLengths, which tells leaves from inner nodes by it.
    desc->maxCode = maxCode;

    for (int n = s->heapLen / 2; n >= 1; --n)
        sortTree(s, tree, n);

    // Inner nodes are numbered from elems up, above every symbol, which is why the tree arrays
    // have about twice as many slots as symbols.
    int node = elems;
    do {
        const int n = s->heap[1];
        // The two lowest nodes are taken without a second removal: the first is replaced by the
        // last heap entry, the second is overwritten by their new parent below.
        s->heap[1] = s->heap[s->heapLen--];
        sortTree(s, tree, 1);
        const int m = s->heap[1];

        s->heap[--s->heapMax] = n; // kept in removal order for the length repair
        s->heap[--s->heapMax] = m;

        tree[node].freq = static_cast<std::uint16_t>(tree[n].freq + tree[m].freq);
        s->depth[node] = static_cast<std::uint8_t>((s->depth[n] >= s->depth[m] ? s->depth[n] : s->depth[m]) + 1);
        tree[n].dad = tree[m].dad = static_cast<std::uint16_t>(node);
        s->heap[1] = node++;
        sortTree(s, tree, 1);
    } while (s->heapLen >= 2);

    s->heap[--s->heapMax] = s->heap[1];

    // Lengths come first, because generateCodes reads the blCount they leave, including any
    // repair.
    generateLengths(s, desc);
    generateCodes(tree, maxCode, s->blCount);
}

// Counts the code-length symbols needed to send one tree's lengths.
void calcCodeLenFreq(DeflateState* s, TreeNode* tree, int maxCode)
{
    int prevLen = -1;
    int nextLen = tree[0].len;
    int count = 0;
    int maxCount = 7;
    int minCount = 4;
    // A zero run has codes of its own from 3 up. A new non-zero run needs 4, since its first
    // length is sent plainly and the repeat code covers at least 3 more.
    if (nextLen == 0) {
        maxCount = 138;
        minCount = 3;
    }
    // No length equals this value, so the last run ends at maxCode. outputCodeLenFreq reads the
    // same slot later and relies on it still being there.
    tree[maxCode + 1].len = 0xFFFF; // sentinel
    for (int n = 0; n <= maxCode; ++n) {
        const int curLen = nextLen;
        nextLen = tree[n + 1].len;
        // Goes on while the run lasts and is below its limit. Eight lengths of 5 split at 7 into a
        // plain 5 and a repeat of 6, then one more plain 5. A run of 140 zeros becomes one code
        // for 138 and two plain zeros.
        if (++count < maxCount && curLen == nextLen)
            continue;
        if (count < minCount) {
            s->blTree[curLen].freq = static_cast<std::uint16_t>(s->blTree[curLen].freq + count);
        } else if (curLen != 0) {
            if (curLen != prevLen)
                s->blTree[curLen].freq++;
            s->blTree[kRep3_6].freq++;
        } else if (count <= 10) {
            s->blTree[kRepz3_10].freq++;
        } else {
            s->blTree[kRepz11_138].freq++;
        }
        count = 0;
        prevLen = curLen;
        if (nextLen == 0) {
            maxCount = 138;
            minCount = 3;
        } else if (curLen == nextLen) {
            // The length just handled can be repeated straight away, so the next run needs no
            // plain copy and its limit drops from 7 to 6.
            maxCount = 6;
            minCount = 3;
        } else {
            maxCount = 7;
            minCount = 4;
        }
    }
}

// Sends one tree's code lengths with the code-length code.
void outputCodeLenFreq(DeflateState* s, const TreeNode* tree, int maxCode)
{
    // Must split runs exactly as calcCodeLenFreq does. A symbol sent here but not counted there
    // would have no code.
    int prevLen = -1;
    int nextLen = tree[0].len;
    int count = 0;
    int maxCount = 7;
    int minCount = 4;
    if (nextLen == 0) {
        maxCount = 138;
        minCount = 3;
    }
    for (int n = 0; n <= maxCode; ++n) {
        const int curLen = nextLen;
        nextLen = tree[n + 1].len;
        if (++count < maxCount && curLen == nextLen)
            continue;
        if (count < minCount) {
            do
                sendCode(s, curLen, s->blTree);
            while (--count != 0);
        } else if (curLen != 0) {
            if (curLen != prevLen) {
                sendCode(s, curLen, s->blTree);
                // The plain copy is part of the run, so a run of 7 leaves 6 to repeat, sent as 6 -
                // 3 = 3 in two bits.
                --count;
            }
            sendCode(s, kRep3_6, s->blTree);
            sendBits(s, static_cast<unsigned>(count - 3), 2);
        } else if (count <= 10) {
            sendCode(s, kRepz3_10, s->blTree);
            sendBits(s, static_cast<unsigned>(count - 3), 3);
        } else {
            sendCode(s, kRepz11_138, s->blTree);
            sendBits(s, static_cast<unsigned>(count - 11), 7);
        }
        count = 0;
        prevLen = curLen;
        if (nextLen == 0) {
            maxCount = 138;
            minCount = 3;
        } else if (curLen == nextLen) {
            maxCount = 6;
            minCount = 3;
        } else {
            maxCount = 7;
            minCount = 4;
        }
    }
}

// Builds the code-length tree; answers the last position in the sending order with a
// non-zero length (at least 3).
int buildBitLengthTree(DeflateState* s)
{
    // Both main trees must be finished by now, since it is their lengths that are counted.
    calcCodeLenFreq(s, s->dynLtree, s->lDesc.maxCode);
    calcCodeLenFreq(s, s->dynDtree, s->dDesc.maxCode);
    createTreeMain(s, &s->blDesc);
    int maxIndex;
    for (maxIndex = kBLCodes - 1; maxIndex >= 3; --maxIndex)
        if (s->blTree[QZRCommonBitLengthOrder[maxIndex]].len != 0)
            break;
    // Adds 3 bits for each code-length length sent and 14 for the three counts in front. The cost
    // of the run-length symbols themselves was added by createTreeMain.
    s->optLen += 3 * (static_cast<std::uint64_t>(maxIndex) + 1) + 5 + 5 + 4;
    return maxIndex;
}

void sendAllTrees(DeflateState* s, int lcodes, int dcodes, int blcodes)
{
    // The three counts are sent less their minimum. The literal count is at least 257 because
    // end-of-block is always in the tree.
    sendBits(s, static_cast<unsigned>(lcodes - 257), 5);
    sendBits(s, static_cast<unsigned>(dcodes - 1), 5);
    sendBits(s, static_cast<unsigned>(blcodes - 4), 4);
    for (int rank = 0; rank < blcodes; ++rank)
        sendBits(s, s->blTree[QZRCommonBitLengthOrder[rank]].len, 3);
    outputCodeLenFreq(s, s->dynLtree, lcodes - 1);
    outputCodeLenFreq(s, s->dynDtree, dcodes - 1);
}

// Sends the block's symbols with the given pair of trees, then end-of-block.
void outputEncoding(DeflateState* s, const TreeNode* ltree, const TreeNode* dtree)
{
    for (unsigned i = 0; i < s->symCount; ++i) {
        unsigned dist = s->symDist[i];
        const unsigned lc = s->symLit[i];
        if (dist == 0) {
            sendCode(s, static_cast<int>(lc), ltree);
            continue;
        }
        const unsigned code = __QZRzipLengthConvertTable[lc];
        // A match length of 20 is stored as 17, which maps to code 12 and symbol 269. Its base is
        // 19, so 20 - 19 = 1 follows in 2 extra bits.
        sendCode(s, static_cast<int>(code + kLiterals + 1), ltree);
        // Record 0 of this table belongs to end-of-block, so length code 0 is at index 1. The
        // distance table has no such shift.
        const QZRCommonCodeRecord& lrec = QZRCommonLengthTable[code + 1];
        if (lrec.extraBits)
            sendBits(s, lc + 3 - lrec.base, static_cast<int>(lrec.extraBits));
        --dist;
        const unsigned dcode = distanceCode(dist);
        sendCode(s, static_cast<int>(dcode), dtree);
        const QZRCommonCodeRecord& drec = QZRCommonDistanceTable[dcode];
        if (drec.extraBits)
            sendBits(s, dist + 1 - drec.base, static_cast<int>(drec.extraBits));
    }
    sendCode(s, kEndBlock, ltree);
    // Kept for QZRzipAlignBlockTree, which works out from it how many bits a decoder has after the
    // last real code.
    s->lastEobLen = ltree[kEndBlock].len;
}

// The fixed trees as TreeNode rows, for outputEncoding.
struct FixedTrees {
    TreeNode lit[288 + 2];
    TreeNode dist[30];
};

const FixedTrees& fixedTrees()
{
    // Built on first use and shared by all streams afterwards. It is never written again.
    static const FixedTrees trees = [] {
        FixedTrees t{};
        for (int n = 0; n < 288; ++n)
            t.lit[n] = {0, __QZRzipStaticHuffmanLiteralCode[n], 0, __QZRzipStaticHuffmanLiteralLen[n]};
        for (int n = 0; n < 30; ++n)
            t.dist[n] = {0, __QZRzipStaticHuffmanDistanceCode[n], 0, __QZRzipStaticHuffmanDistanceLen[n]};
        return t;
    }();
    return trees;
}

} // namespace

void QZRzipInitTree(QZRStream*, DeflateState* s)
{
    s->lDesc = {s->dynLtree, 0, &kLiteralInfo};
    s->dDesc = {s->dynDtree, 0, &kDistanceInfo};
    s->blDesc = {s->blTree, 0, &kBitLengthInfo};
    s->biBuf = 0;
    s->biValid = 0;
    s->lastEobLen = 8;
    initBlock(s);
}

void QZRzipStoreBlockTree(QZRStream*, DeflateState* s, const std::uint8_t* bytes, std::size_t length, bool last)
{
    sendBits(s, (kStoredBlock << 1) + (last ? 1 : 0), 3);
    // The length field has to start on a byte boundary, so the header bits are padded out first.
    biWindup(s);
    s->lastEobLen = 8;
    // The length goes out low byte first, followed by its complement: 5 becomes 05 00 FA FF. The
    // field has 16 bits, so a longer length cannot be expressed.
    putByte(s, static_cast<std::uint8_t>(length));
    putByte(s, static_cast<std::uint8_t>(length >> 8));
    putByte(s, static_cast<std::uint8_t>(~length));
    putByte(s, static_cast<std::uint8_t>(~length >> 8));
    if (length) {
        std::memcpy(s->pendingBuf + s->pending, bytes, length);
        s->pending += length;
    }
}

void QZRzipAlignBlockTree(QZRStream*, DeflateState* s)
{
    const TreeNode* lit = fixedTrees().lit;
    // An empty fixed block: 3 header bits and the 7-bit end-of-block code, 10 bits in all.
    sendBits(s, kStaticTrees << 1, 3);
    sendCode(s, kEndBlock, lit);
    biFlush(s);
    // The decoder needs enough lookahead bits to finish the previous block: send a
    // second empty block when the first left too few.
    if (1 + s->lastEobLen + 10 - s->biValid < 9) {
        // With a previous end-of-block of 1 bit and 7 bits still unsent, 1 + 1 + 10 - 7 = 5 is
        // below 9, so a second block goes out. With 7 and 2 the sum is 16 and one block is enough.
        sendBits(s, kStaticTrees << 1, 3);
        sendCode(s, kEndBlock, lit);
        biFlush(s);
    }
    s->lastEobLen = 7;
}

void QZRzipFlushBlock(QZRStream* strm, DeflateState* s, bool last)
{
    // Stays correct when blockStart is negative, but the block's first bytes have then left the
    // window. bytes is null in that case and rules out a stored block.
    const std::size_t storedLen = static_cast<std::size_t>(static_cast<long>(s->strStart) - s->blockStart);
    const std::uint8_t* bytes = s->blockStart >= 0 ? s->window + s->blockStart : nullptr;
    std::uint64_t optLenb;
    std::uint64_t staticLenb;
    int maxIndex = 0;

    if (s->level > 0) {
        // The order matters: the code-length tree is built from the other two, and optLen adds up
        // over all three.
        createTreeMain(s, &s->lDesc);
        createTreeMain(s, &s->dDesc);
        maxIndex = buildBitLengthTree(s);
        // Bits to bytes: 3 for the block header and 7 to round up. An estimate of 100 bits gives
        // 110 >> 3 = 13 bytes.
        optLenb = (s->optLen + 3 + 7) >> 3;
        staticLenb = (s->staticLen + 3 + 7) >> 3;
        if (staticLenb <= optLenb)
            optLenb = staticLenb;
    } else {
        // No trees are built at level 0. Making both estimates larger than storedLen + 4 selects a
        // stored block whenever the bytes are still in the window.
        optLenb = staticLenb = storedLen + 5;
    }

    // The 4 stands for the two 16-bit length fields. Stored wins a tie here, and fixed codes win a
    // tie against dynamic ones because optLenb was lowered to staticLenb above.
    if (storedLen + 4 <= optLenb && bytes) {
        QZRzipStoreBlockTree(strm, s, bytes, storedLen, last);
    } else if (staticLenb == optLenb) {
        const FixedTrees& f = fixedTrees();
        sendBits(s, (kStaticTrees << 1) + (last ? 1 : 0), 3);
        outputEncoding(s, f.lit, f.dist);
    } else {
        sendBits(s, (kDynTrees << 1) + (last ? 1 : 0), 3);
        sendAllTrees(s, s->lDesc.maxCode + 1, s->dDesc.maxCode + 1, maxIndex + 1);
        outputEncoding(s, s->dynLtree, s->dynDtree);
    }
    // Clears the counts and symCount, so it must wait until the symbols are out.
    initBlock(s);
    if (last)
        biWindup(s);

    // The next block starts where this one ended, and its stored length is measured from here.
    s->blockStart = s->strStart;
    QZRzipFlushBuffer(strm);
}

} // namespace ziplib::deflate_detail
