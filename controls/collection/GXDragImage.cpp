/*
 * Paints the drag picture in two stages with QPainter: the count badge on a transparent image of
 * its own, then a canvas that combines it with the dragged cell. The badge comes first because its
 * size helps to set the canvas size. A null badge measures 0 by 0 and so leaves the size to the
 * cell.
 */
#include "controls/collection/GXDragImage.h"

#include "common/ui/InterfaceFont.h"
#include "controls/collection/GXCollectionColors.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

QImage GXDragImage::badgeImage(int itemCount, const QColor& fontColor)
{
    if (itemCount < 2)
        return {};
    QFont font = interfaceFont(15);
    font.setBold(true);
    const QString text = QString::number(itemCount);
    const QFontMetrics metrics(font);
    const int blur = 5;
    // The blur width is added on both sides so that glow stamps shifted by up to 5 pixels stay
    // inside the image.
    const QSize size(metrics.horizontalAdvance(text) + 2 * blur, metrics.height() + 2 * blur);
    QImage badge(size, QImage::Format_ARGB32_Premultiplied);
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    const QRect box(blur, blur, size.width() - 2 * blur, size.height() - 2 * blur);
    // A soft dark glow: the text stamped around itself, fainter with distance.
    for (int r = blur; r >= 1; --r) {
        // Runs from the widest ring inwards, with alpha 60 at r = 5 rising to 180 at r = 1.
        painter.setPen(QColor(0, 0, 0, std::min(255, 60 + (blur - r) * 30)));
        // Stepping by r visits -r, 0 and r, giving nine stamps a ring. The step must not be 0,
        // which is why r stops at 1.
        for (int dx = -r; dx <= r; dx += r)
            for (int dy = -r; dy <= r; dy += r)
                painter.drawText(box.translated(dx, dy), Qt::AlignCenter, text);
    }
    painter.setPen(fontColor.isValid() ? fontColor : GXCollectionColors::normalFontColor(GXCollectionColors::FontTable::Type0));
    painter.drawText(box, Qt::AlignCenter, text);
    return badge;
}

QImage GXDragImage::imageOfDragOperation(const QImage& viewPicture, int itemCount, const QColor& fontColor)
{
    const QImage badge = badgeImage(itemCount, fontColor);
    // The extra 2 leave a pixel on each side for the outline: a cell 100 wide gives 102 and is
    // drawn at x = 1.
    const int width = std::max(viewPicture.width(), badge.width()) + 2;
    const int height = std::max(viewPicture.height(), badge.height()) + 2;
    if (width <= 0 || height <= 0)
        return {};
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(0.5);
    painter.drawImage(QPointF((width - viewPicture.width()) * 0.5, (height - viewPicture.height()) * 0.5), viewPicture);
    // Without this the badge would be half transparent too.
    painter.setOpacity(1.0);
    if (!badge.isNull())
        painter.drawImage(QPointF(width - badge.width(), height - badge.height()), badge);
    painter.setPen(GXCollectionColors::thumbnailGhostOuterFrameColor());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0.5, 0.5, width - 1, height - 1));
    return image;
}
