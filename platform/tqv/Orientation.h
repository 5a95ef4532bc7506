// EXIF orientation between the stored picture and the picture as it is shown (upright):
// point mapping in continuous pixel coordinates (pixel i spans i to i + 1) and turning a
// small picture upright. Faces are sought upright and reported in stored coordinates.
#pragma once

#include <opencv2/core.hpp>

namespace tqv {

class Orientation {
public:
    // Orientation 1 to 8; any other value counts as 1.
    explicit Orientation(int exifOrientation = 1);

    int value() const { return m_value; }
    bool swapsSides() const { return m_value >= 5; }
    bool mirrors() const { return m_value == 2 || m_value == 4 || m_value == 5 || m_value == 7; }

    // Size of the upright picture for a stored picture of the given size.
    cv::Size uprightSize(cv::Size stored) const;
    // A stored point of a picture of `stored` size, as shown.
    cv::Point2d toUpright(cv::Point2d p, cv::Size stored) const;
    // An upright point back into the stored picture of `stored` size.
    cv::Point2d toStored(cv::Point2d p, cv::Size stored) const;
    // The picture turned (and mirrored) upright.
    cv::Mat upright(const cv::Mat& stored) const;

private:
    int m_value;
};

} // namespace tqv
