// The classifier network: a chain of named nodes evaluated in order over one input
// grid, each convolution node computing only the cells its bound mask selects.
//
// Network definition, read after the word "$D" of a classifier text (white-space
// separated; every token, the last one too, must be followed by a separator):
//
//   <node count>                          1 … 256
//   then that many node records, in evaluation order:
//   input <name>                          the input node, whose values are the grid
//                                         bound with setInput; at most one
//   conv <name> <bias> <step x> <step y> <activate> <source count>
//        then per source: <source name> <kernel>
//                                         bias a decimal number; steps 1 … 16;
//                                         activate 0 or 1; 1 … 16 sources
//   <kernel> = <width> <height> <factor> <width·height values, row by row>
//                                         (the weight matrix text form; each value is
//                                         stored multiplied by the factor, which must
//                                         not be 0)
//
// A source names an earlier node (the first of that name). A convolution node is the
// convolution layer of its first source with the bias, plus the convolution of every
// further source (all at the node's steps, under the node's mask); when activate is 1
// the tangent is then applied to the centres of the first source's kernel. The mask is
// the one bound with setNodeMask, or, when none is bound, every cell. The network's
// output is the last node's layer and mask.
//
// Example (a fixture, not a trained classifier): one input and one 3 × 3 mean filter.
//   2
//   input gI
//   conv c1 0 1 1 1 1 gI 3 3 0.111111 1 1 1 1 1 1 1 1 1
#pragma once

#include "facedetect/classifier/CCRE.h"
#include "facedetect/matrix/KTR_CIntensityMatrix.h"
#include "facedetect/matrix/KTR_CMaskMatrix.h"
#include "facedetect/matrix/KTR_CWeightMatrixDirect.h"
#include "facedetect/stream/KTR_CPointerHolder.h"

#include <string>
#include <vector>

namespace Rastelle {

class KTR_CInputStream;

class CCP {
public:
    static constexpr std::int32_t kMaxNodes = 256;
    static constexpr std::int32_t kMaxSources = 16;
    static constexpr std::int32_t kMaxStep = 16;

    // Reads the network definition from the stream; the two further arguments are
    // always 0. Malformed definitions raise KTR_CStreamFormatException, reads that fail
    // the stream exceptions of the reader.
    CCP(KTR_CInputStream& stream, int reserved0, int reserved1);
    CCP(const CCP&) = delete;
    CCP& operator=(const CCP&) = delete;
    virtual ~CCP();

    // Binds the grid (not owned) as the input node's values. The name must be "gI"
    // (else unexpected execution, 201); a network without an input node fails an
    // assertion (198). Any failure clears all bindings first.
    void setInput(const std::string& name, const KTR_CIntensityMatrix& grid);
    // Binds the mask (not owned) to the first node of that name (else unexpected
    // execution, 237). An assertion failure clears all bindings first.
    void setNodeMask(const std::string& name, const KTR_CMaskMatrix& mask);
    void clearBindings() noexcept;
    // Runs the nodes in order over the bound input. When a node fails, the bindings of
    // the nodes run so far are cleared and the failure passes.
    KTR_CPointerHolder<const CCRE> evaluateNetwork();

    std::size_t nodeCount() const { return m_nodes.size(); }
    const std::string& nodeName(std::size_t index) const { return m_nodes.at(index).name; }

private:
    struct Source {
        std::size_t node;
        KTR_CPointerHolder<KTR_CWeightMatrixDirect> kernel;
    };
    struct Node {
        bool isInput = false;
        std::string name;
        float bias = 0;
        std::int32_t stepX = 1;
        std::int32_t stepY = 1;
        bool activate = false;
        std::vector<Source> sources;
        const KTR_CMaskMatrix* mask = nullptr;
    };

    void readNode(KTR_CInputStream& stream);
    std::size_t findEarlierNode(const std::string& name) const;
    void clearBindingsUpTo(std::size_t last) noexcept;

    std::vector<Node> m_nodes;
    std::ptrdiff_t m_inputNode = -1;
    const KTR_CIntensityMatrix* m_input = nullptr;
};

} // namespace Rastelle
