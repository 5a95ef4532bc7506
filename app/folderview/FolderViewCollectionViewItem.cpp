#include "app/folderview/FolderViewCollectionViewItem.h"

#include "app/folderview/FolderViewItemInfo.h"

FolderViewCollectionViewItem::FolderViewCollectionViewItem()
    : FolderViewCollectionViewItem(QSizeF(kImageSide, kImageSide + kLabelHeight + kLabelGap))
{
}

FolderViewCollectionViewItem::FolderViewCollectionViewItem(const QSizeF& viewSize)
    : GXThumbnailCollectionViewItem(viewSize)
{
}

std::unique_ptr<GXCollectionViewItem> FolderViewCollectionViewItem::copy() const
{
    return std::make_unique<FolderViewCollectionViewItem>(viewSize());
}

bool FolderViewCollectionViewItem::isLabelShown() const
{
    const auto* item = dynamic_cast<const FolderViewItemInfo*>(representedObject().get());
    return !item || !item->nameflag();
}

QString FolderViewCollectionViewItem::labelText() const
{
    if (const auto* item = dynamic_cast<const FolderViewItemInfo*>(representedObject().get()))
        return item->label();
    return GXThumbnailCollectionViewItem::labelText();
}
