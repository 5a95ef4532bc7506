// The cell of a material thumbnail: the picture with the material's template name below.
#pragma once

#include "controls/collection/GXThumbnailCollectionViewItem.h"

class MaterialCollectionItemView : public GXThumbnailCollectionViewItem {
public:
    explicit MaterialCollectionItemView(const QSizeF& viewSize = QSizeF(160, 140));
    std::unique_ptr<GXCollectionViewItem> copy() const override;

protected:
    QString labelText() const override;
};
