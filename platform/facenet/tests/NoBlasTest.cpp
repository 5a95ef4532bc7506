// The networks where OpenBLAS cannot be loaded (this program points the loader at a library
// that is not there): the library is not loaded with the program, and neither network loads,
// each saying why, so that nothing is computed without it.
#include "platform/facenet/FaceDescriptorNet.h"
#include "platform/facenet/FaceDetectorNet.h"

#include <gtest/gtest.h>

#include <link.h>

#include <regex>
#include <string>
#include <vector>

namespace {

constexpr const char* kMissing = "liblumeno-no-such-blas.so";

std::vector<std::string> loadedObjects()
{
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    return names;
}

} // namespace

TEST(WithoutBlas, ItIsNotLoadedWithTheProgram)
{
    const std::regex blas("blas|lapack|gfortran|quadmath");
    for (const std::string& name : loadedObjects())
        EXPECT_FALSE(std::regex_search(name, blas)) << name << " is loaded with the program";
}

TEST(WithoutBlas, NeitherNetworkLoadsAndBothSayWhy)
{
    std::string why;
    facenet::FaceDetectorNet detector;
    EXPECT_FALSE(detector.load(facenet::FaceDetectorNet::defaultManifestPath(), &why));
    EXPECT_FALSE(detector.loaded());
    EXPECT_NE(why.find("the BLAS library (OpenBLAS) cannot be loaded"), std::string::npos) << why;
    EXPECT_NE(why.find(kMissing), std::string::npos) << why;
    const std::vector<uint8_t> rgb(64 * 64 * 3, 128);
    EXPECT_TRUE(detector.detect(rgb.data(), 64, 64, 64 * 3, 0.f).empty());

    // Asked again, the answer is the same (the library is looked for once).
    std::string again;
    facenet::FaceDescriptorNet descriptor;
    EXPECT_FALSE(descriptor.load(facenet::FaceDescriptorNet::defaultManifestPath(), &again));
    EXPECT_FALSE(descriptor.loaded());
    EXPECT_EQ(again, why);
}
