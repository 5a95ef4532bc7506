/*
 * Draws a folder view cell on top of what the thumbnail base class paints. The represented object
 * supplies the name, the flag that hides it and the rating; with an object of another type the
 * label text comes from the base class and no stars appear. ratingMarkFrame() decides where the
 * stars lie and whether they fit, and paint() fills that frame.
 */
#include "app/folderview/FolderViewCollectionViewItem.h"

#include "app/folderview/FolderViewItemInfo.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kStarSide = 9.0;
constexpr double kStarGap = 1.0;
constexpr double kMarkInset = 3.0;

// A five-pointed star filling a square.
QPainterPath star(const QRectF& square)
{
    QPainterPath path;
    const QPointF centre = square.center();
    const double outer = square.width() / 2.0;
    const double inner = outer * 0.45;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        // Ten corners, 36 degrees apart, alternate between the two radii. The first lies at -90
        // degrees, straight up because y grows downwards: in a 9 point square the tip is 4.5 above
        // the centre and the next corner 2.025 from it.
        const double angle = -M_PI / 2.0 + i * M_PI / 5.0;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

} // namespace

FolderViewCollectionViewItem::FolderViewCollectionViewItem(bool labelShown)
    : FolderViewCollectionViewItem(QSizeF(kImageSide, kImageSide + (labelShown ? labelSpaceShown() : 0)), labelShown)
{
}

FolderViewCollectionViewItem::FolderViewCollectionViewItem(const QSizeF& viewSize, bool labelShown)
    : GXThumbnailCollectionViewItem(viewSize, labelShown)
{
}

std::unique_ptr<GXCollectionViewItem> FolderViewCollectionViewItem::copy() const
{
    // Only the size and the label state are handed to the copy, not the represented object.
    return std::make_unique<FolderViewCollectionViewItem>(viewSize(), isThumbnailLabelShown());
}

std::optional<bool> FolderViewCollectionViewItem::objectHidesLabel() const
{
    if (const auto* item = dynamic_cast<const FolderViewItemInfo*>(representedObject().get()))
        return item->nameflag();
    return std::nullopt;
}

QString FolderViewCollectionViewItem::labelText() const
{
    if (const auto* item = dynamic_cast<const FolderViewItemInfo*>(representedObject().get()))
        return item->label();
    return GXThumbnailCollectionViewItem::labelText();
}

QRectF FolderViewCollectionViewItem::ratingMarkFrame(const QSizeF& size, int stars) const
{
    if (stars <= 0)
        return {};
    const QRectF image = imageFrame(size);
    // Three stars take 3 * 9 + 2 * 1 = 29, so the picture must be at least 35 wide and 15 high; on
    // a smaller one the mark is left out rather than cut.
    const double width = stars * kStarSide + (stars - 1) * kStarGap;
    if (image.width() < width + 2 * kMarkInset || image.height() < kStarSide + 2 * kMarkInset)
        return {};
    return QRectF(image.left() + kMarkInset, image.bottom() - kMarkInset - kStarSide, width, kStarSide);
}

void FolderViewCollectionViewItem::paint(QPainter* painter, GXCollectionView* view)
{
    GXThumbnailCollectionViewItem::paint(painter, view);
    const auto* item = dynamic_cast<const FolderViewItemInfo*>(representedObject().get());
    if (!item || !item->existsDB() || item->image().isNull())
        return;
    // A rating outside 0 to 5 is brought to the nearer end. With 0 the frame is empty and the
    // painting stops below.
    const int stars = std::clamp(item->rating(), 0, 5);
    const QRectF mark = ratingMarkFrame(viewSize(), stars);
    if (mark.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // On a dark band, so that the stars read on a light photo as on a dark one.
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 140));
    painter->drawRoundedRect(mark.adjusted(-2, -2, 2, 2), 3, 3);
    painter->setBrush(QColor(255, 204, 51));
    painter->setPen(QPen(QColor(120, 80, 0), 0.6));
    for (int i = 0; i < stars; ++i)
        painter->drawPath(star(QRectF(mark.left() + i * (kStarSide + kStarGap), mark.top(), kStarSide, kStarSide)));
    painter->restore();
}
