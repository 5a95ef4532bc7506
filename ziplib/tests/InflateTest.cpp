// The decompressor against streams made by zlib and libdeflate, and against small
// hand-made streams for the edge cases of the format.
#include "ziplib/engine/QZRCommon.h"
#include "ziplib/engine/unQZRzipInflate.h"
#include "ziplib/tests/DeflateTestKit.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

using namespace ziptest;
using ziplib::QZRStream;

namespace {

// Each name goes into SCOPED_TRACE, so a failure inside the nested loops tells which input caused
// it. The empty and one-byte inputs cover streams with next to nothing in them; zeros and pattern
// give long overlapping matches.
std::vector<std::pair<std::string, Bytes>> samples()
{
    return {{"empty", {}},
            {"one byte", {'x'}},
            {"text", textLike(300000, 1)},
            {"random", randomBytes(100000, 2)},
            {"zeros", Bytes(200000, 0)},
            {"pattern", repeated(150000, "abcabcabd")},
            {"mixed", mixed(400000, 3)}};
}

// The most input and output bytes offered per call. The order is input first, while ourDecompress
// takes the output piece before the input piece.
struct Piecewise {
    std::size_t in;
    std::size_t out;
};

} // namespace

// Each pairing is decoded raw (-15) and zlib-wrapped (15), so the header and Adler-32 trailer are
// covered as well as the blocks. Level 0 yields stored blocks, Z_FIXED rules out dynamic codes,
// Z_HUFFMAN_ONLY emits no matches and Z_RLE only matches at distance 1.
TEST(InflateOfPeers, ZlibStreamsOfEveryLevelAndStrategy)
{
    for (const auto& [name, data] : samples()) {
        for (int level : {0, 1, 6, 9}) {
            for (int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED}) {
                SCOPED_TRACE(name + " level " + std::to_string(level) + " strategy " + std::to_string(strategy));
                const Bytes raw = zlibCompress(data, level, -15, strategy);
                Bytes out;
                ASSERT_TRUE(ourDecompress(raw, out, -15));
                ASSERT_EQ(out, data);
                const Bytes wrapped = zlibCompress(data, level, 15, strategy);
                // The same out is passed again, so the comparison below holds only if the helper
                // replaces the old contents rather than appending to them.
                ASSERT_TRUE(ourDecompress(wrapped, out, 15));
                ASSERT_EQ(out, data);
            }
        }
    }
}

TEST(InflateOfPeers, LibdeflateStreamsOfEveryLevel)
{
    for (const auto& [name, data] : samples()) {
        for (int level = 1; level <= 12; ++level) {
            SCOPED_TRACE(name + " level " + std::to_string(level));
            Bytes out;
            // The third argument of libdeflateCompress chooses the zlib wrapper and has to agree
            // with the sign of the window bits: false with -15, true with 15.
            ASSERT_TRUE(ourDecompress(libdeflateCompress(data, level, false), out, -15));
            ASSERT_EQ(out, data);
            ASSERT_TRUE(ourDecompress(libdeflateCompress(data, level, true), out, 15));
            ASSERT_EQ(out, data);
        }
    }
}

TEST(InflateOfPeers, TinyPiecesDecodeTheSameBytes)
{
    // One byte of output or input per call exercises every resumable step.
    const Bytes data = mixed(60000, 9);
    for (int level : {1, 6, 9}) {
        const Bytes raw = zlibCompress(data, level, -15);
        // The first two pairs starve one side only: {1u << 30, 1} offers all input but one byte of
        // output room, {1, 1u << 20} the reverse. {7, 300} makes input and output run dry at
        // unrelated moments.
        for (const Piecewise p : {Piecewise{1u << 30, 1}, Piecewise{1, 1u << 20}, Piecewise{1, 1}, Piecewise{7, 300},
                                  Piecewise{16384, 16384}}) {
            SCOPED_TRACE("level " + std::to_string(level) + " in " + std::to_string(p.in) + " out " + std::to_string(p.out));
            Bytes out;
            // Output piece first, then input piece: swapping them would still compile, as both are
            // std::size_t.
            ASSERT_TRUE(ourDecompress(raw, out, -15, p.out, p.in));
            ASSERT_EQ(out, data);
        }
    }
}

TEST(InflateOfPeers, SmallerWindowsAndPresetDictionary)
{
    const Bytes data = textLike(50000, 4);
    // Encoder and decoder get the same window size here. With 9 bits the window is 512 bytes, so a
    // 50000-byte text makes it wrap round many times.
    for (int wbits : {9, 10, 12, 15}) {
        Bytes out;
        ASSERT_TRUE(ourDecompress(zlibCompress(data, 6, wbits), out, wbits)) << wbits;
        EXPECT_EQ(out, data);
    }
    // A stream that needs a wider window than was given is refused by its header.
    Bytes out;
    EXPECT_FALSE(ourDecompress(zlibCompress(data, 6, 15), out, 10));

    const Bytes dictionary = textLike(3000, 5);
    // A preset dictionary makes zlib set a flag in the header and store the dictionary's Adler-32
    // right after it. The decoder can't go on until it is given text with that checksum.
    const Bytes stream = zlibCompress(data, 6, 15, 0, &dictionary);
    QZRStream z{};
    ASSERT_EQ(ziplib::unQZRzipInit_(&z, ziplib::QZR_VERSION, ziplib::kQZRStreamSize), 0);
    // The 10 spare bytes keep the output from filling up exactly when the data ends, so a result
    // other than stream end can't be put down to lack of room.
    Bytes buf(data.size() + 10);
    z.next_in = stream.data();
    z.avail_in = stream.size();
    z.next_out = buf.data();
    z.avail_out = buf.size();
    EXPECT_EQ(ziplib::unQZRzip(&z, 0), ziplib::QZR_NEED_DICT);
    EXPECT_EQ(ziplib::unQZRzip(&z, 0), ziplib::QZR_NEED_DICT); // kept until a dictionary comes
    // While a dictionary is wanted, adler carries the checksum from the stream, which lets a
    // caller with several dictionaries pick the right one. Adler-32 starts from 1, hence the first
    // argument.
    EXPECT_EQ(z.adler, ::adler32(1, dictionary.data(), static_cast<uInt>(dictionary.size())));
    // Same length but other text, so only the checksum can tell it apart. The refusal must leave
    // the stream waiting, since the right dictionary is then set on the same z.
    const Bytes wrong = textLike(3000, 6);
    EXPECT_EQ(ziplib::unQZRzipSetDictionary(&z, wrong.data(), static_cast<unsigned>(wrong.size())), ziplib::QZR_DATA_ERROR);
    EXPECT_EQ(ziplib::unQZRzipSetDictionary(&z, dictionary.data(), static_cast<unsigned>(dictionary.size())), 0);
    EXPECT_EQ(ziplib::unQZRzip(&z, 0), ziplib::QZR_STREAM_END);
    EXPECT_EQ(Bytes(buf.begin(), buf.begin() + static_cast<long>(z.total_out)), data);
    ziplib::unQZRzipEnd(&z);
}

namespace {

// Decodes a hand-made raw stream in one call; answers the result and the output.
int decodeRaw(const Bytes& stream, Bytes& out, std::size_t outPiece = 1 << 16)
{
    int rc = 0;
    ourDecompress(stream, out, -15, outPiece, 1u << 30, &rc);
    return rc;
}

// Literal/length code lengths: the listed symbols, the rest unused.
std::vector<int> lengths(std::size_t n, std::initializer_list<std::pair<int, int>> symbolLengths)
{
    std::vector<int> l(n, 0);
    for (auto [sym, len] : symbolLengths)
        l[sym] = len;
    return l;
}

// The lengths must be the ones given to writeDynamicHeader, or the decoder will have built other
// codes. With a=1, b=2 and 256=2 bits, the canonical codes are a=0, b=10 and 256=11. Extra bits of
// a length or distance are not written here.
void sendSymbol(BitWriter& w, const std::vector<int>& lens, int sym)
{
    const auto codes = canonicalCodes(lens);
    w.code(codes[sym], lens[sym]);
}

} // namespace

TEST(InflateCrafted, BlockWithoutDistanceCodesIsAccepted)
{
    // RFC 1951 3.2.7: a block of literals only may describe one distance code of
    // length zero. zlib accepts it; so must we.
    const auto lit = lengths(257, {{'a', 1}, {'b', 2}, {256, 2}});
    const std::vector<int> dist = {0};
    BitWriter w;
    writeDynamicHeader(w, true, lit, dist);
    // With the codes 0, 10 and 11, "abba" and the end symbol become 0 10 10 0 11, eight bits in
    // all.
    for (char c : std::string("abba"))
        sendSymbol(w, lit, c);
    sendSymbol(w, lit, 256);
    const Bytes stream = w.finish();
    Bytes out;
    EXPECT_EQ(decodeRaw(stream, out), ziplib::QZR_STREAM_END);
    EXPECT_EQ(std::string(out.begin(), out.end()), "abba");
    // zlib decodes the same bytes, which shows that the hand-made stream is valid and not just
    // accepted by our engine.
    Bytes peer;
    EXPECT_TRUE(zlibDecompress(stream, -15, peer));
    EXPECT_EQ(peer, out);

    // The same description, but the data asks for a distance: a data error.
    const auto lit2 = lengths(258, {{'a', 1}, {257, 2}, {256, 2}});
    BitWriter w2;
    writeDynamicHeader(w2, true, lit2, dist);
    sendSymbol(w2, lit2, 'a');
    sendSymbol(w2, lit2, 257);
    // Symbol 257 (length 3) has no extra bits, so a distance code is read next. These eight zero
    // bits give the decoder something to read, so the result is a data error and not a shortage of
    // input.
    w2.bits(0, 8);
    EXPECT_EQ(decodeRaw(w2.finish(), out), ziplib::QZR_DATA_ERROR);
}

TEST(InflateCrafted, CodeSetsThatAreIncompleteOrOversubscribed)
{
    struct Case {
        const char* what;
        std::vector<int> lit;
        std::vector<int> dist;
        int expected;
    };
    // A set is complete when the sum of 2^-length is 1. The first two literal sets give 1/2 + 1/4
    // + 1/4 = 1, the over-subscribed one 3/2, the incomplete one 3/4. A lone distance code may be
    // incomplete, but only with a length of one bit: {1} passes, {2} does not.
    const std::vector<Case> cases = {
        {"single one-bit distance code", lengths(258, {{'a', 1}, {256, 2}, {257, 2}}), {1}, ziplib::QZR_STREAM_END},
        {"single two-bit distance code", lengths(258, {{'a', 1}, {256, 2}, {257, 2}}), {2}, ziplib::QZR_DATA_ERROR},
        {"over-subscribed literals", lengths(258, {{'a', 1}, {'b', 1}, {256, 1}}), {1}, ziplib::QZR_DATA_ERROR},
        {"incomplete literals", lengths(258, {{'a', 1}, {256, 2}}), {1}, ziplib::QZR_DATA_ERROR},
        {"no literal codes", std::vector<int>(257, 0), {1}, ziplib::QZR_DATA_ERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BitWriter w;
        writeDynamicHeader(w, true, c.lit, c.dist);
        // Only the accepted set gets a payload; the others must fail on the header alone. The
        // payload is one literal 'a' and a copy of three from distance 1, giving "aaaa".
        if (c.expected == ziplib::QZR_STREAM_END) {
            sendSymbol(w, c.lit, 'a');
            sendSymbol(w, c.lit, 257); // length 3
            w.code(0, 1);              // distance code 0: distance 1
            sendSymbol(w, c.lit, 256);
        }
        // Padding, so that a refused header is reported as bad data before the input can run out.
        // After the accepted stream it is merely left over behind the end-of-block code.
        w.bits(0, 16);
        Bytes out;
        const Bytes stream = w.finish();
        EXPECT_EQ(decodeRaw(stream, out), c.expected);
        if (c.expected == ziplib::QZR_STREAM_END) {
            EXPECT_EQ(std::string(out.begin(), out.end()), "aaaa");
        }
        Bytes peer;
        // zlib must agree in both directions: it accepts the first case and refuses the other
        // four.
        EXPECT_EQ(zlibDecompress(stream, -15, peer), c.expected == ziplib::QZR_STREAM_END);
    }
}

TEST(InflateCrafted, FifteenBitCodesUseThreeLevelTablesAcrossBlocks)
{
    // Literals 0..13 get lengths 1..14, literal 14 and end-of-block 15 bits: a complete
    // set whose longest codes need all three table levels (9, 12, 15).
    std::vector<int> lit(257, 0);
    // Symbol s gets s + 1 bits, and 256 shares the 15-bit length with symbol 14. The sum 1/2 + 1/4
    // + ... + 2^-14 + 2 * 2^-15 is exactly 1, so the set is complete.
    for (int s = 0; s < 15; ++s)
        lit[s] = s + 1 < 15 ? s + 1 : 15;
    lit[256] = 15;
    // Two one-bit codes form a complete distance set. No match is sent, so nothing in this test
    // depends on it beyond the header being accepted.
    const std::vector<int> dist = {1, 1};
    BitWriter w;
    Bytes expected;
    // Neither block is marked last. The second one makes the decoder build the large tables again
    // after it has already used them once.
    for (int block = 0; block < 2; ++block) {
        writeDynamicHeader(w, false, lit, dist);
        // Starts with the 15-bit code, so the deepest table level is needed for the very first
        // symbol of the block.
        for (int s = 14; s >= 0; --s) {
            sendSymbol(w, lit, s);
            expected.push_back(static_cast<std::uint8_t>(s));
        }
        sendSymbol(w, lit, 256);
    }
    // A later, smaller block still decodes from the grown storage.
    const auto small = lengths(257, {{'z', 1}, {256, 1}});
    writeDynamicHeader(w, true, small, {1, 1});
    sendSymbol(w, small, 'z');
    sendSymbol(w, small, 256);
    expected.push_back('z');
    const Bytes stream = w.finish();
    // With one byte of output room, decoding stops and resumes within each block, so the tables
    // must survive between calls. Both runs must yield 15 + 15 + 1 = 31 bytes.
    for (std::size_t piece : {std::size_t(1) << 16, std::size_t(1)}) {
        Bytes out;
        EXPECT_EQ(decodeRaw(stream, out, piece), ziplib::QZR_STREAM_END);
        EXPECT_EQ(out, expected);
    }
    Bytes peer;
    ASSERT_TRUE(zlibDecompress(stream, -15, peer));
    EXPECT_EQ(peer, expected);
}

TEST(InflateCrafted, BackReferencesAndStoredBlocks)
{
    // Fixed-code helpers: literal 'x', length 258 (code 285, 8 bits 11000101), distance 1.
    auto fixedLiteral = [](BitWriter& w, int c) { w.code(0x30 + static_cast<std::uint32_t>(c), 8); };
    auto fixedEnd = [](BitWriter& w) { w.code(0, 7); };

    {
        BitWriter w;
        // Block header: one bit for the last-block flag, then two bits for the type, here 1 for
        // fixed codes.
        w.bits(1, 1);
        w.bits(1, 2);
        fixedLiteral(w, 'x');
        // Fixed codes for 280 to 287 start at 0xC0, so 285 is 0xC0 + 5. Length 258 and distance 1
        // carry no extra bits, so the two codes follow each other directly.
        w.code(0xC5, 8); // 285: length 258
        w.code(0, 5);    // distance 1
        fixedEnd(w);
        const Bytes stream = w.finish();
        // The copy reads bytes it has just written, and small pieces cut it in the middle. With 5,
        // the 259 bytes need 51 full pieces and one of 4, so the remaining length and the distance
        // must be kept between calls.
        for (std::size_t piece : {std::size_t(1) << 16, std::size_t(1), std::size_t(5)}) {
            Bytes out;
            EXPECT_EQ(decodeRaw(stream, out, piece), ziplib::QZR_STREAM_END) << piece;
            EXPECT_EQ(out, Bytes(259, 'x')) << piece;
        }
    }
    {
        // A reference before the first byte of the stream is corrupt data, not zeros.
        BitWriter w;
        w.bits(1, 1);
        w.bits(1, 2);
        fixedLiteral(w, 'x');
        w.code(1, 7);    // 257: length 3
        w.code(1, 5);    // distance 2
        fixedEnd(w);
        Bytes out;
        EXPECT_EQ(decodeRaw(w.finish(), out), ziplib::QZR_DATA_ERROR);
        // Here the match is the very first symbol: even distance 1 reaches before the start when
        // nothing has been output.
        BitWriter w2;
        w2.bits(1, 1);
        w2.bits(1, 2);
        w2.code(1, 7);
        w2.code(0, 5);
        fixedEnd(w2);
        EXPECT_EQ(decodeRaw(w2.finish(), out), ziplib::QZR_DATA_ERROR);
    }
    {
        // Empty stored blocks anywhere, then a stored block with bad NLEN.
        BitWriter w;
        // A stored block has its three header bits, padding to the byte boundary, then LEN and its
        // complement NLEN, both low byte first. Length 0 is therefore 00 00 FF FF and length 3 is
        // 03 00 FC FF.
        w.bits(0, 1);
        w.bits(0, 2);
        w.align();
        for (int b : {0x00, 0x00, 0xFF, 0xFF})
            w.byte(static_cast<std::uint8_t>(b));
        w.bits(0, 1);
        w.bits(0, 2);
        w.align();
        for (int b : {0x03, 0x00, 0xFC, 0xFF, int('a'), int('b'), int('c')})
            w.byte(static_cast<std::uint8_t>(b));
        w.bits(1, 1);
        w.bits(0, 2);
        w.align();
        for (int b : {0x00, 0x00, 0xFF, 0xFF})
            w.byte(static_cast<std::uint8_t>(b));
        Bytes out;
        const Bytes good = w.finish();
        // The first block yields no output and the last one has no data, yet with one byte of room
        // per call the decoder must still step through both to reach the end.
        EXPECT_EQ(decodeRaw(good, out, 1), ziplib::QZR_STREAM_END);
        EXPECT_EQ(std::string(out.begin(), out.end()), "abc");
        Bytes bad = good;
        // Byte 0 is the first block header, 1 to 4 its length pair, 5 the second header and 6 to 9
        // the second pair. Flipping the lowest bit of byte 6 turns 03 into 02, so the two halves
        // are no longer complements.
        bad[6] ^= 1; // NLEN of the second block
        EXPECT_EQ(decodeRaw(bad, out), ziplib::QZR_DATA_ERROR);
        Bytes reserved = good;
        // Bits 1 and 2 of the first byte hold the type of the first block; setting both gives the
        // reserved value 3.
        reserved[0] |= 6; // block type 3
        EXPECT_EQ(decodeRaw(reserved, out), ziplib::QZR_DATA_ERROR);
    }
}

TEST(InflateStream, EndOfStreamAndTheBytesAfterIt)
{
    const Bytes data = textLike(20000, 11);
    Bytes stream = zlibCompress(data, 9, -15);
    // Taken before the tail is added, as it is the exact input count the decoder must report.
    const std::size_t streamSize = stream.size();
    for (char c : std::string("TAIL"))
        stream.push_back(static_cast<std::uint8_t>(c));

    QZRStream z{};
    ASSERT_EQ(ziplib::unQZRzipInit2_(&z, -15, ziplib::QZR_VERSION, ziplib::kQZRStreamSize), 0);
    Bytes out(data.size() + 100);
    z.next_in = stream.data();
    z.avail_in = stream.size();
    z.next_out = out.data();
    z.avail_out = out.size();
    ASSERT_EQ(ziplib::unQZRzip(&z, ziplib::QZR_FINISH), ziplib::QZR_STREAM_END);
    EXPECT_EQ(z.total_out, data.size());
    // Whole bytes read past the end are given back.
    EXPECT_EQ(z.total_in, streamSize);
    EXPECT_EQ(z.avail_in, 4u);
    // A reader of a container goes on from next_in, so it must point at the first byte after the
    // stream, even if the decoder had already loaded some of the tail into its bit buffer.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(z.next_in), 4), "TAIL");
    // Later calls answer the end again and consume nothing.
    EXPECT_EQ(ziplib::unQZRzip(&z, 0), ziplib::QZR_STREAM_END);
    EXPECT_EQ(z.avail_in, 4u);
    ziplib::unQZRzipEnd(&z);
}

TEST(InflateStream, FinishOnAnUnfinishedStreamKeepsWhatItDecoded)
{
    const Bytes data = textLike(50000, 12);
    const Bytes stream = zlibCompress(data, 6, 15);
    QZRStream z{};
    ASSERT_EQ(ziplib::unQZRzipInit_(&z, ziplib::QZR_VERSION, ziplib::kQZRStreamSize), 0);
    // Exactly the size of the data, with no spare room: the last call must still check the trailer
    // and report the end once the output is full.
    Bytes out(data.size());
    z.next_in = stream.data();
    z.avail_in = stream.size() / 2;
    z.next_out = out.data();
    z.avail_out = out.size();
    // Under QZR_FINISH this result says that the end wasn't reached. It is not final: the same
    // stream is continued below.
    EXPECT_EQ(ziplib::unQZRzip(&z, ziplib::QZR_FINISH), ziplib::QZR_BUF_ERROR);
    const std::uint64_t produced = z.total_out;
    EXPECT_GT(produced, 0u);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<long>(produced), data.begin()));
    // No input, no progress: -5 again, nothing lost; then the rest decodes.
    EXPECT_EQ(ziplib::unQZRzip(&z, 0), ziplib::QZR_BUF_ERROR);
    // next_in has already moved past the consumed bytes, so only the count is renewed, as the
    // distance from there to the end of the stream.
    z.avail_in = stream.size() - (z.next_in - stream.data());
    EXPECT_EQ(ziplib::unQZRzip(&z, 0), ziplib::QZR_STREAM_END);
    EXPECT_EQ(out, data);
    ziplib::unQZRzipEnd(&z);
}

TEST(InflateStream, WrappedHeaderAndTrailerErrors)
{
    const Bytes data = textLike(5000, 13);
    const Bytes good = zlibCompress(data, 6, 15);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    };
    // The two header bytes, read as a big-endian number, must be a multiple of 31. The window case
    // keeps this true: 0x8800 is 34816, the remainder is 3, so the second byte becomes 28 and
    // 34844 = 31 * 1124. Only the window size is then left to refuse. The trailer case fails after
    // all the data has been decoded.
    const std::vector<Case> cases = {
        {"header check", [](Bytes& b) { b[1] ^= 1; }},
        {"method", [](Bytes& b) { b[0] = static_cast<std::uint8_t>((b[0] & 0xF0) | 7); }},
        {"window above 15 bits", [](Bytes& b) { b[0] = static_cast<std::uint8_t>(0x88); b[1] = static_cast<std::uint8_t>(31 - ((0x88 * 256) % 31)); }},
        {"trailer", [](Bytes& b) { b.back() ^= 0x40; }},
    };
    for (const auto& c : cases) {
        Bytes bad = good;
        c.damage(bad);
        Bytes out;
        int rc = 0;
        EXPECT_FALSE(ourDecompress(bad, out, 15, 1 << 20, 1u << 30, &rc)) << c.what;
        EXPECT_EQ(rc, ziplib::QZR_DATA_ERROR) << c.what;
    }
}

TEST(InflateStream, SyncFindsTheNextFlushPoint)
{
    const Bytes first = textLike(30000, 14);
    const Bytes second = textLike(30000, 15);
    z_stream d{};
    deflateInit2(&d, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    Bytes stream(200000);
    d.next_out = stream.data();
    d.avail_out = static_cast<uInt>(stream.size());
    d.next_in = const_cast<Bytef*>(first.data());
    d.avail_in = static_cast<uInt>(first.size());
    // A full flush ends with an empty stored block (00 00 FF FF) on a byte boundary and makes the
    // compressor forget its history. The second part therefore has no matches into the first and
    // can be decoded alone.
    deflate(&d, Z_FULL_FLUSH);
    const std::size_t flushPoint = d.total_out;
    d.next_in = const_cast<Bytef*>(second.data());
    d.avail_in = static_cast<uInt>(second.size());
    deflate(&d, Z_FINISH);
    stream.resize(d.total_out);
    deflateEnd(&d);

    // Wreck the first part, then resynchronise.
    for (std::size_t i = 10; i < flushPoint - 10; i += 97)
        stream[i] ^= 0x5A;
    QZRStream z{};
    ASSERT_EQ(ziplib::unQZRzipInit2_(&z, -15, ziplib::QZR_VERSION, ziplib::kQZRStreamSize), 0);
    // Starts in the middle of the damaged part, with no output buffer set: the search only reads
    // input.
    z.next_in = stream.data() + 20;
    z.avail_in = stream.size() - 20;
    ASSERT_EQ(ziplib::unQZRzipSync(&z), 0);
    // After the search next_in stands just behind the marker, where the next block header begins.
    EXPECT_EQ(static_cast<std::size_t>(z.next_in - stream.data()), flushPoint);
    Bytes out(second.size() + 10);
    z.next_out = out.data();
    z.avail_out = out.size();
    EXPECT_EQ(ziplib::unQZRzip(&z, 0), ziplib::QZR_STREAM_END);
    out.resize(out.size() - z.avail_out);
    EXPECT_EQ(out, second);
    ziplib::unQZRzipEnd(&z);

    // No marker at all: a data error, and a call while searching is one too.
    const Bytes noise = randomBytes(1000, 16);
    QZRStream y{};
    ziplib::unQZRzipInit2_(&y, -15, ziplib::QZR_VERSION, ziplib::kQZRStreamSize);
    y.next_in = noise.data();
    y.avail_in = noise.size();
    // The first search goes through all the noise without success; the second has no input left,
    // hence the different code.
    EXPECT_EQ(ziplib::unQZRzipSync(&y), ziplib::QZR_DATA_ERROR);
    EXPECT_EQ(ziplib::unQZRzipSync(&y), ziplib::QZR_BUF_ERROR);
    Bytes sink(10);
    y.next_out = sink.data();
    y.avail_out = sink.size();
    EXPECT_EQ(ziplib::unQZRzip(&y, 0), ziplib::QZR_DATA_ERROR);
    ziplib::unQZRzipEnd(&y);
}

TEST(InflateStream, InitArguments)
{
    QZRStream z{};
    EXPECT_EQ(ziplib::unQZRzipInit_(&z, "2.0", ziplib::kQZRStreamSize), ziplib::QZR_VERSION_ERROR);
    // The caller passes the size of its stream structure, so one built with another layout is
    // refused before any field is used.
    EXPECT_EQ(ziplib::unQZRzipInit_(&z, ziplib::QZR_VERSION, 52), ziplib::QZR_VERSION_ERROR);
    EXPECT_EQ(ziplib::unQZRzipInit_(nullptr, ziplib::QZR_VERSION, ziplib::kQZRStreamSize), ziplib::QZR_STREAM_ERROR);
    // One below and one above the accepted 8 to 15, for wrapped and raw streams alike. state stays
    // null, so a failed init leaves nothing to release.
    for (int bits : {7, -7, 16, -16}) {
        QZRStream y{};
        EXPECT_EQ(ziplib::unQZRzipInit2_(&y, bits, ziplib::QZR_VERSION, ziplib::kQZRStreamSize), ziplib::QZR_STREAM_ERROR) << bits;
        EXPECT_EQ(y.state, nullptr);
    }
    QZRStream w{};
    // 47 is 101111 in binary, and its low four bits give 15.
    EXPECT_EQ(ziplib::unQZRzipInit2_(&w, 15 + 32, ziplib::QZR_VERSION, ziplib::kQZRStreamSize), 0); // low four bits kept
    EXPECT_EQ(ziplib::unQZRzipSyncPoint(&w), 0);
    EXPECT_EQ(ziplib::unQZRzipEnd(&w), 0);
    // The first end detaches the state, so a second one is answered with an error instead of
    // releasing it twice.
    EXPECT_EQ(ziplib::unQZRzipEnd(&w), ziplib::QZR_STREAM_ERROR);
}
