// The graph-model forward pass on a small graph written here, against the same arithmetic
// done plainly: a 1 x 1 convolution, PReLU as its parts, a depthwise convolution with its
// ReLU fused, and the L2 normalisation, as the face networks of human-models chain them.
#include "platform/facenet/GraphNet.h"
#include "platform/facenet/Sha256.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A folder of the test's own (ctest runs the tests side by side, and all of them in one
// process besides).
struct Folder {
    std::filesystem::path dir = std::filesystem::current_path()
                                / ("graphnet-" + std::to_string(getpid()) + "-"
                                   + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Folder() { std::filesystem::create_directories(dir); }
    ~Folder() { std::filesystem::remove_all(dir); }
    std::string write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
};

std::string digest(const std::string& bytes)
{
    return facenet::sha256Hex(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// "SAME", "VALID", "BiasAdd" and "Relu" as the graph's JSON spells them (base64).
const char* kSame = "U0FNRQ==";
const char* kValid = "VkFMSUQ=";

std::string node(const std::string& name, const std::string& op, const std::vector<std::string>& inputs,
                 const std::string& attr = "{}")
{
    std::string in;
    for (const std::string& i : inputs)
        in += (in.empty() ? "\"" : ",\"") + i + "\"";
    return R"({"name":")" + name + R"(","op":")" + op + R"(","input":[)" + in + R"(],"attr":)" + attr + "}";
}

std::string conv(const char* padding, bool relu)
{
    return std::string(R"({"strides":{"list":{"i":["1","1","1","1"]}},"padding":{"s":")") + padding
           + R"("},"fused_ops":{"list":{"s":["Qmlhc0FkZA==")" + (relu ? R"(,"UmVsdQ==")" : "") + "]}}}";
}

// The model and its weights: `op` names the kind of the convolution node.
std::string model(const std::string& op)
{
    const std::string nodes = node("x", "Placeholder", {}, R"({"shape":{"shape":{"dim":[{"size":"-1"},{"size":"2"},{"size":"2"},{"size":"3"}]}}})")
                              + "," + node("w", "Const", {}) + "," + node("b", "Const", {}) + ","
                              + node("c", op, {"x", "w", "b"}, conv(kSame, false)) + "," + node("r", "Relu", {"c"})
                              + "," + node("a", "Abs", {"c"}) + "," + node("s", "Sub", {"c", "a"}) + ","
                              + node("alpha", "Const", {}) + "," + node("m", "Mul", {"s", "alpha"}) + ","
                              + node("p", "Add", {"r", "m"}) + "," + node("dw", "Const", {}) + ","
                              + node("db", "Const", {}) + ","
                              + node("d", "FusedDepthwiseConv2dNative", {"p", "dw", "db"}, conv(kValid, true)) + ","
                              + node("q", "Squeeze", {"d"}) + "," + node("sq", "Square", {"q"}) + ","
                              + node("axis", "Const", {}) + "," + node("sum", "Sum", {"sq", "axis"}) + ","
                              + node("eps", "Const", {}) + "," + node("mx", "Maximum", {"sum", "eps"}) + ","
                              + node("rs", "Rsqrt", {"mx"}) + "," + node("out", "Mul", {"q", "rs"});
    return R"({"modelTopology":{"node":[)" + nodes + R"(]},"weightsManifest":[{"paths":["g.bin"],"weights":[)"
           R"({"name":"w","shape":[1,1,3,2],"dtype":"float32"},{"name":"b","shape":[2],"dtype":"float32"},)"
           R"({"name":"alpha","shape":[2],"dtype":"float32"},{"name":"dw","shape":[2,2,2,1],"dtype":"float32"},)"
           R"({"name":"db","shape":[2],"dtype":"float32"},{"name":"axis","shape":[],"dtype":"int32"},)"
           R"({"name":"eps","shape":[],"dtype":"float32"}]}]})";
}

const float kW[6] = {0.5f, -1.0f, 0.25f, 0.75f, -0.5f, 0.2f}; // cin x cout
const float kB[2] = {0.1f, -0.3f};
const float kAlpha[2] = {0.25f, 0.5f};
const float kDw[8] = {1.0f, -0.5f, 0.5f, 2.0f, -1.0f, 1.5f, 0.25f, 1.0f}; // ky, kx, channel
const float kDb[2] = {0.05f, 0.4f};

std::string weights()
{
    std::string bytes;
    auto put = [&](const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); };
    put(kW, sizeof kW), put(kB, sizeof kB), put(kAlpha, sizeof kAlpha), put(kDw, sizeof kDw), put(kDb, sizeof kDb);
    const int32_t axis = 1;
    const float eps = 1e-10f;
    put(&axis, 4), put(&eps, 4);
    return bytes;
}

TEST(GraphNet, RunsAGraphOfTheFaceNetworksNodesAsThePlainArithmeticDoes)
{
    Folder f;
    const std::string m = model("_FusedConv2D"), w = weights();
    f.write("g.bin", w);
    f.write("weights.sha256", digest(m) + "  g.json\n" + digest(w) + "  g.bin\n");
    facenet::GraphNet net;
    std::string error;
    ASSERT_TRUE(net.load(f.write("g.json", m), &error)) << error;
    EXPECT_EQ(net.inputSide(), 2);

    const float x[12] = {0.2f, -0.4f, 0.9f, 1.0f, 0.3f, -0.7f, -0.6f, 0.8f, 0.1f, 0.0f, -1.0f, 0.5f};
    facenet::FeatureMap in;
    in.resize(2, 2, 3);
    std::memcpy(in.v.data(), x, sizeof x);
    // The plain arithmetic: per pixel the 1 x 1 convolution and PReLU, then the 2 x 2
    // depthwise filter over the whole map, its ReLU, and the vector made unit length.
    double p[4][2];
    for (int px = 0; px < 4; ++px)
        for (int o = 0; o < 2; ++o) {
            double c = kB[o];
            for (int i = 0; i < 3; ++i)
                c += x[px * 3 + i] * kW[i * 2 + o];
            p[px][o] = c > 0 ? c : kAlpha[o] * (c - std::fabs(c));
        }
    double d[2], norm = 0;
    for (int o = 0; o < 2; ++o) {
        d[o] = kDb[o];
        for (int px = 0; px < 4; ++px)
            d[o] += p[px][o] * kDw[px * 2 + o];
        d[o] = std::max(d[o], 0.0);
        norm += d[o] * d[o];
    }
    const facenet::FeatureMap& out = net.run(in);
    ASSERT_EQ(out.v.size(), 2u);
    for (int o = 0; o < 2; ++o)
        EXPECT_NEAR(out.v[size_t(o)], d[o] / std::sqrt(norm), 1e-5) << o;
}

TEST(GraphNet, RefusesAGraphWithANodeItDoesNotRunOrDamagedWeights)
{
    Folder f;
    const std::string w = weights();
    f.write("g.bin", w);
    // A node kind the pass does not know.
    const std::string other = model("Conv3D");
    f.write("weights.sha256", digest(other) + "  g.json\n" + digest(w) + "  g.bin\n");
    facenet::GraphNet net;
    std::string error;
    EXPECT_FALSE(net.load(f.write("g.json", other), &error));
    EXPECT_NE(error.find("Conv3D"), std::string::npos) << error;
    EXPECT_FALSE(net.loaded());
    // The weights changed after their digest was taken.
    const std::string m = model("_FusedConv2D");
    f.write("weights.sha256", digest(m) + "  g.json\n" + digest(w) + "  g.bin\n");
    std::string damaged = w;
    damaged[0] = char(damaged[0] ^ 0x40);
    f.write("g.bin", damaged);
    EXPECT_FALSE(net.load(f.write("g.json", m), &error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    EXPECT_TRUE(net.run(facenet::FeatureMap()).v.empty());
}

} // namespace
