#include "platform/facenet/FaceDescriptorNet.h"

#include "platform/facenet/Blas.h"
#include "platform/facenet/ConvLayer.h"
#include "platform/facenet/WeightManifest.h"

#include <algorithm>
#include <cmath>

namespace facenet {

namespace {

struct Residual {
    ConvLayer conv1, conv2;
    bool down = false;
};

// A convolution with its scale layer folded in.
bool takeConv(const WeightManifest& w, const std::string& name, int k, int cin, int cout, ConvLayer& c, std::string& error)
{
    const Tensor* filters = w.find(name + "/conv/filters", {k, k, cin, cout}, &error);
    const Tensor* bias = filters ? w.find(name + "/conv/bias", {cout}, &error) : nullptr;
    const Tensor* scale = bias ? w.find(name + "/scale/weights", {cout}, &error) : nullptr;
    const Tensor* offset = scale ? w.find(name + "/scale/biases", {cout}, &error) : nullptr;
    if (!offset)
        return false;
    c.set(k, cin, cout, false, filters->values, bias->values);
    c.fold(scale->values, offset->values);
    return true;
}

void maxPool3s2(const FeatureMap& in, FeatureMap& out)
{
    out.resize((in.h - 3) / 2 + 1, (in.w - 3) / 2 + 1, in.c);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            float* o = out.at(y, x);
            std::copy(in.at(2 * y, 2 * x), in.at(2 * y, 2 * x) + in.c, o);
            for (int dy = 0; dy < 3; ++dy)
                for (int dx = 0; dx < 3; ++dx) {
                    const float* p = in.at(2 * y + dy, 2 * x + dx);
                    for (int ch = 0; ch < in.c; ++ch)
                        o[ch] = std::max(o[ch], p[ch]);
                }
        }
}

} // namespace

struct FaceDescriptorNet::Impl {
    ConvLayer first;
    std::vector<Residual> blocks;
    std::vector<float> fc; // 256 x 128
    bool ready = false;
};

namespace {

// A forward pass's buffers, one set for each thread that describes faces: the network's
// weights are only read, so descriptions run on several threads at once.
struct Scratch {
    std::vector<float> patches;
    FeatureMap a, b, t, s;
};

} // namespace

FaceDescriptorNet::FaceDescriptorNet() : m_impl(std::make_unique<Impl>()) {}
FaceDescriptorNet::~FaceDescriptorNet() = default;

bool FaceDescriptorNet::loaded() const
{
    return m_impl->ready;
}

bool FaceDescriptorNet::load(const std::string& manifestPath, std::string* error)
{
    std::string why;
    WeightManifest w;
    Impl& n = *m_impl;
    n.ready = false;
    n.blocks.clear();
    bool ok = blas::load(&why) && w.read(manifestPath, &why) && takeConv(w, "conv32_down", 7, 3, 32, n.first, why);
    // Stages of (name, channels in, channels out, down-sampling).
    const struct {
        const char* name;
        int cin, cout;
        bool down;
    } stages[] = {{"conv32_1", 32, 32, false},    {"conv32_2", 32, 32, false},     {"conv32_3", 32, 32, false},
                  {"conv64_down", 32, 64, true},  {"conv64_1", 64, 64, false},     {"conv64_2", 64, 64, false},
                  {"conv64_3", 64, 64, false},    {"conv128_down", 64, 128, true}, {"conv128_1", 128, 128, false},
                  {"conv128_2", 128, 128, false}, {"conv256_down", 128, 256, true}, {"conv256_1", 256, 256, false},
                  {"conv256_2", 256, 256, false}, {"conv256_down_out", 256, 256, true}};
    for (const auto& s : stages) {
        if (!ok)
            break;
        Residual r;
        r.down = s.down;
        ok = takeConv(w, std::string(s.name) + "/conv1", 3, s.cin, s.cout, r.conv1, why)
             && takeConv(w, std::string(s.name) + "/conv2", 3, s.cout, s.cout, r.conv2, why);
        n.blocks.push_back(std::move(r));
    }
    if (ok) {
        const Tensor* fc = w.find("fc", {256, kDescriptorSize}, &why);
        ok = fc != nullptr;
        if (ok)
            n.fc = fc->values;
    }
    if (!ok) {
        n.blocks.clear();
        if (error)
            *error = why;
        return false;
    }
    n.ready = true;
    return true;
}

FaceDescriptorNet::Descriptor FaceDescriptorNet::describe(const uint8_t* rgb, int stride) const
{
    Descriptor d{};
    const Impl& net = *m_impl;
    if (!net.ready)
        return d;
    thread_local Scratch n;
    static constexpr float kMean[3] = {122.782f, 117.001f, 104.298f};
    FeatureMap& in = n.s;
    in.resize(kInputSide, kInputSide, 3);
    for (int y = 0; y < kInputSide; ++y)
        for (int x = 0; x < kInputSide; ++x)
            for (int ch = 0; ch < 3; ++ch)
                in.at(y, x)[ch] = (rgb[static_cast<size_t>(y) * stride + x * 3 + ch] - kMean[ch]) / 255.f;

    net.first.run(in, 2, false, Activation::Relu, n.t, n.patches);
    maxPool3s2(n.t, n.a);
    for (const Residual& r : net.blocks) {
        const FeatureMap& x = n.a;
        r.conv1.run(x, r.down ? 2 : 1, !r.down, Activation::Relu, n.t, n.patches);
        r.conv2.run(n.t, 1, true, Activation::None, n.b, n.patches);
        FeatureMap& out = n.b;
        if (!r.down) {
            for (size_t i = 0; i < out.v.size(); ++i)
                out.v[i] = std::max(out.v[i] + x.v[i], 0.f);
        } else {
            // Shortcut: a 2 x 2 average, its missing channels zero; a block output smaller
            // than the shortcut grows by a zero row and column at its end.
            const int ph = x.h / 2, pw = x.w / 2;
            FeatureMap grown;
            grown.resize(std::max(ph, out.h), std::max(pw, out.w), out.c);
            grown.zero();
            for (int y = 0; y < out.h; ++y)
                std::copy(out.at(y, 0), out.at(y, 0) + static_cast<size_t>(out.w) * out.c, grown.at(y, 0));
            for (int y = 0; y < ph; ++y)
                for (int xx = 0; xx < pw; ++xx) {
                    float* g = grown.at(y, xx);
                    const float *p00 = x.at(2 * y, 2 * xx), *p01 = x.at(2 * y, 2 * xx + 1), *p10 = x.at(2 * y + 1, 2 * xx),
                                *p11 = x.at(2 * y + 1, 2 * xx + 1);
                    for (int ch = 0; ch < x.c; ++ch)
                        g[ch] += (p00[ch] + p01[ch] + p10[ch] + p11[ch]) * 0.25f;
                }
            for (float& v : grown.v)
                v = std::max(v, 0.f);
            out = std::move(grown);
        }
        std::swap(n.a, n.b);
    }
    std::vector<float> mean(static_cast<size_t>(n.a.c), 0.f);
    for (int y = 0; y < n.a.h; ++y)
        for (int x = 0; x < n.a.w; ++x)
            for (int ch = 0; ch < n.a.c; ++ch)
                mean[static_cast<size_t>(ch)] += n.a.at(y, x)[ch];
    for (float& v : mean)
        v /= static_cast<float>(n.a.h * n.a.w);
    for (int o = 0; o < kDescriptorSize; ++o) {
        double sum = 0;
        for (int i = 0; i < n.a.c; ++i)
            sum += static_cast<double>(mean[static_cast<size_t>(i)]) * net.fc[static_cast<size_t>(i) * kDescriptorSize + o];
        d[static_cast<size_t>(o)] = static_cast<float>(sum);
    }
    return d;
}

float FaceDescriptorNet::distance(const Descriptor& a, const Descriptor& b)
{
    double s = 0;
    for (size_t i = 0; i < a.size(); ++i)
        s += static_cast<double>(a[i] - b[i]) * (a[i] - b[i]);
    return static_cast<float>(std::sqrt(s));
}

std::string FaceDescriptorNet::defaultManifestPath()
{
    return WeightManifest::shippedPath("face_recognition_model-weights_manifest.json");
}

} // namespace facenet
