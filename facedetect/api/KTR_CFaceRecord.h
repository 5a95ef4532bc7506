// The exported face record and the library's face result, one into the other.
// Coordinates are rounded to whole pixels on the way out.
#pragma once

#include "facedetect/api/ZEP_QLMA.h"
#include "facedetect/face/KTR_CFaceDetectResult.h"

namespace Rastelle {

ZEP_QLMA_FACE KTR_recordOfResult(const KTR_CFaceDetectResult& result);
KTR_CFaceDetectResult KTR_resultOfRecord(const ZEP_QLMA_FACE& record);
// A coordinate rounded and kept within the signed 32-bit range.
std::int32_t KTR_recordPixel(double v);

} // namespace Rastelle
