/*
 * Makes further cells of the same view size and labels each page with its number, followed by its
 * place in the PDF where pdfPageName gives one, as in "7 (3/12)".
 */
#include "addons/pdfedit/PDFEditThumbnailViewItem.h"

#include "addons/pdfedit/PDFEditThumbnailViewItemInfo.h"

std::unique_ptr<GXCollectionViewItem> PDFEditThumbnailViewItem::copy() const
{
    return std::make_unique<PDFEditThumbnailViewItem>(viewSize());
}

QString PDFEditThumbnailViewItem::labelText() const
{
    const auto* page = dynamic_cast<const PDFEditThumbnailViewItemInfo*>(thumbnailObject());
    if (!page)
        return GXThumbnailCollectionViewItem::labelText();
    const QString place = page->pdfPageName();
    return place.isEmpty() ? QString::number(page->pageNum()) : QStringLiteral("%1 %2").arg(page->pageNum()).arg(place);
}
