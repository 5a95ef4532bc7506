// Decoding and encoding speed of our JPEG codec against libjpeg-turbo, side by side on
// the same photographs in one run: full size and 1/8, the vector and the portable path, and
// the encoded sizes at the same quality and tables. Prints megapixels per second, the ratio
// of our time to libjpeg-turbo's per file and their means against the targets.
//
// The reference runs at its usual settings, through the TurboJPEG API with no flags: the
// accurate integer transforms (ISLOW), "fancy" (interpolating) chroma up-sampling, its SIMD
// kernels; 1/8 is its scaled decoding; encoding uses its standard Annex K tables at the same
// quality and sampling, without optimised Huffman tables. Ours likewise: accurate integer
// transforms, chroma interpolated across (repeated down), standard tables. Every time is the
// best of several runs, ours and the reference's taken in turns so that the load of a shared
// machine falls on both alike.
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

constexpr double kTarget = 1.3;
constexpr int kReps = 5;

std::vector<uint8_t> readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

template <typename F>
double seconds(F f)
{
    auto a = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - a).count();
}

// The best time of each routine, the routines taken in turns.
template <typename... F>
std::vector<double> bestInTurns(int reps, F... f)
{
    std::vector<double> best(sizeof...(F), 1e30);
    for (int i = 0; i < reps; ++i) {
        size_t k = 0;
        ((best[k] = std::min(best[k], seconds(f)), ++k), ...);
    }
    return best;
}

struct Decoded {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
};

bool decodeOurs(const std::vector<uint8_t>& j, int level, uint32_t mask, Decoded* out)
{
    jpgHandle* h = nullptr;
    if (jpgReadPrologFromMemory(j.data(), j.size(), 4, &h))
        return false;
    jpgSetProcessorArchitectureFlag(h, mask);
    uint32_t process = 0;
    jpgReadGetCodingProcess(h, &process);
    int32_t w, hh;
    if (process == 0x2000 || level == 3)
        jpgReadGetImageSize(h, &w, &hh);
    else
        jpgReadScaleOutputGetImageSize(h, &w, &hh, level);
    out->w = w;
    out->h = hh;
    out->px.resize(size_t(w) * hh * 3);
    complibRect r{w, hh, w * 3, 24, 3, 8, out->px.data(), uint32_t(out->px.size())};
    uint32_t st = process == 0x2000 ? jpgReadProgressiveToRect(h, &r, hh, 0) : jpgReadScaleOutputToRect(h, &r, hh, level);
    jpgReadEpilog(h);
    return st == 0;
}

bool decodeTurbo(tjhandle tj, const std::vector<uint8_t>& j, int level, Decoded* out)
{
    int w, h, sub, cs;
    if (tjDecompressHeader3(tj, j.data(), j.size(), &w, &h, &sub, &cs))
        return false;
    int s = 3 - level;
    out->w = (w + (1 << s) - 1) >> s;
    out->h = (h + (1 << s) - 1) >> s;
    out->px.resize(size_t(out->w) * out->h * 3);
    return tjDecompress2(tj, j.data(), j.size(), out->px.data(), out->w, 0, out->h, TJPF_BGR, 0) == 0;
}

size_t encodeOurs(const Decoded& img, uint32_t word, uint32_t mask, std::vector<uint8_t>* keep = nullptr)
{
    jpgHandle* h = nullptr;
    if (jpgWritePrologToMemory(0, &h))
        return 0;
    jpgSetProcessorArchitectureFlag(h, mask);
    jpgWriteSetSubsamplingFactor(h, word);
    jpgWriteSetQuantizationFactor(h, 90);
    complibRect r{img.w, img.h, img.w * 3, 24, 3, 8, const_cast<uint8_t*>(img.px.data()), uint32_t(img.px.size())};
    uint32_t st = jpgWriteFromRect(h, &r, img.h);
    uint8_t* bytes = nullptr;
    uint64_t n = 0;
    jpgWriteEpilogToMemory(h, &bytes, &n);
    if (keep)
        keep->assign(bytes, bytes + n);
    jpgWriteFreeBitstream(bytes);
    return st ? 0 : size_t(n);
}

size_t encodeTurbo(tjhandle tj, const Decoded& img, int samp)
{
    unsigned char* out = nullptr;
    unsigned long n = 0;
    int st = tjCompress2(tj, img.px.data(), img.w, 0, img.h, TJPF_BGR, &out, &n, samp, 90, 0);
    tjFree(out);
    return st ? 0 : size_t(n);
}

double psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    double se = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        se += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    return se == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / (se / double(a.size())));
}

struct Mean {
    double sum = 0;
    int n = 0;
    void add(double v)
    {
        sum += v;
        ++n;
    }
    double value() const { return n ? sum / n : 0; }
};

void verdict(const char* what, const Mean& m)
{
    std::printf("%-34s %5.2f x  (target <= %.2f x: %s)\n", what, m.value(), kTarget,
                m.n == 0 ? "not measured" : m.value() <= kTarget ? "met" : "NOT met");
}

} // namespace

int main(int argc, char** argv)
{
    fs::path corpus = argc > 1 ? fs::path(argv[1]) : fs::path(LUMENO_BENCH_CORPUS);
    if (!fs::exists(corpus) || fs::is_empty(corpus)) {
        std::string cmd = std::string(LUMENO_SOURCE) + "/tools/codec/make-bench-corpus.sh '" + corpus.string() + "' >/dev/null";
        if (std::system(cmd.c_str()) != 0 || !fs::exists(corpus)) {
            std::printf("codec bench: no corpus (plasma-workspace-wallpapers missing?)\n");
            return 0;
        }
    }
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(corpus))
        if (e.path().extension() == ".jpg")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::printf("Reference: libjpeg-turbo %s through the TurboJPEG API with no flags (ISLOW integer DCT, fancy "
                "up-sampling, its SIMD kernels), B,G,R output; encoding at quality 90, the same sampling, standard "
                "tables.\nOurs: the vector path on %s kernels (portable path for comparison). Best of %d runs, taken "
                "in turns.\n\n",
                LUMENO_TURBOJPEG_VERSION, jpgHaveAvx2() ? "AVX2" : "SSE2", kReps);
    tjhandle dtj = tjInitDecompress(), ctj = tjInitCompress();
    std::printf("%-28s %5s | %-31s | %-31s | %s\n", "file", "MP", "decode MP/s: ours vec/port turbo", "1/8 MP/s: ours vec/port turbo",
                "ratio ours/turbo time: full vec, port, 1/8 vec");
    Mean full, fullPortable, eighth, progressiveFull, encode, encodePortable;
    double sizeWorst = 0;
    std::vector<std::string> encLines;
    for (const auto& f : files) {
        auto j = readAll(f);
        Decoded ours, turbo;
        if (!decodeTurbo(dtj, j, 3, &turbo) || !decodeOurs(j, 3, ~0u, &ours)) {
            std::printf("%-28s cannot be decoded\n", f.filename().c_str());
            continue;
        }
        double mp = double(turbo.w) * turbo.h / 1e6;
        auto t = bestInTurns(
            kReps, [&] { decodeOurs(j, 3, ~0u, &ours); }, [&] { decodeTurbo(dtj, j, 3, &turbo); });
        const double tv = t[0], tt = t[1];
        const double tp = bestInTurns(2, [&] { decodeOurs(j, 3, 0, &ours); })[0];
        double quality = psnr(ours.px, turbo.px);
        uint32_t process = 0;
        {
            jpgHandle* h = nullptr;
            if (jpgReadPrologFromMemory(j.data(), j.size(), 4, &h) == 0) {
                jpgReadGetCodingProcess(h, &process);
                jpgReadEpilog(h);
            }
        }
        const bool progressive = process == 0x2000;
        double ev = 0, ep = 0, et = 0;
        if (!progressive) {
            Decoded o8, t8;
            auto e = bestInTurns(
                kReps, [&] { decodeOurs(j, 0, ~0u, &o8); }, [&] { decodeTurbo(dtj, j, 0, &t8); });
            ev = e[0];
            et = e[1];
            ep = bestInTurns(2, [&] { decodeOurs(j, 0, 0, &o8); })[0];
            eighth.add(ev / et);
        }
        char eighthRatio[16] = " -- ";
        if (et)
            std::snprintf(eighthRatio, sizeof eighthRatio, "%.2f", ev / et);
        std::printf("%-28s %5.1f | %8.1f %8.1f %8.1f      | %8.1f %8.1f %8.1f      | %.2f %.2f %s  (PSNR %.1f dB)\n",
                    f.filename().c_str(), mp, mp / tv, mp / tp, mp / tt, ev ? mp / ev : 0.0, ep ? mp / ep : 0.0,
                    et ? mp / et : 0.0, tv / tt, tp / tt, eighthRatio, quality);
        full.add(tv / tt);
        fullPortable.add(tp / tt);
        if (progressive) {
            progressiveFull.add(tv / tt);
            continue;
        }
        std::string s = f.filename().string();
        uint32_t word = s.find("_444") != std::string::npos ? 0x111111 : s.find("_422") != std::string::npos ? 0x211111 : 0x221111;
        int samp = word == 0x111111 ? TJSAMP_444 : word == 0x211111 ? TJSAMP_422 : TJSAMP_420;
        size_t so = 0, st = 0;
        std::vector<uint8_t> mine;
        auto c = bestInTurns(
            kReps, [&] { so = encodeOurs(turbo, word, ~0u, &mine); }, [&] { st = encodeTurbo(ctj, turbo, samp); });
        const double cv = c[0], ct = c[1];
        const double cp = bestInTurns(2, [&] { encodeOurs(turbo, word, 0); })[0];
        char line[256];
        std::snprintf(line, sizeof line, "%-28s %5.1f | %8.1f %8.1f %8.1f | %.2f %.2f | %9zu %9zu %+.2f%%", s.c_str(), mp,
                      mp / cv, mp / cp, mp / ct, cv / ct, cp / ct, so, st, 100.0 * (double(so) / double(st) - 1));
        encLines.push_back(line);
        encode.add(cv / ct);
        encodePortable.add(cp / ct);
        sizeWorst = std::max(sizeWorst, std::fabs(double(so) / double(st) - 1));
    }
    std::printf("\n%-28s %5s | %-26s | %-9s | %-9s %-9s %s\n", "file (encode q90)", "MP", "MP/s: ours vec/port turbo",
                "ratio v/p", "ours B", "turbo B", "size");
    for (auto& l : encLines)
        std::printf("%s\n", l.c_str());
    std::printf("\nMean ratio of our time to libjpeg-turbo's (vector path):\n");
    verdict("decode, full size (all files)", full);
    verdict("decode, 1/8 (sequential files)", eighth);
    verdict("encode (q90, same sampling)", encode);
    std::printf("%-34s %5.2f x\n", "  of which progressive, full size", progressiveFull.value());
    std::printf("%-34s %5.2f x decode, %.2f x encode\n", "  portable path", fullPortable.value(), encodePortable.value());
    std::printf("%-34s %.2f%%\n", "  largest encoded size difference", 100 * sizeWorst);
    tjDestroy(dtj);
    tjDestroy(ctj);
    return 0;
}
