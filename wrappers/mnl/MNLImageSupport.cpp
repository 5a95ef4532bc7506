/*
 * Works out how far a picture must be scaled to fall between two sizes, draws it at that scale as
 * RGBA, and hands out or probes for memory blocks. The functions share no state.
 */
#include "wrappers/mnl/MNLImageSupport.h"

#include <cmath>
#include <cstdlib>

namespace mnlw {

// A factor below 1 shrinks, above 1 enlarges, and 1 means the side already fits. With sides of
// 8000 x 3000 and a maximum of 6000 x 6000 the factors are 0.75 and 1, so the result is 0.75.
double calcScaleWithNowSize(QSizeF now, QSizeF minSize, QSizeF maxSize)
{
    auto factor = [](double current, double low, double high) {
        if (current < low)
            return low / current;
        if (current > high)
            return high / current;
        return 1.0;
    };
    const double sx = factor(now.width(), minSize.width(), maxSize.width());
    const double sy = factor(now.height(), minSize.height(), maxSize.height());
    if (sx < 1 && sy < 1)
        return std::min(sx, sy);
    if (sx > 1 && sy > 1)
        return std::max(sx, sy);
    if (sx == 1)
        return sy;
    if (sy > 1)
        return 0;
    return sx;
}

QImage scaledImageWithNormalImage(const QImage& bitmap, double scale)
{
    // Written as a negated comparison so that a NaN scale is turned away too.
    if (bitmap.isNull() || !(scale > 0))
        return {};
    const double w = std::floor(bitmap.width() * scale), h = std::floor(bitmap.height() * scale);
    // Computed in double, so the size limit is tested before anything is narrowed to int.
    if (w < 1 || h < 1 || w * h * 4 > double(INT32_MAX))
        return {};
    QImage rgba = bitmap.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (rgba.isNull())
        return {};
    if (int(w) == rgba.width() && int(h) == rgba.height())
        return rgba;
    return rgba.scaled(int(w), int(h), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool getBuffer(size_t bytes, void** buffer)
{
    if (bytes == 0)
        return false;
    void* block = std::malloc(bytes);
    if (!block)
        return false;
    if (buffer)
        *buffer = block;
    else
        std::free(block);
    return true;
}

} // namespace mnlw
