// A detected face as it travels inside the library: centre, eye centres, a fourth
// feature centre, size (twice the eye distance), roll angle, face type, detection score
// and the corners of its quadrangle.
#pragma once

#include "facedetect/face/KTR_CFacePoint.h"

#include <cstdint>

namespace Rastelle {

class CFOR;

class KTR_CFaceDetectResult {
public:
    using Point = KTR_CFacePoint<double>;

    // Every point and corner (−1, −1), width and height −1, the integers 0.
    KTR_CFaceDetectResult() = default;
    // From the detector's values; width and height are the eye-distance size.
    KTR_CFaceDetectResult(const Point& centre, const Point& firstEye, const Point& secondEye, const Point& fourth,
                          const std::int32_t* faceType, const std::int32_t* angle,
                          const std::int32_t* detectionScore, const Point corners[4]);
    // From feature points: centres, size and roll angle by the feature-point geometry;
    // face type and score 0, corners (−1, −1).
    explicit KTR_CFaceDetectResult(const CFOR& points);
    KTR_CFaceDetectResult(const KTR_CFaceDetectResult&) = default;
    KTR_CFaceDetectResult& operator=(const KTR_CFaceDetectResult&) = default;
    virtual ~KTR_CFaceDetectResult();

    double centreX() const { return m_centre.x; }
    double centreY() const { return m_centre.y; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    double firstEyeX() const { return m_firstEye.x; }
    double firstEyeY() const { return m_firstEye.y; }
    double secondEyeX() const { return m_secondEye.x; }
    double secondEyeY() const { return m_secondEye.y; }
    double fourthCentreX() const { return m_fourth.x; }
    double fourthCentreY() const { return m_fourth.y; }
    double angle() const { return m_angle; }
    std::int32_t faceType() const { return m_faceType; }
    std::int32_t angleDegrees() const { return m_angleDegrees; }
    std::int32_t detectionScore() const { return m_detectionScore; }
    // Corner 0 … 3; any other index (negative ones too) fails an assertion (209).
    Point corner(int index) const;

    static double eyeDistanceSize(const Point& first, const Point& second);

private:
    Point m_centre;
    Point m_firstEye;
    Point m_secondEye;
    Point m_fourth;
    double m_width = -1;
    double m_height = -1;
    double m_angle = 0;
    std::int32_t m_faceType = 0;
    std::int32_t m_angleDegrees = 0;
    std::int32_t m_detectionScore = 0;
    Point m_corners[4];
};

} // namespace Rastelle
