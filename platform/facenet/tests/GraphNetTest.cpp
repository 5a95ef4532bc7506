// The graph-model forward pass on small graphs written here, against the same arithmetic
// done plainly: a 1 x 1 convolution, PReLU as its parts, a depthwise convolution with its
// ReLU fused, and the L2 normalisation, as the face networks of human-models chain them; and
// explicit zero padding before unfused convolutions, a clamp, the flattening and the dense
// layer that close a network converted from another framework.
#include "platform/facenet/GraphNet.h"
#include "platform/facenet/Sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// x (2 x 2 x 3) padded by one pixel, a plain 3 x 3 convolution into two channels, padded
// again on the right and below only, a depthwise 2 x 2 filter, clamped at 0.5 from above,
// flattened (2 x 2 x 2) and multiplied by an 8 x 3 matrix.
TEST(GraphNet, RunsPaddedUnfusedConvolutionsAndADenseLayerAsThePlainArithmeticDoes)
{
    const std::string valid = std::string(R"({"strides":{"list":{"i":["1","1","1","1"]}},"padding":{"s":")") + kValid
                              + R"("},"dilations":{"list":{"i":["1","1","1","1"]}}})";
    const std::string nodes =
        node("x", "Placeholder", {}, R"({"shape":{"shape":{"dim":[{"size":"-1"},{"size":"2"},{"size":"2"},{"size":"3"}]}}})")
        + "," + node("p1", "Const", {}) + "," + node("pad1", "Pad", {"x", "p1"}) + "," + node("w", "Const", {}) + ","
        + node("c", "Conv2D", {"pad1", "w"}, valid) + "," + node("p2", "Const", {}) + ","
        + node("pad2", "Pad", {"c", "p2"}) + "," + node("dw", "Const", {}) + ","
        + node("d", "DepthwiseConv2dNative", {"pad2", "dw"}, valid) + "," + node("cap", "Const", {}) + ","
        + node("m", "Minimum", {"cap", "d"}) + "," + node("shape", "Const", {}) + ","
        + node("flat", "Reshape", {"m", "shape"}) + "," + node("k", "Const", {}) + ","
        + node("out", "MatMul", {"flat", "k"}, R"({"transpose_a":{"b":false},"transpose_b":{"b":false}})");
    const std::string m = R"({"modelTopology":{"node":[)" + nodes + R"(]},"weightsManifest":[{"paths":["g.bin"],"weights":[)"
                          R"({"name":"p1","shape":[4,2],"dtype":"int32"},{"name":"w","shape":[3,3,3,2],"dtype":"float32"},)"
                          R"({"name":"p2","shape":[4,2],"dtype":"int32"},{"name":"dw","shape":[2,2,2,1],"dtype":"float32"},)"
                          R"({"name":"cap","shape":[],"dtype":"float32"},{"name":"shape","shape":[2],"dtype":"int32"},)"
                          R"({"name":"k","shape":[8,3],"dtype":"float32"}]}]})";
    const int32_t p1[8] = {0, 0, 1, 1, 1, 1, 0, 0}, p2[8] = {0, 0, 0, 1, 0, 1, 0, 0}, shape[2] = {-1, 8};
    float w[54], dw[8], k[24];
    for (int i = 0; i < 54; ++i)
        w[i] = 0.1f * float((i * 7) % 11) - 0.45f; // ky, kx, cin, cout
    for (int i = 0; i < 8; ++i)
        dw[i] = 0.3f * float((i * 5) % 7) - 0.8f; // ky, kx, channel
    for (int i = 0; i < 24; ++i)
        k[i] = 0.05f * float((i * 3) % 13) - 0.3f;
    const float cap = 0.5f;
    std::string bytes;
    auto put = [&](const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); };
    put(p1, sizeof p1), put(w, sizeof w), put(p2, sizeof p2), put(dw, sizeof dw), put(&cap, 4), put(shape, sizeof shape),
        put(k, sizeof k);
    Folder f;
    f.write("g.bin", bytes);
    f.write("weights.sha256", digest(m) + "  g.json\n" + digest(bytes) + "  g.bin\n");
    facenet::GraphNet net;
    std::string error;
    ASSERT_TRUE(net.load(f.write("g.json", m), &error)) << error;

    const float x[12] = {0.9f, -0.4f, 0.3f, 1.2f, -0.7f, 0.1f, 0.5f, 0.8f, -1.0f, 0.2f, 0.6f, -0.3f};
    facenet::FeatureMap in;
    in.resize(2, 2, 3);
    std::memcpy(in.v.data(), x, sizeof x);
    auto px = [&](int y, int xx, int ch) {
        return y < 0 || xx < 0 || y > 1 || xx > 1 ? 0.0 : double(x[(y * 2 + xx) * 3 + ch]);
    };
    double c[3][3][2] = {}; // 2 x 2 of the convolution, padded to 3 x 3 below and right
    for (int y = 0; y < 2; ++y)
        for (int xx = 0; xx < 2; ++xx)
            for (int o = 0; o < 2; ++o)
                for (int ky = 0; ky < 3; ++ky)
                    for (int kx = 0; kx < 3; ++kx)
                        for (int ch = 0; ch < 3; ++ch)
                            c[y][xx][o] += px(y + ky - 1, xx + kx - 1, ch) * w[((ky * 3 + kx) * 3 + ch) * 2 + o];
    double flat[8];
    for (int y = 0; y < 2; ++y)
        for (int xx = 0; xx < 2; ++xx)
            for (int o = 0; o < 2; ++o) {
                double d = 0;
                for (int ky = 0; ky < 2; ++ky)
                    for (int kx = 0; kx < 2; ++kx)
                        d += c[y + ky][xx + kx][o] * dw[(ky * 2 + kx) * 2 + o];
                flat[(y * 2 + xx) * 2 + o] = std::min(d, double(cap));
            }
    ASSERT_EQ(std::count(flat, flat + 8, double(cap)) > 0 && std::count(flat, flat + 8, double(cap)) < 8, true)
        << "the clamp holds some values and not others";
    const facenet::FeatureMap& out = net.run(in);
    ASSERT_EQ(out.v.size(), 3u);
    for (int j = 0; j < 3; ++j) {
        double e = 0;
        for (int i = 0; i < 8; ++i)
            e += flat[i] * k[i * 3 + j];
        EXPECT_NEAR(out.v[size_t(j)], e, 1e-5) << j;
    }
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
