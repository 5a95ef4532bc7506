/*
 * Turns a TensorFlow.js graph model into a small list of nodes and runs a picture through it.
 * load() reads the graph and its weights, turns down whatever the pass can't compute, folds
 * filters, biases and matrices into the nodes that use them, and finds the one output node. run()
 * then walks back from that output and computes a node once its inputs are done, keeping one map
 * per node. Those maps and a scratch buffer belong to the object and are written by each run, so
 * runs of one object must not overlap, and a result lasts only until the next run or load.
 */
#include "platform/facenet/GraphNet.h"

#include "platform/facenet/Blas.h"
#include "platform/facenet/ConvLayer.h"
#include "platform/facenet/WeightManifest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace facenet {

namespace {

// What run() can compute. Several graph operations may share one entry: Squeeze is an Identity
// because its values stay in the same order, and AddV2 is an Add.
enum class Op { Input, Const, Conv, Relu, Abs, Sub, Mul, Add, Maximum, Minimum, Square, SumChannels, Rsqrt, Identity, Pad, Flatten, MatMul };

// One graph node, ready to run. The fields after `inputs` have meaning only for some operations;
// `rows` is also the expected vector length of a Flatten.
struct Node {
    Op op = Op::Identity;
    // After load() these are only the inputs computed at run time; filters, biases, pads, shapes
    // and matrices are dropped from the list once they are taken into the node.
    std::vector<int> inputs; // node indexes
    ConvLayer conv;
    int stride = 1;
    bool same = true;
    // The values of a Const or the matrix of a MatMul. A Conv uses only its `c`, as a flag: 1
    // applies Relu, 0 nothing.
    FeatureMap constant;
    int padTop = 0, padBottom = 0, padLeft = 0, padRight = 0;
    // MatMul: the matrix, k rows of n.
    int rows = 0;
};

// "x:0" and "^x" name node x.
std::string nodeName(std::string s)
{
    if (!s.empty() && s[0] == '^')
        s.erase(0, 1);
    // The output number after the colon is dropped, since each node keeps a single map.
    const size_t colon = s.find(':');
    return colon == std::string::npos ? s : s.substr(0, colon);
}

// The names of the operations fused into a convolution, decoded, in the order they apply; empty
// when the attribute is absent.
std::vector<std::string> fusedOps(const nlohmann::json& attr)
{
    std::vector<std::string> ops;
    if (!attr.contains("fused_ops"))
        return ops;
    // Attribute strings are base64 in the graph's JSON.
    static const std::string table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (const auto& e : attr.at("fused_ops").at("list").value("s", nlohmann::json::array())) {
        std::string out;
        int bits = 0, value = 0;
        for (char c : e.get<std::string>()) {
            const size_t k = table.find(c);
            // The padding sign '=' is not in the table, so it ends the string.
            if (k == std::string::npos)
                break;
            // Each character adds 6 bits and a byte leaves as soon as 8 are there: after two
            // characters 12 bits are held, the top 8 go out and 4 wait for the next character.
            value = (value << 6) | int(k), bits += 6;
            if (bits >= 8)
                out.push_back(char((value >> (bits - 8)) & 0xff)), bits -= 8;
        }
        ops.push_back(out);
    }
    return ops;
}

// out = a (op) b, b broadcast when it is one value or one value a channel.
template <class F>
bool elementwise(const FeatureMap& a, const FeatureMap& b, FeatureMap& out, F f)
{
    // The larger operand gives the result its shape; `swapped` remembers that it was b.
    const FeatureMap* big = &a;
    const FeatureMap* small = &b;
    bool swapped = false;
    if (b.v.size() > a.v.size())
        std::swap(big, small), swapped = true;
    out.resize(big->h, big->w, big->c);
    const size_t n = big->v.size(), m = small->v.size();
    if (m != n && m != 1 && !(m == size_t(big->c) && small->h * small->w == 1) && !(m == size_t(big->c)))
        return false;
    for (size_t i = 0; i < n; ++i) {
        // Channels are innermost, so i % m is the channel: with m = 3, value 7 is pixel 2, channel
        // 1.
        const float s = m == n ? small->v[i] : (m == 1 ? small->v[0] : small->v[i % m]);
        // The operands go back in their first order, which matters for Sub: with one value 255 as
        // a and a map as b, this gives 255 - x and not x - 255.
        out.v[i] = swapped ? f(s, big->v[i]) : f(big->v[i], s);
    }
    return true;
}

} // namespace

// The nodes keep the order of the graph's own list, so one index serves the JSON, `nodes` and
// `values` alike.
struct GraphNet::Impl {
    std::vector<Node> nodes;
    // -1 and 0 mean "not found yet"; load() refuses a graph that leaves either so.
    int output = -1, side = 0;
    bool ready = false;
    // One map per node, kept between runs so that their memory is used again. run() returns a
    // reference into this.
    mutable std::vector<FeatureMap> values;
    mutable std::vector<float> scratch;
};

// The Impl exists from the start and load() replaces only its contents, so loaded() and run() may
// be called before any load.
GraphNet::GraphNet() : m_impl(std::make_unique<Impl>()) {}
GraphNet::~GraphNet() = default;

bool GraphNet::loaded() const
{
    return m_impl->ready;
}

int GraphNet::inputSide() const
{
    return m_impl->side;
}

// Starts by dropping the network held before, so a failed load leaves the object empty and not
// with the old graph. The reason goes to `error`, when given, after the model's path.
bool GraphNet::load(const std::string& modelPath, std::string* error)
{
    Impl& g = *m_impl;
    g = Impl();
    std::string why;
    WeightManifest w;
    auto fail = [&](const std::string& reason) {
        if (error)
            *error = modelPath + ": " + reason;
        g = Impl();
        return false;
    };
    // BLAS comes first because run() needs it for its matrix products; if it can't be loaded, the
    // weights are not read. `why` comes from whichever step failed.
    if (!blas::load(&why) || !w.read(modelPath, &why))
        return fail(why);
    if (w.topology().empty())
        return fail("not a graph model");
    // A missing key, a value of the wrong type or a number that doesn't parse throws; the handler
    // below turns that into an ordinary failure.
    try {
        const nlohmann::json topology = nlohmann::json::parse(w.topology());
        const auto& list = topology.at("node");
        // Every name is indexed before any node is converted, so a node may read one that stands
        // later in the list.
        std::map<std::string, int> index;
        for (const auto& n : list)
            index.emplace(n.at("name").get<std::string>(), int(index.size()));
        g.nodes.resize(list.size());
        // Marks the nodes that some other node reads; the output is found from what stays
        // unmarked.
        std::vector<bool> used(list.size(), false);
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& n = list[i];
            const std::string name = n.at("name").get<std::string>(), op = n.at("op").get<std::string>();
            const nlohmann::json attr = n.value("attr", nlohmann::json::object());
            Node& node = g.nodes[i];
            for (const auto& in : n.value("input", nlohmann::json::array())) {
                const std::string s = in.get<std::string>();
                // It carries no values, so it is neither an input nor a use: a node named only by
                // such edges still counts as unread when the output is sought.
                if (s[0] == '^')
                    continue; // an order-only edge
                const auto it = index.find(nodeName(s));
                if (it == index.end())
                    return fail("node " + name + " reads the missing node " + s);
                node.inputs.push_back(it->second);
                used[size_t(it->second)] = true;
            }
            // Looks up the weights by the node's name, not in the converted node, so it works for
            // a constant that comes later in the list. Null when the weights hold no such name.
            auto tensorOf = [&](int k) -> const Tensor* { return w.find(list[size_t(k)].at("name").get<std::string>()); };
            if (op == "Placeholder") {
                node.op = Op::Input;
                // The dimensions are picture, rows, columns, channels, with sizes written as
                // strings: "-1", "150", "150", "3" gives a side of 150. An open side of "-1"
                // passes here and is refused by the check of `side` at the end.
                const auto& dims = attr.at("shape").at("shape").at("dim");
                if (dims.size() != 4 || dims[1].at("size").get<std::string>() != dims[2].at("size").get<std::string>()
                    || dims[3].at("size").get<std::string>() != "3")
                    return fail("the input is not a square picture of three channels");
                g.side = std::stoi(dims[1].at("size").get<std::string>());
            } else if (op == "Const") {
                node.op = Op::Const;
                const Tensor* t = w.find(name);
                if (!t)
                    return fail("the weights hold no " + name);
                // The shape is flattened to one pixel of n channels, the form elementwise()
                // spreads over a map as a single value or one value a channel.
                node.constant.resize(1, 1, int(t->values.size()));
                node.constant.v = t->values;
            } else if (op == "_FusedConv2D" || op == "FusedDepthwiseConv2dNative" || op == "Conv2D"
                       || op == "DepthwiseConv2dNative") {
                const bool depthwise = op == "FusedDepthwiseConv2dNative" || op == "DepthwiseConv2dNative";
                // Unfused: no bias, no activation.
                const bool plain = op == "Conv2D" || op == "DepthwiseConv2dNative";
                const std::vector<std::string> fused = fusedOps(attr);
                // An unfused node reads a picture and filters. A fused one also reads a bias, and
                // may fuse BiasAdd alone or BiasAdd then Relu, in that order.
                if (plain ? node.inputs.size() != 2
                          : (node.inputs.size() != 3 || fused.empty() || fused[0] != "BiasAdd" || fused.size() > 2
                             || (fused.size() == 2 && fused[1] != "Relu")))
                    return fail("node " + name + " fuses what this pass does not run");
                // One stride per axis in the order picture, row, column, channel: "1", "2", "2",
                // "1" is a stride of 2.
                const auto strides = attr.at("strides").at("list").at("i");
                node.stride = std::stoi(strides[1].get<std::string>());
                if (std::stoi(strides[2].get<std::string>()) != node.stride)
                    return fail("node " + name + " strides unevenly");
                // No attribute means no dilation.
                if (attr.contains("dilations"))
                    for (const auto& d : attr.at("dilations").at("list").at("i"))
                        if (d.get<std::string>() != "1")
                            return fail("node " + name + " is dilated");
                const std::string padding = attr.at("padding").at("s").get<std::string>();
                // "SAME" and "VALID", base64.
                if (padding != "U0FNRQ==" && padding != "VkFMSUQ=")
                    return fail("node " + name + " pads explicitly");
                node.same = padding == "U0FNRQ==";
                const Tensor* filters = tensorOf(node.inputs[1]);
                const Tensor* bias = plain ? nullptr : tensorOf(node.inputs[2]);
                if (!filters || (!plain && !bias) || filters->shape.size() != 4 || filters->shape[0] != filters->shape[1]
                    || filters->shape[0] > 7)
                    return fail("node " + name + " has filters of another shape");
                // Filters are shaped rows, columns, channels in, channels out; for a depthwise
                // node the last is outputs per input channel and must be 1. So 3 x 3 x 32 x 64
                // gives 64 channels, and a depthwise 3 x 3 x 32 x 1 gives 32.
                const int k = filters->shape[0], cin = filters->shape[2];
                const int cout = depthwise ? cin * filters->shape[3] : filters->shape[3];
                if ((depthwise && filters->shape[3] != 1) || (bias && int(bias->values.size()) != cout))
                    return fail("node " + name + " has filters of another shape");
                // An unfused node gets a bias of zeros, so the layer has one bias per output
                // channel in either case.
                node.conv.set(k, cin, cout, depthwise, filters->values,
                              bias ? bias->values : std::vector<float>(size_t(cout), 0.f));
                node.op = Op::Conv;
                // Only the picture remains an input. run() follows this list, so it doesn't visit
                // the filters and bias on this node's account.
                node.inputs.resize(1);
                // The activation rides on the node's own flag.
                node.constant.c = fused.size() == 2 ? 1 : 0;
            } else if (op == "Pad") {
                // Zeros about the picture only, from a constant list (before, after) per axis.
                const Tensor* pads = node.inputs.size() == 2 ? tensorOf(node.inputs[1]) : nullptr;
                // Eight values are four axes of (before, after): 0, 0, 1, 1, 1, 1, 0, 0 puts one
                // pixel on every side. The first and last pairs, for the picture and channel axes,
                // must be zero.
                if (!pads || pads->values.size() != 8 || pads->values[0] != 0 || pads->values[1] != 0
                    || pads->values[6] != 0 || pads->values[7] != 0
                    || *std::min_element(pads->values.begin(), pads->values.end()) < 0
                    || *std::max_element(pads->values.begin(), pads->values.end()) > 16)
                    return fail("node " + name + " pads what this pass does not");
                node.op = Op::Pad;
                node.padTop = int(pads->values[2]), node.padBottom = int(pads->values[3]);
                node.padLeft = int(pads->values[4]), node.padRight = int(pads->values[5]);
                node.inputs.resize(1);
            } else if (op == "Reshape") {
                // Only into one vector a picture: [-1, n] or [1, n]; n is checked as it runs.
                const Tensor* shape = node.inputs.size() == 2 ? tensorOf(node.inputs[1]) : nullptr;
                if (!shape || shape->values.size() != 2 || (shape->values[0] != -1 && shape->values[0] != 1)
                    || shape->values[1] < 1)
                    return fail("node " + name + " reshapes into what this pass does not run");
                node.op = Op::Flatten;
                node.rows = int(shape->values[1]);
                node.inputs.resize(1);
            } else if (op == "MatMul") {
                // A vector times a constant matrix.
                const Tensor* m = node.inputs.size() == 2 ? tensorOf(node.inputs[1]) : nullptr;
                // run() multiplies the matrix as it is stored, so a transposed operand is refused.
                const bool transposed = (attr.contains("transpose_a") && attr.at("transpose_a").value("b", false))
                                        || (attr.contains("transpose_b") && attr.at("transpose_b").value("b", false));
                if (!m || m->shape.size() != 2 || transposed)
                    return fail("node " + name + " multiplies what this pass does not run");
                node.op = Op::MatMul;
                // The row count must equal the length of the incoming vector; run() checks this
                // and derives the column count from it.
                node.rows = m->shape[0];
                node.constant.resize(1, 1, int(m->values.size()));
                node.constant.v = m->values;
                node.inputs.resize(1);
            } else {
                static const std::map<std::string, Op> simple = {
                    {"Relu", Op::Relu},       {"Abs", Op::Abs},         {"Sub", Op::Sub},   {"Mul", Op::Mul},
                    {"Add", Op::Add},         {"AddV2", Op::Add},       {"Maximum", Op::Maximum}, {"Minimum", Op::Minimum},
                    {"Square", Op::Square},   {"Sum", Op::SumChannels}, {"Rsqrt", Op::Rsqrt},
                    {"Squeeze", Op::Identity}, {"Identity", Op::Identity}};
                const auto it = simple.find(op);
                if (it == simple.end())
                    return fail("node " + name + " is a " + op + ", which this pass does not run");
                node.op = it->second;
                // Sum counts two inputs because its axis list is one; that input is dropped below.
                const size_t arity = node.op == Op::Sub || node.op == Op::Mul || node.op == Op::Add || node.op == Op::Maximum
                                             || node.op == Op::Minimum || node.op == Op::SumChannels
                                         ? 2
                                         : 1;
                if (node.inputs.size() != arity)
                    return fail("node " + name + " has " + std::to_string(node.inputs.size()) + " inputs");
                if (node.op == Op::SumChannels) {
                    // Only a sum over the channels (the last axis) of a vector or map.
                    const Tensor* axis = tensorOf(node.inputs[1]);
                    if (!axis || axis->values.size() != 1)
                        return fail("node " + name + " sums over axes this pass does not know");
                    node.inputs.resize(1);
                }
            }
        }
        // The output: the one node that nothing reads, past the constants.
        for (size_t i = 0; i < g.nodes.size(); ++i)
            if (!used[i] && g.nodes[i].op != Op::Const) {
                // A second unread node would leave the choice of result open, so the graph is
                // refused.
                if (g.output >= 0)
                    return fail("the graph has more than one output");
                g.output = int(i);
            }
    } catch (const std::exception& e) {
        return fail(std::string("the graph is not understood: ") + e.what());
    }
    if (g.output < 0 || g.side <= 0)
        return fail("the graph has no input or no output");
    // Sized once here: run() holds references to these elements and so must not change their
    // number.
    g.values.resize(g.nodes.size());
    // Set last, so that run() works only on a graph that passed every check.
    g.ready = true;
    return true;
}

// Returns the output node's map by reference; copy it to keep it past the next run. Without a
// loaded graph the result is a shared empty map. A vector whose length doesn't fit a Flatten or
// MatMul also makes that node's map empty.
const FeatureMap& GraphNet::run(const FeatureMap& input) const
{
    Impl& g = *m_impl;
    static const FeatureMap none;
    if (!g.ready)
        return none;
    // Depth-first from the output, each node once.
    std::vector<char> done(g.nodes.size(), 0);
    // Each entry is a node and the position of its next input to look at. A stack of its own
    // spares recursion on deep graphs, and nodes the output doesn't depend on are not computed.
    std::vector<std::pair<int, size_t>> stack{{g.output, 0}};
    while (!stack.empty()) {
        // Both are references into the stack, which adding an entry may move; after the
        // emplace_back below they must not be used, hence the `continue` right after it.
        auto& [k, next] = stack.back();
        const Node& node = g.nodes[size_t(k)];
        if (next < node.inputs.size()) {
            const int in = node.inputs[next++];
            if (!done[size_t(in)])
                stack.emplace_back(in, 0);
            continue;
        }
        // Here every input of the node has been computed, and `out` is the node's own map.
        FeatureMap& out = g.values[size_t(k)];
        auto arg = [&](size_t i) -> const FeatureMap& { return g.values[size_t(node.inputs[i])]; };
        switch (node.op) {
        case Op::Input:
            out = input;
            break;
        case Op::Const:
            out = node.constant;
            break;
        case Op::Conv:
            // All convolutions share the one scratch buffer, which works because nodes run one
            // after another.
            node.conv.run(arg(0), node.stride, node.same, node.constant.c ? Activation::Relu : Activation::None, out,
                          g.scratch);
            break;
        case Op::Identity:
            out = arg(0);
            break;
        case Op::Relu:
        case Op::Abs:
        case Op::Square:
        case Op::Rsqrt: {
            const FeatureMap& a = arg(0);
            out.resize(a.h, a.w, a.c);
            for (size_t i = 0; i < a.v.size(); ++i) {
                const float x = a.v[i];
                out.v[i] = node.op == Op::Relu ? std::max(x, 0.f)
                           : node.op == Op::Abs ? std::fabs(x)
                           : node.op == Op::Square ? x * x
                                                   : 1.f / std::sqrt(x);
            }
            break;
        }
        case Op::SumChannels: {
            const FeatureMap& a = arg(0);
            out.resize(a.h, a.w, 1);
            for (int y = 0; y < a.h; ++y)
                for (int x = 0; x < a.w; ++x) {
                    // Summed in double, so that rounding doesn't build up over many channels.
                    double s = 0;
                    for (int ch = 0; ch < a.c; ++ch)
                        s += a.at(y, x)[ch];
                    *out.at(y, x) = static_cast<float>(s);
                }
            break;
        }
        case Op::Sub:
            elementwise(arg(0), arg(1), out, [](float a, float b) { return a - b; });
            break;
        case Op::Mul:
            elementwise(arg(0), arg(1), out, [](float a, float b) { return a * b; });
            break;
        case Op::Add:
            elementwise(arg(0), arg(1), out, [](float a, float b) { return a + b; });
            break;
        case Op::Maximum:
            elementwise(arg(0), arg(1), out, [](float a, float b) { return std::max(a, b); });
            break;
        case Op::Minimum:
            elementwise(arg(0), arg(1), out, [](float a, float b) { return std::min(a, b); });
            break;
        case Op::Pad: {
            const FeatureMap& a = arg(0);
            out.resize(a.h + node.padTop + node.padBottom, a.w + node.padLeft + node.padRight, a.c);
            // resize() leaves old values in place, here those of the previous run, so the border
            // has to be cleared each time.
            out.zero();
            // The pixels of a row lie side by side, so a whole row moves in one copy, shifted by
            // the top and left padding.
            for (int y = 0; y < a.h; ++y)
                std::copy(a.at(y, 0), a.at(y, 0) + size_t(a.w) * size_t(a.c), out.at(y + node.padTop, node.padLeft));
            break;
        }
        case Op::Flatten: {
            const FeatureMap& a = arg(0);
            // Rows, then pixels, then channels: the order of the map's own values.
            if (a.v.size() != size_t(node.rows)) {
                out.resize(0, 0, 0);
                break;
            }
            out.resize(1, 1, node.rows);
            out.v = a.v;
            break;
        }
        case Op::MatMul: {
            const FeatureMap& a = arg(0);
            // Checked before the division below, which needs a row count above zero, and before
            // the product, which reads `rows` values from the vector.
            if (node.rows <= 0 || a.v.size() != size_t(node.rows)) {
                out.resize(0, 0, 0);
                break;
            }
            // The columns follow from the stored values: 128000 values in 512 rows make 250
            // columns.
            const int n = int(node.constant.v.size() / size_t(node.rows));
            out.resize(1, 1, n);
            // A 1 x rows vector times a rows x n matrix gives 1 x n; the row lengths passed are
            // `rows`, n and n.
            blas::multiply(1, n, node.rows, a.v.data(), node.rows, node.constant.v.data(), n, out.v.data(), n);
            break;
        }
        }
        // Marked before the pop, because `k` refers to the entry that the pop removes. A node read
        // by several others is then found done and not computed again.
        done[size_t(k)] = 1;
        stack.pop_back();
    }
    return g.values[size_t(g.output)];
}

} // namespace facenet
