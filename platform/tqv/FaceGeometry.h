// Geometry of sensed faces: the face quadrangle built from the eyes, and the overlap rule
// that tells whether two faces are the same face.
#pragma once

#include <opencv2/core/types.hpp>

#include <array>

namespace tqv {

// The seven points of a face in continuous pixel coordinates, y growing downwards.
struct FacePoints {
    cv::Point2d leftTop, rightTop, leftBottom, rightBottom;
    cv::Point2d leftEye, rightEye, mouth;
};

// Proportions of the face the identification library expects of a quadrangle: the top edge
// is twice the eye distance and runs parallel to the eye line; the quadrangle is a square
// whose centre lies 18/38 of the eye distance below the middle of the eyes.
constexpr double kQuadSidePerEyeDistance = 2.0;
constexpr double kQuadCentreBelowEyes = 18.0 / 38.0;
// The mouth, where no detector finds it, lies this many eye distances below the eyes.
constexpr double kMouthBelowEyes = 1.05;

// The square quadrangle of a face with these eyes (leftEye nearer the face's left edge).
FacePoints quadrangleFromEyes(cv::Point2d leftEye, cv::Point2d rightEye, cv::Point2d mouth);

// The mouth placed from the eyes.
cv::Point2d mouthFromEyes(cv::Point2d leftEye, cv::Point2d rightEye);

// Area shared by two quadrangles (each taken as the convex hull of its corners).
double quadIntersectionArea(const std::array<cv::Point2d, 4>& a, const std::array<cv::Point2d, 4>& b);
double quadArea(const std::array<cv::Point2d, 4>& q);
// The overlap rule: the shared area is at least a third of the union; false when either
// quadrangle has no area.
bool quadsOverlap(const std::array<cv::Point2d, 4>& a, const std::array<cv::Point2d, 4>& b);

// Shrinks the quadrangle (and nothing else) about its centre until every corner lies in
// [0, width - 1] x [0, height - 1]; false when it cannot be done.
bool fitInside(FacePoints& face, double width, double height);

// Length of the top and of the left edge.
double topEdge(const FacePoints& face);
double leftEdge(const FacePoints& face);

} // namespace tqv
