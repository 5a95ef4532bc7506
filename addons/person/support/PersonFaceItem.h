// The cell of a person screen's thumbnail: the picture as any thumbnail, with the person's
// name under it in place of the file name when the object has one.
#pragma once

#include "controls/collection/GXThumbnailCollectionViewItem.h"

class PersonFaceItem : public GXThumbnailCollectionViewItem {
public:
    explicit PersonFaceItem(const QSizeF& viewSize = QSizeF(150, 136));

    std::unique_ptr<GXCollectionViewItem> copy() const override;
    void paint(QPainter* painter, GXCollectionView* view) override;
};
