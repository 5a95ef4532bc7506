// The kernel OpenBLAS runs: when the library's generic fallback is replaced, which kernel is
// taken, a kernel that computes otherwise refused, and the same faces found and described on
// the generic kernel as on the one this processor runs.
#include "platform/facenet/Blas.h"
#include "platform/facenet/BlasKernel.h"
#include "platform/facenet/FaceDescriptorNet.h"
#include "platform/facenet/FaceDetectorNet.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace {

using facenet::blas::Processor;

TEST(BlasKernel, OnlyTheGenericFallbackIsReplacedAndNeverAKernelTheUserNamed)
{
    // The first flag is avx2, the second avx512. The rows rely on this: Prescott becomes Haswell
    // with AVX2 alone and SkylakeX with both, and PRESCOTT in capitals gives the same answer.
    const Processor sse {}, avx2 {true, false}, avx512 {true, true};
    struct Row {
        const char* chosen;
        Processor cpu;
        bool userChose;
        const char* better;
    } const rows[] = {
        {"Prescott", avx512, false, "SkylakeX"},
        {"Prescott", avx2, false, "Haswell"},
        {"PRESCOTT", avx2, false, "Haswell"},
        {"Nehalem", avx512, false, "SkylakeX"},
        {"Core2", avx2, false, "Haswell"},
        {"Prescott", sse, false, ""},
        {"Prescott", avx512, true, ""},
        {"Haswell", avx512, false, ""},
        {"Zen", avx512, false, ""},
        {"Sandybridge", avx2, false, ""},
        {"Cooperlake", avx512, false, ""},
        {"SkylakeX", avx512, false, ""},
        {"", avx512, false, ""},
    };
    for (const Row& r : rows)
        EXPECT_EQ(facenet::blas::betterKernel(r.chosen, r.cpu, r.userChose), r.better)
            << r.chosen << " avx2 " << r.cpu.avx2 << " avx512 " << r.cpu.avx512 << " user " << r.userChose;
}

// The running kernel is state of the whole process, so a test that switches it would change what
// later tests run on. SetUp notes the kernel's name and TearDown switches back to it.
class SwitchedKernel : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(facenet::blas::load(&error)) << error;
        const auto& f = facenet::blas::kernelFunctions();
        // A build for one processor lacks these functions and has nothing to switch. Skipping here
        // leaves m_start empty.
        if (!f.dynamicInit || !f.corename)
            GTEST_SKIP() << "this OpenBLAS is built for one processor only";
        m_start = f.corename();
    }
    void TearDown() override
    {
        // Cleared before switching back: with a fault still set, the return to the first kernel
        // would be refused too.
        facenet::blas::setSwitchedProductFault(nullptr);
        // TearDown also runs when SetUp skipped or failed; without a noted name there is no kernel
        // to restore.
        if (!m_start.empty()) {
            std::string why;
            EXPECT_TRUE(facenet::blas::switchKernel(facenet::blas::kernelFunctions(), m_start, &why)) << why;
            EXPECT_EQ(running(), m_start);
        }
    }
    static std::string running() { return facenet::blas::kernelFunctions().corename(); }

    std::string m_start;
};

// Tries three refusals, checking after each that the running kernel is unchanged, and ends with
// the same switch succeeding.
TEST_F(SwitchedKernel, AKernelThatComputesOtherwiseOrIsMissingIsRefusedAndTheRunningOneKept)
{
    const auto& f = facenet::blas::kernelFunctions();
    std::string why;
    // Shifts one product in the middle by 0.5, so the check has to look beyond the first and last
    // values.
    facenet::blas::setSwitchedProductFault([](std::vector<float>& products) { products[products.size() / 2] += 0.5f; });
    EXPECT_FALSE(facenet::blas::switchKernel(f, "Prescott", &why));
    EXPECT_NE(why.find("disagree"), std::string::npos) << why;
    EXPECT_EQ(running(), m_start);
    // NaN needs its own case: a comparison with NaN is false, so a test of the form "difference >
    // limit" would let it through.
    facenet::blas::setSwitchedProductFault([](std::vector<float>& products) { products.front() = NAN; });
    EXPECT_FALSE(facenet::blas::switchKernel(f, "Prescott", &why));
    EXPECT_EQ(running(), m_start);

    // With the fault gone, the next refusal can come from the unknown name alone.
    facenet::blas::setSwitchedProductFault(nullptr);
    EXPECT_FALSE(facenet::blas::switchKernel(f, "NoSuchProcessor", &why));
    EXPECT_NE(why.find("no kernel NoSuchProcessor"), std::string::npos) << why;
    EXPECT_EQ(running(), m_start);

    // Prescott was refused twice above; accepting it now shows that the injected faults caused
    // those refusals.
    ASSERT_TRUE(facenet::blas::switchKernel(f, "Prescott", &why)) << why;
    EXPECT_EQ(running(), "Prescott");
    EXPECT_EQ(qgetenv("OPENBLAS_CORETYPE"), "Prescott") << "the programs started from here run it too";
}

// The two lists run in parallel: described[i] belongs to found[i].
struct Faces {
    std::vector<facenet::FaceDetectorNet::Detection> found;
    std::vector<facenet::FaceDescriptorNet::Descriptor> described;
};

Faces facesOf(const cv::Mat& rgb, facenet::FaceDetectorNet& detector, facenet::FaceDescriptorNet& descriptor)
{
    Faces f;
    f.found = detector.detect(rgb.data, rgb.cols, rgb.rows, static_cast<int>(rgb.step), 0.3f);
    for (const auto& d : f.found) {
        // Clipped to the picture because a detected box may reach past the edge, and OpenCV throws
        // when a region lies partly outside its image. The coordinates are cut to whole pixels
        // first.
        const cv::Rect box = cv::Rect(cv::Point(int(d.left), int(d.top)), cv::Point(int(d.right), int(d.bottom)))
            & cv::Rect(0, 0, rgb.cols, rgb.rows);
        cv::Mat chip;
        cv::resize(rgb(box), chip, cv::Size(150, 150), 0, 0, cv::INTER_AREA);
        f.described.push_back(descriptor.describe(chip.data, static_cast<int>(chip.step)));
    }
    return f;
}

// The same loaded networks process the same pictures before and after the switch, which leaves the
// kernel as the difference under test.
TEST_F(SwitchedKernel, TheGenericKernelFindsAndDescribesTheSameFaces)
{
    const std::string doc = "/usr/share/doc/opencv-doc/";
    std::vector<cv::Mat> pictures;
    for (const char* file : {"examples/data/messi5.jpg", "opencv4/html/227943776_1.jpg", "opencv4/html/230501201_1.jpg"}) {
        const cv::Mat bgr = cv::imread(doc + file, cv::IMREAD_COLOR);
        if (bgr.empty())
            GTEST_SKIP() << "opencv-doc is not installed";
        cv::Mat rgb;
        // imread returns BGR, while the networks are given RGB.
        cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
        pictures.push_back(rgb);
    }
    facenet::FaceDetectorNet detector;
    facenet::FaceDescriptorNet descriptor;
    std::string error;
    ASSERT_TRUE(detector.load(facenet::FaceDetectorNet::defaultManifestPath(), &error)) << error;
    ASSERT_TRUE(descriptor.load(facenet::FaceDescriptorNet::defaultManifestPath(), &error)) << error;

    // Must be filled before the switch below: these are the results of the processor's own kernel,
    // the reference for the second pass.
    std::vector<Faces> mine;
    for (const cv::Mat& p : pictures)
        mine.push_back(facesOf(p, detector, descriptor));
    ASSERT_TRUE(facenet::blas::switchKernel(facenet::blas::kernelFunctions(), "Prescott", &error)) << error;
    size_t faces = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Faces generic = facesOf(pictures[i], detector, descriptor);
        // Stops the test on a mismatch, since the loop below uses j to index both lists.
        ASSERT_EQ(generic.found.size(), mine[i].found.size()) << "picture " << i << " on " << m_start;
        for (size_t j = 0; j < generic.found.size(); ++j, ++faces) {
            // Kernels may add the same products in a different order, which changes the rounding,
            // so scores, edges and descriptors are compared within small tolerances instead of
            // exactly.
            EXPECT_NEAR(generic.found[j].score, mine[i].found[j].score, 1e-4) << i << " face " << j;
            EXPECT_NEAR(generic.found[j].left, mine[i].found[j].left, 0.05) << i << " face " << j;
            EXPECT_NEAR(generic.found[j].bottom, mine[i].found[j].bottom, 0.05) << i << " face " << j;
            EXPECT_LT(facenet::FaceDescriptorNet::distance(generic.described[j], mine[i].described[j]), 1e-3f)
                << i << " face " << j;
        }
    }
    // Without this, the test would also pass if neither kernel found a face. The count runs over
    // the three pictures together.
    EXPECT_GE(faces, 3u);
}

} // namespace
