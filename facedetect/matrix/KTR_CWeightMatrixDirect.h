// A convolution kernel read from a stream: width, height, a factor and then
// width·height values, row by row, each stored multiplied by the factor.
#pragma once

#include "facedetect/matrix/KTR_CDataMatrixDirect.h"

namespace Rastelle {

class KTR_CWeightMatrixDirect : public KTR_CDataMatrixDirect {
public:
    // Kernels of more cells than this are taken for corrupt data.
    static constexpr std::size_t kMaxCells = std::size_t(1) << 22;

    explicit KTR_CWeightMatrixDirect(KTR_CInputStream& stream);
    ~KTR_CWeightMatrixDirect() override;
};

} // namespace Rastelle
