// The network's input: an intensity grid (values 0 … 1) cut out of a picture.
#pragma once

#include "facedetect/matrix/KTR_CNodeMatrixDirect.h"

namespace Rastelle {

class KTR_CIntensityMatrix : public KTR_CNodeMatrixDirect {
public:
    // Identity placement, contents undefined.
    KTR_CIntensityMatrix(std::int32_t width, std::int32_t height);
    // Resampled from source; cells outside take 0.5.
    KTR_CIntensityMatrix(const KTR_CDataMatrixDirect& source, const KTR_CRectangle& rectangle,
                         const KTR_CAffineParameters& relative);
    ~KTR_CIntensityMatrix() override;

private:
    std::string m_text;
};

} // namespace Rastelle
