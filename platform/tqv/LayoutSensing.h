// Builds the sensing-for-layout blob of a picture from its reduced copy, its faces and its
// tone statistics: luminance, colour and interest grids, sharpness, colourfulness, the
// centre and box of interest (a frequency-tuned saliency map with the faces added), and
// the correction the analysis suggests.
#pragma once

#include "platform/tqv/FaceSensor.h"
#include "platform/tqv/Orientation.h"
#include "platform/tqv/SensingBlob.h"
#include "platform/tqv/ToneCorrection.h"

#include <opencv2/core.hpp>

#include <vector>

namespace tqv {

struct LayoutInput {
    cv::Mat reducedRgb;            // CV_8UC3, stored orientation
    cv::Size storedSize;           // the full picture
    Orientation orientation;
    bool adobeRgb = false;
    bool facesSought = false;
    std::vector<SensedFace> faces; // stored coordinates of the full picture
    ToneStatistics statistics;
    CorrectionPlan plan;
};

class LayoutSensing {
public:
    static SensingBlob build(const LayoutInput& input);
};

} // namespace tqv
