// The compressor: stream interface, window, match search and the three parsing
// strategies (stored blocks at level 0, greedy matching at levels 1 and 2, lazy matching at
// level 3, which levels 4 to 9 mean).
//
// The match search keeps, for every distinct three-byte string in the window, only the
// most recent position where it occurred: 65,536 lists keyed exactly by the first two
// bytes, each sorted by the third byte with at most one node per value. No candidate
// comes from a hash, and at the greedy levels there is no chain to walk and only the
// positions inside short matches are entered, which makes the search cheap at the price of
// finding only the latest occurrence. A memo, indexed by a hash of the three bytes, names
// the node last found for a string, so that most lookups skip the walk; it is only a cache
// in front of the lists, and every answer is theirs.
// The lazy level is zlib's from its level 4 on: chains of the earlier positions of each hash
// of three bytes, every position entered, the longest of the candidates within its limits
// taken, and a match coded only when the next position offers no longer one.
#include "ziplib/engine/QZRzipDeflate.h"

#include "ziplib/engine/QZRzipDeflateState.h"

#include <cstring>

namespace ziplib {

using namespace deflate_detail;

namespace {

DeflateState* stateOf(QZRStream* strm)
{
    return strm ? static_cast<DeflateState*>(strm->state) : nullptr;
}

// Bits 6 and 7 of the second header byte for each level.
int levelBits(int level)
{
    static const int bits[4] = {3, 0, 0, 1};
    return bits[level];
}

void putShortMSB(DeflateState* s, unsigned b)
{
    s->pendingBuf[s->pending++] = static_cast<std::uint8_t>(b >> 8);
    s->pendingBuf[s->pending++] = static_cast<std::uint8_t>(b);
}

inline std::uint64_t load64(const std::uint8_t* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// The lists are linked both ways, so that a slide gives back each node whose position left
// the window without walking a list: one sweep over the nodes' positions rebases them and
// unlinks the others where they stand. Window positions stay below 0xFFFE; a node on a free
// list holds this one.
constexpr std::uint16_t kOnFreeList = 0xFFFE;

// Empties every list and gives every node back to its pool. A pool hands out its
// never-used nodes in order before recycled ones, so emptying costs no walk over them.
void emptySearchTable(DeflateState* s)
{
    std::memset(s->heads, 0xFF, kSubTables * kBuckets * sizeof(std::uint16_t));
    for (unsigned t = 0; t < kSubTables; ++t) {
        s->freeList[t] = kNoNode;
        s->freshNodes[t] = 0;
    }
}

bool allocSearchTable(QZRStream* strm, DeflateState* s)
{
    s->heads = static_cast<std::uint16_t*>(strm->zalloc(strm->opaque, kSubTables * kBuckets, sizeof(std::uint16_t)));
    s->pools = static_cast<SearchNode*>(strm->zalloc(strm->opaque, kSubTables * kPoolNodes, sizeof(SearchNode)));
    s->nodePos = static_cast<std::uint16_t*>(strm->zalloc(strm->opaque, kSubTables * kPoolNodes, sizeof(std::uint16_t)));
    s->memo = static_cast<std::uint32_t*>(strm->zalloc(strm->opaque, 1u << kMemoBits, sizeof(std::uint32_t)));
    return s->heads && s->pools && s->nodePos && s->memo;
}

inline unsigned memoIndex(const std::uint8_t* p)
{
    const std::uint32_t v = p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
    return (v * 2654435761u) >> (32 - kMemoBits);
}

// Takes the string's latest position from its node's and records p there.
inline unsigned takeNode(std::uint16_t& pos, unsigned p)
{
    const unsigned old = pos;
    pos = static_cast<std::uint16_t>(p);
    return old;
}

// Looks up the string at window position p and records p as its latest position.
// Answers the previous position, or 0 when there was none (so position 0 is never
// offered as a match source).
inline __attribute__((always_inline)) unsigned QZRzipTreeSearch(DeflateState* s, unsigned p)
{
    const std::uint8_t* w = s->window + p;
    const unsigned key = w[0] | (unsigned(w[1]) << 8);
    const unsigned sub = key >> 13; // key / 8192
    const std::uint8_t c = w[2];
    SearchNode* pool = s->pools + sub * kPoolNodes;
    std::uint16_t* pos = s->nodePos + sub * kPoolNodes;
    std::uint32_t& memo = s->memo[memoIndex(w)];
    // An entry holds the string's first two bytes beside its node, so that an entry of
    // another string costs no look at a node.
    if ((memo >> 16) == key) {
        const unsigned m = memo & 0xFFFF, midx = m & (kPoolNodes - 1);
        const SearchNode& n = s->pools[m];
        if (midx < s->freshNodes[sub] && n.key == key && n.third == c && s->nodePos[m] != kOnFreeList)
            return takeNode(s->nodePos[m], p);
    }
    std::uint16_t* link = &s->heads[key];
    std::uint16_t before = kNoNode;
    while (*link != kNoNode) {
        SearchNode& n = pool[*link];
        if (n.third == c) {
            memo = key << 16 | (sub * kPoolNodes + *link);
            return takeNode(pos[*link], p);
        }
        if (n.third > c)
            break;
        before = *link;
        link = &n.next;
    }
    std::uint16_t idx = s->freeList[sub];
    if (idx != kNoNode) {
        s->freeList[sub] = pool[idx].next;
    } else if (s->freshNodes[sub] < kPoolNodes) {
        idx = s->freshNodes[sub]++;
    } else {
        return 0; // this sub-table's pool is used up until the next slide
    }
    pool[idx].next = *link;
    pool[idx].prev = before;
    if (*link != kNoNode)
        pool[*link].prev = idx;
    pos[idx] = static_cast<std::uint16_t>(p);
    pool[idx].key = static_cast<std::uint16_t>(key);
    pool[idx].third = c;
    *link = idx;
    memo = key << 16 | (sub * kPoolNodes + idx);
    return 0;
}

// The greedy levels enter the positions inside a match of at most this length.
constexpr unsigned kMaxInsertLength = 4;

// The lazy level's limits: zlib's at its default level 6 (a good match already long
// enough to search less, the longest match still improved upon lazily, a match long enough
// to stop searching, and the longest chain followed).
constexpr unsigned kGoodLength = 8;
constexpr unsigned kMaxLazy = 16;
constexpr unsigned kNiceLength = 128;
constexpr unsigned kMaxChain = 128;
// A match of three bytes farther than this costs more bits than its literals.
constexpr unsigned kTooFar = 4096;
constexpr unsigned kHashBits = 15;

inline unsigned hashOf(const std::uint8_t* p)
{
    const std::uint32_t v = p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
    return (v * 2654435761u) >> (32 - kHashBits);
}

// Enters p in the lazy level's chains; answers the previous position of its hash (0 for none).
inline unsigned insertHashed(DeflateState* s, unsigned p)
{
    std::uint16_t& head = s->hashHead[hashOf(s->window + p)];
    const unsigned old = head;
    s->prev[p & s->wMask] = static_cast<std::uint16_t>(old);
    head = static_cast<std::uint16_t>(p);
    return old;
}

// Rebases window positions after a slide; those that left the window become 0 (none).
void slidePositions(std::uint16_t* v, unsigned count, unsigned w)
{
    for (unsigned i = 0; i < count; ++i)
        v[i] = static_cast<std::uint16_t>(v[i] >= w ? v[i] - w : 0);
}

// Forgets positions that left the window and rebases the others after a slide: at the
// greedy levels in the lists (each node that left is unlinked where it stands and given
// back), at the lazy level in its chains. Each level keeps only its own structure up to
// date; the other is made afresh when the level changes.
BlockState QZRzip_lazy(DeflateState* s, int flush);

void slideSearchTable(DeflateState* s)
{
    const unsigned w = s->wSize;
    if (s->compress == QZRzip_lazy) {
        slidePositions(s->hashHead, 1u << kHashBits, w);
        slidePositions(s->prev, w, w);
        return;
    }
    for (unsigned sub = 0; sub < kSubTables; ++sub) {
        SearchNode* pool = s->pools + sub * kPoolNodes;
        std::uint16_t* pos = s->nodePos + sub * kPoolNodes;
        for (unsigned i = 0; i < s->freshNodes[sub]; ++i) {
            const unsigned v = pos[i];
            if (v >= w) {
                if (v != kOnFreeList)
                    pos[i] = static_cast<std::uint16_t>(v - w);
                continue;
            }
            SearchNode& n = pool[i];
            if (n.prev == kNoNode)
                s->heads[n.key] = n.next;
            else
                pool[n.prev].next = n.next;
            if (n.next != kNoNode)
                pool[n.next].prev = n.prev;
            pos[i] = kOnFreeList;
            n.next = s->freeList[sub];
            s->freeList[sub] = static_cast<std::uint16_t>(i);
        }
    }
}

// Copies up to size input bytes to buf; folds them into adler for wrapped streams.
unsigned QZRzipReadBuffer(QZRStream* strm, std::uint8_t* buf, unsigned size)
{
    std::size_t len = strm->avail_in;
    if (len > size)
        len = size;
    if (len == 0)
        return 0;
    DeflateState* s = stateOf(strm);
    strm->avail_in -= len;
    if (s->rawFlag == 0)
        strm->adler = adler32(strm->adler, strm->next_in, len);
    std::memcpy(buf, strm->next_in, len);
    strm->next_in += len;
    strm->total_in += len;
    return static_cast<unsigned>(len);
}

// Fills the window while the lookahead is short, sliding it when the string start
// reaches the upper end.
void updateSearchTable(DeflateState* s)
{
    QZRStream* strm = s->strm;
    const unsigned w = s->wSize;
    do {
        unsigned more = s->windowSize - s->lookahead - s->strStart;
        if (s->strStart >= w + (w - kMinLookahead)) {
            std::memcpy(s->window, s->window + w, w);
            s->matchStart = s->matchStart >= w ? s->matchStart - w : 0;
            s->strStart -= w;
            s->blockStart -= static_cast<long>(w);
            slideSearchTable(s);
            more += w;
        }
        if (strm->avail_in == 0)
            return;
        s->lookahead += QZRzipReadBuffer(strm, s->window + s->strStart + s->lookahead, more);
    } while (s->lookahead < kMinLookahead && strm->avail_in != 0);
}

// Length of the match between the strings at the string start and at cand: the first
// two bytes must agree, then eight bytes are compared per step. String start never
// passes the window's end minus 262, so a full-length comparison stays inside it.
inline unsigned matchLength(const DeflateState* s, unsigned cand)
{
    const std::uint8_t* a = s->window + s->strStart;
    const std::uint8_t* b = s->window + cand;
    if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2])
        return 0;
    const unsigned max = s->maxMatch;
    unsigned len = 3;
    for (;;) {
        const std::uint64_t x = load64(a + len) ^ load64(b + len);
        if (x) {
            len += static_cast<unsigned>(__builtin_ctzll(x)) >> 3;
            break;
        }
        len += 8;
        if (len >= max)
            break;
    }
    if (len > max)
        len = max;
    if (len > s->lookahead)
        len = s->lookahead;
    return len;
}

// The longest match at the string start among the chain of earlier positions of its three
// bytes from cand on, longer than the match at the previous position; sets the match start.
// Answers at most the previous length when nothing longer is found.
inline unsigned longestMatch(DeflateState* s, unsigned cand)
{
    const unsigned maxDist = s->wSize - kMinLookahead;
    const unsigned limit = s->strStart > maxDist ? s->strStart - maxDist : 0;
    unsigned chain = s->prevLength >= kGoodLength ? kMaxChain >> 2 : kMaxChain;
    const unsigned nice = kNiceLength < s->lookahead ? kNiceLength : s->lookahead;
    unsigned best = s->prevLength;
    const std::uint8_t* here = s->window + s->strStart;
    while (cand > limit && cand < s->strStart) {
        // Only a candidate that agrees at the byte which would make it longer is measured.
        if (s->window[cand + best] == here[best]) {
            const unsigned len = matchLength(s, cand);
            if (len > best) {
                best = len;
                s->matchStart = cand;
                if (len >= nice)
                    break;
            }
        }
        if (--chain == 0)
            break;
        const unsigned next = s->prev[cand & s->wMask];
        if (next >= cand)
            break;
        cand = next;
    }
    return best;
}

// Ends the current block; answers false when the caller's output is full.
inline bool flushBlockOnly(DeflateState* s, bool last)
{
    QZRzipFlushBlock(s->strm, s, last);
    return s->strm->avail_out != 0;
}

BlockState QZRzip_fast(DeflateState* s, int flush)
{
    const unsigned maxDist = s->wSize - kMinLookahead;
    for (;;) {
        if (s->lookahead < kMinLookahead) {
            updateSearchTable(s);
            if (s->lookahead < kMinLookahead && flush == QZR_NO_FLUSH)
                return kNeedMore;
            if (s->lookahead == 0)
                break;
        }
        unsigned len = 0;
        if (s->lookahead >= kMinMatch) {
            // The next positions' memo entry, list head and first node lie far apart in
            // memory: they are asked for while this position is looked up, the head two
            // positions ahead, its first node one ahead (most positions are literals).
            const std::uint8_t* next = s->window + s->strStart + 1;
            __builtin_prefetch(&s->memo[memoIndex(next)]);
            __builtin_prefetch(&s->heads[next[1] | (unsigned(next[2]) << 8)]);
            const unsigned nextKey = next[0] | (unsigned(next[1]) << 8);
            const unsigned first = s->heads[nextKey];
            if (first != kNoNode)
                __builtin_prefetch(&s->pools[(nextKey >> 13) * kPoolNodes + first]);
            const unsigned cand = QZRzipTreeSearch(s, s->strStart);
            if (cand != 0 && s->strStart - cand <= maxDist && s->strategy != 2) {
                len = matchLength(s, cand);
                s->matchStart = cand;
            }
        }
        bool full;
        if (len >= kMinMatch) {
            full = recordMatch(s, s->strStart - s->matchStart, len - kMinMatch);
            s->matchLength = len;
            // The positions inside a short match are entered too (as zlib's fastest level
            // enters them): short repeats are where a text's next matches come from.
            if (len <= kMaxInsertLength && s->lookahead >= len + kMinMatch)
                for (unsigned k = 1; k < len; ++k)
                    QZRzipTreeSearch(s, s->strStart + k);
            s->strStart += len;
            s->lookahead -= len;
        } else {
            full = recordLiteral(s, s->window[s->strStart]);
            s->strStart++;
            s->lookahead--;
        }
        if (full && !flushBlockOnly(s, false))
            return kNeedMore;
    }
    const bool last = flush == QZR_FINISH;
    if (!flushBlockOnly(s, last))
        return last ? kFinishStarted : kNeedMore;
    return last ? kFinishDone : kBlockDone;
}

BlockState QZRzip_lazy(DeflateState* s, int flush)
{
    const unsigned maxDist = s->wSize - kMinLookahead;
    for (;;) {
        if (s->lookahead < kMinLookahead) {
            updateSearchTable(s);
            if (s->lookahead < kMinLookahead && flush == QZR_NO_FLUSH)
                return kNeedMore;
            if (s->lookahead == 0)
                break;
        }
        const unsigned cand = s->lookahead >= kMinMatch ? insertHashed(s, s->strStart) : 0;
        s->prevLength = s->matchLength;
        s->prevMatch = s->matchStart;
        s->matchLength = kMinMatch - 1;
        if (cand != 0 && s->prevLength < kMaxLazy && s->strStart - cand <= maxDist && s->strategy != 2) {
            const unsigned len = longestMatch(s, cand);
            if (len > s->prevLength && !(len == kMinMatch && s->strStart - s->matchStart > kTooFar))
                s->matchLength = len;
        }
        if (s->prevLength >= kMinMatch && s->matchLength <= s->prevLength) {
            // The match at the previous position is at least as long: code it, and enter the
            // positions it covers but the one already entered.
            const unsigned maxInsert = s->strStart + s->lookahead - kMinMatch;
            const bool full = recordMatch(s, s->strStart - 1 - s->prevMatch, s->prevLength - kMinMatch);
            s->lookahead -= s->prevLength - 1;
            for (unsigned k = s->prevLength - 2; k != 0; --k)
                if (++s->strStart <= maxInsert)
                    insertHashed(s, s->strStart);
            s->matchAvailable = false;
            s->matchLength = kMinMatch - 1;
            s->strStart++;
            if (full && !flushBlockOnly(s, false))
                return kNeedMore;
        } else if (s->matchAvailable) {
            // No match at the previous position (or a longer one here): its byte is a literal.
            const bool full = recordLiteral(s, s->window[s->strStart - 1]);
            if (full)
                QZRzipFlushBlock(s->strm, s, false);
            s->strStart++;
            s->lookahead--;
            if (s->strm->avail_out == 0)
                return kNeedMore;
        } else {
            s->matchAvailable = true;
            s->strStart++;
            s->lookahead--;
        }
    }
    if (s->matchAvailable) {
        recordLiteral(s, s->window[s->strStart - 1]);
        s->matchAvailable = false;
    }
    const bool last = flush == QZR_FINISH;
    if (!flushBlockOnly(s, last))
        return last ? kFinishStarted : kNeedMore;
    return last ? kFinishDone : kBlockDone;
}

BlockState QZRzip_store(DeflateState* s, int flush)
{
    // The largest stored block follows the nominal pending size of the stream's memory
    // level (65,531 bytes at level 8), whatever was really allocated.
    std::size_t maxBlock = 0xFFFF;
    if (maxBlock > s->nominalPendingSize - 5)
        maxBlock = s->nominalPendingSize - 5;
    for (;;) {
        if (s->lookahead <= 1) {
            updateSearchTable(s);
            if (s->lookahead == 0)
                break;
        }
        s->strStart += s->lookahead;
        s->lookahead = 0;
        const long maxStart = s->blockStart + static_cast<long>(maxBlock);
        if (s->strStart == 0 || static_cast<long>(s->strStart) >= maxStart) {
            if (static_cast<long>(s->strStart) > maxStart) {
                s->lookahead = static_cast<unsigned>(static_cast<long>(s->strStart) - maxStart);
                s->strStart = static_cast<unsigned>(maxStart);
            }
            if (!flushBlockOnly(s, false))
                return kNeedMore;
        }
        // Flush while the block is still wholly inside the window.
        if (static_cast<long>(s->strStart) - s->blockStart >= static_cast<long>(s->wSize - kMinLookahead)) {
            if (!flushBlockOnly(s, false))
                return kNeedMore;
        }
    }
    if (flush == QZR_NO_FLUSH)
        return kNeedMore;
    const bool last = flush == QZR_FINISH;
    if (!flushBlockOnly(s, last))
        return last ? kFinishStarted : kNeedMore;
    return last ? kFinishDone : kBlockDone;
}

CompressFunc compressorFor(int level)
{
    return level == 0 ? QZRzip_store : level == 3 ? QZRzip_lazy : QZRzip_fast;
}

// The lazy compressor starts with no chains: the greedy ones do not keep them.
void forgetLinks(DeflateState* s)
{
    std::memset(s->hashHead, 0, (std::size_t(1) << kHashBits) * sizeof(std::uint16_t));
    std::memset(s->prev, 0, s->wSize * sizeof(std::uint16_t));
    s->prevLength = kMinMatch - 1;
    s->prevMatch = 0;
    s->matchAvailable = false;
}

void releaseState(QZRStream* strm, DeflateState* s)
{
    if (!s)
        return;
    if (s->pools)
        strm->zfree(strm->opaque, s->pools);
    if (s->memo)
        strm->zfree(strm->opaque, s->memo);
    if (s->nodePos)
        strm->zfree(strm->opaque, s->nodePos);
    if (s->prev)
        strm->zfree(strm->opaque, s->prev);
    if (s->hashHead)
        strm->zfree(strm->opaque, s->hashHead);
    if (s->heads)
        strm->zfree(strm->opaque, s->heads);
    if (s->symDist)
        strm->zfree(strm->opaque, s->symDist);
    if (s->pendingBuf)
        strm->zfree(strm->opaque, s->pendingBuf);
    if (s->window)
        strm->zfree(strm->opaque, s->window);
    strm->zfree(strm->opaque, s);
}

// Allocates every buffer of the state; false when one is missing.
bool allocBuffers(QZRStream* strm, DeflateState* s)
{
    s->window = static_cast<std::uint8_t*>(strm->zalloc(strm->opaque, s->wSize, 2));
    // Symbols live in their own buffers rather than in the upper part of the pending
    // buffer, so that no mix of codes can make the output overtake unread symbols; the
    // pending buffer holds any one block (at most 31 bits per symbol with fixed codes,
    // or a stored block of up to 64 KB).
    s->pendingBufSize = (s->nominalPendingSize > 65536 ? s->nominalPendingSize : 65536) + 1024;
    s->pendingBuf = static_cast<std::uint8_t*>(strm->zalloc(strm->opaque, s->pendingBufSize, 1));
    s->symDist = static_cast<std::uint16_t*>(strm->zalloc(strm->opaque, s->litBufSize, 3));
    s->prev = static_cast<std::uint16_t*>(strm->zalloc(strm->opaque, s->wSize, sizeof(std::uint16_t)));
    s->hashHead = static_cast<std::uint16_t*>(strm->zalloc(strm->opaque, 1u << kHashBits, sizeof(std::uint16_t)));
    if (!s->window || !s->pendingBuf || !s->symDist || !s->prev || !s->hashHead || !allocSearchTable(strm, s))
        return false;
    s->symLit = reinterpret_cast<std::uint8_t*>(s->symDist + s->litBufSize);
    return true;
}

} // namespace

namespace deflate_detail {

void QZRzipFlushBuffer(QZRStream* strm)
{
    DeflateState* s = stateOf(strm);
    std::size_t len = s->pending;
    if (len > strm->avail_out)
        len = strm->avail_out;
    if (len == 0)
        return;
    std::memcpy(strm->next_out, s->pendingOut, len);
    strm->next_out += len;
    s->pendingOut += len;
    strm->total_out += len;
    strm->avail_out -= len;
    s->pending -= len;
    if (s->pending == 0)
        s->pendingOut = s->pendingBuf;
}

} // namespace deflate_detail

int QZRzipInit_(QZRStream* strm, int level, const char* version, int recordSize)
{
    return QZRzipInit2_(strm, level, 8, 15, 8, 0, kMaxMatch, version, recordSize);
}

int QZRzipInit2_(QZRStream* strm, int /*level*/, int method, int windowBits, int memLevel, int strategy, int maxMatch,
                 const char* version, int recordSize)
{
    if (!version || version[0] != '1' || recordSize != kQZRStreamSize)
        return QZR_VERSION_ERROR;
    if (!strm)
        return QZR_STREAM_ERROR;
    int raw = 0;
    if (windowBits < 0) {
        raw = 1;
        windowBits = -windowBits;
    }
    if (method != 8 || memLevel < 1 || memLevel > 9 || windowBits < 9 || windowBits > 15 || strategy < 0
        || strategy > 2 || maxMatch < 3 || maxMatch > kMaxMatch)
        return QZR_STREAM_ERROR;
    strm->state = nullptr;
    if (!strm->zalloc) {
        strm->zalloc = zcalloc;
        strm->opaque = nullptr;
    }
    if (!strm->zfree)
        strm->zfree = zcfree;

    auto* s = static_cast<DeflateState*>(strm->zalloc(strm->opaque, 1, sizeof(DeflateState)));
    if (!s)
        return QZR_MEM_ERROR;
    std::memset(static_cast<void*>(s), 0, sizeof(DeflateState));
    strm->state = s;
    s->strm = strm;
    s->rawFlag = raw;
    s->wBits = windowBits;
    s->wSize = 1u << windowBits;
    s->wMask = s->wSize - 1;
    s->windowSize = 2 * s->wSize;
    s->memLevel = memLevel;
    s->litBufSize = 1u << (memLevel + 6);
    s->nominalPendingSize = static_cast<std::size_t>(s->litBufSize) * 4;
    if (!allocBuffers(strm, s)) {
        releaseState(strm, s);
        strm->state = nullptr;
        return QZR_MEM_ERROR;
    }
    // Every stream starts at level 1; QZRzipParams chooses another.
    s->level = 1;
    s->strategy = strategy;
    s->method = method;
    s->maxMatch = static_cast<unsigned>(maxMatch);
    s->compress = compressorFor(s->level);
    return QZRzipReset(strm);
}

int QZRzipReset(QZRStream* strm)
{
    DeflateState* s = stateOf(strm);
    if (!s || !strm->zalloc || !strm->zfree)
        return QZR_STREAM_ERROR;
    strm->total_in = strm->total_out = 0;
    strm->data_type = 2;
    strm->adler = 1;
    s->pending = 0;
    s->pendingOut = s->pendingBuf;
    if (s->rawFlag < 0)
        s->rawFlag = 0;
    s->status = s->rawFlag ? kStatusBusy : kStatusInit;
    s->lastFlush = QZR_NO_FLUSH;
    QZRzipInitTree(strm, s);
    s->strStart = 0;
    s->blockStart = 0;
    s->lookahead = 0;
    s->matchLength = 2;
    s->matchStart = 0;
    emptySearchTable(s);
    forgetLinks(s);
    return QZR_OK;
}

int QZRzip(QZRStream* strm, int flush)
{
    DeflateState* s = stateOf(strm);
    if (!s || flush < 0 || flush > QZR_FINISH)
        return QZR_STREAM_ERROR;
    if (!strm->next_out || (!strm->next_in && strm->avail_in != 0)
        || (s->status == kStatusFinish && flush != QZR_FINISH))
        return QZR_STREAM_ERROR;
    if (strm->avail_out == 0)
        return QZR_BUF_ERROR;

    const int oldFlush = s->lastFlush;
    s->lastFlush = flush;

    if (s->status == kStatusInit) {
        unsigned header = (8 + ((static_cast<unsigned>(s->wBits) - 8) << 4)) << 8;
        header |= static_cast<unsigned>(levelBits(s->level)) << 6;
        if (s->strStart != 0)
            header |= 0x20; // a preset dictionary follows
        header += 31 - (header % 31);
        s->status = kStatusBusy;
        putShortMSB(s, header);
        if (s->strStart != 0) {
            putShortMSB(s, strm->adler >> 16);
            putShortMSB(s, strm->adler & 0xFFFF);
        }
        strm->adler = 1;
    }

    if (s->pending != 0) {
        QZRzipFlushBuffer(strm);
        if (strm->avail_out == 0) {
            // Remember that the output filled, so a repeated flush is not taken for
            // a call without progress.
            s->lastFlush = -1;
            return QZR_OK;
        }
    } else if (strm->avail_in == 0 && flush <= oldFlush && flush != QZR_FINISH) {
        return QZR_BUF_ERROR;
    }

    if (s->status == kStatusFinish && strm->avail_in != 0)
        return QZR_BUF_ERROR;

    if (strm->avail_in != 0 || s->lookahead != 0 || (flush != QZR_NO_FLUSH && s->status != kStatusFinish)) {
        const BlockState bstate = s->compress(s, flush);
        if (bstate == kFinishStarted || bstate == kFinishDone)
            s->status = kStatusFinish;
        if (bstate == kNeedMore || bstate == kFinishStarted) {
            if (strm->avail_out == 0)
                s->lastFlush = -1;
            return QZR_OK;
        }
        if (bstate == kBlockDone) {
            if (flush == QZR_PARTIAL_FLUSH) {
                QZRzipAlignBlockTree(strm, s);
            } else {
                // Sync and full flush: an empty stored block puts the output on a byte
                // boundary. The search structure is kept in both cases.
                QZRzipStoreBlockTree(strm, s, nullptr, 0, false);
            }
            QZRzipFlushBuffer(strm);
            if (strm->avail_out == 0) {
                s->lastFlush = -1;
                return QZR_OK;
            }
        }
    }

    if (flush != QZR_FINISH)
        return QZR_OK;
    if (s->rawFlag)
        return QZR_STREAM_END;

    putShortMSB(s, strm->adler >> 16);
    putShortMSB(s, strm->adler & 0xFFFF);
    QZRzipFlushBuffer(strm);
    s->rawFlag = -1; // the trailer is written once
    return s->pending != 0 ? QZR_OK : QZR_STREAM_END;
}

int QZRzipEnd(QZRStream* strm)
{
    DeflateState* s = stateOf(strm);
    if (!s || !strm->zfree)
        return QZR_STREAM_ERROR;
    const int status = s->status;
    if (status != kStatusInit && status != kStatusBusy && status != kStatusFinish)
        return QZR_STREAM_ERROR;
    releaseState(strm, s);
    strm->state = nullptr;
    return status == kStatusBusy ? QZR_DATA_ERROR : QZR_OK;
}

int QZRzipParams(QZRStream* strm, int level, int strategy)
{
    DeflateState* s = stateOf(strm);
    if (!s || strategy < 0 || strategy > 2 || level < -1 || level > 9)
        return QZR_STREAM_ERROR;
    if (level == -1)
        level = 1;
    else if (level > 3)
        level = 3;
    int err = QZR_OK;
    if (compressorFor(level) != s->compress && strm->total_in != 0)
        err = QZRzip(strm, QZR_PARTIAL_FLUSH);
    // What one level compressed is not in the other's structure (a preset dictionary is in both).
    if (compressorFor(level) == QZRzip_lazy && s->compress != QZRzip_lazy) {
        if (strm->total_in != 0)
            forgetLinks(s);
        s->matchLength = kMinMatch - 1;
    } else if (compressorFor(level) != QZRzip_lazy && s->compress == QZRzip_lazy && strm->total_in != 0) {
        emptySearchTable(s);
    }
    s->level = level;
    s->compress = compressorFor(level);
    s->strategy = strategy;
    return err;
}

int QZRzipSetDictionary(QZRStream* strm, const std::uint8_t* bytes, unsigned length)
{
    DeflateState* s = stateOf(strm);
    if (!s || !bytes || s->rawFlag != 0 || s->status != kStatusInit)
        return QZR_STREAM_ERROR;
    strm->adler = adler32(strm->adler, bytes, length);
    if (length < kMinMatch)
        return QZR_OK;
    const unsigned maxDist = s->wSize - kMinLookahead;
    if (length > maxDist) {
        bytes += length - maxDist;
        length = maxDist;
    }
    std::memcpy(s->window, bytes, length);
    s->strStart = length;
    s->blockStart = static_cast<long>(length);
    for (unsigned n = 0; n <= length - kMinMatch; ++n) {
        QZRzipTreeSearch(s, n);
        insertHashed(s, n);
    }
    return QZR_OK;
}

int QZRzipCopy(QZRStream* dest, QZRStream* source)
{
    DeflateState* ss = stateOf(source);
    if (!dest || !ss)
        return QZR_STREAM_ERROR;
    *dest = *source;
    auto* ds = static_cast<DeflateState*>(dest->zalloc(dest->opaque, 1, sizeof(DeflateState)));
    if (!ds) {
        dest->state = nullptr;
        return QZR_MEM_ERROR;
    }
    std::memcpy(static_cast<void*>(ds), ss, sizeof(DeflateState));
    dest->state = ds;
    ds->strm = dest;
    ds->window = nullptr;
    ds->pendingBuf = nullptr;
    ds->symDist = nullptr;
    ds->heads = nullptr;
    ds->pools = nullptr;
    ds->nodePos = nullptr;
    ds->memo = nullptr; // made afresh: the memo is only a cache
    ds->prev = nullptr;
    ds->hashHead = nullptr;
    if (!allocBuffers(dest, ds)) {
        releaseState(dest, ds);
        dest->state = nullptr;
        return QZR_MEM_ERROR;
    }
    std::memcpy(ds->window, ss->window, static_cast<std::size_t>(ss->wSize) * 2);
    std::memcpy(ds->pendingBuf, ss->pendingBuf, ss->pendingBufSize);
    std::memcpy(ds->symDist, ss->symDist, static_cast<std::size_t>(ss->litBufSize) * 3);
    // List links are pool indices, so copying heads and pools links dest's own nodes
    // in the same order.
    std::memcpy(ds->heads, ss->heads, kSubTables * kBuckets * sizeof(std::uint16_t));
    std::memcpy(ds->pools, ss->pools, kSubTables * kPoolNodes * sizeof(SearchNode));
    std::memcpy(ds->nodePos, ss->nodePos, kSubTables * kPoolNodes * sizeof(std::uint16_t));
    std::memcpy(ds->prev, ss->prev, ss->wSize * sizeof(std::uint16_t));
    std::memcpy(ds->hashHead, ss->hashHead, (std::size_t(1) << kHashBits) * sizeof(std::uint16_t));
    ds->pendingOut = ds->pendingBuf + (ss->pendingOut - ss->pendingBuf);
    ds->lDesc.dynTree = ds->dynLtree;
    ds->dDesc.dynTree = ds->dynDtree;
    ds->blDesc.dynTree = ds->blTree;
    return QZR_OK;
}

} // namespace ziplib
