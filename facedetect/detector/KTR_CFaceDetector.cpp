/*
 * Adapts the face finder to the library's types: view describes a bitmap to the finder by pointing
 * at its rows, and detect converts each found face into a result, keeping the finder's order. The
 * bitmap must outlive its view.
 */
#include "facedetect/detector/KTR_CFaceDetector.h"

#include <algorithm>
#include <cmath>

namespace Rastelle {

facefinder::Picture KTR_CFaceDetector::view(const KTR_CBitmap& bitmap)
{
    // Row y starts at row(0) + y·stride for both storage orders.
    facefinder::Picture p;
    p.row0 = bitmap.row(0);
    p.step = bitmap.stride();
    p.width = bitmap.width();
    p.height = bitmap.height();
    p.channels = bitmap.channels();
    return p;
}

std::vector<KTR_CFaceDetectResult> KTR_CFaceDetector::detect(const KTR_CBitmap& photograph, int maxFaces) const
{
    facefinder::FindOptions options;
    options.maxFaces = maxFaces;
    const std::vector<facefinder::FoundFace> found = m_finder.find(view(photograph), options);
    std::vector<KTR_CFaceDetectResult> results;
    results.reserve(found.size());
    for (const facefinder::FoundFace& f : found) {
        using Point = KTR_CFaceDetectResult::Point;
        const Point corners[4] = {{f.corners[0].x, f.corners[0].y}, {f.corners[1].x, f.corners[1].y},
                                  {f.corners[2].x, f.corners[2].y}, {f.corners[3].x, f.corners[3].y}};
        const Point centre((corners[0].x + corners[1].x + corners[2].x + corners[3].x) / 4,
                           (corners[0].y + corners[1].y + corners[2].y + corners[3].y) / 4);
        const std::int32_t type = kFrontalFace;
        // Whole degrees; y grows downwards, so a lower second eye gives a positive angle: 60
        // across and 10 down is 9.46 degrees, stored as 9.
        const std::int32_t angle = static_cast<std::int32_t>(
            std::lround(std::atan2(f.secondEye.y - f.firstEye.y, f.secondEye.x - f.firstEye.x) * 180 / 3.141592653589793));
        // The cascade's level weight, in hundredths.
        const std::int32_t score = static_cast<std::int32_t>(std::lround(std::clamp(f.strength, 0.0, 1.0e6) * 100));
        results.emplace_back(centre, Point(f.firstEye.x, f.firstEye.y), Point(f.secondEye.x, f.secondEye.y),
                             Point(f.mouth.x, f.mouth.y), &type, &angle, &score, corners);
    }
    return results;
}

} // namespace Rastelle
