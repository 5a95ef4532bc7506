/*
 * Paints one cell of a frame strip and says where its picture lies. paint() takes the thumbnail
 * from the cell's represented object, chooses a picture and draws from back to front: selection
 * plate, picture, border, state frame, label. The picture's place comes from imageFrame(), which
 * dragImageViewFrame() uses too.
 */
#include "addons/moviecapture/MovieCaptureThumbnailViewItem.h"

#include "addons/moviecapture/MovieCaptureThumbnail.h"
#include "common/ui/InterfaceFont.h"

#include "controls/collection/GXCollectionColors.h"

#include <QPainter>
#include <QPainterPath>

MovieCaptureThumbnailViewItem::MovieCaptureThumbnailViewItem(const QSizeF& viewSize)
    : GXCollectionViewItem(viewSize)
{
}

std::unique_ptr<GXCollectionViewItem> MovieCaptureThumbnailViewItem::copy() const
{
    return std::make_unique<MovieCaptureThumbnailViewItem>(viewSize());
}

MovieCaptureThumbnail* MovieCaptureThumbnailViewItem::thumbnail() const
{
    // Null when the cell has no object or one of another type, so callers must check.
    return dynamic_cast<MovieCaptureThumbnail*>(representedObject().get());
}

QRectF MovieCaptureThumbnailViewItem::imageFrame(const QSizeF& size, const QSizeF& image)
{
    // A 150 x 118 cell gives a box of 142 x 92 at (4, 4). A 1920 x 1080 picture becomes 142 x
    // 79.875 in it, centred at y = 10.0625.
    const QRectF box(4, 4, size.width() - 8, size.height() - kLabelHeight - 10);
    // Nothing to fit: the whole box is the answer, which paint() fills with grey when the picture
    // is missing.
    if (image.isEmpty() || box.isEmpty())
        return box;
    const QSizeF fitted = image.scaled(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.x() + (box.width() - fitted.width()) / 2, box.y() + (box.height() - fitted.height()) / 2,
                  fitted.width(), fitted.height());
}

QRectF MovieCaptureThumbnailViewItem::selectableViewFrame(const QSizeF& size) const
{
    return QRectF(QPointF(0, 0), size);
}

std::optional<QRectF> MovieCaptureThumbnailViewItem::dragImageViewFrame(const QSizeF& size) const
{
    const MovieCaptureThumbnail* frame = thumbnail();
    return imageFrame(size, frame ? QSizeF(frame->captureImage().size()) : QSizeF());
}

void MovieCaptureThumbnailViewItem::paint(QPainter* painter, GXCollectionView*)
{
    const MovieCaptureThumbnail* frame = thumbnail();
    if (!frame)
        return;
    const QSizeF size = viewSize();
    // The printable picture needs both a correction state and an image; otherwise the captured one
    // is shown.
    const QImage image = frame->correctedState() != 0 && !frame->printableImage().isNull() ? frame->printableImage()
                                                                                          : frame->captureImage();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (frame->selected()) {
        QPainterPath back;
        back.addRoundedRect(QRectF(QPointF(1, 1), size - QSizeF(2, 2)), 5, 5);
        painter->fillPath(back, GXCollectionColors::thumbnailSelectInnerFrameColor());
    }
    const QRectF picture = imageFrame(size, QSizeF(image.size()));
    if (image.isNull()) {
        painter->fillRect(picture, QColor(60, 60, 60));
    } else {
        painter->drawImage(picture, image);
        painter->setPen(QPen(GXCollectionColors::thumbnailOuterFrameColor(), 1));
        // Half a unit inwards keeps the 1-wide line inside the picture's edge.
        painter->drawRect(picture.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    // Selection wins over hover in both colour and width.
    if (frame->selected() || frame->mouseOver()) {
        QPen pen(frame->selected() ? GXCollectionColors::thumbnailSelectFrameColor()
                                   : GXCollectionColors::thumbnailMouseOverFrameColor());
        pen.setWidthF(frame->selected() ? 2 : 1);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(QPointF(1, 1), size - QSizeF(2, 2)), 5, 5);
    }
    painter->setFont(interfaceFont(11));
    painter->setPen(frame->selected() ? QColor(255, 255, 255) : QColor(200, 200, 200));
    // Trimmed because padding, such as the blank labelForCurrentTime() puts before a one-digit
    // hour, would shift the centred text.
    painter->drawText(QRectF(0, size.height() - kLabelHeight - 4, size.width(), kLabelHeight), Qt::AlignCenter,
                      frame->label().trimmed());
}
