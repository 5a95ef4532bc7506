// The face-level smile runner: how much a face smiles, 0 … 1. The lower face is
// normalised upright around the mouth (the legacy normaliser) and the smile cascade of
// the face finder runs over it without grouping its windows: a closed, straight mouth
// draws few windows, a broad smile many. The count is mapped linearly between kNone and
// kFull windows.
#pragma once

#include "facedetect/face/KTR_CFaceDetectResult.h"
#include "facedetect/face/KTR_CFaceLayout.h"
#include "facedetect/image/KTR_CBitmap.h"
#include "platform/facefinder/FaceFinder.h"

namespace Rastelle {

class KTR_CFaSmileRunner {
public:
    static constexpr int kNone = 40;
    static constexpr int kFull = 160;

    explicit KTR_CFaSmileRunner(const facefinder::FaceFinder& finder) : m_finder(finder) { }
    virtual ~KTR_CFaSmileRunner() = default;

    // The face as the feature-point stage refined it.
    double run(const KTR_CBitmap& photograph, const KTR_CFaceDetectResult& face) const;

    // The lower face: 116 × 66 cells, 72 cells between the eyes, the mouth in the middle.
    static KTR_CFaceLayout layout();
    static double scoreFromWindows(int windows);

private:
    const facefinder::FaceFinder& m_finder;
};

} // namespace Rastelle
