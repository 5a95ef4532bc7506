// A network saved as a TensorFlow.js graph model ("model.json": the graph's nodes and, in
// "weightsManifest", its weight files beside it), run by our own forward pass: the node kinds
// that convolutional face networks use (plain and depthwise convolutions, with a fused bias
// and activation or alone after an explicit zero padding, element-wise arithmetic with
// per-channel and scalar operands, PReLU as its parts, the reductions of an L2
// normalisation, and a flattening and a dense layer at the end). A graph with another kind of
// node does not load. One batch of one picture; tensors are feature maps (a vector is
// 1 x 1 x n).
#pragma once

#include "platform/facenet/FeatureMap.h"

#include <memory>
#include <string>

namespace facenet {

class GraphNet {
public:
    GraphNet();
    ~GraphNet();
    GraphNet(const GraphNet&) = delete;
    GraphNet& operator=(const GraphNet&) = delete;

    // Loads the graph and its weights (checked against the installed digests, as every
    // network's are). False, with the reason in `error`, when a file is missing, damaged or
    // names a node kind, shape or attribute this pass does not run.
    bool load(const std::string& modelPath, std::string* error = nullptr);
    bool loaded() const;
    // The input's side (a square picture of three channels).
    int inputSide() const;

    // The value of the graph's last node for `input` (inputSide x inputSide x 3).
    const FeatureMap& run(const FeatureMap& input) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace facenet
