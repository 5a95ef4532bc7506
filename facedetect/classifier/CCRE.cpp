#include "facedetect/classifier/CCRE.h"

#include "facedetect/base/Assert.h"

namespace Rastelle {

CCRE::CCRE(KTR_CPointerHolder<const KTR_CNodeMatrixDirect>& outputGrid,
           KTR_CPointerHolder<const KTR_CMaskMatrix>& outputMask)
    : m_grid(std::move(outputGrid)), m_mask(std::move(outputMask))
{
    KTR_CHECK(m_grid && m_mask);
}

// The mask goes first, then the grid.
CCRE::~CCRE()
{
    m_mask.reset();
    m_grid.reset();
}

} // namespace Rastelle
