#include "platform/facenet/ConvLayer.h"

#include "platform/facenet/Blas.h"

#include <algorithm>
#include <cstddef>

namespace facenet {

namespace {

// TensorFlow's output size and leading padding along one side.
void geometry(int in, int k, int stride, bool same, int& out, int& before)
{
    if (same) {
        out = (in + stride - 1) / stride;
        before = std::max((out - 1) * stride + k - in, 0) / 2;
    } else {
        out = (in - k) / stride + 1;
        before = 0;
    }
}

// Adds the bias of each channel to `pixels` pixels and applies the activation, in one pass.
void finish(float* p, size_t pixels, const std::vector<float>& bias, Activation a)
{
    const size_t c = bias.size();
    for (size_t i = 0; i < pixels; ++i, p += c) {
        if (a == Activation::None)
            for (size_t ch = 0; ch < c; ++ch)
                p[ch] += bias[ch];
        else if (a == Activation::Relu)
            for (size_t ch = 0; ch < c; ++ch)
                p[ch] = std::max(p[ch] + bias[ch], 0.f);
        else
            for (size_t ch = 0; ch < c; ++ch)
                p[ch] = std::clamp(p[ch] + bias[ch], 0.f, 6.f);
    }
}

// o[j] += p[j] * f[j] for `count` output pixels of `c` channels, the input pixels `step`
// floats apart: one filter tap of a depthwise convolution along part of an output row.
// Products and sums stay separate (no fused multiply-add), as the plain loop has them.
__attribute__((target_clones("avx2", "default"))) void depthwiseTap(float* __restrict o, const float* __restrict p,
                                                                   const float* __restrict f, int count, int c,
                                                                   std::ptrdiff_t step)
{
    for (int x = 0; x < count; ++x, o += c, p += step)
        for (int j = 0; j < c; ++j)
            o[j] += p[j] * f[j];
}

} // namespace

void ConvLayer::set(int k, int cin, int cout, bool depthwise, std::vector<float> filters, std::vector<float> bias)
{
    m_k = k, m_cin = cin, m_cout = cout, m_depthwise = depthwise;
    m_filters = std::move(filters);
    m_bias = std::move(bias);
    m_bias.resize(static_cast<size_t>(cout), 0.f);
}

void ConvLayer::fold(const std::vector<float>& scale, const std::vector<float>& offset)
{
    const size_t n = static_cast<size_t>(m_cout);
    for (size_t i = 0; i < m_filters.size(); ++i)
        m_filters[i] *= scale[i % n];
    for (size_t o = 0; o < n; ++o)
        m_bias[o] = m_bias[o] * scale[o] + offset[o];
}

void ConvLayer::run(const FeatureMap& in, int stride, bool same, Activation activation, FeatureMap& out,
                    std::vector<float>& scratch, const ParallelFor* parallel) const
{
    int oh = 0, ow = 0, top = 0, left = 0;
    geometry(in.h, m_k, stride, same, oh, top);
    geometry(in.w, m_k, stride, same, ow, left);
    out.resize(oh, ow, m_cout);
    const int kk = m_k * m_k * m_cin;
    const bool direct = !m_depthwise && m_k == 1 && stride == 1;
    if (!m_depthwise && !direct)
        scratch.resize(static_cast<size_t>(oh) * static_cast<size_t>(ow) * static_cast<size_t>(kk));

    // The taps of output pixel (y, x) that lie inside the map: each one's place in the
    // filter and the input pixel's channels; their number.
    constexpr int kMaxTaps = 49;
    auto taps = [&](int y, int x, int* place, const float** pixel) {
        int n = 0;
        for (int ky = 0; ky < m_k; ++ky) {
            const int sy = y * stride + ky - top;
            if (sy < 0 || sy >= in.h)
                continue;
            for (int kx = 0; kx < m_k; ++kx) {
                const int sx = x * stride + kx - left;
                if (sx >= 0 && sx < in.w) {
                    place[n] = ky * m_k + kx;
                    pixel[n++] = in.at(sy, sx);
                }
            }
        }
        return n;
    };

    // Output rows y0 to y1 - 1.
    auto rows = [&](int y0, int y1) {
        if (y0 >= y1)
            return;
        const size_t first = static_cast<size_t>(y0) * static_cast<size_t>(ow), count = static_cast<size_t>(y1 - y0) * static_cast<size_t>(ow);
        if (m_depthwise) {
            // Tap by tap along whole rows, each output pixel's taps summed in filter order
            // as a direct loop over them would; the channels are the vectorised inner loop.
            const int c = m_cout;
            for (int y = y0; y < y1; ++y) {
                float* o = out.at(y, 0);
                std::fill(o, o + static_cast<size_t>(ow) * static_cast<size_t>(c), 0.f);
                for (int ky = 0; ky < m_k; ++ky) {
                    const int sy = y * stride + ky - top;
                    if (sy < 0 || sy >= in.h)
                        continue;
                    for (int kx = 0; kx < m_k; ++kx) {
                        // The output pixels whose tap lies inside the input row.
                        int x0 = 0, x1 = ow;
                        while (x0 < ow && x0 * stride + kx - left < 0)
                            ++x0;
                        while (x1 > x0 && (x1 - 1) * stride + kx - left >= in.w)
                            --x1;
                        if (x0 >= x1)
                            continue;
                        const float* f = m_filters.data() + static_cast<size_t>(ky * m_k + kx) * static_cast<size_t>(c);
                        depthwiseTap(o + static_cast<size_t>(x0) * static_cast<size_t>(c), in.at(sy, x0 * stride + kx - left), f,
                                     x1 - x0, c, static_cast<std::ptrdiff_t>(stride) * c);
                    }
                }
            }
        } else {
            const float* a = in.v.data() + first * static_cast<size_t>(kk);
            if (!direct) {
                // Each output pixel's receptive field as one row, zero where it leaves the map.
                float* block = scratch.data() + first * static_cast<size_t>(kk);
                for (int y = y0; y < y1; ++y)
                    for (int x = 0; x < ow; ++x) {
                        float* row = scratch.data() + (static_cast<size_t>(y) * static_cast<size_t>(ow) + static_cast<size_t>(x)) * static_cast<size_t>(kk);
                        int place[kMaxTaps];
                        const float* pixel[kMaxTaps];
                        const int n = taps(y, x, place, pixel);
                        if (n < m_k * m_k)
                            std::fill(row, row + kk, 0.f);
                        for (int t = 0; t < n; ++t)
                            std::copy(pixel[t], pixel[t] + m_cin, row + place[t] * m_cin);
                    }
                a = block;
            }
            blas::multiply(static_cast<int>(count), m_cout, kk, a, kk, m_filters.data(), m_cout,
                           out.v.data() + first * static_cast<size_t>(m_cout), m_cout);
        }
        finish(out.v.data() + first * static_cast<size_t>(m_cout), count, m_bias, activation);
    };

    // Enough rows per task that a task's matrix product stays efficient.
    constexpr int kMinPixelsPerTask = 256;
    const int tasks = parallel ? std::clamp(oh * ow / kMinPixelsPerTask, 1, std::min(oh, 16)) : 1;
    if (tasks == 1) {
        rows(0, oh);
        return;
    }
    (*parallel)(tasks, [&](int t) { rows(oh * t / tasks, oh * (t + 1) / tasks); });
}

} // namespace facenet
