// The picture that follows the mouse while thumbnails are dragged: the dragged cell at half
// opacity, with the number of dragged items in a glowing badge at the lower right when
// there is more than one, framed by a thin ghost outline.
#pragma once

#include <QColor>
#include <QImage>

class GXDragImage {
public:
    GXDragImage() = delete;

    static QImage imageOfDragOperation(const QImage& viewPicture, int itemCount, const QColor& fontColor = QColor());
    // The glowing count badge alone; null for a count below 2.
    static QImage badgeImage(int itemCount, const QColor& fontColor = QColor());
};
