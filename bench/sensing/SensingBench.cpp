// Face sensing per second on 12-megapixel photos, beside a plain full-size JPEG decode of
// the same files with libjpeg-turbo (TurboJPEG, to RGBA).
//
// Per photo, sensing is what the catalog's face sensing asks of the engine: the sensing
// run for layout on the 8-bit bitmap (with its blob), then the final run with face
// detection on the 16-bit working copy, including the wrapper's conversions to and from
// 16 bits. Each photo is decoded and sensed `rounds` times; the best time of each counts.
// Both are measured with OpenCV on one thread (as the decode is) and then with OpenCV's
// own thread count.
//
// Then the quality of the face search: false faces on wallpapers without people and the
// labelled faces of the identity set found (SensingQuality).
//
// Usage: sensing_bench [photo folder] [rounds]
#include "platform/tqv/TlbEngine.h"
#include "bench/sensing/SensingPhotos.h"
#include "bench/sensing/SensingQuality.h"

#include <opencv2/core.hpp>
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

class TLB {};

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Photo {
    std::string name;
    std::vector<unsigned char> jpeg;
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

bool decode(tjhandle tj, Photo& p)
{
    int subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(tj, p.jpeg.data(), p.jpeg.size(), &p.width, &p.height, &subsampling, &colourspace) != 0)
        return false;
    p.rgba.resize(static_cast<size_t>(p.width) * p.height * 4);
    return tjDecompress2(tj, p.jpeg.data(), p.jpeg.size(), p.rgba.data(), p.width, p.width * 4, p.height, TJPF_RGBA, 0) == 0;
}

struct SenseTimes {
    double layout = 0, final = 0, conversions = 0;
    int faces = 0;
    double total() const { return layout + final + conversions; }
};

// The catalog's sensing of one bitmap, as the engine's wrappers drive it.
SenseTimes sense(Photo& p, std::vector<uint16_t>& working, std::vector<unsigned char>& scratch)
{
    SenseTimes t;
    TLBParam record;
    record.handle = TLB_ParamInit(&record);
    TLB_CheckDeviceType(&record, 1, 0);
    TLB_SetExifReset(&record);
    auto start = Clock::now();
    {
        TLB engine;
        TLBHandle h = TLB_Init(&engine);
        TLBImageRecordsRGBA8 image;
        image.width = p.width;
        image.height = p.height;
        image.stride = p.width * 4;
        image.buffer = p.rgba.data();
        TLB_SetImageToTLB(&image, &engine, &record);
        TLB_AutoMendraOn(&record, true, false, false, -1);
        TLB_SensingForLayoutOn(&record);
        TLB_AutoBackLightOn(&record, 1);
        TLB_Exec(&record, &engine);
        std::vector<unsigned char> blob(TLB_GetSizeOfSensingParamForLayout(0));
        TLB_GetSensingParamForLayout(&record, blob.data());
        TLB_Exit(h);
    }
    t.layout = msSince(start);

    TLB engine;
    TLBHandle h = TLB_Init(&engine);
    TLB_FaceDetectOn(&record);
    start = Clock::now();
    const size_t n = static_cast<size_t>(p.width) * p.height;
    working.resize(n * 3);
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            working[i * 3 + c] = static_cast<uint16_t>(p.rgba[i * 4 + c] << 8);
    t.conversions = msSince(start);
    start = Clock::now();
    TLBImageRecordsRAW16 w;
    w.width = p.width;
    w.height = p.height;
    w.stride = p.width * 6;
    w.buffer = working.data();
    TLB_ExecFinal(&record, &engine, &w);
    t.faces = TLB_GetFacePosNum(&record);
    std::vector<TLBFacePosition> faces(static_cast<size_t>(std::max(0, t.faces)));
    if (t.faces > 0)
        TLB_GetFacePos(&record, faces.data(), t.faces);
    t.final = msSince(start);
    start = Clock::now();
    scratch.resize(n * 4);
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) {
            const uint16_t v = working[i * 3 + c];
            scratch[i * 4 + c] = v < 128 ? 0 : (v > 65407 ? 255 : static_cast<unsigned char>((v + 128) >> 8));
        }
    t.conversions += msSince(start);
    TLB_Exit(h);
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : SENSING_PHOTOS;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::vector<Photo> photos;
    for (auto& file : sensingbench::readJpegFolder(folder)) {
        Photo p;
        p.name = std::move(file.name);
        p.jpeg = std::move(file.bytes);
        photos.push_back(std::move(p));
    }
    if (photos.empty()) {
        std::fprintf(stderr, "sensing_bench: no photos in %s (make them with tools/tqv/make-sensing-photos.sh)\n", folder.c_str());
        return 1;
    }

    tjhandle tj = tjInitDecompress();
    std::vector<uint16_t> working;
    std::vector<unsigned char> scratch;
    for (int threads : {1, 0}) {
        cv::setNumThreads(threads == 1 ? 1 : -1);
        const int used = cv::getNumThreads();
        std::printf("\nOpenCV threads: %d%s\n", used, threads == 1 ? " (like the decode)" : " (its default)");
        std::printf("%-28s %7s %8s %9s %9s %9s %9s %6s %6s\n", "photo", "MP", "decode", "sensing", "layout", "final", "convert", "ratio", "faces");
        double decodeTotal = 0, senseTotal = 0, engineTotal = 0;
        int faceTotal = 0;
        for (Photo& p : photos) {
            double bestDecode = 1e18;
            SenseTimes best;
            best.layout = 1e18;
            for (int r = 0; r < rounds; ++r) {
                const auto start = Clock::now();
                if (!decode(tj, p)) {
                    std::fprintf(stderr, "sensing_bench: %s does not decode\n", p.name.c_str());
                    return 1;
                }
                bestDecode = std::min(bestDecode, msSince(start));
                const SenseTimes s = sense(p, working, scratch);
                if (s.total() < best.total())
                    best = s;
            }
            decodeTotal += bestDecode;
            senseTotal += best.total();
            engineTotal += best.layout + best.final;
            faceTotal += best.faces;
            std::printf("%-28s %7.1f %6.1fms %7.1fms %7.1fms %7.1fms %7.1fms %6.2f %6d\n", p.name.c_str(), p.width * double(p.height) / 1e6, bestDecode,
                        best.total(), best.layout, best.final, best.conversions, best.total() / bestDecode, best.faces);
        }
        const double photosPerSecond = photos.size() / (senseTotal / 1000);
        std::printf("sensing: %.2f photos/s, %.2f faces/s (%d faces in %zu photos); decode: %.2f photos/s\n", photosPerSecond,
                    faceTotal / (senseTotal / 1000), faceTotal, photos.size(), photos.size() / (decodeTotal / 1000));
        std::printf("sensing / decode: %.2f  (targets: at least 3 photos/s: %s; at most 3 x the decode: %s)\n", senseTotal / decodeTotal,
                    photosPerSecond >= 3 ? "met" : "NOT met", senseTotal <= 3 * decodeTotal ? "met" : "NOT met");
        std::printf("engine runs alone (without the wrapper's 8/16-bit conversions): %.2f photos/s, %.2f x the decode\n",
                    photos.size() / (engineTotal / 1000), engineTotal / decodeTotal);
    }
    tjDestroy(tj);
    cv::setNumThreads(-1);
    senseQuality(SENSING_IDENTITY_SET);
    return 0;
}
