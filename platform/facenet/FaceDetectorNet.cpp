#include "platform/facenet/FaceDetectorNet.h"

#include "platform/facenet/Blas.h"
#include "platform/facenet/ConvLayer.h"
#include "platform/facenet/WeightManifest.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <cmath>

namespace facenet {

namespace {

constexpr int kAnchors = 5118;
constexpr int kPredictors = 6;
// Anchors per cell of each predictor's feature map.
constexpr int kAnchorsPerCell[kPredictors] = {3, 6, 6, 6, 6, 6};
// The backbone's depthwise-separable layers: channels in and out, depthwise stride.
constexpr struct {
    int cin, cout, stride;
} kBackbone[13] = {{32, 64, 1},   {64, 128, 2},  {128, 128, 1}, {128, 256, 2}, {256, 256, 1},
                   {256, 512, 2}, {512, 512, 1}, {512, 512, 1}, {512, 512, 1}, {512, 512, 1},
                   {512, 512, 1}, {512, 1024, 2}, {1024, 1024, 1}};
// The extra feature layers after the backbone: kernel, channels in and out, stride.
constexpr struct {
    int k, cin, cout, stride;
} kExtra[8] = {{1, 1024, 256, 1}, {3, 256, 512, 2}, {1, 512, 128, 1}, {3, 128, 256, 2},
               {1, 256, 128, 1},  {3, 128, 256, 2}, {1, 256, 64, 1},  {3, 64, 128, 2}};
constexpr float kBatchNormEpsilon = 0.0010000000474974513f;
constexpr float kOverlapLimit = 0.5f;

// The maps of a pass.
struct Workspace {
    FeatureMap in, a, b, conv11, enc, cls;
    std::array<FeatureMap, kPredictors> maps;
    std::vector<float> scratch;
};

// The maps of a pass (about 50 MB at the largest layers) are kept for the next one: made
// afresh for every picture, their pages cost more to fault in and clear than several of the
// network's layers take to run. At most kKeptMaps sets are made, whatever the number of
// threads that detect (pictures sensed side by side would each keep 50 MB); a pass beyond
// them waits for a set, which three passes at once leave seldom to wait for: the detector is
// a fifth of a picture's sensing.
class MapsPool {
public:
    static constexpr int kKeptMaps = 3;

    class Lease {
    public:
        Lease() : m_maps(pool().take()) {}
        ~Lease() { pool().give(std::move(m_maps)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Workspace& operator*() const { return *m_maps; }

    private:
        std::unique_ptr<Workspace> m_maps;
    };

private:
    static MapsPool& pool()
    {
        static MapsPool p;
        return p;
    }
    std::unique_ptr<Workspace> take()
    {
        std::unique_lock hold(m_lock);
        m_given.wait(hold, [&] { return !m_free.empty() || m_made < kKeptMaps; });
        if (!m_free.empty()) {
            auto maps = std::move(m_free.back());
            m_free.pop_back();
            return maps;
        }
        ++m_made;
        hold.unlock();
        try {
            return std::make_unique<Workspace>();
        } catch (...) {
            hold.lock();
            --m_made;
            m_given.notify_one();
            throw;
        }
    }
    void give(std::unique_ptr<Workspace> maps)
    {
        {
            std::lock_guard hold(m_lock);
            m_free.push_back(std::move(maps));
        }
        m_given.notify_one();
    }

    std::mutex m_lock;
    std::condition_variable m_given;
    std::vector<std::unique_ptr<Workspace>> m_free;
    int m_made = 0;
};

std::atomic<uint64_t> gPasses{0};

float iou(const std::array<float, 4>& a, const std::array<float, 4>& b)
{
    const float ay0 = std::min(a[0], a[2]), ax0 = std::min(a[1], a[3]), ay1 = std::max(a[0], a[2]), ax1 = std::max(a[1], a[3]);
    const float by0 = std::min(b[0], b[2]), bx0 = std::min(b[1], b[3]), by1 = std::max(b[0], b[2]), bx1 = std::max(b[1], b[3]);
    const float areaA = (ay1 - ay0) * (ax1 - ax0), areaB = (by1 - by0) * (bx1 - bx0);
    if (areaA <= 0 || areaB <= 0)
        return 0;
    const float shared = std::max(std::min(ay1, by1) - std::max(ay0, by0), 0.f) * std::max(std::min(ax1, bx1) - std::max(ax0, bx0), 0.f);
    return shared / (areaA + areaB - shared);
}

} // namespace

struct FaceDetectorNet::Impl {
    ConvLayer first;
    std::array<ConvLayer, 13> depthwise, pointwise;
    std::array<ConvLayer, 8> extra;
    std::array<ConvLayer, kPredictors> boxes, classes;
    std::vector<float> anchors; // kAnchors x (ymin, xmin, ymax, xmax)
    bool ready = false;

    bool load(const WeightManifest& w, std::string& why);
};

namespace {

// A convolution followed by its offset ("convolution_bn_offset").
bool takePointwise(const WeightManifest& w, const std::string& name, int k, int cin, int cout, ConvLayer& c, std::string& why)
{
    const Tensor* f = w.find(name + "/weights", {k, k, cin, cout}, &why);
    const Tensor* b = f ? w.find(name + "/convolution_bn_offset", {cout}, &why) : nullptr;
    if (!b)
        return false;
    c.set(k, cin, cout, false, f->values, b->values);
    return true;
}

bool takeDepthwise(const WeightManifest& w, const std::string& name, int c, ConvLayer& layer, std::string& why)
{
    const Tensor* f = w.find(name + "/depthwise_weights", {3, 3, c, 1}, &why);
    const Tensor* gamma = f ? w.find(name + "/BatchNorm/gamma", {c}, &why) : nullptr;
    const Tensor* beta = gamma ? w.find(name + "/BatchNorm/beta", {c}, &why) : nullptr;
    const Tensor* mean = beta ? w.find(name + "/BatchNorm/moving_mean", {c}, &why) : nullptr;
    const Tensor* var = mean ? w.find(name + "/BatchNorm/moving_variance", {c}, &why) : nullptr;
    if (!var)
        return false;
    std::vector<float> scale(static_cast<size_t>(c)), offset(static_cast<size_t>(c));
    for (size_t i = 0; i < scale.size(); ++i) {
        scale[i] = gamma->values[i] / std::sqrt(var->values[i] + kBatchNormEpsilon);
        offset[i] = beta->values[i] - mean->values[i] * scale[i];
    }
    layer.set(3, c, c, true, f->values, {});
    layer.fold(scale, offset);
    return true;
}

bool takePlain(const WeightManifest& w, const std::string& name, int cin, int cout, ConvLayer& c, std::string& why)
{
    const Tensor* f = w.find(name + "/weights", {1, 1, cin, cout}, &why);
    const Tensor* b = f ? w.find(name + "/biases", {cout}, &why) : nullptr;
    if (!b)
        return false;
    c.set(1, cin, cout, false, f->values, b->values);
    return true;
}

} // namespace

bool FaceDetectorNet::Impl::load(const WeightManifest& w, std::string& why)
{
    if (!takePointwise(w, "MobilenetV1/Conv2d_0_pointwise", 3, 3, 32, first, why))
        return false;
    for (int i = 0; i < 13; ++i) {
        const std::string n = std::to_string(i + 1);
        if (!takeDepthwise(w, "MobilenetV1/Conv2d_" + n + "_depthwise", kBackbone[i].cin, depthwise[size_t(i)], why)
            || !takePointwise(w, "MobilenetV1/Conv2d_" + n + "_pointwise", 1, kBackbone[i].cin, kBackbone[i].cout,
                              pointwise[size_t(i)], why))
            return false;
    }
    for (int i = 0; i < 8; ++i)
        if (!takePointwise(w, "Prediction/Conv2d_" + std::to_string(i) + "_pointwise", kExtra[i].k, kExtra[i].cin,
                           kExtra[i].cout, extra[size_t(i)], why))
            return false;
    const int inputs[kPredictors] = {512, 1024, 512, 256, 256, 128};
    for (int i = 0; i < kPredictors; ++i) {
        const std::string p = "Prediction/BoxPredictor_" + std::to_string(i);
        if (!takePlain(w, p + "/BoxEncodingPredictor", inputs[i], 4 * kAnchorsPerCell[i], boxes[size_t(i)], why)
            || !takePlain(w, p + "/ClassPredictor", inputs[i], 3 * kAnchorsPerCell[i], classes[size_t(i)], why))
            return false;
    }
    const Tensor* a = w.find("Output/extra_dim", {1, kAnchors, 4}, &why);
    if (!a)
        return false;
    anchors = a->values;
    return true;
}

FaceDetectorNet::FaceDetectorNet() : m_impl(std::make_unique<Impl>()) {}
FaceDetectorNet::~FaceDetectorNet() = default;

bool FaceDetectorNet::loaded() const
{
    return m_impl->ready;
}

bool FaceDetectorNet::load(const std::string& manifestPath, std::string* error)
{
    auto fresh = std::make_unique<Impl>();
    WeightManifest w;
    std::string why;
    if (!blas::load(&why) || !w.read(manifestPath, &why) || !fresh->load(w, why)) {
        if (error)
            *error = why;
        m_impl = std::make_unique<Impl>();
        return false;
    }
    fresh->ready = true;
    m_impl = std::move(fresh);
    return true;
}

std::vector<FaceDetectorNet::Detection> FaceDetectorNet::detect(const uint8_t* rgb, int width, int height, int stride,
                                                                float minScore, int maxResults, const ParallelFor* parallel) const
{
    const Impl& n = *m_impl;
    if (!n.ready || !rgb || width <= 0 || height <= 0 || stride < 3 * width)
        return {};
    gPasses.fetch_add(1, std::memory_order_relaxed);

    // The picture padded to a square (zeros after it) and resampled to the input side as
    // TensorFlow's bilinear resize without half-pixel centres does, then scaled to -1..1.
    const int side = std::max(width, height);
    const MapsPool::Lease lease;
    Workspace& work = *lease;
    FeatureMap &in = work.in, &a = work.a, &b = work.b, &conv11 = work.conv11, &enc = work.enc, &cls = work.cls;
    std::array<FeatureMap, kPredictors>& maps = work.maps;
    std::vector<float>& scratch = work.scratch;
    in.resize(kInputSide, kInputSide, 3);
    const double ratio = static_cast<double>(side) / kInputSide;
    auto pixel = [&](int y, int x, int ch) -> float {
        return y < height && x < width ? rgb[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x) * 3 + static_cast<size_t>(ch)] : 0.f;
    };
    for (int y = 0; y < kInputSide; ++y) {
        const double sy = y * ratio;
        const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, side - 1);
        const float fy = static_cast<float>(sy - y0);
        for (int x = 0; x < kInputSide; ++x) {
            const double sx = x * ratio;
            const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, side - 1);
            const float fx = static_cast<float>(sx - x0);
            float* o = in.at(y, x);
            for (int ch = 0; ch < 3; ++ch) {
                const float top = pixel(y0, x0, ch) + (pixel(y0, x1, ch) - pixel(y0, x0, ch)) * fx;
                const float bottom = pixel(y1, x0, ch) + (pixel(y1, x1, ch) - pixel(y1, x0, ch)) * fx;
                o[ch] = (top + (bottom - top) * fy) / 127.5f - 1.f;
            }
        }
    }

    n.first.run(in, 2, true, Activation::Relu6, a, scratch, parallel);
    for (size_t i = 0; i < 13; ++i) {
        n.depthwise[i].run(a, kBackbone[i].stride, true, Activation::Relu6, b, scratch, parallel);
        n.pointwise[i].run(b, 1, true, Activation::Relu6, a, scratch, parallel);
        if (i == 10)
            conv11 = a;
    }
    // The maps the predictors look at: layer 11, the backbone's output, every second extra layer.
    std::swap(maps[0], conv11);
    maps[1] = a;
    for (size_t i = 0; i < 8; ++i) {
        n.extra[i].run(a, kExtra[i].stride, true, Activation::Relu6, b, scratch, parallel);
        std::swap(a, b);
        if (i % 2 == 1)
            maps[2 + i / 2] = a;
    }

    // Box encodings and face scores per anchor, in the anchors' order (predictor, row,
    // column, anchor of the cell).
    std::vector<std::array<float, 4>> found;
    std::vector<float> scores;
    size_t anchor = 0;
    for (size_t p = 0; p < kPredictors; ++p) {
        n.boxes[p].run(maps[p], 1, true, Activation::None, enc, scratch, parallel);
        n.classes[p].run(maps[p], 1, true, Activation::None, cls, scratch, parallel);
        const size_t cells = static_cast<size_t>(enc.h) * static_cast<size_t>(enc.w) * static_cast<size_t>(kAnchorsPerCell[p]);
        for (size_t i = 0; i < cells && anchor < kAnchors; ++i, ++anchor) {
            const float score = 1.f / (1.f + std::exp(-cls.v[i * 3 + 1]));
            if (score <= minScore)
                continue;
            const float* e = enc.v.data() + i * 4;
            const float* an = n.anchors.data() + anchor * 4;
            const float h = an[2] - an[0], w = an[3] - an[1];
            const float cy = an[0] + h / 2 + e[0] / 10 * h, cx = an[1] + w / 2 + e[1] / 10 * w;
            const float hh = std::exp(e[2] / 5) * h / 2, hw = std::exp(e[3] / 5) * w / 2;
            found.push_back({cy - hh, cx - hw, cy + hh, cx + hw});
            scores.push_back(score);
        }
    }

    // Best first; a box that overlaps a kept one by more than the limit is left out.
    std::vector<size_t> order(found.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return scores[x] > scores[y]; });
    std::vector<size_t> kept;
    for (size_t i : order) {
        if (static_cast<int>(kept.size()) >= maxResults)
            break;
        bool suppressed = false;
        for (size_t k : kept)
            if (iou(found[i], found[k]) > kOverlapLimit) {
                suppressed = true;
                break;
            }
        if (!suppressed)
            kept.push_back(i);
    }
    std::vector<Detection> out;
    for (size_t i : kept) {
        const auto& f = found[i];
        Detection d;
        d.top = std::max(0.f, f[0]) * static_cast<float>(side);
        d.left = std::max(0.f, f[1]) * static_cast<float>(side);
        d.bottom = std::min(std::min(1.f, f[2]) * static_cast<float>(side), static_cast<float>(height));
        d.right = std::min(std::min(1.f, f[3]) * static_cast<float>(side), static_cast<float>(width));
        d.score = scores[i];
        if (d.bottom > d.top && d.right > d.left)
            out.push_back(d);
    }
    return out;
}

uint64_t FaceDetectorNet::passes()
{
    return gPasses.load(std::memory_order_relaxed);
}

std::string FaceDetectorNet::defaultManifestPath()
{
    return WeightManifest::shippedPath("ssd_mobilenetv1_model-weights_manifest.json");
}

} // namespace facenet
