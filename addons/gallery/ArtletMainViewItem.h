// The cell of one project: its page thumbnail over its name.
#pragma once

#include "controls/collection/GXThumbnailCollectionViewItem.h"

class ArtletMainViewItem : public GXThumbnailCollectionViewItem {
public:
    explicit ArtletMainViewItem(const QSizeF& viewSize = QSizeF(160, 140)) : GXThumbnailCollectionViewItem(viewSize) { }
    std::unique_ptr<GXCollectionViewItem> copy() const override;

protected:
    QString labelText() const override;
};
