// Where a normaliser puts a face in its picture: the picture size, the middle of the eyes,
// the eye distance, and how far below the eyes' middle the face's centre lies (the centre
// of the eyes and the mouth), all in cells of the normalised picture.
#pragma once

#include <cstdint>

namespace Rastelle {

struct KTR_CFaceLayout {
    std::int32_t width = 96;
    std::int32_t height = 96;
    double eyeMiddleX = 47;
    double eyeMiddleY = 30;
    double eyeDistance = 40;
    double centreBelowEyes = 14;

    // The picture the blink runner judges: the eyes in the middle of its two eye regions.
    static KTR_CFaceLayout blink() { return {}; }
};

} // namespace Rastelle
