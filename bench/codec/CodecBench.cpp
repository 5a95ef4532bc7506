// Decoding and encoding speed of our JPEG codec against libjpeg-turbo, side by side on
// the same photographs in one run: full size and 1/8, vector and portable paths, and the
// encoded sizes at the same quality and tables. Prints megapixels per second and the
// ratio of our time to libjpeg-turbo's.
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

std::vector<uint8_t> readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

template <typename F>
double best(int reps, F f)
{
    double t = 1e30;
    for (int i = 0; i < reps; ++i) {
        auto a = Clock::now();
        f();
        t = std::min(t, std::chrono::duration<double>(Clock::now() - a).count());
    }
    return t;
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
    const int reps = 3;
    tjhandle dtj = tjInitDecompress(), ctj = tjInitCompress();
    std::printf("%-28s %5s | %-31s | %-31s | %s\n", "file", "MP", "decode MP/s: ours vec/port turbo", "1/8 MP/s: ours vec/port turbo",
                "ratio ours/turbo time: full vec, port, 1/8 vec");
    double sumFull = 0, sumPort = 0, sumEighth = 0;
    int n = 0;
    double encSum = 0, encPortSum = 0, sizeWorst = 0;
    int encN = 0;
    std::vector<std::string> encLines;
    for (const auto& f : files) {
        auto j = readAll(f);
        Decoded ours, turbo;
        if (!decodeTurbo(dtj, j, 3, &turbo) || !decodeOurs(j, 3, ~0u, &ours))
            continue;
        double mp = double(turbo.w) * turbo.h / 1e6;
        double tv = best(reps, [&] { decodeOurs(j, 3, ~0u, &ours); });
        double tp = best(reps, [&] { decodeOurs(j, 3, 0, &ours); });
        double tt = best(reps, [&] { decodeTurbo(dtj, j, 3, &turbo); });
        double quality = psnr(ours.px, turbo.px);
        bool progressive = f.filename().string().find("prog") != std::string::npos;
        double ev = 0, ep = 0, et = 0;
        if (!progressive) {
            Decoded o8, t8;
            ev = best(reps, [&] { decodeOurs(j, 0, ~0u, &o8); });
            ep = best(reps, [&] { decodeOurs(j, 0, 0, &o8); });
            tjscalingfactor sf{1, 8};
            (void)sf;
            et = best(reps, [&] { decodeTurbo(dtj, j, 0, &t8); });
        }
        std::printf("%-28s %5.1f | %8.1f %8.1f %8.1f      | %8.1f %8.1f %8.1f      | %.2f %.2f %s  (PSNR %.1f dB)\n",
                    f.filename().c_str(), mp, mp / tv, mp / tp, mp / tt, ev ? mp / ev : 0.0, ep ? mp / ep : 0.0,
                    et ? mp / et : 0.0, tv / tt, tp / tt, et ? (std::to_string(ev / et).substr(0, 4)).c_str() : " -- ",
                    quality);
        sumFull += tv / tt;
        sumPort += tp / tt;
        if (et)
            sumEighth += ev / et;
        ++n;
        if (!progressive) {
            std::string s = f.filename().string();
            uint32_t word = s.find("_444") != std::string::npos ? 0x111111 : s.find("_422") != std::string::npos ? 0x211111 : 0x221111;
            int samp = word == 0x111111 ? TJSAMP_444 : word == 0x211111 ? TJSAMP_422 : TJSAMP_420;
            size_t so = 0, st = 0;
            std::vector<uint8_t> mine;
            double cv = best(reps, [&] { so = encodeOurs(turbo, word, ~0u, &mine); });
            double cp = best(reps, [&] { encodeOurs(turbo, word, 0); });
            double ct = best(reps, [&] { st = encodeTurbo(ctj, turbo, samp); });
            char line[256];
            std::snprintf(line, sizeof line, "%-28s %5.1f | %8.1f %8.1f %8.1f | %.2f %.2f | %9zu %9zu %+.2f%%",
                          s.c_str(), mp, mp / cv, mp / cp, mp / ct, cv / ct, cp / ct, so, st,
                          100.0 * (double(so) / double(st) - 1));
            encLines.push_back(line);
            encSum += cv / ct;
            encPortSum += cp / ct;
            sizeWorst = std::max(sizeWorst, std::fabs(double(so) / double(st) - 1));
            ++encN;
        }
    }
    std::printf("mean ratio ours/turbo decode time: full size vector %.2f, portable %.2f, 1/8 vector %.2f\n\n",
                n ? sumFull / n : 0, n ? sumPort / n : 0, n ? sumEighth / std::max(1, n - 4) : 0);
    std::printf("%-28s %5s | %-26s | %-9s | %-9s %-9s %s\n", "file (encode q90)", "MP", "MP/s: ours vec/port turbo",
                "ratio v/p", "ours B", "turbo B", "size");
    for (auto& l : encLines)
        std::printf("%s\n", l.c_str());
    std::printf("mean ratio ours/turbo encode time: vector %.2f, portable %.2f; largest size difference %.2f%%\n",
                encN ? encSum / encN : 0, encN ? encPortSum / encN : 0, 100 * sizeWorst);
    tjDestroy(dtj);
    tjDestroy(ctj);
    return 0;
}
