// The 15 feature points of a face (all (−1, −1) until filled): 0–3 outline the first
// eye, 4–7 the second, 11–14 the fourth feature; 8–10 are carried but enter nothing
// here. The geometry functions derive centres, size and roll angle from them.
#pragma once

#include "facedetect/face/KTR_CFacePoint.h"

namespace Rastelle {

class CFOR {
public:
    static constexpr int kPointCount = 15;

    CFOR() = default;
    CFOR(const CFOR&) = default;
    CFOR& operator=(const CFOR&) = default;
    virtual ~CFOR();

    // An index outside 0 … 14 raises KTR_COutOfRangeException (359).
    double featurePointX(int index) const;
    double featurePointY(int index) const;
    void setFeaturePoint(int index, double x, double y);
    static void checkFeaturePointIndex(int index);

    // The mean of points 0–7 and 11–14.
    KTR_CFacePoint<double> faceCentre() const;
    KTR_CFacePoint<double> firstEyeCentre() const;
    KTR_CFacePoint<double> secondEyeCentre() const;
    KTR_CFacePoint<double> fourthCentre() const;
    // Twice the distance between the eye centres.
    double eyeDistanceSize() const;
    // Degrees in (−180, 180], from the first eye to the second.
    double rollAngle() const;

private:
    KTR_CFacePoint<double> groupMean(int first) const;

    KTR_CFacePoint<double> m_points[kPointCount];
};

} // namespace Rastelle
