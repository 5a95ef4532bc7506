#include "platform/facenet/FaceDescriptorNet.h"

#include <cblas.h>
#include <dlfcn.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>

// OpenBLAS's own thread pool would compete with the callers' threads.
extern "C" void openblas_set_num_threads(int);

namespace facenet {

namespace {

// A feature map, pixels in rows, channels innermost.
struct Map {
    int h = 0, w = 0, c = 0;
    std::vector<float> v;
    void resize(int hh, int ww, int cc)
    {
        h = hh, w = ww, c = cc;
        v.assign(static_cast<size_t>(h) * w * c, 0.f);
    }
    float* at(int y, int x) { return v.data() + (static_cast<size_t>(y) * w + x) * c; }
    const float* at(int y, int x) const { return v.data() + (static_cast<size_t>(y) * w + x) * c; }
};

// A convolution with its per-channel scale folded into the filters and the bias.
struct Conv {
    int k = 0, cin = 0, cout = 0;
    std::vector<float> filters; // (k * k * cin) x cout, rows in filter order
    std::vector<float> bias;    // cout
};

struct Residual {
    Conv conv1, conv2;
    bool down = false;
};

} // namespace

struct FaceDescriptorNet::Impl {
    Conv first;
    std::vector<Residual> blocks;
    std::vector<float> fc; // 256 x 128
    bool ready = false;
    mutable std::vector<float> patches;
    mutable Map a, b, t, s;

    void conv(const Map& in, const Conv& c, int stride, bool same, bool relu, Map& out) const;
};

namespace {

using Weights = std::map<std::string, std::pair<std::vector<int>, std::vector<float>>>;

bool readWeights(const std::string& manifestPath, Weights& out, std::string& error)
{
    std::ifstream m(manifestPath);
    if (!m) {
        error = "cannot open " + manifestPath;
        return false;
    }
    nlohmann::json groups;
    try {
        m >> groups;
    } catch (const std::exception& e) {
        error = std::string("manifest is not JSON: ") + e.what();
        return false;
    }
    const size_t slash = manifestPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : manifestPath.substr(0, slash + 1);
    try {
        for (const auto& g : groups) {
            std::vector<uint8_t> bytes;
            for (const auto& p : g.at("paths")) {
                const std::string name = p.get<std::string>();
                if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
                    error = "weight file outside the manifest's folder: " + name;
                    return false;
                }
                std::ifstream f(folder + name, std::ios::binary);
                if (!f) {
                    error = "cannot open " + folder + name;
                    return false;
                }
                bytes.insert(bytes.end(), std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
            }
            size_t pos = 0;
            for (const auto& w : g.at("weights")) {
                std::vector<int> shape = w.at("shape").get<std::vector<int>>();
                size_t n = 1;
                for (int d : shape)
                    n *= static_cast<size_t>(std::max(d, 0));
                std::vector<float> values(n);
                if (w.contains("quantization")) {
                    const auto& q = w.at("quantization");
                    const std::string type = q.at("dtype").get<std::string>();
                    const float scale = q.at("scale").get<float>(), min = q.at("min").get<float>();
                    const size_t width = type == "uint8" ? 1 : (type == "uint16" ? 2 : 0);
                    if (!width || pos + n * width > bytes.size()) {
                        error = "weight " + w.at("name").get<std::string>() + " is short or of an unknown type";
                        return false;
                    }
                    for (size_t i = 0; i < n; ++i) {
                        const unsigned qv = width == 1 ? bytes[pos + i]
                                                       : unsigned(bytes[pos + 2 * i]) | unsigned(bytes[pos + 2 * i + 1]) << 8;
                        values[i] = static_cast<float>(qv) * scale + min;
                    }
                    pos += n * width;
                } else {
                    if (w.at("dtype").get<std::string>() != "float32" || pos + n * 4 > bytes.size()) {
                        error = "weight " + w.at("name").get<std::string>() + " is short or of an unknown type";
                        return false;
                    }
                    std::memcpy(values.data(), bytes.data() + pos, n * 4);
                    pos += n * 4;
                }
                out[w.at("name").get<std::string>()] = {std::move(shape), std::move(values)};
            }
        }
    } catch (const std::exception& e) {
        error = std::string("manifest entry not understood: ") + e.what();
        return false;
    }
    return true;
}

bool takeConv(const Weights& w, const std::string& name, int k, int cin, int cout, Conv& c, std::string& error)
{
    auto get = [&](const std::string& key, std::vector<int> shape) -> const std::vector<float>* {
        auto it = w.find(name + key);
        if (it == w.end() || it->second.first != shape) {
            error = "weight " + name + key + " missing or of another shape";
            return nullptr;
        }
        return &it->second.second;
    };
    const auto* filters = get("/conv/filters", {k, k, cin, cout});
    const auto* bias = filters ? get("/conv/bias", {cout}) : nullptr;
    const auto* sw = bias ? get("/scale/weights", {cout}) : nullptr;
    const auto* sb = sw ? get("/scale/biases", {cout}) : nullptr;
    if (!sb)
        return false;
    c.k = k, c.cin = cin, c.cout = cout;
    c.filters = *filters;
    for (size_t i = 0; i < c.filters.size(); ++i)
        c.filters[i] *= (*sw)[i % static_cast<size_t>(cout)];
    c.bias.resize(static_cast<size_t>(cout));
    for (int o = 0; o < cout; ++o)
        c.bias[static_cast<size_t>(o)] = (*bias)[static_cast<size_t>(o)] * (*sw)[static_cast<size_t>(o)] + (*sb)[static_cast<size_t>(o)];
    return true;
}

void maxPool3s2(const Map& in, Map& out)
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

void FaceDescriptorNet::Impl::conv(const Map& in, const Conv& c, int stride, bool same, bool relu, Map& out) const
{
    const int pad = same ? c.k / 2 : 0;
    const int oh = same ? (in.h + stride - 1) / stride : (in.h - c.k) / stride + 1;
    const int ow = same ? (in.w + stride - 1) / stride : (in.w - c.k) / stride + 1;
    const int kk = c.k * c.k * c.cin;
    patches.assign(static_cast<size_t>(oh) * ow * kk, 0.f);
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
            float* row = patches.data() + (static_cast<size_t>(y) * ow + x) * kk;
            for (int ky = 0; ky < c.k; ++ky) {
                const int sy = y * stride + ky - pad;
                if (sy < 0 || sy >= in.h)
                    continue;
                for (int kx = 0; kx < c.k; ++kx) {
                    const int sx = x * stride + kx - pad;
                    if (sx < 0 || sx >= in.w)
                        continue;
                    std::copy(in.at(sy, sx), in.at(sy, sx) + c.cin, row + (ky * c.k + kx) * c.cin);
                }
            }
        }
    out.resize(oh, ow, c.cout);
    for (int i = 0; i < oh * ow; ++i)
        std::copy(c.bias.begin(), c.bias.end(), out.v.begin() + static_cast<ptrdiff_t>(i) * c.cout);
    cblas_sgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, oh * ow, c.cout, kk, 1.f, patches.data(), kk,
                c.filters.data(), c.cout, 1.f, out.v.data(), c.cout);
    if (relu)
        for (float& v : out.v)
            v = std::max(v, 0.f);
}

FaceDescriptorNet::FaceDescriptorNet() : m_impl(std::make_unique<Impl>()) {}
FaceDescriptorNet::~FaceDescriptorNet() = default;

bool FaceDescriptorNet::loaded() const
{
    return m_impl->ready;
}

bool FaceDescriptorNet::load(const std::string& manifestPath, std::string* error)
{
    static std::once_flag threads;
    std::call_once(threads, [] { openblas_set_num_threads(1); });
    std::string why;
    Weights w;
    Impl& n = *m_impl;
    n.ready = false;
    n.blocks.clear();
    bool ok = readWeights(manifestPath, w, why) && takeConv(w, "conv32_down", 7, 3, 32, n.first, why);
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
        auto it = w.find("fc");
        ok = it != w.end() && it->second.first == std::vector<int>{256, kDescriptorSize};
        if (ok)
            n.fc = it->second.second;
        else
            why = "weight fc missing or of another shape";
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
    Impl& n = *m_impl;
    if (!n.ready)
        return d;
    static constexpr float kMean[3] = {122.782f, 117.001f, 104.298f};
    Map& in = n.s;
    in.resize(kInputSide, kInputSide, 3);
    for (int y = 0; y < kInputSide; ++y)
        for (int x = 0; x < kInputSide; ++x)
            for (int ch = 0; ch < 3; ++ch)
                in.at(y, x)[ch] = (rgb[static_cast<size_t>(y) * stride + x * 3 + ch] - kMean[ch]) / 255.f;

    n.conv(in, n.first, 2, false, true, n.t);
    maxPool3s2(n.t, n.a);
    for (const Residual& r : n.blocks) {
        const Map& x = n.a;
        n.conv(x, r.conv1, r.down ? 2 : 1, !r.down, true, n.t);
        n.conv(n.t, r.conv2, 1, true, false, n.b);
        Map& out = n.b;
        if (!r.down) {
            for (size_t i = 0; i < out.v.size(); ++i)
                out.v[i] = std::max(out.v[i] + x.v[i], 0.f);
        } else {
            // Shortcut: a 2 x 2 average, its missing channels zero; a block output smaller
            // than the shortcut grows by a zero row and column at its end.
            const int ph = x.h / 2, pw = x.w / 2;
            Map grown;
            grown.resize(std::max(ph, out.h), std::max(pw, out.w), out.c);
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
            sum += static_cast<double>(mean[static_cast<size_t>(i)]) * n.fc[static_cast<size_t>(i) * kDescriptorSize + o];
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
    const char* manifest = "/face_recognition_model-weights_manifest.json";
    if (const char* dir = std::getenv("LUMENO_FACENET_DIR"); dir && *dir)
        return std::string(dir) + manifest;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&FaceDescriptorNet::defaultManifestPath), &info) && info.dli_fname) {
        const std::string lib = info.dli_fname;
        const size_t slash = lib.rfind('/');
        return (slash == std::string::npos ? std::string(".") : lib.substr(0, slash)) + "/facenet" + manifest;
    }
    return std::string("facenet") + manifest;
}

} // namespace facenet
