// The classifier unit's convolution layer (every centre selected, step 1) against
// OpenCV's filter2D with the same float kernel on the same grid, one thread each.
// Prints the time per layer of both, the ratio (ours / OpenCV; the target is at most
// 2.0) and the largest difference over the cells both compute.
#include "bench/BenchTargets.h"
#include "facedetect/matrix/KTR_CMaskMatrix.h"
#include "facedetect/matrix/KTR_CNodeMatrixDirect.h"
#include "facedetect/matrix/KTR_CWeightMatrixDirect.h"
#include "facedetect/stream/KTR_CInputTextStream.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

using namespace Rastelle;

namespace {

// Writes a random k x k kernel as text and reads it back through the input stream, since that is
// how the weight matrix is constructed here.
std::unique_ptr<KTR_CWeightMatrixDirect> makeKernel(int k, std::mt19937& rng)
{
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    std::ostringstream text;
    // Nine significant digits bring a float back from text exactly.
    text.precision(9);
    text << k << ' ' << k << " 1";
    for (int i = 0; i < k * k; ++i)
        text << ' ' << d(rng);
    text << '\n';
    KTR_CPointerHolder<std::istream> in(new std::istringstream(text.str()));
    KTR_CInputTextStream stream(in);
    return std::make_unique<KTR_CWeightMatrixDirect>(stream);
}

// The mean time of one call, loop included; calls must be above 0.
template <class F>
double nanosecondsPerCall(F&& f, int calls)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        f();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(end - start).count() / calls;
}

} // namespace

int main()
{
    cv::setNumThreads(1);
    // A fixed seed repeats the same grids and kernels on every run with the same standard library.
    // Both draw from this one generator, so changing the order of the draws or cases changes the
    // later numbers.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> values(0.0f, 1.0f);
    struct Case {
        int width, height, kernel;
    };
    const Case cases[] = {{96, 96, 3}, {96, 96, 5}, {96, 96, 7}, {256, 256, 3}, {256, 256, 5},
                          {640, 480, 3}, {640, 480, 7}};

    std::printf("%-10s %-6s %14s %14s %8s %12s\n", "grid", "kernel", "ours ns", "filter2D ns", "ratio",
                "max |diff|");
    double worst = 0;
    for (const Case& c : cases) {
        KTR_CNodeMatrixDirect source(c.width, c.height);
        for (std::size_t i = 0; i < source.cellCount(); ++i)
            source.cells()[i] = values(rng);
        const auto kernel = makeKernel(c.kernel, rng);
        const KTR_CMaskMatrix mask(c.width, c.height, 1);
        const float bias = 0.25f;

        // These headers share the memory of the source and the kernel without copying, so both
        // must live as long as they do. The const_cast is there for cv::Mat's constructor;
        // filter2D only reads the kernel.
        const cv::Mat src(c.height, c.width, CV_32F, source.cells());
        const cv::Mat ker(c.kernel, c.kernel, CV_32F, const_cast<float*>(kernel->cells()));
        cv::Mat dst;
        cv::filter2D(src, dst, CV_32F, ker, cv::Point(-1, -1), bias, cv::BORDER_CONSTANT);

        // Same numbers over the interior, where both compute the full kernel.
        const KTR_CNodeMatrixDirect layer(source, *kernel, mask, 1, 1, bias);
        // Within h cells of the edge the kernel hangs over the border. On a 96 x 96 grid with a 7
        // x 7 kernel h is 3, so cells 3 to 92 are compared each way.
        const int h = c.kernel / 2;
        double maxDiff = 0;
        for (int y = h; y < c.height - h; ++y)
            for (int x = h; x < c.width - h; ++x)
                maxDiff = std::max(maxDiff, double(std::fabs(layer.cell(x, y) - dst.at<float>(y, x))));

        // About 4e7 multiplications a round, but at least 20 calls: 96 x 96 with 3 x 3 gives 482,
        // while 640 x 480 with 7 x 7 would give 2 and is raised to 20.
        const int calls = std::max(20, int(4e7 / (double(c.width) * c.height * c.kernel * c.kernel)));
        double ours = 1e300;
        double theirs = 1e300;
        // Takes one cell of every result, and the comparison after the table row uses it, so the
        // compiler can't drop the timed work as unused.
        float sink = 0;
        // Interleaved rounds, best of each, so that both see the same machine state.
        for (int round = 0; round < 7; ++round) {
            // Our layer is computed in its constructor, so this time includes making the output
            // matrix, while filter2D writes again into the dst it filled before.
            ours = std::min(ours, nanosecondsPerCall([&] {
                KTR_CNodeMatrixDirect out(source, *kernel, mask, 1, 1, bias);
                sink += out.cells()[out.cellCount() / 2];
            }, calls));
            theirs = std::min(theirs, nanosecondsPerCall([&] {
                cv::filter2D(src, dst, CV_32F, ker, cv::Point(-1, -1), bias, cv::BORDER_CONSTANT);
                sink += dst.at<float>(c.height / 2, c.width / 2);
            }, calls));
        }
        const double ratio = ours / theirs;
        worst = std::max(worst, ratio);
        char grid[32];
        std::snprintf(grid, sizeof grid, "%dx%d", c.width, c.height);
        char k[16];
        std::snprintf(k, sizeof k, "%dx%d", c.kernel, c.kernel);
        std::printf("%-10s %-6s %14.0f %14.0f %8.2f %12.2e\n", grid, k, ours, theirs, ratio, maxDiff);
        if (sink == 12345.678f)
            std::printf(" ");
    }
    // The worst ratio of all cases is judged, not their mean. The largest difference is only
    // printed and does not affect the exit code.
    std::printf("worst ratio %.2f (target at most 2.00): %s\n", worst, bench::target("convolution worst ratio <= 2 x OpenCV", worst <= 2.0));
    return bench::targetsExitCode();
}
