// Decoding of Huffman-coded deflate blocks: reading a dynamic block's code-length
// description, building multi-level lookup tables, and turning bits into literals and
// back references. A fast loop handles the common case of plenty of input and output
// space; a step-by-step decoder can stop after any byte of input and resume.
//
// Back references are checked against the history that really exists (the ring plus
// this call's output): one that reaches before the first byte of the stream is a data
// error, not a run of zeros.
#include "ziplib/engine/QZRCommon.h"
#include "ziplib/engine/QZRTables.h"
#include "ziplib/engine/unQZRzipInflateState.h"

#include <array>
#include <cstring>

namespace ziplib::inflate_detail {

namespace {

// Entry i belongs to length symbol 257 + i, so decoders subtract 257 before indexing. With the
// base table below, a match length is base plus extra bits: index 8 (symbol 265) has base 11 and
// one extra bit, giving 11 or 12.
constexpr std::array<std::uint8_t, 29> makeLengthBits()
{
    std::array<std::uint8_t, 29> t{};
    for (int i = 0; i < 29; ++i)
        t[i] = static_cast<std::uint8_t>(tables::lengthExtra(i));
    return t;
}
constexpr std::array<std::uint16_t, 29> makeLengthBase()
{
    std::array<std::uint16_t, 29> t{};
    for (int i = 0; i < 29; ++i)
        t[i] = static_cast<std::uint16_t>(tables::lengthBase(i));
    return t;
}
// Indexed by the distance symbol itself, with no offset. The 30 entries are why both decoders must
// reject symbols 30 and 31 before indexing.
constexpr std::array<std::uint8_t, 30> makeDistanceBits()
{
    std::array<std::uint8_t, 30> t{};
    for (int i = 0; i < 30; ++i)
        t[i] = static_cast<std::uint8_t>(tables::distanceExtra(i));
    return t;
}
constexpr std::array<std::uint16_t, 30> makeDistanceBase()
{
    std::array<std::uint16_t, 30> t{};
    for (int i = 0; i < 30; ++i)
        t[i] = static_cast<std::uint16_t>(tables::distanceBase(i));
    return t;
}
// Entry i keeps the lowest i bits, for example 31 for i = 5. Entry 0 is 0, so symbols without
// extra bits need no branch in the fast loop.
constexpr std::array<std::uint32_t, 17> makeBitMask()
{
    std::array<std::uint32_t, 17> t{};
    for (int i = 0; i <= 16; ++i)
        t[i] = (1u << i) - 1;
    return t;
}

// Lookup table indexed by the next 9 input bits: val is the symbol, len the bits to consume or the
// kEmpty marker.
struct FixedTable512 {
    std::array<std::uint16_t, 512> val{};
    std::array<std::uint8_t, 512> len{};
};
struct FixedTable32 {
    std::array<std::uint16_t, 32> val{};
    std::array<std::uint8_t, 32> len{};
};

// Codes are stored bit-reversed because the first bit of a code arrives in the lowest bit of the
// buffer. A code shorter than 9 bits is repeated for each value of the bits above it: symbol 256,
// seven zero bits, fills slots 0, 128, 256 and 384.
constexpr FixedTable512 makeFixedLiteral()
{
    FixedTable512 t{};
    const auto lens = tables::fixedLiteralLengths();
    const auto codes = tables::reversedCanonicalCodes(lens);
    // Slots that no symbol claims keep this marker, which the decoders turn into a data error.
    for (auto& l : t.len)
        l = kEmpty;
    for (unsigned sym = 0; sym < 286; ++sym) // 286 and 287 stay empty
        for (unsigned k = codes[sym]; k < 512; k += 1u << lens[sym]) {
            t.val[k] = static_cast<std::uint16_t>(sym);
            t.len[k] = lens[sym];
        }
    return t;
}

// Each code here is 5 bits wide, exactly the index width, so one slot per symbol is enough. Symbol
// 1 is 00001, reversed 10000, and lands in slot 16.
constexpr FixedTable32 makeFixedDistance()
{
    FixedTable32 t{};
    for (auto& l : t.len)
        l = kEmpty;
    for (unsigned sym = 0; sym < 30; ++sym) { // 30 and 31 stay empty
        const unsigned r = tables::reverseBits(sym, 5);
        t.val[r] = static_cast<std::uint16_t>(sym);
        t.len[r] = 5;
    }
    return t;
}

constexpr FixedTable512 kFixedLiteral = makeFixedLiteral();
constexpr FixedTable32 kFixedDistance = makeFixedDistance();

} // namespace

const std::array<std::uint8_t, 29> lengthBitsTable = makeLengthBits();
const std::array<std::uint16_t, 29> lengthTable = makeLengthBase();
const std::array<std::uint8_t, 30> distanceBitsTable = makeDistanceBits();
const std::array<std::uint16_t, 30> distanceTable = makeDistanceBase();
const std::array<std::uint32_t, 17> bitMask = makeBitMask();

// These four names are references to the members of the two constant tables above, not copies, so
// they show the same data the decoder uses.
const std::array<std::uint16_t, 512>& __unQZRzipStaticHuffmanLiteralCodeTable = kFixedLiteral.val;
const std::array<std::uint8_t, 512>& __unQZRzipStaticHuffmanLiteralLengthTable = kFixedLiteral.len;
const std::array<std::uint16_t, 32>& __unQZRzipStaticHuffmanDistanceCodeTable = kFixedDistance.val;
const std::array<std::uint8_t, 32>& __unQZRzipStaticHuffmanDistanceLengthTable = kFixedDistance.len;

namespace {

// The kind decides which irregular code sets huffmanTableMake accepts: no codes at all passes for
// kDistances, and a lone one-bit code for kLiterals and kDistances.
enum TableKind { kCodeLengths, kLiterals, kDistances };

// Makes sure the dynamic storage holds `needed` entries, growing it by steps of 512
// with new entries empty and the old contents kept.
bool allocBuffer(QZRStream* strm, InflateState* s, unsigned needed)
{
    if (needed <= s->dynCapacity)
        return true;
    // Rounds up to a multiple of 512: 512 stays 512, while 513 becomes 1024.
    const unsigned capacity = (needed + 511) / 512 * 512;
    // Both new arrays are obtained before the old ones are released, so a failed allocation leaves
    // the state with its old storage and capacity intact.
    auto* val = static_cast<std::uint16_t*>(strm->zalloc(strm->opaque, capacity, sizeof(std::uint16_t)));
    auto* len = static_cast<std::uint8_t*>(strm->zalloc(strm->opaque, capacity, 1));
    if (!val || !len) {
        if (val)
            strm->zfree(strm->opaque, val);
        if (len)
            strm->zfree(strm->opaque, len);
        return false;
    }
    // The marker goes over the whole new array first; the copy below then puts the old entries
    // back over the front part.
    std::memset(len, kEmpty, capacity);
    if (s->dynCapacity) {
        std::memcpy(val, s->dynVal, s->dynCapacity * sizeof(std::uint16_t));
        std::memcpy(len, s->dynLen, s->dynCapacity);
        strm->zfree(strm->opaque, s->dynVal);
        strm->zfree(strm->opaque, s->dynLen);
    }
    // From here on, pointers taken earlier into dynVal or dynLen are stale. Code that may grow the
    // storage has to fetch them again through TableTarget.
    s->dynVal = val;
    s->dynLen = len;
    s->dynCapacity = capacity;
    return true;
}

// Where a table is built: the code-length table's own arrays, or the dynamic storage
// from an offset (re-read after every growth, since growing moves it).
struct TableTarget {
    QZRStream* strm;
    InflateState* s;
    std::uint16_t* fixedVal; // code-length table, else null
    std::uint8_t* fixedLen;
    unsigned fixedCapacity;
    // First entry of this table within the dynamic storage. Link values and the `used` count are
    // relative to it, so they stay valid when the storage moves.
    unsigned base;

    // Takes a count measured from the start of this table, not from the start of the storage. The
    // fixed arrays cannot grow, so there it is only a capacity check.
    bool ensure(unsigned entries)
    {
        if (fixedVal)
            return entries <= fixedCapacity;
        return allocBuffer(strm, s, base + entries);
    }
    // Computed afresh on each call; a result must not be kept across ensure().
    std::uint16_t* val() { return fixedVal ? fixedVal : s->dynVal + base; }
    std::uint8_t* len() { return fixedLen ? fixedLen : s->dynLen + base; }
};

// Needed even when ensure() did not grow anything, because the dynamic storage is reused from
// block to block and still holds entries of the previous tables.
void fillEmpty(TableTarget& t, unsigned from, unsigned count)
{
    std::memset(t.val() + from, 0, count * sizeof(std::uint16_t));
    std::memset(t.len() + from, kEmpty, count);
}

// Builds one table from code lengths. Answers kProgress, kDataError or kMemoryError;
// reports the shape in `out` (pointers are set by the caller) and the entries used.
int huffmanTableMake(TableTarget& t, const std::uint8_t* lens, unsigned n, unsigned width, unsigned reach,
                     TableKind kind, DecodeTable& out, unsigned& used)
{
    unsigned count[16] = {};
    for (unsigned i = 0; i < n; ++i)
        count[lens[i]]++;
    // Length 0 marks an unused symbol and must not take part in the code space sums or in the
    // first-code calculation.
    count[0] = 0;
    unsigned maxLen = 15;
    while (maxLen > 0 && count[maxLen] == 0)
        --maxLen;

    if (maxLen == 0) {
        // RFC 1951 3.2.7: a block of literals only may describe no distance codes at
        // all; the table is then one empty entry, and a distance needed is an error.
        if (kind != kDistances)
            return kDataError;
        if (!t.ensure(1))
            return kMemoryError;
        fillEmpty(t, 0, 1);
        // Zero widths make each index mask 0, so lookup always lands on the one empty entry and
        // decodeSlow reports an error without asking for input.
        out.width1 = out.reach2 = out.reach3 = 0;
        used = 1;
        return kProgress;
    }

    // `left` is the number of unassigned codes at the current length. Lengths 1, 2, 2 give 2-1 =
    // 1, then 2-2 = 0, a complete set; three codes of length 1 give 2-3 = -1, which is too many.
    int left = 1;
    for (unsigned len = 1; len <= 15; ++len) {
        left <<= 1;
        left -= static_cast<int>(count[len]);
        if (left < 0)
            return kDataError; // over-subscribed
    }
    // An incomplete set is only the single one-bit code of a literal/length or
    // distance table.
    if (left > 0 && (kind == kCodeLengths || maxLen != 1))
        return kDataError;

    // The levels shrink to the longest code present. For literals (9, 12), a longest code of 4
    // gives 16 entries and no further level, 10 gives a second level of one bit, and 15 gives
    // levels of 9, 3 and 3 bits.
    const unsigned w1 = maxLen < width ? maxLen : width;
    const unsigned r2 = maxLen < reach ? maxLen : reach;
    const unsigned r3 = maxLen;
    const unsigned size1 = 1u << w1;
    if (!t.ensure(size1))
        return kMemoryError;
    fillEmpty(t, 0, size1);
    used = size1;

    unsigned next[16];
    unsigned code = 0;
    count[0] = 0;
    // Gives the first code for each length, as canonical numbering requires. With one code of
    // length 1, one of length 2 and two of length 3, next becomes 0 for length 1, 2 (binary 10)
    // for length 2 and 6 (binary 110) for length 3.
    for (unsigned len = 1; len <= 15; ++len) {
        code = (code + count[len - 1]) << 1;
        next[len] = code;
    }

    // Symbols must be visited in rising order, since equal lengths receive consecutive codes in
    // symbol order.
    for (unsigned sym = 0; sym < n; ++sym) {
        const unsigned len = lens[sym];
        if (len == 0)
            continue;
        const unsigned r = pQZRCommonReverseBitsFn[len](next[len]++);
        if (len <= w1) {
            std::uint16_t* v = t.val();
            std::uint8_t* l = t.len();
            // Fills each slot whose low len bits equal the code. For len 3 and r = 3 the slots are
            // 3, 11, 19 and so on, 64 of them in a table of 512.
            for (unsigned k = r; k < size1; k += 1u << len) {
                v[k] = static_cast<std::uint16_t>(sym);
                l[k] = static_cast<std::uint8_t>(len);
            }
            continue;
        }
        // Second level.
        const unsigned p = r & (size1 - 1);
        const unsigned w2 = r2 - w1;
        // The first long code with this prefix creates the sub-table and later ones share it. No
        // short code can occupy the slot, because the length check above has ruled out overlapping
        // codes.
        if (t.len()[p] != kLink) {
            if (!t.ensure(used + (1u << w2)))
                return kMemoryError;
            fillEmpty(t, used, 1u << w2);
            // A link keeps the sub-table's offset in val and the kLink marker in len. It is
            // written only after ensure(), through freshly read pointers, because the arrays may
            // just have moved.
            t.val()[p] = static_cast<std::uint16_t>(used);
            t.len()[p] = kLink;
            used += 1u << w2;
        }
        const unsigned off2 = t.val()[p];
        const unsigned r2bits = r >> w1;
        if (len <= r2) {
            std::uint16_t* v = t.val();
            std::uint8_t* l = t.len();
            // The w1 bits used by the first level are already shifted out, so the repeat step is
            // counted in the remaining len - w1 bits.
            for (unsigned k = r2bits; k < (1u << w2); k += 1u << (len - w1)) {
                v[off2 + k] = static_cast<std::uint16_t>(sym);
                // The full code length is stored, not just the bits of this level, so a decoder
                // follows the links first and then consumes the whole code in one shift.
                l[off2 + k] = static_cast<std::uint8_t>(len);
            }
            continue;
        }
        // Third level.
        const unsigned q = r2bits & ((1u << w2) - 1);
        // Reached only when len exceeds r2, so r3 is larger than r2 and the third level has at
        // least one bit.
        const unsigned w3 = r3 - r2;
        if (t.len()[off2 + q] != kLink) {
            if (!t.ensure(used + (1u << w3)))
                return kMemoryError;
            fillEmpty(t, used, 1u << w3);
            t.val()[off2 + q] = static_cast<std::uint16_t>(used);
            t.len()[off2 + q] = kLink;
            used += 1u << w3;
        }
        const unsigned off3 = t.val()[off2 + q];
        std::uint16_t* v = t.val();
        std::uint8_t* l = t.len();
        // The same repetition as above, with r2 bits already resolved. A code of the maximum
        // length has a step equal to the table size and fills a single slot.
        for (unsigned k = r >> r2; k < (1u << w3); k += 1u << (len - r2)) {
            v[off3 + k] = static_cast<std::uint16_t>(sym);
            l[off3 + k] = static_cast<std::uint8_t>(len);
        }
    }
    out.width1 = w1;
    out.reach2 = r2;
    out.reach3 = r3;
    return kProgress;
}

// The entry for the low bits of `bits`, following links.
inline unsigned lookup(const DecodeTable& t, std::uint64_t bits)
{
    unsigned idx = static_cast<unsigned>(bits) & ((1u << t.width1) - 1);
    if (t.len[idx] == kLink) {
        idx = t.val[idx] + (static_cast<unsigned>(bits >> t.width1) & ((1u << (t.reach2 - t.width1)) - 1));
        if (t.len[idx] == kLink)
            idx = t.val[idx] + (static_cast<unsigned>(bits >> t.reach2) & ((1u << (t.reach3 - t.reach2)) - 1));
    }
    return idx;
}

// Negative, so that these answers cannot be confused with a symbol, which starts at 0.
enum { kSlowNeedInput = -1, kSlowError = -2 };

// Decodes one symbol, pulling input a byte at a time; a code whose bits are all present
// is decoded even when fewer bits are held than the longest code.
int decodeSlow(QZRStream* strm, InflateState* s, const DecodeTable& t)
{
    for (;;) {
        const unsigned idx = lookup(t, s->bitBuf);
        const unsigned len = t.len[idx];
        // The index may include positions above bitCount that hold no input yet. An entry is
        // trusted only if its whole code lies within the bits held; otherwise another byte is
        // pulled and the lookup repeated.
        if (len != kEmpty && len <= s->bitCount) {
            s->bitBuf >>= len;
            s->bitCount -= len;
            return t.val[idx];
        }
        // With as many bits as the longest code and still no entry, more input cannot help. Below
        // that an empty entry may merely come from the missing bits.
        if (s->bitCount >= t.reach3)
            return kSlowError;
        if (!pullByte(strm, s))
            return kSlowNeedInput;
    }
}

// memcpy permits an unaligned address. The refill depends on the first byte ending up in the
// lowest eight bits, as on a little-endian machine.
inline std::uint64_t load64(const std::uint8_t* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// The byte `back` positions before the start of this call's output, from the ring.
inline std::uint8_t ringByte(const InflateState* s, unsigned back)
{
    return s->ring[(s->ringWrite + s->ringSize - back) & (s->ringSize - 1)];
}

// Copies a match whose source starts before this call's output: first from the ring,
// then from the output.
std::uint8_t* copyFromRing(InflateState* s, std::uint8_t* out, unsigned dist, unsigned length)
{
    // With dist 10, 4 bytes produced and length 9, six bytes come from the ring and the other
    // three from outMark onward. The ring is not written while a block is decoded, so these
    // positions hold still during the copy.
    const unsigned produced = static_cast<unsigned>(out - s->outMark);
    unsigned back = dist - produced; // bytes before outMark
    while (length && back) {
        *out++ = ringByte(s, back--);
        --length;
    }
    const std::uint8_t* from = out - dist;
    // Byte by byte on purpose: the source may run into bytes this same match has just written.
    while (length--)
        *out++ = *from++;
    return out;
}

// The fast loop needs 8 readable input bytes for a word load and room for the longest
// match plus the overshoot of an 8-byte copy.
constexpr std::size_t kFastIn = 8;
// One round writes at most two literals or one match of 258 bytes, so a single check at the loop
// head covers everything written inside it.
constexpr std::size_t kFastOut = 258 + 8;

enum FastResult { kFastContinue, kFastBlockEnd, kFastError };

// Works on local copies of the stream position, bit buffer and table shapes, and writes the
// position and bits back on every way out, errors included. The caller must have set the tables
// and outMark. kFastContinue only means that input or output space became too small for another
// round.
FastResult fastLoop(QZRStream* strm, InflateState* s)
{
    const std::uint8_t* in = strm->next_in;
    const std::uint8_t* const inEnd = in + strm->avail_in;
    std::uint8_t* out = strm->next_out;
    std::uint8_t* const outEnd = out + strm->avail_out;
    const std::uint8_t* const outMark = s->outMark;
    const unsigned ringHave = s->ringHave;
    std::uint64_t bb = s->bitBuf;
    unsigned bc = s->bitCount;
    const DecodeTable lt = s->lit;
    const DecodeTable dt = s->dist;
    const unsigned lmask1 = (1u << lt.width1) - 1;
    const unsigned lmask2 = (1u << (lt.reach2 - lt.width1)) - 1;
    const unsigned lmask3 = (1u << (lt.reach3 - lt.reach2)) - 1;
    const unsigned dmask1 = (1u << dt.width1) - 1;
    const unsigned dmask2 = (1u << (dt.reach2 - dt.width1)) - 1;
    const unsigned dmask3 = (1u << (dt.reach3 - dt.reach2)) - 1;
    FastResult result = kFastContinue;

    while (static_cast<std::size_t>(inEnd - in) >= kFastIn && static_cast<std::size_t>(outEnd - out) >= kFastOut) {
        // Refill to at least 56 bits: enough for a length code, its extra bits, a
        // distance code and its extra bits (at most 48). Bits above bc are the next
        // input bits, so ORing them in again changes nothing.
        bb |= load64(in) << bc;
        in += (63 - bc) >> 3;
        // Equals adding eight for each byte just skipped: with bc = 10, in advances by 6 and 10 +
        // 48 = 58, which is also 10 | 56.
        bc |= 56;

        unsigned idx = static_cast<unsigned>(bb) & lmask1;
        unsigned len = lt.len[idx];
        if (len == kLink) {
            idx = lt.val[idx] + (static_cast<unsigned>(bb >> lt.width1) & lmask2);
            len = lt.len[idx];
            if (len == kLink) {
                idx = lt.val[idx] + (static_cast<unsigned>(bb >> lt.reach2) & lmask3);
                len = lt.len[idx];
            }
        }
        if (len == kEmpty) {
            result = kFastError;
            break;
        }
        unsigned sym = lt.val[idx];
        bb >>= len;
        bc -= len;
        if (sym < 256) {
            *out++ = static_cast<std::uint8_t>(sym);
            // A second literal often follows; 41 bits are still held.
            idx = static_cast<unsigned>(bb) & lmask1;
            len = lt.len[idx];
            // A second symbol is taken only if it is a literal found in the first level. Otherwise
            // nothing has been consumed, and the next round decodes the same bits again after a
            // refill.
            if (len != kLink && len != kEmpty) {
                sym = lt.val[idx];
                if (sym < 256) {
                    bb >>= len;
                    bc -= len;
                    *out++ = static_cast<std::uint8_t>(sym);
                }
            }
            continue;
        }
        if (sym == 256) {
            result = kFastBlockEnd;
            break;
        }
        sym -= 257;
        // A dynamic block can assign codes to 286 and 287, as hlit goes up to 288, but they have
        // no entry in the length tables.
        if (sym >= 29) {
            result = kFastError;
            break;
        }
        unsigned e = lengthBitsTable[sym];
        const unsigned length = lengthTable[sym] + (static_cast<unsigned>(bb) & bitMask[e]);
        bb >>= e;
        bc -= e;

        idx = static_cast<unsigned>(bb) & dmask1;
        len = dt.len[idx];
        if (len == kLink) {
            idx = dt.val[idx] + (static_cast<unsigned>(bb >> dt.width1) & dmask2);
            len = dt.len[idx];
            if (len == kLink) {
                idx = dt.val[idx] + (static_cast<unsigned>(bb >> dt.reach2) & dmask3);
                len = dt.len[idx];
            }
        }
        if (len == kEmpty) {
            result = kFastError;
            break;
        }
        const unsigned dsym = dt.val[idx];
        bb >>= len;
        bc -= len;
        // hdist goes up to 32, so symbols 30 and 31 can be given codes although no distance
        // belongs to them.
        if (dsym >= 30) {
            result = kFastError;
            break;
        }
        e = distanceBitsTable[dsym];
        const unsigned dist = distanceTable[dsym] + (static_cast<unsigned>(bb) & bitMask[e]);
        bb >>= e;
        bc -= e;

        const unsigned produced = static_cast<unsigned>(out - outMark);
        if (dist > produced) {
            // The outer test guarantees that this subtraction does not wrap. With 4 bytes
            // produced, a distance of 10 needs at least 6 bytes in the ring.
            if (dist - produced > ringHave) {
                result = kFastError; // reaches before the first byte
                break;
            }
            out = copyFromRing(s, out, dist, length);
            continue;
        }
        std::uint8_t* dst = out;
        const std::uint8_t* src = out - dist;
        // out moves to the end of the match first and serves as the limit for the copies below.
        out += length;
        // At a distance of 8 or more, source and target of one 8-byte chunk cannot overlap. The
        // last chunk may write up to 7 bytes past the match; kFastOut leaves room for them, and
        // later output overwrites them.
        if (dist >= 8) {
            do {
                std::memcpy(dst, src, 8);
                dst += 8;
                src += 8;
            } while (dst < out);
        } else if (dist == 1) {
            // Distance 1 repeats the previous byte, so the match is a plain fill.
            std::memset(dst, *src, length);
        } else {
            // For distances 2 to 7 the source overlaps the target, and single steps repeat the
            // short pattern as deflate requires: distance 3 after "abc" yields "abcabc".
            while (dst < out)
                *dst++ = *src++;
        }
    }

    // Give back the whole bytes not used, as far as they came from this call's input.
    unsigned back = bc >> 3;
    // Counted from the start of the whole call, not of this loop. Bytes held over from an earlier
    // call are no longer in this input buffer, so next_in must not move back over them; they stay
    // in the bit buffer.
    const unsigned consumed = static_cast<unsigned>(in - s->inStart);
    if (back > consumed)
        back = consumed;
    in -= back;
    bc -= back * 8;
    // Drops the copies of bytes that now count as unread. The test for 64 is there because
    // shifting a 64-bit value by 64 is undefined.
    bb &= bc >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << bc) - 1;

    // Must come before next_in is changed, since the old pointer is the reference. Should in lie
    // before it, the unsigned arithmetic wraps and avail_in rises by the right amount.
    strm->avail_in -= static_cast<std::size_t>(in - strm->next_in);
    strm->next_in = in;
    strm->avail_out -= static_cast<std::size_t>(out - strm->next_out);
    strm->next_out = out;
    s->bitBuf = bb;
    s->bitCount = bc;
    return result;
}

// The trailer starts on a byte boundary, so leftover bits are dropped after the last block only.
// Between blocks the next header follows at the very next bit.
void endOfBlock(InflateState* s)
{
    s->subState = 0;
    if (s->last) {
        dropToByte(s);
        s->mode = kModeTrailer;
    } else {
        s->mode = kModeBlockHeader;
    }
}

} // namespace

void unQZRzipStaticHuffmanBlockInit(InflateState* s)
{
    // Equal widths mean a single level, so no links occur. These pointers refer to constants;
    // releaseTables frees the dynamic arrays alone and never touches them.
    s->lit = {kFixedLiteral.val.data(), kFixedLiteral.len.data(), 9, 9, 9};
    s->dist = {kFixedDistance.val.data(), kFixedDistance.len.data(), 5, 5, 5};
    s->subState = 0;
    s->mode = kModeHuffman;
}

// Each step leaves its progress in the state (dynStep, have, clSymbol), so after kInputEmpty the
// next call continues at the same place. kProgress is returned once both tables are ready and the
// mode has switched to kModeHuffman.
int unQZRzipDynamicHuffmanBlockInit(QZRStream* strm, InflateState* s)
{
    for (;;) {
        switch (s->dynStep) {
        case 0:
            std::memset(s->clVal, 0, sizeof s->clVal);
            std::memset(s->clLen, kEmpty, sizeof s->clLen);
            s->dynStep = 1;
            [[fallthrough]];
        case 1:
            // All three counts (5 + 5 + 4 bits) are requested together, so a pause here cannot
            // leave some of them read and others not.
            if (!needBits(strm, s, 14))
                return kInputEmpty;
            s->hlit = takeBits(s, 5) + 257;
            s->hdist = takeBits(s, 5) + 1;
            s->hclen = takeBits(s, 4) + 4;
            s->have = 0;
            s->dynStep = 2;
            [[fallthrough]];
        case 2: {
            while (s->have < s->hclen) {
                if (!needBits(strm, s, 3))
                    return kInputEmpty;
                // The lengths arrive in the fixed permuted order, so the slot comes from the order
                // table and not from the running index.
                s->clLens[QZRCommonBitLengthOrder[s->have++]] = static_cast<std::uint8_t>(takeBits(s, 3));
            }
            // Lengths left out of the description mean unused symbols. They must be cleared,
            // because clLens may still hold values from an earlier block.
            while (s->have < 19)
                s->clLens[QZRCommonBitLengthOrder[s->have++]] = 0;
            // Lengths were read as 3-bit numbers and are at most 7, so a single level of 128
            // entries is enough and the fixed arrays need never grow.
            TableTarget t{strm, s, s->clVal, s->clLen, 128, 0};
            unsigned used = 0;
            s->cl = {s->clVal, s->clLen, 0, 0, 0};
            const int r = huffmanTableMake(t, s->clLens, 19, 7, 7, kCodeLengths, s->cl, used);
            if (r != kProgress)
                return r;
            // From here on, have counts entries in lens instead of clLens.
            s->have = 0;
            s->clSymbol = -1;
            s->dynStep = 3;
            [[fallthrough]];
        }
        case 3: {
            // Literal and distance lengths form one sequence, so a repeat may start in the first
            // part and run into the second.
            const unsigned total = s->hlit + s->hdist;
            while (s->have < total) {
                // A value of 0 or more is a repeat symbol whose code bits were consumed before the
                // input ran out. Decoding again would lose it, so only its extra bits are still
                // awaited.
                if (s->clSymbol < 0) {
                    const int sym = decodeSlow(strm, s, s->cl);
                    if (sym == kSlowNeedInput)
                        return kInputEmpty;
                    if (sym == kSlowError)
                        return kDataError;
                    if (sym < 16) {
                        s->lens[s->have++] = static_cast<std::uint8_t>(sym);
                        continue;
                    }
                    if (sym == 16 && s->have == 0)
                        return kDataError; // nothing to repeat
                    s->clSymbol = sym;
                }
                const QZRCommonCodeRecord rec = QZRCommonBitLengthTable[s->clSymbol];
                if (!needBits(strm, s, rec.extraBits))
                    return kInputEmpty;
                const unsigned repeat = rec.base + takeBits(s, rec.extraBits);
                const std::uint8_t value = s->clSymbol == 16 ? s->lens[s->have - 1] : 0;
                // Checked before the write, which keeps the fill inside the announced lengths.
                // With total 258 and have 250, a repeat of 11 would reach 261 and is refused.
                if (s->have + repeat > total)
                    return kDataError;
                std::memset(s->lens + s->have, value, repeat);
                s->have += repeat;
                s->clSymbol = -1;
            }
            s->dynStep = 4;
            [[fallthrough]];
        }
        case 4: {
            TableTarget lt{strm, s, nullptr, nullptr, 0, 0};
            unsigned litUsed = 0;
            // Only the shape is taken from this local table; the pointers are filled in after both
            // tables exist.
            DecodeTable lit{};
            int r = huffmanTableMake(lt, s->lens, s->hlit, 9, 12, kLiterals, lit, litUsed);
            if (r != kProgress)
                return r;
            // The distance table starts right behind the entries the literal table used, in the
            // same storage.
            TableTarget dtg{strm, s, nullptr, nullptr, 0, litUsed};
            unsigned distUsed = 0;
            DecodeTable dist{};
            r = huffmanTableMake(dtg, s->lens + s->hlit, s->hdist, 7, 12, kDistances, dist, distUsed);
            if (r != kProgress)
                return r;
            // The storage may have moved while the distance table grew it.
            s->lit = {s->dynVal, s->dynLen, lit.width1, lit.reach2, lit.reach3};
            s->dist = {s->dynVal + litUsed, s->dynLen + litUsed, dist.width1, dist.reach2, dist.reach3};
            s->dynStep = 0;
            s->subState = 0;
            s->mode = kModeHuffman;
            return kProgress;
        }
        default:
            return kDataError;
        }
    }
}

// subState 1 decodes a symbol, 3 writes a held-back literal, 4 to 6 gather the length extra bits,
// the distance symbol and its extra bits, and 7 copies the match. Each state is stored before
// anything that can pause, so kInputEmpty and kOutputFull resume where they stopped. kProgress
// means the block has ended.
int unQZRzipHuffmanBlock(QZRStream* strm, InflateState* s)
{
    for (;;) {
        switch (s->subState) {
        case 0:
            s->pendingLength = 0;
            s->pendingDistance = 0;
            s->subState = 1;
            [[fallthrough]];
        case 1: {
            // When the fast loop runs short of room, decoding goes on below for one symbol, and
            // the next pass tries the fast loop again.
            if (strm->avail_in >= kFastIn && strm->avail_out >= kFastOut) {
                const FastResult r = fastLoop(strm, s);
                if (r == kFastError)
                    return kDataError;
                if (r == kFastBlockEnd) {
                    endOfBlock(s);
                    return kProgress;
                }
            }
            const int sym = decodeSlow(strm, s, s->lit);
            if (sym == kSlowNeedInput)
                return kInputEmpty;
            if (sym == kSlowError)
                return kDataError;
            if (sym < 256) {
                if (strm->avail_out == 0) {
                    // The code's bits are already consumed, so the literal has to be kept for
                    // state 3 to write once there is space.
                    s->symbol = static_cast<unsigned>(sym);
                    s->subState = 3;
                    return kOutputFull;
                }
                *strm->next_out++ = static_cast<std::uint8_t>(sym);
                strm->avail_out--;
                continue;
            }
            if (sym == 256) {
                endOfBlock(s);
                return kProgress;
            }
            if (sym >= 286)
                return kDataError;
            // symbol holds a table index from here: first for the length tables, and after state 5
            // for the distance tables.
            s->symbol = static_cast<unsigned>(sym - 257);
            s->subState = 4;
            continue;
        }
        case 3:
            if (strm->avail_out == 0)
                return kOutputFull;
            *strm->next_out++ = static_cast<std::uint8_t>(s->symbol);
            strm->avail_out--;
            s->subState = 1;
            continue;
        case 4: {
            const unsigned e = lengthBitsTable[s->symbol];
            if (!needBits(strm, s, e))
                return kInputEmpty;
            s->pendingLength = lengthTable[s->symbol] + takeBits(s, e);
            s->subState = 5;
            [[fallthrough]];
        }
        case 5: {
            const int sym = decodeSlow(strm, s, s->dist);
            if (sym == kSlowNeedInput)
                return kInputEmpty;
            if (sym == kSlowError || sym >= 30)
                return kDataError;
            s->symbol = static_cast<unsigned>(sym);
            s->subState = 6;
            [[fallthrough]];
        }
        case 6: {
            const unsigned e = distanceBitsTable[s->symbol];
            if (!needBits(strm, s, e))
                return kInputEmpty;
            s->pendingDistance = distanceTable[s->symbol] + takeBits(s, e);
            // Checked once, before any byte of the match is written. State 7 relies on it and may
            // then be entered several times for the same match.
            const unsigned produced = static_cast<unsigned>(strm->next_out - s->outMark);
            if (s->pendingDistance > produced && s->pendingDistance - produced > s->ringHave)
                return kDataError; // reaches before the first byte
            s->subState = 7;
            [[fallthrough]];
        }
        case 7: {
            unsigned n = s->pendingLength;
            if (n > strm->avail_out)
                n = static_cast<unsigned>(strm->avail_out);
            std::uint8_t* out = strm->next_out;
            // Recomputed on each entry. If the match was cut short, commitOutput has since put the
            // earlier bytes into the ring and moved outMark, so the same distance is now split
            // differently between ring and output.
            const unsigned produced = static_cast<unsigned>(out - s->outMark);
            if (s->pendingDistance > produced) {
                out = copyFromRing(s, out, s->pendingDistance, n);
            } else {
                const std::uint8_t* from = out - s->pendingDistance;
                // Runs forward one byte at a time, since a distance smaller than n reads bytes
                // written by this very loop.
                for (unsigned i = 0; i < n; ++i)
                    out[i] = from[i];
                out += n;
            }
            strm->next_out = out;
            strm->avail_out -= n;
            s->pendingLength -= n;
            // n was limited only by the output space, so a remainder means the output is full.
            if (s->pendingLength != 0)
                return kOutputFull;
            s->subState = 1;
            continue;
        }
        default:
            return kDataError;
        }
    }
}

// Clearing the pointers and the capacity makes a repeated call harmless and lets allocBuffer start
// again from nothing.
void releaseTables(QZRStream* strm, InflateState* s)
{
    if (s->dynVal)
        strm->zfree(strm->opaque, s->dynVal);
    if (s->dynLen)
        strm->zfree(strm->opaque, s->dynLen);
    s->dynVal = nullptr;
    s->dynLen = nullptr;
    s->dynCapacity = 0;
}

} // namespace ziplib::inflate_detail
