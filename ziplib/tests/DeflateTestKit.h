// Test helpers for the deflate engine: a bit writer for hand-made streams, a small
// independent decoder that reports block types and tokens (to check what our encoder
// chose, not only that it decodes), reference codecs (zlib, libdeflate) and test data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ziptest {

using Bytes = std::vector<std::uint8_t>;

// Writes bits least significant first; Huffman codes most significant bit first.
class BitWriter {
public:
    void bits(std::uint32_t value, int count);
    void code(std::uint32_t code, int length);
    void align();
    void byte(std::uint8_t b);
    Bytes finish();

private:
    Bytes m_out;
    std::uint64_t m_buf = 0;
    int m_count = 0;
};

// Canonical codes (RFC 1951 3.2.2) for the given lengths, not reversed.
std::vector<std::uint32_t> canonicalCodes(const std::vector<int>& lengths);

// A dynamic block header whose code-length code gives every length 0..15 a 4-bit code.
void writeDynamicHeader(BitWriter& w, bool last, const std::vector<int>& litLengths, const std::vector<int>& distLengths);

struct Token {
    int literal = -1; // 0..255, or -1 for a match
    int length = 0;
    int distance = 0;
};

struct TracedBlock {
    int type = 0; // 0 stored, 1 fixed, 2 dynamic
    bool last = false;
    std::size_t storedLength = 0;
    std::vector<Token> tokens;
};

struct Trace {
    bool ok = false;
    std::vector<TracedBlock> blocks;
    Bytes output;
};

// Decodes a raw deflate stream, keeping every block and token.
Trace traceDeflate(const Bytes& raw);

// Reference codecs. windowBits as zlib takes them (negative: raw).
Bytes zlibCompress(const Bytes& in, int level, int windowBits, int strategy = 0, const Bytes* dictionary = nullptr);
bool zlibDecompress(const Bytes& in, int windowBits, Bytes& out, const Bytes* dictionary = nullptr);
Bytes libdeflateCompress(const Bytes& in, int level, bool wrapped);
bool libdeflateDecompress(const Bytes& in, bool wrapped, std::size_t expectedSize, Bytes& out);

// Our engine, whole buffer in and out. Returns false on any engine error.
bool ourCompress(const Bytes& in, Bytes& out, int windowBits = -15, int level = 1, int memLevel = 8,
                 std::size_t outPiece = 1 << 20, std::size_t inPiece = 1 << 30);
bool ourDecompress(const Bytes& in, Bytes& out, int windowBits = -15, std::size_t outPiece = 1 << 20,
                   std::size_t inPiece = 1 << 30, int* lastResult = nullptr);

// Deterministic data.
Bytes textLike(std::size_t size, std::uint32_t seed);
Bytes randomBytes(std::size_t size, std::uint32_t seed);
Bytes repeated(std::size_t size, const std::string& pattern);
Bytes mixed(std::size_t size, std::uint32_t seed);

} // namespace ziptest
