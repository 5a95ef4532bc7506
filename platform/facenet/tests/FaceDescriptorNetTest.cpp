// The forward pass against descriptors the package's own code computed on the same crops
// (tools/facenet/check-descriptors.mjs; FACENET_WRITE_CROPS=DIR writes the crops as raw
// RGB), and the loader's refusals.
#include "platform/facenet/FaceDescriptorNet.h"

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

const std::string kHtml = "/usr/share/doc/opencv-doc/opencv4/html/";

struct Crop {
    const char* file;
    cv::Rect box;
    float first[8]; // the package's first eight values
};

// Face boxes plus 10 % per side, resampled to 150 x 150 with OpenCV's area filter.
const Crop kCrops[] = {
    {"230501201_1.jpg", {78, 175, 446, 446},
     {-0.0998993814f, 0.0435299315f, 0.0483614504f, -0.0858624205f, -0.138888508f, 0.0299390294f, -0.0225201715f,
      -0.00456955377f}},
    {"227943776_1.jpg", {93, 78, 217, 217},
     {-0.156605706f, 0.0961444974f, 0.0323948748f, -0.0673583299f, -0.0545087196f, -0.0113438088f, 0.0277781282f,
      -0.0449329354f}},
};

cv::Mat crop(const Crop& c)
{
    const cv::Mat picture = cv::imread(kHtml + c.file, cv::IMREAD_COLOR);
    if (picture.empty())
        return {};
    cv::Mat small, rgb;
    cv::resize(picture(c.box), small, cv::Size(150, 150), 0, 0, cv::INTER_AREA);
    cv::cvtColor(small, rgb, cv::COLOR_BGR2RGB);
    return rgb;
}

TEST(FaceDescriptorNet, AgreesWithThePackageOnRealFaces)
{
    facenet::FaceDescriptorNet net;
    std::string error;
    ASSERT_TRUE(net.load(facenet::FaceDescriptorNet::defaultManifestPath(), &error)) << error;
    const char* write = std::getenv("FACENET_WRITE_CROPS");
    std::vector<facenet::FaceDescriptorNet::Descriptor> d;
    for (const Crop& c : kCrops) {
        const cv::Mat rgb = crop(c);
        if (rgb.empty())
            GTEST_SKIP() << "opencv-doc is not installed";
        if (write) {
            std::ofstream out(std::string(write) + "/" + c.file + ".rgb", std::ios::binary);
            out.write(reinterpret_cast<const char*>(rgb.data), 150 * 150 * 3);
        }
        d.push_back(net.describe(rgb.data, static_cast<int>(rgb.step)));
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(d.back()[static_cast<size_t>(i)], c.first[i], 2e-5) << c.file << " value " << i;
    }
    // Two different men lie apart: beyond the distance where the library's similarity is 0.
    EXPECT_GT(facenet::FaceDescriptorNet::distance(d[0], d[1]), 0.5f);
}

TEST(FaceDescriptorNet, RefusesMissingOrMisshapenWeights)
{
    const auto dir = std::filesystem::temp_directory_path() / "facenet-test";
    std::filesystem::create_directories(dir);
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    const struct {
        const char* manifest;
        const char* weights;
    } cases[] = {
        {"not json", ""},
        {R"([{"paths":["../w.bin"],"weights":[]}])", ""},
        {R"([{"paths":["w.bin"],"weights":[{"name":"conv32_down/conv/filters","shape":[7,7,3,32],"dtype":"float32"}]}])", "short"},
        {R"([{"paths":["w.bin"],"weights":[{"name":"fc","shape":[1],"dtype":"float32"}]}])", "four"},
    };
    for (const auto& c : cases) {
        write("w.bin", c.weights);
        facenet::FaceDescriptorNet net;
        std::string error;
        EXPECT_FALSE(net.load(write("m.json", c.manifest), &error)) << c.manifest;
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(net.loaded());
    }
    facenet::FaceDescriptorNet net;
    EXPECT_FALSE(net.load((dir / "none.json").string()));
    std::filesystem::remove_all(dir);
}

} // namespace
