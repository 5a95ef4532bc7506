// The face-level smile runner: how much a face smiles, 0 … 1, as the chance that a person
// would call it smiling (0.5 at the bar between smiling and straight faces). Two pieces of
// evidence are weighed: the windows of the face finder's smile cascade, run without
// grouping over the lower face normalised upright around the mouth (the legacy
// normaliser), and the share of the mouth that shows teeth (bright, and less red than the
// cheeks). Their weights are a logistic fit to faces labelled by eye
// (bench/facedetect's attribute measure, on its calibration people). A grey picture shows
// no teeth apart from the lips, so there the cascade's windows decide alone, with weights
// of their own.
#pragma once

#include "facedetect/face/KTR_CFaceDetectResult.h"
#include "facedetect/face/KTR_CFaceLayout.h"
#include "facedetect/image/KTR_CBitmap.h"
#include "platform/facefinder/FaceFinder.h"

namespace Rastelle {

struct KTR_CSmileEvidence {
    int windows = 0;       // smile cascade windows about the mouth
    double teeth = -1;     // share of the mouth showing teeth; −1 on a grey picture
};

class KTR_CFaSmileRunner {
public:
    // The fit: the log-odds of a smile per window, per square root of the teeth share,
    // and at none of either; then the same for the windows alone.
    static constexpr double kPerWindow = 0.03202;
    static constexpr double kPerRootTeeth = 13.996;
    static constexpr double kBias = -8.219;
    static constexpr double kGreyPerWindow = 0.02179;
    static constexpr double kGreyBias = -3.615;

    explicit KTR_CFaSmileRunner(const facefinder::FaceFinder& finder) : m_finder(finder) { }
    virtual ~KTR_CFaSmileRunner() = default;

    // The face as the feature-point stage refined it.
    double run(const KTR_CBitmap& photograph, const KTR_CFaceDetectResult& face) const;
    KTR_CSmileEvidence evidence(const KTR_CBitmap& photograph, const KTR_CFaceDetectResult& face) const;
    static double scoreFromEvidence(const KTR_CSmileEvidence& e);

    // The lower face: 88 × 52 cells, 40 cells between the eyes, the mouth in the middle.
    static KTR_CFaceLayout layout();
    // The face from the eyes to below the mouth, for the teeth and the cheeks: 120 × 120
    // cells, 60 between the eyes.
    static KTR_CFaceLayout teethLayout();

private:
    const facefinder::FaceFinder& m_finder;
};

} // namespace Rastelle
