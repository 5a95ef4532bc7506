// A picture opened for face analysis, with the orientation its tags declare. A picture of
// more than kPixels is decoded at a half, a quarter, ... of its sides, as the JPEG reader
// scales while decoding: the detector looks at 512 pixels and the smallest face it finds is
// still larger than the identification library needs, while a 100-megapixel picture would
// take half a gigabyte whole. Faces are stored in the stored picture's pixels; `scale` is
// the decoded picture's pixels per stored pixel.
#pragma once

#include "common/image/FacePosition.h"

#include <QImage>
#include <QString>

#include <memory>

struct SensingPicture {
    static constexpr double kPixels = 24e6;
    // The sides the detector takes a picture at: one outside them is scaled in, keeping its
    // shape.
    static constexpr double kMinSide = 32;
    static constexpr double kMaxSide = 50000;

    QImage image;
    int orientation = 1;
    double scale = 1;

    // A null image when the file cannot be read or decoded, or not now for want of memory.
    static SensingPicture open(const QString& path);
    // Whether a picture of that size can be brought within the sides at all: one of a shape
    // more than 1,562 times as long as it is high (a strip) cannot, and is never opened.
    static bool fits(double width, double height);

private:
    static SensingPicture openOrThrow(const QString& path);
};

// The position with every point multiplied by `scale`.
std::shared_ptr<FacePosition> scaledFacePosition(const FacePosition& position, double scale);
