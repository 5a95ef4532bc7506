#include "app/folderview/FolderViewCollectionViewItem.h"

#include "app/folderview/FolderViewItemInfo.h"

FolderViewCollectionViewItem::FolderViewCollectionViewItem(bool labelShown)
    : FolderViewCollectionViewItem(QSizeF(kImageSide, kImageSide + (labelShown ? kLabelSpace : 0)), labelShown)
{
}

FolderViewCollectionViewItem::FolderViewCollectionViewItem(const QSizeF& viewSize, bool labelShown)
    : GXThumbnailCollectionViewItem(viewSize)
    , m_labelShown(labelShown)
{
}

std::unique_ptr<GXCollectionViewItem> FolderViewCollectionViewItem::copy() const
{
    return std::make_unique<FolderViewCollectionViewItem>(viewSize(), m_labelShown);
}

bool FolderViewCollectionViewItem::showThumbnailLabel(bool show)
{
    if (show == m_labelShown)
        return false;
    const QSizeF size = viewSize();
    setViewSize(QSizeF(size.width(), std::max(0.0, size.height() + (show ? kLabelSpace : -kLabelSpace))));
    m_labelShown = show;
    return true;
}

bool FolderViewCollectionViewItem::isLabelShown() const
{
    if (const auto* item = dynamic_cast<const FolderViewItemInfo*>(representedObject().get()))
        return !item->nameflag();
    return m_labelShown;
}

double FolderViewCollectionViewItem::labelSpace() const
{
    return isLabelShown() ? kLabelSpace : 0.0;
}

QString FolderViewCollectionViewItem::labelText() const
{
    if (const auto* item = dynamic_cast<const FolderViewItemInfo*>(representedObject().get()))
        return item->label();
    return GXThumbnailCollectionViewItem::labelText();
}
