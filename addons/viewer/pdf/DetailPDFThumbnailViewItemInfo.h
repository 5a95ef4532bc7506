// One page of the PDF viewer's thumbnail column: the page of the file it renders (through
// the thumbnail engine, in the background) and shows large when it is selected.
#pragma once

#include "controls/collection/GXThumbnailCollectionViewItemObject.h"

class DetailPDFThumbnailViewItemInfo : public GXThumbnailCollectionViewItemObject {
public:
    DetailPDFThumbnailViewItemInfo(const QString& path, qint32 page, qint32 pageCount);

    qint32 pdfTotalPageNum() const { return m_pdfTotalPageNum; }
    void setPdfTotalPageNum(qint32 count) { m_pdfTotalPageNum = count; }
    qint32 pageNum() const { return m_pageNum; }
    void setPageNum(qint32 page) { m_pageNum = page; }
    bool loaded() const { return m_loaded; }
    void setLoaded(bool loaded) { m_loaded = loaded; }

private:
    qint32 m_pdfTotalPageNum = 0;
    qint32 m_pageNum = 0;
    bool m_loaded = false;
};
