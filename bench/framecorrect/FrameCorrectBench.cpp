// Timing of the correction library beside OpenCV on the same 1080p input, one run,
// printing milliseconds and ratios. Each case reports the median of a few runs.
//
//   framecorrect_bench [--quick]
#include "framecorrect/DQZInternal.h"
#include "framecorrect/DTC.h"
#include "framecorrect/TRM.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int W = 1920, H = 1080;

double medianMs(int runs, const std::function<void()> &job)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const auto a = std::chrono::steady_clock::now();
        job();
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

double memcpyMs(size_t bytes)
{
    std::vector<uint8_t> a(bytes, 1), b(bytes);
    return medianMs(5, [&] { std::memcpy(b.data(), a.data(), bytes); });
}

void row(const char *name, double ours, const char *refName, double ref, size_t workingSet)
{
    const double floor = memcpyMs(workingSet);
    if (ref > 0)
        std::printf("%-34s %9.1f ms | %-36s %9.1f ms | ratio %6.2f | memcpy floor %6.2f ms (x%.0f)\n", name, ours,
                    refName, ref, ours / ref, floor, ours / floor);
    else
        std::printf("%-34s %9.1f ms | %-36s %12s | %12s | memcpy floor %6.2f ms (x%.0f)\n", name, ours, "-", "", "",
                    floor, ours / floor);
}

std::vector<cv::Mat> cleanFrames;

// 1080p R, G, B, A frames of a real movie (enlarged), with a little noise; a
// synthetic texture when the movie is missing. The frames before the noise are kept in
// cleanFrames for the quality figures.
std::vector<cv::Mat> frames(int count)
{
    std::vector<cv::Mat> out;
    cv::VideoCapture capture("/usr/share/doc/opencv-doc/examples/data/vtest.avi");
    std::mt19937 rng(1);
    cv::Mat bgr;
    for (int i = 0; i < 80 + count; ++i) {
        if (!capture.isOpened() || !capture.read(bgr)) {
            bgr = cv::Mat(576, 768, CV_8UC3);
            cv::randu(bgr, 0, 255);
            cv::GaussianBlur(bgr, bgr, cv::Size(9, 9), 3);
        }
        if (i < 80)
            continue;
        cv::Mat big, rgba, noise(H, W, CV_8UC4);
        cv::resize(bgr, big, cv::Size(W, H), 0, 0, cv::INTER_CUBIC);
        cv::cvtColor(big, rgba, cv::COLOR_BGR2RGBA);
        cv::randn(noise, 0, 3);
        cv::Mat noisy, signedNoise;
        noise.convertTo(signedNoise, CV_16SC4);
        cv::randn(signedNoise, 0, 3);
        cv::Mat wide;
        rgba.convertTo(wide, CV_16SC4);
        wide += signedNoise;
        wide.convertTo(noisy, CV_8UC4);
        cleanFrames.push_back(rgba);
        out.push_back(noisy);
    }
    return out;
}

DQZINFO infoOf(const cv::Mat &m, uint16_t type = 4)
{
    return DQZINFO{type, 8, DQZWORD(m.cols), DQZWORD(m.rows), DQZWORD(m.step), DQZWORD(m.channels()), 0, 0, m.cols,
                   m.rows};
}

struct Run {
    std::vector<DQZINFO> infos;
    std::vector<DQZ_CALC_SHOTPARAM> shots;
};

int32_t mode(const std::vector<cv::Mat> &in, DQZSWORD m, void *out, const DQZINFO &outInfo,
             DQZ_EXEC_LAYOUTPARAM param, DQZWORD threads = 0)
{
    Run r;
    r.shots.resize(in.size());
    for (const cv::Mat &f : in)
        r.infos.push_back(infoOf(f));
    DQZWORD handle = 0;
    int32_t status = DQZInit(&handle);
    DQZSetThreadCount(&handle, threads);
    for (size_t i = 0; i < in.size() && status == 0; ++i) {
        r.shots[i] = {DQZWORD(m == 128 ? 128 : 64), 1, DQZWORD(i), 1};
        r.infos[i].w = m == 64 ? 640 : r.infos[i].w;
        r.infos[i].h = m == 64 ? 360 : r.infos[i].h;
        status = DQZCalc(&handle, in[i].data, &r.infos[i], (m == 128 || m == 64) ? &r.shots[i] : nullptr, 0);
    }
    if (status == 0)
        status = DQZExec(&handle, out, &outInfo, &param, 0, m);
    DQZFree(&handle);
    return status;
}

}  // namespace

int main(int argc, char **argv)
{
    const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
    const int runs = quick ? 1 : 3;
    cv::setNumThreads(1);  // both sides on one core
    const std::vector<cv::Mat> in = frames(5);
    std::printf("correction library vs OpenCV %s, %dx%d frames, single thread\n\n", CV_VERSION, W, H);
    const size_t frameBytes = size_t(W) * H * 4;
    DQZ_EXEC_LAYOUTPARAM main2{1, 2, 0, 0, 0, 0, 0, 0, 0};

    // Noise reduction, 5 frames.
    cv::Mat out(H, W, CV_8UC4);
    const DQZINFO outInfo = infoOf(out);
    const double nr = medianMs(runs, [&] { mode(in, 1, out.data, outInfo, main2); });
    std::vector<cv::Mat> bgr(5);
    for (int i = 0; i < 5; ++i)
        cv::cvtColor(in[i], bgr[i], cv::COLOR_RGBA2BGR);
    cv::Mat denoised;
    const double nlm = medianMs(1, [&] { cv::fastNlMeansDenoisingColoredMulti(bgr, denoised, 2, 5, 3, 3, 7, 21); });
    row("mode 1 noise reduction (5 frames)", nr, "fastNlMeansDenoisingColoredMulti", nlm, 6 * frameBytes);
    {
        cv::Mat cleanBgr, oursBgr;
        cv::cvtColor(cleanFrames[2], cleanBgr, cv::COLOR_RGBA2BGR);
        cv::cvtColor(out, oursBgr, cv::COLOR_RGBA2BGR);
        std::printf("%-34s noisy %.2f dB, mode 1 %.2f dB, fastNlMeans %.2f dB\n", "  PSNR against the clean frame",
                    cv::PSNR(bgr[2], cleanBgr), cv::PSNR(oursBgr, cleanBgr), cv::PSNR(denoised, cleanBgr));
    }
    double nr4 = medianMs(runs, [&] { mode(in, 1, out.data, outInfo, main2, 4); });
    row("mode 1, 4 row threads", nr4, "mode 1, one thread", nr, 6 * frameBytes);

    // Super-resolution, 3 frames, doubled.
    std::vector<cv::Mat> three(in.begin() + 1, in.begin() + 4);
    cv::Mat big(2 * H, 2 * W, CV_8UC4);
    const DQZINFO bigInfo = infoOf(big);
    DQZ_EXEC_LAYOUTPARAM main1{1, 1, 0, 0, 0, 0, 0, 0, 0};
    const double sr = medianMs(runs, [&] { mode(three, 4, big.data, bigInfo, main1); });
    cv::Mat cubic;
    const double rc = medianMs(runs, [&] { cv::resize(in[2], cubic, cv::Size(2 * W, 2 * H), 0, 0, cv::INTER_CUBIC); });
    row("mode 4 super-resolution (3 frames)", sr, "resize INTER_CUBIC x2 (main frame)", rc, 3 * frameBytes + 4 * frameBytes);
    const double sr4 = medianMs(runs, [&] { mode(three, 4, big.data, bigInfo, main1, 4); });
    row("mode 4, 4 row threads", sr4, "mode 4, one thread", sr, 7 * frameBytes);

    // Triangulation of the main frame's feature points.
    std::vector<DQZPOINT> points;
    {
        DQZWORD handle = 0;
        DQZInit(&handle);
        DQZINFO info = infoOf(in[2]);
        DQZCalc(&handle, in[2].data, &info, nullptr, 0);
        auto *work = reinterpret_cast<DQZWORK *>(handle);
        work->workWidth = W;
        work->workHeight = H;
        CreateMainFrame(work);
        CreateEdgeFrame(work);
        DetectFeatureData(work);
        points.assign(work->points, work->points + work->pointCount);
        DQZFree(&handle);
    }
    auto triangulate = [&](bool byCopy) {
        DQZWORD handle = 0;
        DTCInit(&handle, W, H, nullptr);
        DTCSetRollbackByCopy(&handle, byCopy);
        DTCCalc(&handle, points.data(), points.size(), 8192, nullptr);
        DTCFree(&handle, nullptr);
    };
    const double dtc = medianMs(5, [&] { triangulate(false); });
    const double dtcCopy = medianMs(3, [&] { triangulate(true); });
    std::vector<cv::Vec6f> triangles;
    const double subdiv = medianMs(5, [&] {
        cv::Subdiv2D s(cv::Rect(0, 0, W, H));
        for (const DQZPOINT &p : points)
            s.insert(cv::Point2f(float(p.x), float(p.y)));
        s.getTriangleList(triangles);
    });
    char name[64];
    std::snprintf(name, sizeof(name), "triangulation (%zu points)", points.size());
    row(name, dtc, "Subdiv2D insert + getTriangleList", subdiv, points.size() * 16);
    row("triangulation, rollback by copies", dtcCopy, "triangulation, change log", dtc, points.size() * 16);

    // Multi-frame synthesis, layout, best frame.
    DQZ_EXEC_LAYOUTPARAM none{0, 0, 0, 0, 0, 0, 0, 0, 0};
    const double ms = medianMs(runs, [&] { mode(in, 16, out.data, outInfo, none); });
    row("mode 16 multi-frame synthesis (5)", ms, "", 0, 6 * frameBytes);
    cv::Mat sheet(H, W, CV_8UC3);
    DQZINFO sheetInfo = infoOf(sheet, 2);
    DQZ_EXEC_LAYOUTPARAM layout{0, 0x111, 1, 30, 240, 240, 240, 0, 0};
    const double ml = medianMs(runs, [&] { mode(in, 64, sheet.data, sheetInfo, layout); });
    row("mode 64 layout (5 crops, shadows)", ml, "", 0, size_t(W) * H * 3);
    DQZWORD best[3];
    const double bf = medianMs(runs, [&] { mode(in, 128, best, DQZINFO{}, main2); });
    row("mode 128 best frame (5, incl. Calc)", bf, "", 0, 5 * frameBytes);

    // Resamplers: 1080p to 720p and to 4K.
    cv::Mat gray;
    cv::cvtColor(in[2], gray, cv::COLOR_RGBA2GRAY);
    auto trm = [&](const cv::Mat &src, cv::Mat &dst, uint16_t type, DQZWORD method) {
        DQZWORD handle = 0;
        TRMInit(&handle, nullptr, 0);
        const DQZSWORD cs = src.channels(), cd = dst.channels();
        TRMINFO si{type, 8, DQZWORD(src.cols), DQZWORD(src.rows), DQZWORD(src.step), cs, 0, 0, src.cols, src.rows};
        TRMINFO di{uint16_t(cd == 1 ? 1 : type), 8, DQZWORD(dst.cols), DQZWORD(dst.rows), DQZWORD(dst.step), cd, 0, 0,
                   dst.cols, dst.rows};
        TRMExec(&handle, src.data, &si, dst.data, &di, method);
        TRMFree(&handle);
    };
    cv::Mat small(720, 1280, CV_8UC4), ref;
    const double bl = medianMs(runs, [&] { trm(in[2], small, 4, 1); });
    const double cvbl = medianMs(runs, [&] { cv::resize(in[2], ref, small.size(), 0, 0, cv::INTER_LINEAR); });
    row("TRM bilinear 1080p -> 720p RGBA", bl, "resize INTER_LINEAR", cvbl, frameBytes + 1280 * 720 * 4);
    const double nn = medianMs(runs, [&] { trm(in[2], small, 4, 0); });
    const double cvnn = medianMs(runs, [&] { cv::resize(in[2], ref, small.size(), 0, 0, cv::INTER_NEAREST); });
    row("TRM nearest 1080p -> 720p RGBA", nn, "resize INTER_NEAREST", cvnn, frameBytes + 1280 * 720 * 4);
    const double fe = medianMs(1, [&] { trm(in[2], small, 4, 2); });
    const double cvcu = medianMs(runs, [&] { cv::resize(in[2], ref, small.size(), 0, 0, cv::INTER_CUBIC); });
    row("TRM radial 1080p -> 720p RGBA", fe, "resize INTER_CUBIC", cvcu, frameBytes + 1280 * 720 * 4);
    cv::Mat half(H / 2, W / 2, CV_8UC1), twice(2 * H, 2 * W, CV_8UC1);
    const double rd = medianMs(runs, [&] { trm(gray, half, 1, 256); });
    const double cvar = medianMs(runs, [&] { cv::resize(gray, ref, half.size(), 0, 0, cv::INTER_AREA); });
    row("TRM halving gray 1080p", rd, "resize INTER_AREA", cvar, size_t(W) * H * 5 / 4);
    const double ex = medianMs(runs, [&] { trm(gray, twice, 1, 512); });
    const double cvex = medianMs(runs, [&] { cv::resize(gray, ref, twice.size(), 0, 0, cv::INTER_LINEAR); });
    row("TRM doubling gray 1080p", ex, "resize INTER_LINEAR x2", cvex, size_t(W) * H * 5);
    // The stretch modes through the interface (16-bit working frames).
    cv::Mat four(2 * H, 2 * W, CV_8UC4);
    const DQZINFO fourInfo = infoOf(four);
    const std::vector<cv::Mat> one{in[2]};
    DQZ_EXEC_LAYOUTPARAM main0{1, 0, 0, 0, 0, 0, 0, 0, 0};
    const double s256 = medianMs(runs, [&] { mode(one, 256, four.data, fourInfo, main0); });
    const double cvl2 = medianMs(runs, [&] { cv::resize(in[2], ref, four.size(), 0, 0, cv::INTER_LINEAR); });
    row("mode 256 bilinear x2", s256, "resize INTER_LINEAR x2", cvl2, 5 * frameBytes);
    const double s512 = medianMs(runs, [&] { mode(one, 512, four.data, fourInfo, main0); });
    row("mode 512 exact doubling", s512, "resize INTER_LINEAR x2", cvl2, 5 * frameBytes);
    const double s2048 = medianMs(1, [&] { mode(one, 2048, four.data, fourInfo, main0); });
    const double cvc2 = medianMs(runs, [&] { cv::resize(in[2], ref, four.size(), 0, 0, cv::INTER_CUBIC); });
    row("mode 2048 radial cubic x2", s2048, "resize INTER_CUBIC x2", cvc2, 5 * frameBytes);
    return 0;
}
