// The detector's forward pass against what the package's own code found on the same real
// pictures (tools/facenet/check-detections.mjs with a least score of 0.3; FACENET_WRITE_CROPS=DIR
// writes the pictures as raw RGB): a square picture the network takes as it is, and
// pictures of other shapes that it pads and resamples first; detections on many threads at
// once (more than the detector keeps maps for) each find their own picture's faces.
#include "platform/facenet/FaceDescriptorNet.h"
#include "platform/facenet/FaceDetectorNet.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

// These folders come from the opencv-doc package. Where it is not installed the readers below give
// empty pictures, and the tests skip instead of failing.
const std::string kDoc = "/usr/share/doc/opencv-doc/";

// Edges are in pixels of the picture handed to detect, not of the network's input: the second face
// of megamind-90 ends at x = 537.7, past the side of the 512-pixel square.
struct Found {
    float score, left, top, right, bottom;
};

struct Picture {
    const char* name;
    cv::Mat rgb;
    std::vector<Found> package; // best first
};

// An empty picture is passed on as an empty one, because cvtColor throws on it and the tests look
// for rgb.empty() to know that a file is missing.
cv::Mat rgbOf(const cv::Mat& bgr)
{
    cv::Mat rgb;
    if (!bgr.empty())
        cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    return rgb;
}

// Frames count from zero and are read in order up to the one wanted, so frame 90 takes 91 reads. A
// movie that does not open ends the loop at once and leaves the frame empty.
cv::Mat movieFrame(const std::string& file, int frame)
{
    cv::VideoCapture movie(kDoc + file);
    cv::Mat f;
    for (int i = 0; i <= frame && movie.read(f); ++i) {
    }
    return f;
}

// The expected boxes belong to exactly these pixels: another size or interpolation for the square
// picture would move scores that are held to 1e-4. The order counts too, as a test below takes
// entry 1.
std::vector<Picture> pictures()
{
    cv::Mat bearded = cv::imread(kDoc + "opencv4/html/230501201_1.jpg", cv::IMREAD_COLOR), square;
    if (!bearded.empty())
        cv::resize(bearded, square, cv::Size(512, 512), 0, 0, cv::INTER_AREA);
    return {
        {"bearded-512", rgbOf(square), {{0.9989892f, 139.748f, 139.387f, 428.670f, 355.078f}}},
        {"megamind-90", rgbOf(movieFrame("examples/data/Megamind.avi", 90)),
         {{0.9864568f, 243.388f, 146.705f, 367.530f, 304.932f}, {0.8879511f, 461.776f, 162.779f, 537.743f, 239.577f}}},
        {"messi5", rgbOf(cv::imread(kDoc + "examples/data/messi5.jpg", cv::IMREAD_COLOR)),
         {{0.8785528f, 225.215f, 83.085f, 257.559f, 131.443f}}},
    };
}

TEST(FaceDetectorNet, FindsWhatThePackageFindsOnRealPictures)
{
    facenet::FaceDetectorNet net;
    std::string error;
    ASSERT_TRUE(net.load(facenet::FaceDetectorNet::defaultManifestPath(), &error)) << error;
    const char* write = std::getenv("FACENET_WRITE_CROPS");
    for (const Picture& p : pictures()) {
        if (p.rgb.empty())
            GTEST_SKIP() << "opencv-doc is not installed";
        // Written before the detection, so the pictures come out even when a comparison fails. One
        // write of total() * 3 bytes is enough because cvtColor allocates its result with no gaps
        // between rows.
        if (write) {
            std::ofstream out(std::string(write) + "/" + p.name + ".rgb", std::ios::binary);
            out.write(reinterpret_cast<const char*>(p.rgb.data), static_cast<std::streamsize>(p.rgb.total() * 3));
        }
        const auto found = net.detect(p.rgb.data, p.rgb.cols, p.rgb.rows, static_cast<int>(p.rgb.step), 0.3f);
        // The loop below indexes the expected list by the position in the found one, so a
        // different count has to stop the test here.
        ASSERT_EQ(found.size(), p.package.size()) << p.name;
        for (size_t i = 0; i < found.size(); ++i) {
            const Found& want = p.package[i];
            EXPECT_NEAR(found[i].score, want.score, 1e-4) << p.name << " face " << i;
            // The package rounds the picture's scaled size before it maps boxes back, which
            // moves them by up to 0.2 %; a square picture of the input's size is exact.
            const float tolerance = p.rgb.cols == p.rgb.rows ? 0.01f : 0.002f * static_cast<float>(p.rgb.cols);
            // The tolerance comes from the width for all four edges: a picture 500 pixels wide
            // that is not square allows 0.002 * 500 = 1 pixel.
            EXPECT_NEAR(found[i].left, want.left, tolerance) << p.name << " face " << i;
            EXPECT_NEAR(found[i].top, want.top, tolerance) << p.name << " face " << i;
            EXPECT_NEAR(found[i].right, want.right, tolerance) << p.name << " face " << i;
            EXPECT_NEAR(found[i].bottom, want.bottom, tolerance) << p.name << " face " << i;
        }
    }
}

// The same picture is detected once without a ParallelFor and once with one that runs the tasks
// last to first on the calling thread, so a task that relied on an earlier one having run would
// show in the boxes.
TEST(FaceDetectorNet, SpreadingTheLayersOverTasksChangesNothing)
{
    facenet::FaceDetectorNet net;
    ASSERT_TRUE(net.load(facenet::FaceDetectorNet::defaultManifestPath()));
    // Entry 1 has two faces, so their order is compared as well. The copied Picture shares its
    // pixels by reference count and keeps them after the temporary vector is gone.
    const Picture p = pictures()[1];
    if (p.rgb.empty())
        GTEST_SKIP() << "opencv-doc is not installed";
    // The tasks run in reverse order, as a pool may run them.
    const facenet::ParallelFor reversed = [](int tasks, const std::function<void(int)>& run) {
        for (int t = tasks - 1; t >= 0; --t)
            run(t);
    };
    const auto alone = net.detect(p.rgb.data, p.rgb.cols, p.rgb.rows, static_cast<int>(p.rgb.step), 0.3f);
    const auto spread = net.detect(p.rgb.data, p.rgb.cols, p.rgb.rows, static_cast<int>(p.rgb.step), 0.3f, 100, &reversed);
    ASSERT_EQ(alone.size(), spread.size());
    for (size_t i = 0; i < alone.size(); ++i) {
        EXPECT_NEAR(alone[i].score, spread[i].score, 1e-5);
        EXPECT_NEAR(alone[i].left, spread[i].left, 1e-3);
        EXPECT_NEAR(alone[i].bottom, spread[i].bottom, 1e-3);
    }
}

TEST(FaceDetectorNet, DetectionsOnManyThreadsAtOnceAreEachTheirOwn)
{
    facenet::FaceDetectorNet net;
    ASSERT_TRUE(net.load(facenet::FaceDetectorNet::defaultManifestPath()));
    std::vector<Picture> all = pictures();
    all.erase(std::remove_if(all.begin(), all.end(), [](const Picture& p) { return p.rgb.empty(); }), all.end());
    // With a single picture a result mixed up between threads would look right, so at least two
    // different ones are needed.
    if (all.size() < 2)
        GTEST_SKIP() << "opencv-doc is not installed";
    auto detect = [&](const Picture& p) {
        return net.detect(p.rgb.data, p.rgb.cols, p.rgb.rows, static_cast<int>(p.rgb.step), 0.3f);
    };
    std::vector<std::vector<facenet::FaceDetectorNet::Detection>> alone;
    for (const Picture& p : all)
        alone.push_back(detect(p));
    // Eight threads, each detecting on the pictures in turn, three times over.
    constexpr int kThreads = 8, kRounds = 3;
    // The outer vector gets its full size before any thread starts. Each thread then appends only
    // to its own element, which needs no lock, and the results are read after the joins.
    std::vector<std::vector<std::vector<facenet::FaceDetectorNet::Detection>>> found(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Thread t begins at picture t, so neighbouring threads work on different pictures at
            // the same time: with three pictures, thread 4 starts at 4 % 3 = 1 and makes 9
            // detections.
            for (int i = 0; i < kRounds * int(all.size()); ++i)
                found[size_t(t)].push_back(detect(all[size_t(t + i) % all.size()]));
        });
    for (std::thread& t : threads)
        t.join();
    for (int t = 0; t < kThreads; ++t)
        for (size_t i = 0; i < found[size_t(t)].size(); ++i) {
            // This has to be the same index the thread used for its detection i. The values are
            // compared exactly, since the same picture goes through the same single-task pass.
            const auto& want = alone[(size_t(t) + i) % all.size()];
            const auto& got = found[size_t(t)][i];
            ASSERT_EQ(got.size(), want.size()) << "thread " << t << " detection " << i;
            for (size_t k = 0; k < got.size(); ++k) {
                EXPECT_EQ(got[k].score, want[k].score);
                EXPECT_EQ(got[k].left, want[k].left);
                EXPECT_EQ(got[k].bottom, want[k].bottom);
            }
        }
}

TEST(FaceDetectorNet, RefusesAnotherNetworksWeights)
{
    facenet::FaceDetectorNet net;
    std::string error;
    EXPECT_FALSE(net.load(facenet::FaceDescriptorNet::defaultManifestPath(), &error));
    EXPECT_NE(error.find("MobilenetV1/Conv2d_0_pointwise"), std::string::npos) << error;
    EXPECT_FALSE(net.loaded());
    // A row is 16 * 3 = 48 bytes. After a refused load detect has to answer with no faces.
    const uint8_t grey[16 * 16 * 3] = {};
    EXPECT_TRUE(net.detect(grey, 16, 16, 48).empty());
}

} // namespace
