// The cell of a material: its 75-pixel picture centred, a frame while selected, and the
// in-use mark (a check in a green disc at the lower right) while the photo is on a page.
#pragma once

#include "controls/collection/GXCollectionViewItem.h"

class PictureThumbnailListViewItem : public GXCollectionViewItem {
public:
    static constexpr double kCellSize = 85;

    PictureThumbnailListViewItem();

    std::unique_ptr<GXCollectionViewItem> copy() const override;
    QRectF selectableViewFrame(const QSizeF& size) const override;
    std::optional<QRectF> dragImageViewFrame(const QSizeF& size) const override;
    void paint(QPainter* painter, GXCollectionView* view) override;
};
