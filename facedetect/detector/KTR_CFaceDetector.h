// The face detector: frontal faces of a photograph with their eyes and mouth, found by
// the face finder of platform/ (OpenCV's cascades), as the library's results. Every face
// is of type 1 (frontal); its centre is the middle of its square, its angle the eye line's.
#pragma once

#include "facedetect/face/KTR_CFaceDetectResult.h"
#include "facedetect/image/KTR_CBitmap.h"
#include "platform/facefinder/FaceFinder.h"

#include <vector>

namespace Rastelle {

class KTR_CFaceDetector {
public:
    static constexpr std::int32_t kFrontalFace = 1;

    explicit KTR_CFaceDetector(const facefinder::FaceFinder& finder) : m_finder(finder) { }
    virtual ~KTR_CFaceDetector() = default;

    // Left to right; at most maxFaces.
    std::vector<KTR_CFaceDetectResult> detect(const KTR_CBitmap& photograph, int maxFaces) const;

    // The finder's view of a bitmap.
    static facefinder::Picture view(const KTR_CBitmap& bitmap);

private:
    const facefinder::FaceFinder& m_finder;
};

} // namespace Rastelle
