// The face normaliser that keeps the face's proportions: one scale from the face size
// (twice the eye distance), turned by the roll angle, with the face's centre on the
// layout's centre (the eyes' middle moved down by centreBelowEyes).
#pragma once

#include "facedetect/face/KTR_CFaceDetectResult.h"
#include "facedetect/face/KTR_CFaceLayout.h"
#include "facedetect/face/KTR_CFacePlacement.h"

namespace Rastelle {

class KTR_CLegacyFaceNormalizer {
public:
    explicit KTR_CLegacyFaceNormalizer(const KTR_CFaceLayout& layout) : m_layout(layout) { }
    virtual ~KTR_CLegacyFaceNormalizer() = default;

    // A face whose size is not positive fails an assertion.
    KTR_CFacePlacement place(const KTR_CFaceDetectResult& face) const;

private:
    KTR_CFaceLayout m_layout;
};

} // namespace Rastelle
