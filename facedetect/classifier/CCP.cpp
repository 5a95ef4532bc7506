/*
 * Reads a list of named nodes from a stream and evaluates them in that order. A source can only
 * name a node already read, so one forward pass finds every input layer computed. The grid and the
 * masks are bound by address and must stay alive through the evaluation. A successful run leaves
 * them bound for the next one, while a failing node clears its own binding and those before it.
 */
#include "facedetect/classifier/CCP.h"

#include "facedetect/base/Assert.h"
#include "facedetect/base/Exceptions.h"
#include "facedetect/stream/KTR_CInputStream.h"

namespace Rastelle {

namespace {

// Takes the line of the failed check, so the exception tells the checks apart.
[[noreturn]] void malformed(int line)
{
    throw KTR_CStreamFormatException("no file", line, "");
}

std::int32_t readBounded(KTR_CInputStream& stream, std::int32_t low, std::int32_t high, int line)
{
    const std::int32_t v = stream.readSignedInt();
    if (v < low || v > high)
        malformed(line);
    return v;
}

} // namespace

CCP::CCP(KTR_CInputStream& stream, int, int)
{
    // At least one node is required, and evaluateNetwork relies on it when it takes the last one.
    const std::int32_t count = readBounded(stream, 1, kMaxNodes, __LINE__);
    for (std::int32_t i = 0; i < count; ++i)
        readNode(stream);
}

CCP::~CCP() = default;

// The node being read is not in the list yet, so a source naming its own node or a later one ends
// as malformed. With duplicate names the first wins, as in setNodeMask.
std::size_t CCP::findEarlierNode(const std::string& name) const
{
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i].name == name)
            return i;
    malformed(__LINE__);
}

void CCP::readNode(KTR_CInputStream& stream)
{
    Node node;
    const std::string kind = stream.readWord();
    node.name = stream.readWord();
    if (kind == "input") {
        if (m_inputNode >= 0)
            malformed(__LINE__);
        node.isInput = true;
        // The index this node will have once it is appended at the end of this method.
        m_inputNode = static_cast<std::ptrdiff_t>(m_nodes.size());
    } else if (kind == "conv") {
        node.bias = stream.readFloat();
        node.stepX = readBounded(stream, 1, kMaxStep, __LINE__);
        node.stepY = readBounded(stream, 1, kMaxStep, __LINE__);
        node.activate = readBounded(stream, 0, 1, __LINE__) == 1;
        const std::int32_t sources = readBounded(stream, 1, kMaxSources, __LINE__);
        for (std::int32_t s = 0; s < sources; ++s) {
            const std::size_t from = findEarlierNode(stream.readWord());
            KTR_CPointerHolder<KTR_CWeightMatrixDirect> kernel(new KTR_CWeightMatrixDirect(stream));
            node.sources.push_back(Source{from, std::move(kernel)});
        }
    } else {
        malformed(__LINE__);
    }
    m_nodes.push_back(std::move(node));
}

void CCP::setInput(const std::string& name, const KTR_CIntensityMatrix& grid)
{
    try {
        if (name != "gI")
            KTR_unexpectedExecution_s("no file", 201, "");
        KTR_assertRaise_s(m_inputNode >= 0, "no file", 198, "");
        m_input = &grid;
    } catch (...) {
        clearBindings();
        throw;
    }
}

void CCP::setNodeMask(const std::string& name, const KTR_CMaskMatrix& mask)
{
    try {
        for (Node& node : m_nodes) {
            if (node.name == name) {
                node.mask = &mask;
                return;
            }
        }
        KTR_unexpectedExecution_s("no file", 237, "");
    } catch (const KTR_CAssertionException&) {
        clearBindings();
        throw;
    }
}

void CCP::clearBindings() noexcept
{
    if (!m_nodes.empty())
        clearBindingsUpTo(m_nodes.size() - 1);
}

// Clears nodes 0 to last, inclusive. The grid is dropped only when the input node is among them:
// with the input at index 2 and last at 1, it stays bound.
void CCP::clearBindingsUpTo(std::size_t last) noexcept
{
    for (std::size_t i = 0; i <= last && i < m_nodes.size(); ++i) {
        m_nodes[i].mask = nullptr;
        if (static_cast<std::ptrdiff_t>(i) == m_inputNode)
            m_input = nullptr;
    }
}

KTR_CPointerHolder<const CCRE> CCP::evaluateNetwork()
{
    const std::size_t n = m_nodes.size();
    std::vector<KTR_CPointerHolder<KTR_CNodeMatrixDirect>> owned(n);
    // One view of all layers: an entry points to the caller's grid for the input node and into
    // owned for a computed one.
    std::vector<const KTR_CNodeMatrixDirect*> layers(n, nullptr);
    // Masks of every cell, for nodes evaluated without a bound mask.
    std::vector<KTR_CPointerHolder<KTR_CMaskMatrix>> fullMasks(n);
    std::vector<const KTR_CMaskMatrix*> masks(n, nullptr);

    for (std::size_t i = 0; i < n; ++i) {
        const Node& node = m_nodes[i];
        try {
            if (node.isInput) {
                KTR_CHECK(m_input != nullptr);
                layers[i] = m_input;
                if (!node.mask)
                    fullMasks[i].reset(new KTR_CMaskMatrix(m_input->width(), m_input->height(), 1));
            } else {
                const KTR_CNodeMatrixDirect& first = *layers[node.sources.front().node];
                const KTR_CWeightMatrixDirect& firstKernel = *node.sources.front().kernel;
                if (!node.mask) {
                    // Sizes are divided in whole numbers: 97 columns at step 2 give 48 cells, and
                    // 5 columns at step 8 give none, which fails here.
                    KTR_CHECK(first.width() / node.stepX >= 1 && first.height() / node.stepY >= 1);
                    fullMasks[i].reset(new KTR_CMaskMatrix(first.width() / node.stepX,
                                                           first.height() / node.stepY, 1));
                }
                const KTR_CMaskMatrix& mask = node.mask ? *node.mask : *fullMasks[i];
                owned[i].reset(new KTR_CNodeMatrixDirect(first, firstKernel, mask, node.stepX, node.stepY, node.bias));
                // The first source has already brought in the bias, so the further ones only add
                // their convolutions. They share its mask and steps, as they add into the same
                // cells.
                for (std::size_t s = 1; s < node.sources.size(); ++s)
                    owned[i]->addConvolution(*layers[node.sources[s].node], *node.sources[s].kernel, mask,
                                             node.stepX, node.stepY);
                if (node.activate) {
                    // Half a kernel is left out at each border: a 3 × 3 kernel on a 96 × 96 layer
                    // gives 1 to 95 both ways. The bounds are in the source layer's cells, not the
                    // output's, hence the steps passed along.
                    const std::int32_t hx = firstKernel.width() / 2;
                    const std::int32_t hy = firstKernel.height() / 2;
                    owned[i]->activate(mask, KTR_CRectangle(hx, first.width() - hx, hy, first.height() - hy),
                                       node.stepX, node.stepY);
                }
                layers[i] = owned[i].get();
            }
            masks[i] = node.mask ? node.mask : fullMasks[i].get();
        } catch (...) {
            clearBindingsUpTo(i);
            throw;
        }
    }

    const std::size_t last = n - 1;
    KTR_CPointerHolder<const KTR_CNodeMatrixDirect> grid;
    // A computed last layer is handed over without a copy. If the last node is the input, its
    // layer belongs to the caller and has to be copied.
    if (owned[last])
        grid.reset(owned[last].release());
    else
        grid.reset(new KTR_CNodeMatrixDirect(*layers[last]));
    // The result needs a mask object of its own: a bound mask belongs to the caller, and a full
    // one is freed with fullMasks on return.
    KTR_CPointerHolder<const KTR_CMaskMatrix> mask(
        new KTR_CMaskMatrix(*masks[last], KTR_CRectangle(0, grid->width(), 0, grid->height()), true));
    return KTR_CPointerHolder<const CCRE>(new CCRE(grid, mask));
}

} // namespace Rastelle
