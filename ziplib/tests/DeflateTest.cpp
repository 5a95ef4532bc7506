// The compressor: everything it writes must decode with zlib and libdeflate; its
// block and match choices are checked on the tokens an independent decoder sees.
#include "ziplib/engine/QZRCommon.h"
#include "ziplib/engine/QZRzipDeflate.h"
#include "ziplib/tests/DeflateTestKit.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>

using namespace ziptest;
using ziplib::QZRStream;

namespace {

std::vector<std::pair<std::string, Bytes>> samples()
{
    return {{"empty", {}},
            {"one byte", {'q'}},
            {"three bytes", {'a', 'b', 'c'}},
            {"text", textLike(400000, 21)},
            {"random", randomBytes(150000, 22)},
            {"zeros", Bytes(300000, 0)},
            {"pattern", repeated(200000, "xyzzy-")},
            {"mixed", mixed(500000, 23)}};
}

void decodesWithPeers(const Bytes& stream, bool wrapped, const Bytes& expected)
{
    Bytes out;
    ASSERT_TRUE(zlibDecompress(stream, wrapped ? 15 : -15, out));
    ASSERT_EQ(out, expected);
    ASSERT_TRUE(libdeflateDecompress(stream, wrapped, expected.size(), out));
    ASSERT_EQ(out, expected);
}

struct Deflater {
    QZRStream z{};
    explicit Deflater(int windowBits = -15, int memLevel = 8, int maxMatch = 258, int strategy = 0)
    {
        EXPECT_EQ(ziplib::QZRzipInit2_(&z, 1, 8, windowBits, memLevel, strategy, maxMatch, ziplib::QZR_VERSION,
                                       ziplib::kQZRStreamSize),
                  0);
    }
    ~Deflater() { ziplib::QZRzipEnd(&z); }

    // Feeds `in` with `flush`, collecting all output (enough space every call).
    int run(const Bytes& in, int flush, Bytes& out)
    {
        z.next_in = in.data();
        z.avail_in = in.size();
        int rc;
        do {
            std::uint8_t buf[70000];
            z.next_out = buf;
            z.avail_out = sizeof buf;
            rc = ziplib::QZRzip(&z, flush);
            out.insert(out.end(), buf, buf + (sizeof buf - z.avail_out));
        } while (rc == ziplib::QZR_OK && (z.avail_in != 0 || z.avail_out == 0));
        return rc;
    }
};

} // namespace

TEST(DeflateOutput, DecodesWithZlibAndLibdeflateAtEveryLevel)
{
    for (const auto& [name, data] : samples()) {
        for (int level : {0, 1, 2, 3}) {
            SCOPED_TRACE(name + " level " + std::to_string(level));
            Bytes raw, wrapped;
            ASSERT_TRUE(ourCompress(data, raw, -15, level));
            decodesWithPeers(raw, false, data);
            ASSERT_TRUE(ourCompress(data, wrapped, 15, level));
            decodesWithPeers(wrapped, true, data);
            Bytes back;
            ASSERT_TRUE(ourDecompress(raw, back, -15));
            ASSERT_EQ(back, data);
        }
    }
}

TEST(DeflateOutput, WindowSizesMemoryLevelsAndPieceSizes)
{
    const Bytes data = mixed(300000, 24);
    for (int wbits : {9, 12, 15}) {
        for (int mem : {1, 8, 9}) {
            SCOPED_TRACE("window " + std::to_string(wbits) + " memory " + std::to_string(mem));
            Bytes out;
            ASSERT_TRUE(ourCompress(data, out, -wbits, 1, mem));
            decodesWithPeers(out, false, data);
        }
    }
    // The bytes written do not depend on how the caller cuts input and output.
    Bytes whole, tiny;
    ASSERT_TRUE(ourCompress(data, whole));
    ASSERT_TRUE(ourCompress(data, tiny, -15, 1, 8, 1, 1));
    EXPECT_EQ(whole, tiny);
    Bytes oddPieces;
    ASSERT_TRUE(ourCompress(data, oddPieces, -15, 1, 8, 333, 16384));
    EXPECT_EQ(whole, oddPieces);
}

TEST(DeflateOutput, FlushesMakeEverythingSoFarDecodable)
{
    const Bytes data = textLike(200000, 25);
    for (int flush : {ziplib::QZR_PARTIAL_FLUSH, ziplib::QZR_SYNC_FLUSH, ziplib::QZR_FULL_FLUSH}) {
        SCOPED_TRACE(flush);
        Deflater d;
        z_stream inf{};
        inflateInit2(&inf, -15);
        Bytes all, decoded;
        for (std::size_t at = 0; at < data.size(); at += 30000) {
            const Bytes chunk(data.begin() + static_cast<long>(at),
                              data.begin() + static_cast<long>(std::min(data.size(), at + 30000)));
            Bytes out;
            ASSERT_EQ(d.run(chunk, flush, out), ziplib::QZR_OK);
            all.insert(all.end(), out.begin(), out.end());
            if (flush != ziplib::QZR_PARTIAL_FLUSH) {
                // After a sync or full flush a decoder can produce all input so far.
                std::uint8_t buf[70000];
                inf.next_in = out.data();
                inf.avail_in = static_cast<uInt>(out.size());
                inf.next_out = buf;
                inf.avail_out = sizeof buf;
                ASSERT_EQ(inflate(&inf, Z_SYNC_FLUSH), Z_OK);
                decoded.insert(decoded.end(), buf, buf + (sizeof buf - inf.avail_out));
                ASSERT_EQ(decoded.size(), at + chunk.size());
                // The flush ends with the empty stored block's marker.
                ASSERT_GE(out.size(), 4u);
                EXPECT_EQ(Bytes(out.end() - 4, out.end()), (Bytes{0, 0, 0xFF, 0xFF}));
            }
        }
        inflateEnd(&inf);
        Bytes tail;
        ASSERT_EQ(d.run({}, ziplib::QZR_FINISH, tail), ziplib::QZR_STREAM_END);
        all.insert(all.end(), tail.begin(), tail.end());
        decodesWithPeers(all, false, data);
        // A repeated flush with nothing new to do makes no progress.
        d.z.next_out = tail.data();
        d.z.avail_out = 1;
        EXPECT_EQ(ziplib::QZRzip(&d.z, ziplib::QZR_NO_FLUSH), ziplib::QZR_STREAM_ERROR); // finished
    }
}

TEST(DeflateMatches, RepeatedByteAndPositionZero)
{
    // One byte value repeated: two literals, then matches at distance 1; the first
    // occurrence (window position 0) is recorded but never offered.
    Bytes out;
    ASSERT_TRUE(ourCompress(Bytes(1000, 'a'), out));
    Trace t = traceDeflate(out);
    ASSERT_TRUE(t.ok);
    ASSERT_EQ(t.blocks.size(), 1u);
    const auto& tok = t.blocks[0].tokens;
    ASSERT_GE(tok.size(), 3u);
    EXPECT_EQ(tok[0].literal, 'a');
    EXPECT_EQ(tok[1].literal, 'a');
    EXPECT_EQ(tok[2].literal, -1);
    EXPECT_EQ(tok[2].distance, 1);
    EXPECT_EQ(tok[2].length, 258);

    // "abc" first seen at position 0 is not found from position 4, but its later
    // occurrence at 4 is found from position 8.
    const std::string s = "abcXabcYabcZ";
    ASSERT_TRUE(ourCompress(Bytes(s.begin(), s.end()), out));
    t = traceDeflate(out);
    ASSERT_TRUE(t.ok);
    const auto& tk = t.blocks[0].tokens;
    ASSERT_EQ(tk.size(), 10u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(tk[i].literal, s[i]) << i;
    EXPECT_EQ(tk[8].distance, 4);
    EXPECT_EQ(tk[8].length, 3);
}

// The greedy levels enter the positions inside a short match: "bcd" inside the match of
// "abcd" at 6 is found from 11 at distance 4, not its first occurrence at 2 (distance 9).
TEST(DeflateMatches, PositionsInsideShortMatchesAreEntered)
{
    const std::string s = "_abcd1abcd2bcd3";
    Bytes out;
    ASSERT_TRUE(ourCompress(Bytes(s.begin(), s.end()), out));
    const Trace t = traceDeflate(out);
    ASSERT_TRUE(t.ok);
    ASSERT_EQ(t.output, Bytes(s.begin(), s.end()));
    std::vector<Token> matches;
    for (const auto& k : t.blocks[0].tokens)
        if (k.literal < 0)
            matches.push_back(k);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].distance, 5);
    EXPECT_EQ(matches[0].length, 4);
    EXPECT_EQ(matches[1].distance, 4);
    EXPECT_EQ(matches[1].length, 3);
}

// The best level (9, which means 3) matches lazily over chains of earlier occurrences: at the
// second "abc" the match of three is put off for the longer one a byte later, which level 1
// takes greedily; on a real text it compresses as zlib's default level does.
TEST(DeflateMatches, BestLevelMatchesLazilyAsZlibsDefault)
{
    const std::string s = "_abcQbcdefghRabcdefgh";
    const Bytes data(s.begin(), s.end());
    auto tokens = [&](int level) {
        Bytes out;
        EXPECT_TRUE(ourCompress(data, out, -15, level));
        const Trace t = traceDeflate(out);
        EXPECT_TRUE(t.ok);
        EXPECT_EQ(t.output, data);
        return t.blocks.empty() ? std::vector<Token>{} : t.blocks[0].tokens;
    };
    const std::vector<Token> greedy = tokens(1), lazy = tokens(9);
    ASSERT_GE(greedy.size(), 14u);
    EXPECT_EQ(greedy[13].length, 3); // "abc" at 13, then "defgh" from 5 on
    ASSERT_EQ(lazy.size(), 15u);
    EXPECT_EQ(lazy[13].literal, 'a');
    EXPECT_EQ(lazy[14].length, 7); // "bcdefgh" from 5
    EXPECT_EQ(lazy[14].distance, 9);

    std::ifstream file("/usr/share/common-licenses/GPL-3", std::ios::binary);
    const Bytes text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(text.size(), 30000u) << "/usr/share/common-licenses/GPL-3 is missing (base-files)";
    Bytes best;
    ASSERT_TRUE(ourCompress(text, best, -15, 9));
    decodesWithPeers(best, false, text);
    EXPECT_LE(double(best.size()), 1.03 * double(zlibCompress(text, 6, -15).size()));
}

TEST(DeflateMatches, MaximumMatchLengthAndHuffmanOnly)
{
    const Bytes data = repeated(20000, "0123456789");
    {
        Deflater d(-15, 8, 100);
        Bytes out;
        ASSERT_EQ(d.run(data, ziplib::QZR_FINISH, out), ziplib::QZR_STREAM_END);
        const Trace t = traceDeflate(out);
        ASSERT_TRUE(t.ok);
        ASSERT_EQ(t.output, data);
        int longest = 0;
        for (const auto& b : t.blocks)
            for (const auto& k : b.tokens)
                longest = std::max(longest, k.length);
        EXPECT_EQ(longest, 100);
    }
    {
        Deflater d(-15, 8, 258, 2);
        Bytes out;
        ASSERT_EQ(d.run(data, ziplib::QZR_FINISH, out), ziplib::QZR_STREAM_END);
        const Trace t = traceDeflate(out);
        ASSERT_TRUE(t.ok);
        ASSERT_EQ(t.output, data);
        for (const auto& b : t.blocks)
            for (const auto& k : b.tokens)
                ASSERT_GE(k.literal, 0);
    }
}

TEST(DeflateBlocks, StoredFixedAndDynamicChoices)
{
    // Incompressible data still in the window goes out stored; a block holds at most
    // n - 1 = 16,383 symbols at memory level 8 (Huffman-only coding makes every byte
    // one symbol, so the stored length shows the count).
    const Bytes noise = randomBytes(100000, 26);
    Bytes out;
    {
        Deflater d(-15, 8, 258, 2);
        ASSERT_EQ(d.run(noise, ziplib::QZR_FINISH, out), ziplib::QZR_STREAM_END);
    }
    Trace t = traceDeflate(out);
    ASSERT_TRUE(t.ok);
    ASSERT_EQ(t.output, noise);
    EXPECT_EQ(t.blocks[0].type, 0);
    EXPECT_EQ(t.blocks[0].storedLength, 16383u);

    // At memory level 9 a block of noise outlives a slide of the window: the second
    // block's start has left the window, so it cannot be stored.
    out.clear();
    {
        Deflater d(-15, 9, 258, 2);
        ASSERT_EQ(d.run(noise, ziplib::QZR_FINISH, out), ziplib::QZR_STREAM_END);
    }
    t = traceDeflate(out);
    ASSERT_TRUE(t.ok);
    ASSERT_EQ(t.output, noise);
    ASSERT_GE(t.blocks.size(), 2u);
    EXPECT_EQ(t.blocks[0].type, 0);
    EXPECT_EQ(t.blocks[0].storedLength, 32767u);
    EXPECT_NE(t.blocks[1].type, 0);
    EXPECT_EQ(t.blocks[1].tokens.size(), 32767u);

    // Short text goes out with fixed codes, long text with dynamic ones.
    const std::string hello = "hello, hello";
    ASSERT_TRUE(ourCompress(Bytes(hello.begin(), hello.end()), out));
    t = traceDeflate(out);
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.blocks[0].type, 1);
    ASSERT_TRUE(ourCompress(textLike(100000, 27), out));
    t = traceDeflate(out);
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.blocks[0].type, 2);
}

TEST(DeflateBlocks, LevelZeroWritesStoredBlocksOfAtMost65531Bytes)
{
    const Bytes data = textLike(300000, 28);
    Bytes out;
    ASSERT_TRUE(ourCompress(data, out, -15, 0));
    const Trace t = traceDeflate(out);
    ASSERT_TRUE(t.ok);
    ASSERT_EQ(t.output, data);
    std::size_t largest = 0;
    for (const auto& b : t.blocks) {
        ASSERT_EQ(b.type, 0);
        largest = std::max(largest, b.storedLength);
    }
    EXPECT_EQ(largest, 65531u);
}

TEST(DeflateStreamRecord, LevelArgumentAndParams)
{
    const Bytes data = textLike(100000, 29);
    auto compressWith = [&](int initLevel, int paramsLevel) {
        QZRStream z{};
        EXPECT_EQ(ziplib::QZRzipInit2_(&z, initLevel, 8, 15, 8, 0, 258, ziplib::QZR_VERSION, ziplib::kQZRStreamSize), 0);
        if (paramsLevel != -100) {
            EXPECT_EQ(ziplib::QZRzipParams(&z, paramsLevel, 0), 0);
        }
        Bytes out(200000);
        z.next_in = data.data();
        z.avail_in = data.size();
        z.next_out = out.data();
        z.avail_out = out.size();
        EXPECT_EQ(ziplib::QZRzip(&z, ziplib::QZR_FINISH), ziplib::QZR_STREAM_END);
        out.resize(z.total_out);
        EXPECT_EQ(ziplib::QZRzipEnd(&z), 0);
        return out;
    };
    // The level given at init is not used: every stream starts at level 1.
    EXPECT_EQ(compressWith(9, -100), compressWith(1, -100));
    EXPECT_EQ(compressWith(9, -100)[1] >> 6, 0);
    // Levels 4 to 9 mean 3 (header level bits 1); 0 writes bits 3.
    const Bytes nine = compressWith(1, 9);
    EXPECT_EQ(nine[1] >> 6, 1);
    EXPECT_EQ(nine, compressWith(1, 3));
    EXPECT_EQ(compressWith(1, 0)[1] >> 6, 3);
    decodesWithPeers(nine, true, data);

    QZRStream z{};
    ASSERT_EQ(ziplib::QZRzipInit_(&z, 1, ziplib::QZR_VERSION, ziplib::kQZRStreamSize), 0);
    EXPECT_EQ(ziplib::QZRzipParams(&z, 10, 0), ziplib::QZR_STREAM_ERROR);
    EXPECT_EQ(ziplib::QZRzipParams(&z, -2, 0), ziplib::QZR_STREAM_ERROR);
    EXPECT_EQ(ziplib::QZRzipParams(&z, 1, 3), ziplib::QZR_STREAM_ERROR);
    ziplib::QZRzipEnd(&z);
}

TEST(DeflateStreamRecord, SwitchingBetweenStoredAndGreedyMidStream)
{
    const Bytes a = textLike(70000, 30), b = randomBytes(40000, 31), c = textLike(50000, 32);
    Deflater d;
    Bytes out;
    ASSERT_EQ(d.run(a, ziplib::QZR_NO_FLUSH, out), ziplib::QZR_OK);
    std::uint8_t buf[70000];
    d.z.next_out = buf;
    d.z.avail_out = sizeof buf;
    ASSERT_EQ(ziplib::QZRzipParams(&d.z, 0, 0), 0); // flushes what level 1 holds first
    out.insert(out.end(), buf, buf + (sizeof buf - d.z.avail_out));
    ASSERT_EQ(d.run(b, ziplib::QZR_NO_FLUSH, out), ziplib::QZR_OK);
    d.z.next_out = buf;
    d.z.avail_out = sizeof buf;
    ASSERT_EQ(ziplib::QZRzipParams(&d.z, 2, 0), 0);
    out.insert(out.end(), buf, buf + (sizeof buf - d.z.avail_out));
    ASSERT_EQ(d.run(c, ziplib::QZR_FINISH, out), ziplib::QZR_STREAM_END);
    Bytes all = a;
    all.insert(all.end(), b.begin(), b.end());
    all.insert(all.end(), c.begin(), c.end());
    decodesWithPeers(out, false, all);
}

// Between the greedy and the lazy level each keeps its own search structure over the window
// (the lists, the chains), made afresh when the level changes: a stream switched both ways
// with windows sliding at each level still decodes to its input.
TEST(DeflateStreamRecord, SwitchingBetweenGreedyAndLazyMidStream)
{
    const Bytes a = textLike(90000, 34), b = mixed(200000, 35), c = textLike(120000, 36);
    Deflater d;
    Bytes out;
    ASSERT_EQ(d.run(a, ziplib::QZR_NO_FLUSH, out), ziplib::QZR_OK);
    std::uint8_t buf[70000];
    d.z.next_out = buf;
    d.z.avail_out = sizeof buf;
    ASSERT_EQ(ziplib::QZRzipParams(&d.z, 9, 0), 0);
    out.insert(out.end(), buf, buf + (sizeof buf - d.z.avail_out));
    ASSERT_EQ(d.run(b, ziplib::QZR_NO_FLUSH, out), ziplib::QZR_OK);
    d.z.next_out = buf;
    d.z.avail_out = sizeof buf;
    ASSERT_EQ(ziplib::QZRzipParams(&d.z, 1, 0), 0);
    out.insert(out.end(), buf, buf + (sizeof buf - d.z.avail_out));
    ASSERT_EQ(d.run(c, ziplib::QZR_FINISH, out), ziplib::QZR_STREAM_END);
    Bytes all = a;
    all.insert(all.end(), b.begin(), b.end());
    all.insert(all.end(), c.begin(), c.end());
    decodesWithPeers(out, false, all);
}

TEST(DeflateStreamRecord, WrappedTrailerWithLittleOutputSpace)
{
    const Bytes data = textLike(30000, 33);
    QZRStream z{};
    ASSERT_EQ(ziplib::QZRzipInit_(&z, 1, ziplib::QZR_VERSION, ziplib::kQZRStreamSize), 0);
    z.next_in = data.data();
    z.avail_in = data.size();
    Bytes out;
    int rc;
    int calls = 0;
    do {
        std::uint8_t byte;
        z.next_out = &byte;
        z.avail_out = 1;
        rc = ziplib::QZRzip(&z, ziplib::QZR_FINISH);
        ASSERT_TRUE(rc == ziplib::QZR_OK || rc == ziplib::QZR_STREAM_END) << rc;
        if (z.avail_out == 0)
            out.push_back(byte);
        ++calls;
    } while (rc == ziplib::QZR_OK && calls < 1000000);
    EXPECT_EQ(rc, ziplib::QZR_STREAM_END);
    EXPECT_EQ(out.size(), z.total_out);
    decodesWithPeers(out, true, data);
    // Finished: more finish calls still say so; more input is refused.
    std::uint8_t spare[8];
    z.next_out = spare;
    z.avail_out = sizeof spare;
    EXPECT_EQ(ziplib::QZRzip(&z, ziplib::QZR_FINISH), ziplib::QZR_STREAM_END);
    z.next_in = data.data();
    z.avail_in = 10;
    EXPECT_EQ(ziplib::QZRzip(&z, ziplib::QZR_FINISH), ziplib::QZR_BUF_ERROR);
    EXPECT_EQ(ziplib::QZRzipEnd(&z), 0);
}

TEST(DeflateStreamRecord, PresetDictionary)
{
    const Bytes dictionary = textLike(40000, 34);
    const Bytes data = textLike(20000, 35);
    {
        Deflater raw;
        EXPECT_EQ(ziplib::QZRzipSetDictionary(&raw.z, dictionary.data(), 100), ziplib::QZR_STREAM_ERROR);
    }
    Deflater d(15);
    ASSERT_EQ(ziplib::QZRzipSetDictionary(&d.z, dictionary.data(), static_cast<unsigned>(dictionary.size())), 0);
    Bytes out;
    ASSERT_EQ(d.run(data, ziplib::QZR_FINISH, out), ziplib::QZR_STREAM_END);
    EXPECT_NE(out[1] & 0x20, 0); // the header announces the dictionary
    EXPECT_EQ(ziplib::QZRzipSetDictionary(&d.z, dictionary.data(), 100), ziplib::QZR_STREAM_ERROR); // too late
    Bytes back;
    ASSERT_TRUE(zlibDecompress(out, 15, back, &dictionary));
    EXPECT_EQ(back, data);
    // The history helps: the stream is smaller than without it.
    Bytes plain;
    ASSERT_TRUE(ourCompress(data, plain, 15));
    EXPECT_LT(out.size(), plain.size());
}

TEST(DeflateStreamRecord, CopyContinuesIdentically)
{
    const Bytes a = textLike(80000, 36), b = textLike(60000, 37);
    Deflater d;
    Bytes head;
    ASSERT_EQ(d.run(a, ziplib::QZR_NO_FLUSH, head), ziplib::QZR_OK);
    QZRStream copy{};
    ASSERT_EQ(ziplib::QZRzipCopy(&copy, &d.z), 0);
    Bytes tail1, tail2;
    ASSERT_EQ(d.run(b, ziplib::QZR_FINISH, tail1), ziplib::QZR_STREAM_END);
    copy.next_in = b.data();
    copy.avail_in = b.size();
    Bytes buf(200000);
    copy.next_out = buf.data();
    copy.avail_out = buf.size();
    ASSERT_EQ(ziplib::QZRzip(&copy, ziplib::QZR_FINISH), ziplib::QZR_STREAM_END);
    tail2.assign(buf.begin(), buf.begin() + static_cast<long>(buf.size() - copy.avail_out));
    EXPECT_EQ(tail1, tail2);
    EXPECT_EQ(ziplib::QZRzipEnd(&copy), 0);
    EXPECT_EQ(ziplib::QZRzipCopy(&copy, nullptr), ziplib::QZR_STREAM_ERROR);
}

TEST(DeflateStreamRecord, ArgumentAndStateErrors)
{
    auto init2 = [](int wbits, int mem, int strategy, int maxMatch, const char* version = ziplib::QZR_VERSION,
                    int size = ziplib::kQZRStreamSize) {
        QZRStream z{};
        const int rc = ziplib::QZRzipInit2_(&z, 1, 8, wbits, mem, strategy, maxMatch, version, size);
        if (rc == 0)
            ziplib::QZRzipEnd(&z);
        return rc;
    };
    EXPECT_EQ(init2(15, 8, 0, 258, "0.9"), ziplib::QZR_VERSION_ERROR);
    EXPECT_EQ(init2(15, 8, 0, 258, nullptr), ziplib::QZR_VERSION_ERROR);
    EXPECT_EQ(init2(15, 8, 0, 258, ziplib::QZR_VERSION, 52), ziplib::QZR_VERSION_ERROR);
    EXPECT_EQ(init2(8, 8, 0, 258), ziplib::QZR_STREAM_ERROR);
    EXPECT_EQ(init2(16, 8, 0, 258), ziplib::QZR_STREAM_ERROR);
    EXPECT_EQ(init2(15, 0, 0, 258), ziplib::QZR_STREAM_ERROR);
    EXPECT_EQ(init2(15, 10, 0, 258), ziplib::QZR_STREAM_ERROR);
    EXPECT_EQ(init2(15, 8, 3, 258), ziplib::QZR_STREAM_ERROR);
    EXPECT_EQ(init2(15, 8, 0, 2), ziplib::QZR_STREAM_ERROR);
    EXPECT_EQ(init2(15, 8, 0, 259), ziplib::QZR_STREAM_ERROR);
    EXPECT_EQ(init2(-9, 1, 2, 3), 0);

    Deflater d;
    std::uint8_t buf[16];
    d.z.next_out = buf;
    d.z.avail_out = 0;
    EXPECT_EQ(ziplib::QZRzip(&d.z, 0), ziplib::QZR_BUF_ERROR);
    d.z.avail_out = sizeof buf;
    EXPECT_EQ(ziplib::QZRzip(&d.z, 5), ziplib::QZR_STREAM_ERROR);
    d.z.next_in = nullptr;
    d.z.avail_in = 3;
    EXPECT_EQ(ziplib::QZRzip(&d.z, 0), ziplib::QZR_STREAM_ERROR);
    d.z.avail_in = 0;
    EXPECT_EQ(ziplib::QZRzip(&d.z, 0), ziplib::QZR_BUF_ERROR); // nothing to do

    // Ending before the finish releases everything and says the stream was busy.
    QZRStream z{};
    ASSERT_EQ(ziplib::QZRzipInit2_(&z, 1, 8, -15, 8, 0, 258, ziplib::QZR_VERSION, ziplib::kQZRStreamSize), 0);
    const Bytes data = textLike(1000, 38);
    z.next_in = data.data();
    z.avail_in = data.size();
    z.next_out = buf;
    z.avail_out = sizeof buf;
    ziplib::QZRzip(&z, 0);
    EXPECT_EQ(ziplib::QZRzipEnd(&z), ziplib::QZR_DATA_ERROR);
    EXPECT_EQ(z.state, nullptr);
}
