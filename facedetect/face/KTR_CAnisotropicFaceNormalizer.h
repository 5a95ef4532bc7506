// The face normaliser that fits both directions: the horizontal scale puts the eyes at
// the layout's eye distance, the vertical one puts the face's centre at the layout's
// distance below the eyes, turned by the roll angle, with the eyes' middle on the
// layout's. Faces of long and of round shape come out alike.
#pragma once

#include "facedetect/face/KTR_CFaceDetectResult.h"
#include "facedetect/face/KTR_CFaceLayout.h"
#include "facedetect/face/KTR_CFacePlacement.h"

namespace Rastelle {

class KTR_CAnisotropicFaceNormalizer {
public:
    explicit KTR_CAnisotropicFaceNormalizer(const KTR_CFaceLayout& layout) : m_layout(layout) { }
    virtual ~KTR_CAnisotropicFaceNormalizer() = default;

    // A face whose size is not positive fails an assertion; one whose centre lies on or
    // above its eye line is placed with the proportions of the layout.
    KTR_CFacePlacement place(const KTR_CFaceDetectResult& face) const;

private:
    KTR_CFaceLayout m_layout;
};

} // namespace Rastelle
