/*
 * Reads a classifier from a text stream, takes a region mask for each table row, and runs the
 * network on a grid. The row count read by the constructor sizes the mask set and bounds the index
 * setRegionMask accepts. Each evaluation opens a scope object that binds the masks to the named
 * nodes, sets the grid as input, runs the network and clears the bindings on leaving, also after
 * an exception. The network's bindings are shared state, so two evaluations of one object must not
 * overlap.
 */
#include "facedetect/classifier/CCRU.h"

#include "facedetect/base/Assert.h"
#include "facedetect/base/Diagnostics.h"
#include "facedetect/base/Exceptions.h"
#include "facedetect/stream/KTR_CInputStream.h"

#include <new>

namespace Rastelle {

namespace {

const char* const kFirstTag = "$1";
const char* const kSecondTag = "$D";
const char* const kInputNode = "gI";

// A section word; a failure of an unexpected kind becomes a format failure (211).
std::string readSectionWord(KTR_CInputStream& stream)
{
    try {
        return stream.readWord();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const KTR_CStreamException&) {
        throw;
    } catch (const KTR_CAssertionException&) {
        throw;
    } catch (...) {
        throw KTR_CStreamFormatException("no file", 211, "");
    }
}

// Clears the bindings after an evaluation; a failure is noted as an "F" line only.
void clearAfterEvaluation(CCP* network) noexcept
{
    // Runs from a destructor and from a handler that is about to rethrow. Under noexcept an
    // exception leaving here would end the program, so both handlers only write a line.
    try {
        if (network)
            network->clearBindings();
    } catch (const KTR_CAssertionException&) {
        KTR_writeDiagnosticLine('F', "no file", 261, "");
    } catch (...) {
        KTR_writeDiagnosticLine('F', "no file", 263, "");
    }
}

} // namespace

CCRU::CCRU(KTR_CInputStream& stream)
{
    try {
        // The parts must be read in the order of the text, and the table has to come before the
        // mask set, whose size is the table's row count.
        m_tag = readSectionWord(stream);
        if (m_tag != kFirstTag)
            throw KTR_CStreamFormatException("no file", 198, "");
        readMaskTable(m_maskTable, stream);
        if (readSectionWord(stream) != kSecondTag)
            throw KTR_CStreamFormatException("no file", 198, "");
        m_network.reset(new CCP(stream, 0, 0));
        m_maskSet.reset(new CCM(m_maskTable.count));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const KTR_CStreamException&) {
        throw;
    } catch (const KTR_CAssertionException&) {
        throw;
    } catch (const KTR_COutOfRangeException&) {
        KTR_unexpectedExecution_s("no file", 85, "");
    } catch (...) {
        KTR_unexpectedExecution_s("no file", 89, "");
    }
}

CCRU::~CCRU() = default;

void CCRU::setRegionMask(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                         std::int32_t width, std::int32_t height, std::int32_t index)
{
    // With three rows, index 3 fails the assertion and −1 raises the out-of-range exception; both
    // tests come before a mask is allocated.
    KTR_assertRaise_s(index < m_maskTable.count, "no file", 130, "");
    if (index < 0)
        throw KTR_COutOfRangeException("no file", 131, "");
    KTR_CPointerHolder<KTR_CMaskMatrix> mask(new KTR_CMaskMatrix(width, height, 0));
    // Both edges count, so 10 to 19 is 10 cells. The 64-bit arithmetic lets 0 to INT32_MAX, which
    // is 2147483648 cells, reach the check instead of overflowing.
    const std::int64_t w = std::int64_t(right) - left + 1;
    const std::int64_t h = std::int64_t(bottom) - top + 1;
    KTR_CHECK(w <= INT32_MAX && h <= INT32_MAX);
    mask->fillRectangle(KTR_CRectangle(left, static_cast<std::int32_t>(w), top, static_cast<std::int32_t>(h)), 1);
    m_maskSet->install(index, mask.get());
    mask.release();
}

KTR_CPointerHolder<const CCRE> CCRU::evaluateGrid(const KTR_CIntensityMatrix& grid)
{
    try {
        // The result is built before scope is destroyed, so the masks stay bound until the network
        // has run.
        CCS scope(m_network.get(), &m_maskTable, m_maskSet.get());
        return scope.evaluateGrid(grid);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        KTR_unexpectedExecution_s("no file", 205, "");
    }
}

void bindRegionMasks(CCP& network, const CCM& maskSet, const KTR_CMaskTable& maskTable)
{
    // Testing rows.size() as well keeps the index inside the vector when the count is larger:
    // count 3 with two rows visits 0 and 1.
    for (std::int32_t r = 0; r < maskTable.count && std::size_t(r) < maskTable.rows.size(); ++r) {
        const KTR_CMaskMatrix* mask = nullptr;
        try {
            mask = maskSet.mask(r);
        } catch (const KTR_COutOfRangeException&) {
            KTR_unexpectedExecution_s("no file", 56, "");
        } catch (const KTR_CAssertionException&) {
            throw;
        } catch (...) {
            KTR_unexpectedExecution_s("no file", 60, "");
        }
        // Tested before the names are looked at, so even a row without names needs a mask.
        KTR_assertRaise_s(mask != nullptr, "no file", 299, "");
        for (const std::string& name : maskTable.rows[std::size_t(r)])
            network.setNodeMask(name, *mask);
    }
}

CCRU::CCS::CCS(CCP* network, const KTR_CMaskTable* maskTable, const CCM* maskSet)
    : m_maskTable(maskTable), m_network(network)
{
    KTR_assertRaise_s(maskTable != nullptr, "no file", 236, "");
    KTR_assertRaise_s(network != nullptr, "no file", 289, "");
    KTR_assertRaise_s(maskSet != nullptr, "no file", 290, "");
    KTR_assertRaise_s(maskTable != nullptr, "no file", 291, "");
    // From here on the bindings are cleared whatever happens; the destructor does not
    // run for a constructor that throws, so this one clears them itself.
    try {
        bindRegionMasks(*network, *maskSet, *maskTable);
    } catch (...) {
        clearAfterEvaluation(m_network);
        throw;
    }
}

CCRU::CCS::~CCS()
{
    clearAfterEvaluation(m_network);
}

KTR_CPointerHolder<const CCRE> CCRU::CCS::evaluateGrid(const KTR_CIntensityMatrix& grid)
{
    m_network->setInput(kInputNode, grid);
    return m_network->evaluateNetwork();
}

} // namespace Rastelle
