// The cell of one file in the folder view: the thumbnail with the file's display name below
// it, or without the name while the file-name preference is off; a cell without its name is
// shorter by the name's height, so the rows close up. A rated file shows its stars in the
// thumbnail's lower left corner.
#pragma once

#include "controls/collection/GXThumbnailCollectionViewItem.h"

class FolderViewCollectionViewItem : public GXThumbnailCollectionViewItem {
public:
    // The picture is 72 points wide at zoom 0, the unit of the folder view's zoom.
    static constexpr double kImageSide = 72;

    explicit FolderViewCollectionViewItem(bool labelShown = true);
    FolderViewCollectionViewItem(const QSizeF& viewSize, bool labelShown);
    std::unique_ptr<GXCollectionViewItem> copy() const override;
    void paint(QPainter* painter, GXCollectionView* view) override;
    // Where the stars of a rating of `stars` lie in a cell of that size (empty for none).
    QRectF ratingMarkFrame(const QSizeF& size, int stars) const;

protected:
    // A cell follows its file's flag.
    std::optional<bool> objectHidesLabel() const override;
    QString labelText() const override;
};
