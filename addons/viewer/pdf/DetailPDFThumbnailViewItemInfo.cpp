/*
 * Sets up the item of one page, giving the same page number to the base class and to its own
 * field.
 */
#include "addons/viewer/pdf/DetailPDFThumbnailViewItemInfo.h"

DetailPDFThumbnailViewItemInfo::DetailPDFThumbnailViewItemInfo(const QString& path, qint32 page, qint32 pageCount)
    : GXThumbnailCollectionViewItemObject(path)
    , m_pdfTotalPageNum(pageCount)
    , m_pageNum(page)
{
    setPdfPageNum(page);
    setUseFailedIcon(true);
}
