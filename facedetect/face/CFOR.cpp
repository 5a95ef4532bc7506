/*
 * Holds the feature points and computes centres, size and angle from them on demand, so a changed
 * point shows in the next call. Access by index is checked, while the geometry reads fixed
 * positions directly and does not notice points that were never filled.
 */
#include "facedetect/face/CFOR.h"

#include "facedetect/base/Exceptions.h"
#include "facedetect/face/KTR_CFaceDetectResult.h"

#include <cmath>

namespace Rastelle {

CFOR::~CFOR() = default;

void CFOR::checkFeaturePointIndex(int index)
{
    if (index < 0 || index >= kPointCount)
        throw KTR_COutOfRangeException("no file", 359, "");
}

double CFOR::featurePointX(int index) const
{
    checkFeaturePointIndex(index);
    return m_points[index].x;
}

double CFOR::featurePointY(int index) const
{
    checkFeaturePointIndex(index);
    return m_points[index].y;
}

void CFOR::setFeaturePoint(int index, double x, double y)
{
    checkFeaturePointIndex(index);
    m_points[index].x = x;
    m_points[index].y = y;
}

KTR_CFacePoint<double> CFOR::groupMean(int first) const
{
    // There is no range check here: first + 3 must stay below 15, which the callers' 0, 4 and 11
    // satisfy.
    const auto& p = m_points;
    return {(p[first].x + p[first + 1].x + p[first + 2].x + p[first + 3].x) * 0.25,
            (p[first].y + p[first + 1].y + p[first + 2].y + p[first + 3].y) * 0.25};
}

KTR_CFacePoint<double> CFOR::faceCentre() const
{
    // Eight eye points against four others weight the eyes double: eyes at height 100 and the
    // fourth feature at 160 give 120.
    static constexpr int kUsed[12] = {0, 1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14};
    double x = 0;
    double y = 0;
    for (int k : kUsed) {
        x += m_points[k].x;
        y += m_points[k].y;
    }
    return {x / 12, y / 12};
}

KTR_CFacePoint<double> CFOR::firstEyeCentre() const
{
    return groupMean(0);
}

KTR_CFacePoint<double> CFOR::secondEyeCentre() const
{
    return groupMean(4);
}

KTR_CFacePoint<double> CFOR::fourthCentre() const
{
    return groupMean(11);
}

double CFOR::eyeDistanceSize() const
{
    return KTR_CFaceDetectResult::eyeDistanceSize(firstEyeCentre(), secondEyeCentre());
}

double CFOR::rollAngle() const
{
    const auto& p = m_points;
    // Swapping the eyes would turn the result by 180 degrees. Coinciding centres, as with unfilled
    // points, give atan2(0, 0), which is 0.
    const double dy = ((p[4].y + p[5].y + p[6].y + p[7].y) - (p[0].y + p[1].y + p[2].y + p[3].y)) * 0.25;
    const double dx = ((p[4].x + p[5].x + p[6].x + p[7].x) - (p[0].x + p[1].x + p[2].x + p[3].x)) * 0.25;
    return std::atan2(dy, dx) * 180.0 / 3.141592653589793;
}

} // namespace Rastelle
