// The cell of one file in the folder view: the thumbnail with the file's display name below
// it, or without the name while the file-name preference is off.
#pragma once

#include "controls/collection/GXThumbnailCollectionViewItem.h"

class FolderViewCollectionViewItem : public GXThumbnailCollectionViewItem {
public:
    // The picture is 72 points wide at zoom 0, the unit of the folder view's zoom.
    static constexpr double kImageSide = 72;

    FolderViewCollectionViewItem();
    explicit FolderViewCollectionViewItem(const QSizeF& viewSize);

    std::unique_ptr<GXCollectionViewItem> copy() const override;

protected:
    bool isLabelShown() const override;
    QString labelText() const override;
};
