// The result of one classifier evaluation: the network's output layer and the mask of
// the cells of that layer that were computed. The caller owns it.
#pragma once

#include "facedetect/matrix/KTR_CMaskMatrix.h"
#include "facedetect/matrix/KTR_CNodeMatrixDirect.h"
#include "facedetect/stream/KTR_CPointerHolder.h"

namespace Rastelle {

class CCRE {
public:
    // Takes over both objects, leaving the given holders empty.
    CCRE(KTR_CPointerHolder<const KTR_CNodeMatrixDirect>& outputGrid,
         KTR_CPointerHolder<const KTR_CMaskMatrix>& outputMask);
    virtual ~CCRE();

    const KTR_CNodeMatrixDirect& outputGrid() const { return *m_grid; }
    const KTR_CMaskMatrix& outputMask() const { return *m_mask; }

private:
    KTR_CPointerHolder<const KTR_CNodeMatrixDirect> m_grid;
    KTR_CPointerHolder<const KTR_CMaskMatrix> m_mask;
};

} // namespace Rastelle
