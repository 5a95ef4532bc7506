#include "app/folderview/FolderViewCollectionViewItem.h"

#include "app/folderview/FolderViewItemInfo.h"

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
