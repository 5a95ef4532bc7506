/*
 * Converts sizes, points and pixels between a picture as stored and as shown, driven by one EXIF
 * value fixed at construction. The three conversions must agree case by case: toUpright has to
 * send a point to where upright puts its pixel, and toStored has to undo it.
 */
#include "platform/tqv/Orientation.h"

#include <opencv2/core.hpp>

namespace tqv {

Orientation::Orientation(int exifOrientation) : m_value(exifOrientation >= 1 && exifOrientation <= 8 ? exifOrientation : 1) {}

cv::Size Orientation::uprightSize(cv::Size stored) const
{
    return swapsSides() ? cv::Size(stored.height, stored.width) : stored;
}

cv::Point2d Orientation::toUpright(cv::Point2d p, cv::Size stored) const
{
    // These are the stored sides, as in toStored, even when the shown picture swaps them.
    const double w = stored.width, h = stored.height;
    switch (m_value) {
    case 2: return {w - p.x, p.y};
    case 3: return {w - p.x, h - p.y};
    case 4: return {p.x, h - p.y};
    case 5: return {p.y, p.x};
    // In a 4000 by 3000 picture the stored corner (0, 0) goes to (3000, 0), the top right;
    // toStored brings it back.
    case 6: return {h - p.y, p.x};
    case 7: return {h - p.y, w - p.x};
    case 8: return {p.y, w - p.x};
    default: return p;
    }
}

cv::Point2d Orientation::toStored(cv::Point2d p, cv::Size stored) const
{
    const double w = stored.width, h = stored.height;
    switch (m_value) {
    case 2: return {w - p.x, p.y};
    case 3: return {w - p.x, h - p.y};
    case 4: return {p.x, h - p.y};
    case 5: return {p.y, p.x};
    case 6: return {p.y, h - p.x};
    case 7: return {w - p.y, h - p.x};
    case 8: return {w - p.y, p.x};
    default: return p;
    }
}

cv::Mat Orientation::upright(const cv::Mat& stored) const
{
    cv::Mat out;
    switch (m_value) {
    case 2: cv::flip(stored, out, 1); break;
    case 3: cv::rotate(stored, out, cv::ROTATE_180); break;
    case 4: cv::flip(stored, out, 0); break;
    case 5: cv::transpose(stored, out); break;
    case 6: cv::rotate(stored, out, cv::ROTATE_90_CLOCKWISE); break;
    // Transposing and then turning by 180 degrees sends (x, y) to (h - y, w - x), as toUpright
    // does.
    case 7: {
        cv::Mat t;
        cv::transpose(stored, t);
        cv::rotate(t, out, cv::ROTATE_180);
        break;
    }
    case 8: cv::rotate(stored, out, cv::ROTATE_90_COUNTERCLOCKWISE); break;
    // Shares its pixels with the input instead of copying them, so writing to the result would
    // change the stored picture.
    default: out = stored; break;
    }
    return out;
}

} // namespace tqv
