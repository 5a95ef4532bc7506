/*
 * Represents one found photo as a cell of the grid. Its picture is handed in through
 * showThumbnail() or showPlaceholder(); load() fetches nothing and just reports the present state
 * to the view.
 */
#include "addons/PhotoSharing/view/PhotoSharingMainViewItemInfo.h"

#include "addons/PhotoSharing/view/PhotoSharingUtility.h"

#include "controls/collection/GXCollectionView.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

PhotoSharingMainViewItemInfo::PhotoSharingMainViewItemInfo(const PhotoInfo& photo)
    : photoInfo(photo)
{
    // The picture comes from the network, not from a file the grid could check.
    setAcceptsCanAddObjectChecks(false);
}

QString PhotoSharingMainViewItemInfo::tooltip() const
{
    return PhotoSharingUtility::setToolTipThumbnailImageCell(photoInfo.title, photoInfo.authorName, photoInfo.license);
}

void PhotoSharingMainViewItemInfo::load()
{
    // Counts as completed even without a picture; hasImage() tells the view which it is. The view
    // is null while the item belongs to no grid.
    setCompleted(true);
    if (GXCollectionView* view = collectionView())
        view->collectionViewItemObjectDidLoad(this, hasImage());
}

void PhotoSharingMainViewItemInfo::showThumbnail(const QImage& picture)
{
    m_placeholder = false;
    setImage(picture);
    setImageScaling(ScalingToFit);
    setCompleted(true);
}

void PhotoSharingMainViewItemInfo::showPlaceholder()
{
    showThumbnail(placeholderPicture());
    // Set after showThumbnail(), which clears the flag; the other way round the placeholder would
    // pass for a real picture.
    m_placeholder = true;
}

QImage PhotoSharingMainViewItemInfo::placeholderPicture()
{
    // Drawn, not read: shapes only, so that it needs no font.
    QImage picture(240, 180, QImage::Format_RGB32);
    picture.fill(QColor(72, 72, 72));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(150, 150, 150), 4));
    painter.setBrush(Qt::NoBrush);
    // The frame spans x 60 to 180 and y 40 to 140, and the shapes are placed relative to it.
    const QRectF frame(60, 40, 120, 100);
    painter.drawRect(frame);
    QPainterPath hills;
    hills.moveTo(frame.left(), frame.bottom());
    hills.lineTo(frame.left() + 40, frame.top() + 50);
    hills.lineTo(frame.left() + 65, frame.top() + 72);
    hills.lineTo(frame.left() + 88, frame.top() + 40);
    hills.lineTo(frame.right(), frame.bottom());
    painter.drawPath(hills);
    painter.drawEllipse(QPointF(frame.left() + 30, frame.top() + 25), 9, 9);
    painter.setPen(QPen(QColor(200, 80, 70), 6, Qt::SolidLine, Qt::RoundCap));
    // The stroke runs from (50, 150) to (190, 30), ten pixels past the corners on both axes.
    painter.drawLine(frame.bottomLeft() + QPointF(-10, 10), frame.topRight() + QPointF(10, -10));
    // Ends painting before the image is returned, so that no painter is still active on it.
    painter.end();
    return picture;
}
