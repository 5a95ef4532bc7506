/*
 * Paints one cell of the photo grid and tells the collection view which area selects and drags it,
 * here the whole cell. paint() fetches the represented object on each call, so the cell keeps no
 * picture state of its own. The layers are drawn in the order selection, picture, in-use mark, so
 * the mark stays visible over a picture.
 */
#include "editor/screen/PictureThumbnailListViewItem.h"

#include "editor/screen/PictureThumbnail.h"

#include <QPainter>
#include <QPainterPath>

PictureThumbnailListViewItem::PictureThumbnailListViewItem()
    : GXCollectionViewItem(QSizeF(kCellSize, kCellSize))
{
}

std::unique_ptr<GXCollectionViewItem> PictureThumbnailListViewItem::copy() const
{
    // The represented object is not handed to the copy, and paint() draws nothing until one is
    // set.
    return std::make_unique<PictureThumbnailListViewItem>();
}

QRectF PictureThumbnailListViewItem::selectableViewFrame(const QSizeF& size) const
{
    return QRectF(QPointF(0, 0), size);
}

std::optional<QRectF> PictureThumbnailListViewItem::dragImageViewFrame(const QSizeF& size) const
{
    return QRectF(QPointF(0, 0), size);
}

void PictureThumbnailListViewItem::paint(QPainter* painter, GXCollectionView*)
{
    auto* item = dynamic_cast<PictureThumbnail*>(representedObject().get());
    if (!item)
        return;
    const QSizeF cell = viewSize();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (item->selected()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(90, 140, 220, item->focused() ? 200 : 140));
        painter->drawRoundedRect(QRectF(QPointF(0, 0), cell).adjusted(1, 1, -1, -1), 4, 4);
    }
    const QImage& image = item->image();
    if (!image.isNull()) {
        // An 85-pixel cell leaves a box of 75 by 75, so a 150 by 100 image is shown at 75 by 50. A
        // 40 by 30 image would grow to 75 by 56.25; the test below returns it to its own size.
        QSizeF shown = QSizeF(image.size()).scaled(cell - QSizeF(10, 10), Qt::KeepAspectRatio);
        if (shown.width() > image.width() || shown.height() > image.height())
            shown = image.size();
        const QRectF target(QPointF((cell.width() - shown.width()) / 2, (cell.height() - shown.height()) / 2), shown);
        painter->drawImage(target, image);
        painter->setPen(QColor(0, 0, 0, 90));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(target.adjusted(-0.5, -0.5, 0.5, 0.5));
    }
    if (item->isUsingImage()) {
        const QRectF disc(cell.width() - 22, cell.height() - 22, 16, 16);
        painter->setPen(QPen(Qt::white, 1.5));
        painter->setBrush(QColor(40, 160, 70));
        painter->drawEllipse(disc);
        QPainterPath check;
        check.moveTo(disc.left() + 4, disc.center().y());
        check.lineTo(disc.left() + 7, disc.bottom() - 4);
        check.lineTo(disc.right() - 3.5, disc.top() + 4);
        painter->setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(check);
    }
    painter->restore();
}
