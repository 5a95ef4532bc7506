/*
 * Reads a kernel in stream order, so no read may be moved: once the base has the size, the factor
 * and then the values follow.
 */
#include "facedetect/matrix/KTR_CWeightMatrixDirect.h"

#include "facedetect/base/Assert.h"
#include "facedetect/base/Exceptions.h"
#include "facedetect/stream/KTR_CInputStream.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Rastelle {

KTR_CWeightMatrixDirect::KTR_CWeightMatrixDirect(KTR_CInputStream& stream)
    : KTR_CDataMatrixDirect(KTR_CAffineParameters::identity(), stream)
{
    // Tested before any value is read or stored; the limit is 4,194,304 cells.
    if (cellCount() > kMaxCells)
        throw KTR_CStreamFormatException("no file", __LINE__, "");
    const float factor = stream.readFloat();
    // NaN fails this check as well as zero.
    KTR_CHECK(std::fabs(factor) > 0);
    // Collected as they are read, so that a size the data cannot back costs nothing.
    std::vector<float> values;
    // Larger kernels grow the vector only as values really arrive.
    values.reserve(std::min<std::size_t>(cellCount(), 4096));
    for (std::size_t i = 0; i < cellCount(); ++i)
        values.push_back(stream.readFloat() * factor);
    std::unique_ptr<float[]> cells(new float[cellCount()]);
    std::copy(values.begin(), values.end(), cells.get());
    adoptCells(std::move(cells));
}

KTR_CWeightMatrixDirect::~KTR_CWeightMatrixDirect() = default;

} // namespace Rastelle
