// A feature map of a network's forward pass: pixels in rows, channels innermost (the
// layout of the weights' filters, so that a 1 x 1 convolution is one matrix product).
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace facenet {

struct FeatureMap {
    int h = 0, w = 0, c = 0;
    std::vector<float> v;

    // New dimensions; the values are left for the caller to write.
    void resize(int hh, int ww, int cc)
    {
        h = hh, w = ww, c = cc;
        v.resize(static_cast<size_t>(h) * static_cast<size_t>(w) * static_cast<size_t>(c));
    }
    void zero() { std::fill(v.begin(), v.end(), 0.f); }
    float* at(int y, int x) { return v.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * static_cast<size_t>(c); }
    const float* at(int y, int x) const
    {
        return v.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * static_cast<size_t>(c);
    }
};

} // namespace facenet
