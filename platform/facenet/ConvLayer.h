// One convolution of a network, its batch normalisation or scale folded into the filters
// and the bias, with TensorFlow's padding rules ("same": the output has ceil(in / stride)
// pixels and the odd padding pixel goes after; "valid": no padding) and its activation.
// A plain convolution runs as one matrix product over OpenBLAS; a depthwise one (each
// channel filtered alone) runs directly.
#pragma once

#include "platform/facenet/FeatureMap.h"
#include "platform/facenet/ParallelFor.h"

#include <vector>

namespace facenet {

enum class Activation { None, Relu, Relu6 };

class ConvLayer {
public:
    // `filters` in TensorFlow's order: k x k x cin x cout for a plain convolution,
    // k x k x c for a depthwise one (cin == cout == c).
    void set(int k, int cin, int cout, bool depthwise, std::vector<float> filters, std::vector<float> bias);
    // Multiplies the filters and the bias of each output channel by `scale` and adds `offset`
    // to the bias (a batch normalisation or a scale layer after the convolution).
    void fold(const std::vector<float>& scale, const std::vector<float>& offset);

    // `parallel`, when given, shares the output rows out among its tasks.
    void run(const FeatureMap& in, int stride, bool same, Activation activation, FeatureMap& out,
             std::vector<float>& scratch, const ParallelFor* parallel = nullptr) const;

    int outputs() const { return m_cout; }

private:
    int m_k = 0, m_cin = 0, m_cout = 0;
    bool m_depthwise = false;
    std::vector<float> m_filters, m_bias;
};

} // namespace facenet
