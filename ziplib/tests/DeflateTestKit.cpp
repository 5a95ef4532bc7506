/*
 * Builds, decodes and compares deflate streams for the tests. A bit writer with canonical code
 * assignment makes hand-built streams, while a tracing decoder turns a raw stream back into its
 * blocks, tokens and output. Thin wrappers run the same data through zlib, libdeflate and the
 * engine, so a test can cross-check one against another. The engine wrappers can cut input and
 * output into pieces of chosen sizes, which exercises resuming between calls. Seeded generators
 * supply the data, so a failing case can be run again with the same bytes.
 */
#include "ziplib/tests/DeflateTestKit.h"

#include "ziplib/engine/QZRCommon.h"
#include "ziplib/engine/QZRzipDeflate.h"
#include "ziplib/engine/unQZRzipInflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace ziptest {

void BitWriter::bits(std::uint32_t value, int count)
{
    // The mask drops bits of value above count, and the 64-bit constant keeps the shift valid for
    // a count of 32. The loop below leaves at most 7 bits pending, so even 32 new ones fit in the
    // 64-bit buffer.
    m_buf |= static_cast<std::uint64_t>(value & ((1ull << count) - 1)) << m_count;
    m_count += count;
    while (m_count >= 8) {
        m_out.push_back(static_cast<std::uint8_t>(m_buf));
        m_buf >>= 8;
        m_count -= 8;
    }
}

// Huffman codes go out highest bit first, but bits() sends the lowest first, so the code is
// reversed beforehand. For example, code 110 of length 3 becomes 011, and bits() then emits 1, 1,
// 0.
void BitWriter::code(std::uint32_t code, int length)
{
    std::uint32_t r = 0;
    for (int i = 0; i < length; ++i)
        r |= ((code >> i) & 1u) << (length - 1 - i);
    bits(r, length);
}

// Pads with zero bits up to the next byte boundary and adds nothing when already on one; with 3
// bits pending it writes 5.
void BitWriter::align()
{
    if (m_count > 0)
        bits(0, 8 - m_count);
}

// Does not align first: with bits pending, the value straddles two output bytes. Call align()
// before writing the contents of a stored block.
void BitWriter::byte(std::uint8_t b)
{
    bits(b, 8);
}

Bytes BitWriter::finish()
{
    align();
    return m_out;
}

// Gives each symbol its code from the code lengths alone: shorter codes come first, and equal
// lengths go in symbol order. Lengths {2, 1, 3, 3} give next[1] = 0, next[2] = 2 and next[3] = 6,
// hence the codes 10, 0, 110 and 111. Lengths must lie in 0 to 15; a symbol of length 0 is unused
// and keeps code 0.
std::vector<std::uint32_t> canonicalCodes(const std::vector<int>& lengths)
{
    int count[16] = {};
    for (int l : lengths)
        ++count[l];
    // Unused symbols must not take up code space; left in, their count would shift the codes of
    // every length.
    count[0] = 0;
    std::uint32_t next[16] = {};
    std::uint32_t code = 0;
    for (int bits = 1; bits < 16; ++bits) {
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    std::vector<std::uint32_t> codes(lengths.size());
    for (std::size_t i = 0; i < lengths.size(); ++i)
        if (lengths[i])
            codes[i] = next[lengths[i]]++;
    return codes;
}

// Leaves the writer just after the code lengths, ready for the block's symbols, which the caller
// writes with codes made from the same lengths. litLengths needs at least 257 entries and
// distLengths at least 1, since the header stores the sizes less those amounts.
void writeDynamicHeader(BitWriter& w, bool last, const std::vector<int>& litLengths, const std::vector<int>& distLengths)
{
    w.bits(last ? 1 : 0, 1);
    w.bits(2, 2);
    w.bits(static_cast<std::uint32_t>(litLengths.size() - 257), 5);
    w.bits(static_cast<std::uint32_t>(distLengths.size() - 1), 5);
    w.bits(19 - 4, 4);
    static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    // The repeat symbols 16 to 18 get length 0, so each code length below is written out singly
    // and no runs are used.
    for (int sym : order)
        w.bits(sym < 16 ? 4 : 0, 3);
    // Sixteen 4-bit codes in symbol order: the code of length value v is v itself.
    for (int l : litLengths)
        w.code(static_cast<std::uint32_t>(l), 4);
    for (int l : distLengths)
        w.code(static_cast<std::uint32_t>(l), 4);
}

namespace {

// A straightforward decoder, independent of the engine under test.
struct Reader {
    const Bytes& in;
    std::size_t pos = 0;
    std::uint32_t buf = 0;
    int count = 0;

    // Loads one byte at a time and hands out its lowest bit first. Running out of input throws,
    // which traceDeflate turns into a trace that is not ok.
    int bit()
    {
        if (count == 0) {
            if (pos >= in.size())
                throw std::runtime_error("out of input");
            buf = in[pos++];
            count = 8;
        }
        const int b = buf & 1;
        buf >>= 1;
        --count;
        return b;
    }
    std::uint32_t bits(int n)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<std::uint32_t>(bit()) << i;
        return v;
    }
    // Drops what is left of the current byte. No more than one byte is ever held, so no whole
    // unread byte is lost.
    void align() { count = 0; }
};

// A code reduced to what canonical decoding needs: how many codes each length has, and the used
// symbols sorted by length, then by value.
struct Huffman {
    std::vector<int> count = std::vector<int>(16);
    std::vector<int> symbols;
};

// offs[l] is where the symbols of length l start in the sorted list. Lengths {2, 1, 3, 3} give
// offsets 0, 1 and 2 for lengths 1 to 3, and the symbols 1, 0, 2, 3. count[0] gathers the unused
// symbols but is not read, as both the offsets and decode() start at length 1.
Huffman build(const std::vector<int>& lengths)
{
    Huffman h;
    for (int l : lengths)
        ++h.count[l];
    std::vector<int> offs(16);
    for (int l = 1; l < 15; ++l)
        offs[l + 1] = offs[l] + h.count[l];
    h.symbols.resize(lengths.size());
    for (std::size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s])
            h.symbols[offs[lengths[s]]++] = static_cast<int>(s);
    return h;
}

// Reads one bit at a time, keeping the first code of the current length in first and the place of
// its symbol in index. With the lengths {2, 1, 3, 3} and the bits 1, 1, 0, lengths 1 and 2 do not
// match; at length 3 code and first are both 6 and index is 2, so the result is symbols[2], which
// is 2. Fifteen bits without a match throw.
int decode(Reader& r, const Huffman& h)
{
    int code = 0, first = 0, index = 0;
    for (int len = 1; len < 16; ++len) {
        code |= r.bit();
        const int count = h.count[len];
        if (code - count < first)
            return h.symbols[index + (code - first)];
        index += count;
        first += count;
        first <<= 1;
        code <<= 1;
    }
    throw std::runtime_error("bad code");
}

// Indexed by length symbol less 257: the length is the base plus the value of that many extra
// bits. Symbol 266 has index 9, so base 13 and one extra bit give 13 or 14. The distance tables
// work the same way, indexed by the distance symbol itself.
const int kLenBase[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const int kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const int kDistBase[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const int kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Decodes symbols up to the end-of-block symbol 256, which leaves no token. A literal is recorded
// with length and distance 0, a match with literal -1.
void codes(Reader& r, TracedBlock& block, Bytes& out, const Huffman& lit, const Huffman& dist)
{
    for (;;) {
        const int sym = decode(r, lit);
        if (sym < 256) {
            out.push_back(static_cast<std::uint8_t>(sym));
            block.tokens.push_back({sym, 0, 0});
            continue;
        }
        if (sym == 256)
            return;
        const int li = sym - 257;
        if (li >= 29)
            throw std::runtime_error("bad length");
        const int len = kLenBase[li] + static_cast<int>(r.bits(kLenExtra[li]));
        const int ds = decode(r, dist);
        if (ds >= 30)
            throw std::runtime_error("bad distance");
        const int d = kDistBase[ds] + static_cast<int>(r.bits(kDistExtra[ds]));
        // out holds the output of the earlier blocks too, so a match may reach back across block
        // boundaries but not before the start of the stream.
        if (static_cast<std::size_t>(d) > out.size())
            throw std::runtime_error("too far");
        // Copied byte by byte because a match may overlap its own output: at distance 1 and length
        // 258 it repeats the last byte 258 times. out grows with each step, so the source moves
        // along with it.
        for (int i = 0; i < len; ++i)
            out.push_back(out[out.size() - d]);
        block.tokens.push_back({-1, len, d});
    }
}

} // namespace

// Expects raw deflate without a zlib header. ok becomes true only after the last block has decoded
// fully; on an error the trace keeps the finished blocks and whatever output was produced,
// including part of the failing block. Bytes after the last block are not looked at.
Trace traceDeflate(const Bytes& raw)
{
    Trace t;
    Reader r{raw};
    try {
        bool last = false;
        while (!last) {
            TracedBlock block;
            last = r.bit() != 0;
            block.last = last;
            block.type = static_cast<int>(r.bits(2));
            if (block.type == 0) {
                r.align();
                const std::uint32_t len = r.bits(16);
                const std::uint32_t nlen = r.bits(16);
                // The length is followed by its complement; a mismatch ends the trace with ok
                // still false.
                if (len != (~nlen & 0xFFFF))
                    return t;
                block.storedLength = len;
                for (std::uint32_t i = 0; i < len; ++i)
                    t.output.push_back(static_cast<std::uint8_t>(r.bits(8)));
            } else if (block.type == 1) {
                std::vector<int> l(288), d(30, 5);
                for (int i = 0; i < 288; ++i)
                    l[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
                codes(r, block, t.output, build(l), build(d));
            } else if (block.type == 2) {
                const int hlit = static_cast<int>(r.bits(5)) + 257;
                const int hdist = static_cast<int>(r.bits(5)) + 1;
                const int hclen = static_cast<int>(r.bits(4)) + 4;
                static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
                std::vector<int> cl(19);
                for (int i = 0; i < hclen; ++i)
                    cl[order[i]] = static_cast<int>(r.bits(3));
                const Huffman clh = build(cl);
                // Literal and distance lengths are read as one list, since a repeat may run across
                // the border between them; they are split afterwards at hlit.
                std::vector<int> lens;
                while (static_cast<int>(lens.size()) < hlit + hdist) {
                    const int sym = decode(r, clh);
                    if (sym < 16) {
                        lens.push_back(sym);
                    } else if (sym == 16) {
                        const int rep = 3 + static_cast<int>(r.bits(2));
                        const int prev = lens.back();
                        lens.insert(lens.end(), rep, prev);
                    } else if (sym == 17) {
                        lens.insert(lens.end(), 3 + r.bits(3), 0);
                    } else {
                        lens.insert(lens.end(), 11 + r.bits(7), 0);
                    }
                }
                std::vector<int> l(lens.begin(), lens.begin() + hlit);
                std::vector<int> d(lens.begin() + hlit, lens.begin() + hlit + hdist);
                codes(r, block, t.output, build(l), build(d));
            } else {
                return t;
            }
            t.blocks.push_back(std::move(block));
        }
        t.ok = true;
    } catch (const std::exception&) {
    }
    return t;
}

// A negative windowBits gives raw deflate, a positive one up to 15 the zlib wrapper. The
// dictionary has to be set before the first deflate call.
Bytes zlibCompress(const Bytes& in, int level, int windowBits, int strategy, const Bytes* dictionary)
{
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, windowBits, 8, strategy) != Z_OK)
        throw std::runtime_error("deflateInit2");
    if (dictionary)
        deflateSetDictionary(&z, dictionary->data(), static_cast<uInt>(dictionary->size()));
    // The buffer is sized from zlib's own bound, so a single call with Z_FINISH must end the
    // stream; any other result throws.
    Bytes out(deflateBound(&z, static_cast<uLong>(in.size())) + 64);
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END)
        throw std::runtime_error("deflate");
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// True only if the stream reaches its end. Truncated input stops the loop with an error code from
// inflate once it can make no progress, and out then holds what was decoded up to there.
bool zlibDecompress(const Bytes& in, int windowBits, Bytes& out, const Bytes* dictionary)
{
    z_stream z{};
    if (inflateInit2(&z, windowBits) != Z_OK)
        return false;
    out.clear();
    std::uint8_t buf[65536];
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    int rc;
    do {
        z.next_out = buf;
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        // With a zlib wrapper, inflate stops here after reading a header that announces a
        // dictionary; resetting rc lets the loop go on. Raw streams carry no such header, so the
        // dictionary is not used for them.
        if (rc == Z_NEED_DICT && dictionary) {
            inflateSetDictionary(&z, dictionary->data(), static_cast<uInt>(dictionary->size()));
            rc = Z_OK;
        }
        out.insert(out.end(), buf, buf + (sizeof buf - z.avail_out));
    } while (rc == Z_OK);
    inflateEnd(&z);
    return rc == Z_STREAM_END;
}

Bytes libdeflateCompress(const Bytes& in, int level, bool wrapped)
{
    libdeflate_compressor* c = libdeflate_alloc_compressor(level);
    // The bound is for raw deflate; the 16 spare bytes make room for the zlib header and checksum.
    Bytes out(libdeflate_deflate_compress_bound(c, in.size()) + 16);
    const std::size_t n = wrapped ? libdeflate_zlib_compress(c, in.data(), in.size(), out.data(), out.size())
                                  : libdeflate_deflate_compress(c, in.data(), in.size(), out.data(), out.size());
    libdeflate_free_compressor(c);
    out.resize(n);
    return out;
}

// expectedSize is the most the decoder may write; longer output is a failure. Shorter output still
// counts as success because the actual size is asked for, so callers must compare out with what
// they expect.
bool libdeflateDecompress(const Bytes& in, bool wrapped, std::size_t expectedSize, Bytes& out)
{
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    out.assign(expectedSize, 0);
    std::size_t actual = 0;
    const libdeflate_result r = wrapped
        ? libdeflate_zlib_decompress(d, in.data(), in.size(), out.data(), out.size(), &actual)
        : libdeflate_deflate_decompress(d, in.data(), in.size(), out.data(), out.size(), &actual);
    libdeflate_free_decompressor(d);
    out.resize(actual);
    return r == LIBDEFLATE_SUCCESS;
}

bool ourCompress(const Bytes& in, Bytes& out, int windowBits, int level, int memLevel, std::size_t outPiece,
                 std::size_t inPiece)
{
    using namespace ziplib;
    QZRStream z{};
    if (QZRzipInit2_(&z, level, 8, windowBits, memLevel, 0, 258, QZR_VERSION, kQZRStreamSize) != QZR_OK)
        return false;
    // Init starts each stream at level 1 whatever it is given, so any other level has to be set
    // here, before any input goes in.
    if (level != 1 && QZRzipParams(&z, level, 0) != QZR_OK)
        return false;
    out.clear();
    Bytes buf(outPiece);
    std::size_t fed = 0;
    int rc = QZR_OK;
    for (;;) {
        // A new piece is handed over only once the last one is used up; otherwise its unread bytes
        // would be skipped.
        if (z.avail_in == 0 && fed < in.size()) {
            const std::size_t n = std::min(inPiece, in.size() - fed);
            z.next_in = in.data() + fed;
            z.avail_in = n;
            fed += n;
        }
        z.next_out = buf.data();
        z.avail_out = buf.size();
        // Finish is asked for from the moment the last piece is handed over, even while some of it
        // is unread, and on every call after that. Empty input finishes from the first call.
        rc = QZRzip(&z, fed == in.size() ? QZR_FINISH : QZR_NO_FLUSH);
        out.insert(out.end(), buf.begin(), buf.begin() + static_cast<long>(buf.size() - z.avail_out));
        if (rc != QZR_OK)
            break;
    }
    QZRzipEnd(&z);
    return rc == QZR_STREAM_END;
}

// Succeeds only when the decoder reports the end of the stream. lastResult, if given, receives the
// code that ended the loop, so tests can tell failures apart; it is left untouched when init
// fails.
bool ourDecompress(const Bytes& in, Bytes& out, int windowBits, std::size_t outPiece, std::size_t inPiece,
                   int* lastResult)
{
    using namespace ziplib;
    QZRStream z{};
    if (unQZRzipInit2_(&z, windowBits, QZR_VERSION, kQZRStreamSize) != QZR_OK)
        return false;
    out.clear();
    Bytes buf(outPiece);
    std::size_t fed = 0;
    int rc = QZR_OK;
    for (;;) {
        if (z.avail_in == 0 && fed < in.size()) {
            const std::size_t n = std::min(inPiece, in.size() - fed);
            z.next_in = in.data() + fed;
            z.avail_in = n;
            fed += n;
        }
        z.next_out = buf.data();
        z.avail_out = buf.size();
        rc = unQZRzip(&z, QZR_NO_FLUSH);
        out.insert(out.end(), buf.begin(), buf.begin() + static_cast<long>(buf.size() - z.avail_out));
        if (rc != QZR_OK)
            break;
    }
    unQZRzipEnd(&z);
    if (lastResult)
        *lastResult = rc;
    return rc == QZR_STREAM_END;
}

// Compressible data: words drawn at random, each followed by a space, with the last one cut to hit
// the exact size. The standard does not fix how uniform_int_distribution maps its numbers, so the
// bytes may differ between standard libraries; do not hard-code them or their compressed size.
Bytes textLike(std::size_t size, std::uint32_t seed)
{
    static const char* words[] = {"the", "photo", "print", "album", "of", "and", "a", "to", "theme", "page",
                                  "template", "layout", "<frame", "x=\"12\"", "y=\"40\"", "/>", "colour", "border",
                                  "calendar", "month", "\n", "card", "with", "family", "summer", "2014", "image",
                                  "width", "height", "is", "in", "for", "on", "name=\"", "\">", "</page>"};
    std::mt19937 rng(seed);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof words / sizeof *words - 1);
    Bytes out;
    out.reserve(size + 16);
    while (out.size() < size) {
        const char* w = words[pick(rng)];
        out.insert(out.end(), w, w + std::char_traits<char>::length(w));
        out.push_back(' ');
    }
    out.resize(size);
    return out;
}

Bytes randomBytes(std::size_t size, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    Bytes out(size);
    for (auto& b : out)
        b = static_cast<std::uint8_t>(rng());
    return out;
}

// The pattern must not be empty; its last copy is cut short when size is not a multiple of its
// length.
Bytes repeated(std::size_t size, const std::string& pattern)
{
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<std::uint8_t>(pattern[i % pattern.size()]);
    return out;
}

Bytes mixed(std::size_t size, std::uint32_t seed)
{
    // Runs of text, noise, zeros and a table of small numbers, like a binary file.
    std::mt19937 rng(seed);
    Bytes out;
    while (out.size() < size) {
        const std::size_t run = 64 + rng() % 4000;
        Bytes part;
        switch (rng() % 4) {
        case 0:
            part = textLike(run, rng());
            break;
        case 1:
            part = randomBytes(run, rng());
            break;
        case 2:
            part.assign(run, 0);
            break;
        default:
            // Values stay within 0 to 63 and roughly repeat every 64 bytes, with a random 0 to 2
            // added so that long matches break up. At i = 10, 70 plus 0 to 2 is masked to 6, 7 or
            // 8.
            for (std::size_t i = 0; i < run; ++i)
                part.push_back(static_cast<std::uint8_t>((i * 7 + (rng() % 3)) & 0x3F));
        }
        out.insert(out.end(), part.begin(), part.end());
    }
    out.resize(size);
    return out;
}

} // namespace ziptest
