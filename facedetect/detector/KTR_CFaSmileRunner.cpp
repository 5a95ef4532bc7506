#include "facedetect/detector/KTR_CFaSmileRunner.h"

#include "facedetect/detector/KTR_CFaceDetector.h"
#include "facedetect/face/CFaOR.h"
#include "facedetect/face/KTR_CLegacyFaceNormalizer.h"
#include "facedetect/image/KTR_CIntensityBitmap.h"

#include <algorithm>

namespace Rastelle {

KTR_CFaceLayout KTR_CFaSmileRunner::layout()
{
    KTR_CFaceLayout l;
    l.width = 116;
    l.height = 66;
    l.eyeDistance = 72;
    const double mouthBelowEyes = CFaOR::kMouthBelowEyes * l.eyeDistance;
    l.eyeMiddleX = l.width / 2.0;
    l.eyeMiddleY = l.height / 2.0 - mouthBelowEyes;
    // The refined centre is the mean of both eyes and the mouth.
    l.centreBelowEyes = mouthBelowEyes / 3;
    return l;
}

double KTR_CFaSmileRunner::scoreFromWindows(int windows)
{
    return std::clamp(double(windows - kNone) / (kFull - kNone), 0.0, 1.0);
}

double KTR_CFaSmileRunner::run(const KTR_CBitmap& photograph, const KTR_CFaceDetectResult& face) const
{
    const KTR_CFaceLayout l = layout();
    const auto lower = KTR_CLegacyFaceNormalizer(l).place(face).cut(photograph);
    const KTR_CIntensityBitmap grey(*lower, KTR_CRectangle(0, 0, 0, 0), KTR_CRectangle(0, 0, 0, 0), 0, 0);
    const int windows = m_finder.smileEvidence(KTR_CFaceDetector::view(grey), 2 * CFaOR::kMouthHalfWidth * l.eyeDistance);
    return scoreFromWindows(windows);
}

} // namespace Rastelle
