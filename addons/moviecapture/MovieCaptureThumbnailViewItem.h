// The cell of a captured frame in the strips: the small picture fitted into the upper part,
// the frame's time in the movie under it, and the selection and hover frames of the grid.
#pragma once

#include "controls/collection/GXCollectionViewItem.h"

class MovieCaptureThumbnail;

class MovieCaptureThumbnailViewItem : public GXCollectionViewItem {
public:
    static constexpr double kLabelHeight = 16;

    explicit MovieCaptureThumbnailViewItem(const QSizeF& viewSize = QSizeF(150, 118));

    std::unique_ptr<GXCollectionViewItem> copy() const override;
    QRectF selectableViewFrame(const QSizeF& size) const override;
    std::optional<QRectF> dragImageViewFrame(const QSizeF& size) const override;
    void paint(QPainter* painter, GXCollectionView* view) override;

    // Where the picture goes in a cell of `size`, for a picture of `image`.
    static QRectF imageFrame(const QSizeF& size, const QSizeF& image);

private:
    MovieCaptureThumbnail* thumbnail() const;
};
