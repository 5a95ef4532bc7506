#include "facedetect/matrix/KTR_CIntensityMatrix.h"

namespace Rastelle {

KTR_CIntensityMatrix::KTR_CIntensityMatrix(std::int32_t width, std::int32_t height)
    : KTR_CNodeMatrixDirect(width, height)
{
}

KTR_CIntensityMatrix::KTR_CIntensityMatrix(const KTR_CDataMatrixDirect& source, const KTR_CRectangle& rectangle,
                                           const KTR_CAffineParameters& relative)
    : KTR_CNodeMatrixDirect(source, rectangle, relative, 0.5f)
{
}

KTR_CIntensityMatrix::~KTR_CIntensityMatrix() = default;

} // namespace Rastelle
