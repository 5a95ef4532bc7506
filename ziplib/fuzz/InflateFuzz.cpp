// Fuzz entry for the deflate engine. The first byte picks raw or wrapped decoding and
// the piece sizes; the rest is the stream. Checked on every input:
//  - decoding never reads or writes out of bounds (ASan) and always ends;
//  - decoding in small pieces gives the same result and bytes as one call;
//  - whatever zlib decodes completely, we decode to the same bytes;
//  - our compressor's output of the input decodes back to it, with zlib too.
#include "ziplib/engine/QZRCommon.h"
#include "ziplib/engine/QZRzipDeflate.h"
#include "ziplib/engine/unQZRzipInflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kMaxOutput = 1 << 20;

struct Result {
    int rc = 0;
    Bytes out;
};

Result ours(const std::uint8_t* data, std::size_t size, int windowBits, std::size_t inPiece, std::size_t outPiece,
           std::size_t cap = kMaxOutput)
{
    using namespace ziplib;
    Result r;
    QZRStream z{};
    if (unQZRzipInit2_(&z, windowBits, QZR_VERSION, kQZRStreamSize) != QZR_OK)
        std::abort();
    Bytes buf(outPiece);
    std::size_t fed = 0;
    for (;;) {
        if (z.avail_in == 0 && fed < size) {
            const std::size_t n = std::min(inPiece, size - fed);
            z.next_in = data + fed;
            z.avail_in = n;
            fed += n;
        }
        z.next_out = buf.data();
        z.avail_out = buf.size();
        r.rc = unQZRzip(&z, QZR_NO_FLUSH);
        r.out.insert(r.out.end(), buf.begin(), buf.begin() + static_cast<long>(buf.size() - z.avail_out));
        if (r.rc != QZR_OK || r.out.size() > cap)
            break;
    }
    if (r.rc == QZR_BUF_ERROR)
        r.rc = QZR_OK; // input ran out: same as stopping with more to come
    unQZRzipEnd(&z);
    return r;
}

bool zlibDecodes(const std::uint8_t* data, std::size_t size, int windowBits, Bytes& out)
{
    z_stream z{};
    if (inflateInit2(&z, windowBits) != Z_OK)
        return false;
    Bytes buf(65536);
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    int rc;
    do {
        z.next_out = buf.data();
        z.avail_out = static_cast<uInt>(buf.size());
        rc = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), buf.begin(), buf.begin() + static_cast<long>(buf.size() - z.avail_out));
    } while (rc == Z_OK && out.size() <= kMaxOutput);
    inflateEnd(&z);
    return rc == Z_STREAM_END;
}

void roundTrip(const std::uint8_t* data, std::size_t size, int level)
{
    using namespace ziplib;
    QZRStream z{};
    if (QZRzipInit2_(&z, level, 8, -15, 8, 0, 258, QZR_VERSION, kQZRStreamSize) != QZR_OK)
        std::abort();
    QZRzipParams(&z, level, 0);
    Bytes packed(size + size / 8 + 128);
    z.next_in = data;
    z.avail_in = size;
    z.next_out = packed.data();
    z.avail_out = packed.size();
    if (QZRzip(&z, QZR_FINISH) != QZR_STREAM_END)
        std::abort();
    packed.resize(z.total_out);
    QZRzipEnd(&z);
    const Result back = ours(packed.data(), packed.size(), -15, 1 << 20, 65536);
    if (back.rc != QZR_STREAM_END || back.out != Bytes(data, data + size))
        std::abort();
    Bytes peer;
    if (!zlibDecodes(packed.data(), packed.size(), -15, peer) || peer != back.out)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t selector = data[0];
    ++data;
    --size;
    const int windowBits = (selector & 1) ? 15 : -15;
    static const std::size_t pieces[8] = {1, 2, 3, 7, 64, 300, 4096, 16384};
    const std::size_t inPiece = pieces[(selector >> 1) & 7];
    const std::size_t outPiece = pieces[(selector >> 4) & 7];

    const Result whole = ours(data, size, windowBits, 1 << 20, 65536);
    // Tiny output pieces cost a call per byte: look at a shorter prefix then.
    const std::size_t piecedCap = outPiece < 300 ? 65536 : kMaxOutput;
    const Result pieced = ours(data, size, windowBits, inPiece, outPiece, piecedCap);
    const std::size_t common = std::min(whole.out.size(), pieced.out.size());
    if (!std::equal(whole.out.begin(), whole.out.begin() + static_cast<long>(common), pieced.out.begin()))
        std::abort();
    if (whole.out.size() <= piecedCap && pieced.out.size() <= piecedCap
        && (whole.rc != pieced.rc || whole.out != pieced.out))
        std::abort();

    Bytes peer;
    if (zlibDecodes(data, size, windowBits, peer) && peer.size() <= kMaxOutput) {
        if (whole.rc != ziplib::QZR_STREAM_END || whole.out != peer)
            std::abort();
    }

    if (size <= 65536)
        roundTrip(data, size, (selector >> 7) ? 0 : 1);
    return 0;
}
