// A float grid that can be resampled out of another: the cells of a rectangle of the
// source, turned and scaled, with bilinear interpolation.
#pragma once

#include "facedetect/matrix/KTR_CDataMatrix.h"

namespace Rastelle {

class KTR_CDataMatrixDirect : public KTR_CDataMatrix {
public:
    KTR_CDataMatrixDirect(std::int32_t width, std::int32_t height, const KTR_CAffineParameters& placement);
    KTR_CDataMatrixDirect(std::int32_t width, std::int32_t height, const KTR_CAffineParameters& placement,
                          float value);
    KTR_CDataMatrixDirect(const KTR_CAffineParameters& placement, KTR_CInputStream& stream);
    // Resamples the rectangle of source, turned and scaled by relative. Cells whose
    // sample point has no lower-right neighbour in the source take the fill value.
    KTR_CDataMatrixDirect(const KTR_CDataMatrixDirect& source, const KTR_CRectangle& rectangle,
                          const KTR_CAffineParameters& relative, float fill);
    KTR_CDataMatrixDirect(const KTR_CDataMatrixDirect& other) = default;
    ~KTR_CDataMatrixDirect() override;

private:
    std::string m_text;
};

} // namespace Rastelle
