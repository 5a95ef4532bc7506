// The cell of one page: its thumbnail, turned by the page's angle, over its number in the list
// and, for a page of a longer PDF, its place in that PDF.
#pragma once

#include "controls/collection/GXThumbnailCollectionViewItem.h"

class PDFEditThumbnailViewItem : public GXThumbnailCollectionViewItem {
public:
    explicit PDFEditThumbnailViewItem(const QSizeF& viewSize = QSizeF(100, 130)) : GXThumbnailCollectionViewItem(viewSize) { }
    std::unique_ptr<GXCollectionViewItem> copy() const override;

protected:
    QString labelText() const override;
};
