/*
 * Opens a picture for sensing at a bounded size and takes face positions from one scale to
 * another. The opening reads the size from the tags first, picks a divisor from it, decodes, and
 * then measures the scale really reached. Callers multiply positions by that scale, or by its
 * inverse to get back to stored pixels.
 */
#include "catalog/db/SensingPicture.h"

#include "common/image/FaceImageUtility.h"

#include <algorithm>
#include <new>

SensingPicture SensingPicture::open(const QString& path)
{
    // Want of memory is no failure of the picture: it is left unopened, to wait for a later pass.
    try {
        return openOrThrow(path);
    } catch (const std::bad_alloc&) {
        return SensingPicture();
    }
}

SensingPicture SensingPicture::openOrThrow(const QString& path)
{
    SensingPicture opened;
    int width = 0, height = 0;
    int longest = -1;
    if (FaceImageUtility::getExifInformation(path, nullptr, &width, &height) && width > 0 && height > 0) {
        int divisor = 1;
        // 12000 x 8000 is 96 million pixels; halved to 6000 x 4000 it is exactly 24 million, which
        // is not above kPixels, so the divisor stays 2 and longest becomes 6000.
        while (double(width / divisor) * double(height / divisor) > kPixels)
            divisor *= 2;
        if (divisor > 1)
            longest = std::max(width, height) / divisor;
    }
    opened.image = FaceImageUtility::openImageWithPath(path, QSizeF(kMinSide, kMinSide), QSizeF(kMaxSide, kMaxSide), false,
                                                       &opened.orientation, longest);
    // Measured from the decoded image, as its longest side need not be exactly the one asked for.
    if (!opened.image.isNull() && longest > 0)
        opened.scale = double(std::max(opened.image.width(), opened.image.height())) / std::max(width, height);
    return opened;
}

bool SensingPicture::fits(double width, double height)
{
    return width > 0 && height > 0
        && FaceImageUtility::calcScaleWithNowSize(QSizeF(width, height), QSizeF(kMinSide, kMinSide), QSizeF(kMaxSide, kMaxSide)) > 0;
}

std::shared_ptr<FacePosition> scaledFacePosition(const FacePosition& p, double scale)
{
    auto s = std::make_shared<FacePosition>(p);
    if (scale == 1)
        return s;
    s->setLeftTop(p.leftTop() * scale);
    s->setRightTop(p.rightTop() * scale);
    s->setLeftBottom(p.leftBottom() * scale);
    s->setRightBottom(p.rightBottom() * scale);
    s->setLeftEye(p.leftEye() * scale);
    s->setRightEye(p.rightEye() * scale);
    s->setMouth(p.mouth() * scale);
    return s;
}
