// Red-eye removal: faces and their eyes are found on a reduced grey copy with OpenCV's
// cascades (the data set of platform/tqv's cascade pool), and inside each eye the pixels
// whose red stands far above green and blue take the mean of those two, which leaves a dark
// pupil with its highlight.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace mendra {

class MendraRedEye {
public:
    // The eyes corrected; the picture (8-bit RGB or RGBA) changes in place.
    static int remove(cv::Mat& rgb);
    // The red-eye pixels of one eye area changed; for pictures whose eyes are known.
    static int removeInRect(cv::Mat& rgb, const cv::Rect& eye);
};

} // namespace mendra
