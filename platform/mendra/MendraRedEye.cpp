/*
 * Finds eyes on a small grey copy and recolours them in the full-size picture. remove looks for
 * faces, then for eyes inside each face, scales each eye's rectangle back up and hands it to
 * removeInRect, which writes straight into the caller's pixels. remove checks depth and channel
 * count; removeInRect relies on its caller for 8-bit pixels with red first.
 */
#include "platform/mendra/MendraRedEye.h"

#include "platform/tqv/CascadePool.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace mendra {

int MendraRedEye::removeInRect(cv::Mat& rgb, const cv::Rect& eyeArea)
{
    const cv::Rect eye = eyeArea & cv::Rect(0, 0, rgb.cols, rgb.rows);
    if (eye.empty())
        return 0;
    cv::Mat region = rgb(eye);
    const int channels = rgb.channels();
    cv::Mat mask(region.size(), CV_8U, cv::Scalar(0));
    for (int y = 0; y < region.rows; ++y) {
        const uint8_t* p = region.ptr<uint8_t>(y);
        uint8_t* m = mask.ptr<uint8_t>(y);
        for (int x = 0; x < region.cols; ++x, p += channels) {
            const int r = p[0], g = p[1], b = p[2];
            // Red has to exceed 1.7 times the stronger other channel, in whole numbers: with g 60
            // and b 50, r 120 passes (1200 > 1020) and r 100 does not. The floor of 70 keeps out
            // dark pixels, where small differences make large ratios.
            if (r > 70 && r * 10 > 17 * std::max(g, b))
                m[x] = 255;
        }
    }
    // Close the small gaps a highlight or the iris's edge leaves in the pupil.
    cv::morphologyEx(mask, mask, cv::MORPH_CLOSE, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(3, 3)));
    int changed = 0;
    for (int y = 0; y < region.rows; ++y) {
        uint8_t* p = region.ptr<uint8_t>(y);
        const uint8_t* m = mask.ptr<uint8_t>(y);
        for (int x = 0; x < region.cols; ++x, p += channels) {
            if (!m[x])
                continue;
            p[0] = uint8_t((int(p[1]) + int(p[2])) / 2);
            ++changed;
        }
    }
    return changed;
}

int MendraRedEye::remove(cv::Mat& rgb)
{
    if (rgb.empty() || rgb.depth() != CV_8U || rgb.channels() < 3)
        return 0;
    auto lease = tqv::CascadePool::acquire();
    if (!lease)
        return 0;
    // The long side shrinks to at most 1024 and is never enlarged: 4000 x 3000 gives 0.256 and a
    // 1024 x 768 copy, whose smallest face is 38 pixels.
    const double scale = std::min(1.0, 1024.0 / std::max(rgb.cols, rgb.rows));
    cv::Mat grey;
    cv::cvtColor(rgb, grey, rgb.channels() == 4 ? cv::COLOR_RGBA2GRAY : cv::COLOR_RGB2GRAY);
    if (scale < 1.0)
        cv::resize(grey, grey, cv::Size(), scale, scale, cv::INTER_AREA);
    cv::equalizeHist(grey, grey);
    std::vector<cv::Rect> faces;
    const int minFace = std::max(24, std::min(grey.cols, grey.rows) / 20);
    lease->face.detectMultiScale(grey, faces, 1.1, 3, 0, cv::Size(minFace, minFace));
    int eyes = 0;
    for (const cv::Rect& face : faces) {
        // The eyes lie in the upper half of the face.
        const cv::Rect upper(face.x, face.y, face.width, face.height / 2);
        std::vector<cv::Rect> found;
        lease->eyes.detectMultiScale(grey(upper), found, 1.1, 3, 0, cv::Size(face.width / 10, face.width / 10));
        for (const cv::Rect& e : found) {
            const cv::Rect full(int((upper.x + e.x) / scale), int((upper.y + e.y) / scale), int(e.width / scale),
                                int(e.height / scale));
            // The same area found again adds nothing, as red at the mean of green and blue no
            // longer passes the colour test.
            if (removeInRect(rgb, full) > 0)
                ++eyes;
        }
    }
    return eyes;
}

} // namespace mendra
