// Face sensing per second on 12-megapixel photos, beside a plain full-size JPEG decode of
// the same files with libjpeg-turbo (TurboJPEG, to RGBA).
//
// Per photo, sensing is the call the catalog's face sensing makes
// (TQVHelper::executeSensingWithImage with face detection, on the decoded bitmap): the
// sensing run for layout with its blob, then the final run's faces. Each photo is decoded
// and sensed `rounds` times; the best time of each counts. Both are measured with OpenCV on
// one thread (as the decode is) and then with OpenCV's own thread count.
//
// Then the quality of the face search: false faces on wallpapers without people and the
// labelled faces of the identity set found (SensingQuality).
//
// Usage: sensing_bench [photo folder] [rounds]
#include "bench/BenchTargets.h"
#include "bench/sensing/SensingPhotos.h"
#include "bench/sensing/SensingQuality.h"
#include "wrappers/tqv/TQVHelper.h"

#include <QImage>

#include <opencv2/core.hpp>
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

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
    double total = 1e18;
    int faces = 0;
};

// The catalog's sensing of one decoded photo.
SenseTimes sense(const Photo& p)
{
    SenseTimes t;
    const QImage bitmap(p.rgba.data(), p.width, p.height, p.width * 4, QImage::Format_RGBA8888);
    QByteArray blob;
    uint32_t size = 0;
    std::optional<TQVHelper::FacePositionList> faces;
    const auto start = Clock::now();
    const uint32_t answer = TQVHelper::executeSensingWithImage(&bitmap, nullptr, true, &blob, &size, &faces);
    t.total = msSince(start);
    if (answer != 0 || blob.isNull())
        t.faces = -1;
    else
        t.faces = faces ? static_cast<int>(faces->size()) : 0;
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
    for (int threads : {1, 0}) {
        cv::setNumThreads(threads == 1 ? 1 : -1);
        const int used = cv::getNumThreads();
        std::printf("\nOpenCV threads: %d%s\n", used, threads == 1 ? " (like the decode)" : " (its default)");
        std::printf("%-28s %7s %8s %9s %6s %6s\n", "photo", "MP", "decode", "sensing", "ratio", "faces");
        double decodeTotal = 0, senseTotal = 0;
        int faceTotal = 0;
        for (Photo& p : photos) {
            double bestDecode = 1e18;
            SenseTimes best;
            for (int r = 0; r < rounds; ++r) {
                const auto start = Clock::now();
                if (!decode(tj, p)) {
                    std::fprintf(stderr, "sensing_bench: %s does not decode\n", p.name.c_str());
                    return 1;
                }
                bestDecode = std::min(bestDecode, msSince(start));
                const SenseTimes s = sense(p);
                if (s.faces < 0) {
                    std::fprintf(stderr, "sensing_bench: %s could not be sensed\n", p.name.c_str());
                    return 1;
                }
                if (s.total < best.total)
                    best = s;
            }
            decodeTotal += bestDecode;
            senseTotal += best.total;
            faceTotal += best.faces;
            std::printf("%-28s %7.1f %6.1fms %7.1fms %6.2f %6d\n", p.name.c_str(), p.width * double(p.height) / 1e6, bestDecode,
                        best.total, best.total / bestDecode, best.faces);
        }
        const double photosPerSecond = photos.size() / (senseTotal / 1000);
        std::printf("sensing: %.2f photos/s, %.2f faces/s (%d faces in %zu photos); decode: %.2f photos/s\n", photosPerSecond,
                    faceTotal / (senseTotal / 1000), faceTotal, photos.size(), photos.size() / (decodeTotal / 1000));
        std::printf("sensing / decode: %.2f  (targets: at least 3 photos/s: %s; at most 3 x the decode: %s)\n", senseTotal / decodeTotal,
                    bench::target(std::string("sensing at least 3 photos/s, OpenCV ") + (threads == 1 ? "on one thread" : "threaded"),
                                  photosPerSecond >= 3),
                    bench::target(std::string("sensing at most 3 x the decode, OpenCV ") + (threads == 1 ? "on one thread" : "threaded"),
                                  senseTotal <= 3 * decodeTotal));
    }
    tjDestroy(tj);
    cv::setNumThreads(-1);
    senseQuality(SENSING_IDENTITY_SET);
    return bench::targetsExitCode();
}
