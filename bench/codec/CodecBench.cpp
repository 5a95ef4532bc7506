// Decoding and encoding by our JPEG codec against libjpeg-turbo, side by side on the same
// photographs in one run, on two corpora: the bench's own (four wallpapers re-encoded by
// cjpeg at quality 90 in 4:4:4, 4:2:2, 4:2:0 and progressive 4:2:0) and twelve 12-megapixel
// photographs as cameras and photo programs write them (baseline 4:2:0, progressive 4:2:0
// and baseline 4:4:4 at quality 92, some with optimised tables). Per file: the full-size and
// the 1/8 decode (progressive files too), and the encode at the file's sampling and, for
// 4:4:4 files, at 4:2:0 as well; for each encode the size and the PSNR against the source
// of ours beside cjpeg's at the same quality, sampling and tables. The source of the encodes
// is the decoded photograph cropped by 3 x 5 pixels, as an edit leaves it, so that neither
// encoder meets the block grid of the file it came from (a re-encode on the same grid gives
// back nearly the same coefficients, which measures the forward transform, not the coding).
//
// The reference runs at its usual settings, through the TurboJPEG API with no flags: the
// accurate integer transforms (ISLOW), "fancy" (interpolating) chroma up-sampling, its SIMD
// kernels, chroma averaged over each cell when encoding subsampled; 1/8 is its scaled
// decoding; encoding uses its standard Annex K tables at quality 90 without optimised
// Huffman tables (as cjpeg does by default). Ours likewise at its defaults. Every time is
// the median of several runs, ours and the reference's taken in turns so that the load of a
// shared machine falls on both alike, as the thread's CPU time and as wall time: the targets
// judge the CPU-time ratio, which a busy machine's preemptions leave alone (both codecs run
// on the calling thread). Both encodes are decoded by libjpeg-turbo for the PSNR.
//
// Exits 1 when a target is missed (listed at the end), 2 when a corpus cannot be made.
#include "bench/BenchClock.h"
#include "bench/BenchTargets.h"
#include "codec/jpeg/JpgInternal.h"
#include "codec/jpeg/jpg.h"

#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kTimeTarget = 1.3;   // our time / libjpeg-turbo's, mean over a corpus
constexpr double kSizeTarget = 0.01;  // our encoded size at most 1 % above cjpeg's
constexpr double kPsnrTarget = 0.1;   // our PSNR at most 0.1 dB below cjpeg's
constexpr int kReps = 7;
constexpr int kQuality = 90;

std::vector<uint8_t> readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Time {
    double cpu = 0, wall = 0;
};

template <typename F>
Time timed(F f)
{
    const double c = bench::threadCpuSeconds();
    const auto a = Clock::now();
    f();
    return {bench::threadCpuSeconds() - c, std::chrono::duration<double>(Clock::now() - a).count()};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The median times of each routine, the routines taken in turns.
template <typename... F>
std::vector<Time> inTurns(int reps, F... f)
{
    std::vector<std::vector<double>> cpu(sizeof...(F)), wall(sizeof...(F));
    for (int i = 0; i < reps; ++i) {
        size_t k = 0;
        ((void)[&] {
            const Time t = timed(f);
            cpu[k].push_back(t.cpu);
            wall[k].push_back(t.wall);
            ++k;
        }(), ...);
    }
    std::vector<Time> out;
    for (size_t k = 0; k < sizeof...(F); ++k)
        out.push_back({median(cpu[k]), median(wall[k])});
    return out;
}

// Our time over the reference's, by CPU time and by wall time.
struct Ratio {
    double cpu, wall;
};
Ratio ratio(const Time& ours, const Time& theirs) { return {ours.cpu / theirs.cpu, ours.wall / theirs.wall}; }

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px; // B, G, R
};

bool decodeOurs(const std::vector<uint8_t>& j, int level, uint32_t mask, Picture* out)
{
    jpgHandle* h = nullptr;
    if (jpgReadPrologFromMemory(j.data(), j.size(), 4, &h))
        return false;
    jpgSetProcessorArchitectureFlag(h, mask);
    uint32_t process = 0;
    jpgReadGetCodingProcess(h, &process);
    int32_t w, hh;
    jpgReadScaleOutputGetImageSize(h, &w, &hh, level);
    out->w = w;
    out->h = hh;
    out->px.resize(size_t(w) * hh * 3);
    complibRect r{w, hh, w * 3, 24, 3, 8, out->px.data(), uint32_t(out->px.size())};
    uint32_t st;
    if (process == 0x2000)
        st = level == 3 ? jpgReadProgressiveToRect(h, &r, hh, 0) : jpgReadProgressiveScaleOutputToRect(h, &r, level);
    else
        st = jpgReadScaleOutputToRect(h, &r, hh, level);
    jpgReadEpilog(h);
    return st == 0;
}

bool decodeTurbo(tjhandle tj, const uint8_t* j, size_t n, int level, Picture* out)
{
    int w, h, sub, cs;
    if (tjDecompressHeader3(tj, j, n, &w, &h, &sub, &cs))
        return false;
    int s = 3 - level;
    out->w = (w + (1 << s) - 1) >> s;
    out->h = (h + (1 << s) - 1) >> s;
    out->px.resize(size_t(out->w) * out->h * 3);
    return tjDecompress2(tj, j, n, out->px.data(), out->w, 0, out->h, TJPF_BGR, 0) == 0;
}

std::vector<uint8_t> encodeOurs(const Picture& img, uint32_t word, uint32_t mask)
{
    jpgHandle* h = nullptr;
    if (jpgWritePrologToMemory(0, &h))
        return {};
    jpgSetProcessorArchitectureFlag(h, mask);
    jpgWriteSetSubsamplingFactor(h, word);
    jpgWriteSetQuantizationFactor(h, kQuality);
    complibRect r{img.w, img.h, img.w * 3, 24, 3, 8, const_cast<uint8_t*>(img.px.data()), uint32_t(img.px.size())};
    uint32_t st = jpgWriteFromRect(h, &r, img.h);
    uint8_t* bytes = nullptr;
    uint64_t n = 0;
    st |= jpgWriteEpilogToMemory(h, &bytes, &n);
    std::vector<uint8_t> out;
    if (st == 0)
        out.assign(bytes, bytes + n);
    jpgWriteFreeBitstream(bytes);
    return out;
}

std::vector<uint8_t> encodeTurbo(tjhandle tj, const Picture& img, int samp)
{
    unsigned char* out = nullptr;
    unsigned long n = 0;
    int st = tjCompress2(tj, img.px.data(), img.w, 0, img.h, TJPF_BGR, &out, &n, samp, kQuality, 0);
    std::vector<uint8_t> bytes;
    if (st == 0)
        bytes.assign(out, out + n);
    tjFree(out);
    return bytes;
}

Picture cropped(const Picture& p, int left, int top)
{
    Picture c;
    c.w = p.w - left;
    c.h = p.h - top;
    c.px.resize(size_t(c.w) * c.h * 3);
    for (int y = 0; y < c.h; ++y)
        std::copy_n(p.px.data() + (size_t(y + top) * p.w + left) * 3, size_t(c.w) * 3, c.px.data() + size_t(y) * c.w * 3);
    return c;
}

double psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size() || a.empty())
        return 0;
    double se = 0;
    for (size_t i = 0; i < a.size(); ++i)
        se += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    return se == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / (se / double(a.size())));
}

struct Mean {
    double sum = 0, worst = 0, wallSum = 0;
    int n = 0;
    void add(Ratio r)
    {
        sum += r.cpu;
        wallSum += r.wall;
        worst = std::max(worst, r.cpu);
        ++n;
    }
    double value() const { return n ? sum / n : 0; }
    double wall() const { return n ? wallSum / n : 0; }
};

void verdict(const std::string& what, const Mean& m)
{
    if (m.n == 0) {
        std::printf("  %-44s not measured\n", what.c_str());
        return;
    }
    std::printf("  %-44s %5.2f x (worst %.2f x; wall time %.2f x), target <= %.2f x: %s\n", what.c_str(), m.value(),
                m.worst, m.wall(), kTimeTarget,
                bench::target(what + " <= 1.3 x libjpeg-turbo", m.value() <= kTimeTarget));
}

struct Corpus {
    const char* title;
    fs::path folder;
    const char* script; // under tools/codec, makes the folder
};

bool makeCorpus(const Corpus& c)
{
    if (fs::exists(c.folder) && !fs::is_empty(c.folder))
        return true;
    std::string cmd = std::string(LUMENO_SOURCE) + "/tools/codec/" + c.script + " '" + c.folder.string() + "' >/dev/null";
    return std::system(cmd.c_str()) == 0 && fs::exists(c.folder) && !fs::is_empty(c.folder);
}

uint32_t samplingWord(int samp)
{
    return samp == TJSAMP_444 ? 0x111111 : samp == TJSAMP_422 ? 0x211111 : samp == TJSAMP_420 ? 0x221111 : 0;
}

const char* samplingName(int samp)
{
    return samp == TJSAMP_444 ? "4:4:4" : samp == TJSAMP_422 ? "4:2:2" : samp == TJSAMP_420 ? "4:2:0" : "other";
}

void runCorpus(const Corpus& c, tjhandle dtj, tjhandle ctj)
{
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(c.folder))
        if (e.path().extension() == ".jpg")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::printf("\n== %s (%zu files)\n", c.title, files.size());
    std::printf("%-26s %5s %-5s | %-24s | %-24s | %s\n", "file", "MP", "kind", "decode MP/s: ours turbo",
                "1/8 MP/s: ours turbo", "ratio ours/turbo: full, portable, 1/8");
    Mean full, fullPortable, eighthSeq, eighthProg, encode, encodePortable;
    double sizeWorst = -1, psnrWorst = 99;
    std::vector<std::string> encLines;
    for (const auto& f : files) {
        const auto j = readAll(f);
        Picture ours, turbo;
        int w = 0, hh = 0, samp = -1, cs = 0;
        tjDecompressHeader3(dtj, j.data(), j.size(), &w, &hh, &samp, &cs);
        if (!decodeTurbo(dtj, j.data(), j.size(), 3, &turbo) || !decodeOurs(j, 3, ~0u, &ours)) {
            std::printf("%-26s cannot be decoded\n", f.filename().c_str());
            bench::target(std::string(c.title) + ": " + f.filename().string() + " decoded", false);
            continue;
        }
        uint32_t process = 0;
        {
            jpgHandle* h = nullptr;
            if (jpgReadPrologFromMemory(j.data(), j.size(), 4, &h) == 0) {
                jpgReadGetCodingProcess(h, &process);
                jpgReadEpilog(h);
            }
        }
        const bool progressive = process == 0x2000;
        const double mp = double(turbo.w) * turbo.h / 1e6;
        auto t = inTurns(
            kReps, [&] { decodeOurs(j, 3, ~0u, &ours); }, [&] { decodeTurbo(dtj, j.data(), j.size(), 3, &turbo); });
        const Time tp = inTurns(3, [&] { decodeOurs(j, 3, 0, &ours); })[0];
        Picture o8, t8;
        auto e = inTurns(
            kReps, [&] { decodeOurs(j, 0, ~0u, &o8); }, [&] { decodeTurbo(dtj, j.data(), j.size(), 0, &t8); });
        char kind[16];
        std::snprintf(kind, sizeof kind, "%s%s", progressive ? "p" : "", samplingName(samp));
        const Ratio rf = ratio(t[0], t[1]), re = ratio(e[0], e[1]);
        std::printf("%-26s %5.1f %-6s| %8.1f %8.1f       | %8.1f %8.1f       | %.2f %.2f %.2f  (wall %.2f %.2f; PSNR to turbo %.1f dB)\n",
                    f.filename().c_str(), mp, kind, mp / t[0].cpu, mp / t[1].cpu, mp / e[0].cpu, mp / e[1].cpu, rf.cpu,
                    tp.cpu / t[1].cpu, re.cpu, rf.wall, re.wall, psnr(ours.px, turbo.px));
        full.add(rf);
        fullPortable.add(ratio(tp, t[1]));
        (progressive ? eighthProg : eighthSeq).add(re);

        // Encodes of the decoded picture cropped: at its own sampling, and 4:4:4 ones at 4:2:0 too.
        const Picture source = cropped(turbo, 3, 5);
        std::vector<int> samplings;
        if (samplingWord(samp))
            samplings.push_back(samp);
        if (samp == TJSAMP_444)
            samplings.push_back(TJSAMP_420);
        for (int to : samplings) {
            std::vector<uint8_t> mine, theirs;
            auto ct = inTurns(
                kReps, [&] { mine = encodeOurs(source, samplingWord(to), ~0u); }, [&] { theirs = encodeTurbo(ctj, source, to); });
            const Time cp = inTurns(3, [&] { encodeOurs(source, samplingWord(to), 0); })[0];
            const Ratio rc = ratio(ct[0], ct[1]);
            Picture back;
            double po = 0, pt = 0;
            if (!mine.empty() && decodeTurbo(dtj, mine.data(), mine.size(), 3, &back))
                po = psnr(source.px, back.px);
            if (!theirs.empty() && decodeTurbo(dtj, theirs.data(), theirs.size(), 3, &back))
                pt = psnr(source.px, back.px);
            const double size = theirs.empty() ? 1 : double(mine.size()) / double(theirs.size()) - 1;
            char line[320];
            std::snprintf(line, sizeof line,
                          "%-26s %-6s to %s | %8.1f %8.1f | %.2f %.2f %.2f | %9zu %9zu %+6.2f %% | %6.2f %6.2f %+5.2f dB",
                          f.filename().c_str(), kind, samplingName(to), mp / ct[0].cpu, mp / ct[1].cpu, rc.cpu, rc.wall,
                          cp.cpu / ct[1].cpu, mine.size(), theirs.size(), 100 * size, po, pt, po - pt);
            encLines.push_back(line);
            encode.add(rc);
            encodePortable.add(ratio(cp, ct[1]));
            sizeWorst = std::max(sizeWorst, size);
            psnrWorst = std::min(psnrWorst, po - pt);
            const std::string what = std::string(c.title) + ": " + f.filename().string() + " to " + samplingName(to);
            bench::target(what + ", size within 1 % of cjpeg's", !mine.empty() && size <= kSizeTarget);
            bench::target(what + ", PSNR within 0.1 dB of cjpeg's", !mine.empty() && po >= pt - kPsnrTarget);
        }
    }
    std::printf("\n%-26s %-16s | %-17s | %-14s | %-9s %-9s %-8s | %-6s %-6s %s\n", "file (encode q90)", "kind",
                "MP/s: ours turbo", "ratio v wall p", "ours B", "turbo B", "size", "PSNR ours", "turbo", "");
    for (auto& l : encLines)
        std::printf("%s\n", l.c_str());
    const std::string t = c.title;
    std::printf("\n%s: mean ratio of our thread CPU time to libjpeg-turbo's (vector path)\n", c.title);
    verdict(t + ", decode full size", full);
    verdict(t + ", decode 1/8 (sequential)", eighthSeq);
    verdict(t + ", decode 1/8 (progressive)", eighthProg);
    verdict(t + ", encode q90", encode);
    std::printf("  %-44s %5.2f x decode, %.2f x encode\n", "portable path", fullPortable.value(), encodePortable.value());
    std::printf("  %-44s %+.2f %%, target <= %+.0f %%: %s\n", "largest size above cjpeg's", 100 * sizeWorst,
                100 * kSizeTarget, sizeWorst <= kSizeTarget ? "met" : "NOT met");
    std::printf("  %-44s %+.2f dB, target >= %+.1f dB: %s\n", "lowest PSNR beside cjpeg's", psnrWorst, -kPsnrTarget,
                psnrWorst >= -kPsnrTarget ? "met" : "NOT met");
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<Corpus> corpora = {
        {"bench corpus", fs::path(LUMENO_BENCH_CORPUS), "make-bench-corpus.sh"},
        {"real photos", fs::path(LUMENO_BENCH_CORPUS "-real"), "make-real-photos.sh"},
    };
    if (argc > 1) // a folder of one's own instead
        corpora = {{"given folder", fs::path(argv[1]), nullptr}};
    for (const auto& c : corpora)
        if (c.script ? !makeCorpus(c) : !fs::is_directory(c.folder)) {
            std::printf("codec bench: no corpus at %s (plasma-workspace-wallpapers, imagemagick or "
                        "libjpeg-turbo-progs missing?)\n",
                        c.folder.c_str());
            return bench::targetsExitCode(2);
        }
    std::printf("Reference: libjpeg-turbo %s through the TurboJPEG API with no flags (ISLOW integer DCT, fancy "
                "up-sampling, its SIMD kernels), B,G,R output; encoding at quality %d, the same sampling, standard "
                "tables.\nOurs: the vector path on %s kernels (portable path for comparison), its default settings. "
                "Median of %d runs, taken in turns.\nMP/s and ratios by the thread's CPU time (the targets judge "
                "these); \"wall\" gives the ratios by wall time beside them.\n",
                LUMENO_TURBOJPEG_VERSION, kQuality, jpgHaveAvx2() ? "AVX2" : "SSE2", kReps);
    tjhandle dtj = tjInitDecompress(), ctj = tjInitCompress();
    for (const auto& c : corpora)
        runCorpus(c, dtj, ctj);
    tjDestroy(dtj);
    tjDestroy(ctj);
    std::printf("\n");
    return bench::targetsExitCode();
}
