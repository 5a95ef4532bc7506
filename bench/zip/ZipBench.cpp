// Deflate and inflate of the zip library side by side with zlib (levels 1 and 6) and
// libdeflate (levels 1 and 6) on a fixed corpus made by tools/zip/make-corpus, plus
// three generated inputs. Every stream is first decoded by all three decoders and
// compared with its input; then each operation is timed (best of several runs).
// Like is compared with like: the level the archives use (1) against zlib's level 1, and
// the best level ours offers (9, which means 3) against zlib's default level 6.
//
//   zip_bench [corpus folder]      (default: the build's zip-corpus, or $LUMENO_ZIP_CORPUS)
//
// Exits 1 when a target is missed or a stream does not decode to its input.
#include "bench/BenchTargets.h"
#include "ziplib/engine/QZRCommon.h"
#include "ziplib/engine/QZRzipDeflate.h"
#include "ziplib/engine/unQZRzipInflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// ---- the codecs ----------------------------------------------------------------

// The zip entries' settings: default level (-1, that is 1), raw, 32 KB window; another
// level through QZRzipParams.
Bytes oursCompress(const Bytes& in, int level)
{
    using namespace ziplib;
    QZRStream z{};
    // The negative window bits ask for a raw stream without header or trailer, which the decoders
    // below expect with their own -15.
    QZRzipInit2_(&z, -1, 8, -15, 8, 0, 258, QZR_VERSION, kQZRStreamSize);
    // The level is changed before any input is set, so the whole stream is written at the new
    // level.
    if (level != -1)
        QZRzipParams(&z, level, 0);
    // There is one compress call and no loop, so the buffer must hold the whole stream even when
    // the input does not shrink. An input of 1,048,576 bytes gets 1,048,576 + 131,072 + 1024 =
    // 1,180,672; an empty one still gets 1024.
    Bytes out(in.size() + in.size() / 8 + 1024);
    z.next_in = in.data();
    z.avail_in = in.size();
    z.next_out = out.data();
    z.avail_out = out.size();
    const int rc = QZRzip(&z, QZR_FINISH);
    out.resize(z.total_out);
    QZRzipEnd(&z);
    // A stream that was not finished is answered as empty. That is no valid deflate stream, so the
    // round-trip check in main reports it instead of timing half a result unnoticed.
    if (rc != QZR_STREAM_END)
        out.clear();
    return out;
}

// Same raw format and 32 KB window as oursCompress, so the sizes compare without any header bytes.
Bytes zlibCompress(const Bytes& in, int level)
{
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound has to come after deflateInit2, as the bound depends on the settings. With that
    // much room a single deflate call with Z_FINISH completes the stream.
    Bytes out(deflateBound(&z, static_cast<uLong>(in.size())));
    // zlib's next_in is a pointer to non-const by default; deflate only reads through it.
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

Bytes libdeflateCompress(const Bytes& in, int level)
{
    // Allocated and freed in each call, so its setup is part of the measured time, just as the
    // stream setup is for the other two compressors.
    libdeflate_compressor* c = libdeflate_alloc_compressor(level);
    Bytes out(libdeflate_deflate_compress_bound(c, in.size()));
    // The compressor writes into the full-size buffer first; the byte count it answers then trims
    // the vector.
    out.resize(libdeflate_deflate_compress(c, in.data(), in.size(), out.data(), out.size()));
    libdeflate_free_compressor(c);
    return out;
}

// Decoders write into `out`, sized to the expected output; answer the bytes produced.
std::size_t oursInflate(const Bytes& in, Bytes& out, std::size_t piece = 0)
{
    using namespace ziplib;
    QZRStream z{};
    unQZRzipInit2_(&z, -15, QZR_VERSION, kQZRStreamSize);
    int rc;
    // With piece 0 the whole stream and the whole output buffer are offered in a single call.
    if (piece == 0) {
        z.next_in = in.data();
        z.avail_in = in.size();
        z.next_out = out.data();
        z.avail_out = out.size();
        rc = unQZRzip(&z, QZR_NO_FLUSH);
    } else {
        // As the zip entries do: 16 KB of input and of output at a time.
        std::size_t fed = 0;
        // Set only once: the decoder moves next_out forward itself, while the loop just renews the
        // room it may use.
        z.next_out = out.data();
        do {
            // New input is handed over only when the last piece is used up, otherwise its rest
            // would be lost. A stream of 40,000 bytes in pieces of 16,384 goes in as 16,384,
            // 16,384 and 7,232.
            if (z.avail_in == 0 && fed < in.size()) {
                const std::size_t n = std::min(piece, in.size() - fed);
                z.next_in = in.data() + fed;
                z.avail_in = n;
                fed += n;
            }
            // The room is capped by what is left in out, so the last piece cannot run past its
            // end. Once out is full this becomes 0.
            z.avail_out = std::min(piece, out.size() - z.total_out);
            rc = unQZRzip(&z, QZR_NO_FLUSH);
        } while (rc == QZR_OK);
    }
    const std::size_t n = z.total_out;
    unQZRzipEnd(&z);
    // SIZE_MAX marks a failed or unfinished stream. Zero could not serve, as it is the right
    // answer for an empty input.
    return rc == QZR_STREAM_END ? n : SIZE_MAX;
}

// Follows oursInflate step by step, with the same piece sizes and the same refill rule, so that
// the two times differ by the decoder alone.
std::size_t zlibInflate(const Bytes& in, Bytes& out, std::size_t piece = 0)
{
    z_stream z{};
    inflateInit2(&z, -15);
    int rc;
    if (piece == 0) {
        z.next_in = const_cast<Bytef*>(in.data());
        z.avail_in = static_cast<uInt>(in.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        rc = inflate(&z, Z_NO_FLUSH);
    } else {
        std::size_t fed = 0;
        z.next_out = out.data();
        do {
            if (z.avail_in == 0 && fed < in.size()) {
                const std::size_t n = std::min(piece, in.size() - fed);
                z.next_in = const_cast<Bytef*>(in.data() + fed);
                z.avail_in = static_cast<uInt>(n);
                fed += n;
            }
            z.avail_out = static_cast<uInt>(std::min(piece, out.size() - z.total_out));
            // When neither input nor room is left, inflate answers Z_BUF_ERROR, so a truncated
            // stream ends the loop instead of spinning.
            rc = inflate(&z, Z_NO_FLUSH);
        } while (rc == Z_OK);
    }
    const std::size_t n = z.total_out;
    inflateEnd(&z);
    return rc == Z_STREAM_END ? n : SIZE_MAX;
}

std::size_t libdeflateInflate(const Bytes& in, Bytes& out)
{
    // Made on the first call and reused afterwards. main's round-trip check makes that first call,
    // so the allocation stays out of the timings, unlike the per-call setup of the two stream
    // decoders.
    static libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    std::size_t actual = 0;
    // Passing &actual allows an output shorter than the buffer. Without it libdeflate demands an
    // exact fit and would refuse the callers' buffers, which are one byte larger than the data.
    if (libdeflate_deflate_decompress(d, in.data(), in.size(), out.data(), out.size(), &actual) != LIBDEFLATE_SUCCESS)
        return SIZE_MAX;
    return actual;
}

// ---- timing ---------------------------------------------------------------------

double seconds(const std::function<void()>& job)
{
    using clock = std::chrono::steady_clock;
    job(); // warm caches and allocators
    double best = 1e30;
    const auto start = clock::now();
    int runs = 0;
    do {
        const auto t0 = clock::now();
        job();
        best = std::min(best, std::chrono::duration<double>(clock::now() - t0).count());
        ++runs;
    } while (runs < 3 || (std::chrono::duration<double>(clock::now() - start).count() < 0.25 && runs < 200));
    return best;
}

// Megabytes are 10^6 bytes here: 1,048,576 bytes in 2 ms give 524.3 MB/s. A time of zero gives 0
// instead of a division by zero.
double mbps(std::size_t bytes, double secs)
{
    return secs > 0 ? bytes / secs / 1e6 : 0;
}

// The name also serves as the key of the stored streams in main, so two inputs must not share one.
struct Input {
    std::string name;
    Bytes data;
};

// Reads the files directly in the folder, not those in subfolders, and appends the generated
// inputs after them.
std::vector<Input> loadCorpus(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<Input> inputs;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file() && e.path().filename() != "MANIFEST.txt")
            files.push_back(e.path());
    // The directory iterator has no defined order; sorting gives the same table rows on each run.
    std::sort(files.begin(), files.end());
    for (const auto& p : files) {
        std::ifstream f(p, std::ios::binary);
        inputs.push_back({p.filename().string(), Bytes(std::istreambuf_iterator<char>(f), {})});
    }
    // A fixed seed makes the same bytes on each run and platform, as the standard defines this
    // generator's sequence. Compressed sizes stay comparable between runs.
    std::mt19937 rng(1);
    Bytes random(1 << 20);
    for (auto& b : random)
        b = static_cast<std::uint8_t>(rng());
    Bytes pattern(1 << 20);
    const char motif[] = "<frame x=\"12\" y=\"40\" w=\"300\"/>\n";
    // The motif repeats without its closing NUL: sizeof is 32, so the period is 31, and byte 31 is
    // the first character again.
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<std::uint8_t>(motif[i % (sizeof motif - 1)]);
    // The three cover the extremes: one long run, a short repeated text, and data that deflate
    // cannot shrink.
    inputs.push_back({"(zeros)", Bytes(1 << 20, 0)});
    inputs.push_back({"(pattern)", pattern});
    inputs.push_back({"(random)", random});
    return inputs;
}

} // namespace

int main(int argc, char** argv)
{
    std::string folder = ZIP_CORPUS_DIR;
    // The later source wins: the build's folder, then the environment variable, then the command
    // line argument.
    if (const char* env = std::getenv("LUMENO_ZIP_CORPUS"))
        folder = env;
    if (argc > 1)
        folder = argv[1];
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "zip_bench: no corpus at %s (make it with tools/zip/make-corpus)\n", folder.c_str());
        return bench::targetsExitCode(2);
    }
    const std::vector<Input> inputs = loadCorpus(folder);

    struct Compressor {
        const char* name;
        std::function<Bytes(const Bytes&)> run;
    };
    // The names are also keys: the tables and ratios below look them up as text. The maps create a
    // zero entry for an unknown key, so a renamed compressor has to be renamed there too.
    const std::vector<Compressor> compressors = {
        {"ours-1", [](const Bytes& b) { return oursCompress(b, -1); }},
        {"ours-9", [](const Bytes& b) { return oursCompress(b, 9); }},
        {"zlib-1", [](const Bytes& b) { return zlibCompress(b, 1); }},
        {"zlib-6", [](const Bytes& b) { return zlibCompress(b, 6); }},
        {"ldef-1", [](const Bytes& b) { return libdeflateCompress(b, 1); }},
        {"ldef-6", [](const Bytes& b) { return libdeflateCompress(b, 6); }},
    };
    struct Decoder {
        const char* name;
        std::function<std::size_t(const Bytes&, Bytes&)> run;
    };
    // The lambdas supply the piece argument, since a std::function does not carry over a default
    // parameter. 16384 is the 16 KB piece size.
    const std::vector<Decoder> decoders = {
        {"ours", [](const Bytes& s, Bytes& o) { return oursInflate(s, o); }},
        {"zlib", [](const Bytes& s, Bytes& o) { return zlibInflate(s, o); }},
        {"ldef", libdeflateInflate},
        {"ours16K", [](const Bytes& s, Bytes& o) { return oursInflate(s, o, 16384); }},
        {"zlib16K", [](const Bytes& s, Bytes& o) { return zlibInflate(s, o, 16384); }},
    };

    std::size_t totalIn = 0;
    // Sums over the inputs, of bytes and of best times in seconds. Ratios taken from them weigh an
    // input by its size or time, unlike a mean of per-file ratios.
    std::map<std::string, std::size_t> totalSize;
    std::map<std::string, double> totalCompress;
    std::map<std::string, double> totalInflate; // "stream/decoder"
    int failures = 0;

    std::printf("Compression: compressed size (bytes) and MB/s of input\n");
    std::printf("%-22s %10s", "file", "size");
    for (const auto& c : compressors)
        std::printf(" | %-8s %9s %7s", c.name, "bytes", "MB/s");
    std::printf("\n");

    // Keeps the compressed data by input name and compressor name, so that the decompression part
    // needs no second compression.
    std::map<std::string, std::map<std::string, Bytes>> streams;
    for (const auto& in : inputs) {
        totalIn += in.data.size();
        std::printf("%-22s %10zu", in.name.c_str(), in.data.size());
        for (const auto& c : compressors) {
            Bytes stream = c.run(in.data);
            // Correctness rides along: all three decoders must give the input back.
            for (const auto& d : decoders) {
                // The extra byte lets a decoder that produces too much show a wrong length, and
                // gives an empty input a buffer that is not empty.
                Bytes out(in.data.size() + 1);
                const std::size_t n = d.run(stream, out);
                // The length is compared first, so a failed decode, which answers SIZE_MAX, never
                // gets as far as the bytes.
                if (n != in.data.size() || !std::equal(in.data.begin(), in.data.end(), out.begin())) {
                    std::fprintf(stderr, "\nMISMATCH: %s stream of %s decoded by %s\n", c.name, in.name.c_str(), d.name);
                    // A mismatch is counted and the run goes on, so one report shows every failing
                    // pair.
                    ++failures;
                }
            }
            // Compresses again only for the clock and discards the results; the stream checked
            // above is the one that is kept.
            const double t = seconds([&] { c.run(in.data); });
            totalCompress[c.name] += t;
            totalSize[c.name] += stream.size();
            std::printf(" | %-8s %9zu %7.1f", "", stream.size(), mbps(in.data.size(), t));
            // Moved last, because the size of stream is still needed for the totals and the table.
            streams[in.name][c.name] = std::move(stream);
        }
        std::printf("\n");
    }

    std::printf("\nDecompression: MB/s of output, per compressor's stream and decoder\n");
    std::printf("%-22s %-7s", "file", "stream");
    for (const auto& d : decoders)
        std::printf(" %9s", d.name);
    std::printf("\n");
    for (const auto& in : inputs) {
        for (const char* sname : {"ours-1", "zlib-6", "ldef-6"}) {
            const Bytes& stream = streams[in.name][sname];
            std::printf("%-22s %-7s", in.name.c_str(), sname);
            // One buffer serves all decoders and runs, so its allocation is not in the times. The
            // results are not compared here, as the same streams were checked above.
            Bytes out(in.data.size() + 1);
            for (const auto& d : decoders) {
                const double t = seconds([&] { d.run(stream, out); });
                // Builds keys such as zlib-6/ours16K, which the ratios below spell out in full.
                totalInflate[std::string(sname) + "/" + d.name] += t;
                std::printf(" %9.1f", mbps(in.data.size(), t));
            }
            std::printf("\n");
        }
    }

    std::printf("\nTotals over %zu inputs, %zu bytes\n", inputs.size(), totalIn);
    for (const auto& c : compressors)
        std::printf("  deflate %-7s %10zu bytes (%.4f of input)  %7.1f MB/s\n", c.name, totalSize[c.name],
                    double(totalSize[c.name]) / totalIn, mbps(totalIn, totalCompress[c.name]));
    for (const char* sname : {"ours-1", "zlib-6", "ldef-6"})
        for (const auto& d : decoders)
            std::printf("  inflate %-7s stream by %-8s %7.1f MB/s\n", sname, d.name,
                        mbps(totalIn, totalInflate[std::string(sname) + "/" + d.name]));

    // Ours is divided by zlib throughout, in bytes or in seconds, so a value below 1 means smaller
    // or faster.
    const double size1 = double(totalSize["ours-1"]) / totalSize["zlib-1"];
    const double size9 = double(totalSize["ours-9"]) / totalSize["zlib-6"];
    const double time1 = totalCompress["ours-1"] / totalCompress["zlib-1"];
    const double time9 = totalCompress["ours-9"] / totalCompress["zlib-6"];
    // Both decoders read the same zlib stream here, so a difference between the compressors plays
    // no part.
    const double inflZ6 = totalInflate["zlib-6/ours"] / totalInflate["zlib-6/zlib"];
    const double inflOurs = totalInflate["ours-1/ours"] / totalInflate["ours-1/zlib"];
    const double infl16 = totalInflate["zlib-6/ours16K"] / totalInflate["zlib-6/zlib16K"];
    std::printf("\nRatios ours / zlib\n");
    std::printf("  deflate size  level 1 / zlib-1 %.3f   level 9 / zlib-6 %.3f   (level 1 / zlib-6 %.3f)\n", size1, size9,
                double(totalSize["ours-1"]) / totalSize["zlib-6"]);
    std::printf("  deflate time  level 1 / zlib-1 %.3f   level 9 / zlib-6 %.3f\n", time1, time9);
    std::printf("  inflate time  zlib-6 streams %.3f   our streams %.3f   16 KB pieces %.3f\n", inflZ6, inflOurs, infl16);
    std::printf("\nTargets\n");
    // Each limit is an upper bound and is met when reached exactly. percent changes only the
    // printed form: a size ratio of 1.012 shows as +1.2 % and passes the limit of 1.03.
    auto target = [&](const char* what, double value, double limit, bool percent) {
        const char* verdict = bench::target(what, value <= limit);
        if (percent)
            std::printf("  %-56s %+6.1f %%  %s\n", what, (value - 1) * 100, verdict);
        else
            std::printf("  %-56s %6.3f    %s\n", what, value, verdict);
    };
    target("inflate time <= 1.00 x zlib (zlib-6 streams)", inflZ6, 1.0, false);
    target("deflate time, archives' level 1 <= 1.50 x zlib -1", time1, 1.5, false);
    target("deflate time, best level 9 <= 1.50 x zlib -6", time9, 1.5, false);
    target("deflate size, archives' level 1 within 3 % of zlib -1", size1, 1.03, true);
    target("deflate size, best level 9 within 3 % of zlib -6", size9, 1.03, true);
    if (failures)
        std::printf("\n%d round-trip mismatches\n", failures);
    // A round-trip mismatch hands over 1, so wrong output counts even when the speed and size
    // targets are met.
    return bench::targetsExitCode(failures ? 1 : 0);
}
