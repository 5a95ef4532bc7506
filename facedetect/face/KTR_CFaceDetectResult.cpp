/*
 * Fills in a detected face either from the detector's raw values or from a set of feature points,
 * and hands the results out through read-only getters. Both routes end in one size rule, twice the
 * distance between the eyes, stored as width and height alike. Nothing is recomputed afterwards,
 * so the size and angle fields stay as construction left them.
 */
#include "facedetect/face/KTR_CFaceDetectResult.h"

#include "facedetect/base/Assert.h"
#include "facedetect/face/CFOR.h"

#include <cmath>

namespace Rastelle {

KTR_CFaceDetectResult::KTR_CFaceDetectResult(const Point& centre, const Point& firstEye, const Point& secondEye,
                                             const Point& fourth, const std::int32_t* faceType,
                                             const std::int32_t* angle, const std::int32_t* detectionScore,
                                             const Point corners[4])
    : m_centre(centre), m_firstEye(firstEye), m_secondEye(secondEye), m_fourth(fourth)
{
    // The four pointers are checked before the first one is read; the values and corners are then
    // copied, so the caller's storage may go away afterwards.
    KTR_CHECK(faceType && angle && detectionScore && corners);
    m_faceType = *faceType;
    m_angle = static_cast<double>(*angle);
    m_angleDegrees = *angle;
    m_detectionScore = *detectionScore;
    for (int i = 0; i < 4; ++i)
        m_corners[i] = corners[i];
    m_width = m_height = eyeDistanceSize(firstEye, secondEye);
}

KTR_CFaceDetectResult::KTR_CFaceDetectResult(const CFOR& points)
{
    m_firstEye = points.firstEyeCentre();
    m_secondEye = points.secondEyeCentre();
    m_fourth = points.fourthCentre();
    m_centre = points.faceCentre();
    m_angle = points.rollAngle();
    m_angleDegrees = static_cast<std::int32_t>(m_angle); // toward zero
    m_width = m_height = points.eyeDistanceSize();
}

KTR_CFaceDetectResult::~KTR_CFaceDetectResult() = default;

KTR_CFaceDetectResult::Point KTR_CFaceDetectResult::corner(int index) const
{
    // The cast turns a negative index into a huge unsigned number, so one comparison covers both
    // ends.
    KTR_assertRaise_s(static_cast<unsigned>(index) <= 3u, "no file", 209, "");
    return m_corners[index];
}

double KTR_CFaceDetectResult::eyeDistanceSize(const Point& first, const Point& second)
{
    // Eyes at (10, 20) and (40, 60) give dx 30 and dy 40, a distance of 50 and a size of 100.
    const double dx = second.x - first.x;
    const double dy = second.y - first.y;
    return 2 * std::sqrt(dx * dx + dy * dy);
}

} // namespace Rastelle
