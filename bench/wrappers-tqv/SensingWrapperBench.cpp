// Sensing as the catalog asks for it (TQVHelper: the layout sensing, then the final run with
// face detection, with every buffer and conversion of the wrappers) on 12-megapixel photos,
// beside a plain full-size JPEG decode of the same files with libjpeg-turbo (to RGBA).
// Then the engine object's conversions on one photo: 8 to 16 bits and back beside memcpy of
// the same bytes, and the Adobe RGB conversion beside its formula evaluated per pixel.
//
// Usage: tqvwrapper_bench [photo folder] [rounds]
#include "bench/BenchTargets.h"
#include "bench/sensing/SensingPhotos.h"
#include "wrappers/tqv/TLBImageConversion.h"
#include "wrappers/tqv/TQVHelper.h"

#include <QImage>

#include <opencv2/core.hpp>
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds as a double, so a conversion that takes a fraction of a millisecond does not round
// to zero.
double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// rgba stays a null image until decode() fills it; the same pixels then feed the sensing call and,
// for the first photo, conversions().
struct Photo {
    std::string name;
    std::vector<unsigned char> jpeg;
    QImage rgba;
};

// Takes the size from the JPEG header, then decompresses into p.rgba. False means that one of the
// two steps failed and the pixels are not to be used.
bool decode(tjhandle tj, Photo& p)
{
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(tj, p.jpeg.data(), p.jpeg.size(), &width, &height, &subsampling, &colourspace) != 0)
        return false;
    // Only the first round allocates; later rounds find the size unchanged and decode into the
    // same memory, so their times hold no allocation.
    if (p.rgba.width() != width || p.rgba.height() != height)
        p.rgba = QImage(width, height, QImage::Format_RGBA8888);
    // TJPF_RGBA has to match the byte order of Format_RGBA8888. The stride is QImage's own, 16000
    // bytes for a row of 4000 pixels.
    return tjDecompress2(tj, p.jpeg.data(), p.jpeg.size(), p.rgba.bits(), width, int(p.rgba.bytesPerLine()), height, TJPF_RGBA, 0) == 0;
}

// Keeps the shortest run, since interruptions by the rest of the system only add time. rounds has
// to be at least 1: with 0 the answer would be the start value 1e18.
template <typename F>
double best(int rounds, F&& f)
{
    double b = 1e18;
    for (int r = 0; r < rounds; ++r) {
        const auto start = Clock::now();
        f();
        b = std::min(b, msSince(start));
    }
    return b;
}

// The steps depend on their order: the widening fills working, which the first memcpy and the
// narrowing then read. photo must already hold decoded RGBA pixels.
void conversions(const QImage& photo, int rounds)
{
    std::printf("\nconversions on %dx%d (best of %d)\n", photo.width(), photo.height(), rounds);
    TLBImagesRGBA8_0 source;
    // Wraps the photo's own pixels, so photo has to outlive source. The const_cast is there for
    // the setter's pointer type; source is only ever passed as the one to copy from.
    source.SetBufferWithoutCopy(const_cast<uchar*>(photo.constBits()), photo.width(), photo.height(), int32_t(photo.bytesPerLine()));
    TLBImagesRAW8_8 working;
    // 4 bytes a pixel times 3/2 gives 6, the size of three 16-bit values: a 4000 x 3000 photo has
    // 48,000,000 bytes as RGBA and 72,000,000 here.
    std::vector<unsigned char> copy(size_t(photo.sizeInBytes()) * 3 / 2);
    const double up = best(rounds, [&] { TLB_CopyTo(&source, &working); });
    const double upCopy = best(rounds, [&] { std::memcpy(copy.data(), working.buffer, copy.size()); });
    QImage out(photo.size(), QImage::Format_RGBA8888);
    TLBImagesRGBA8_0 destination;
    destination.SetBufferWithoutCopy(out.bits(), out.width(), out.height(), int32_t(out.bytesPerLine()));
    const double down = best(rounds, [&] { TLB_CopyTo(&working, &destination); });
    const double downCopy = best(rounds, [&] { std::memcpy(out.bits(), photo.constBits(), size_t(photo.sizeInBytes())); });
    std::printf("  8 -> 16 bits   %7.1f ms   memcpy of the 16-bit bytes %7.1f ms   ratio %.2f\n", up, upCopy, up / upCopy);
    std::printf("  16 -> 8 bits   %7.1f ms   memcpy of the 8-bit bytes  %7.1f ms   ratio %.2f\n", down, downCopy, down / downCopy);

    TLBImageaRGBA8_0 adobe;
    // The same bytes as source; only the wrapper's type differs, and with it the conversion that
    // is timed.
    adobe.SetBufferWithoutCopy(const_cast<uchar*>(photo.constBits()), photo.width(), photo.height(), int32_t(photo.bytesPerLine()));
    const double table = best(rounds, [&] { TLB_CopyTo(&adobe, &working); });
    // Runs once whatever rounds says, while the conversion it is compared with reports its best
    // round.
    const double formula = best(1, [&] {
        double r, g, b, sum = 0;
        for (int y = 0; y < photo.height(); ++y) {
            const uchar* p = photo.constScanLine(y);
            for (int x = 0; x < photo.width(); ++x, p += 4) {
                aRGBtosRGBCalc(p[0], p[1], p[2], &r, &g, &b);
                sum += r + g + b;
            }
        }
        // Using sum keeps the compiler from dropping the loop as work without a result.
        if (sum < 0)
            std::printf("!");
    });
    std::printf("  Adobe RGB      %7.1f ms   formula per pixel          %7.1f ms   ratio %.2f\n", table, formula, table / formula);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string folder = argc > 1 ? argv[1] : SENSING_PHOTOS;
    // atoi gives 0 for text that is not a number; raising it to 1 keeps the best times from
    // staying at 1e18.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::vector<Photo> photos;
    // Names and bytes are moved out of the list, not copied. Loading ends before the first clock
    // starts, so disk reads are not in the figures.
    for (auto& file : sensingbench::readJpegFolder(folder)) {
        Photo p;
        p.name = std::move(file.name);
        p.jpeg = std::move(file.bytes);
        photos.push_back(std::move(p));
    }
    if (photos.empty()) {
        std::fprintf(stderr, "tqvwrapper_bench: no photos in %s (make them with tools/tqv/make-sensing-photos.sh)\n", folder.c_str());
        return 1;
    }

    tjhandle tj = tjInitDecompress();
    // The 0 only marks the second pass: OpenCV then gets -1, which brings back its default thread
    // count.
    for (int threads : {1, 0}) {
        cv::setNumThreads(threads == 1 ? 1 : -1);
        std::printf("\nOpenCV threads: %d%s\n", cv::getNumThreads(), threads == 1 ? " (like the decode)" : " (its default)");
        std::printf("%-28s %6s %9s %9s %6s %6s\n", "photo", "MP", "decode", "sensing", "ratio", "faces");
        double decodeTotal = 0, senseTotal = 0;
        long faceTotal = 0;
        for (Photo& p : photos) {
            double bestDecode = 1e18, bestSense = 1e18;
            long faces = 0;
            for (int r = 0; r < rounds; ++r) {
                auto start = Clock::now();
                if (!decode(tj, p)) {
                    std::fprintf(stderr, "tqvwrapper_bench: %s does not decode\n", p.name.c_str());
                    return 1;
                }
                bestDecode = std::min(bestDecode, msSince(start));
                QByteArray blob;
                uint32_t size = 0;
                std::optional<TQVHelper::FacePositionList> list;
                start = Clock::now();
                // Works on the pixels decoded just above, outside that decode's time. The three
                // results are new in each round, so nothing from an earlier round can pass for an
                // answer.
                const uint32_t answer = TQVHelper::executeSensingWithImage(&p.rgba, nullptr, true, &blob, &size, &list);
                bestSense = std::min(bestSense, msSince(start));
                if (answer != 0 || size == 0) {
                    std::fprintf(stderr, "tqvwrapper_bench: %s was not sensed\n", p.name.c_str());
                    return 1;
                }
                // Replaced in each round, not added up, so more rounds do not inflate the count. A
                // list that was not set counts as 0 faces.
                faces = list ? list->size() : 0;
            }
            decodeTotal += bestDecode;
            senseTotal += bestSense;
            faceTotal += faces;
            std::printf("%-28s %6.1f %7.1fms %7.1fms %6.2f %6ld\n", p.name.c_str(), p.rgba.width() * double(p.rgba.height()) / 1e6, bestDecode,
                        bestSense, bestSense / bestDecode, faces);
        }
        // The totals are in milliseconds: 10 photos in 2500 ms make 4 photos/s, which meets the
        // target of 3.
        const double perSecond = photos.size() / (senseTotal / 1000);
        std::printf("sensing: %.2f photos/s, %.2f faces/s (%ld faces in %zu photos); decode: %.2f photos/s\n", perSecond,
                    faceTotal / (senseTotal / 1000), faceTotal, photos.size(), photos.size() / (decodeTotal / 1000));
        // The thread setting is part of the target's name, so the two passes report four distinct
        // targets.
        std::printf("sensing / decode: %.2f  (targets: at least 3 photos/s: %s; at most 3 x the decode: %s)\n", senseTotal / decodeTotal,
                    bench::target(std::string("wrapper sensing at least 3 photos/s, OpenCV ") + (threads == 1 ? "on one thread" : "threaded"),
                                  perSecond >= 3),
                    bench::target(std::string("wrapper sensing at most 3 x the decode, OpenCV ") + (threads == 1 ? "on one thread" : "threaded"),
                                  senseTotal <= 3 * decodeTotal));
    }
    // Has to follow the loop, because the first photo has no pixels until decode() has run.
    conversions(photos.front().rgba, rounds);
    tjDestroy(tj);
    return bench::targetsExitCode();
}
